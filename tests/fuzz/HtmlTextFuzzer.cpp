// The HTML of the server's and the catalog's messages as it becomes plain text. The text never holds
// markup: a '<' with a '>' after it can only come from an escaped character (&lt; and the like), so
// the input is also read with every '&' removed, where no such pair may be left.
#include "tests/fuzz/FuzzSupport.h"

#include "app/core/HtmlText.h"

namespace {

// The first '<' that has a '>' after it: what a reader would take for a tag.
qsizetype markupAt(const QString& text)
{
    const qsizetype open = text.indexOf(QLatin1Char('<'));
    return open >= 0 && text.indexOf(QLatin1Char('>'), open) > open ? open : -1;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString html = QString::fromUtf8(fuzz::bytes(data, size));
    const QString text = vellumin::HtmlText::plain(html);
    fuzz::check(!text.contains(QChar::Nbsp), "plain text holds a non-breaking space", text);
    if (!html.contains(QLatin1Char('&')))
        fuzz::check(markupAt(text) < 0, "plain text holds markup", text);
    QString unescaped = html;
    unescaped.remove(QLatin1Char('&'));
    const QString plain = vellumin::HtmlText::plain(unescaped);
    fuzz::check(markupAt(plain) < 0, "plain text holds markup", plain);
    return 0;
}
