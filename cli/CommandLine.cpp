#include "cli/CommandLine.h"

#include "app/core/AppSetting.h"

namespace vellumin {

namespace {

const QStringList kCommands = {QStringLiteral("types")};

} // namespace

CommandLine::CommandLine(std::FILE* out, std::FILE* err)
    : m_out(out)
    , m_err(err)
{
}

bool CommandLine::handles(const QStringList& args)
{
    return !args.isEmpty() && (kCommands.contains(args.first()) || args.first() == QStringLiteral("--help"));
}

int CommandLine::run(const QStringList& args)
{
    if (args.isEmpty())
        return usage(2);
    const QString& command = args.first();
    if (command == QStringLiteral("types") && args.size() == 1)
        return types();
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

int CommandLine::usage(int status)
{
    print(status == 0 ? m_out : m_err, QStringLiteral("usage: vellumin types"));
    return status;
}

void CommandLine::print(std::FILE* stream, const QString& line)
{
    std::fputs(line.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

} // namespace vellumin
