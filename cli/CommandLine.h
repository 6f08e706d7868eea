#pragma once

#include "app/core/ConversionOptions.h"
#include "app/core/FileType.h"

#include <QStringList>

#include <cstdio>
#include <optional>

namespace vellumin {

class ServiceContainer;

// The command line: `vellumin convert`, `vellumin types`, `vellumin history`.
class CommandLine {
public:
    CommandLine(ServiceContainer& container, std::FILE* out, std::FILE* err);

    // True when the command needs the graphical parts of Qt (page rendering).
    static bool needsGui(const QStringList& args);
    int run(const QStringList& args);
    // The arguments as the process received them, aligned with those given to run(): file names that
    // are not UTF-8 are taken from here byte for byte.
    void setRawArguments(QList<QByteArray> raw) { m_raw = std::move(raw); }

private:
    int convert(const QStringList& args);
    // Many pictures into one PDF; folder: where it goes (empty: beside the first picture; none: Output).
    int combine(const QStringList& inputs, const FileType& type, const std::optional<QString>& name,
                const std::optional<QString>& folder, const ConversionOptions& choices);
    int types();
    int history();
    int usage(int status);
    // The type is in the catalog that the remote configuration fetched this time, which applies from the
    // next start on.
    bool offeredFromNextStart(const QString& type) const;
    void print(std::FILE* stream, const QString& line);
    void fail(const QString& line);
    // Whether anything accepts a connection at the conversion server's address.
    bool serverAnswers() const;
    // What a result lacks of its input's sound and subtitle tracks, said in one line; nothing when all came.
    static std::optional<QString> tracksLeftOut(const QString& input, const QString& result);

    ServiceContainer& m_container;
    std::FILE* m_out;
    std::FILE* m_err;
    QList<QByteArray> m_raw;
};

} // namespace vellumin
