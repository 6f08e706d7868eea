/*
 * Lists the rows of the settings screen, with titles looked up anew at each call.
 */
#include "app/screens/settings/SettingItem.h"

#include "app/core/Localization.h"

namespace vellumin {

std::vector<SettingItem> SettingItem::all()
{
    // The data source inserts cells in this order. Title and identifier are both strings, so
    // swapping them would still compile.
    return {
        {Kind::help, Localization::text("Help & FAQs"), QStringLiteral("cap_settings_help")},
        {Kind::contact, Localization::text("Contact Support"), QStringLiteral("cap_settings_contact")},
        {Kind::privacy, Localization::text("Privacy Policy"), QStringLiteral("cap_settings_privacy")},
        {Kind::terms, Localization::text("Terms of Use"), QStringLiteral("cap_settings_terms")},
        {Kind::deleteAll, Localization::text("Delete all files"), QStringLiteral("cap_settings_delete")},
    };
}

} // namespace vellumin
