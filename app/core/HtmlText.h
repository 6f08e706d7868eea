#pragma once

#include <QString>

namespace vellumin {

// The text of a short HTML message as a page would show it: tags gone, entities decoded, white space
// collapsed, paragraphs and line breaks as new lines. Hidden parts (head, style, script) are dropped.
class HtmlText {
public:
    static QString plain(const QString& html);
};

} // namespace vellumin
