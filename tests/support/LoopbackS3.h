#pragma once

#include <QProcess>
#include <QString>

// s3rver (from tools/, installed by the set-up script) on a free loopback port with a "vellumin" bucket.
class LoopbackS3 {
public:
    explicit LoopbackS3(const QString& dataFolder);
    ~LoopbackS3();

    bool isRunning() const { return m_running; }
    QString endpoint() const;
    static QString program();

private:
    QProcess m_process;
    quint16 m_port = 0;
    bool m_running = false;
};
