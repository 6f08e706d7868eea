#include "app/core/HistoryItem.h"

#include <QFileInfo>

namespace vellumin {

QDateTime HistoryItem::creationDate() const
{
    const QFileInfo info(m_url.toLocalFile());
    if (!m_url.isLocalFile() || !info.exists())
        return QDateTime::currentDateTime();
    const QDateTime born = info.birthTime();
    // A file system that keeps no creation date still knows when the file was last written.
    return born.isValid() ? born : info.lastModified();
}

} // namespace vellumin
