#pragma once

#include <QStringList>

#include <cstdio>

namespace vellumin {

// The command-line front end: `vellumin types`, and the commands that later build on the engine.
class CommandLine {
public:
    CommandLine(std::FILE* out, std::FILE* err);

    // True when args (without the program name) start with a command of the command line.
    static bool handles(const QStringList& args);
    // Runs the command and returns the process's exit status.
    int run(const QStringList& args);

private:
    int types();
    int usage(int status);
    void print(std::FILE* stream, const QString& line);

    std::FILE* m_out;
    std::FILE* m_err;
};

} // namespace vellumin
