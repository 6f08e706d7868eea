/*
 * Pins down how HtmlText::plain turns markup into plain text. Well-formed samples are checked
 * twice, against a written expectation and against the trimmed text of a QTextDocument, so a new
 * row has to satisfy both. Malformed samples are checked against written expectations alone.
 */
#include "app/core/HtmlText.h"

#include <QTextDocument>

#include <gtest/gtest.h>

using namespace vellumin;

// Server messages used to be shown through QTextDocument; the text stays what it showed, without the
// white space it left at the ends.
TEST(HtmlTextTest, ShowsWhatAPageShows)
{
    // Runs of white space collapse except in preformatted text, and each table cell gets its own
    // line. Title and style content vanish. Entities are decoded after tags are recognised, so an
    // escaped script tag ends up as visible text.
    const struct {
        const char* html;
        const char* text;
    } cases[] = {
        {"<p>The file is <b>damaged</b>.</p>", "The file is damaged."},
        {"Plain words", "Plain words"},
        {"<p>First</p><p>Second</p>", "First\nSecond"},
        {"<div>One<br>Two<br/>Three</div>", "One\nTwo\nThree"},
        {"  lots \n\t of   space  ", "lots of space"},
        {"<ul><li>a</li><li>b</li></ul>", "a\nb"},
        {"5 &lt; 6 &amp;&amp; 7 &gt; 6 &quot;q&quot; it&#39;s &#x263A;", "5 < 6 && 7 > 6 \"q\" it's \u263A"},
        {"<html><head><title>T</title><style>p { color: red }</style></head><body><p>Body</p></body></html>", "Body"},
        {"<p>A <a href=\"https://x.example/?a=1&amp;b=2\">link</a>.</p>", "A link."},
        {"&lt;script&gt;alert(1)&lt;/script&gt;", "<script>alert(1)</script>"},
        {"Can&rsquo;t &eacute;l&egrave;ve &copy; 2024&hellip; &AMP; &Omega;", "Can\u2019t \u00E9l\u00E8ve \u00A9 2024\u2026 & \u03A9"},
        {"<table><tr><td>Name</td><td>Size</td></tr><tr><td>a.mp3</td><td>3 MB</td></tr></table>", "Name\nSize\na.mp3\n3 MB"},
        {"<dl><dt>Term</dt><dd>Meaning</dd></dl>", "Term\nMeaning"},
        {"<pre>line one\n  indented</pre>after", "line one\n  indented\nafter"},
        {"a&nbsp;&nbsp;b<br>c", "a  b\nc"},
    };
    for (const auto& c : cases) {
        const QString html = QString::fromUtf8(c.html);
        EXPECT_EQ(HtmlText::plain(html).toStdString(), c.text) << c.html;
        QTextDocument document;
        document.setHtml(html);
        EXPECT_EQ(HtmlText::plain(html), document.toPlainText().trimmed()) << c.html;
    }
}

TEST(HtmlTextTest, MalformedInputStaysText)
{
    // A "<" followed by a space opens no tag. An unknown entity name, character number 0 and a
    // lone surrogate stand for no character, so they stay as typed.
    EXPECT_EQ(HtmlText::plain(QStringLiteral("a < b and &bogus; &#0; &#xD800;")),
              QStringLiteral("a < b and &bogus; &#0; &#xD800;"));
    EXPECT_EQ(HtmlText::plain(QStringLiteral("<p>unclosed <b>bold")), QStringLiteral("unclosed bold"));
    // QString compares null and empty as equal, so this accepts either.
    EXPECT_EQ(HtmlText::plain(QString()), QString());
}
