#pragma once

#include <QByteArray>
#include <QString>

namespace server {

// Checks an Authorization header against the configured "user:password" pair in constant time.
class BasicAuthorization {
public:
    explicit BasicAuthorization(const QString& credentials);
    bool accepts(const QByteArray& header) const;

private:
    QByteArray m_expectedDigest;
};

} // namespace server
