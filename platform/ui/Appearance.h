#pragma once

#include <optional>

namespace platform::ui {

// Light or dark, as the desktop prefers, and whether the light appearance's faint texts are raised to
// a readable contrast. The colours themselves are Palette's; they follow what is set here, so the
// appearance is chosen before the first screen is built.
class Appearance {
public:
    enum class Scheme { light, dark };

    static Scheme scheme();
    static bool isDark() { return scheme() == Scheme::dark; }
    static bool highContrast();
    static void set(Scheme scheme, bool highContrast);

    // The deployment's choice (appearance/colorScheme, appearance/highContrast); without one, the
    // desktop's: the portal's org.freedesktop.appearance color-scheme, else the lightness of the
    // platform palette's window colour. Then the application's palette is made to match.
    static void applyFromSettings();
    // The portal's answer: dark, light, or nothing when there is no portal or it has no preference.
    static std::optional<Scheme> portalScheme();
    // The application's palette in the current appearance, so that Qt's own widgets (lists, fields,
    // scroll bars, dialogs) agree with the screens.
    static void applyToApplication();
};

} // namespace platform::ui
