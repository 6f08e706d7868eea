#include "app/screens/input/FileSelectionOption.h"

namespace vellumin {

namespace {

struct Look {
    const char* title;
    const char* details;
    const char* icon;
    QRgb tint;
    const char* identifier;
};

const Look& lookOf(FileSelectionOption option)
{
    static const Look looks[] = {
        {"Another App", "Copy from app", "apps_icon_big", 0xFF4053, "cap_input_app"},
        {"URL", "File from URL", "link_icon_big", 0x59DBDF, "cap_input_url"},
        {"Photos", "Media Library", "photos_icon_big", 0x8951E5, "cap_input_photos"},
        {"Music", "iTunes Library", "music_icon_big", 0xDA50D7, "cap_input_music"},
        {"Computer", "Mac or PC", "computer_icon_big", 0xFCB526, "cap_input_computer"},
        {"Files", "Your Files App", "files_icon_big", 0x28A1F5, "cap_input_files"},
        {"History", "Browse Converted Files", "clock_icon_big", 0x66CBF7, "cap_input_history"},
        {"Help", "FAQs and Support", "help_icon_big", 0x57E652, "cap_input_help"},
    };
    return looks[static_cast<int>(option)];
}

} // namespace

QString FileSelectionOptionLook::title() const
{
    return QString::fromLatin1(lookOf(m_option).title);
}

QString FileSelectionOptionLook::details() const
{
    return QString::fromLatin1(lookOf(m_option).details);
}

QString FileSelectionOptionLook::iconName() const
{
    return QString::fromLatin1(lookOf(m_option).icon);
}

QColor FileSelectionOptionLook::tint() const
{
    return QColor::fromRgb(lookOf(m_option).tint);
}

QString FileSelectionOptionLook::accessibilityIdentifier() const
{
    return QString::fromLatin1(lookOf(m_option).identifier);
}

} // namespace vellumin
