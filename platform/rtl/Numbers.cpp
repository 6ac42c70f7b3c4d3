#include "platform/rtl/Numbers.h"

#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

TFormatSettings FormatSettings;

namespace {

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

// A decimal held digit by digit and halved or doubled exactly until it shows the double nearest to
// it, ties to even: correct for any length, in little code, where the C library's reader is either
// 23 KB in the exe (MinGW-w64's) or not correctly rounded (msvcrt's).
class TExactDecimal {
public:
    TExactDecimal(std::string_view whole, std::string_view fraction, bool negativeExponent,
                  std::string_view exponent) {
        // Counted wide: a text of millions of digits may still be an ordinary number.
        long long point = static_cast<long long>(whole.size());
        auto take = [&](char c) {
            if (count_ == 0 && c == '0')
                --point; // a leading zero only moves the point
            else if (count_ < kMaxDigits)
                digits_[count_++] = static_cast<std::uint8_t>(c - '0');
            else if (c != '0')
                truncated_ = true;
        };
        for (char c : whole)
            take(c);
        for (char c : fraction)
            take(c);
        Trim();
        long long power = 0; // beyond any text's length, it saturates
        for (char c : exponent)
            if (power < 1'000'000'000'000'000) power = power * 10 + (c - '0');
        point += negativeExponent ? -power : power;
        // Far beyond a double's reach either way, the point's exact place no longer matters.
        point_ = static_cast<int>(std::clamp(point, -100'000LL, 100'000LL));
    }

    // Nothing when it is too large for a double; zero of its sign when too small.
    std::optional<double> ToDouble(bool negative) {
        std::uint64_t bits = 0;
        if (count_ != 0 && point_ > 310) return std::nullopt;
        if (count_ != 0 && point_ >= -330) {
            constexpr int kBias = -1023;
            // 2^n below 10^i, so that no step overshoots [0.5, 1); 2^27 below 10^9 for the rest.
            constexpr int kPowers[] = {1, 3, 6, 9, 13, 16, 19, 23, 26};
            constexpr int kPowerCount = sizeof kPowers / sizeof kPowers[0];
            int exponent = 0;
            // Into [0.5, 1), then the binary exponent of [1, 2).
            while (point_ > 0) {
                const int n = point_ >= kPowerCount ? 27 : kPowers[point_];
                Shift(-n);
                exponent += n;
            }
            while (point_ < 0 || (point_ == 0 && digits_[0] < 5)) {
                const int n = -point_ >= kPowerCount ? 27 : kPowers[-point_];
                Shift(n);
                exponent -= n;
            }
            --exponent;
            if (exponent < kBias + 1) { // subnormal: the exponent stays, the mantissa shrinks
                const int n = kBias + 1 - exponent;
                Shift(-n);
                exponent += n;
            }
            if (exponent - kBias >= 0x7FF) return std::nullopt;
            Shift(53);
            std::uint64_t mantissa = RoundedInteger();
            if (mantissa == std::uint64_t{1} << 53) {
                mantissa >>= 1;
                if (++exponent - kBias >= 0x7FF) return std::nullopt;
            }
            if ((mantissa & std::uint64_t{1} << 52) == 0) exponent = kBias;
            bits = (mantissa & ((std::uint64_t{1} << 52) - 1)) | static_cast<std::uint64_t>(exponent - kBias)
                                                                     << 52;
        }
        if (negative) bits |= std::uint64_t{1} << 63;
        return std::bit_cast<double>(bits);
    }

private:
    // More digits than any double needs to round right; a dropped non-zero digit is remembered.
    static constexpr int kMaxDigits = 800;
    // A digit times 2^28 plus the carry stays below 2^32: 32-bit arithmetic throughout, as a 64-bit
    // division is a library call on a 32-bit target.
    static constexpr int kMaxShift = 28;

    void Trim() {
        while (count_ > 0 && digits_[count_ - 1] == 0)
            --count_;
    }

    void Shift(int k) {
        for (; k > kMaxShift; k -= kMaxShift)
            ShiftLeft(kMaxShift);
        for (; k < -kMaxShift; k += kMaxShift)
            ShiftRight(kMaxShift);
        if (k > 0) ShiftLeft(k);
        if (k < 0) ShiftRight(-k);
    }

    void ShiftRight(int k) {
        int read = 0, written = 0;
        std::uint32_t n = 0;
        for (; n >> k == 0; ++read) {
            if (read >= count_) {
                if (n == 0) {
                    count_ = 0;
                    return;
                }
                while (n >> k == 0) {
                    n *= 10;
                    ++read;
                }
                break;
            }
            n = n * 10 + digits_[read];
        }
        point_ -= read - 1;
        const std::uint32_t mask = (std::uint32_t{1} << k) - 1;
        for (; read < count_; ++read) {
            const auto digit = static_cast<std::uint8_t>(n >> k);
            n &= mask;
            digits_[written++] = digit;
            n = n * 10 + digits_[read];
        }
        while (n > 0) {
            const auto digit = static_cast<std::uint8_t>(n >> k);
            n &= mask;
            if (written < kMaxDigits)
                digits_[written++] = digit;
            else if (digit > 0)
                truncated_ = true;
            n *= 10;
        }
        count_ = written;
        Trim();
    }

    void ShiftLeft(int k) {
        // Written from the last digit backwards; 2^28 adds at most 9 digits in front.
        std::uint8_t shifted[kMaxDigits + 9];
        int written = kMaxDigits + 9;
        std::uint32_t n = 0;
        for (int read = count_ - 1; read >= 0; --read) {
            n += static_cast<std::uint32_t>(digits_[read]) << k;
            shifted[--written] = static_cast<std::uint8_t>(n % 10);
            n /= 10;
        }
        for (; n > 0; n /= 10)
            shifted[--written] = static_cast<std::uint8_t>(n % 10);
        const int produced = kMaxDigits + 9 - written;
        point_ += produced - count_;
        count_ = produced < kMaxDigits ? produced : kMaxDigits;
        for (int i = count_; i < produced; ++i)
            if (shifted[written + i] != 0) truncated_ = true;
        std::memcpy(digits_, shifted + written, static_cast<std::size_t>(count_));
        Trim();
    }

    // The whole part, rounded half to even; a half that hides dropped digits rounds up.
    std::uint64_t RoundedInteger() const {
        std::uint64_t n = 0;
        int i = 0;
        for (; i < point_ && i < count_; ++i)
            n = n * 10 + digits_[i];
        for (; i < point_; ++i)
            n *= 10;
        if (point_ >= 0 && point_ < count_) {
            const bool half = digits_[point_] == 5 && point_ + 1 == count_;
            if (half ? truncated_ || (point_ > 0 && digits_[point_ - 1] % 2 != 0) : digits_[point_] >= 5) ++n;
        }
        return n;
    }

    std::uint8_t digits_[kMaxDigits]; // 0.d0 d1 d2 ... times 10^point_
    int count_ = 0;
    int point_ = 0;
    bool truncated_ = false;
};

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
    // times a power of two, exact, with no rounding to get right. Anything else is read digit by digit.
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

    return TExactDecimal(whole, fraction, negativeExponent, exponent).ToDouble(negative);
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
