#include "platform/objectstore/S3Store.h"

#include "tests/support/LoopbackS3.h"
#include "tests/support/TempHome.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

using platform::ObjectStore;
using platform::S3Store;

// An S3-compatible server (s3rver, from tools/) on loopback for each test.
class S3StoreTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        s3 = std::make_unique<LoopbackS3>(scratch());
        ASSERT_TRUE(s3->isRunning()) << "run scripts/setup.sh: it installs the loopback S3 server";
        store = std::make_unique<S3Store>(S3Store::Settings{QUrl(s3->endpoint()), QStringLiteral("us-east-1"), QStringLiteral("vellumin"),
                                                            LoopbackS3::accessKey(), LoopbackS3::secretKey(), 600});
    }
    QString file(const QString& name, qint64 size)
    {
        const QString path = home() + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray block(1024 * 1024, '\0');
        for (qint64 written = 0; written < size; written += block.size()) {
            for (int i = 0; i < block.size(); i += 4096)
                block[i] = static_cast<char>((written / 4096 + i) % 251);
            f.write(block.constData(), std::min<qint64>(block.size(), size - written));
        }
        return path;
    }
    ObjectStore::UploadResult upload(const QString& path, const QString& object, std::vector<double>* progress = nullptr,
                                     bool cancelEarly = false)
    {
        std::optional<ObjectStore::UploadResult> result;
        std::shared_ptr<platform::UploadTask> task;
        task = store->upload(path, object,
                             [&](qint64 done, qint64 total) {
                                 if (progress)
                                     progress->push_back(100.0 * double(done) / double(total));
                                 if (cancelEarly && task)
                                     task->cancel();
                             },
                             [&](ObjectStore::UploadResult r) { result = r; });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }, 120000));
        return result.value_or(ObjectStore::UploadResult{});
    }
    QByteArray fetch(const QUrl& url, int* status)
    {
        QNetworkAccessManager network;
        QNetworkReply* reply = network.get(QNetworkRequest(url));
        waitUntil([&] { return reply->isFinished(); }, 60000);
        *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        delete reply;
        return body;
    }

    std::unique_ptr<LoopbackS3> s3;
    std::unique_ptr<S3Store> store;
};

TEST_F(S3StoreTest, SmallAndMultipartUploadsReadBackThroughPresignedUrls)
{
    for (const qint64 size : {qint64(1000), qint64(40) * 1024 * 1024 + 123}) {
        const QString path = file(QStringLiteral("in.bin"), size);
        std::vector<double> progress;
        const QString object = QStringLiteral("conversion/vellumin/test-%1.bin").arg(size);
        const auto result = upload(path, object, &progress);
        ASSERT_EQ(result.size, size) << result.error.value_or(QString()).toStdString();
        ASSERT_FALSE(progress.empty());
        EXPECT_NEAR(progress.back(), 100, 0.01);

        std::optional<QUrl> url;
        store->downloadUrl(object, [&](std::optional<QUrl> u, std::optional<QString>) { url = u; });
        ASSERT_TRUE(waitUntil([&] { return url.has_value(); }));
        EXPECT_TRUE(url->query().contains(QStringLiteral("X-Amz-Signature=")));
        EXPECT_TRUE(QUrlQuery(*url).queryItemValue(QStringLiteral("X-Amz-Credential"), QUrl::FullyDecoded)
                        .startsWith(LoopbackS3::accessKey() + QLatin1Char('/')));
        EXPECT_FALSE(url->toString(QUrl::FullyDecoded).contains(LoopbackS3::secretKey())) << "the secret never appears";
        int status = 0;
        const QByteArray body = fetch(*url, &status);
        EXPECT_EQ(status, 200);
        QFile original(path);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        EXPECT_TRUE(body == original.readAll()) << "size " << size;

        std::optional<std::optional<QString>> removed;
        store->remove(object, [&](std::optional<QString> e) { removed = e; });
        ASSERT_TRUE(waitUntil([&] { return removed.has_value(); }));
        EXPECT_FALSE(removed->has_value());
        fetch(*url, &status);
        EXPECT_EQ(status, 404);
    }
}

TEST_F(S3StoreTest, ACancelledMultipartUploadLeavesNoObject)
{
    const QString path = file(QStringLiteral("big.bin"), 48 * 1024 * 1024);
    const auto result = upload(path, QStringLiteral("conversion/vellumin/cancelled.bin"), nullptr, true);
    EXPECT_FALSE(result.size);
    EXPECT_TRUE(result.error);
    std::optional<QUrl> url;
    store->downloadUrl(QStringLiteral("conversion/vellumin/cancelled.bin"), [&](std::optional<QUrl> u, std::optional<QString>) { url = u; });
    ASSERT_TRUE(waitUntil([&] { return url.has_value(); }));
    int status = 0;
    fetch(*url, &status);
    EXPECT_EQ(status, 404);
}
