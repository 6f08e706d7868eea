#pragma once

#include <QElapsedTimer>
#include <QHttpServer>
#include <QSslServer>
#include <QMap>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

#include <vector>

// A conversion server on loopback that speaks the API the client uses: Basic authorization and the
// form fields checked, states importing and converting, then an ending chosen by the test. The
// "conversion" hands back the input's own bytes (or a ZIP of two files) from a second server that
// only speaks TLS, with a certificate that trust() makes this process accept.
class TestConversionServer : public QObject {
    Q_OBJECT
public:
    // brokenZip: an archive whose second entry fails its CRC check, after the first has unpacked.
    // downloadError: complete, but the download answers 500 with an HTML page.
    enum class Ending { complete, zip, brokenZip, failed, completeWithoutUrl, unknownState, never, downloadError };
    enum class StartReply { normal, status500WithModel, htmlErrorPage };

    TestConversionServer();
    ~TestConversionServer() override;

    // Adds the loopback certificate to this process's trusted authorities.
    static void trust();
    // Makes this the conversion server of the application code in this process (the server URL and
    // its authority in the environment), until this server is destroyed.
    void serveThisProcess();

    QString baseUrl() const;
    QString tlsOrigin() const;

    // Behaviour, set before the conversion starts.
    Ending ending = Ending::complete;
    StartReply startReply = StartReply::normal;
    int runningPolls = 2;           // status replies before the ending
    QString progress = QStringLiteral("42.5");
    QString failedHtml = QStringLiteral("<p>The file is <b>damaged</b>.</p>");
    // What a complete job hands back: by default the input's own bytes; with resultFile, that file's
    // bytes (a real conversion made by the test); cut to the first half, or to nothing.
    QString resultFile;
    enum class Cut { none, half, all };
    Cut cut = Cut::none;

    // What it saw.
    std::vector<QMap<QString, QString>> starts;
    std::vector<qint64> statusTimesMs;
    QStringList deleted;
    QStringList confirmed;
    int refused = 0;
    QByteArray lastServed; // the body of the last download answered

private:
    bool m_servesThisProcess = false;
    struct Job {
        QMap<QString, QString> form;
        int polls = 0;
        QByteArray result;
        bool fetched = false;
    };
    QHttpServerResponse start(const QHttpServerRequest& request);
    QHttpServerResponse status(const QString& id, const QHttpServerRequest& request);
    bool authorized(const QHttpServerRequest& request);
    void serveFile(QSslSocket* socket);

    QHttpServer m_api;
    // Downloads are served by a small server of our own: QHttpServer of this Qt release crashes when a
    // TLS client goes away in the middle of a large reply.
    QSslServer m_files;
    quint16 m_apiPort = 0;
    quint16 m_filesPort = 0;
    QMap<QString, Job> m_jobs;
    QNetworkAccessManager m_network;
    QElapsedTimer m_clock;
};
