/*
 * Runs ConverValidator over a table of rules and files, then presses buttons in the alerts it
 * raises. Limits and refused types go through AppSetting into the defaults before validate() is
 * called. Each outcome comes back through Screen, which plays both the validation listener and the
 * presenter and writes down what it is told. The tests compare that record, or call a stored
 * alert's handlers to see how validation goes on.
 */
#include "app/core/AppSetting.h"
#include "app/core/ServiceContainer.h"
#include "app/engine/ConverValidator.h"
#include "platform/defaults/UserDefaults.h"

#include "tests/support/TempHome.h"

#include <QFile>

using namespace vellumin;
using R = ConverValidatorType;

namespace {

// The screen's side of validation, recording what the person would see.
struct Screen : ConverValidatorProtocol, Presentation {
    QStringList seen;
    std::optional<Alert> alert;
    // Returning itself puts verdicts and messages into one list, in the order they happened.
    Presentation& presenterForValidator() override { return *this; }
    void validationDidPass(const std::shared_ptr<File>&) override { seen << QStringLiteral("pass"); }
    void validationDidFindUnconvertable(ConverValidatorType rule, const std::shared_ptr<File>&) override
    {
        // Records the rule as its number, so reordering the enum changes the expected texts:
        // typeLimit shows as 2 and typeCombinationLimit as 3.
        seen << QStringLiteral("unconvertable %1").arg(static_cast<int>(rule));
    }
    void present(const Alert& a) override
    {
        // Keeps the whole alert so that a test can call its actions later. The record shows the
        // title, or the message if there is no title.
        alert = a;
        seen << QStringLiteral("alert ") + a.title.value_or(a.message.value_or(QString()));
    }
    void showError(const QString& text) override { seen << QStringLiteral("error ") + text; }
    void showInformation(const QString& text) override { seen << QStringLiteral("info ") + text; }
    bool canOpenUrl(const QUrl& url) override { return url.isValid(); }
    void openUrl(const QUrl& url) override { seen << QStringLiteral("open ") + url.toString(); }
};

} // namespace

class ConverValidatorTest : public TempHomeTest {};

TEST_F(ConverValidatorTest, RulesInTheCallersOrder)
{
    auto store = platform::UserDefaults::standard();
    AppSetting settings;
    // "all" as the output refuses mp3 whatever it is converted to; the second entry refuses only
    // wav to ogg.
    settings.setUnconvertableTypes({{QStringLiteral("mp3"), QStringLiteral("all")}, {QStringLiteral("wav"), QStringLiteral("ogg")}});
    const QString small = scratch() + QStringLiteral("/small.mp3");
    QFile f(small);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Ten bytes over 3 MiB still passes a limit of 3, so the size counts in whole MiB: 3145738 /
    // 1048576 gives 3. A limit of 2 refuses it. The one file serves all rows because the type
    // comes from the File record, not from the path.
    f.resize(3 * 1048576 + 10);
    f.close();

    struct Case {
        const char* what;
        const char* in;
        const char* out;
        std::vector<R> rules;
        std::optional<qint64> minBuild;
        qint64 sizeLimit;
        QString expected;
    };
    const QString outdated = QStringLiteral("alert You are using an outdated version of this app. Please update the app to convert files");
    // Each row expects a single outcome. A minimum build of 2 is above the running app's build
    // number, so that row stops at the version alert. The same-type rule compares exactly, so
    // "WAV" to "wav" passes, while the VOB rule ignores case.
    const Case cases[] = {
        {"no rules", "mp3", "wav", {}, std::nullopt, 20000, QStringLiteral("pass")},
        {"no minimum build", "mp3", "wav", {R::versionLimit}, std::nullopt, 20000, QStringLiteral("pass")},
        {"older than the minimum", "mp3", "wav", {R::versionLimit, R::sizeLimit}, 2, 20000, outdated},
        {"within the size limit", "mp3", "wav", {R::sizeLimit}, std::nullopt, 3, QStringLiteral("pass")},
        {"over 2 MiB", "mp3", "wav", {R::sizeLimit}, std::nullopt, 2, QStringLiteral("error Sorry, file size exceeded file limit 2MB")},
        {"type refused for all", "mp3", "wav", {R::typeLimit}, std::nullopt, 20000, QStringLiteral("unconvertable 2")},
        {"all counts for combinations", "mp3", "flac", {R::typeCombinationLimit}, std::nullopt, 20000, QStringLiteral("unconvertable 3")},
        {"refused pair", "wav", "ogg", {R::prohibited, R::typeCombinationLimit}, std::nullopt, 20000, QStringLiteral("unconvertable 3")},
        {"same type asks", "wav", "wav", {R::typeDistinctionLimit}, std::nullopt, 20000,
         QStringLiteral("alert Your input file appears to already be .WAV . Are you sure you want to do this?")},
        {"case counts", "WAV", "wav", {R::typeDistinctionLimit}, std::nullopt, 20000, QStringLiteral("pass")},
        {"vob in any case", "VoB", "mp4", {R::prohibited, R::typeDistinctionLimit}, std::nullopt, 20000,
         QStringLiteral("error VOB input files are prohibited as they may be copyrighted files")},
    };
    for (const Case& c : cases) {
        // An absent minimum is a state of its own that the setter cannot restore, so the key is
        // removed; otherwise one row's minimum would carry over to the next.
        store->remove(QStringLiteral("minAppBuild"));
        if (c.minBuild)
            settings.setMinAppBuild(*c.minBuild);
        settings.setFilesizeLimitPremium(c.sizeLimit);
        Screen screen;
        ConverValidator validator(*std::make_unique<ServiceContainer>(), screen);
        auto file = std::make_shared<File>(File{FileType{QString::fromLatin1(c.in), QString()}, QUrl::fromLocalFile(small),
                                                FileType{QString::fromLatin1(c.out), QString()}, std::nullopt, true});
        validator.validate(file, c.rules);
        // Comparing the whole list also catches a second message or a pass reported after a
        // refusal.
        EXPECT_EQ(screen.seen, QStringList{c.expected}) << c.what;
    }
}

TEST_F(ConverValidatorTest, AlertActions)
{
    // A default-constructed AppSetting writes where the validator looks, so the minimum applies
    // without being handed over.
    AppSetting().setMinAppBuild(99);
    qputenv("VELLUMIN_STORE_URL", "https://store.example/vellumin");
    ServiceContainer container;
    Screen screen;
    ConverValidator validator(container, screen);
    auto file = std::make_shared<File>(File{FileType{QStringLiteral("wav"), QString()}, QUrl::fromLocalFile(QStringLiteral("/x.wav")),
                                            FileType{QStringLiteral("wav"), QString()}, std::nullopt, true});
    validator.validate(file, {R::versionLimit});
    ASSERT_TRUE(screen.alert);
    ASSERT_EQ(screen.alert->actions.size(), 2u);
    EXPECT_EQ(screen.alert->actions[0].title, QStringLiteral("Update"));
    EXPECT_EQ(screen.alert->actions[1].style, AlertAction::Style::cancel);
    // Calls the handler as a press on Update would; it has to open the address set in the
    // environment above.
    screen.alert->actions[0].handler();
    EXPECT_EQ(screen.seen.last(), QStringLiteral("open https://store.example/vellumin"));
    qunsetenv("VELLUMIN_STORE_URL");

    // A new screen, so that its alert and record cannot be mistaken for those of the version
    // check.
    Screen second;
    ConverValidator again(container, second);
    again.validate(file, {R::typeDistinctionLimit, R::prohibited});
    ASSERT_TRUE(second.alert);
    EXPECT_EQ(second.alert->actions[0].accessibilityIdentifier, QStringLiteral("cap_convert_distinction_convert"));
    EXPECT_EQ(second.alert->actions[1].accessibilityIdentifier, QStringLiteral("cap_convert_distinction_cancel"));
    // Agreeing to convert resumes with the rules after the one that asked. Here prohibited is
    // still to come; wav gets through it, and only then is the pass reported.
    second.alert->actions[0].handler();
    EXPECT_EQ(second.seen.last(), QStringLiteral("pass"));
    EXPECT_EQ(ConverValidator::sizeLimitText(20000), QStringLiteral("20GB"));
    EXPECT_EQ(ConverValidator::sizeLimitText(999), QStringLiteral("999MB"));
    // From 1000 up the limit is shown in whole GB, divided by 1000 with the rest dropped: 1500
    // becomes 1GB, while 999 stays in MB.
    EXPECT_EQ(ConverValidator::sizeLimitText(1500), QStringLiteral("1GB"));
}
