/*
 * Holds the process-wide light or dark scheme and high-contrast flag, and works them out at
 * startup. applyFromSettings() takes the deployment's setting first, then the desktop portal's
 * answer, then a guess from the platform palette. It stores the result with set() and only then
 * has applyToApplication() copy the matching colours into Qt's palette. set() alone changes just
 * the stored state, so widgets drawn from Qt's palette keep their old colours until
 * applyToApplication() runs.
 */
#include "platform/ui/Appearance.h"

#include "platform/DeploymentSettings.h"
#include "platform/ui/Palette.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QPalette>

namespace platform::ui {

namespace {

struct State {
    Appearance::Scheme scheme = Appearance::Scheme::light;
    bool highContrast = false;
};

State& state()
{
    // Built on first use as light without high contrast, so the getters give a valid answer even
    // before applyFromSettings() has run.
    static State current;
    return current;
}

// The portal's Read wraps the value in one variant more than ReadOne does.
QVariant unwrapped(QVariant value)
{
    // Peels one D-Bus variant per turn: a Read reply of variant(variant(1)) takes two turns, a
    // ReadOne reply of variant(1) takes one, and both end at the plain 1.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

Appearance::Scheme Appearance::scheme()
{
    return state().scheme;
}

bool Appearance::highContrast()
{
    return state().highContrast;
}

void Appearance::set(Scheme scheme, bool highContrast)
{
    state() = {scheme, highContrast};
}

std::optional<Appearance::Scheme> Appearance::portalScheme()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage read = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
                                                       QStringLiteral("/org/freedesktop/portal/desktop"),
                                                       QStringLiteral("org.freedesktop.portal.Settings"),
                                                       QStringLiteral("Read"));
    read << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    // A missing portal answers at once; a hanging one must not hold up the window.
    const QDBusMessage reply = bus.call(read, QDBus::Block, 500);
    // An error, including the 500 ms timeout, comes back as a message of another type, so it
    // counts as no preference.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    // toUInt() gives 0 on failure too, so ok is what tells an unusable value from a real 0.
    bool ok = false;
    const uint value = unwrapped(reply.arguments().constFirst()).toUInt(&ok);
    if (!ok)
        return std::nullopt;
    // 1: prefers dark, 2: prefers light, 0: no preference.
    if (value == 1)
        return Scheme::dark;
    if (value == 2)
        return Scheme::light;
    return std::nullopt;
}

void Appearance::applyFromSettings()
{
    using Key = DeploymentSettings::Key;
    // Trimmed and lowercased, so " Dark " still means dark. Any value other than dark or light
    // leaves the choice to the desktop.
    const QString chosen = DeploymentSettings::value(Key::ColorScheme).trimmed().toLower();
    Scheme scheme = Scheme::light;
    if (chosen == QStringLiteral("dark")) {
        scheme = Scheme::dark;
    } else if (chosen != QStringLiteral("light")) {
        if (const auto portal = portalScheme())
            scheme = *portal;
        else
            scheme = QGuiApplication::palette().color(QPalette::Window).lightness() < 128 ? Scheme::dark : Scheme::light;
    }
    // Just "true" and "1" turn high contrast on; an unset or different value leaves it off.
    const QString contrast = DeploymentSettings::value(Key::HighContrast).trimmed().toLower();
    set(scheme, contrast == QStringLiteral("true") || contrast == QStringLiteral("1"));
    // Has to come after set(), because Palette's colours follow the stored scheme. It also has to
    // come after the lightness test above, which reads the platform's window colour that this call
    // replaces. That test splits the 0 to 255 range in the middle: a window of grey 32 means dark,
    // one of grey 240 means light.
    applyToApplication();
}

void Appearance::applyToApplication()
{
    // Starts from the palette in force, so roles not named below keep their colours.
    QPalette palette = QGuiApplication::palette();
    // Active and inactive get the same colours, so nothing changes shade when the window loses
    // focus.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, Palette::white());
        palette.setColor(group, QPalette::Base, Palette::white());
        palette.setColor(group, QPalette::AlternateBase, Palette::lightBox());
        palette.setColor(group, QPalette::Button, Palette::lightBox());
        palette.setColor(group, QPalette::WindowText, Palette::darkText());
        palette.setColor(group, QPalette::Text, Palette::darkText());
        palette.setColor(group, QPalette::ButtonText, Palette::darkText());
        palette.setColor(group, QPalette::ToolTipBase, Palette::lightBox());
        palette.setColor(group, QPalette::ToolTipText, Palette::darkText());
        palette.setColor(group, QPalette::PlaceholderText, Palette::secondaryText());
        palette.setColor(group, QPalette::Highlight, Palette::accent());
        palette.setColor(group, QPalette::HighlightedText, Palette::onAccent());
        palette.setColor(group, QPalette::Link, Palette::linkBlue());
        palette.setColor(group, QPalette::BrightText, Palette::white());
    }
    // Disabled widgets keep the normal backgrounds and differ by their fainter text.
    palette.setColor(QPalette::Disabled, QPalette::Window, Palette::white());
    palette.setColor(QPalette::Disabled, QPalette::Base, Palette::white());
    palette.setColor(QPalette::Disabled, QPalette::WindowText, Palette::secondaryText());
    palette.setColor(QPalette::Disabled, QPalette::Text, Palette::secondaryText());
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, Palette::secondaryText());
    QApplication::setPalette(palette);
}

} // namespace platform::ui
