#include "platform/office/OfficeConverter.h"

#include "platform/AppPaths.h"
#include "platform/MainThread.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace platform {

OfficeConverter::OfficeConverter(QObject* parent)
    : QObject(parent)
{
}

QString OfficeConverter::program()
{
    for (const char* name : {"soffice", "libreoffice"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

void OfficeConverter::convertToPdf(const QString& input, const QString& outputFolder, int timeoutMs,
                                   Completion completion)
{
    m_completion = std::move(completion);
    const QString executable = program();
    if (executable.isEmpty()) {
        MainThread::post([this] { finish(std::nullopt); });
        return;
    }
    // A profile of our own, so that a running office suite of the user's is neither used nor disturbed.
    const QString profile = AppPaths::home() + QStringLiteral("/office-profile");
    QDir().mkpath(profile);
    QDir().mkpath(outputFolder);
    const QString expected = outputFolder + QLatin1Char('/') + QFileInfo(input).completeBaseName() + QStringLiteral(".pdf");

    m_process = new QProcess(this);
    m_process->setProgram(executable);
    m_process->setArguments({QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                             QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nolockcheck"),
                             QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                             outputFolder, input});
    m_process->setStandardInputFile(QProcess::nullDevice());
    connect(m_process, &QProcess::finished, this, [this, expected](int code, QProcess::ExitStatus status) {
        const bool ok = status == QProcess::NormalExit && code == 0 && QFileInfo(expected).size() > 0;
        finish(ok ? std::optional(expected) : std::nullopt);
    });
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(std::nullopt);
    });
    QTimer::singleShot(timeoutMs, this, [this] {
        if (m_process->state() != QProcess::NotRunning)
            m_process->kill();
        finish(std::nullopt);
    });
    m_process->start();
}

void OfficeConverter::finish(std::optional<QString> pdfPath)
{
    if (!m_completion)
        return;
    auto completion = std::move(m_completion);
    m_completion = nullptr;
    completion(std::move(pdfPath));
}

} // namespace platform
