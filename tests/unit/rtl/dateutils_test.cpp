/*
 * Checks date values whose whole part counts days from 1899-12-30 and whose fraction is the time
 * of day: encoding them, formatting them, adding days to them and reading them from the clock.
 * Expected values come from fixed tables, from a calendar counted day by day and from the C
 * runtime's time. The tests change state that the whole process shares (the TZ variable, the
 * format settings and the current clock), so each of them puts it back before it ends.
 */
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/SysUtils.h"

#include "platform/headless/Headless.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

namespace {

// Sets TZ for the C runtime and puts the old value back afterwards.
class TimeZoneScope {
public:
    // The old value is copied before setenv, which may invalidate the pointer that getenv
    // returned. The C runtime takes up the new zone at tzset.
    explicit TimeZoneScope(const char* zone) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZoneScope() {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was not set at all, which is not the same as TZ set to an empty text; the
    // destructor then removes the variable.
    std::optional<std::string> saved_;
};

constexpr double kMs = 1.0 / 86'400'000.0;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

} // namespace

// Before day 0 the fraction still counts forward from midnight but carries the sign of the day:
// 06:00 on 1899-12-29 is day -1 and a quarter, so -1.25 and not -0.75.
TEST(EncodeDateTime, CountsDaysFrom18991230AndTheTimeOfDayForward) {
    const struct {
        int y, m, d, h, mi, s, ms;
        double value;
    } cases[] = {
        {1899, 12, 30, 0, 0, 0, 0, 0.0},
        {1900, 1, 1, 0, 0, 0, 0, 2.0},
        {2005, 3, 1, 12, 0, 0, 0, 38412.5},
        {2005, 3, 1, 8, 30, 15, 250, 38412 + (8 * 3600 + 30 * 60 + 15.25) / 86400},
        {1899, 12, 29, 6, 0, 0, 0, -1.25},
        {1, 1, 1, 0, 0, 0, 0, -693593.0},
        {9999, 12, 31, 0, 0, 0, 0, 2958465.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeDateTime(c.y, c.m, c.d, c.h, c.mi, c.s, c.ms), c.value)
            << c.y << "-" << c.m << "-" << c.d;
}

// 1900 is no leap year, as it divides by 100 but not by 400. The lowest int is written as a
// difference because 2147483648 does not fit an int.
TEST(EncodeDateTime, RefusesFieldsOutsideTheCalendar) {
    const int cases[][7] = {
        {2005, 2, 29, 0, 0, 0, 0},
        {1900, 2, 29, 0, 0, 0, 0},
        {0, 1, 1, 0, 0, 0, 0},
        {10000, 1, 1, 0, 0, 0, 0},
        {2005, 13, 1, 0, 0, 0, 0},
        {2005, 0, 1, 0, 0, 0, 0},
        {2005, 1, 32, 0, 0, 0, 0},
        {2005, 1, 1, 24, 0, 0, 0},
        {2005, 1, 1, 0, 60, 0, 0},
        {2005, 1, 1, 0, 0, 60, 0},
        {2005, 1, 1, 0, 0, 0, 1000},
        {2005, 1, 1, -1, 0, 0, 0},
        {2005, -2147483647 - 1, 1, 0, 0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_THROW(EncodeDateTime(c[0], c[1], c[2], c[3], c[4], c[5], c[6]), EConvertError)
            << c[0] << "-" << c[1];
    EXPECT_NO_THROW(EncodeDateTime(2004, 2, 29, 23, 59, 59, 999));
}

// 0.4 ms past 23:59:59.999 rounds back and the seconds are cut to 59; 0.6 ms rounds up to midnight
// and carries into the next year, or past 9999 into the placeholder. -0.25 has day 0 and so reads
// as 06:00 on 1899-12-30, just as 0.25 would. -1.9999999999 is a few microseconds before the end
// of day -1 and rounds to the midnight that starts day 0.
TEST(FormatDateTimeYmdHms, RoundsToTheMillisecondThenCutsTheSeconds) {
    const double lastMsOf2005 = EncodeDateTime(2005, 12, 31, 23, 59, 59, 999);
    const double lastMsOf9999 = EncodeDateTime(9999, 12, 31, 23, 59, 59, 999);
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {EncodeDateTime(2005, 3, 1, 8, 30, 15, 250), "2005/03/01 08:30:15"},
        {EncodeDateTime(2005, 3, 1, 8, 30, 15, 999), "2005/03/01 08:30:15"},
        {lastMsOf2005 + 0.4 * kMs, "2005/12/31 23:59:59"},
        {lastMsOf2005 + 0.6 * kMs, "2006/01/01 00:00:00"},
        {0.0, "1899/12/30 00:00:00"},
        {-1.25, "1899/12/29 06:00:00"},
        {-0.25, "1899/12/30 06:00:00"},
        {-1.9999999999, "1899/12/30 00:00:00"},
        {EncodeDateTime(1, 1, 1, 0, 0, 0, 0), "0001/01/01 00:00:00"},
        {-693593.5, "0001/01/01 12:00:00"},
        {lastMsOf9999, "9999/12/31 23:59:59"},
        {lastMsOf9999 + 0.6 * kMs, kDateTimePlaceholder},
        {-693594.0, kDateTimePlaceholder},
        {2958466.0, kDateTimePlaceholder},
        {1e300, kDateTimePlaceholder},
        {-1e300, kDateTimePlaceholder},
        {kInf, kDateTimePlaceholder},
        {-kInf, kDateTimePlaceholder},
        {kNaN, kDateTimePlaceholder},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTimeYmdHms(c.value), c.text) << c.value;
}

TEST(FormatDateTimeYmdHms, UsesTheUsersSeparators) {
    const TFormatSettings saved = FormatSettings;
    FormatSettings.DateSeparator = '-';
    FormatSettings.TimeSeparator = '.';
    const AnsiString text = FormatDateTimeYmdHms(EncodeDateTime(2005, 3, 1, 8, 30, 15, 250));
    // Put back before the check, so that the tests that follow find the usual separators whatever
    // the result.
    FormatSettings = saved;
    EXPECT_EQ(text, "2005-03-01 08.30.15");
}

TEST(DateTimeFormatter, KeepsNoStaleDateAcrossDaysAndSeparators) {
    // One formatter, as a clock line has, through midnight, back, out of range and a separator change.
    const TDateTime moments[] = {
        EncodeDateTime(2026, 12, 31, 23, 59, 59, 400),
        EncodeDateTime(2027, 1, 1, 0, 0, 0, 0),
        EncodeDateTime(2026, 12, 31, 23, 59, 59, 999) + 0.4 / 86'400'000,
        EncodeDateTime(2027, 1, 1, 0, 0, 0, 0) - 1,
        EncodeDateTime(1899, 12, 29, 6, 0, 0, 0),
        -1e9,
        EncodeDateTime(9999, 12, 31, 23, 59, 59, 0),
        EncodeDateTime(2026, 12, 31, 12, 0, 0, 0),
    };
    // The same formatter and buffer serve every call below, so a date kept from an earlier moment
    // would show as a difference from the plain function.
    TDateTimeFormatter formatter;
    TDateTimeChars chars;
    const TFormatSettings saved = FormatSettings;
    // The second pass starts on 2026-12-31, the very day on which the first one ended. A date
    // remembered by its day alone would therefore keep the old separator.
    for (char separator : {'/', '-'}) {
        FormatSettings.DateSeparator = separator;
        for (TDateTime moment : moments) {
            SCOPED_TRACE(FormatDateTimeYmdHms(moment));
            EXPECT_EQ(formatter.Format(moment, chars), FormatDateTimeYmdHms(moment));
        }
    }
    FormatSettings = saved;
    EXPECT_EQ(formatter.Format(moments[1], chars), "2027/01/01 00:00:00");
}

// Plain addition fails before day 0: -1.25 + 0.5 is -0.75, which reads as 18:00 on 1899-12-30, a
// day late. The right value for 18:00 on 1899-12-29 is -1.75.
TEST(AddDays, MovesThroughTheTimeOfDayAlsoBefore18991230) {
    const struct {
        double start;
        double days;
        const char* text;
    } cases[] = {
        {EncodeDateTime(1899, 12, 30, 3, 0, 0, 0), -0.25, "1899/12/29 21:00:00"},
        {-1.25, 1.0, "1899/12/30 06:00:00"},
        {-1.25, 0.5, "1899/12/29 18:00:00"},
        {-1.25, -0.5, "1899/12/28 18:00:00"},
        {0.0, -1e-300, "1899/12/30 00:00:00"},
        {EncodeDateTime(2005, 3, 1, 8, 30, 15, 250), -1.0, "2005/02/28 08:30:15"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTimeYmdHms(AddDays(c.start, c.days)), c.text) << c.start;
}

TEST(Now, ReadsTheClockThatIsSetAndFallsBackToTheComputers) {
    TFixedClock fixed(38412.25);
    // The clock is a local object, so it has to be replaced before the test returns. The checks
    // are EXPECT and not ASSERT, so a failure cannot skip that.
    SetClock(&fixed);
    EXPECT_EQ(Now(), 38412.25);
    SetClock(nullptr);
    EXPECT_NE(Now(), 38412.25);
}

TEST(Now, TheComputersClockIsLocalTime) {
    // 1970-01-01 is day 25569.
    const auto daysFromTime = [] { return 25'569.0 + static_cast<double>(std::time(nullptr)) / 86'400; };
    double utc = 0;
    double utcExpected = 0;
    double india = 0;
    {
        TimeZoneScope zone("UTC0");
        utc = Now();
        utcExpected = daysFromTime();
    }
    {
        // In TZ the sign is the reverse of the usual one: -5:30 means five and a half hours ahead
        // of UTC.
        TimeZoneScope zone("IST-5:30");
        india = Now();
    }
    // std::time gives whole seconds and the readings are taken one after the other, so they cannot
    // agree exactly.
    const double twoSeconds = 2.0 / 86'400;
    EXPECT_NEAR(utc, utcExpected, twoSeconds);
    EXPECT_NEAR(india - utc, 5.5 / 24, twoSeconds);
}

TEST(EncodeDateTime, EveryDayOfTheYears1To9999FollowsTheDayBefore) {
    const auto isLeap = [](int y) { return y % 400 == 0 || (y % 4 == 0 && y % 100 != 0); };
    // The rule repeats every 400 years: texts are checked over one whole cycle and at the ends.
    const auto checkText = [](int y) { return y <= 401 || (y >= 1890 && y <= 2110) || y >= 9990; };
    const int monthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    double expected = -693'593; // 0001-01-01
    int failures = 0;
    for (int y = 1; y <= 9999; ++y) {
        for (int m = 1; m <= 12; ++m) {
            const int length = m == 2 && isLeap(y) ? 29 : monthLengths[m - 1];
            for (int d = 1; d <= length; ++d, ++expected) {
                const double noon = EncodeDateTime(y, m, d, 12, 0, 0, 0);
                // Noon moves away from zero on both sides: day -1 gives -1.5, day 0 gives 0.5.
                bool same = noon == (expected < 0 ? expected - 0.5 : expected + 0.5);
                char text[32];
                if (checkText(y)) {
                    std::snprintf(text, sizeof text, "%04d/%02d/%02d 12:00:00", y, m, d);
                    same = same && FormatDateTimeYmdHms(noon) == text;
                }
                // Only the first five failures are reported, as one wrong rule could fail on
                // millions of days.
                if (!same && failures++ < 5)
                    ADD_FAILURE() << y << "-" << m << "-" << d << " encoded as " << noon;
            }
        }
    }
    // Also proves that the loop went through the full 3,652,059 days, from -693593 up to this
    // value.
    EXPECT_EQ(expected, 2'958'466); // the day after 9999-12-31
}
