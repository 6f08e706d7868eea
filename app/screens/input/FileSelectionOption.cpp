/*
 * Supplies the texts, icon, colour and identifier of each input source from one constant table.
 * Every getter goes through lookOf(), which uses the option's enum value as the row number, so the
 * table and the enum must change together. The texts come back as untranslated source strings.
 */
#include "app/screens/input/FileSelectionOption.h"

namespace vellumin {

namespace {

// The pointers refer to string literals, so a row owns nothing and can be shared freely.
struct Look {
    const char* title;
    const char* details;
    const char* icon;
    QRgb tint;
    const char* identifier;
};

// Rows must stay in enum order: history has the value 6 and takes the seventh row. There is no
// range check, so a new option needs its row here. The table is static, which keeps the returned
// reference valid after the call.
const Look& lookOf(FileSelectionOption option)
{
    static const Look looks[] = {
        {QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Another App"), QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Copy from app"), "apps_icon_big", 0xFF4053, "cap_input_app"},
        {QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "URL"), QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "File from URL"), "link_icon_big", 0x59DBDF, "cap_input_url"},
        {QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Photos"), QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Media Library"), "photos_icon_big", 0x8951E5, "cap_input_photos"},
        {QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Music"), QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "iTunes Library"), "music_icon_big", 0xDA50D7, "cap_input_music"},
        {QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Computer"), QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Mac or PC"), "computer_icon_big", 0xFCB526, "cap_input_computer"},
        {QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Files"), QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Your Files App"), "files_icon_big", 0x28A1F5, "cap_input_files"},
        {QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "History"), QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Browse Converted Files"), "clock_icon_big", 0x66CBF7, "cap_input_history"},
        {QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Help"), QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "FAQs and Support"), "help_icon_big", 0x57E652, "cap_input_help"},
    };
    return looks[static_cast<int>(option)];
}

} // namespace

QString FileSelectionOptionLook::title() const
{
    // QT_TRANSLATE_NOOP only marks the text for extraction and returns it unchanged, so this is
    // the lookup key, not the translated title.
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
    // The tint is written as 0xRRGGBB, and fromRgb ignores alpha, so the colour is opaque:
    // 0xFF4053 gives red 255, green 64, blue 83.
    return QColor::fromRgb(lookOf(m_option).tint);
}

QString FileSelectionOptionLook::accessibilityIdentifier() const
{
    return QString::fromLatin1(lookOf(m_option).identifier);
}

} // namespace vellumin
