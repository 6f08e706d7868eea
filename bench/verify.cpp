// vellumin-bench-verify INPUT OUTPUT_TYPE [RUNS]: converts INPUT on this device through the dispatcher,
// unchecked, then times the check of that result, best of RUNS (default 3); prints the conversion's
// seconds, the check's seconds and the verdict.
// vellumin-bench-verify --pdf PAGES PATH: writes a text PDF of that many pages to check against.
#include "app/core/FileTypeCatalog.h"
#include "app/engine/LocalFileConverter.h"
#include "app/engine/ResultVerifier.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cstdio>

namespace {

// Draws 60 numbered lines and a black square on each page, so pages differ in both text and
// picture.
int writePdf(int pages, const QString& path)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(150);
    QPainter painter(&writer);
    QFont font = painter.font();
    font.setPointSize(11);
    painter.setFont(font);
    for (int page = 0; page < pages; ++page) {
        // The painter opens on the first page, so three pages need two calls; one more would leave
        // an empty page.
        if (page > 0)
            writer.newPage();
        for (int line = 0; line < 60; ++line)
            painter.drawText(100, 120 + line * 26,
                             QStringLiteral("Page %1, line %2: the quick brown fox jumps over the lazy dog.").arg(page + 1).arg(line + 1));
        // The square's left edge goes 100, 400, 700 and then back to 100, so neighbouring pages do
        // not look alike.
        painter.fillRect(100 + (page % 3) * 300, 1650, 200, 200, Qt::black);
    }
    // end is false when the painter was never active, as when the file could not be opened.
    return painter.end() ? 0 : 1;
}

// Keeps the outcome for main to read after the conversion: result stays empty on failure, and
// ended is set either way.
struct Waiter : vellumin::LocalFileConverterProtocol {
    std::optional<QUrl> result;
    bool ended = false;
    void didFinishLocalConversion(const QUrl& url) override
    {
        result = url;
        end();
    }
    void didFailLocalConversion(const QString& message) override
    {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        end();
    }
    void didUpdateLocalProgress(double) override {}
    void end()
    {
        // Set before exit because an engine may report while convert is still running, when no
        // loop exists to be ended. The exit code is 0 in both cases; main judges by result.
        ended = true;
        QCoreApplication::exit(0);
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // Tested first because this form has four arguments too and would otherwise be taken for a
    // conversion with RUNS.
    if (args.size() == 4 && args[1] == QStringLiteral("--pdf"))
        return writePdf(args[2].toInt(), args[3]);
    if (args.size() != 3 && args.size() != 4) {
        std::fputs("usage: vellumin-bench-verify INPUT OUTPUT_TYPE [RUNS] | --pdf PAGES PATH\n", stderr);
        return 2;
    }
    const QFileInfo input(args[1]);
    const QString extension = input.suffix();
    const vellumin::File file{vellumin::FileTypeCatalog::inputType(extension).value_or(vellumin::FileType{extension, extension}),
                              QUrl::fromLocalFile(input.absoluteFilePath()), vellumin::FileType{args[2], args[2].toUpper()},
                              std::nullopt, true};
    auto waiter = std::make_shared<Waiter>();
    auto dispatcher = vellumin::LocalFileConverter::create(waiter);
    // Has to be set before convert: with the built-in check on, its time would count as conversion
    // time and the check would run once more than measured.
    dispatcher->verifyResults = false;
    if (!dispatcher->canConvert(file)) {
        std::fputs("no on-device engine takes this pair\n", stderr);
        return 1;
    }
    QElapsedTimer converting;
    converting.start();
    dispatcher->convert(file);
    // Entering the loop after the report has come would wait for an exit that was already spent.
    if (!waiter->ended)
        app.exec();
    const qint64 conversion = converting.nsecsElapsed();
    if (!waiter->result)
        return 1;
    // Text that is not a number reads as 0 and is raised to 1, so the check runs at least once and
    // verdict comes from a real run.
    const int runs = args.size() == 4 ? std::max(1, args[3].toInt()) : 3;
    // A negative value stands for no run yet. Runs of 40, 31 and 35 ms end with 31, the one least
    // disturbed by other work.
    qint64 best = -1;
    std::optional<QString> verdict;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        // The verdict kept is the last run's, while the time kept is the shortest. A value is the
        // reason for rejection; empty means the result passed.
        verdict = vellumin::ResultVerifier::reason(file, waiter->result->toLocalFile());
        const qint64 took = clock.nsecsElapsed();
        best = best < 0 ? took : std::min(best, took);
    }
    std::printf("%.3f %.3f %s\n", static_cast<double>(conversion) / 1e9, static_cast<double>(best) / 1e9,
                verdict ? verdict->toLocal8Bit().constData() : "passed");
    return verdict ? 1 : 0;
}
