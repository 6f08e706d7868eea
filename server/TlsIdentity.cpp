/*
 * Makes a self-signed RSA certificate and its key and stores both as PEM files. It first decides
 * whether the stored pair can stay; if not, key and certificate are built and encoded in memory
 * before the disk is touched, so a failure in OpenSSL leaves the old files as they were. Deleters
 * free the OpenSSL objects on early returns too.
 */
#include "server/TlsIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace server {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct ExtensionFree {
    void operator()(X509_EXTENSION* extension) const { X509_EXTENSION_free(extension); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};

// 3650 days in seconds, leap days left out.
constexpr long kTenYears = 10L * 365 * 24 * 3600;

// The context names the certificate as both issuer and subject, since it signs itself. The "hash"
// value is computed from its public key, which must therefore be set before. X509_add_ext adds a
// copy, so the local extension is still freed here.
bool addExtension(X509* certificate, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    std::unique_ptr<X509_EXTENSION, ExtensionFree> extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
    return extension && X509_add_ext(certificate, extension.get(), -1) == 1;
}

QByteArray pem(const std::function<int(BIO*)>& write)
{
    std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
    if (!bio || write(bio.get()) != 1)
        return {};
    // This will point into the BIO's own memory, so the bytes are copied out before the BIO is
    // freed.
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, static_cast<qsizetype>(size));
}

bool writeFile(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Set before the bytes are written, so a key goes into a file already narrowed to its owner.
    // commit then renames it over path; until then the old file stays.
    file.setPermissions(permissions);
    return file.write(bytes) == bytes.size() && file.commit();
}

// True when the stored certificate may sign others: the authority that earlier versions made.
bool isAuthority(const QString& certificatePath)
{
    QFile file(certificatePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(bytes.constData(), static_cast<int>(bytes.size())));
    std::unique_ptr<X509, CertificateFree> certificate(bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    // Nonzero also covers older forms, such as a self-signed version 1 certificate without
    // extensions.
    return certificate && X509_check_ca(certificate.get()) != 0;
}

} // namespace

std::optional<QString> TlsIdentity::ensure(const QString& certificatePath, const QString& keyPath)
{
    if (QFileInfo::exists(certificatePath) && QFileInfo::exists(keyPath) && !isAuthority(certificatePath))
        return std::nullopt;

    std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_RSA_gen(2048));
    std::unique_ptr<X509, CertificateFree> certificate(X509_new());
    if (!key || !certificate)
        return QStringLiteral("could not make a key");
    X509* c = certificate.get();
    // 2 encodes version 3, the one that can carry extensions.
    X509_set_version(c, 2);
    std::unique_ptr<BIGNUM, decltype(&BN_free)> serial(BN_new(), &BN_free);
    BN_rand(serial.get(), 128, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY);
    BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(c));
    // Valid from an hour ago, so a client whose clock runs a little behind accepts it.
    X509_gmtime_adj(X509_getm_notBefore(c), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c), kTenYears);
    X509_set_pubkey(c, key.get());
    X509_NAME* name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("vellumin-server"), -1, -1, 0);
    X509_set_issuer_name(c, name);
    // A leaf for the loopback names only: whoever reads the key can be this server, and nothing else.
    if (!addExtension(c, NID_basic_constraints, "critical,CA:FALSE") ||
        !addExtension(c, NID_key_usage, "critical,digitalSignature,keyEncipherment") ||
        !addExtension(c, NID_ext_key_usage, "serverAuth") ||
        !addExtension(c, NID_subject_alt_name, "IP:127.0.0.1,IP:::1,DNS:localhost") ||
        !addExtension(c, NID_subject_key_identifier, "hash") || X509_sign(c, key.get(), EVP_sha256()) == 0)
        return QStringLiteral("could not make a certificate");

    const QByteArray keyPem = pem([&](BIO* bio) {
        return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    const QByteArray certificatePem = pem([&](BIO* bio) { return PEM_write_bio_X509(bio, c); });
    if (keyPem.isEmpty() || certificatePem.isEmpty())
        return QStringLiteral("could not encode the certificate");
    // The key goes first: where the certificate was missing or an authority, a failure after this
    // leaves it so, and the next start makes both again.
    if (!writeFile(keyPath, keyPem, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return QStringLiteral("could not write %1").arg(keyPath);
    if (!writeFile(certificatePath, certificatePem,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther))
        return QStringLiteral("could not write %1").arg(certificatePath);
    return std::nullopt;
}

} // namespace server
