#include "server/ConversionWorker.h"

#include "app/core/LanguageTables.h"

#include "platform/MainThread.h"
#include "server/ConversionProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include <unistd.h>

namespace server {

namespace {

// The memory limit is what an allocation ran into: said by the exit status, since nothing
// more may be allocated to say it otherwise.
[[noreturn]] void outOfMemory()
{
    ::_exit(ConversionProcess::kOutOfMemoryStatus);
}

#ifdef VELLUMIN_CONVERTER_FAULTS
// Test builds only: VELLUMIN_CONVERTER_FAULT=allocate makes the worker take memory until none is left.
void injectedFault()
{
    if (qEnvironmentVariable("VELLUMIN_CONVERTER_FAULT") != QLatin1String("allocate"))
        return;
    std::vector<std::unique_ptr<char[]>> held;
    for (;;) {
        constexpr size_t kBlock = 16 * 1024 * 1024;
        // Left unwritten but one byte: the limit counts what is mapped, and the machine is spared.
        held.push_back(std::make_unique_for_overwrite<char[]>(kBlock));
        held.back()[kBlock - 1] = 1;
    }
}
#endif

} // namespace

int ConversionWorker::run(const QByteArray& fileJson, const QString& resultFolder, const QString& language)
{
    // One job's process: everything it says (an engine's failure, a check's reason) is in the job's
    // language, composed here with its details in place.
    const vellumin::LanguageTables texts(QStringList{language});
    std::set_new_handler(outOfMemory);
#ifdef VELLUMIN_CONVERTER_FAULTS
    injectedFault();
#endif
    const auto file = vellumin::File::fromJson(QJsonDocument::fromJson(fileJson).object());
    if (!file) {
        std::fputs("vellumin-server: the conversion process was given no file\n", stderr);
        return 2;
    }
    const auto worker = std::make_shared<ConversionWorker>();
    worker->m_resultFolder = resultFolder;
    // Once the loop runs, so that an answer at once still ends it.
    platform::MainThread::post([worker, file = *file] { worker->start(file); });
    return QCoreApplication::exec();
}

void ConversionWorker::start(const vellumin::File& file)
{
    m_engine = vellumin::LocalFileConverter::create(
        std::static_pointer_cast<LocalFileConverterProtocol>(shared_from_this()));
    // The server asked the same before it started this process.
    if (!m_engine->canConvert(file)) {
        didFailLocalConversion(QStringLiteral("Converting %1 files to %2 is not possible.")
                                   .arg(file.inputType.name, file.outputType ? file.outputType->name : QString()));
        return;
    }
    m_engine->convert(file);
}

void ConversionWorker::say(const QJsonObject& line)
{
    const QByteArray text = QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fflush(stdout);
}

void ConversionWorker::didFinishLocalConversion(const QUrl& convertedFile)
{
    const QString converted = convertedFile.toLocalFile();
    const QString kept = m_resultFolder + QLatin1Char('/') + QFileInfo(converted).fileName();
    QFile::remove(kept);
    if (!QFile::rename(converted, kept) && !(QFile::copy(converted, kept) && QFile::remove(converted))) {
        QFile::remove(converted);
        QFile::remove(kept);
        didFailLocalConversion(QStringLiteral("The converted file could not be stored."));
        return;
    }
    say({{QStringLiteral("result"), kept}});
    QCoreApplication::exit(0);
}

void ConversionWorker::didFailLocalConversion(const QString& message)
{
    say({{QStringLiteral("error"), message}});
    QCoreApplication::exit(1);
}

void ConversionWorker::didUpdateLocalProgress(double percent)
{
    say({{QStringLiteral("progress"), percent}});
}

} // namespace server
