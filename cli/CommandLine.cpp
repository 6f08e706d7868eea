/*
 * Turns the command line into an exit status: run() picks the command, and convert() does most of
 * the work. It parses the options, checks type, name and folder before any conversion begins, then
 * either hands the pictures to combine() or gives ConversionBatch two callbacks, one that builds
 * the options for an input and one that reports its outcome. Results go to m_out, messages and the
 * summary to m_err, so a script can read the results alone. Status 2 means a refused request, 1
 * failed work, and an interrupted batch takes its status from Interruption.
 */
#include "cli/CommandLine.h"

#include "app/core/AppSetting.h"
#include "app/core/BundleInfo.h"
#include "app/core/JsonList.h"
#include "app/core/Localization.h"
#include "app/core/RemoteConfigManager.h"
#include "app/core/ServiceContainer.h"
#include "app/engine/EncoderSettings.h"
#include "app/storage/ConvertHistoryManager.h"
#include "app/storage/LocalFileManager.h"
#include "cli/BatchNotifier.h"
#include "cli/ConversionBatch.h"
#include "cli/ConversionJob.h"
#include "cli/Interruption.h"
#include "platform/DeploymentSettings.h"
#include "platform/desktop/SleepInhibitor.h"
#include "platform/ffmpeg/FFmpegEngine.h"
#include "platform/image/ImageEngine.h"
#include "platform/AppPaths.h"
#include "platform/remoteconfig/RemoteConfigClient.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QJsonObject>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <map>

namespace vellumin {

namespace {

// The help texts are keys of the language tables too; the options in them stay as they are typed.
const char* const kUsage = QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "usage: vellumin convert --to TYPE [--name BASE] [--output-dir DIR | --beside] [--jobs N]\n"
                      "                        [--server-jobs N] [--json] [--no-verify] [--yes] [--quiet] [--on-server]\n"
                      "                        [--] INPUT...\n"
                      "       vellumin types\n"
                      "       vellumin history\n"
                      "       vellumin --version\n"
                      "Each command answers --help.");

// run() fills the numbered places: %1 with the output folder, %2 with the types, %3 with the core
// count. A translation has to keep these markers.
const char* const kConvertHelp = QT_TRANSLATE_NOOP("Localizable_Rezuvaz",
    "usage: vellumin convert [options] [--] INPUT...\n"
    "Converts each INPUT (a file, or an http(s) address) and prints the path of each result, in the\n"
    "order of the inputs. Results go to %1\n"
    "unless --output-dir or --beside says otherwise; no file is ever replaced: a taken name gets a number.\n"
    "\n"
    "  --to TYPE     the output type (required); one of: %2\n"
    "  --name BASE   the result's name, without extension\n"
    "  --output-dir DIR  put the results in DIR\n"
    "  --beside      put each result in its input's folder\n"
    "  --jobs N      conversions on this machine at once (default: %3, the number of cores)\n"
    "  --server-jobs N  conversions on the server at once, beside those (default: 4)\n"
    "  --yes, -y     convert without asking when a type change needs a confirmation\n"
    "  --quiet       no progress lines on standard error\n"
    "  --on-server   convert on the conversion server even what this machine could do\n"
    "  --json        print one JSON object per input instead of the result's path: input, output,\n"
    "                status (converted, failed or cancelled), reason and seconds\n"
    "  --from-menu   as a file manager's Convert to runs it: progress in desktop notifications, results\n"
    "                beside the originals (or in Output when menus/results in vellumin.conf says output)\n"
    "  --no-verify   count results as made, without opening and checking them first\n"
    "  --            ends the options: what follows are file names\n"
    "\n"
    "Example: vellumin convert interview.wav --to mp3");

const char* const kChoicesHelp = QT_TRANSLATE_NOOP("Localizable_Rezuvaz",
    "\n"
    "Choices for the result (without them the engine's default is used: -qscale 0, JPEG quality 100):\n"
    "  --quality LEVEL  one of: %1; what each level gives to the encoder:\n"
    "%2\n"
    "  --audio-bitrate KBPS  the sound's bit rate in kbit/s (for example 192)\n"
    "  --max-size PIXELS  the longest side of a picture, video or GIF; never enlarged\n"
    "  --all-tracks  keep every sound and subtitle track the output type can hold (default: one of each)\n"
    "  --keep-metadata  a photo keeps its details (EXIF: date, camera, copyright, location), turned upright\n"
    "  --keep-metadata=no-location  the same without the location (GPS)");

const char* const kCombineHelp = QT_TRANSLATE_NOOP("Localizable_Rezuvaz",
    "  --combine     with --to pdf: one PDF of all the pictures given, a page each in their order (JPEGs\n"
    "                kept as they are), named after --name or the first picture");

const char* const kTypesHelp =
    QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "usage: vellumin types [--json]\nLists the output types, one per line: the type and its name.\n"
                                          "With --json, prints the engines' table of types and the pairs they convert, for tools.");
const char* const kHistoryHelp =
    QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "usage: vellumin history\nPrints one line per finished conversion, newest first.");

// Tells whether an argument's bytes survive as text. A Linux file name need not be UTF-8: one with
// a lone Latin-1 byte 0xE9 fails here, and its QString no longer names the file exactly.
bool isUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() does its work only when its result becomes a string; without this variable
    // hasError() would have nothing to report.
    [[maybe_unused]] const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

// Runs before the options are parsed, so help is given even beside wrong ones. It stops at --,
// because a --help after that is a file name.
bool asksForHelp(const QStringList& args)
{
    for (const QString& arg : args) {
        if (arg == QStringLiteral("--"))
            return false;
        if (arg == QStringLiteral("--help") || arg == QStringLiteral("-h"))
            return true;
    }
    return false;
}

constexpr int kProbeTimeoutMs = 2000;

} // namespace

CommandLine::CommandLine(ServiceContainer& container, std::FILE* out, std::FILE* err)
    : m_container(container)
    , m_out(out)
    , m_err(err)
{
}

// Decides from the arguments alone and leans towards true: a needless true costs a slower start,
// while a wrong false would leave a page or picture without what it needs. So an input without a
// suffix, whose type cannot be told from its name, counts as a document. interview.wav with --to
// mp3 gives false, with --to pdf true.
bool CommandLine::needsGui(const QStringList& args)
{
    if (args.isEmpty() || args.first() != QStringLiteral("convert"))
        return false;
    // Pages and pictures need Qt's graphical side (fonts, Chromium, PDF rendering); sound and video
    // do not, and start faster without it.
    static const QStringList documents = {QStringLiteral("pdf"), QStringLiteral("html"), QStringLiteral("htm"),
                                          QStringLiteral("doc"), QStringLiteral("png"), QStringLiteral("jpg"),
                                          QStringLiteral("jpeg"), QStringLiteral("heic"), QStringLiteral("heif")};
    bool optionsEnded = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (!optionsEnded && args[i] == QStringLiteral("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && args[i] == QStringLiteral("--to") && i + 1 < args.size()) {
            if (documents.contains(args[++i].toLower()))
                return true;
        } else if (!optionsEnded && args[i] == QStringLiteral("--name")) {
            // The value is skipped unread: --name report.pdf says nothing about the types
            // involved.
            ++i;
        } else if (optionsEnded || !args[i].startsWith(QStringLiteral("--"))) {
            const QString suffix = QFileInfo(args[i]).suffix().toLower();
            if (suffix.isEmpty() || documents.contains(suffix))
                return true;
        }
    }
    return false;
}

// Returns the exit status. Only the first argument picks the command, so one of convert's options
// placed before the word convert ends in usage(2).
int CommandLine::run(const QStringList& args)
{
    if (args.isEmpty())
        return usage(2);
    const QString& command = args.first();
    if (command == QStringLiteral("--version")) {
        const BundleInfo bundle = BundleInfo::current();
        print(m_out, QStringLiteral("vellumin %1 (build %2)")
                         .arg(bundle.shortVersion.value_or(QStringLiteral("0")), bundle.version.value_or(QStringLiteral("0"))));
        return 0;
    }
    if (command == QStringLiteral("--help") || command == QStringLiteral("-h"))
        return usage(0);
    const bool help = asksForHelp(args.mid(1));
    if (command == QStringLiteral("convert")) {
        if (help) {
            QStringList types;
            for (const FileType& type : AppSetting().outputTypes())
                types << type.type;
            // Folder and types go in with one call, so that a %2 in the folder's own name is not
            // filled with the types. The core count needs a second call, as this form of arg()
            // takes strings only.
            print(m_out, Localization::text(kConvertHelp)
                             .arg(LocalFileManager::outputFolder().toLocalFile(), types.join(QStringLiteral(", ")))
                             .arg(QThread::idealThreadCount()));
            print(m_out, Localization::text(kChoicesHelp)
                             .arg(ConversionOptions::qualityNames().join(QStringLiteral(", ")), EncoderSettings::levelTable()));
            print(m_out, Localization::text(kCombineHelp));
            return 0;
        }
        return convert(args.mid(1));
    }
    const bool listsTypes = command == QStringLiteral("types");
    if ((listsTypes || command == QStringLiteral("history")) && help) {
        print(m_out, Localization::text(listsTypes ? kTypesHelp : kHistoryHelp));
        return 0;
    }
    if (listsTypes && args.size() == 1)
        return types();
    if (command == QStringLiteral("history") && args.size() == 1)
        return history();
    return usage(2);
}

// A tab parts the type from its name, so a script can cut the line into fields. convert() checks
// --to against the same catalog, so the first field is what --to takes.
int CommandLine::types()
{
    for (const FileType& type : AppSetting().outputTypes())
        print(m_out, type.type + QLatin1Char('\t') + type.name);
    return 0;
}

int CommandLine::history()
{
    auto entries = ConvertHistoryManager::loadHistory();
    // Newest first; entries of the same date keep the order they were loaded in, which a plain
    // sort would not promise.
    std::stable_sort(entries.begin(), entries.end(), [](const ConvertHistory& a, const ConvertHistory& b) { return a.date > b.date; });
    for (const ConvertHistory& entry : entries)
        print(m_out, entry.usageLine());
    return 0;
}

// Options may stand anywhere among the inputs, up to a --. Options, type, name and folder are
// checked before the batch starts, so a mistyped one is refused with nothing half converted.
// Returns 0 when no input failed, 1 when one did, 2 for a refused request, or the interruption's
// own status.
int CommandLine::convert(const QStringList& args)
{
    QStringList inputs;
    std::optional<QString> to;
    std::optional<QString> name;
    // Holds only arguments that are not valid UTF-8, for which the bytes are the one exact form of
    // the name. optionsFor() hands them to that input's job.
    std::map<qsizetype, QByteArray> rawInputs; // by position in inputs
    // index counts without the command, while m_raw still has it in front: args[2] is m_raw[3].
    // The map's key is inputs.size() before the append, which is the position this input is about
    // to get. Where m_raw has no such entry, only the text is kept.
    auto addInput = [&](qsizetype index, const QString& arg) {
        // Arguments given to convert follow the command's name.
        if (const qsizetype raw = index + 1; raw < m_raw.size() && !isUtf8(m_raw[raw]))
            rawInputs.emplace(inputs.size(), m_raw[raw]);
        inputs << arg;
    };
    bool yes = false;
    bool quiet = false;
    bool optionsEnded = false;
    bool onServer = false;
    bool beside = false;
    bool json = false;
    bool fromMenu = false;
    std::optional<QString> outputDir;
    bool verify = true;
    ConversionBatch::Limits limits{QThread::idealThreadCount(), 4};
    ConversionOptions choices;
    // A whole number of at least 1 that follows an option, or nothing.
    const auto numberAfter = [&](qsizetype& i) -> std::optional<int> {
        bool number = false;
        // 192k and 192 both give 192: the k is dropped, not multiplied out. i moves past the value
        // only on success.
        QString text = i + 1 < args.size() ? args[i + 1] : QString();
        if (text.endsWith(QLatin1Char('k'), Qt::CaseInsensitive))
            text.chop(1);
        const int value = text.toInt(&number);
        if (!number || value < 1)
            return std::nullopt;
        ++i;
        return value;
    };
    // The order of the tests matters: the known options come before the test for any other word
    // with two dashes, and --to, --name or --output-dir as the last argument falls through to that
    // test. A value after them is taken as it stands, even one that begins with a dash.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (optionsEnded) {
            addInput(i, arg);
        } else if (arg == QStringLiteral("--")) {
            optionsEnded = true; // what follows are file names, even those that begin with "-"
        } else if ((arg == QStringLiteral("--to") || arg == QStringLiteral("--name")) && i + 1 < args.size()) {
            (arg == QStringLiteral("--to") ? to : name) = args[++i];
        } else if (arg == QStringLiteral("--yes") || arg == QStringLiteral("-y")) {
            yes = true;
        } else if (arg == QStringLiteral("--quiet") || arg == QStringLiteral("-q")) {
            quiet = true;
        } else if (arg == QStringLiteral("--on-server")) {
            onServer = true;
        } else if (arg == QStringLiteral("--beside")) {
            beside = true;
        } else if (arg == QStringLiteral("--json")) {
            json = true;
        } else if (arg == QStringLiteral("--from-menu")) {
            // A file manager's "Convert to": no terminal, progress in notifications, results where
            // the deployment says (beside the originals unless menus/results is output).
            fromMenu = true;
            quiet = true;
            beside = platform::DeploymentSettings::value(platform::DeploymentSettings::Key::MenuResults) != QStringLiteral("output");
        } else if (arg == QStringLiteral("--output-dir") && i + 1 < args.size()) {
            outputDir = QFileInfo(args[++i]).absoluteFilePath();
        } else if (arg == QStringLiteral("--no-verify")) {
            verify = false;
        } else if (arg == QStringLiteral("--keep-metadata") || arg == QStringLiteral("--keep-metadata=all")) {
            choices.photoDetails = PhotoDetails::keep;
        } else if (arg == QStringLiteral("--keep-metadata=no-location")) {
            choices.photoDetails = PhotoDetails::keepWithoutLocation;
        } else if (arg == QStringLiteral("--combine")) {
            choices.combine = true;
        } else if (arg == QStringLiteral("--all-tracks")) {
            choices.allTracks = true;
        } else if (arg == QStringLiteral("--quality")) {
            const auto level = i + 1 < args.size() ? ConversionOptions::qualityNamed(args[i + 1]) : std::nullopt;
            if (!level) {
                fail(Localization::text("vellumin: --quality takes one of: %1").arg(ConversionOptions::qualityNames().join(QStringLiteral(", "))));
                return usage(2);
            }
            choices.quality = level;
            ++i;
        } else if (arg == QStringLiteral("--audio-bitrate") || arg == QStringLiteral("--max-size")) {
            const auto value = numberAfter(i);
            if (!value) {
                fail(Localization::text("vellumin: %1 takes a number of at least 1").arg(arg));
                return usage(2);
            }
            (arg == QStringLiteral("--max-size") ? choices.maxSize : choices.audioBitrateKbps) = value;
        } else if (arg == QStringLiteral("--jobs") || arg == QStringLiteral("-j") || arg == QStringLiteral("--server-jobs")) {
            bool number = false;
            const int count = i + 1 < args.size() ? args[i + 1].toInt(&number) : 0;
            if (!number || count < 1) {
                fail(Localization::text("vellumin: %1 takes a number of at least 1").arg(arg));
                return usage(2);
            }
            (arg == QStringLiteral("--server-jobs") ? limits.serverJobs : limits.jobs) = count;
            ++i;
        } else if (arg.startsWith(QStringLiteral("--"))) {
            fail(Localization::text("vellumin: unknown option %1").arg(arg));
            return usage(2);
        } else {
            addInput(i, arg);
        }
    }
    if (inputs.isEmpty() || !to)
        return usage(2);
    if (outputDir && beside) {
        fail(Localization::text("vellumin: --output-dir and --beside each say where results go; give one"));
        return 2;
    }

    const auto catalog = AppSetting().outputTypes();
    const auto type = std::find_if(catalog.begin(), catalog.end(),
                                   [&](const FileType& t) { return t.type.compare(*to, Qt::CaseInsensitive) == 0; });
    // Asked before the general refusal, because a type from the fetched catalog is no typing
    // mistake: running the command again is enough to get it.
    if (type == catalog.end() && offeredFromNextStart(*to)) {
        fail(Localization::text("vellumin: output type '%1' is offered from the next start on, with the catalog this "
                                "start has fetched; run the command again").arg(*to));
        return 2;
    }
    if (type == catalog.end()) {
        QStringList valid;
        for (const FileType& t : catalog)
            valid << t.type;
        fail(Localization::text("vellumin: unknown output type '%1'; valid types: %2").arg(*to, valid.join(QStringLiteral(", "))));
        return 2;
    }
    std::optional<QString> outputName;
    if (name) {
        const QString cleaned = ConversionJob::cleanName(*name);
        if (cleaned.isEmpty()) {
            fail(Localization::text("vellumin: the name '%1' has no characters left that a file name may use").arg(*name));
            return 2;
        }
        outputName = cleaned;
    }
    if (outputDir && !QFileInfo::exists(*outputDir)) {
        // As mkdir -p would; said, since a mistyped name would otherwise go unnoticed.
        if (!QDir().mkpath(*outputDir)) {
            fail(Localization::text("vellumin: the folder %1 cannot be made").arg(*outputDir));
            return 2;
        }
        fail(Localization::text("vellumin: made the folder %1").arg(*outputDir));
    }
    if (outputDir && !QFileInfo(*outputDir).isDir()) {
        fail(Localization::text("vellumin: %1 is not a folder").arg(*outputDir));
        return 2;
    }

    // One PDF comes of all the inputs, so the batch and its reports below do not run. The place
    // travels as a single optional, with --beside folded in as an empty string.
    if (choices.combine)
        return combine(inputs, *type, outputName, beside ? std::optional<QString>(QStringLiteral("")) : outputDir, choices);

    // Declared before the notifier and the batch, which both use it, so that it is destroyed after
    // them.
    Interruption interruption;
    platform::SleepInhibitor awake(platform::SleepInhibitor::Kind::sleep, QStringLiteral("Converting files"));
    awake.hold();
    QStringList summary;
    QStringList problems; // for a notification: failures, notes and hints in short
    // The folder of the first success reported. With --beside later results may lie elsewhere; the
    // notification's action opens this one.
    QString resultFolder;
    int failures = 0;
    int converted = 0;
    int ended = 0;
    // A type-change question is asked once for the whole batch.
    const auto typeChangeAnswer = std::make_shared<std::optional<bool>>();
    // Called with an input's position. Each set of options points at the same typeChangeAnswer,
    // which is how an answer given for one input reaches the others; an empty optional in it means
    // that there is no answer yet.
    const auto optionsFor = [&](qsizetype n) {
        ConversionJob::Options options{*type, outputName, yes, quiet, std::nullopt, onServer, typeChangeAnswer, outputDir, beside, verify};
        options.conversion = choices;
        if (const auto raw = rawInputs.find(n); raw != rawInputs.end())
            options.rawInput = raw->second;
        return options;
    };
    bool serverAwayHinted = false;
    std::optional<bool> serverAway; // asked once, at the first failure that may be its doing
    // Does all the telling for one input. ended counts each call, while converted and failures
    // count only their own kind, so a cancelled input is in neither of those two.
    const auto report = [&](qsizetype n, const ConversionJob::Outcome& reported) {
        const QString& input = inputs[n];
        ++ended;
        ConversionJob::Outcome outcome = reported;
        // The server's one text for all its troubles hides the cause when it does not answer at all:
        // what the device saw comes first, then where no server answered.
        const bool serverTrouble = !outcome.ok && !outcome.interrupted && outcome.serverUnexplained;
        // The probe may block for two seconds, so its answer is kept: ten such failures wait once,
        // not ten times. Testing serverTrouble first is also what makes *serverAway valid further
        // down, since it is filled only here.
        if (serverTrouble && !serverAway)
            serverAway = !serverAnswers();
        if (serverTrouble && *serverAway) {
            const QString away = Localization::text("no conversion server answers at %1").arg(AppSetting().apiBaseUrl());
            outcome.error = outcome.device.isEmpty() ? away : outcome.device + QStringLiteral("; ") + away;
        }
        if (!outcome.note.isEmpty()) {
            fail(QStringLiteral("vellumin: %1: %2").arg(input, outcome.note));
            problems << QStringLiteral("%1: %2").arg(QFileInfo(input).fileName(), outcome.note);
        }
        if (outcome.ok && resultFolder.isEmpty())
            resultFolder = QFileInfo(outcome.result).absolutePath();
        // Looked at only without --all-tracks, since the message advises that very option.
        if (outcome.ok && !choices.allTracks) {
            if (const auto left = tracksLeftOut(input, outcome.result)) {
                fail(QStringLiteral("vellumin: %1: %2").arg(input, *left));
                problems << QStringLiteral("%1: %2").arg(QFileInfo(input).fileName(), *left);
            }
        }
        if (json) {
            // For scripts: one object a line, whatever the outcome; the messages stay on standard error.
            QJsonObject line{{QStringLiteral("input"), input},
                             {QStringLiteral("status"), outcome.interrupted ? QStringLiteral("cancelled")
                                                        : outcome.ok        ? QStringLiteral("converted")
                                                                            : QStringLiteral("failed")},
                             {QStringLiteral("seconds"), std::round(outcome.seconds * 1000) / 1000}};
            // The key that does not apply is written as null, so that each line has the same keys:
            // output is null for an input without a result, reason for a converted one.
            line.insert(QStringLiteral("output"), outcome.ok ? QJsonValue(outcome.result) : QJsonValue());
            line.insert(QStringLiteral("reason"), outcome.ok ? QJsonValue() : QJsonValue(outcome.error));
            print(m_out, QString::fromUtf8(QJsonDocument(line).toJson(QJsonDocument::Compact)));
        }
        // A cancelled input is never counted as failed, so that failures, and the status 1 drawn
        // from them, stand for conversions that went wrong.
        if (outcome.interrupted) {
            fail(Localization::text("vellumin: %1: cancelled").arg(input));
            summary << QStringLiteral("  ") + Localization::text("%1: cancelled").arg(input);
        } else if (outcome.ok) {
            ++converted;
            if (!json)
                print(m_out, outcome.result);
            summary << QStringLiteral("  %1: %2").arg(input, outcome.result);
        } else {
            ++failures;
            fail(QStringLiteral("vellumin: %1: %2").arg(input, outcome.error));
            if (serverTrouble && *serverAway && !serverAwayHinted) {
                serverAwayHinted = true;
                fail(QStringLiteral("hint: ") + Localization::text("start a conversion server with `vellumin-server` (see vellumin-server --help) or point server/baseUrl at one"));
            }
            problems << QStringLiteral("%1: %2").arg(QFileInfo(input).fileName(), outcome.error);
            summary << QStringLiteral("  ") + Localization::text("%1: failed: %2").arg(input, outcome.error);
        }
    };
    std::unique_ptr<BatchNotifier> notifier;
    if (fromMenu) {
        notifier = std::make_unique<BatchNotifier>(static_cast<int>(inputs.size()));
        QObject::connect(notifier.get(), &BatchNotifier::cancelRequested, &interruption, &Interruption::request);
        notifier->progress(0, 0);
    }
    // report() has to come first, since it raises ended. After the last input no progress is sent,
    // because finish() replaces the notification straight away.
    const auto reported = [&](qsizetype n, const ConversionJob::Outcome& outcome) {
        report(n, outcome);
        if (notifier && ended < inputs.size())
            notifier->progress(ended, failures);
    };
    ConversionBatch batch(m_container, interruption, m_err, limits);
    const bool finished = batch.run(inputs, optionsFor, *type, quiet, reported);
    // The wait keeps the process alive so that the Open Folder action still has someone to answer
    // it. The summary and the exit status can therefore come up to a minute later.
    if (notifier) {
        notifier->finish(converted, problems, resultFolder);
        notifier->waitForAnswer();
    }
    if (inputs.size() > 1) {
        print(m_err, Localization::text("%1 of %2 converted:").arg(converted).arg(inputs.size()));
        for (const QString& line : summary)
            print(m_err, line);
    }
    // Tested before failures: a batch that did not finish returns the interruption's status even
    // when some inputs had failed by then.
    if (!finished)
        return interruption.exitStatus();
    return failures == 0 ? 0 : 1;
}

// Needs at least one input, which convert() has checked, since the first may give the name and the
// place. The PDF is built in memory, written to a work folder and only then moved, so a failed
// write never touches the target folder. When combinedPdf() gives nothing, no file is made at all.
int CommandLine::combine(const QStringList& inputs, const FileType& type, const std::optional<QString>& name,
                         const std::optional<QString>& folder, const ConversionOptions& choices)
{
    if (type.type.compare(QStringLiteral("pdf"), Qt::CaseInsensitive) != 0) {
        fail(Localization::text("vellumin: --combine makes one PDF of pictures; give --to pdf"));
        return 2;
    }
    const platform::ImageEngine* images = platform::ImageEngine::shared();
    QStringList paths;
    for (const QString& input : inputs)
        paths << QFileInfo(input).absoluteFilePath();
    QString failed;
    // Without an image engine failed stays empty, and the message below names the first input
    // instead.
    const auto pdf = images ? images->combinedPdf(paths, EncoderSettings::pictureDetails(choices), &failed) : std::nullopt;
    if (!pdf) {
        fail(Localization::text("vellumin: %1: not a picture; --combine takes pictures only").arg(failed.isEmpty() ? inputs.first() : failed));
        return 1;
    }
    // Only the last suffix is dropped: holiday.2.jpg gives holiday.2.pdf.
    const QString base = name.value_or(QFileInfo(inputs.first()).completeBaseName());
    QSaveFile made(platform::AppPaths::newWorkFolder() + QLatin1Char('/') + base + QStringLiteral(".pdf"));
    // A short write and a failed commit() count as errors too, because a full disk may show only
    // there. The file has its real name only after commit(), so the move below must not come
    // earlier.
    if (!made.open(QIODevice::WriteOnly) || made.write(*pdf) != pdf->size() || !made.commit()) {
        fail(QStringLiteral("vellumin: %1").arg(made.errorString()));
        return 1;
    }
    // An empty folder means beside the first input.
    const QString target = !folder ? LocalFileManager::outputFolder().toLocalFile()
                           : folder->isEmpty() ? QFileInfo(paths.first()).absolutePath()
                                               : *folder;
    const auto placed = LocalFileManager::moveInto(QUrl::fromLocalFile(made.fileName()), target);
    if (!placed) {
        fail(ConversionJob::notDelivered(target, made.fileName(), made.fileName()));
        return 1;
    }
    // Prints the path that moveInto() returned, not one put together here, since a taken name gets
    // a number.
    print(m_out, placed->toLocalFile());
    return 0;
}

// Returns the text of a notice, or nothing when there is none to give: no engine loaded, an input
// that is not a local file, such as a web address, or a file that does not open. A film with 3
// sound and 2 subtitle tracks whose result is a video with 1 of each gives a notice of 3 in, 1
// kept and 2 in, 1 kept.
std::optional<QString> CommandLine::tracksLeftOut(const QString& input, const QString& result)
{
    // Only a run of this machine's media engine chooses tracks; it is loaded by then.
    platform::FFmpegEngine* engine = platform::FFmpegEngine::ifLoaded();
    if (!engine || result.isEmpty() || !QFileInfo(input).isFile())
        return std::nullopt;
    const platform::MediaFacts in = engine->inspect(QFileInfo(input).absoluteFilePath(), QString(), false);
    const platform::MediaFacts out = engine->inspect(result, QString(), false);
    // A song made of a film never had room for its other tracks: only a result that holds sound (and
    // for subtitles, pictures) could have kept more.
    const bool soundLeft = out.audioTracks > 0 && in.audioTracks > out.audioTracks;
    const bool subtitlesLeft = out.video && in.subtitleTracks > out.subtitleTracks;
    if (!in.opens || !out.opens || (!soundLeft && !subtitlesLeft))
        return std::nullopt;
    return Localization::text("audio tracks: %1 in, %2 kept; subtitle tracks: %3 in, %4 kept; add --all-tracks to keep all")
        .arg(in.audioTracks)
        .arg(out.audioTracks)
        .arg(in.subtitleTracks)
        .arg(out.subtitleTracks);
}

// Tells a mistyped type from one that is merely not in use yet. convert() checks the catalog this
// start works with, while this asks for the fetched values. A missing manager, a missing list or
// one that cannot be decoded counts as no, which leads to the ordinary refusal.
bool CommandLine::offeredFromNextStart(const QString& type) const
{
    const auto remote = m_container.resolve<RemoteConfigManagerProtocol>();
    if (!remote)
        return false;
    const auto list = remote->remoteConfig().jsonList(QStringLiteral("output_types"),
                                                      platform::RemoteConfigClient::Values::fetched);
    const auto next = list ? decodeJsonList<FileType>(QJsonValue(*list)) : std::nullopt;
    return next && std::any_of(next->begin(), next->end(),
                               [&](const FileType& t) { return t.type.compare(type, Qt::CaseInsensitive) == 0; });
}

// Opens a TCP connection and sends nothing over it, so true means that something listens there,
// not that it is a conversion server.
bool CommandLine::serverAnswers() const
{
    // The failure text is the same for every server trouble; whether the server is there at all is
    // told by trying to reach it.
    const QUrl url(AppSetting().apiBaseUrl());
    QTcpSocket probe;
    // A port written in the address wins; without one, http gives 80 and any other scheme 443.
    probe.connectToHost(url.host(), static_cast<quint16>(url.port(url.scheme() == QStringLiteral("http") ? 80 : 443)));
    return probe.waitForConnected(kProbeTimeoutMs);
}

// Help that was asked for is a result and goes to m_out; after a mistake the same text goes to
// m_err. The status comes back unchanged, so that callers can end with return usage(2).
int CommandLine::usage(int status)
{
    print(status == 0 ? m_out : m_err, Localization::text(kUsage));
    return status;
}

// Writes the message and nothing more: the exit status stays with the caller, and notes and hints
// that are no failures pass through here too.
void CommandLine::fail(const QString& line)
{
    print(m_err, line);
}

// The text is turned into the locale's encoding for the terminal. The flush lets a program reading
// a pipe see each result as soon as it is printed, and keeps the lines of m_out and m_err in order
// when both lead to the same place.
void CommandLine::print(std::FILE* stream, const QString& line)
{
    std::fputs(line.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

} // namespace vellumin
