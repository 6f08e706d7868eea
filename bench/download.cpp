// vellumin-bench-download URL: the conversion server client's download of a result into Output.
#include "app/core/EventManager.h"
#include "app/engine/APIManager.h"
#include "app/storage/LocalFileManager.h"

#include <QCoreApplication>

#include <cstdio>

namespace {
// Takes the place of the event logging that APIManager asks for and drops each call, so the run
// records no events.
struct NoEvents : vellumin::EventManagerProtocol {
    void logEvent(const QString&, const QVariantMap&) override {}
    void setUserProperty(const QString&, const QString&) override {}
};
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fputs("usage: vellumin-bench-download URL\n", stderr);
        return 2;
    }
    // Output has to exist for the result to be placed there; an existing folder is left as it is.
    vellumin::LocalFileManager::ensureDirectory(vellumin::LocalFileManager::outputFolder());
    vellumin::APIManager api(std::make_shared<NoEvents>());
    const vellumin::File file{vellumin::FileType{QStringLiteral("wav"), QString()}, QUrl::fromLocalFile(QStringLiteral("/in/result.wav")),
                              vellumin::FileType{QStringLiteral("bin"), QString()}, std::nullopt, true};
    // Starts as failure, so the exit code becomes 0 only after a result has been delivered.
    int status = 1;
    // Captures status by reference, which holds because main stays inside exec until the callback
    // ends the loop.
    api.downloadConvertedFile(file, args[1], [&](vellumin::APIManagerResult<QUrl> result) {
        if (result.isSuccess()) {
            std::printf("%s\n", result.value().toLocalFile().toLocal8Bit().constData());
            status = 0;
        } else {
            std::fprintf(stderr, "%s\n", result.error().value_or(QString()).toLocal8Bit().constData());
        }
        // Reached on success and on failure alike, as app.exec below has no other end here.
        QCoreApplication::quit();
    });
    app.exec();
    return status;
}
