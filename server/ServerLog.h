#pragma once

#include <QDateTime>
#include <QString>

#include <cstdio>

namespace server {

// One line on standard error. Lines name jobs by id, types, sizes and times: never a file name, an
// address of an input or a credential.
inline void logLine(const QString& line)
{
    const QByteArray text = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8() + ' ' + line.toUtf8() + '\n';
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stderr);
    std::fflush(stderr);
}

} // namespace server
