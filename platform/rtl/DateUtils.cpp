#include "platform/rtl/DateUtils.h"

#include "platform/rtl/Numbers.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>
#include <cstdint>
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
    std::int64_t year;
    int month;
    int day;
};

// The date `days` after 0001-01-01; days must not be negative.
CivilDate CivilFromDays(std::int64_t days) {
    std::int64_t year = days * 400 / 146'097 + 1; // 146097 days in 400 years; off by at most one
    while (DaysBeforeYear(year + 1) <= days)
        ++year;
    while (DaysBeforeYear(year) > days)
        --year;
    std::int64_t dayOfYear = days - DaysBeforeYear(year);
    int month = 1;
    while (dayOfYear >= DaysInMonth(year, month))
        dayOfYear -= DaysInMonth(year, month++);
    return {year, month, static_cast<int>(dayOfYear) + 1};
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

std::string_view FormatDateTimeYmdHms(TDateTime dateTime, TDateTimeChars& out) {
    const std::string_view placeholder(kDateTimePlaceholder);
    if (!std::isfinite(dateTime)) return placeholder;
    const double whole = std::trunc(dateTime);
    // Well beyond the years 1 to 9999 on either side, and small enough for any integer below.
    if (std::fabs(whole) > 4.0e6) return placeholder;
    std::int64_t days = static_cast<std::int64_t>(whole) + kDayZeroFromYearOne;
    std::int64_t millis = static_cast<std::int64_t>(std::round(std::fabs(dateTime - whole) * kMsPerDay));
    if (millis >= kMsPerDayInt) {
        // Rounded up to midnight: the time of day always runs forward into the next day.
        ++days;
        millis -= kMsPerDayInt;
    }
    if (days < 0 || days >= DaysBeforeYear(kLastYear + 1)) return placeholder;
    const CivilDate date = CivilFromDays(days);
    const std::int64_t seconds = millis / 1000;
    char* p = out.data();
    auto two = [&p](std::int64_t value) {
        *p++ = static_cast<char>('0' + value / 10 % 10);
        *p++ = static_cast<char>('0' + value % 10);
    };
    two(date.year / 100);
    two(date.year % 100);
    *p++ = FormatSettings.DateSeparator;
    two(date.month);
    *p++ = FormatSettings.DateSeparator;
    two(date.day);
    *p++ = ' ';
    two(seconds / 3600);
    *p++ = FormatSettings.TimeSeparator;
    two(seconds / 60 % 60);
    *p++ = FormatSettings.TimeSeparator;
    two(seconds % 60);
    return std::string_view(out.data(), out.size());
}

AnsiString FormatDateTimeYmdHms(TDateTime dateTime) {
    TDateTimeChars chars;
    return AnsiString(FormatDateTimeYmdHms(dateTime, chars));
}
