#pragma once

#include <QString>

#include <optional>

namespace server {

// The server's own certificate for 127.0.0.1, ::1 and localhost: a leaf that can sign nothing, made
// once, at first start, and kept. The app trusts it by its well-known place, for this server only.
class TlsIdentity {
public:
    // Makes cert.pem and key.pem when either is missing, or when the certificate is an authority (as
    // earlier versions made it); the error text when that fails.
    static std::optional<QString> ensure(const QString& certificatePath, const QString& keyPath);
};

} // namespace server
