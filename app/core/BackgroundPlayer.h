#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace vellumin {

// The silent loop's player: "playing" is what keeps a conversion going while the application is in
// the background (on the desktop, a sleep inhibit).
class LoopPlayer {
public:
    virtual ~LoopPlayer() = default;
    virtual void play() = 0;
    virtual void pause() = 0;
};

// Starts the silent loop when the application resigns active during a conversion, pauses it when the
// application becomes active again.
class BackgroundPlayer : public QObject {
    Q_OBJECT
public:
    // Makes a looping player of the silent sound; nothing when the sound cannot be loaded.
    using PlayerFactory = std::function<std::unique_ptr<LoopPlayer>()>;

    explicit BackgroundPlayer(PlayerFactory factory = &BackgroundPlayer::makeSilentLoop, QObject* parent = nullptr);
    ~BackgroundPlayer() override;

    bool enabled = false;
    LoopPlayer* player() const { return m_player.get(); }

    void onWillResignActiveNotification();
    void didBecomeActiveNotification();

    static std::unique_ptr<LoopPlayer> makeSilentLoop();

private Q_SLOTS:
    void applicationStateChanged(Qt::ApplicationState state);

private:
    PlayerFactory m_factory;
    std::unique_ptr<LoopPlayer> m_player;
};

} // namespace vellumin
