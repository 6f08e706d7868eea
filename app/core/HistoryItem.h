#pragma once

#include <QDateTime>
#include <QUrl>

namespace vellumin {

// One entry of the file browser.
class HistoryItem {
public:
    HistoryItem(QUrl url, bool isFolder)
        : m_url(std::move(url))
        , m_isFolder(isFolder)
    {
    }

    const QUrl& url() const { return m_url; }
    bool isFolder() const { return m_isFolder; }
    // When the file system says the item was created; now when it cannot tell.
    QDateTime creationDate() const;

private:
    QUrl m_url;
    bool m_isFolder;
};

} // namespace vellumin
