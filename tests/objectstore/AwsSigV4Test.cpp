#include "platform/objectstore/AwsSigV4.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <gtest/gtest.h>

using platform::AwsSigV4;

namespace {

QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// request.txt: the request line, headers (continuation lines start with blanks), a blank line, the body.
AwsSigV4::Request parseRequest(const QByteArray& text)
{
    AwsSigV4::Request request;
    const qsizetype split = text.indexOf("\n\n");
    const QByteArray head = split < 0 ? text : text.left(split);
    request.body = split < 0 ? QByteArray() : text.mid(split + 2);
    const QList<QByteArray> lines = head.split('\n');
    QByteArray target = lines[0].mid(lines[0].indexOf(' ') + 1);
    target.chop(QByteArray(" HTTP/1.1").size());
    request.method = lines[0].left(lines[0].indexOf(' '));
    const qsizetype question = target.indexOf('?');
    request.path = question < 0 ? target : target.left(question);
    if (question >= 0) {
        for (const QByteArray& part : target.mid(question + 1).split('&')) {
            const qsizetype eq = part.indexOf('=');
            request.query.append({QByteArray::fromPercentEncoding(eq < 0 ? part : part.left(eq)),
                                  eq < 0 ? QByteArray() : QByteArray::fromPercentEncoding(part.mid(eq + 1))});
        }
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (!line.isEmpty() && (line[0] == ' ' || line[0] == '\t') && !request.headers.isEmpty()) {
            request.headers.last().second += ' ' + line.trimmed();
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.append({line.left(colon), line.mid(colon + 1)});
    }
    return request;
}

} // namespace

TEST(AwsSigV4Test, PublishedSuite)
{
    const QDir suite(QStringLiteral(SIGV4_SUITE));
    const QStringList cases = suite.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_GE(cases.size(), 30);
    for (const QString& name : cases) {
        const QString dir = suite.filePath(name) + QLatin1Char('/');
        const QJsonObject context = QJsonDocument::fromJson(read(dir + QStringLiteral("context.json"))).object();
        const QJsonObject credentials = context.value(QStringLiteral("credentials")).toObject();
        const AwsSigV4::Credentials keys{credentials.value(QStringLiteral("access_key_id")).toString().toUtf8(),
                                         credentials.value(QStringLiteral("secret_access_key")).toString().toUtf8(),
                                         credentials.value(QStringLiteral("token")).toString().toUtf8()};
        AwsSigV4::Options options;
        options.region = context.value(QStringLiteral("region")).toString().toUtf8();
        options.service = context.value(QStringLiteral("service")).toString().toUtf8();
        options.time = QDateTime::fromString(context.value(QStringLiteral("timestamp")).toString(), Qt::ISODate);
        options.normalizePath = context.value(QStringLiteral("normalize")).toBool();
        options.signBody = context.value(QStringLiteral("sign_body")).toBool();
        options.omitSessionToken = context.value(QStringLiteral("omit_session_token")).toBool();
        options.expiresSeconds = context.value(QStringLiteral("expiration_in_seconds")).toInt();
        const AwsSigV4::Request request = parseRequest(read(dir + QStringLiteral("request.txt")));

        const auto header = AwsSigV4::signHeaders(request, keys, options);
        EXPECT_EQ(header.canonicalRequest.toStdString(), read(dir + QStringLiteral("header-canonical-request.txt")).toStdString()) << name.toStdString();
        EXPECT_EQ(header.stringToSign.toStdString(), read(dir + QStringLiteral("header-string-to-sign.txt")).toStdString()) << name.toStdString();
        EXPECT_EQ(header.signature.toStdString(), read(dir + QStringLiteral("header-signature.txt")).trimmed().toStdString()) << name.toStdString();

        const auto query = AwsSigV4::presign(request, keys, options);
        EXPECT_EQ(query.canonicalRequest.toStdString(), read(dir + QStringLiteral("query-canonical-request.txt")).toStdString()) << name.toStdString();
        EXPECT_EQ(query.signature.toStdString(), read(dir + QStringLiteral("query-signature.txt")).trimmed().toStdString()) << name.toStdString();
    }
}
