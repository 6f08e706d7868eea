/*
 * Answers questions about a PDF and turns its pages into images by running a worker program and
 * reading the number it prints. Calls start fresh workers, block until these exit and keep no
 * state in between. The counting calls share one path that parses the worker's output, while
 * renderPages deals the pages out to several workers and adds up their counts.
 */
#include "platform/pdf/PdfPageRenderer.h"

#include "platform/Console.h"
#include "platform/EngineModules.h"

#include <QProcess>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <memory>
#include <vector>

#include <sys/prctl.h>

namespace platform {

namespace {

const QString kWorker = QStringLiteral("vellumin-pdf-pages");

std::unique_ptr<QProcess> startWorker(const QStringList& arguments)
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(EngineModules::path(kWorker));
    process->setArguments(arguments);
    // Errors go to this process's own error stream, which leaves standard output holding just the
    // number that is parsed.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A worker never outlives the process that waits for its pages.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process->start(QIODevice::ReadOnly);
    if (!process->waitForStarted(-1)) {
        Console::line(QStringLiteral("Engine not available: ") + process->errorString());
        return nullptr;
    }
    return process;
}

// The exit code means something only after a normal exit, so a crashed worker is ruled out first.
bool succeeded(QProcess& process)
{
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

std::optional<int> PdfPageRenderer::pageCount(const QString& pdf)
{
    return countedBy(QStringLiteral("count"), pdf);
}

std::optional<bool> PdfPageRenderer::holdsText(const QString& pdf)
{
    const auto answer = countedBy(QStringLiteral("text"), pdf);
    // A failed worker stays "nothing" instead of turning into false.
    return answer ? std::optional(*answer > 0) : std::nullopt;
}

std::optional<int> PdfPageRenderer::shownPageCount(const QString& pdf)
{
    return countedBy(QStringLiteral("shown"), pdf);
}

std::optional<int> PdfPageRenderer::countedBy(const QString& mode, const QString& pdf)
{
    const auto worker = startWorker({mode, pdf});
    if (!worker || !succeeded(*worker))
        return std::nullopt;
    bool ok = false;
    // "12\n" is trimmed and read as 12; empty output fails the conversion and gives nothing.
    const int count = QString::fromLatin1(worker->readAllStandardOutput()).trimmed().toInt(&ok);
    return ok && count >= 0 ? std::optional(count) : std::nullopt;
}

bool PdfPageRenderer::renderFirstPage(const QString& pdf, const QString& extension, const QString& path)
{
    const auto worker = startWorker({QStringLiteral("first"), pdf, extension, path});
    return worker && succeeded(*worker);
}

std::optional<int> PdfPageRenderer::renderPages(const QString& pdf, int pageCount, const QString& extension,
                                                const QString& folder, const QString& base)
{
    // With 8 cores, 3 pages get 3 workers. The inner max keeps the upper bound at 1 for an empty
    // document, as the worker refuses a step below 1.
    const int workers = std::clamp(QThread::idealThreadCount(), 1, std::max(pageCount, 1));
    std::vector<std::unique_ptr<QProcess>> running;
    for (int i = 0; i < workers; ++i) {
        // Worker i takes pages i, i + workers and so on: of 7 pages among 3 workers, worker 0
        // draws 0, 3 and 6, so no two write the same file.
        auto worker = startWorker({QStringLiteral("pages"), pdf, extension, QString::number(i), QString::number(workers),
                                   folder, base});
        if (!worker)
            return std::nullopt; // the ones already started are killed as they go out of scope
        running.push_back(std::move(worker));
    }
    std::optional<int> written = 0;
    for (const auto& worker : running) {
        if (!written) {
            worker->kill();
            worker->waitForFinished(-1);
            continue;
        }
        bool ok = false;
        const int count = succeeded(*worker) ? QString::fromLatin1(worker->readAllStandardOutput()).trimmed().toInt(&ok) : 0;
        // Counts of 3, 2 and 2 add up to 7. A failed worker leaves ok false, which empties the
        // total and makes the loop kill the remaining ones.
        written = ok ? std::optional(*written + count) : std::nullopt;
    }
    return written;
}

} // namespace platform
