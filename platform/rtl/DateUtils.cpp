#include "platform/rtl/DateUtils.h"

#include "platform/rtl/Numbers.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <sys/time.h>

// <chrono> cannot be used here: its C++20 part holds the literal "\u00b5s", which the Shift-JIS
// execution character set cannot encode, so any file including it fails to compile. The calendar
// below is the plain Gregorian rule, checked day by day against the leap-year rule in the tests.

namespace {

constexpr const char* kInvalidDateTime = "日付または時刻の値が正しくありません";
constexpr double kMsPerDay = 86'400'000.0;
constexpr std::int64_t kMsPerDayInt = 86'400'000;
// Days from 0001-01-01 to 1899-12-30, the day TDateTime counts from.
constexpr std::int64_t kDayZeroFromYearOne = 693'593;
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

bool IsLeapYear(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(std::int64_t year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 0001-01-01 to the first day of the year.
std::int64_t DaysBeforeYear(std::int64_t year) {
    const std::int64_t y = year - 1;
    return 365 * y + y / 4 - y / 100 + y / 400;
}

std::int64_t DaysFromYearOne(int year, int month, int day) {
    std::int64_t days = DaysBeforeYear(year);
    for (int m = 1; m < month; ++m)
        days += DaysInMonth(year, m);
    return days + day - 1;
}

struct CivilDate {
    int year;
    int month;
    int day;
};

// The date `days` after 0001-01-01; days must not be negative. Counted from 0000-03-01, so that
// the leap day ends each year and months follow one formula: no loops, only fixed divisions.
CivilDate CivilFromDays(int days) {
    // 32-bit on purpose: 64-bit divisions are library calls on 32-bit Windows.
    const int z = days + 306; // 0001-01-01 is 306 days after 0000-03-01
    const int era = z / 146'097;
    const int dayOfEra = z - era * 146'097;
    const int yearOfEra = (dayOfEra - dayOfEra / 1'460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int monthFromMarch = (5 * dayOfYear + 2) / 153;
    const int day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
    const int month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    return {era * 400 + yearOfEra + (month <= 2 ? 1 : 0), month, day};
}

bool LocalTime(std::time_t time, std::tm& local) {
#ifdef _WIN32
    return localtime_s(&local, &time) == 0;
#else
    return localtime_r(&time, &local) != nullptr;
#endif
}

class SystemClock : public IClock {
public:
    TDateTime Now() const override {
        timeval now{};
        gettimeofday(&now, nullptr);
        const std::time_t seconds = now.tv_sec;
        const int millisecond = static_cast<int>(now.tv_usec / 1000);
        std::tm local{};
        if (!LocalTime(seconds, local)) {
            // No local time to be had: universal time is the nearest thing (1970-01-01 is day 25569).
            return 25'569.0 + (static_cast<double>(seconds) * 1000.0 + millisecond) / kMsPerDay;
        }
        // A leap second shows as the last second of its minute.
        const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
        return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                              local.tm_min, second, millisecond);
    }
};

SystemClock systemClock;
IClock* currentClock = &systemClock;

// Days since 1899-12-30 as one straight line, so that sums and differences hold.
double ToLinearDays(TDateTime dateTime) {
    if (dateTime >= 0) return dateTime;
    const double whole = std::trunc(dateTime);
    return whole + std::fabs(dateTime - whole);
}

TDateTime FromLinearDays(double linear) {
    if (!(linear < 0)) return linear;
    const double whole = std::floor(linear);
    const double timeOfDay = linear - whole;
    // A moment a hair before midnight can round up to a whole day: that is the next midnight.
    if (timeOfDay >= 1.0) return whole + 1.0;
    return whole - timeOfDay;
}

} // namespace

IClock::~IClock() = default;

void SetClock(IClock* clock) {
    currentClock = clock ? clock : &systemClock;
}

TDateTime Now() {
    return currentClock->Now();
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    const bool valid = year >= kFirstYear && year <= kLastYear && month >= 1 && month <= 12 && day >= 1 &&
                       day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
                       minute <= 59 && second >= 0 && second <= 59 && millisecond >= 0 && millisecond <= 999;
    if (!valid) throw EConvertError(kInvalidDateTime);
    const double dayCount = static_cast<double>(DaysFromYearOne(year, month, day) - kDayZeroFromYearOne);
    const double timeOfDay = ((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond;
    const double fraction = timeOfDay / kMsPerDay;
    return dayCount < 0 ? dayCount - fraction : dayCount + fraction;
}

TDateTime AddDays(TDateTime dateTime, double days) {
    return FromLinearDays(ToLinearDays(dateTime) + days);
}

std::string_view TDateTimeFormatter::Format(TDateTime dateTime, TDateTimeChars& out) {
    const std::string_view placeholder(kDateTimePlaceholder);
    if (!std::isfinite(dateTime)) return placeholder;
    const double whole = std::trunc(dateTime);
    // Well beyond the years 1 to 9999 on either side, and small enough for any integer below.
    if (std::fabs(whole) > 4.0e6) return placeholder;
    int days = static_cast<int>(whole) + static_cast<int>(kDayZeroFromYearOne);
    // Rounded half away from zero, as std::round, without a library call.
    const double exact = std::fabs(dateTime - whole) * kMsPerDay;
    int millis = static_cast<int>(exact);
    if (exact - static_cast<double>(millis) >= 0.5) ++millis;
    if (millis >= kMsPerDayInt) {
        // Rounded up to midnight: the time of day always runs forward into the next day.
        ++days;
        millis -= static_cast<int>(kMsPerDayInt);
    }
    if (days < 0 || days >= DaysBeforeYear(kLastYear + 1)) return placeholder;

    auto two = [](char* p, int value) {
        p[0] = static_cast<char>('0' + value / 10 % 10);
        p[1] = static_cast<char>('0' + value % 10);
    };
    if (days != days_ || FormatSettings.DateSeparator != dateSeparator_) {
        const CivilDate date = CivilFromDays(days);
        two(&date_[0], date.year / 100);
        two(&date_[2], date.year % 100);
        date_[4] = FormatSettings.DateSeparator;
        two(&date_[5], date.month);
        date_[7] = FormatSettings.DateSeparator;
        two(&date_[8], date.day);
        date_[10] = ' ';
        days_ = days;
        dateSeparator_ = FormatSettings.DateSeparator;
    }
    std::memcpy(out.data(), date_.data(), date_.size());
    const int seconds = millis / 1000;
    char* p = out.data() + date_.size();
    two(p, seconds / 3600);
    p[2] = FormatSettings.TimeSeparator;
    two(p + 3, seconds / 60 % 60);
    p[5] = FormatSettings.TimeSeparator;
    two(p + 6, seconds % 60);
    return std::string_view(out.data(), out.size());
}

std::string_view FormatDateTimeYmdHms(TDateTime dateTime, TDateTimeChars& out) {
    TDateTimeFormatter formatter;
    return formatter.Format(dateTime, out);
}

AnsiString FormatDateTimeYmdHms(TDateTime dateTime) {
    TDateTimeChars chars;
    return AnsiString(FormatDateTimeYmdHms(dateTime, chars));
}
