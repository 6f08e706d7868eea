#pragma once

#include <QString>

#include <vector>

namespace vellumin {

// A row of the settings screen.
struct SettingItem {
    enum class Kind { help, contact, privacy, terms, deleteAll };
    Kind kind;
    QString title; // localized
    QString accessibilityIdentifier;

    // The five rows, in the order they are shown.
    static std::vector<SettingItem> all();
};

} // namespace vellumin
