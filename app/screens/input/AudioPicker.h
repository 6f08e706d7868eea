#pragma once

#include "app/screens/input/AudioTagReader.h"
#include "app/screens/input/PickerDelegate.h"

#include <QObject>

namespace vellumin {

// Music: a file dialog in the Music folder, filtered to audio. The copy is named after the track's
// title tag (else the file's name) without the characters a name may not hold, and keeps the file's
// own extension and content. Protected audio is refused.
class AudioPicker : public QObject {
    Q_OBJECT
public:
    AudioPicker(AudioPickerProtocol& delegate, std::shared_ptr<const AudioTagReader> tags, QObject* parent = nullptr);
    void present();
    void take(const QUrl& url);

    // The base name a track is stored under.
    static QString baseName(const std::optional<QString>& title, const QString& fileBaseName);

private:
    AudioPickerProtocol& m_delegate;
    std::shared_ptr<const AudioTagReader> m_tags;
};

} // namespace vellumin
