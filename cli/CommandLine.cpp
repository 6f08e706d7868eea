#include "cli/CommandLine.h"

#include "app/core/AppSetting.h"
#include "app/storage/ConvertHistoryManager.h"
#include "cli/ConversionJob.h"
#include "cli/Interruption.h"
#include "platform/desktop/SleepInhibitor.h"

#include <QFileInfo>

#include <algorithm>

namespace vellumin {

namespace {

const char kUsage[] = "usage: vellumin convert INPUT... --to TYPE [--name BASE] [--yes]\n"
                      "       vellumin types\n"
                      "       vellumin history";

} // namespace

CommandLine::CommandLine(ServiceContainer& container, std::FILE* out, std::FILE* err)
    : m_container(container)
    , m_out(out)
    , m_err(err)
{
}

bool CommandLine::needsGui(const QStringList& args)
{
    if (args.isEmpty() || args.first() != QStringLiteral("convert"))
        return false;
    // Pages and pictures need Qt's graphical side (fonts, Chromium, PDF rendering); sound and video
    // do not, and start faster without it.
    static const QStringList documents = {QStringLiteral("pdf"), QStringLiteral("html"), QStringLiteral("htm"),
                                          QStringLiteral("doc"), QStringLiteral("png"), QStringLiteral("jpg"),
                                          QStringLiteral("jpeg"), QStringLiteral("heic"), QStringLiteral("heif")};
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--to") && i + 1 < args.size()) {
            if (documents.contains(args[++i].toLower()))
                return true;
        } else if (args[i] == QStringLiteral("--name")) {
            ++i;
        } else if (!args[i].startsWith(QStringLiteral("--"))) {
            const QString suffix = QFileInfo(args[i]).suffix().toLower();
            if (suffix.isEmpty() || documents.contains(suffix))
                return true;
        }
    }
    return false;
}

int CommandLine::run(const QStringList& args)
{
    if (args.isEmpty())
        return usage(2);
    const QString& command = args.first();
    if (command == QStringLiteral("convert"))
        return convert(args.mid(1));
    if (command == QStringLiteral("types") && args.size() == 1)
        return types();
    if (command == QStringLiteral("history") && args.size() == 1)
        return history();
    if (command == QStringLiteral("--help"))
        return usage(0);
    return usage(2);
}

int CommandLine::types()
{
    for (const FileType& type : AppSetting().outputTypes())
        print(m_out, type.type + QLatin1Char('\t') + type.name);
    return 0;
}

int CommandLine::history()
{
    auto entries = ConvertHistoryManager::loadHistory();
    std::stable_sort(entries.begin(), entries.end(), [](const ConvertHistory& a, const ConvertHistory& b) { return a.date > b.date; });
    for (const ConvertHistory& entry : entries)
        print(m_out, entry.usageLine());
    return 0;
}

int CommandLine::convert(const QStringList& args)
{
    QStringList inputs;
    std::optional<QString> to;
    std::optional<QString> name;
    bool yes = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if ((arg == QStringLiteral("--to") || arg == QStringLiteral("--name")) && i + 1 < args.size()) {
            (arg == QStringLiteral("--to") ? to : name) = args[++i];
        } else if (arg == QStringLiteral("--yes") || arg == QStringLiteral("-y")) {
            yes = true;
        } else if (arg.startsWith(QStringLiteral("--"))) {
            fail(QStringLiteral("vellumin: unknown option %1").arg(arg));
            return usage(2);
        } else {
            inputs << arg;
        }
    }
    if (inputs.isEmpty() || !to)
        return usage(2);

    const auto catalog = AppSetting().outputTypes();
    const auto type = std::find_if(catalog.begin(), catalog.end(),
                                   [&](const FileType& t) { return t.type.compare(*to, Qt::CaseInsensitive) == 0; });
    if (type == catalog.end()) {
        QStringList valid;
        for (const FileType& t : catalog)
            valid << t.type;
        fail(QStringLiteral("vellumin: unknown output type '%1'; valid types: %2").arg(*to, valid.join(QStringLiteral(", "))));
        return 2;
    }
    std::optional<QString> outputName;
    if (name) {
        const QString cleaned = ConversionJob::cleanName(*name);
        if (cleaned.isEmpty()) {
            fail(QStringLiteral("vellumin: the name '%1' has no characters left that a file name may use").arg(*name));
            return 2;
        }
        outputName = cleaned;
    }

    Interruption interruption;
    platform::SleepInhibitor awake(platform::SleepInhibitor::Kind::sleep, QStringLiteral("Converting files"));
    awake.hold();
    QStringList summary;
    int failures = 0;
    for (const QString& input : inputs) {
        ConversionJob job(m_container, interruption, m_err);
        const auto outcome = job.run(input, ConversionJob::Options{*type, outputName, yes});
        if (outcome.interrupted) {
            fail(QStringLiteral("vellumin: %1: cancelled").arg(input));
            return kInterrupted;
        }
        if (outcome.ok) {
            print(m_out, outcome.result);
            summary << QStringLiteral("  %1: %2").arg(input, outcome.result);
        } else {
            ++failures;
            fail(QStringLiteral("vellumin: %1: %2").arg(input, outcome.error));
            summary << QStringLiteral("  %1: failed: %2").arg(input, outcome.error);
        }
        if (interruption.happened())
            return kInterrupted;
    }
    if (inputs.size() > 1) {
        print(m_err, QStringLiteral("%1 of %2 converted:").arg(inputs.size() - failures).arg(inputs.size()));
        for (const QString& line : summary)
            print(m_err, line);
    }
    return failures == 0 ? 0 : 1;
}

int CommandLine::usage(int status)
{
    print(status == 0 ? m_out : m_err, QString::fromLatin1(kUsage));
    return status;
}

void CommandLine::fail(const QString& line)
{
    print(m_err, line);
}

void CommandLine::print(std::FILE* stream, const QString& line)
{
    std::fputs(line.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

} // namespace vellumin
