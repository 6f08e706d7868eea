#pragma once

#include <QJsonObject>

namespace vellumin {

// The words of the file managers' menus and actions in every language the program speaks, from its own
// tables, for the tool that writes the menus at build time.
class MenuTexts {
public:
    // {"de": {"Convert to": "Umwandeln in", ...}, ...}, English among them.
    static QJsonObject all();
};

} // namespace vellumin
