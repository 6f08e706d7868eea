#pragma once

#include <QString>
#include <QUrl>

class QWidget;

namespace vellumin {

// What a picker wrapper needs of the screen it serves: a parent for its dialog, and where the
// picked file (already copied into the store) goes.
class PickerDelegate {
public:
    virtual ~PickerDelegate() = default;
    virtual QWidget* pickerParent() = 0;
    // source: "photos", "music" or "files", as the analytics event names it.
    virtual void didPickFile(const QUrl& url, const QString& source) = 0;
    // Several files picked at once, copied in the order they were chosen.
    virtual void didPickFiles(const QList<QUrl>& urls, const QString& source) = 0;
};

using MediaPickerProtocol = PickerDelegate;
using AudioPickerProtocol = PickerDelegate;
using DocumentPickerProtocol = PickerDelegate;

} // namespace vellumin
