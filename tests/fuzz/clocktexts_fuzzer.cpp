// The clock-line texts for any clock reading, GMT difference and local difference: never an
// exception, and always text of the documented shape.
#include "app/ClockTexts.h"
#include "platform/rtl/DateUtils.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char* what, const AnsiString& text) {
    std::fprintf(stderr, "clocktexts_fuzzer: %s: \"%s\"\n", what, text.c_str());
    std::abort();
}

// Cuts the next value off the front of the input and moves data and size past it. Input that runs
// short leaves the remaining bytes zero: with 12 bytes, the first double takes 8, the second gets
// 4 and four zeros, and the integer after them is 0. The copy also spares the input from having to
// be aligned.
template <typename T> T Take(const std::uint8_t*& data, std::size_t& size) {
    T value{};
    const std::size_t n = size < sizeof value ? size : sizeof value;
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

// An empty text is not a number here, so a missing field fails like one with a letter in it.
bool IsDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Checks neither digits nor overflow: callers pass two or four characters that IsDigits has
// accepted. Hours can be far longer and go through strtod instead.
int Number(std::string_view text) {
    int value = 0;
    for (char c : text)
        value = value * 10 + (c - '0');
    return value;
}

// "yyyy/mm/dd hh:mm:ss" holding a real date and time, or the placeholder.
void CheckDateTimeText(const AnsiString& text) {
    if (text == kDateTimePlaceholder) return;
    if (text.size() != 19) Fail("date and time text of the wrong length", text);
    const std::string_view t(text);
    if (t[4] != '/' || t[7] != '/' || t[10] != ' ' || t[13] != ':' || t[16] != ':')
        Fail("separators out of place", text);
    const std::string_view fields[] = {t.substr(0, 4),  t.substr(5, 2),  t.substr(8, 2),
                                       t.substr(11, 2), t.substr(14, 2), t.substr(17, 2)};
    for (std::string_view f : fields)
        if (!IsDigits(f)) Fail("a field that is not digits", text);
    const int year = Number(fields[0]), month = Number(fields[1]), day = Number(fields[2]);
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested before it indexes kDays, and the leap day is added as a bool: February
    // 2000 allows 29 days, February 1900 only 28.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1] + (month == 2 && leap))
        Fail("not a calendar date", text);
    if (Number(fields[3]) > 23 || Number(fields[4]) > 59 || Number(fields[5]) > 59)
        Fail("not a time of day", text);
}

// The bytes between "(GMT" and the hours: the sign.
std::string_view SignOf(std::string_view text) {
    // Walks back from the last colon over digits and the dashes of "--", but not into the four
    // characters of "(GMT". In "(GMT+09:00)" the colon is at 7 and the walk stops at 5, which
    // leaves "+". The text must hold a colon, and a sign written as an ASCII '-' would be counted
    // with the hours.
    std::size_t hours = text.rfind(':');
    while (hours > 4 && (IsDigits(text.substr(hours - 1, 1)) || text[hours - 1] == '-'))
        --hours;
    return text.substr(4, hours - 4);
}

void CheckDifferenceString(double difference) {
    const AnsiString text = DifferenceString(difference);
    const std::string_view t(text);
    if (!t.starts_with("(GMT") || !t.ends_with(")")) Fail("not enclosed in (GMT and )", text);
    const std::size_t colon = t.rfind(':');
    if (colon == std::string_view::npos) Fail("no colon", text);
    const std::string_view minutes = t.substr(colon + 1, t.size() - colon - 2);
    const std::string_view sign = SignOf(t);
    const std::string_view hours = t.substr(4 + sign.size(), colon - 4 - sign.size());

    if (!std::isfinite(difference)) {
        if (hours != "--" || minutes != "--") Fail("a value that is not finite shows numbers", text);
    } else {
        // Minutes of 60 pass because the hours are held to the truncated value below: 5.999 must
        // show 05 hours, so minutes rounded up have no hour to carry into.
        if (minutes.size() != 2 || !IsDigits(minutes) || Number(minutes) > 60) Fail("minutes", text);
        if (hours.size() < 2 || !IsDigits(hours) || (hours.size() > 2 && hours[0] == '0'))
            Fail("hours not at least two digits", text);
        // The digits are the exact whole part, however large.
        if (std::strtod(AnsiString(hours).c_str(), nullptr) != std::trunc(std::fabs(difference)))
            Fail("hours are not the whole part", text);
    }

    // The sign is the one every value of that kind gets; NaN has none.
    static const AnsiString plus = AnsiString(SignOf(DifferenceString(1.0)));
    static const AnsiString zero = AnsiString(SignOf(DifferenceString(0.0)));
    static const AnsiString minus = AnsiString(SignOf(DifferenceString(-1.0)));
    // NaN compares false both times and lands on minus, but the next line then asks for an empty
    // sign and leaves expected unused. Negative zero equals 0 and takes the sign of zero.
    const AnsiString& expected = difference > 0 ? plus : difference == 0 ? zero : minus;
    if (std::isnan(difference) ? !sign.empty() : sign != expected) Fail("wrong sign", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The order of these reads is the input layout, 8, 8 and 4 bytes; changing it gives saved
    // inputs another meaning.
    const double now = Take<double>(data, size);
    const double difference = Take<double>(data, size);
    const int localDifference = Take<std::int32_t>(data, size);

    const AnsiString text = DateTimeText(now, difference, localDifference);
    CheckDateTimeText(text);
    // Well inside the years 1 to 9999 a shift of at most a day always shows a date.
    const double shift = difference / 24.0 - localDifference / 24.0;
    // A difference of -12 against a local 9 shifts by -0.875 days and is checked; against a local
    // 13 it is over a day and is not. NaN in either double fails a comparison and skips the check.
    if (now > -693'591.0 && now < 2'958'463.0 && std::fabs(shift) <= 1.0 && text == kDateTimePlaceholder)
        Fail("placeholder for a moment in range", text);
    // The clock itself at the local difference.
    if (DateTimeText(now, localDifference, localDifference) != FormatDateTimeYmdHms(now))
        Fail("the local difference moves the clock", text);
    CheckDateTimeText(FormatDateTimeYmdHms(now));

    CheckDifferenceString(difference);
    // The clock value serves as a second difference, so one input tries two unrelated doubles.
    CheckDifferenceString(now);
    return 0;
}
