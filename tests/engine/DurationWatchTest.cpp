/*
 * Checks how a duration is read from text and how a watch picks it out of successive entries: a
 * label entry comes first, the next entry gives the value, and a value that reads as nothing
 * leaves the duration unknown until another label and value arrive.
 */
#include "app/engine/DurationWatch.h"

#include <gtest/gtest.h>

using vellumin::DurationWatch;

TEST(DurationWatchTest, ReadsTheValuePieceByPiece)
{
    struct Case {
        const char* text;
        int64_t ms;
    };
    // A piece that is not a plain number counts as zero by itself: "00:01:30 " loses its seconds
    // but keeps its minute, giving 60000.
    const Case cases[] = {
        {"00:03:25.47", 205470}, {"01:02:03.50", 3723500}, {"00:00:30.00", 30000}, {"N/A", 0},
        {"00:00: 30", 0},        {"00:01:30 ", 60000},      {"7", 7000},           {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DurationWatch::parseMilliseconds(QString::fromLatin1(c.text)), c.ms) << c.text;
}

TEST(DurationWatchTest, LabelThenValueAndStartsAgainOnNothing)
{
    DurationWatch watch;
    EXPECT_TRUE(watch.feed(QStringLiteral("    Duration  : a tag that says Duration")));
    EXPECT_TRUE(watch.feed(QStringLiteral("not a time")));
    EXPECT_FALSE(watch.isKnown());
    EXPECT_TRUE(watch.feed(QStringLiteral("  Duration: ")));
    EXPECT_TRUE(watch.feed(QStringLiteral("00:00:30.00")));
    EXPECT_EQ(watch.durationMs(), 30000);
    // Once known, entries are no longer looked at.
    EXPECT_FALSE(watch.feed(QStringLiteral("  Duration: ")));
    EXPECT_FALSE(watch.feed(QStringLiteral("00:00:10.00")));
    EXPECT_EQ(watch.durationMs(), 30000);
}
