// zerazoz FILE_OR_URL... : hands files over to Vellumin, as a file manager's "Open with" runs it.
// The argument "-" is data read from standard input (an image becomes a PNG).
#include "share/ShareViewController.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

QUrl attachmentUrl(const QString& argument)
{
    // An existing file is a path even when its name looks like a scheme ("take:1.wav").
    if (QFileInfo::exists(argument))
        return QUrl::fromLocalFile(QFileInfo(argument).absoluteFilePath());
    const QUrl url(argument, QUrl::StrictMode);
    if (url.isValid() && !url.scheme().isEmpty() && url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(QFileInfo(argument).absoluteFilePath());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Zerazoz"));
    std::vector<vellumin::ShareViewController::Attachment> attachments;
    for (const QString& argument : QCoreApplication::arguments().mid(1)) {
        if (argument == QStringLiteral("-")) {
            QFile input;
            if (input.open(stdin, QIODevice::ReadOnly))
                attachments.emplace_back(input.readAll());
        } else {
            attachments.emplace_back(attachmentUrl(argument));
        }
    }
    vellumin::ShareViewController controller(std::move(attachments));
    QObject::connect(&controller, &vellumin::ShareViewController::finished, &app, [] { QCoreApplication::exit(0); },
                     Qt::QueuedConnection);
    controller.start();
    app.exec();
    // Whatever happened, the share ends with success.
    return 0;
}
