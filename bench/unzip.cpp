// vellumin-bench-unzip ARCHIVE FOLDER: the file store's extraction, for timing against unzip.
#include "platform/zip/ZipReader.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

// Exits with 2 for wrong arguments, 1 for a failed extraction and 0 otherwise.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fputs("usage: vellumin-bench-unzip ARCHIVE FOLDER\n", stderr);
        return 2;
    }
    QDir().mkpath(args[2]);
    // A returned value is the error text, so entering this branch means failure; an empty optional
    // is success.
    if (const auto error = platform::ZipReader::extractAll(args[1], args[2])) {
        std::fprintf(stderr, "%s\n", error->toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
