/*
 * Stores a job's input under a fresh random path, turns the stored object into a download URL, and
 * deletes the object later. uploadFile() starts the chain of upload, URL request and completion. A
 * cancel or deletion that comes while the upload runs only sets m_discardUpload; the upload's own
 * callback then removes what was stored. The callbacks hold the manager weakly, so the completion
 * is not called once the manager is gone.
 */
#include "app/engine/CloudStorageManager.h"

#include "app/core/Localization.h"
#include "platform/Console.h"
#include "platform/objectstore/ObjectStore.h"

#include <QRandomGenerator>

namespace vellumin {

namespace {

// QT_TRANSLATE_NOOP only marks the text for extraction; the translation happens where
// Localization::text() is called with it.
constexpr char kEmptyResult[] = QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Upload failed with error: Empty result");

QString productPrefix()
{
    return QStringLiteral("Vellumin").toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
}

} // namespace

CloudStorageManager::CloudStorageManager(std::shared_ptr<platform::ObjectStore> storage, QString buildVersion)
    : m_storage(std::move(storage))
    , m_buildVersion(std::move(buildVersion))
{
}

QString CloudStorageManager::objectPath(const QString& buildVersion, const QString& inputType)
{
    // Sixteen draws from 52 letters keep two uploads of the same build and type from sharing a
    // path.
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QString token;
    for (int i = 0; i < 16; ++i)
        token += letters[static_cast<qsizetype>(QRandomGenerator::system()->bounded(letters.size()))];
    const QString prefix = productPrefix();
    return QStringLiteral("conversion/") + prefix + QLatin1Char('/') + prefix + QLatin1Char('-') + buildVersion +
           QLatin1Char('-') + token + QLatin1Char('.') + inputType;
}

void CloudStorageManager::uploadFile(const File& file, std::function<void(CloudStorageManagerResult)> completion)
{
    const QString path = objectPath(m_buildVersion, file.inputType.type);
    // One reference and one pair of flags serve the whole manager, so it keeps track of a single
    // upload at a time.
    uploadReference = path;
    m_uploading = true;
    m_discardUpload = false;
    // Needs a manager owned by a shared_ptr: otherwise this is empty and neither callback does
    // anything.
    std::weak_ptr<CloudStorageManager> weak = weak_from_this();
    uploadTask = m_storage->upload(
        file.inputUrl.toLocalFile(), path,
        [weak](qint64 completed, qint64 total) {
            const auto self = weak.lock();
            const auto receiver = self ? self->delegate.lock() : nullptr;
            // A total of zero is skipped, as the division needs a real size; 512 of 2048 bytes
            // reports 25.
            if (receiver && total > 0)
                receiver->didUpdateUploadProgress(static_cast<double>(completed) / static_cast<double>(total) * 100);
        },
        [weak, path, completion](platform::ObjectStore::UploadResult result) {
            const auto self = weak.lock();
            if (!self)
                return;
            // Cleared before any completion runs, so a deleteUploadedFile() called from there
            // removes the object directly instead of only marking it.
            self->m_uploading = false;
            if (self->m_discardUpload) {
                // Nobody wants this object any more: a cancel or a deletion came while it was on its way.
                if (result.size)
                    self->removeObject(path);
                completion(CloudStorageManagerResult::failure(QStringLiteral("The upload was cancelled.")));
                return;
            }
            if (!result.size) {
                completion(CloudStorageManagerResult::failure(result.error ? result.error : Localization::text(kEmptyResult)));
                return;
            }
            const qint64 size = *result.size;
            self->m_storage->downloadUrl(path, [weak, size, completion](std::optional<QUrl> url, std::optional<QString> error) {
                const auto manager = weak.lock();
                if (!manager)
                    return;
                if (url) {
                    completion(CloudStorageManagerResult::success({*url, size}));
                    return;
                }
                // Without a URL the stored object is of no use, so it is deleted after the failure
                // is reported. If the completion has already had it deleted, the reference is gone
                // and the second call does nothing.
                completion(CloudStorageManagerResult::failure(error ? error : Localization::text(kEmptyResult)));
                manager->deleteUploadedFile();
            });
        });
}

void CloudStorageManager::removeObject(const QString& path)
{
    m_storage->remove(path, [](std::optional<QString> error) {
        platform::Console::line(QStringLiteral("File Deleted from Cloud Storage ") + error.value_or(QString()));
    });
}

void CloudStorageManager::deleteUploadedFile()
{
    if (!uploadReference)
        return;
    const QString path = *uploadReference;
    // Forgotten before the branch, so a repeated call issues no second deletion.
    uploadReference.reset();
    if (m_uploading) {
        m_discardUpload = true;
        return;
    }
    removeObject(path);
}

void CloudStorageManager::cancelUpload()
{
    if (m_uploading) {
        // Set before cancel(), so the flag already holds if the upload's callback runs inside that
        // call.
        m_discardUpload = true;
        if (uploadTask)
            uploadTask->cancel();
    }
    // A later deleteUploadedFile() finds no path after this. To remove the object of a finished
    // upload as well, call deleteUploadedFile() first, as ConvertManager does.
    uploadReference.reset();
}

} // namespace vellumin
