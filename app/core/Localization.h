#pragma once

#include <QString>

namespace vellumin {

// Every text a user sees goes through here. The English text is the key: the "Localizable_Rezuvaz"
// table is asked first, then the default table, and the key itself is the last resort.
class Localization {
public:
    static QString text(const char* englishText);
    static QString text(const QString& englishText);
};

} // namespace vellumin
