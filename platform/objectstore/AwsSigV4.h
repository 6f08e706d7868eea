#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>

namespace platform {

// AWS Signature Version 4: signs a request with an Authorization header, or pre-signs it as a URL.
class AwsSigV4 {
public:
    using Pairs = QList<QPair<QByteArray, QByteArray>>;

    struct Request {
        QByteArray method;
        QByteArray path;  // not encoded
        Pairs query;      // decoded names and values
        Pairs headers;    // as sent; Host among them
        QByteArray body;
    };
    struct Credentials {
        QByteArray accessKey;
        QByteArray secretKey; // never logged
        QByteArray sessionToken;
    };
    struct Options {
        QByteArray region;
        QByteArray service;
        QDateTime time;
        bool normalizePath = true;  // S3: false
        bool signBody = false;      // adds x-amz-content-sha256
        bool omitSessionToken = false;
        QByteArray payloadHash;     // when set, used instead of the body's hash ("UNSIGNED-PAYLOAD")
        int expiresSeconds = 3600;  // pre-signing only
    };
    // The steps, kept for checking against the published test suite.
    struct Result {
        QByteArray canonicalRequest;
        QByteArray stringToSign;
        QByteArray signature;
        Pairs addedHeaders; // header signing: what to add to the request, Authorization last
        Pairs addedQuery;   // pre-signing: what to add to the query, X-Amz-Signature last
    };

    static Result signHeaders(const Request& request, const Credentials& credentials, const Options& options);
    static Result presign(const Request& request, const Credentials& credentials, const Options& options);

    static QByteArray uriEncode(const QByteArray& text, bool keepSlash);
    static QByteArray sha256Hex(const QByteArray& data);
};

} // namespace platform
