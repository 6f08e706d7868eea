#include "share/ShareViewController.h"

#include "handoff/ShareFileManager.h"
#include "platform/Console.h"
#include "platform/MainThread.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QThreadPool>
#include <QUuid>

#include <atomic>

namespace vellumin {

ShareViewController::ShareViewController(std::vector<Attachment> attachments, QObject* parent)
    : QObject(parent)
    , m_attachments(std::move(attachments))
{
}

void ShareViewController::start()
{
    if (m_attachments.empty()) {
        platform::MainThread::post([this] { allDelivered(); });
        return;
    }
    auto remaining = std::make_shared<std::atomic<size_t>>(m_attachments.size());
    for (const Attachment& attachment : m_attachments) {
        QThreadPool::globalInstance()->start([this, attachment, remaining] {
            load(attachment);
            if (--*remaining == 0)
                platform::MainThread::post([this] { allDelivered(); });
        });
    }
}

void ShareViewController::load(const Attachment& attachment)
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
        add(ShareObject{true, QString::fromUtf8(destination->toEncoded())});
        return;
    }
    const QUrl& url = std::get<QUrl>(attachment);
    const auto destination = ShareFileManager::sharedContainerURL(url.fileName(QUrl::FullyDecoded));
    if (!destination)
        return;
    // A failed copy (the name is taken, the source is unreadable or remote) is not reported.
    if (url.isLocalFile())
        QFile::copy(url.toLocalFile(), destination->toLocalFile());
    add(ShareObject{destination->isLocalFile(), QString::fromUtf8(destination->toEncoded())});
}

void ShareViewController::add(ShareObject record)
{
    const std::lock_guard lock(m_mutex);
    m_shareItems.push_back(std::move(record));
}

std::vector<ShareObject> ShareViewController::shareItems() const
{
    const std::lock_guard lock(m_mutex);
    return m_shareItems;
}

void ShareViewController::allDelivered()
{
    const auto items = shareItems();
    if (!items.empty())
        ShareFileManager::saveSharedObject(items.front());
    platform::MainThread::post([this] { openApplication(); });
}

void ShareViewController::openApplication()
{
    const QUrl url(QStringLiteral("roruvevuvoz://"));
    // The desktop's URL handler stands for the responder chain; without one the share ends all the same.
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString()}))
        platform::Console::line(QStringLiteral("No handler could open ") + url.toString());
    Q_EMIT finished();
}

} // namespace vellumin
