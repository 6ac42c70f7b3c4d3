#pragma once
// Dates and times of the run-time library, and the clock the program reads.
#include "AnsiString.h"

#include <array>
#include <string_view>

// Days since 1899-12-30 00:00; the fraction is the time of day. Before that day the whole part
// counts days back and the fraction still counts the time of day forward: -1.25 is 1899-12-29 06:00.
using TDateTime = double;

class IClock {
public:
    virtual ~IClock();
    virtual TDateTime Now() const = 0;
};

// The clock Now() reads; not owned. nullptr goes back to the computer's clock.
void SetClock(IClock* clock);

// The current local date and time to the millisecond (the C runtime's local time, TZ respected).
TDateTime Now();

// Years 1 to 9999, a real calendar date, 0-23:0-59:0-59.0-999; throws EConvertError otherwise.
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond);

// The moment `days` later (earlier when negative), also across 1899-12-30 where plain addition
// would go the wrong way through the time of day.
TDateTime AddDays(TDateTime dateTime, double days);

// Shown for a moment outside the years 1 to 9999, or for NaN and infinities (docs/behaviour.md).
inline constexpr const char* kDateTimePlaceholder = "----/--/-- --:--:--";

// "yyyy/mm/dd hh:mm:ss" with FormatSettings' date and time separators: rounded to the nearest
// millisecond, then shown with the seconds cut off.
AnsiString FormatDateTimeYmdHms(TDateTime dateTime);
// The same into out, without allocating: the clock lines make three of these five times a second.
using TDateTimeChars = std::array<char, 19>;
std::string_view FormatDateTimeYmdHms(TDateTime dateTime, TDateTimeChars& out);

// The same, keeping the text of the last date it made: a clock line's date changes once a day.
class TDateTimeFormatter {
public:
    std::string_view Format(TDateTime dateTime, TDateTimeChars& out);

private:
    int days_ = -1;
    char dateSeparator_ = '\0';
    std::array<char, 11> date_{}; // "yyyy/mm/dd "
};
