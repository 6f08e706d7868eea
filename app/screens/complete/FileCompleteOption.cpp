/*
 * Supplies the texts, icon, tint and identifier for the cells of the Open and Share choices. The
 * option and the several flag are fixed at construction, and the flag changes only the details
 * line. Texts come back as untranslated keys, so a cell has to look them up before showing them.
 */
#include "app/screens/complete/FileCompleteOption.h"

namespace vellumin {

// Here and in the methods below, whatever is not openIn takes the share branch, so a new enum
// value would look like Share until it gets its own case.
QString FileCompleteOptionLook::title() const
{
    // Keys: the cell shows them through the language tables.
    return m_option == FileCompleteOption::openIn ? QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Open"))
                                                  : QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Share"));
}

QString FileCompleteOptionLook::details() const
{
    if (m_several) {
        return m_option == FileCompleteOption::openIn
                   ? QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Browse the results"))
                   : QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Share the results"));
    }
    return m_option == FileCompleteOption::openIn
               ? QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Preview file"))
               : QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Share converted file"));
}

QString FileCompleteOptionLook::iconName() const
{
    return m_option == FileCompleteOption::openIn ? QStringLiteral("door_icon_big") : QStringLiteral("share_icon_big");
}

QColor FileCompleteOptionLook::tint() const
{
    return m_option == FileCompleteOption::openIn ? QColor(0xFC, 0xB5, 0x26) : QColor(0x59, 0xDB, 0xDF);
}

QString FileCompleteOptionLook::accessibilityIdentifier() const
{
    return m_option == FileCompleteOption::openIn ? QStringLiteral("cap_complete_open_in") : QStringLiteral("cap_complete_share");
}

} // namespace vellumin
