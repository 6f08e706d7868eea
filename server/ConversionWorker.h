#pragma once

#include "app/core/File.h"
#include "app/engine/LocalFileConverter.h"

#include <memory>

namespace server {

// The child side of ConversionProcess: converts one file with the engine's providers and says how it
// went on standard output, one JSON object a line ({"progress": 12.5}, {"result": path} or
// {"error": the engine's English text}).
class ConversionWorker : public vellumin::LocalFileConverterProtocol, public std::enable_shared_from_this<ConversionWorker> {
public:
    // The option that starts vellumin-server as the worker; the file (File::toJson) and the folder
    // the result goes to follow it. (The worker's own scratch folder goes with the process.)
    static constexpr char kOption[] = "--conversion-process";

    // Runs the application's event loop until the conversion has ended; the process's exit status.
    static int run(const QByteArray& fileJson, const QString& resultFolder, const QString& language);

    void didFinishLocalConversion(const QUrl& convertedFile) override;
    void didFailLocalConversion(const QString& message) override;
    void didUpdateLocalProgress(double percent) override;

private:
    void start(const vellumin::File& file);
    static void say(const QJsonObject& line);

    std::shared_ptr<vellumin::LocalFileConverter> m_engine;
    QString m_resultFolder;
};

} // namespace server
