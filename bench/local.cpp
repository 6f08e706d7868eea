// vellumin-bench-local INPUT OUTPUT_TYPE: one on-device conversion through the dispatcher, as the
// conversion manager runs it; prints the result's path.
#include "app/core/FileTypeCatalog.h"
#include "app/engine/LocalFileConverter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <optional>

namespace {
// Some engines report before convert returns, others later from the event loop.
struct Printer : vellumin::LocalFileConverterProtocol {
    // Empty until a conversion has reported; main uses that to tell whether it still has to wait.
    std::optional<int> status;
    void didFinishLocalConversion(const QUrl& url) override
    {
        std::printf("%s\n", url.toLocalFile().toLocal8Bit().constData());
        done(0);
    }
    void didFailLocalConversion(const QString& message) override
    {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        done(1);
    }
    // Keeps the code as well as ending the loop, because exit has no effect on a loop that has not
    // started. Without the stored value, an early report would leave main waiting for good.
    void done(int code)
    {
        status = code;
        QCoreApplication::exit(code);
    }
    void didUpdateLocalProgress(double) override {}
};
} // namespace

int main(int argc, char** argv)
{
    // The platform plugin is picked when QGuiApplication is built, so this has to come first;
    // offscreen needs no display. The attribute below must be set before that point too.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fputs("usage: vellumin-bench-local INPUT OUTPUT_TYPE\n", stderr);
        return 2;
    }
    const QFileInfo input(args[1]);
    const QString extension = input.suffix();
    // An extension the catalog does not know still gets a type made from itself, and canConvert
    // then decides.
    vellumin::File file{vellumin::FileTypeCatalog::inputType(extension).value_or(vellumin::FileType{extension, extension}),
                        QUrl::fromLocalFile(input.absoluteFilePath()), vellumin::FileType{args[2], args[2]}, std::nullopt, true};
    auto printer = std::make_shared<Printer>();
    auto dispatcher = vellumin::LocalFileConverter::create(printer);
    if (!dispatcher->canConvert(file)) {
        std::fputs("no on-device engine takes this pair\n", stderr);
        return 1;
    }
    dispatcher->convert(file);
    // status is read after convert has returned: a stored code is the exit code, otherwise exec
    // waits for done to supply it.
    return printer->status ? *printer->status : app.exec();
}
