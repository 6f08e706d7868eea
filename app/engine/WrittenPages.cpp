/*
 * Keeps one process-wide table from an archive's absolute path to the folder its pages were packed
 * from, with a mutex around every access.
 */
#include "app/engine/WrittenPages.h"

#include <QFileInfo>
#include <QHash>

#include <mutex>

namespace vellumin {

namespace {

std::mutex guard;

QHash<QString, QString>& folders()
{
    static QHash<QString, QString> map;
    return map;
}

} // namespace

void WrittenPages::remember(const QString& archive, const QString& folder)
{
    const std::scoped_lock lock(guard);
    folders().insert(QFileInfo(archive).absoluteFilePath(), folder);
}

std::optional<QString> WrittenPages::folderOf(const QString& archive)
{
    const std::scoped_lock lock(guard);
    // An entry whose folder has gone counts as none; it stays in the table until forget removes it
    // or remember overwrites it.
    const auto found = folders().constFind(QFileInfo(archive).absoluteFilePath());
    if (found == folders().constEnd() || !QFileInfo(*found).isDir())
        return std::nullopt;
    return *found;
}

void WrittenPages::forget(const QString& archive)
{
    const std::scoped_lock lock(guard);
    folders().remove(QFileInfo(archive).absoluteFilePath());
}

} // namespace vellumin
