/*
 * Builds the server's configuration out of the command line, the environment and the settings
 * file, or gives the text of the first thing found wrong. fromArguments() first collects the
 * options into a map, then asks one lookup for each setting in turn, which takes the value from
 * the first source that has it. Texts are checked and converted on the way into a ServerConfig
 * whose initialisers supply many of the defaults. The table of settings ties together the three
 * names of a setting, so parsing and lookup both depend on it. The path methods at the end derive
 * their results from the finished configuration and touch no files.
 */
#include "server/ServerConfig.h"

#include "platform/AppPaths.h"
#include "platform/CredentialPair.h"
#include "platform/DeploymentSettings.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QMap>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <array>

namespace server {

namespace {

// A flag stands alone on the command line and takes no value. In the environment or the settings
// file it still has a text, which truthy() reads.
struct Setting {
    const char* option;      // --option
    const char* iniKey;      // server/... in the settings file
    const char* environment; // VELLUMIN_SERVER_...
    bool flag;
};

// The size has to match the rows: a larger number would add rows with null names, which the
// searches below would walk through. A new setting needs its row here before fromArguments() can
// look it up, and a line in usage().
constexpr std::array<Setting, 22> kSettings{{
    {"listen", "server/listen", "VELLUMIN_SERVER_LISTEN", false},
    {"data", "server/data", "VELLUMIN_SERVER_DATA", false},
    {"tls-cert", "server/tlsCertificate", "VELLUMIN_SERVER_TLS_CERT", false},
    {"tls-key", "server/tlsKey", "VELLUMIN_SERVER_TLS_KEY", false},
    {"plain-http", "server/plainHttp", "VELLUMIN_SERVER_PLAIN_HTTP", true},
    {"public-url", "server/publicUrl", "VELLUMIN_SERVER_PUBLIC_URL", false},
    {"object-folder", "server/objectFolder", "VELLUMIN_SERVER_OBJECT_FOLDER", false},
    {"allow", "server/allow", "VELLUMIN_SERVER_ALLOW", false},
    {"workers", "server/workers", "VELLUMIN_SERVER_WORKERS", false},
    {"max-queued", "server/maxQueued", "VELLUMIN_SERVER_MAX_QUEUED", false},
    {"connections-per-address", "server/connectionsPerAddress", "VELLUMIN_SERVER_CONNECTIONS_PER_ADDRESS", false},
    {"retention", "server/retentionSeconds", "VELLUMIN_SERVER_RETENTION", false},
    {"max-input-mb", "server/maxInputMegabytes", "VELLUMIN_SERVER_MAX_INPUT_MB", false},
    {"max-redirects", "server/maxRedirects", "VELLUMIN_SERVER_MAX_REDIRECTS", false},
    {"job-timeout", "server/jobTimeoutSeconds", "VELLUMIN_SERVER_JOB_TIMEOUT", false},
    {"database-url", "database/url", "VELLUMIN_SERVER_DATABASE_URL", false},
    {"lease", "database/leaseSeconds", "VELLUMIN_SERVER_LEASE", false},
    {"database-deadline", "database/deadlineSeconds", "VELLUMIN_SERVER_DATABASE_DEADLINE", false},
    {"metrics-auth", "server/metricsNeedCredential", "VELLUMIN_SERVER_METRICS_AUTH", false},
    {"job-memory-mb", "server/jobMemoryMegabytes", "VELLUMIN_SERVER_JOB_MEMORY_MB", false},
    {"job-cpu-seconds", "server/jobCpuSeconds", "VELLUMIN_SERVER_JOB_CPU_SECONDS", false},
    {"job-open-files", "server/jobOpenFiles", "VELLUMIN_SERVER_JOB_OPEN_FILES", false},
}};

// The largest input the app lets a user send, in mebibytes.
constexpr qint64 kDefaultMaxInputMegabytes = 20000;

// A variable that is set but empty counts as unset here, so the default path is used.
QString settingsFile()
{
    const QString fromEnv = qEnvironmentVariable("VELLUMIN_SERVER_CONFIG");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/vellumin-server.conf");
}

// Despite the name, a minimum of 0 lets zero through: "0" gives nothing by default but 0 when the
// minimum is 0. Text that is empty, fractional or too large for an int, such as "2.5" or
// "99999999999", gives nothing as well, so a caller can't tell a bad number from one below the
// minimum.
std::optional<int> positive(const QString& text, int minimum = 1)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= minimum ? std::optional(value) : std::nullopt;
}

// Case and surrounding blanks don't matter, so " Yes " is true. Every other text, the empty one
// included, means false and is not reported as an error.
bool truthy(const QString& text)
{
    const QString t = text.trimmed().toLower();
    return t == QStringLiteral("1") || t == QStringLiteral("true") || t == QStringLiteral("yes") || t == QStringLiteral("on");
}

} // namespace

// The defaults in this text are written by hand. They have to be changed together with the
// initialisers in ServerConfig.h and with kDefaultMaxInputMegabytes.
QString ServerConfig::usage()
{
    return QStringLiteral(
        "usage: vellumin-server [--listen HOST:PORT] [--data DIR] [options]\n"
        "  --listen HOST:PORT     address to listen on (default 127.0.0.1:8765; port 0 picks a free one)\n"
        "  --data DIR             jobs, files and the TLS identity (default: vellumin-server in the user's data folder)\n"
        "  --tls-cert FILE, --tls-key FILE   certificate and key (default: made at first start in DATA/tls)\n"
        "  --plain-http           plain HTTP, only behind a proxy that speaks TLS\n"
        "  --public-url URL       base of the download addresses handed out (default: the address the client used)\n"
        "  --object-folder DIR    the app's local object store, whose files may be fetched as file: URLs\n"
        "  --allow HOST:PORT,...  private addresses that inputs may still be fetched from\n"
        "  --workers N            conversions at once (default: one per core)\n"
        "  --max-queued N         jobs waiting beyond which new ones get 503 (default 64)\n"
        "  --connections-per-address N\n"
        "                         connections open at once from one client address (default 512)\n"
        "  --retention SECONDS    files of a job are deleted after this in any case (default 3600)\n"
        "  --max-input-mb N       largest input fetched (default 20000)\n"
        "  --max-redirects N      redirects followed when fetching an input (default 5)\n"
        "  --job-timeout SECONDS  a conversion running longer fails (default 1800)\n"
        "  --database-url URL     a PostgreSQL job table shared with other servers (default: SQLite in DATA);\n"
        "                         results then go to the S3 store of storage/s3* in vellumin.conf. Better set\n"
        "                         in the environment or the settings file: a command line is visible to all\n"
        "  --lease SECONDS        how long a running job stays with a server that stopped answering (default 60)\n"
        "  --database-deadline SECONDS\n"
        "                         longest wait for one answer of the database; past it a client is told\n"
        "                         to come back (default 5)\n"
        "  --metrics-auth on|off  /metrics asks for the credential (default: on unless listening on loopback only)\n"
        "  --job-memory-mb N      writable memory of each conversion's own process (default 8192; 0: no limit)\n"
        "  --job-cpu-seconds N    processor time of each conversion's own process (default 3600; 0: no limit)\n"
        "  --job-open-files N     open files of each conversion's own process (default 1024; 0: no limit)\n"
        "Each option is also read from VELLUMIN_SERVER_<NAME> and from the settings file\n"
        "$VELLUMIN_SERVER_CONFIG (default vellumin-server.conf in the user's config folder).\n"
        "The credential pair is the app's: VELLUMIN_SERVER_CREDENTIALS or server/credentials in vellumin.conf.\n"
        "Without one the server makes a pair at first start in DATA/credentials (readable by its user only),\n"
        "where the app on this machine finds it; the pair published with the program is never accepted.\n");
}

// Expects the arguments without the program's name, since the first one is already read as an
// option. The result holds a configuration, or an error text, or neither with help set; nothing is
// reported beyond the first error.
ParsedConfig ServerConfig::fromArguments(const QStringList& arguments)
{
    // Keyed by option name without the dashes. Inserting replaces, so when an option is repeated
    // the last one counts.
    QMap<QString, QString> given;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        // Help ends the parsing at once: what follows it is not looked at, but an unknown option
        // before it has already been returned as an error.
        if (arg == QStringLiteral("--help") || arg == QStringLiteral("-h"))
            return {std::nullopt, {}, true};
        // The whole argument must equal the option's name, so the form --workers=4 is not
        // recognised; the value has to be the next argument.
        const auto setting = std::find_if(kSettings.begin(), kSettings.end(), [&](const Setting& s) {
            return arg == QStringLiteral("--") + QLatin1String(s.option);
        });
        if (setting == kSettings.end())
            return {std::nullopt, QStringLiteral("unknown option '%1'").arg(arg), false};
        // Stored as a text so that it later goes through truthy() like a value from the other
        // sources. The command line can therefore turn a flag on but not off.
        if (setting->flag) {
            given.insert(QLatin1String(setting->option), QStringLiteral("true"));
        } else {
            if (i + 1 >= arguments.size())
                return {std::nullopt, QStringLiteral("'%1' needs a value").arg(arg), false};
            // Takes the next argument whatever it looks like and steps over it: "--data
            // --plain-http" makes "--plain-http" the data folder and sets no flag.
            given.insert(QLatin1String(setting->option), arguments[++i]);
        }
    }

    const QString file = settingsFile();
    const QSettings fileSettings(file, QSettings::IniFormat);
    const bool haveFile = QFileInfo::exists(file);
    // Returns the raw text from the command line, else the environment, else the file, and nothing
    // when none has it, which leaves the default to the caller. The search result is used
    // unchecked, so the name passed in must be one of kSettings.
    auto value = [&](const char* option) -> std::optional<QString> {
        const Setting& s = *std::find_if(kSettings.begin(), kSettings.end(),
                                         [&](const Setting& candidate) { return qstrcmp(candidate.option, option) == 0; });
        if (given.contains(QLatin1String(option)))
            return given.value(QLatin1String(option));
        // Being set is enough: an empty variable still hides the settings file. For a numeric
        // setting the empty text then fails its check.
        if (qEnvironmentVariableIsSet(s.environment))
            return qEnvironmentVariable(s.environment);
        if (haveFile && fileSettings.contains(QLatin1String(s.iniKey))) {
            // QSettings reads an unquoted value with commas from an INI file as a list. Joining it
            // again gives the same text that the other sources would: allow=a:80,b:80 arrives as
            // two strings and leaves as "a:80,b:80".
            const QVariant v = fileSettings.value(QLatin1String(s.iniKey));
            return v.typeId() == QMetaType::QStringList ? v.toStringList().join(QLatin1Char(',')) : v.toString();
        }
        return std::nullopt;
    };

    ServerConfig config;
    if (const auto listen = value("listen")) {
        // The last colon separates the port, because an IPv6 host has colons of its own:
        // "[::1]:8765" gives "[::1]" and 8765. Requiring a position above 0 refuses both a missing
        // colon (-1) and an empty host (0).
        const qsizetype colon = listen->lastIndexOf(QLatin1Char(':'));
        const auto port = colon > 0 ? positive(listen->mid(colon + 1), 0) : std::nullopt;
        // Zero passes, as it asks for a free port; 65536 is refused because a port has 16 bits.
        if (!port || *port > 65535)
            return {std::nullopt, QStringLiteral("--listen wants HOST:PORT, not '%1'").arg(*listen), false};
        config.listenHost = listen->left(colon);
        // The brackets only mark off the port. QHostAddress, which listensOnLoopbackOnly() uses,
        // parses the bare form, so "[::1]" is kept as "::1".
        if (config.listenHost.startsWith(QLatin1Char('[')) && config.listenHost.endsWith(QLatin1Char(']')))
            config.listenHost = config.listenHost.mid(1, config.listenHost.size() - 2);
        config.listenPort = *port;
    }
    config.dataFolder = value("data").value_or(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/vellumin-server"));
    config.tlsCertificate = value("tls-cert").value_or(QString());
    config.tlsKey = value("tls-key").value_or(QString());
    // With only one of them set, certificatePath() and keyPath() would combine a configured file
    // with a default one, and a certificate works only with its own key.
    if (config.tlsCertificate.isEmpty() != config.tlsKey.isEmpty())
        return {std::nullopt, QStringLiteral("--tls-cert and --tls-key go together"), false};
    config.plainHttp = truthy(value("plain-http").value_or(QString()));
    config.publicUrl = value("public-url").value_or(QString());
    // A missing final slash is added, so "host/files" becomes "host/files/". An empty base stays
    // empty, since that means the address the client used.
    if (!config.publicUrl.isEmpty() && !config.publicUrl.endsWith(QLatin1Char('/')))
        config.publicUrl += QLatin1Char('/');
    // The app's own store, found as the app finds it.
    config.objectFolder = value("object-folder").value_or(platform::AppPaths::home() + QStringLiteral("/objects"));
    // Empty parts are dropped, so a setting that is absent or ends in a comma adds no entry for
    // them. The form HOST:PORT is not checked here.
    for (const QString& entry : value("allow").value_or(QString()).split(QLatin1Char(','), Qt::SkipEmptyParts))
        config.allowedEndpoints << entry.trimmed();

    // One row for each whole-number setting: where the parsed value goes and the smallest one
    // accepted. The minimum is 0 where nought has a meaning, such as no limit, no redirects or no
    // waiting jobs.
    struct Number {
        const char* option;
        int* target;
        int minimum;
    };
    // Set before the loop so that --workers can replace it. The lower bound keeps at least one
    // worker whatever the thread count reports.
    config.workers = std::max(1, QThread::idealThreadCount());
    // The loop writes through int pointers, while these two fields are qint64. They are parsed
    // into locals that start at the defaults and are copied over after the loop.
    int maxInputMegabytes = static_cast<int>(kDefaultMaxInputMegabytes);
    int jobMemoryMegabytes = static_cast<int>(config.jobMemoryMegabytes);
    for (const Number& n : {Number{"workers", &config.workers, 1}, Number{"max-queued", &config.maxQueued, 0},
                            Number{"connections-per-address", &config.connectionsPerAddress, 1},
                            Number{"retention", &config.retentionSeconds, 1},
                            Number{"max-input-mb", &maxInputMegabytes, 1},
                            Number{"max-redirects", &config.maxRedirects, 0},
                            Number{"job-timeout", &config.jobTimeoutSeconds, 1},
                            Number{"lease", &config.leaseSeconds, 1},
                            Number{"database-deadline", &config.databaseDeadlineSeconds, 1},
                            Number{"job-memory-mb", &jobMemoryMegabytes, 0},
                            Number{"job-cpu-seconds", &config.jobCpuSeconds, 0},
                            Number{"job-open-files", &config.jobOpenFiles, 0}}) {
        // An absent setting leaves the target at its default, but one that is present and wrong
        // ends the parsing; it never falls back silently.
        if (const auto text = value(n.option)) {
            const auto parsed = positive(*text, n.minimum);
            if (!parsed)
                return {std::nullopt, QStringLiteral("--%1 wants a whole number of at least %2, not '%3'")
                                          .arg(QLatin1String(n.option)).arg(n.minimum).arg(*text), false};
            *n.target = *parsed;
        }
    }
    // Widened before multiplying, because the product outgrows an int: the default of 20000 gives
    // 20971520000 bytes.
    config.maxInputBytes = qint64(maxInputMegabytes) * 1024 * 1024;
    config.jobMemoryMegabytes = jobMemoryMegabytes;
    config.databaseUrl = value("database-url").value_or(QString());
    // The job counts are nobody's business beyond this machine unless the deployment says so.
    const auto metricsAuth = value("metrics-auth");
    // Needs listenHost, so it has to stay after the --listen step. A given value decides alone:
    // "off" holds even when the server listens beyond loopback.
    config.metricsNeedCredential = metricsAuth ? truthy(*metricsAuth) : !config.listensOnLoopbackOnly();
    // A pair set for the app is the server's too; without one the server makes its own at start.
    using platform::DeploymentSettings;
    // The pair has no row in kSettings, so it can't be given on the command line, where other
    // users of the machine could see it. The published pair is compared first, so that it gets its
    // own explanation and not the general one about weak pairs.
    if (const auto pair = DeploymentSettings::configuredValue(DeploymentSettings::Key::ServerCredentials)) {
        if (*pair == DeploymentSettings::builtInValue(DeploymentSettings::Key::ServerCredentials))
            return {std::nullopt, QStringLiteral("the credential pair is the one published with the program, which anyone "
                                                 "can read; set VELLUMIN_SERVER_CREDENTIALS (or server/credentials) to a "
                                                 "pair of your own, or remove it to have one made"), false};
        if (const auto weak = platform::CredentialPair::weakness(*pair))
            return {std::nullopt, *weak + QStringLiteral(" (VELLUMIN_SERVER_CREDENTIALS or server/credentials)"), false};
        config.credentials = *pair;
    }
    return {config, {}, false};
}

// Since fromArguments() accepts the certificate and the key only together, this and keyPath()
// either both return configured files or both return the defaults in the data folder.
QString ServerConfig::certificatePath() const
{
    return tlsCertificate.isEmpty() ? dataFolder + QStringLiteral("/tls/cert.pem") : tlsCertificate;
}

QString ServerConfig::keyPath() const
{
    return tlsKey.isEmpty() ? dataFolder + QStringLiteral("/tls/key.pem") : tlsKey;
}

QString ServerConfig::jobsFolder() const
{
    return dataFolder + QStringLiteral("/jobs");
}

// Host names are not resolved: apart from the exact text "localhost", a name makes a null address
// and counts as reachable from outside. That errs towards asking for the credential on /metrics.
bool ServerConfig::listensOnLoopbackOnly() const
{
    if (listenHost == QStringLiteral("localhost"))
        return true;
    const QHostAddress address(listenHost);
    return !address.isNull() && address.isLoopback();
}

QString ServerConfig::credentialFile() const
{
    return dataFolder + QStringLiteral("/credentials");
}

QString ServerConfig::officeRecordFolder() const
{
    return dataFolder + QStringLiteral("/office-processes");
}

// Follows dataFolder, so servers with different data folders get different lock files and don't
// exclude each other.
QString ServerConfig::lockFile() const
{
    return dataFolder + QStringLiteral("/server.lock");
}

} // namespace server
