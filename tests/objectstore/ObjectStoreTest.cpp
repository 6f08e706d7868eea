#include "platform/objectstore/LocalFolderStore.h"

#include "tests/support/TempHome.h"

#include <QFile>

using platform::LocalFolderStore;
using platform::ObjectStore;

class ObjectStoreTest : public TempHomeTest {};

TEST_F(ObjectStoreTest, LocalFolderUploadUrlAndDelete)
{
    const QString source = scratch() + QStringLiteral("/in.bin");
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(3 * 1024 * 1024 + 7, 'x'));
    file.close();

    LocalFolderStore store(home() + QStringLiteral("/objects"));
    std::optional<ObjectStore::UploadResult> result;
    std::vector<double> progress;
    store.upload(source, QStringLiteral("conversion/vellumin/a.bin"),
                 [&](qint64 done, qint64 total) { progress.push_back(100.0 * done / total); },
                 [&](ObjectStore::UploadResult r) { result = r; });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result->size, 3 * 1024 * 1024 + 7);
    ASSERT_FALSE(progress.empty());
    EXPECT_DOUBLE_EQ(progress.back(), 100.0);

    std::optional<QUrl> url;
    store.downloadUrl(QStringLiteral("conversion/vellumin/a.bin"), [&](std::optional<QUrl> u, std::optional<QString>) { url = u; });
    ASSERT_TRUE(waitUntil([&] { return url.has_value(); }));
    EXPECT_EQ(QFileInfo(url->toLocalFile()).size(), 3 * 1024 * 1024 + 7);

    std::optional<std::optional<QString>> removed;
    store.remove(QStringLiteral("conversion/vellumin/a.bin"), [&](std::optional<QString> e) { removed = e; });
    ASSERT_TRUE(waitUntil([&] { return removed.has_value(); }));
    EXPECT_FALSE(removed->has_value());
    EXPECT_FALSE(QFile::exists(url->toLocalFile()));

    // Names that would leave the store's folder are refused.
    std::optional<ObjectStore::UploadResult> refused;
    store.upload(source, QStringLiteral("../escape.bin"), nullptr, [&](ObjectStore::UploadResult r) { refused = r; });
    ASSERT_TRUE(waitUntil([&] { return refused.has_value(); }));
    EXPECT_TRUE(refused->error.has_value());
    EXPECT_FALSE(QFile::exists(home() + QStringLiteral("/escape.bin")));
}
