#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// What the harnesses share: the input as Qt types, broken invariants as crashes, a scratch folder.
namespace fuzz {

inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// A broken invariant is a crash to libFuzzer: it keeps the input as the reproducer and stops.
[[noreturn]] inline void fail(const char* invariant, const QString& detail = {})
{
    std::fprintf(stderr, "invariant broken: %s\n%s\n", invariant, detail.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

inline void check(bool holds, const char* invariant, const QString& detail = {})
{
    if (!holds)
        fail(invariant, detail);
}

// Qt's warnings about the malformed input it is fed by design would only slow the run down.
inline void quietQt()
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "%s\n", message.toUtf8().constData());
            std::abort();
        }
    });
}

// A folder of this process, removed when it ends normally.
inline QString scratchFolder()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/vellumin-fuzz-XXXXXX"));
    if (!folder.isValid())
        fail("no scratch folder", folder.errorString());
    return folder.path();
}

} // namespace fuzz
