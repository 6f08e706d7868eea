#pragma once

#include "app/screens/input/PickerDelegate.h"

#include <QObject>

namespace vellumin {

// Photos and videos: a file dialog in the Pictures folder, filtered to images and videos; the pick
// is copied into the store under its own name.
class MediaPicker : public QObject {
    Q_OBJECT
public:
    explicit MediaPicker(MediaPickerProtocol& delegate, QObject* parent = nullptr);
    void present();

private:
    void take(const QUrl& url);
    MediaPickerProtocol& m_delegate;
};

} // namespace vellumin
