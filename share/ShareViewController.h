#pragma once

#include "handoff/ShareObject.h"

#include <QByteArray>
#include <QObject>
#include <QUrl>

#include <mutex>
#include <variant>
#include <vector>

namespace vellumin {

// Zerazoz's one job: copy what was shared into the shared container, record the first file that
// finished, open the application and end.
class ShareViewController : public QObject {
    Q_OBJECT
public:
    // One shared item: a URL (a path is a file URL) or raw data read from standard input.
    using Attachment = std::variant<QUrl, QByteArray>;

    explicit ShareViewController(std::vector<Attachment> attachments, QObject* parent = nullptr);

    // Starts the loads; finished() follows exactly once.
    void start();

    // The records collected so far, in the order of their attachments.
    std::vector<ShareObject> shareItems() const;

Q_SIGNALS:
    void finished();

private:
    void load(std::size_t index, const Attachment& attachment);
    void add(std::size_t index, ShareObject record);
    void allDelivered();
    void openApplication();

    std::vector<Attachment> m_attachments;
    mutable std::mutex m_mutex;
    std::vector<std::pair<std::size_t, ShareObject>> m_shareItems;
};

} // namespace vellumin
