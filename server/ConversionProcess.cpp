#include "server/ConversionProcess.h"

#include "platform/MainThread.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <csignal>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

// A sanitizer's shadow memory is writable memory of the process: under a data limit the converter of
// a sanitizer build could not even start, so such a build runs its conversions without one.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kDataLimitApplies = false;
#else
constexpr bool kDataLimitApplies = true;
#endif

namespace server {

namespace {

void limit(int resource, rlim_t soft, rlim_t hard)
{
    const rlimit value{soft, hard};
    ::setrlimit(resource, &value);
}

} // namespace

ConversionProcess::ConversionProcess(QString program, QStringList arguments, Limits limits, Handlers handlers)
    : m_program(std::move(program))
    , m_arguments(std::move(arguments))
    , m_limits(limits)
    , m_handlers(std::move(handlers))
{
}

ConversionProcess::~ConversionProcess()
{
    m_handlers = {};
    m_gone = nullptr;
    if (!m_process)
        return;
    m_process->disconnect();
    endGroup();
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(2000);
    }
}

void ConversionProcess::start()
{
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(m_program);
    m_process->setArguments(m_arguments);
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->setStandardInputFile(QProcess::nullDevice());
    const pid_t parent = ::getpid();
    const Limits limits = m_limits;
    // Between fork and exec: only calls that are safe there.
    m_process->setChildProcessModifier([parent, limits] {
        // A group of its own, so that every process it starts (page renderers) ends with it; and it
        // ends with the server, even a killed one.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
        // Writable memory rather than address space: Chromium (HTML pages) and V8 reserve tens of
        // gigabytes of address space they never use, and fail to start under RLIMIT_AS.
        if (limits.memoryBytes > 0 && kDataLimitApplies)
            limit(RLIMIT_DATA, rlim_t(limits.memoryBytes), rlim_t(limits.memoryBytes));
        // SIGXCPU at the soft limit tells the cause; the hard one ends a child that ignores it.
        if (limits.cpuSeconds > 0)
            limit(RLIMIT_CPU, rlim_t(limits.cpuSeconds), rlim_t(limits.cpuSeconds) + 5);
        if (limits.openFiles > 0)
            limit(RLIMIT_NOFILE, rlim_t(limits.openFiles), rlim_t(limits.openFiles));
        // The server takes its stop signals on one thread, with them blocked everywhere else.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
    });
    QObject::connect(m_process.get(), &QProcess::started, [this] { m_group = m_process->processId(); });
    QObject::connect(m_process.get(), &QProcess::readyReadStandardOutput, [this] { readLines(); });
    QObject::connect(m_process.get(), &QProcess::finished, [this](int code, QProcess::ExitStatus status) {
        didFinish(code, status == QProcess::CrashExit);
    });
    QObject::connect(m_process.get(), &QProcess::errorOccurred, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            didFinish(127, false);
    });
    m_process->start(QIODevice::ReadOnly);
    // Known once forked: a stop before the start is reported still reaches the whole group.
    m_group = m_process->processId();
}

bool ConversionProcess::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

void ConversionProcess::readLines()
{
    while (m_process->canReadLine()) {
        const QJsonObject line = QJsonDocument::fromJson(m_process->readLine()).object();
        if (line.contains(QLatin1String("progress"))) {
            if (m_handlers.progress && !m_stopped)
                m_handlers.progress(line.value(QLatin1String("progress")).toDouble());
        } else if (line.contains(QLatin1String("result"))) {
            m_reported = End{End::Kind::converted, line.value(QLatin1String("result")).toString(), 0};
        } else if (line.contains(QLatin1String("error"))) {
            m_reported = End{End::Kind::failed, line.value(QLatin1String("error")).toString(), 0};
        }
    }
}

void ConversionProcess::didFinish(int code, bool crashed)
{
    readLines();
    // Renderers it started go with it.
    endGroup();
    m_group = 0;
    if (m_stopped) {
        if (auto gone = std::move(m_gone)) {
            m_gone = nullptr;
            gone();
        }
        return;
    }
    End end;
    if (crashed) {
        // QProcess gives the signal as the code of a crash.
        end.kind = code == SIGXCPU ? End::Kind::outOfCpu : End::Kind::signalled;
        end.signal = code;
    } else if (code == kOutOfMemoryStatus) {
        end.kind = End::Kind::outOfMemory;
    } else if (m_reported && (code == 0 || m_reported->kind == End::Kind::failed)) {
        end = *m_reported;
    }
    m_stopped = true;
    if (auto ended = std::move(m_handlers.ended)) {
        m_handlers = {};
        ended(end);
    }
}

void ConversionProcess::endGroup()
{
    // The group's id is the child's: no other process gets it while the group has members, and pids
    // are not handed out again this soon.
    if (m_group > 1)
        ::kill(-static_cast<pid_t>(m_group), SIGKILL);
}

void ConversionProcess::stop(std::function<void()> gone)
{
    m_stopped = true;
    m_handlers = {};
    if (!isRunning()) {
        if (gone)
            platform::MainThread::post(std::move(gone));
        return;
    }
    m_gone = std::move(gone);
    endGroup();
    m_process->kill();
}

} // namespace server
