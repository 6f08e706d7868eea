#include "platform/office/OfficeConverter.h"

#include "platform/AppPaths.h"
#include "platform/MainThread.h"
#include "platform/TypeTable.h"
#include "platform/office/OfficeProcessLedger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <csignal>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

namespace platform {

namespace {

// Profile settings that keep a document from reaching out: no remote images or links, no update
// checks, no macros.
constexpr char kLockedDownSettings[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="BlockUntrustedRefererLinks" oor:op="fuse"><value>true</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="MacroSecurityLevel" oor:op="fuse"><value>3</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="DisableActiveContent" oor:op="fuse"><value>true</value></prop></item>
<item oor:path="/org.openoffice.Office.Jobs/Jobs/org.openoffice.Office.Jobs:Job['UpdateCheck']/Arguments"><prop oor:name="AutoCheckEnabled" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Inet/Settings"><prop oor:name="ooInetProxyType" oor:op="fuse"><value>1</value></prop></item>
<item oor:path="/org.openoffice.Inet/Settings"><prop oor:name="ooInetHTTPProxyName" oor:op="fuse"><value>0.0.0.0</value></prop></item>
<item oor:path="/org.openoffice.Inet/Settings"><prop oor:name="ooInetHTTPProxyPort" oor:op="fuse"><value>9</value></prop></item>
<item oor:path="/org.openoffice.Inet/Settings"><prop oor:name="ooInetHTTPSProxyName" oor:op="fuse"><value>0.0.0.0</value></prop></item>
<item oor:path="/org.openoffice.Inet/Settings"><prop oor:name="ooInetHTTPSProxyPort" oor:op="fuse"><value>9</value></prop></item>
<item oor:path="/org.openoffice.Inet/Settings"><prop oor:name="ooInetNoProxy" oor:op="fuse"><value></value></prop></item>
</oor:items>
)";

// The profile is written once; LibreOffice keeps these entries when it rewrites the file.
void lockDownProfile(const QString& profile) {
    const QString folder = profile + QStringLiteral("/user");
    const QString path = folder + QStringLiteral("/registrymodifications.xcu");
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll().contains("BlockUntrustedRefererLinks"))
        return;
    existing.close();
    QDir().mkpath(folder);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(kLockedDownSettings);
}

// A network namespace of its own (no interface but loopback, which is its own too) where the
// system allows one; the profile settings above hold where it does not.
QStringList isolatingLauncher() {
    static const QStringList launcher = [] {
        const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
        if (unshare.isEmpty())
            return QStringList();
        // A process namespace of its own too, where the system allows it: when the launcher goes,
        // the kernel ends everything inside, soffice.bin included.
        const QStringList network{QStringLiteral("--net"), QStringLiteral("--map-root-user")};
        const QStringList processes{QStringLiteral("--pid"), QStringLiteral("--fork"), QStringLiteral("--kill-child")};
        for (const QStringList& arguments : {network + processes, network}) {
            QProcess probe;
            probe.start(unshare, arguments + QStringList{QStringLiteral("true")});
            if (probe.waitForFinished(5000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
                return QStringList{unshare} + arguments;
        }
        return QStringList();
    }();
    return launcher;
}

} // namespace

OfficeConverter::OfficeConverter(QObject* parent, std::shared_ptr<OfficeProcessLedger> ledger)
    : QObject(parent)
    , m_ledger(std::move(ledger)) {}

OfficeConverter::~OfficeConverter() {
    m_completion = nullptr;
    stop();
    forget();
}

void OfficeConverter::forget() {
    if (m_ledger && m_recorded > 0)
        m_ledger->remove(m_recorded);
    m_recorded = 0;
}

QString OfficeConverter::profileArgument() {
    return QStringLiteral("-env:UserInstallation=") +
           QUrl::fromLocalFile(AppPaths::home() + QStringLiteral("/office-profile")).toString();
}

void OfficeConverter::stop() {
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    // The launcher hands the work to soffice.bin, which lives on if only the launcher goes; a
    // hung instance would then be handed the next document.
    const qint64 pid = m_process->processId();
    if (pid > 0)
        ::kill(-static_cast<pid_t>(pid), SIGKILL);
    m_process->kill();
    m_process->waitForFinished(5000);
}

QString OfficeConverter::program() {
    for (const char* name : {"soffice", "libreoffice"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

namespace {

// LibreOffice's name for the export; plain text is written as UTF-8, a sheet as comma-separated UTF-8.
QString exportFilter(const QString& format) {
    if (format == QLatin1String("txt"))
        return QStringLiteral("txt:Text (encoded):UTF8");
    if (format == QLatin1String("csv"))
        return QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76");
    return format;
}

} // namespace

bool OfficeConverter::takes(const QString& inputType, const QString& format) {
    return TypeTable::takes(TypeTable::Engine::office, inputType, format);
}

QString OfficeConverter::textFormat(const QString& inputType) {
    if (TypeTable::has(inputType, TypeTable::wordProcessing))
        return QStringLiteral("txt");
    if (TypeTable::has(inputType, TypeTable::spreadsheet))
        return QStringLiteral("csv");
    return {};
}

bool OfficeConverter::holdsText(const QString& exportPath) {
    QFile file(exportPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A piece at a time: a long document has its first word early. The decoder keeps a character cut
    // at the end of a piece for the next.
    QStringDecoder decoder(QStringDecoder::Utf8);
    while (!file.atEnd()) {
        const QByteArray piece = file.read(64 * 1024);
        if (piece.isEmpty())
            break;
        const QString text = decoder(piece);
        if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); }))
            return true;
    }
    return false;
}

void OfficeConverter::convert(const QString& input, const QString& format, const QString& outputFolder,
                              int timeoutMs, Completion completion) {
    m_completion = std::move(completion);
    const QString executable = program();
    if (executable.isEmpty()) {
        // Posted, so that the answer comes after this call as it does when the suite runs; the
        // converter may be gone by then (a cancel).
        MainThread::post([self = QPointer<OfficeConverter>(this)] {
            if (self)
                self->finish(std::nullopt);
        });
        return;
    }
    // A profile of our own, so that a running office suite of the user's is neither used nor disturbed.
    const QString profile = AppPaths::home() + QStringLiteral("/office-profile");
    QDir().mkpath(profile);
    lockDownProfile(profile);
    QDir().mkpath(outputFolder);
    const QString expected =
        outputFolder + QLatin1Char('/') + QFileInfo(input).completeBaseName() + QLatin1Char('.') + format;

    m_process = new QProcess(this);
    QStringList command = isolatingLauncher();
    command << executable
            << profileArgument()
            << QStringLiteral("--headless") << QStringLiteral("--norestore")
            << QStringLiteral("--nolockcheck") << QStringLiteral("--convert-to") << exportFilter(format)
            << QStringLiteral("--outdir") << outputFolder << input;
    m_process->setProgram(command.takeFirst());
    m_process->setArguments(command);
    // A process group of its own, so that a time-out or cancel can end every process it starts; and
    // it ends with us, even when we are killed and can end nothing ourselves.
    const pid_t parent = ::getpid();
    m_process->setChildProcessModifier([parent] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127); // we were gone before the signal was asked for
    });
    connect(m_process, &QProcess::started, this, [this] {
        if (m_ledger) {
            m_recorded = m_process->processId();
            m_ledger->add(m_recorded);
        }
    });
    m_process->setStandardInputFile(QProcess::nullDevice());
    connect(m_process, &QProcess::finished, this, [this, expected](int code, QProcess::ExitStatus status) {
        forget();
        const bool ok = status == QProcess::NormalExit && code == 0 && QFileInfo(expected).size() > 0;
        finish(ok ? std::optional(expected) : std::nullopt);
    });
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(std::nullopt);
    });
    QTimer::singleShot(timeoutMs, this, [this] {
        stop();
        finish(std::nullopt);
    });
    m_process->start();
}

void OfficeConverter::finish(std::optional<QString> resultPath) {
    if (!m_completion)
        return;
    auto completion = std::move(m_completion);
    m_completion = nullptr;
    completion(std::move(resultPath));
}

} // namespace platform
