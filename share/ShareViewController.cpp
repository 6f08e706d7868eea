#include "share/ShareViewController.h"

#include "app/AppLaunch.h"
#include "handoff/ShareFileManager.h"
#include "platform/Console.h"
#include "platform/MainThread.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QThreadPool>
#include <QUuid>

#include <algorithm>
#include <atomic>

namespace vellumin {

ShareViewController::ShareViewController(std::vector<Attachment> attachments, QObject* parent)
    : QObject(parent)
    , m_attachments(std::move(attachments))
{
}

void ShareViewController::start()
{
    // A folder or an address without a file is refused aloud before anything is stored.
    std::erase_if(m_attachments, [](const Attachment& attachment) {
        const auto* url = std::get_if<QUrl>(&attachment);
        const auto refusal = url ? ShareFileManager::handOverRefusal(*url) : std::nullopt;
        if (refusal)
            AppLaunch::reportRefusedHandOver(*refusal);
        return refusal.has_value();
    });
    if (m_attachments.empty()) {
        platform::MainThread::post([this] { allDelivered(); });
        return;
    }
    auto remaining = std::make_shared<std::atomic<size_t>>(m_attachments.size());
    for (std::size_t index = 0; index < m_attachments.size(); ++index) {
        QThreadPool::globalInstance()->start([this, index, attachment = m_attachments[index], remaining] {
            load(index, attachment);
            if (--*remaining == 0)
                platform::MainThread::post([this] { allDelivered(); });
        });
    }
}

void ShareViewController::load(std::size_t index, const Attachment& attachment)
{
    if (const auto* data = std::get_if<QByteArray>(&attachment)) {
        QImage image;
        if (!image.loadFromData(*data))
            return; // text or other data adds nothing
        QByteArray png;
        QBuffer buffer(&png);
        if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG") || png.isEmpty())
            return;
        const auto destination =
            ShareFileManager::sharedContainerURL(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() +
                                                 QStringLiteral(".png"));
        if (!destination)
            return;
        QFile file(destination->toLocalFile());
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            file.write(png);
        add(index, ShareObject{true, QString::fromUtf8(destination->toEncoded())});
        return;
    }
    // A file whose copy failed adds nothing; a name already in the container gets a free one.
    if (const auto destination = ShareFileManager::storeInSharedContainer(std::get<QUrl>(attachment)))
        add(index, ShareObject{destination->isLocalFile(), QString::fromUtf8(destination->toEncoded())});
}

void ShareViewController::add(std::size_t index, ShareObject record)
{
    const std::lock_guard lock(m_mutex);
    m_shareItems.emplace_back(index, std::move(record));
}

std::vector<ShareObject> ShareViewController::shareItems() const
{
    auto items = [this] {
        const std::lock_guard lock(m_mutex);
        return m_shareItems;
    }();
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ShareObject> records;
    for (auto& [index, record] : items)
        records.push_back(std::move(record));
    return records;
}

void ShareViewController::allDelivered()
{
    // Added to what waits: a share made before the window took the last one is not lost.
    for (const ShareObject& record : shareItems())
        ShareFileManager::appendSharedObject(record);
    platform::MainThread::post([this] { openApplication(); });
}

void ShareViewController::openApplication()
{
    const QUrl url = ShareFileManager::appAddress();
    // The desktop's URL handler stands for the responder chain; without one the share ends all the same.
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString()}))
        platform::Console::line(QStringLiteral("No handler could open ") + url.toString());
    Q_EMIT finished();
}

} // namespace vellumin
