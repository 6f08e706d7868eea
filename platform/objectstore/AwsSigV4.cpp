/*
 * Signs HTTP requests with AWS Signature Version 4, either through headers or through query
 * parameters for a presigned URL. Both ways reduce the request to one canonical text, hash it into
 * a string to sign, and sign that with a key derived from the secret. Whatever is to be covered by
 * the signature must be added before the canonical text is built, and the signature itself comes
 * after. The request is not changed: the result lists what the caller has to add to it, along with
 * the intermediate texts. No state is kept between calls.
 */
#include "platform/objectstore/AwsSigV4.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

#include <algorithm>

namespace platform {

namespace {

// Qt takes the message first and the key second, the reverse of this helper. The result is raw
// bytes, as the next link of the key chain needs.
QByteArray hmac(const QByteArray& key, const QByteArray& data)
{
    return QMessageAuthenticationCode::hash(data, key, QCryptographicHash::Sha256);
}

// Trims the ends and turns each inner run of whitespace into one space: "  a   b " becomes "a b".
QByteArray collapseWhitespace(const QByteArray& value)
{
    QByteArray out;
    bool space = false;
    for (char c : value.trimmed()) {
        const bool isSpace = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (isSpace) {
            space = true;
            continue;
        }
        if (space && !out.isEmpty())
            out += ' ';
        space = false;
        out += c;
    }
    return out;
}

// Resolves dot segments and repeated slashes but keeps a trailing slash: "/a/./b/../c/" becomes
// "/a/c/". A ".." at the root is dropped, and the result is at least "/".
QByteArray normalizedPath(const QByteArray& path)
{
    QList<QByteArray> out;
    for (const QByteArray& segment : path.split('/')) {
        if (segment.isEmpty() || segment == ".")
            continue;
        if (segment == "..") {
            if (!out.isEmpty())
                out.removeLast();
            continue;
        }
        out << segment;
    }
    QByteArray result = "/" + out.join('/');
    if (path.endsWith('/') && result.size() > 1)
        result += '/';
    return result;
}

struct Canonical {
    QByteArray request;
    QByteArray signedHeaders;
};

// Builds the text that the receiver must rebuild byte for byte, so any difference in order, case
// or spacing gives another signature.
Canonical canonicalize(const AwsSigV4::Request& request, const AwsSigV4::Pairs& headers, const AwsSigV4::Pairs& query,
                       bool normalize, const QByteArray& payloadHash)
{
    const QByteArray path = request.path.isEmpty() ? QByteArray("/") : request.path;
    // Encoding comes after normalizing and treats the path as raw: a '%' already in it becomes
    // "%25".
    const QByteArray uri = AwsSigV4::uriEncode(normalize ? normalizedPath(path) : path, true);

    QList<QPair<QByteArray, QByteArray>> encodedQuery;
    for (const auto& [name, value] : query)
        encodedQuery.append({AwsSigV4::uriEncode(name, false), AwsSigV4::uriEncode(value, false)});
    // Sorted after encoding, because encoding changes the order: '{' follows 'a', but "%7B"
    // precedes it. Sorting pairs rather than joined text keeps "a" before "a-b", although '-'
    // sorts before '='.
    std::sort(encodedQuery.begin(), encodedQuery.end());
    QList<QByteArray> queryParts;
    for (const auto& [name, value] : encodedQuery)
        queryParts << name + '=' + value;

    // Names in lower case, sorted; repeated headers joined with commas in the order sent.
    QList<QByteArray> names;
    QHash<QByteArray, QByteArray> values;
    for (const auto& [name, value] : headers) {
        const QByteArray key = name.toLower();
        // A name is listed at its first appearance only, so a repeated header occurs once in the
        // signed list.
        if (!values.contains(key)) {
            names << key;
            values.insert(key, collapseWhitespace(value));
        } else {
            values[key] += ',' + collapseWhitespace(value);
        }
    }
    std::sort(names.begin(), names.end());
    QByteArray canonicalHeaders;
    for (const QByteArray& name : names)
        canonicalHeaders += name + ':' + values.value(name) + '\n';
    const QByteArray signedHeaders = names.join(';');

    // The header block already ends in a newline, so the extra one makes the blank line the format
    // requires before the signed names.
    return {request.method + '\n' + uri + '\n' + queryParts.join('&') + '\n' + canonicalHeaders + '\n' + signedHeaders +
                '\n' + payloadHash,
            signedHeaders};
}

// The day is taken in UTC: 01:30 at two hours ahead of UTC belongs to the day before. It must
// match the day used for the key.
QByteArray scopeOf(const AwsSigV4::Options& options)
{
    return options.time.toUTC().toString(QStringLiteral("yyyyMMdd")).toLatin1() + '/' + options.region + '/' +
           options.service + "/aws4_request";
}

// T and Z are quoted to be literal. The same text goes into the request and the string to sign,
// and the two must agree.
QByteArray amzDate(const AwsSigV4::Options& options)
{
    return options.time.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
}

// Needs result.canonicalRequest to be set already; fills in the string to sign and the signature.
void finishSigning(AwsSigV4::Result& result, const AwsSigV4::Credentials& credentials, const AwsSigV4::Options& options)
{
    result.stringToSign = "AWS4-HMAC-SHA256\n" + amzDate(options) + '\n' + scopeOf(options) + '\n' +
                          AwsSigV4::sha256Hex(result.canonicalRequest);
    const QByteArray date = options.time.toUTC().toString(QStringLiteral("yyyyMMdd")).toLatin1();
    // Each HMAC is the key of the next, from the secret through day, region and service, so the
    // final key serves just that scope.
    const QByteArray key = hmac(hmac(hmac(hmac("AWS4" + credentials.secretKey, date), options.region), options.service),
                                "aws4_request");
    result.signature = hmac(key, result.stringToSign).toHex();
}

} // namespace

// Works on bytes, so a UTF-8 "é" becomes "%C3%A9" and a space "%20", never '+'. A slash survives
// only with keepSlash; in query text it becomes "%2F".
QByteArray AwsSigV4::uriEncode(const QByteArray& text, bool keepSlash)
{
    QByteArray out;
    for (const char c : text) {
        // Without the unsigned type, a byte above 0x7F could be negative and come out as a wrong
        // hex number.
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '_' ||
            u == '.' || u == '~' || (keepSlash && u == '/'))
            out += c;
        else
            out += '%' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
    }
    return out;
}

QByteArray AwsSigV4::sha256Hex(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

// Adds no Host header, so the caller must have it in request.headers for it to be signed.
AwsSigV4::Result AwsSigV4::signHeaders(const Request& request, const Credentials& credentials, const Options& options)
{
    Result result;
    // A hash given by the caller is used as it stands and the body is then not read.
    const QByteArray payloadHash = options.payloadHash.isEmpty() ? sha256Hex(request.body) : options.payloadHash;
    Pairs headers = request.headers;
    result.addedHeaders.append({"X-Amz-Date", amzDate(options)});
    // The payload hash enters the canonical request either way; this decides only whether a header
    // carries it too.
    if (options.signBody || !options.payloadHash.isEmpty())
        result.addedHeaders.append({"x-amz-content-sha256", payloadHash});
    const bool token = !credentials.sessionToken.isEmpty();
    if (token && !options.omitSessionToken)
        result.addedHeaders.append({"X-Amz-Security-Token", credentials.sessionToken});
    // Joined before canonicalizing, so the date, hash and token headers are signed with the
    // caller's own.
    headers += result.addedHeaders;

    const Canonical canonical = canonicalize(request, headers, request.query, options.normalizePath, payloadHash);
    result.canonicalRequest = canonical.request;
    finishSigning(result, credentials, options);
    // Added after signing, as it contains the signature. Its header list comes from canonicalize
    // and so matches what was signed.
    result.addedHeaders.append({"Authorization", "AWS4-HMAC-SHA256 Credential=" + credentials.accessKey + '/' +
                                                     scopeOf(options) + ", SignedHeaders=" + canonical.signedHeaders +
                                                     ", Signature=" + result.signature});
    // A token left out of the signature still travels with the request.
    if (token && options.omitSessionToken)
        result.addedHeaders.append({"X-Amz-Security-Token", credentials.sessionToken});
    return result;
}

AwsSigV4::Result AwsSigV4::presign(const Request& request, const Credentials& credentials, const Options& options)
{
    Result result;
    // No header or parameter carries this hash; it goes only into the canonical request.
    const QByteArray payloadHash = options.payloadHash.isEmpty() ? sha256Hex(request.body) : options.payloadHash;
    QList<QByteArray> names;
    for (const auto& header : request.headers)
        names << header.first.toLower();
    // The signed names are themselves a signed parameter, so they are needed before canonicalize
    // runs and must follow its rule: lower case, sorted, without repeats. Sorting first lets
    // unique see the repeats side by side.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());

    result.addedQuery = {
        {"X-Amz-Algorithm", "AWS4-HMAC-SHA256"},
        {"X-Amz-Credential", credentials.accessKey + '/' + scopeOf(options)},
        {"X-Amz-Date", amzDate(options)},
        {"X-Amz-SignedHeaders", names.join(';')},
        {"X-Amz-Expires", QByteArray::number(options.expiresSeconds)},
    };
    const bool token = !credentials.sessionToken.isEmpty();
    if (token && !options.omitSessionToken)
        result.addedQuery.append({"X-Amz-Security-Token", credentials.sessionToken});
    // The added parameters are signed with the caller's query; their order here does not matter,
    // since canonicalize sorts them.
    const Canonical canonical =
        canonicalize(request, request.headers, request.query + result.addedQuery, options.normalizePath, payloadHash);
    result.canonicalRequest = canonical.request;
    finishSigning(result, credentials, options);
    if (token && options.omitSessionToken)
        result.addedQuery.append({"X-Amz-Security-Token", credentials.sessionToken});
    // The signature cannot cover itself, so it joins the query last.
    result.addedQuery.append({"X-Amz-Signature", result.signature});
    return result;
}

} // namespace platform
