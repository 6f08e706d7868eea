#pragma once

#include <QString>
#include <QUrl>

namespace vellumin {

// Receives the outcome of one on-device conversion, always on the main thread.
class LocalConversionDelegate {
public:
    virtual ~LocalConversionDelegate() = default;
    virtual void didFinishLocalConversion(const QUrl& convertedFile) = 0;
    virtual void didFailLocalConversion(const QString& message) = 0;
    virtual void didUpdateLocalProgress(double percent) = 0;
};

} // namespace vellumin
