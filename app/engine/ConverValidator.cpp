/*
 * Decides whether a job may be converted, asking one rule after another through passes(). The rule
 * that refuses has already shown an alert or error, or told the delegate of an unconvertable pair,
 * so validate() just returns. Only when no rule refuses does validate() report the pass. A job
 * whose input and output types are equal is held back with a question, and the alert's Convert
 * button can still pass it later.
 */
#include "app/engine/ConverValidator.h"

#include "app/core/AppSetting.h"
#include "app/core/Localization.h"
#include "app/storage/LocalFileManager.h"
#include "platform/DeploymentSettings.h"

namespace vellumin {

ConverValidator::ConverValidator(ServiceContainer&, ConverValidatorProtocol& delegate)
    : m_delegate(delegate)
{
}

QString ConverValidator::sizeLimitText(qint64 megabytes)
{
    // Counts 1000 MB to the GB and drops the remainder: 2500 gives "2GB".
    return megabytes < 1000 ? QStringLiteral("%1MB").arg(megabytes) : QStringLiteral("%1GB").arg(megabytes / 1000);
}

// The order of the rules decides which message the user sees when several would refuse. An empty
// list passes.
void ConverValidator::validate(const std::shared_ptr<File>& file, const std::vector<ConverValidatorType>& rules)
{
    for (const ConverValidatorType rule : rules) {
        if (!passes(rule, file))
            return;
    }
    m_delegate.validationDidPass(file);
}

bool ConverValidator::passes(ConverValidatorType rule, const std::shared_ptr<File>& file)
{
    const AppSetting settings;
    const QString input = file->inputType.type;
    // Stays empty until an output is chosen; the combination and distinction rules then have
    // nothing to compare and let the job through.
    const std::optional<QString> output = file->outputType ? std::optional(file->outputType->type) : std::nullopt;
    switch (rule) {
    case ConverValidatorType::versionLimit: {
        const auto minimum = settings.minAppBuild();
        // With no minimum configured, any build passes. With a minimum of 120, build 120 passes
        // and 119 is refused.
        if (!minimum || settings.buildNumber() >= *minimum)
            return true;
        // The Update handler keeps this reference and runs after the function has returned, so the
        // presenter must live as long as the alert.
        Presentation& presenter = m_delegate.presenterForValidator();
        const QUrl store(platform::DeploymentSettings::value(platform::DeploymentSettings::Key::StorePageUrl));
        m_delegate.presenterForValidator().present(Alert{
            Localization::text("You are using an outdated version of this app. Please update the app to convert files"),
            std::nullopt,
            Alert::Style::alert,
            {AlertAction{Localization::text("Update"), AlertAction::Style::defaultStyle, QString(),
                         [&presenter, store] {
                             if (presenter.canOpenUrl(store))
                                 presenter.openUrl(store);
                         }},
             AlertAction{Localization::text("Cancel"), AlertAction::Style::cancel, QString(), nullptr}}});
        return false;
    }
    case ConverValidatorType::sizeLimit: {
        const qint64 limit = settings.filesizeLimitPremium();
        // The limit itself is still allowed; only a larger file is refused.
        if (LocalFileManager::fileSizeInMegabytes(file->inputUrl) <= limit)
            return true;
        m_delegate.presenterForValidator().showError(
            Localization::text("Sorry, file size exceeded file limit %@").replace(QStringLiteral("%@"), sizeLimitText(limit)));
        return false;
    }
    case ConverValidatorType::typeLimit:
        // Looks only for inputs barred from every output, so it can be asked before an output is
        // chosen. A pair heic/all refuses here, while heic/png is left to typeCombinationLimit.
        for (const UnconvertableType& pair : settings.unconvertableTypes()) {
            if (pair.input == input && pair.output == QStringLiteral("all")) {
                m_delegate.validationDidFindUnconvertable(rule, file);
                return false;
            }
        }
        return true;
    case ConverValidatorType::typeCombinationLimit:
        if (!output)
            return true;
        for (const UnconvertableType& pair : settings.unconvertableTypes()) {
            if (pair.input == input && (pair.output == *output || pair.output == QStringLiteral("all"))) {
                m_delegate.validationDidFindUnconvertable(rule, file);
                return false;
            }
        }
        return true;
    case ConverValidatorType::typeDistinctionLimit: {
        if (!output || *output != input)
            return true;
        // The button's handler may run when the validator is gone, so it captures the delegate and
        // a shared owner of the file, not this.
        ConverValidatorProtocol& delegate = m_delegate;
        m_delegate.presenterForValidator().present(Alert{
            std::nullopt,
            Localization::text("Your input file appears to already be .%@ . Are you sure you want to do this?")
                .replace(QStringLiteral("%@"), input.toUpper()),
            Alert::Style::alert,
            // Choosing Convert passes the job; the rules after this one are not asked.
            {AlertAction{Localization::text("Convert"), AlertAction::Style::defaultStyle,
                         QStringLiteral("cap_convert_distinction_convert"), [&delegate, file] { delegate.validationDidPass(file); }},
             AlertAction{Localization::text("Cancel"), AlertAction::Style::cancel,
                         QStringLiteral("cap_convert_distinction_cancel"), nullptr}}});
        // Refused for now, whichever button is pressed later. Convert reports the pass straight to
        // the delegate, even when the rule was asked through check().
        return false;
    }
    case ConverValidatorType::prohibited:
        // Ignores case, so "VOB" is refused too; the type rules above compare the text exactly.
        if (input.toLower() != QStringLiteral("vob"))
            return true;
        m_delegate.presenterForValidator().showError(
            Localization::text("VOB input files are prohibited as they may be copyrighted files"));
        return false;
    }
    // Each enumerator returns inside the switch; this line only serves a value outside the enum.
    return true;
}

} // namespace vellumin
