#include "cli/CommandLine.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vellumin"));
    const QStringList args = QCoreApplication::arguments().mid(1);
    vellumin::CommandLine commandLine(stdout, stderr);
    return commandLine.run(args);
}
