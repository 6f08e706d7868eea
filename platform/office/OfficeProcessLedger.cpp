/*
 * Keeps a folder of empty files named by process group id, and uses it to kill LibreOffice
 * processes that an earlier run left behind. The file name is the whole record, so add and remove
 * just create or delete a file. endLeftovers reads the folder, scans /proc for members of those
 * groups, checks each one's command line and then clears the record.
 */
#include "platform/office/OfficeProcessLedger.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <csignal>
#include <sys/types.h>

namespace platform {

namespace {

QByteArray readProc(qint64 pid, const char* name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The process group of a process, from /proc/PID/stat (the fifth field; the second, the name, is in
// parentheses and may hold spaces); -1 when it is gone.
qint64 groupOf(qint64 pid)
{
    const QByteArray stat = readProc(pid, "stat");
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return -1;
    // Skips the parenthesis and the space after it, so fields[0] is the state, fields[1] the
    // parent and fields[2] the group: "12 (a b) S 1 10" gives 10.
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    return fields.size() > 2 ? fields[2].toLongLong() : -1;
}

// LibreOffice run with our profile: its launcher, splash or office process, or the isolating
// launcher in front of them.
bool isOurOffice(qint64 pid, const QByteArray& marker)
{
    const QList<QByteArray> arguments = readProc(pid, "cmdline").split('\0');
    const bool office = std::any_of(arguments.begin(), arguments.end(), [](const QByteArray& a) {
        return a.contains("soffice") || a.contains("oosplash");
    });
    return office && std::any_of(arguments.begin(), arguments.end(), [&](const QByteArray& a) { return a == marker; });
}

} // namespace

OfficeProcessLedger::OfficeProcessLedger(QString folder, QString marker)
    : m_folder(std::move(folder))
    , m_marker(marker.toUtf8())
{
    QDir().mkpath(m_folder);
}

QString OfficeProcessLedger::entry(qint64 groupId) const
{
    return m_folder + QLatin1Char('/') + QString::number(groupId);
}

void OfficeProcessLedger::add(qint64 groupId)
{
    QFile file(entry(groupId));
    file.open(QIODevice::WriteOnly);
}

void OfficeProcessLedger::remove(qint64 groupId)
{
    QFile::remove(entry(groupId));
}

int OfficeProcessLedger::endLeftovers()
{
    QDir folder(m_folder);
    QList<qint64> groups;
    for (const QString& name : folder.entryList(QDir::Files)) {
        bool ok = false;
        const qint64 group = name.toLongLong(&ok);
        // Ids of 1 or less are dropped along with names that are not numbers, so the -1 that
        // groupOf returns for a vanished process can never match a recorded group.
        if (ok && group > 1)
            groups << group;
        else
            folder.remove(name);
    }
    if (groups.isEmpty())
        return 0;
    int ended = 0;
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : processes) {
        bool ok = false;
        const qint64 pid = name.toLongLong(&ok);
        if (!ok || !groups.contains(groupOf(pid)) || !isOurOffice(pid, m_marker))
            continue;
        // A positive pid signals that one process and not its group, so members that fail the
        // command-line check are left alone.
        if (::kill(static_cast<pid_t>(pid), SIGKILL) == 0)
            ++ended;
    }
    for (const qint64 group : groups)
        remove(group);
    return ended;
}

} // namespace platform
