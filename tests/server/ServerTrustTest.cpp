/*
 * Starts servers in scratch folders and checks who may sign in to them, which key files they make,
 * keep or refuse, and how far the app trusts their certificate. ServerTrustTest isolates the
 * environment each server and the app read, while the helpers reduce OpenSSL objects, files and
 * HTTP calls to plain values that can be compared. A data folder carries state from one server to
 * the next: tests fill it before a start, or start twice on it. The last test also needs its
 * servers running before it sets the app's variables, because the address and certificate come
 * from them.
 */
#include "platform/ServerTrust.h"
#include "platform/http/FileDownload.h"

#include "tests/server/ServerProcess.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QtEndian>

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <optional>
#include <sys/stat.h>

namespace {

// The four deleters let unique_ptr return each OpenSSL object through its own free function, so a
// test that an ASSERT ends early still releases what it holds.
struct CertificateFree {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct NamesFree {
    void operator()(GENERAL_NAMES* names) const { GENERAL_NAMES_free(names); }
};
struct ConstraintsFree {
    void operator()(BASIC_CONSTRAINTS* constraints) const { BASIC_CONSTRAINTS_free(constraints); }
};

// Gives the first certificate of a PEM file, owned by the caller, or null when the file cannot be
// opened or no certificate can be parsed from it.
std::unique_ptr<X509, CertificateFree> readCertificate(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray bytes = file.readAll();
    // The BIO reads straight from the bytes without copying them, so they must outlive it. Being
    // declared first, they are destroyed after it. The parsed certificate keeps nothing of either.
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(bytes.constData(), static_cast<int>(bytes.size())));
    return std::unique_ptr<X509, CertificateFree>(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
}

// The names a certificate holds, as "IP:127.0.0.1" or "DNS:localhost".
QStringList alternativeNames(X509* certificate)
{
    // Decoding the extension allocates a new list that must be freed here. It is null when the
    // certificate has no such extension, and the loop condition then leaves the result empty.
    std::unique_ptr<GENERAL_NAMES, NamesFree> names(
        static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(certificate, NID_subject_alt_name, nullptr, nullptr)));
    QStringList found;
    for (int i = 0; names && i < sk_GENERAL_NAME_num(names.get()); ++i) {
        const GENERAL_NAME* name = sk_GENERAL_NAME_value(names.get(), i);
        if (name->type == GEN_DNS) {
            found << QStringLiteral("DNS:") +
                         QString::fromLatin1(reinterpret_cast<const char*>(ASN1_STRING_get0_data(name->d.dNSName)));
        } else if (name->type == GEN_IPADD) {
            const QByteArray raw(reinterpret_cast<const char*>(ASN1_STRING_get0_data(name->d.iPAddress)),
                                 ASN1_STRING_length(name->d.iPAddress));
            QHostAddress address;
            if (raw.size() == 4)
                address.setAddress(qFromBigEndian<quint32>(raw.constData()));
            else if (raw.size() == 16)
                address.setAddress(reinterpret_cast<const quint8*>(raw.constData()));
            // An address of any other length leaves the QHostAddress null and is listed as a bare
            // "IP:", so a malformed entry still shows up in a comparison instead of vanishing.
            found << QStringLiteral("IP:") + address.toString();
        }
    }
    return found;
}

// Keeps only the nine permission bits. A path that cannot be examined gives 0, so an expected 0600
// or 0700 also proves that the file or folder exists.
mode_t modeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// A file that cannot be opened reads as empty, the same as a file without content.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class ServerTrustTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        // The path lies in the scratch folder and no test here creates it, so a configuration file
        // on the machine running the tests has no say in the results.
        qputenv("VELLUMIN_SERVER_CONFIG", (scratch() + QStringLiteral("/no-server.conf")).toUtf8());
    }
    void TearDown() override
    {
        // Environment variables belong to the whole process. The last test sets the URL and the
        // CA, and without this they would reach whichever test runs next. TearDown also runs after
        // a failed ASSERT.
        qunsetenv("VELLUMIN_SERVER_CONFIG");
        qunsetenv("VELLUMIN_SERVER_URL");
        qunsetenv("VELLUMIN_SERVER_CA");
        TempHomeTest::TearDown();
    }

    // The environment of a server with no pair of the deployment's.
    static QProcessEnvironment unconfigured()
    {
        // Only the pair is taken out; the rest of the environment is passed on. A pair set for the
        // person running the tests would otherwise count as configured.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("VELLUMIN_SERVER_CREDENTIALS"));
        return environment;
    }

    // The status of a signed-in call with the given pair.
    static int statusWith(const ServerProcess& server, const std::string& user, const std::string& password)
    {
        // The job asked for does not exist, which makes the status tell sign-in apart from the
        // rest: 404 means the pair was accepted and the lookup failed, 401 means the pair was
        // refused, and 0 means no HTTP response came at all.
        auto client = server.client();
        client->set_basic_auth(user, password);
        const auto result = client->Get("/api/v2/conversions/0123/");
        return result ? result->status : 0;
    }
};

// With no pair configured the server makes one at its first start, readable by its user only, and
// keeps it; the published pair opens nothing.
TEST_F(ServerTrustTest, TheServerMakesItsOwnPairOnceAndNeverTakesThePublishedOne)
{
    const QString data = scratch() + QStringLiteral("/server");
    QString pair;
    {
        // The block ends this ServerProcess before the second one is built on the same data
        // folder. The pair is copied to the outer variable so that it can be compared afterwards.
        ServerProcess server(data, {}, unconfigured());
        ASSERT_TRUE(server.started()) << server.errorOutput().toStdString();
        pair = server.credentials();
        ASSERT_EQ(pair.size(), 24) << "7 characters, a colon, 16 characters";
        // With a length of 24, a first colon at index 7 leaves exactly 16 characters for the
        // password.
        EXPECT_EQ(pair.indexOf(QLatin1Char(':')), 7);
        EXPECT_EQ(modeOf(server.credentialFile()), 0600u);
        EXPECT_EQ(modeOf(data), 0700u);
        EXPECT_EQ(statusWith(server, server.user(), server.password()), 404) << "signed in: no such job";
        EXPECT_EQ(statusWith(server, "zqlmrnt", "#Tk7Wd2Qm9Lx4Rvp"), 401);
        // The password is meant to be found in its file only; error output often ends up in logs
        // that more people read.
        EXPECT_FALSE(server.errorOutput().contains(QString::fromStdString(server.password())));
    }
    ServerProcess again(data, {}, unconfigured());
    ASSERT_TRUE(again.started()) << again.errorOutput().toStdString();
    // Equality with the remembered pair shows that the second start took up the stored one. A
    // newly made pair would have the same shape but other characters.
    EXPECT_EQ(again.credentials(), pair) << "kept across starts";
    EXPECT_EQ(statusWith(again, again.user(), again.password()), 404);
}

// A pair that anyone could know or guess stops the start with a message; so does a pair file that
// others may read or that holds no pair, which the server then leaves as it is.
TEST_F(ServerTrustTest, WeakPairsAndExposedPairFilesStopTheStart)
{
    // One way to give the server a pair and the words its refusal must contain. A null in the
    // configured field selects the pair file; the file's content and mode matter only then.
    struct Case {
        const char* what;
        const char* configured; // nothing: a pair file is used
        QByteArray fileContent;
        mode_t fileMode;
        const char* said;
    };
    // Each row has a single thing wrong with it. The file with mode 0644 holds a well-formed pair
    // of 7 and 16 characters, so only its mode can be the reason, while the other two files have
    // mode 0600, so only their content can be.
    const Case cases[] = {
        {"empty pair", ":", {}, 0, "no user name"},
        {"short password", "ops:letmein", {}, 0, "shorter than 12"},
        {"the published pair", "zqlmrnt:#Tk7Wd2Qm9Lx4Rvp", {}, 0, "published with the program"},
        {"a file others may read", nullptr, "abcdefg:ABCDEFGHIJKLMNOP\n", 0644, "may be read by other users"},
        {"a file without a pair", nullptr, "nothing\n", 0600, "the form user:password"},
        {"the published pair in the file", nullptr, "zqlmrnt:#Tk7Wd2Qm9Lx4Rvp\n", 0600, "published with the program"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The counter gives every row a folder of its own, case0 to case5, so no row meets a file
        // left by the one before.
        const QString data = scratch() + QStringLiteral("/case%1").arg(n++);
        QProcessEnvironment environment = unconfigured();
        // This tests the pointer, not the text: ":" is a configured pair with both halves empty,
        // not an absent one.
        if (c.configured) {
            environment.insert(QStringLiteral("VELLUMIN_SERVER_CREDENTIALS"), QString::fromLatin1(c.configured));
        } else {
            ASSERT_TRUE(QDir().mkpath(data));
            QFile file(data + QStringLiteral("/credentials"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(c.fileContent) == c.fileContent.size());
            // Closing flushes QFile's buffer, so the server finds the full content on disk.
            file.close();
            // The mode is set explicitly because the one a new file gets depends on the umask of
            // whoever runs the tests.
            ASSERT_EQ(::chmod(QFile::encodeName(file.fileName()).constData(), c.fileMode), 0);
        }
        ServerProcess server(data, {}, environment);
        EXPECT_FALSE(server.started()) << c.what;
        // A start can fail for many reasons, so the message is checked too; it ties the refusal to
        // the fault in this row.
        EXPECT_TRUE(server.errorOutput().contains(QLatin1String(c.said))) << c.what << ": " << server.errorOutput().toStdString();
        if (!c.configured) {
            // A refusal must not mend anything: neither a fresh pair written over the content nor
            // a tightened mode would pass here.
            EXPECT_EQ(contentOf(data + QStringLiteral("/credentials")), c.fileContent) << c.what << ": left as it was";
            EXPECT_EQ(modeOf(data + QStringLiteral("/credentials")), c.fileMode) << c.what;
        }
    }
    // A folder where the pair file belongs is said to be one.
    const QString data = scratch() + QStringLiteral("/folder");
    // Creates a directory under the very name the pair file has, a case that needs a message of
    // its own.
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/credentials")));
    ServerProcess server(data, {}, unconfigured());
    EXPECT_FALSE(server.started());
    EXPECT_TRUE(server.errorOutput().contains(QStringLiteral("credentials is a folder"))) << server.errorOutput().toStdString();
}

// The certificate the server makes is a leaf for the loopback names only; an authority made by an
// earlier version is replaced at start, while a certificate of the deployment's own stays as it is.
TEST_F(ServerTrustTest, TheOwnCertificateIsALeafForLoopbackOnly)
{
    const QString data = scratch() + QStringLiteral("/server");
    // What earlier versions made, and a deployment's own: both authorities.
    const QString oldAuthority = QStringLiteral(TEST_DATA_DIR "/loopback-cert.pem");
    const QString oldKey = QStringLiteral(TEST_DATA_DIR "/loopback-key.pem");
    // The old pair has to be in place before the start, since the start is when the server decides
    // whether to keep or replace it.
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/tls")));
    ASSERT_TRUE(QFile::copy(oldAuthority, data + QStringLiteral("/tls/cert.pem")));
    ASSERT_TRUE(QFile::copy(oldKey, data + QStringLiteral("/tls/key.pem")));
    // Guards the test itself: if the fixture were a leaf, its replacement below would say nothing
    // about authorities.
    ASSERT_NE(X509_check_ca(readCertificate(oldAuthority).get()), 0) << "the fixture is an authority";

    {
        ServerProcess server(data);
        ASSERT_TRUE(server.started()) << server.errorOutput().toStdString();
        const auto certificate = readCertificate(server.certificate());
        ASSERT_TRUE(certificate);
        EXPECT_NE(contentOf(server.certificate()), contentOf(oldAuthority)) << "the authority was replaced";
        EXPECT_EQ(X509_check_ca(certificate.get()), 0) << "signs nothing";
        // OpenSSL sets this to 1 for a critical extension, 0 for one that is present but not
        // critical, and a negative value when it is missing or repeated, so the check for 1 covers
        // all of these.
        int critical = 0;
        std::unique_ptr<BASIC_CONSTRAINTS, ConstraintsFree> constraints(static_cast<BASIC_CONSTRAINTS*>(
            X509_get_ext_d2i(certificate.get(), NID_basic_constraints, &critical, nullptr)));
        ASSERT_TRUE(constraints);
        EXPECT_FALSE(constraints->ca);
        EXPECT_EQ(critical, 1);
        // Without a key usage extension OpenSSL returns all bits set. The two positive checks
        // would then pass, but the one against the signing bits fails, so a missing extension is
        // caught as well.
        const uint32_t usage = X509_get_key_usage(certificate.get());
        EXPECT_TRUE(usage & KU_DIGITAL_SIGNATURE);
        EXPECT_TRUE(usage & KU_KEY_ENCIPHERMENT) << "an RSA key";
        EXPECT_FALSE(usage & (KU_KEY_CERT_SIGN | KU_CRL_SIGN));
        // Compared as a whole rather than bit by bit, so a further purpose next to server
        // authentication fails the test.
        EXPECT_EQ(X509_get_extended_key_usage(certificate.get()), uint32_t(XKU_SSL_SERVER));
        // The lists must match in full and in order; one extra name would widen what the
        // certificate vouches for.
        EXPECT_EQ(alternativeNames(certificate.get()),
                  (QStringList{QStringLiteral("IP:127.0.0.1"), QStringLiteral("IP:::1"), QStringLiteral("DNS:localhost")}));
        EXPECT_EQ(modeOf(data + QStringLiteral("/tls/key.pem")), 0600u);
        // A client that trusts this certificate alone reaches the server.
        const auto health = server.client()->Get("/healthz");
        // A failed handshake gives a result without a response, so this has to stop the test
        // before the status is read.
        ASSERT_TRUE(health) << httplib::to_string(health.error());
        EXPECT_EQ(health->status, 200);
    }

    const QString ownCertificate = scratch() + QStringLiteral("/own-cert.pem");
    const QString ownKey = scratch() + QStringLiteral("/own-key.pem");
    // These are the same bytes the server replaced above. The only difference is that they are now
    // named by arguments and lie outside the data folder, so what is tested is whose certificate
    // it is, not what it contains.
    ASSERT_TRUE(QFile::copy(oldAuthority, ownCertificate) && QFile::copy(oldKey, ownKey));
    ServerProcess own(scratch() + QStringLiteral("/own"), {QStringLiteral("--tls-cert"), ownCertificate, QStringLiteral("--tls-key"), ownKey});
    ASSERT_TRUE(own.started()) << own.errorOutput().toStdString();
    EXPECT_EQ(contentOf(ownCertificate), contentOf(oldAuthority)) << "the deployment's own certificate is never replaced";
    EXPECT_EQ(contentOf(ownKey), contentOf(oldKey));
}

// The app trusts the server's certificate for the server's own address only: the same certificate
// shown by another port, or any other host, is not trusted through it.
TEST_F(ServerTrustTest, TheAppTrustsTheCertificateForTheServersAddressOnly)
{
    const QString data = scratch() + QStringLiteral("/server");
    ServerProcess server(data);
    ASSERT_TRUE(server.started()) << server.errorOutput().toStdString();
    // A second server with the same identity, as whoever copied the key could run.
    const QString copy = scratch() + QStringLiteral("/copy");
    // The copy waits until the first server has started, because its certificate and key are taken
    // from that server's folder. The second server then shows the same certificate at another
    // port.
    ASSERT_TRUE(QDir().mkpath(copy + QStringLiteral("/tls")));
    for (const char* name : {"/tls/cert.pem", "/tls/key.pem"})
        ASSERT_TRUE(QFile::copy(data + QLatin1String(name), copy + QLatin1String(name)));
    ServerProcess impostor(copy);
    ASSERT_TRUE(impostor.started()) << impostor.errorOutput().toStdString();

    // The app's side is set up only now, as the address and certificate path are asked of the
    // running server. It must happen before the first ServerTrust call below.
    qputenv("VELLUMIN_SERVER_URL", server.baseUrl().toUtf8());
    qputenv("VELLUMIN_SERVER_CA", server.certificate().toUtf8());
    // The two answers differ in reach: the origin takes in scheme, host and port, while the host
    // check leaves the port open but still wants https.
    struct Case {
        QString url;
        bool origin;
        bool host;
    };
    // The second server's port keeps the host and loses the origin. Plain http loses both, and so
    // does localhost, although it is the same machine and the same port: names are compared, not
    // where they lead.
    const Case cases[] = {
        {server.baseUrl() + QStringLiteral("conversions/x/"), true, true},
        {QStringLiteral("https://127.0.0.1:%1/healthz").arg(impostor.port()), false, true},
        {QStringLiteral("http://127.0.0.1:%1/healthz").arg(server.port()), false, false},
        {QStringLiteral("https://localhost:%1/healthz").arg(server.port()), false, false},
        {QStringLiteral("https://example.org/file.pdf"), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::ServerTrust::isServerOrigin(QUrl(c.url)), c.origin) << c.url.toStdString();
        EXPECT_EQ(platform::ServerTrust::isServerHost(QUrl(c.url)), c.host) << c.url.toStdString();
    }

    // No request without the server's settings trusts it: the process-wide trust is the system's.
    {
        // This request never goes through ServerTrust::apply, so only the system's authorities
        // count, and they do not know the certificate. The variables are already set, which shows
        // that setting them alone changes nothing for other requests.
        QNetworkAccessManager plainNetwork;
        QNetworkRequest plain{QUrl(QStringLiteral("https://127.0.0.1:%1/healthz").arg(server.port()))};
        std::unique_ptr<QNetworkReply> reply(plainNetwork.get(plain));
        waitUntil([&] { return reply->isFinished(); }, 30000);
        EXPECT_EQ(reply->error(), QNetworkReply::SslHandshakeFailedError);
    }
    QNetworkAccessManager network;
    // Trust is applied to each request on its own, so both calls can share one network manager and
    // still end differently.
    const auto get = [&](const QString& url) {
        QNetworkRequest request{QUrl(url)};
        platform::ServerTrust::apply(request);
        std::unique_ptr<QNetworkReply> reply(network.get(request));
        waitUntil([&] { return reply->isFinished(); }, 30000);
        return std::pair(reply->error(), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
    };
    // The status is compared as well because a reply still unfinished after 30 s also reports
    // NoError, but with status 0.
    EXPECT_EQ(get(QStringLiteral("https://127.0.0.1:%1/healthz").arg(server.port())), std::pair(QNetworkReply::NoError, 200));
    EXPECT_EQ(get(QStringLiteral("https://127.0.0.1:%1/healthz").arg(impostor.port())).first, QNetworkReply::SslHandshakeFailedError)
        << "the same certificate elsewhere is not trusted";

    // Result downloads hold to the same rule: the server's host is trusted through its certificate,
    // another name for the machine, with that certificate shown at another port, is not.
    const auto download = [&](const QString& url) {
        const QString target = scratch() + QStringLiteral("/downloaded");
        QFile::remove(target);
        // The outer optional tells whether the download has ended, the inner one holds its error.
        // An outer value with an empty inner one is success. If the wait runs out, the outer one
        // is still empty and "no end" is returned as the error.
        std::optional<std::optional<QString>> ended;
        platform::FileDownload::start(QUrl(url), target, {}, [&](std::optional<QString> error, bool) { ended = error; });
        waitUntil([&] { return ended.has_value(); }, 30000);
        return ended.value_or(QStringLiteral("no end"));
    };
    EXPECT_EQ(download(QStringLiteral("https://127.0.0.1:%1/healthz").arg(server.port())), std::nullopt);
    // The certificate lists localhost among its names, so a check of names against the certificate
    // would let this pass. The refusal has to come from the host not being the configured
    // 127.0.0.1.
    const std::optional<QString> refused = download(QStringLiteral("https://localhost:%1/healthz").arg(impostor.port()));
    EXPECT_TRUE(refused.has_value()) << "the server's certificate vouched for another name";
}
