#include "server/BasicAuthorization.h"

#include <QCryptographicHash>

#include <openssl/crypto.h>

namespace server {

namespace {

QByteArray digest(const QByteArray& value)
{
    return QCryptographicHash::hash(value, QCryptographicHash::Sha256);
}

} // namespace

BasicAuthorization::BasicAuthorization(const QString& credentials)
    : m_expectedDigest(digest("Basic " + credentials.toUtf8().toBase64()))
{
}

bool BasicAuthorization::accepts(const QByteArray& header) const
{
    // Digests of equal length are compared, so neither the length nor the first wrong byte shows in the time.
    const QByteArray given = digest(header.trimmed());
    return CRYPTO_memcmp(given.constData(), m_expectedDigest.constData(), static_cast<size_t>(given.size())) == 0;
}

} // namespace server
