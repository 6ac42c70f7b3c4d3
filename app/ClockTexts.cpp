/*
 * Turns clock readings, GMT differences and map positions into the strings the main window
 * displays. The functions keep no state of their own between calls; only the formatter a caller
 * passes to DateTimeText can carry something over. DifferenceString splits its number into hours
 * and minutes and pads both, while PositionText chains XtoKeido into KeidoString and appends the
 * marker's coordinates.
 */
#include "app/ClockTexts.h"

#include "platform/rtl/Numbers.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

AnsiString AtLeastTwoCharacters(AnsiString text) {
    return text.size() == 1 ? "0" + text : text;
}

// The whole number as decimal digits, however large: no integer type holds 1e300. Written out
// here: std::to_chars would add 208,896 bytes to the exe.
AnsiString WholeNumberText(double whole) {
    // Expects a finite, non-negative whole number. Below 2^63 the cast is exact; from there on it
    // would be undefined.
    if (whole < 9223372036854775808.0) return IntToStr(static_cast<std::int64_t>(whole));
    // whole = mantissa * 2^exponent exactly; the product is built in base 10^9, lowest limb first.
    int exponent = 0;
    const double fraction = std::frexp(whole, &exponent);
    // Gives an integer from 2^52 up to 2^53, so no bit is lost and limbs cannot stay empty. For
    // 2^63 it is 4503599627370496 with 11 doublings left; one pass turns the limbs 627370496,
    // 4503599 into 854775808, 223372036, 9.
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    exponent -= 53;
    constexpr std::uint32_t kBase = 1'000'000'000;
    std::vector<std::uint32_t> limbs;
    for (; mantissa != 0; mantissa /= kBase)
        limbs.push_back(static_cast<std::uint32_t>(mantissa % kBase));
    while (exponent > 0) {
        const int shift = exponent < 29 ? exponent : 29; // limb * 2^29 + carry stays within 64 bits
        exponent -= shift;
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs) {
            const std::uint64_t product = (static_cast<std::uint64_t>(limb) << shift) + carry;
            limb = static_cast<std::uint32_t>(product % kBase);
            carry = product / kBase;
        }
        for (; carry != 0; carry /= kBase)
            limbs.push_back(static_cast<std::uint32_t>(carry % kBase));
    }
    AnsiString text = IntToStr(limbs.back());
    // Every limb below the top one stands for nine digits, so 42 must become 000000042.
    for (std::size_t i = limbs.size() - 1; i-- > 0;) {
        const AnsiString digits = IntToStr(limbs[i]);
        text.append(9 - digits.size(), '0');
        text += digits;
    }
    return text;
}

} // namespace

std::string_view DateTimeText(TDateTime now, double difference, int localDifference,
                              TDateTimeFormatter& formatter, TDateTimeChars& out) {
    // A clock at GMT+9 and a difference of -5 give -14/24 of a day, fourteen hours back.
    return formatter.Format(AddDays(now, difference / 24.0 - localDifference / 24.0), out);
}

AnsiString DateTimeText(TDateTime now, double difference, int localDifference) {
    TDateTimeFormatter formatter;
    TDateTimeChars chars;
    return AnsiString(DateTimeText(now, difference, localDifference, formatter, chars));
}

AnsiString DifferenceString(double difference) {
    // "--" for a difference that is not finite (docs/behaviour.md).
    AnsiString hours = "--";
    AnsiString minutes = "--";
    if (std::isfinite(difference)) {
        const double a = std::fabs(difference);
        const double whole = std::trunc(a);
        hours = AtLeastTwoCharacters(WholeNumberText(whole));
        minutes =
            AtLeastTwoCharacters(IntToStr(static_cast<std::int64_t>(RoundHalfEven((a - whole) * 60.0))));
    }
    const char* sign = "";
    // Taken from the unrounded value, so -0.001 shows the minus sign before 00:00. NaN fails all
    // three tests.
    if (difference > 0)
        sign = "＋";
    else if (difference == 0)
        sign = "±";
    else if (difference < 0)
        sign = "－";
    return "(GMT" + AnsiString(sign) + hours + ":" + minutes + ")";
}

int XtoKeido(int x) {
    // Widened first, since x - 167 can pass the smallest int. Column 347 gives 180 and stays; 348
    // gives 181 and becomes -179.
    std::int64_t keido = static_cast<std::int64_t>(x) - 167;
    if (keido > 180) keido -= 360;
    return keido < INT_MIN ? INT_MIN : static_cast<int>(keido);
}

AnsiString KeidoString(int keido) {
    if (keido >= -179 && keido <= -1) return "西経 " + IntToStr(-static_cast<std::int64_t>(keido)) + " 度";
    if (keido == 0) return "経度 0 度";
    if (keido >= 1 && keido <= 179) return "東経 " + IntToStr(keido) + " 度";
    if (keido == 180) return "日付変更線";
    return AnsiString();
}

AnsiString PositionText(int x, int y) {
    // Appended in place: no temporary per piece.
    AnsiString text = KeidoString(XtoKeido(x));
    text += "　[ X:";
    // The map lies 4 pixels inside the panel and a 5-pixel marker reaches 2 left of its centre,
    // hence + 2; 64 bits keep the sum from overflowing near INT_MAX.
    text += IntToStr(std::int64_t{x} + 2);
    text += " , Y:";
    text += IntToStr(std::int64_t{y} + 2);
    text += " ]";
    return text;
}
