// vellumin-bench-engine stall TYPE PICTURE...: converts the pictures as the window's batch does and
//   prints the longest time the main thread's event loop went without turning, and the wall time.
// vellumin-bench-engine history ENTRIES: fills the history with that many entries, then prints the
//   median time of one more append (of 25).
#include "app/core/EventManager.h"
#include "app/core/ServiceContainer.h"
#include "app/engine/BatchConversion.h"
#include "app/storage/ConvertHistoryManager.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vellumin;

namespace {

// Measures how long the main thread was held up by watching a 1 ms timer: its timeouts are
// delivered by the event loop, so a busy thread shows as a gap between two of them. The window's
// own work is not part of the figure.
int stall(const QString& type, const QStringList& pictures)
{
    ServiceContainer container;
    container.registerInstance<EventManagerProtocol>(std::make_shared<EventManager>());
    std::vector<std::shared_ptr<File>> files;
    for (const QString& path : pictures) {
        // Lower case makes "IMG.JPG" the type "jpg", the same as "img.jpg".
        const QString suffix = QFileInfo(path).suffix().toLower();
        files.push_back(std::make_shared<File>(
            File{FileType{suffix, suffix}, QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()), FileType{type, type},
                 QFileInfo(path).completeBaseName(), true}));
    }
    BatchConversion batch(container, files, BatchConversion::Limits::standard());
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    // Qt's default coarse timer may drift from its interval; the precise type keeps the timer's
    // own error out of the gaps.
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        // Timeouts at 10, 11 and 48 ms give a longest gap of 37. An undisturbed loop stays near 1.
        longest = std::max(longest, now - last);
        last = now;
    });
    // Connected before start, so the end of the batch cannot be missed.
    QObject::connect(&batch, &BatchConversion::finished, qApp, &QCoreApplication::quit);
    clock.start();
    tick.start(1);
    batch.start();
    QCoreApplication::exec();
    std::printf("longest stall %lld ms in %.2f s; %d of %zu converted\n", static_cast<long long>(longest),
                static_cast<double>(clock.elapsed()) / 1000.0, batch.count(BatchConversion::State::done), files.size());
    // Exit code 0 needs every picture converted; four of five give 1.
    return batch.count(BatchConversion::State::done) == static_cast<int>(files.size()) ? 0 : 1;
}

// Times 25 further appends on a list that was filled beforehand, to show whether the cost grows
// with its length.
int history(int entries)
{
    const File file{FileType{QStringLiteral("wav"), QStringLiteral("WAV")}, QUrl::fromLocalFile(QStringLiteral("/music/take.wav")),
                    FileType{QStringLiteral("mp3"), QStringLiteral("MP3")}, QStringLiteral("take"), true};
    std::vector<ConvertHistory> filled(static_cast<std::size_t>(entries), ConvertHistory{1.7e9, file, ConvertStatus::success, std::nullopt});
    ConvertHistoryManager::saveHistory(filled);
    std::vector<double> times;
    for (int i = 0; i < 25; ++i) {
        QElapsedTimer clock;
        clock.start();
        // The row is written on another thread, so the clock covers what the caller waits for and
        // not the write itself.
        ConvertHistoryManager::append(ConvertHistory{1.7e9 + i, file, ConvertStatus::success, std::nullopt});
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    // Sorted, the 25 times have their median at index 12 and their maximum at the end.
    std::sort(times.begin(), times.end());
    // The appends are taken off again to show the starting length: 1000 entries have become 1025
    // by now.
    std::printf("one append with %lld entries: median %.3f ms, max %.3f ms\n", static_cast<long long>(ConvertHistoryManager::count()) - 25,
                times[times.size() / 2], times.back());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // Without the program's name, the mode is args[0] and its own arguments start at 1.
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() >= 3 && args[0] == QStringLiteral("stall"))
        return stall(args[1], args.mid(2));
    if (args.size() == 2 && args[0] == QStringLiteral("history"))
        return history(args[1].toInt());
    std::fprintf(stderr, "usage: vellumin-bench-engine stall TYPE PICTURE... | history ENTRIES\n");
    return 2;
}
