/*
 * Checks the texts built from a clock time, a difference from GMT and a map column, each against a
 * table of inputs and expected strings. The clock cases pin the computer's clock for one loop pass
 * and feed Now() to DateTimeText, while the longitude cases pass each column through XtoKeido and
 * its result on to KeidoString. The tables hold ordinary values beside the edges: date changes,
 * rounding, infinities, NaN and the limits of int.
 */
#include "app/ClockTexts.h"

#include "platform/headless/Headless.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

namespace {

// The computer's clock stands still at the given moment while the scope lasts.
class ClockScope {
public:
    // The clock is registered by address, so the destructor has to withdraw it before clock_ is
    // gone.
    explicit ClockScope(TDateTime moment) : clock_(moment) { SetClock(&clock_); }
    ~ClockScope() { SetClock(nullptr); }

private:
    TFixedClock clock_;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
constexpr int kLocalDifference = 9;

} // namespace

TEST(DateTimeText, ShowsTheClockShiftedToTheDifference) {
    // The shifts cross a day, a leap day and a year, and milliseconds are cut, not rounded: 59.999
    // seconds stays 59. Differences that lead to no usable date give the placeholder.
    const struct {
        TDateTime clock;
        double difference;
        const char* text;
    } cases[] = {
        {EncodeDateTime(2005, 3, 1, 8, 30, 15, 250), 9, "2005/03/01 08:30:15"},
        {EncodeDateTime(2005, 3, 1, 8, 30, 15, 250), 0, "2005/02/28 23:30:15"},
        {EncodeDateTime(2005, 3, 1, 8, 30, 15, 250), -5, "2005/02/28 18:30:15"},
        {EncodeDateTime(2005, 3, 1, 8, 30, 15, 250), 5.5, "2005/03/01 05:00:15"},
        {EncodeDateTime(2005, 3, 1, 8, 30, 15, 250), 12.75, "2005/03/01 12:15:15"},
        {EncodeDateTime(2004, 3, 1, 8, 30, 15, 0), 0, "2004/02/29 23:30:15"},
        {EncodeDateTime(2005, 1, 1, 3, 0, 0, 0), -5, "2004/12/31 13:00:00"},
        {EncodeDateTime(2005, 3, 1, 8, 30, 59, 999), 9, "2005/03/01 08:30:59"},
        {EncodeDateTime(1899, 12, 30, 3, 0, 0, 0), 3, "1899/12/29 21:00:00"},
        {EncodeDateTime(2005, 3, 1, 8, 30, 15, 250), 1e9, kDateTimePlaceholder},
        {EncodeDateTime(2005, 3, 1, 8, 30, 15, 250), -1e9, kDateTimePlaceholder},
        {EncodeDateTime(2005, 3, 1, 8, 30, 15, 250), kNaN, kDateTimePlaceholder},
        {EncodeDateTime(2005, 3, 1, 8, 30, 15, 250), kInf, kDateTimePlaceholder},
        {EncodeDateTime(2005, 3, 1, 8, 30, 15, 250), -kInf, kDateTimePlaceholder},
    };
    for (const auto& c : cases) {
        ClockScope clock(c.clock);
        EXPECT_EQ(DateTimeText(Now(), c.difference, kLocalDifference), c.text)
            << c.clock << " " << c.difference;
    }
}

TEST(DifferenceString, WritesSignHoursAndMinutes) {
    // Minutes are the fraction times 60, rounded with halves going to the even number: 0.125 is
    // 7.5 and gives 08, 0.375 is 22.5 and gives 22. The hours may outgrow 32 bits, and infinities
    // keep their sign.
    const struct {
        double difference;
        const char* text;
    } cases[] = {
        {9, "(GMT＋09:00)"},
        {0, "(GMT±00:00)"},
        {-0.0, "(GMT±00:00)"},
        {-5, "(GMT－05:00)"},
        {5.5, "(GMT＋05:30)"},
        {-3.5, "(GMT－03:30)"},
        {5.75, "(GMT＋05:45)"},
        {10, "(GMT＋10:00)"},
        {139.0 / 15, "(GMT＋09:16)"},
        {-179.0 / 15, "(GMT－11:56)"},
        {180.0 / 15, "(GMT＋12:00)"},
        {0.125, "(GMT＋00:08)"},
        {0.375, "(GMT＋00:22)"},
        {100, "(GMT＋100:00)"},
        {9.995, "(GMT＋09:60)"},
        {4294967296.25, "(GMT＋4294967296:15)"},
        {-2147483648.5, "(GMT－2147483648:30)"},
        {1e20, "(GMT＋100000000000000000000:00)"},
        {kInf, "(GMT＋--:--)"},
        {-kInf, "(GMT－--:--)"},
        {kNaN, "(GMT--:--)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DifferenceString(c.difference), c.text) << c.difference;
}

TEST(DifferenceString, HugeDifferenceShowsEveryDigitOfItsWholePart) {
    const AnsiString text = DifferenceString(1e300);
    const AnsiString head = "(GMT＋1000000000000000052504760255204420248704468581108159154915854115511802";
    const AnsiString tail = "865459400540160:00)";
    // Sizes count bytes, and the wide plus sign takes more than one, so the prefix is measured and
    // not counted by hand. This must hold first, or the subtraction for the tail could wrap.
    ASSERT_EQ(text.size(), AnsiString("(GMT＋").size() + 301 + AnsiString(":00)").size());
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST(XtoKeidoAndKeidoString, TurnAMapColumnIntoALongitudeText) {
    // Column 167 is longitude 0. Past 180 one turn is taken off: 348 - 167 = 181 becomes -179.
    // Only one turn is ever taken, so 708 gives 181, which has no text, and columns near INT_MIN
    // stop at INT_MIN instead of overflowing.
    const struct {
        int x;
        int keido;
        const char* text;
    } cases[] = {
        {0, -167, "西経 167 度"},
        {166, -1, "西経 1 度"},
        {167, 0, "経度 0 度"},
        {168, 1, "東経 1 度"},
        {305, 138, "東経 138 度"},
        {346, 179, "東経 179 度"},
        {347, 180, "日付変更線"},
        {348, -179, "西経 179 度"},
        {359, -168, "西経 168 度"},
        {527, 0, "経度 0 度"},
        {-13, -180, ""},
        {708, 181, ""},
        {INT_MAX, INT_MAX - 527, ""},
        {INT_MIN, INT_MIN, ""},
        {INT_MIN + 167, INT_MIN, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XtoKeido(c.x), c.keido) << c.x;
        EXPECT_EQ(KeidoString(XtoKeido(c.x)), c.text) << c.x;
    }
    EXPECT_EQ(KeidoString(-75), "西経 75 度");
}
