#pragma once

#include <QStringList>

#include <cstdio>

namespace vellumin {

class ServiceContainer;

// The command line: `vellumin convert`, `vellumin types`, `vellumin history`.
class CommandLine {
public:
    static constexpr int kInterrupted = 130;

    CommandLine(ServiceContainer& container, std::FILE* out, std::FILE* err);

    // True when the command needs the graphical parts of Qt (page rendering).
    static bool needsGui(const QStringList& args);
    int run(const QStringList& args);

private:
    int convert(const QStringList& args);
    int types();
    int history();
    int usage(int status);
    void print(std::FILE* stream, const QString& line);
    void fail(const QString& line);

    ServiceContainer& m_container;
    std::FILE* m_out;
    std::FILE* m_err;
};

} // namespace vellumin
