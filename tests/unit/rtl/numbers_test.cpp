/*
 * Checks the conversions between text and numbers, zero padding and half-even rounding, mostly by
 * running tables of literal inputs through them. Where the last bit matters, the expected double
 * comes from strtod and is compared by its bytes. Refused inputs are checked twice: the Try form
 * must return false and leave its output alone, the throwing form must carry the right message.
 * The decimal separator and the floating-point rounding mode are shared state, so the tests that
 * change them put them back before the next test runs.
 */
#include "platform/rtl/Numbers.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Copies the whole of FormatSettings and writes it back on destruction, so a changed separator
// cannot leak into later tests, even when a test leaves early.
class DecimalSeparatorScope {
public:
    explicit DecimalSeparatorScope(char separator) : saved_(FormatSettings) {
        FormatSettings.DecimalSeparator = separator;
    }
    ~DecimalSeparatorScope() { FormatSettings = saved_; }

private:
    TFormatSettings saved_;
};

// Turns the outcome of a call into text that can be compared. A conversion that wrongly succeeds
// yields "no error" and so fails the comparison, while an exception of another type passes through
// to the test framework.
template <class Conversion> AnsiString ConvertErrorMessage(Conversion conversion) {
    try {
        conversion();
    } catch (const EConvertError& e) {
        return e.Message();
    }
    return "no error";
}

} // namespace

// Hexadecimal takes the prefix $, x or 0x, and its digits fill the 32 bits of an int as a pattern:
// $80000000 is INT_MIN and $FFFFFFFF is -1. Decimal text has no such wrap; 2147483648 is refused
// in the next test.
TEST(StrToInt, ReadsDecimalAndHexadecimalForms) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"0", 0},
        {"169", 169},
        {"  169", 169},
        {"+9", 9},
        {"-5", -5},
        {"007", 7},
        {"000000000000000000012", 12},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"$A9", 169},
        {"xff", 255},
        {"X10", 16},
        {" 0x1f", 31},
        {"0X7FFFFFFF", INT_MAX},
        {"$80000000", INT_MIN},
        {"$FFFFFFFF", -1},
        {"$00000001", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
        // No case in the table has the value 12345, so a call that returned true without storing
        // its result would show up.
        int value = 12345;
        EXPECT_TRUE(TryStrToInt(c.text, value)) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

// Blanks may lead but not follow, and a tab counts as no blank. A sign and a hexadecimal prefix
// exclude each other in either order, and nine hexadecimal digits are too many even though leading
// zeros in decimal are not limited.
TEST(StrToInt, RefusesEverythingElseWithTheConversionError) {
    const char* cases[] = {
        "",    " ",    "169 ", "1 6",        "2147483648", "-2147483649", "99999999999999999999",
        "$",   "0x",   "x",    "$123456789", "-$1",        "+0x1",        "0x-1",
        "$G",  "9h",   "+",    "-",          "+-1",        "1e3",         "\t5",
        "5\t", "１２", "1.0"};
    for (const char* text : cases) {
        int value = 12345;
        EXPECT_FALSE(TryStrToInt(text, value)) << text;
        // A refused text must leave the caller's variable as it was, so callers can preset a
        // default.
        EXPECT_EQ(value, 12345) << text;
        EXPECT_EQ(ConvertErrorMessage([&] { StrToInt(text); }),
                  Format(Msg::kNotInteger, {std::string_view(text)}));
    }
    // The loop takes its expected text from the same constant as the code, so it would follow a
    // changed message. This line pins the wording itself.
    EXPECT_EQ(ConvertErrorMessage([] { StrToInt("9h"); }), "'9h' は整数ではありません");
}

// Unlike StrToInt, a trailing space is accepted here. Digits may be missing around the point and
// after the e, so "." and "+.e" are 0 and "1e" is 1. Too small a number becomes 0 instead of an
// error, and "00001.5e0001" is 1.5 times 10, which is 15.
TEST(StrToFloat, ReadsTheDecimalForms) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"5.5", 5.5},
        {"-3.5", -3.5},
        {"+9", 9},
        {" 9 ", 9},
        {"1e1", 10},
        {"1e", 1},
        {"1E+2", 100},
        {"2e-1", 0.2},
        {".", 0},
        {"5.", 5},
        {".5", 0.5},
        {"-.5", -0.5},
        {"0.1", 0.1},
        {"00001.5e0001", 15},
        {"1e-400", 0},
        {"+.e", 0},
        {"0e99999999999999999999", 0},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
    };
    for (const auto& c : cases) {
        // The comparison is exact, not approximate, so "0.1" must give the same double as the
        // literal.
        EXPECT_EQ(StrToFloat(c.text), c.value) << c.text;
        double value = 12345;
        EXPECT_TRUE(TryStrToFloat(c.text, value)) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    // Equality treats 0 and -0 as the same, so the sign kept by a negative number that underflows
    // needs a check of its own.
    EXPECT_TRUE(std::signbit(StrToFloat("-1e-400")));
}

// Short decimals take a path of their own when they are binary fractions: it must give the very
// bits a correctly rounding strtod gives, for those and for their neighbours that are not.
TEST(StrToFloat, ShortDecimalsReadAsStrtodReadsThemToTheLastBit) {
    // The hand-picked texts include signed zeros, fifteen-digit numbers and exact binary
    // fractions, such as 0.0000152587890625, which is 2^-16.
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "-0.0",
                                      ".",
                                      "-.",
                                      "999999999999999",
                                      "99999999999999.5",
                                      "9999999999999.25",
                                      "999999999999999.5",
                                      "0.000000000000001",
                                      "0.00000000000005",
                                      "1234567.125",
                                      "-7.8125",
                                      "0.0000152587890625"};
    // Joins eleven whole parts with all fractions of one, two and three digits, 1110 for each
    // whole part. The zero padding matters: with three digits, 5 is written as 005, not 5.
    for (const char* whole : {"", "0", "1", "5", "9", "12", "-5", "+14", "-12", "003", "4294967296"})
        for (int digits = 1, count = 10; digits <= 3; ++digits, count *= 10)
            for (int f = 0; f < count; ++f) {
                char text[40];
                std::snprintf(text, sizeof text, "%s.%0*d", whole, digits, f);
                texts.push_back(text);
            }
    for (const std::string& text : texts) {
        // strtod finds no number in a lone point and would return a plain 0, so a zero is appended
        // first. That makes "-." into "-.0" and the expected value -0.
        const double expected =
            std::strtod(text == "." || text == "-." ? (text + "0").c_str() : text.c_str(), nullptr);
        const double read = StrToFloat(text);
        // Comparing bytes tells -0 from 0, which == would not.
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0)
            << text << ": " << read << " against " << expected;
    }
}

// Every other decimal is read digit by digit; glibc's strtod rounds correctly, so it is the reference:
// long mantissas, exponents from subnormal to overflow, and exact halfway points between doubles
// (ties to even, but up as soon as any digit follows, however far beyond the 800th).
TEST(StrToFloat, LongDecimalsReadAsStrtodReadsThemToTheLastBit) {
    // 9007199254740993 is 2^53 + 1, halfway between two doubles, and goes to the even one,
    // 9007199254740992. With a 1 far behind the point it must go up to 9007199254740994. The
    // entries starting 1.000 do the same around 1 + 2^-53.
    std::vector<std::string> texts = {"9007199254740993",
                                      "9007199254740993.00000000000000000000000000001",
                                      "9007199254740995",
                                      "1.00000000000000011102230246251565404236316680908203125",
                                      "1.00000000000000011102230246251565404236316680908203124",
                                      "1.00000000000000011102230246251565404236316680908203126",
                                      "2.2250738585072011e-308",
                                      "2.2250738585072012e-308",
                                      "2.2250738585072014e-308",
                                      "2.4703282292062327e-324",
                                      "2.4703282292062328e-324",
                                      "1.7976931348623158e308",
                                      "1.7976931348623157999e308",
                                      "0.1e-330",
                                      "123456789012345678901234567890e-340",
                                      "0.000000000000000000000000000000001e310"};
    // 2^-1075, halfway between zero and the smallest subnormal, written out in all its digits.
    std::string half = "0.";
    {
        // One decimal digit per element, the lowest first, so that a carry can simply be appended
        // at the end. The loop multiplies by 5 another 1074 times.
        std::vector<int> digits = {5}; // 2^-1075 = 5^1075 / 10^1075
        for (int i = 1; i < 1075; ++i) {
            int carry = 0;
            for (int& d : digits) {
                d = d * 5 + carry;
                carry = d / 10;
                d %= 10;
            }
            for (; carry > 0; carry /= 10)
                digits.push_back(carry % 10);
        }
        // 2^-1075 has exactly 1075 decimal places, so zeros make up whatever the power of five
        // does not fill.
        half.append(1075 - digits.size(), '0');
        // Reads backwards because the lowest digit is stored first.
        for (auto d = digits.rbegin(); d != digits.rend(); ++d)
            half += static_cast<char>('0' + *d);
    }
    // The tie itself goes to even, which is zero. A 1 behind it, directly or after 900 zeros, must
    // give the smallest subnormal, and the last text, just under the tie, must give zero again.
    texts.push_back(half);
    texts.push_back(half + "1");
    texts.push_back(half + std::string(900, '0') + "1");
    texts.push_back(half.substr(0, half.size() - 1) + "4" + std::string(900, '9'));
    // Millions of digits, and an exponent that brings them back to an ordinary number.
    texts.push_back("1" + std::string(2'000'000, '0') + "e-1999990");
    // The exponent cancels the zeros: 0.15 moved down 2000000 places and up 2000001 is 1.5. The
    // text before it comes to 10^10 and the one after it to -0.0075.
    texts.push_back("0." + std::string(2'000'000, '0') + "15e2000001");
    texts.push_back("-" + std::string(3'000'000, '0') + "7.5e-3");

    // A fixed seed repeats the same sequence with the same C library, so a failing text can be met
    // again.
    std::srand(20261231);
    for (int i = 0; i < 4000; ++i) {
        std::string text = i % 2 ? "-" : "";
        // One text in ten may run to 60 digits, more than a double can hold; the others stop at
        // 20.
        const int length = 1 + std::rand() % (i % 10 == 0 ? 60 : 20);
        // The point may fall before any digit or after the last; in the latter case the loop below
        // writes none.
        const int point = std::rand() % (length + 1);
        for (int d = 0; d < length; ++d) {
            if (d == point) text += '.';
            text += static_cast<char>('0' + std::rand() % 10);
        }
        // Exponents run from -350 to 349, far enough for both underflow and overflow to turn up.
        text += "e" + std::to_string(std::rand() % 700 - 350);
        texts.push_back(text);
    }
    // Exact midpoints between neighbouring doubles, and a hair either side of them.
    for (int i = 0; i < 300; ++i) {
        // The mask clears the sign and the lowest exponent bit. The exponent can then not be all
        // ones, so low is finite and not negative.
        std::uint64_t bits = (static_cast<std::uint64_t>(std::rand()) << 33 ^
                              static_cast<std::uint64_t>(std::rand()) << 11 ^ std::rand()) &
                             0x7FEFFFFFFFFFFFFFu;
        double low;
        std::memcpy(&low, &bits, sizeof low);
        // The midpoint needs one bit more than a double has, hence the sum in long double.
        const long double middle =
            (static_cast<long double>(low) + std::nextafter(low, std::numeric_limits<double>::infinity())) /
            2;
        // The upper neighbour of the largest double is infinity, which leaves no midpoint to test.
        if (!std::isfinite(middle)) continue;
        char text[1200];
        // 1100 places are enough to write the midpoint out in full; a rounded text would no longer
        // be a tie.
        std::snprintf(text, sizeof text, "%.1100Le", middle);
        std::string exact = text;
        const std::size_t e = exact.find('e');
        texts.push_back(exact);
        // The extra 1 goes in before the exponent, as the last digit of the mantissa, and puts the
        // text just above the tie.
        texts.push_back(exact.substr(0, e) + "1" + exact.substr(e));
    }
    for (const std::string& text : texts) {
        const double expected = std::strtod(text.c_str(), nullptr);
        double read = 0;
        // strtod answers overflow with infinity, where TryStrToFloat has to refuse the text.
        if (!std::isfinite(expected)) {
            EXPECT_FALSE(TryStrToFloat(text, read)) << text;
            continue;
        }
        ASSERT_TRUE(TryStrToFloat(text, read)) << text;
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0)
            << text << ": " << read << " against " << expected;
    }
}

// Overflow is an error although underflow is not: "1e400" is refused, "1e-400" reads as 0. Forms
// that strtod would take, such as "inf", "nan" and "0x10", are refused too, and an exponent needs
// at least a digit or a point before it. "1,5" fails only while the comma is not the decimal
// separator.
TEST(StrToFloat, RefusesEverythingElseAndNeverGivesInfinity) {
    const char* cases[] = {"",
                           " ",
                           "9h",
                           "1.2.3",
                           "e5",
                           "1e5e",
                           "1,5",
                           "--1",
                           "+-1",
                           "1e400",
                           "-1e400",
                           "1.8e308",
                           "1e99999999999999999999",
                           "１",
                           "1 5",
                           "\t1",
                           "1\t",
                           "inf",
                           "nan",
                           "0x10",
                           "1e+-1",
                           "1e 1",
                           "-",
                           "+e"};
    for (const char* text : cases) {
        double value = 12345;
        EXPECT_FALSE(TryStrToFloat(text, value)) << text;
        EXPECT_EQ(value, 12345) << text;
        EXPECT_EQ(ConvertErrorMessage([&] { StrToFloat(text); }),
                  Format(Msg::kNotFloat, {std::string_view(text)}));
    }
    EXPECT_EQ(ConvertErrorMessage([] { StrToFloat("9h"); }), "'9h' は正しい浮動小数点数ではありません");
}

// With a comma set, both signs work as the decimal point, but only one may appear in a number, and
// commas do not group thousands. "-,25e1" is -0.25 times 10, so -2.5.
TEST(StrToFloat, TakesTheUsersSeparatorAndAlwaysTheFullStop) {
    DecimalSeparatorScope comma(',');
    EXPECT_EQ(StrToFloat("5,5"), 5.5);
    EXPECT_EQ(StrToFloat("5.5"), 5.5);
    EXPECT_EQ(StrToFloat(","), 0);
    EXPECT_EQ(StrToFloat("-,25e1"), -2.5);
    double value = 0;
    EXPECT_FALSE(TryStrToFloat("5,5.5", value));
    EXPECT_FALSE(TryStrToFloat("1,000,000", value));
}

// The smallest value has no positive counterpart in 64 bits, so code that negates first and then
// writes digits would break on it.
TEST(IntToStr, WritesEveryInt64) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-5), "-5");
    EXPECT_EQ(IntToStr(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(IntToStr(std::numeric_limits<std::int64_t>::max()), "9223372036854775807");
}

// The width counts digits, not the sign: -5 in two digits is "-05". It is a minimum, so 10000 in
// four digits stays whole.
TEST(FormatZeroPadded, FillsOnTheLeftAndKeepsLongerNumbers) {
    const struct {
        int value;
        int digits;
        const char* text;
    } cases[] = {
        {6, 2, "06"},    {0, 2, "00"},        {-5, 2, "-05"},   {113, 4, "0113"}, {10, 2, "10"},
        {100, 2, "100"}, {10000, 4, "10000"}, {-1, 4, "-0001"}, {7, 0, "7"},      {INT_MIN, 2, "-2147483648"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatZeroPadded(c.value, c.digits), c.text) << c.value;
}

// 0.49999999999999994 lies just below 0.5, and adding 0.5 and cutting off would wrongly give 1.
// From 2^52, which is 4503599627370496, doubles have no fraction, so 4503599627370497 must come
// back unchanged.
TEST(RoundHalfEven, TiesGoToEvenInEveryRoundingMode) {
    const struct {
        double value;
        double rounded;
    } cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-1.5, -2},
        {-2.5, -2},
        {7.5, 8},
        {22.5, 22},
        {2.4, 2},
        {2.6, 3},
        {-2.6, -3},
        {0.49999999999999994, 0},
        {4503599627370494.5, 4503599627370494.0},
        {4503599627370497.0, 4503599627370497.0},
        {1e300, 1e300},
        {-1e300, -1e300},
    };
    for (int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        // The mode stays set for the thread until it is changed again, so it goes back to nearest
        // after the loop; later tests depend on it.
        std::fesetround(mode);
        for (const auto& c : cases)
            EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value << " mode " << mode;
    }
    std::fesetround(FE_TONEAREST);
    EXPECT_TRUE(std::signbit(RoundHalfEven(-0.5)));
    EXPECT_EQ(RoundHalfEven(std::numeric_limits<double>::infinity()),
              std::numeric_limits<double>::infinity());
    // NaN is unequal even to itself, so it cannot be checked with EXPECT_EQ.
    EXPECT_TRUE(std::isnan(RoundHalfEven(std::numeric_limits<double>::quiet_NaN())));
}
