/*
 * Keeps one desktop notification on the session bus in step with a batch of conversions.
 * progress() and finish() both send through notify(), which passes the last id along so that the
 * same notification is replaced. The service's signals return to onAction() and onClosed(), which
 * pass on a cancel or end the wait in waitForAnswer(). finish() has to come before
 * waitForAnswer(), because m_folder and m_answered, which it sets, decide whether there is
 * anything to wait for.
 */
#include "cli/BatchNotifier.h"

#include "app/core/Localization.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QVariantMap>

namespace vellumin {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
constexpr int kAnswerWaitMs = 60000;

} // namespace

BatchNotifier::BatchNotifier(int total, QObject* parent)
    : QObject(parent)
    , m_total(total)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.connect(kService, kPath, kService, QStringLiteral("ActionInvoked"), this, SLOT(onAction(uint, QString)));
    bus.connect(kService, kPath, kService, QStringLiteral("NotificationClosed"), this, SLOT(onClosed(uint, uint)));
}

BatchNotifier::~BatchNotifier()
{
    // The bus outlives this object: its hooks for our slots go with us.
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.disconnect(kService, kPath, kService, QStringLiteral("ActionInvoked"), this, SLOT(onAction(uint, QString)));
    bus.disconnect(kService, kPath, kService, QStringLiteral("NotificationClosed"), this, SLOT(onClosed(uint, uint)));
}

// Returns the id the service gave, or the old m_id when the call fails or passes three seconds, so
// a later call still aims at the same notification. An m_id of 0 asks for a new one.
uint BatchNotifier::notify(const QString& summary, const QString& body, const QStringList& actions, int percent, int timeoutMs)
{
    // A plain method call: an interface object would introspect the service and keep what it learnt.
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("vellumin")}};
    if (percent >= 0)
        hints.insert(QStringLiteral("value"), percent); // a progress bar where the desktop draws one
    // The D-Bus signature follows from the C++ types, so m_id has to stay unsigned and timeoutMs
    // signed.
    call << QStringLiteral("Vellumin") << m_id << QStringLiteral("vellumin") << summary << body << actions << hints << timeoutMs;
    const QDBusReply<uint> reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
    return reply.isValid() ? reply.value() : m_id;
}

void BatchNotifier::progress(int ended, int failed)
{
    QString body = Localization::text("%1 of %2 done").arg(ended).arg(m_total);
    if (failed > 0)
        body += QStringLiteral(", ") + Localization::text("%1 failed").arg(failed);
    // Whole-number division: 3 ended of 8 gives 37. The closing 0 is the timeout and keeps the
    // notification from expiring between files.
    m_id = notify(Localization::text("Converting %n files", nullptr, m_total), body,
                  {QStringLiteral("cancel"), Localization::text("Cancel")}, m_total > 0 ? ended * 100 / m_total : 0, 0);
}

void BatchNotifier::finish(int converted, const QStringList& problems, const QString& folder)
{
    // Until this is set, onClosed() ignores closings, so dismissing a progress notification does
    // not count as an answer.
    m_folder = folder;
    const QString summary = converted == m_total ? Localization::text("%n files converted", nullptr, converted)
                                                 : Localization::text("%1 of %n files converted", nullptr, m_total).arg(converted);
    QStringList actions;
    if (converted > 0 && !folder.isEmpty())
        actions << QStringLiteral("open") << Localization::text("Open Folder");
    m_answered = false;
    m_id = notify(summary, problems.join(QLatin1Char('\n')), actions, -1, -1);
}

void BatchNotifier::waitForAnswer()
{
    if (m_id == 0 || m_folder.isEmpty() || m_answered)
        return;
    QEventLoop loop;
    m_waiting = &loop;
    // The loop is the timer's context: an earlier answer ends the loop's life and the pending
    // timeout with it.
    QTimer::singleShot(kAnswerWaitMs, &loop, &QEventLoop::quit);
    loop.exec();
    m_waiting = nullptr;
}

void BatchNotifier::onAction(uint id, const QString& action)
{
    // The signals tell of other programs' notifications too.
    if (id != m_id)
        return;
    if (action == QStringLiteral("cancel")) {
        Q_EMIT cancelRequested();
    } else if (action == QStringLiteral("open")) {
        // Opening the folder is the job: the desktop's file manager shows it.
        QProcess::startDetached(QStringLiteral("xdg-open"), {m_folder});
        answered();
    }
}

void BatchNotifier::onClosed(uint id, uint)
{
    if (id == m_id && !m_folder.isEmpty())
        answered();
}

void BatchNotifier::answered()
{
    // The flag covers an answer that comes before waitForAnswer() has its loop, quit() one that
    // comes during it.
    m_answered = true;
    if (m_waiting)
        m_waiting->quit();
}

} // namespace vellumin
