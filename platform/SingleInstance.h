#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

namespace platform {

// One running instance per user and app home: a later start hands its message to the running one
// over a local socket and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Named after the user and the app home, so that separate homes never meet.
    static QString serverName(const QString& home);
    // True when a running instance took the message.
    static bool sendToRunning(const QString& name, const QString& message, int timeoutMs = 5000);

    explicit SingleInstance(QString name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Starts taking messages; a socket left behind by a crashed instance is replaced.
    bool listen();

Q_SIGNALS:
    void messageReceived(const QString& message);

private:
    QString m_name;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace platform
