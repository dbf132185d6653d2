/*
 * Checks that times written as text and read back name the same local second. One table feeds
 * ParseTimeText several date layouts and compares the result with LocalSeconds, a second test
 * sends TimeText's output back through the parser, and a third lists near misses that must give no
 * value.
 */
#include "game/state/time_text.h"

#include <gtest/gtest.h>

#include "engine/platform/clock.h"
#include "game_fixture.h"

using game::ParseTimeText;
using game::TimeText;
using game_test::LocalSeconds;

TEST(TimeText, EveryAcceptedFormReadsBackToTheSecond) {
    struct Case {
        const char* text;
        engine::LocalDateTime expected;
    };
    // The separator and the AM/PM mark decide the field order: 12/22/2026 with PM is month first,
    // while 22/12/2026 without a mark is day first. On the 12-hour clock 12 AM is hour 0 and 12:30
    // PM stays hour 12.
    const Case cases[] = {
        {"2026-12-22 19:05:09", {2026, 12, 22, 19, 5, 9}},   {"  2026-12-22 19:05:09\n", {2026, 12, 22, 19, 5, 9}},
        {"12/22/2026 7:05:09 PM", {2026, 12, 22, 19, 5, 9}}, {"12/22/2026 07:05:09 pm", {2026, 12, 22, 19, 5, 9}},
        {"1/2/2026 12:00:00 AM", {2026, 1, 2, 0, 0, 0}},     {"1/2/2026 12:30:00 PM", {2026, 1, 2, 12, 30, 0}},
        {"1/2/2026 11:59:59 PM", {2026, 1, 2, 23, 59, 59}},  {"22.12.2026 19:05:09", {2026, 12, 22, 19, 5, 9}},
        {"2.1.2026 0:00:00", {2026, 1, 2, 0, 0, 0}},         {"22/12/2026 19:05:09", {2026, 12, 22, 19, 5, 9}},
        {"02/01/2026 19:05:09", {2026, 1, 2, 19, 5, 9}},  // a slash without AM/PM is day first
        {"29.02.2028 23:59:59", {2028, 2, 29, 23, 59, 59}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto e = c.expected;
        // An empty result never equals a number, so a refused text fails here as a mismatch.
        EXPECT_EQ(ParseTimeText(c.text), LocalSeconds(e.year, e.month, e.day, e.hour, e.minute, e.second));
    }
}

TEST(TimeText, WrittenTimesParseBackExactly) {
    for (int64_t t : {LocalSeconds(2026, 1, 1, 0, 0, 0), LocalSeconds(2026, 6, 15, 12, 34, 56),
                      LocalSeconds(2031, 12, 31, 23, 59, 59), LocalSeconds(2000, 2, 29, 7, 8, 9)}) {
        std::string text = TimeText(t);
        // Nineteen is four year digits, five two-digit fields and five separators, so 29 February
        // 2000 at 7:08:09 must come out zero-padded.
        EXPECT_EQ(text.size(), 19u) << text;
        EXPECT_EQ(ParseTimeText(text), t) << text;
    }
}

TEST(TimeText, GarbageDoesNotParse) {
    for (const char* text : {
             "",
             "   ",
             "garbage",
             "2026-12-22",
             "19:05:09",
             "2026-12-22T19:05:09",
             "2026-13-01 00:00:00",
             "2026-04-31 10:00:00",
             "2026-02-29 10:00:00",
             "2026-12-22 24:00:00",
             "2026-12-22 19:60:00",
             "2026-12-22 19:05:09 extra",
             "12/22/2026 13:05:09 PM",
             "12/22/2026 0:05:09 AM",
             "12/22/2026 7:05:09 XM",
             "22/12/2026 7:05:09 PM",  // month 22
             "12/22/2026 19:05:09",    // day-first, month 22
             "22.12.26 19:05:09",
             "22..2026 19:05:09",
             "22.12.2026 19:5:09",
             "-1-12-22 19:05:09",
             "12/22/2026 7:05:09 PMX",
             "99999-12-22 19:05:09",
         }) {
        EXPECT_FALSE(ParseTimeText(text).has_value()) << '"' << text << '"';
    }
}
