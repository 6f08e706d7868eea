#include "app/core/HistoryItem.h"

#include <QFileInfo>

namespace vellumin {

QDateTime HistoryItem::creationDate() const
{
    const QFileInfo info(m_url.toLocalFile());
    if (!m_url.isLocalFile() || !info.exists())
        return QDateTime::currentDateTime();
    const QDateTime born = info.birthTime();
    return born.isValid() ? born : QDateTime::currentDateTime();
}

} // namespace vellumin
