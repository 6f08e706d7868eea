#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QProcess;

namespace server {

// One job's conversion in a child process of its own: a process group that ends with the job and
// with the server (even a killed one), under limits, without new privileges. The child speaks one
// JSON object a line on its standard output (ConversionWorker).
class ConversionProcess {
public:
    struct Limits {
        qint64 memoryBytes = 0; // writable memory (RLIMIT_DATA); 0: none
        int cpuSeconds = 0;     // 0: none
        int openFiles = 0;      // 0: none
    };
    // How the child ended.
    struct End {
        enum class Kind { converted, failed, signalled, outOfMemory, outOfCpu, lost };
        Kind kind = Kind::lost;
        QString text;   // converted: the result's path; failed: the engine's English text
        int signal = 0; // signalled
    };
    struct Handlers {
        std::function<void(double percent)> progress;
        std::function<void(const End& end)> ended;
    };

    // The exit status of a child whose memory ran out.
    static constexpr int kOutOfMemoryStatus = 86;

    ConversionProcess(QString program, QStringList arguments, Limits limits, Handlers handlers);
    // Ends the process group at once.
    ~ConversionProcess();
    ConversionProcess(const ConversionProcess&) = delete;
    ConversionProcess& operator=(const ConversionProcess&) = delete;

    void start();
    // Ends the process group; gone runs once nothing of it runs any more (at once when nothing did).
    // ended is not called after this.
    void stop(std::function<void()> gone);
    bool isRunning() const;

private:
    void readLines();
    void didFinish(int code, bool crashed);
    void endGroup();

    QString m_program;
    QStringList m_arguments;
    Limits m_limits;
    Handlers m_handlers;
    std::unique_ptr<QProcess> m_process;
    qint64 m_group = 0;
    std::optional<End> m_reported;
    std::function<void()> m_gone;
    bool m_stopped = false;
};

} // namespace server
