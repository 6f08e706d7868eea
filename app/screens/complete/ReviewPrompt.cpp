/*
 * Asks for a rating without asking too often. requestReview reads the stored showing times, drops
 * those outside the window and, if there is room under the limit, adds the present time and opens
 * a dialog. The time is recorded before the dialog exists, so both answers count the same. The
 * constructor notes the new dialog in a shared pointer, which presented reads.
 */
#include "app/screens/complete/ReviewPrompt.h"

#include "app/core/Localization.h"
#include "platform/DeploymentSettings.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/ui/Palette.h"
#include "platform/ui/UrlOpener.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellumin {

namespace {

const QString kShownKey = QStringLiteral("kReviewPromptDates");

// A QPointer turns null by itself when its dialog is deleted, so presented gives null after
// closing and not a dangling pointer.
QPointer<ReviewPrompt>& current()
{
    static QPointer<ReviewPrompt> instance;
    return instance;
}

// Seconds since 1970 of each showing, from the stored list.
QList<double> decode(const std::optional<platform::UserDefaults::Value>& value)
{
    // A missing value, one that is not a string, or text that is not a JSON array gives an empty
    // list, as if nothing had been shown. An entry that is not a number becomes 0, the start of
    // 1970, which a present-day window drops.
    QList<double> times;
    if (!value || !std::holds_alternative<QString>(*value))
        return times;
    for (const QJsonValue& entry : QJsonDocument::fromJson(std::get<QString>(*value).toUtf8()).array())
        times << entry.toDouble();
    return times;
}

} // namespace

bool ReviewPrompt::requestReview(QWidget* parent, const QDateTime& now)
{
    const auto store = platform::UserDefaults::standard();
    if (!store)
        return false;
    bool allowed = false;
    const double since = static_cast<double>(now.addDays(-kWindowDays).toSecsSinceEpoch());
    // Counting and adding in one step: two windows cannot both take the last showing.
    store->update(kShownKey, [&](const std::optional<platform::UserDefaults::Value>& value)
                                 -> std::optional<platform::UserDefaults::Value> {
        QJsonArray kept;
        for (double time : decode(value)) {
            // With now on day 400, since is day 35: showings on days 10, 100 and 380 leave two, so
            // a third is allowed. The comparison is strict, so a showing exactly 365 days old no
            // longer counts.
            if (time > since)
                kept.append(time);
        }
        if (kept.size() >= kLimit)
            return std::nullopt;
        allowed = true;
        kept.append(static_cast<double>(now.toSecsSinceEpoch()));
        return QString::fromUtf8(QJsonDocument(kept).toJson(QJsonDocument::Compact));
    });
    if (!allowed)
        return false;
    auto dialog = std::make_unique<ReviewPrompt>(parent);
    // open returns at once, so true means shown, not answered. Closing deletes the dialog through
    // WA_DeleteOnClose, with or without a parent.
    dialog.release()->open();
    return true;
}

ReviewPrompt* ReviewPrompt::presented()
{
    return current().data();
}

ReviewPrompt::ReviewPrompt(QWidget* parent)
    : QDialog(parent)
{
    using namespace platform::ui;
    setObjectName(QStringLiteral("review_prompt"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Localization::text("Enjoying Vellumin?"));
    auto layout = std::make_unique<QVBoxLayout>(this);
    layout->setContentsMargins(24, 20, 24, 20);
    auto title = std::make_unique<QLabel>(Localization::text("Enjoying Vellumin?"), this);
    title->setFont(Fonts::bold(15));
    auto text = std::make_unique<QLabel>(Localization::text("Tap the button to rate it on the store. It only takes a moment."), this);
    text->setWordWrap(true);
    layout->addWidget(title.release());
    layout->addWidget(text.release());
    auto buttons = std::make_unique<QHBoxLayout>();
    auto later = std::make_unique<QPushButton>(Localization::text("Not Now"), this);
    later->setObjectName(QStringLiteral("review_later"));
    connect(later.get(), &QPushButton::clicked, this, &QDialog::reject);
    auto rate = std::make_unique<QPushButton>(Localization::text("Rate Vellumin"), this);
    rate->setObjectName(QStringLiteral("review_rate"));
    rate->setDefault(true);
    connect(rate.get(), &QPushButton::clicked, this, [this] {
        UrlOpener::open(QUrl(platform::DeploymentSettings::value(platform::DeploymentSettings::Key::StorePageUrl)));
        accept();
    });
    buttons->addStretch();
    buttons->addWidget(later.release());
    buttons->addWidget(rate.release());
    layout->addLayout(buttons.release());
    layout.release();
    current() = this;
}

} // namespace vellumin
