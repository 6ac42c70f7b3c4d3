#include "platform/rtl/Numbers.h"

#include "platform/rtl/SysUtils.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>

TFormatSettings FormatSettings;

namespace {

#ifdef _WIN32
constexpr auto kStrToD = &__mingw_strtod;
#else
constexpr auto kStrToD = &std::strtod;
#endif

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view SkipLeadingBlanks(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    return s.substr(i);
}

std::string_view TrimBlanks(std::string_view s) {
    s = SkipLeadingBlanks(s);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

std::optional<int> ParseHex(std::string_view digits) {
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t pattern = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pattern, 16);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return static_cast<int>(pattern); // two's complement since C++20
}

std::optional<int> ParseInt(std::string_view s) {
    s = SkipLeadingBlanks(s);
    if (s.starts_with('$') || s.starts_with('x') || s.starts_with('X')) return ParseHex(s.substr(1));
    if (s.starts_with("0x") || s.starts_with("0X")) return ParseHex(s.substr(2));
    bool negative = false;
    if (s.starts_with('+') || s.starts_with('-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    for (char c : s)
        if (!IsDigit(c)) return std::nullopt;
    std::uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    if (magnitude > limit) return std::nullopt;
    const std::int64_t value =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    return static_cast<int>(value);
}

// 5^k for k up to 15 as its inverse modulo 2^64 (5^k is odd) and the largest quotient by it: the
// test for a multiple of 5^k without a division, which on a 32-bit target is a library call.
struct TFivePower {
    std::uint64_t inverse, largestQuotient;
};
constexpr auto kFivePowers = [] {
    std::array<TFivePower, 16> powers{};
    std::uint64_t inverse = 1, power = 1;
    for (TFivePower& p : powers) {
        p = {inverse, ~std::uint64_t{0} / power};
        inverse *= 0xCCCCCCCCCCCCCCCDu; // the inverse of 5
        power *= 5;
    }
    return powers;
}();

std::optional<double> ParseFloat(std::string_view s) {
    s = TrimBlanks(s);
    const char separator = FormatSettings.DecimalSeparator;
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';

    std::string_view whole;
    std::string_view fraction;
    bool hasSeparator = false;
    std::size_t start = i;
    while (i < s.size() && IsDigit(s[i]))
        ++i;
    whole = s.substr(start, i - start);
    // '.' as well as the user's separator: city files always write '.' (docs/behaviour.md).
    if (i < s.size() && (s[i] == '.' || s[i] == separator)) {
        hasSeparator = true;
        start = ++i;
        while (i < s.size() && IsDigit(s[i]))
            ++i;
        fraction = s.substr(start, i - start);
    }
    if (whole.empty() && fraction.empty() && !hasSeparator) return std::nullopt;

    bool negativeExponent = false;
    std::string_view exponent;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) negativeExponent = s[i++] == '-';
        start = i;
        while (i < s.size() && IsDigit(s[i]))
            ++i;
        exponent = s.substr(start, i - start);
    }
    if (i != s.size()) return std::nullopt;

    // Whole, half and quarter hours, as city files hold them, are binary fractions: an integer
    // times a power of two, exact, with no rounding to get right. Anything else goes to strtod.
    if (exponent.empty() && whole.size() + fraction.size() <= 15) {
        std::uint64_t digits = 0;
        for (char c : whole)
            digits = digits * 10 + static_cast<unsigned>(c - '0');
        for (char c : fraction)
            digits = digits * 10 + static_cast<unsigned>(c - '0');
        // A multiple of 5^k times the inverse of 5^k is its quotient; anything else gives more.
        const TFivePower& five = kFivePowers[fraction.size()];
        const std::uint64_t quotient = digits * five.inverse;
        if (quotient <= five.largestQuotient) {
            const double value =
                static_cast<double>(quotient) / static_cast<double>(std::uint64_t{1} << fraction.size());
            return negative ? -value : value;
        }
    }

    // Rebuilt in the one form from_chars reads, whatever separator the user has.
    AnsiString text;
    text.reserve(s.size() + 8);
    if (negative) text += '-';
    text += whole.empty() ? std::string_view("0") : whole;
    text += '.';
    text += fraction;
    text += negativeExponent ? "e-" : "e+";
    text += exponent.empty() ? std::string_view("0") : exponent;

    // strtod rounds correctly (glibc; MinGW-w64's own, not msvcrt's) and reads the C locale's '.',
    // which the program never changes.
    char* end = nullptr;
    const double value = kStrToD(text.c_str(), &end);
    if (end != text.data() + text.size()) return std::nullopt;
    if (std::isfinite(value)) return value; // what is too small reads as zero
    return std::nullopt;
}

} // namespace

bool TryStrToInt(std::string_view s, int& value) {
    const std::optional<int> parsed = ParseInt(s);
    if (parsed) value = *parsed;
    return parsed.has_value();
}

int StrToInt(std::string_view s) {
    const std::optional<int> parsed = ParseInt(s);
    if (!parsed) throw EConvertError(Format(Msg::kNotInteger, {s}));
    return *parsed;
}

bool TryStrToFloat(std::string_view s, double& value) {
    const std::optional<double> parsed = ParseFloat(s);
    if (parsed) value = *parsed;
    return parsed.has_value();
}

double StrToFloat(std::string_view s) {
    const std::optional<double> parsed = ParseFloat(s);
    if (!parsed) throw EConvertError(Format(Msg::kNotFloat, {s}));
    return *parsed;
}

AnsiString IntToStr(std::int64_t value) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return AnsiString(buffer, end);
}

AnsiString FormatZeroPadded(int value, int digits) {
    const std::int64_t wide = value;
    AnsiString magnitude = IntToStr(wide < 0 ? -wide : wide);
    const int length = static_cast<int>(magnitude.size());
    if (length < digits) magnitude.insert(0, static_cast<std::size_t>(digits - length), '0');
    return wide < 0 ? "-" + magnitude : magnitude;
}

double RoundHalfEven(double value) {
    // From 2^52 on every double is whole; NaN fails the comparison and comes back as it is.
    if (!(std::fabs(value) < 4503599627370496.0)) return value;
    double rounded = std::round(value); // ties away from zero, independent of the rounding mode
    if (std::fabs(rounded - value) == 0.5 && std::fmod(rounded, 2.0) != 0.0)
        rounded = std::copysign(std::fabs(rounded) - 1.0, value);
    return rounded;
}
