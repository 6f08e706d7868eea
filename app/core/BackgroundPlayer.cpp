/*
 * Holds a sleep inhibitor while the application is inactive and `enabled` is set, and releases it
 * when the application is active again. Application state changes arrive through one slot, which
 * maps them to the two notification methods.
 */
#include "app/core/BackgroundPlayer.h"

#include "platform/desktop/SleepInhibitor.h"

#include <QFile>
#include <QCoreApplication>

namespace vellumin {

namespace {

// Plays no sound: play and pause only take and give back the inhibitor.
class SleepInhibitingLoop : public LoopPlayer {
public:
    void play() override { m_inhibitor.hold(); }
    void pause() override { m_inhibitor.release(); }

private:
    platform::SleepInhibitor m_inhibitor{platform::SleepInhibitor::Kind::sleep, QStringLiteral("Converting a file")};
};

} // namespace

BackgroundPlayer::BackgroundPlayer(PlayerFactory factory, QObject* parent)
    : QObject(parent)
    , m_factory(std::move(factory))
{
    // By the signal's name: the graphical application is not linked where there is no window.
    if (QCoreApplication* app = QCoreApplication::instance(); app && app->inherits("QGuiApplication")) {
        connect(app, SIGNAL(applicationStateChanged(Qt::ApplicationState)), this,
                SLOT(applicationStateChanged(Qt::ApplicationState)));
    }
}

void BackgroundPlayer::applicationStateChanged(Qt::ApplicationState state)
{
    // Inactive, hidden and suspended all count as having resigned active.
    if (state == Qt::ApplicationActive)
        didBecomeActiveNotification();
    else
        onWillResignActiveNotification();
}

BackgroundPlayer::~BackgroundPlayer() = default;

std::unique_ptr<LoopPlayer> BackgroundPlayer::makeSilentLoop()
{
    if (!QFile::exists(QStringLiteral(":/resources/1-second-of-silence.mp3")))
        return nullptr;
    return std::make_unique<SleepInhibitingLoop>();
}

void BackgroundPlayer::onWillResignActiveNotification()
{
    if (!enabled)
        return;
    // A new player is made each time, and a factory that yields none leaves nothing to play.
    m_player = m_factory ? m_factory() : nullptr;
    if (m_player)
        m_player->play();
}

void BackgroundPlayer::didBecomeActiveNotification()
{
    // Does not ask for `enabled`, so a loop is still paused when the flag was cleared in the
    // meantime.
    if (m_player)
        m_player->pause();
}

} // namespace vellumin
