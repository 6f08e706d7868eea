// Writes into the app's stores from a process of its own, starting only once the start file exists so
// that several writers overlap; for the tests of stores that many processes share.
// usage: store_writer history|handoff START_FILE PREFIX COUNT   (the stores of VELLUMIN_HOME)
#include "app/storage/ConvertHistoryManager.h"
#include "handoff/ShareFileManager.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

using namespace vellumin;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 5)
        return 2;
    const QString& mode = args[1];
    const QString& prefix = args[3];
    const int count = args[4].toInt();
    QDeadlineTimer deadline(60000);
    while (!QFileInfo::exists(args[2])) {
        if (deadline.hasExpired())
            return 3;
        QThread::usleep(200);
    }
    for (int i = 0; i < count; ++i) {
        const QString name = prefix + QString::number(i);
        if (mode == QStringLiteral("history")) {
            const File job{FileType{QStringLiteral("wav"), QString()}, QUrl::fromLocalFile(QStringLiteral("/in/") + name + QStringLiteral(".wav")),
                           FileType{QStringLiteral("mp3"), QString()}, name, true};
            ConvertHistoryManager::append({double(i), job, ConvertStatus::success, std::nullopt});
        } else if (mode == QStringLiteral("handoff")) {
            ShareFileManager::saveSharedObject(ShareObject{true, QStringLiteral("file:///shared/") + name});
        } else {
            return 2;
        }
    }
    return 0;
}
