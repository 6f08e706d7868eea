#pragma once

#include <QProcess>
#include <QString>

// s3rver (from tools/, installed by the set-up script) on loopback with a "vellumin" bucket, on the port
// the system gave it. Its access key and secret differ, so a test can tell which one leaked.
class LoopbackS3 {
public:
    explicit LoopbackS3(const QString& dataFolder);
    ~LoopbackS3();

    bool isRunning() const { return m_port != 0; }
    QString endpoint() const;
    static QString program();
    static QString accessKey() { return QStringLiteral("AKIDLOOPBACKTEST"); }
    static QString secretKey() { return QStringLiteral("kQ7vSecretOfTheLoopbackStore9x"); }

private:
    QProcess m_process;
    quint16 m_port = 0;
};
