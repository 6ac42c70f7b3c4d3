#include "app/ClockTexts.h"

#include "platform/rtl/Numbers.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

AnsiString AtLeastTwoCharacters(AnsiString text) {
    return text.size() == 1 ? "0" + text : text;
}

// The whole number as decimal digits, however large: no integer type holds 1e300.
AnsiString WholeNumberText(double whole) {
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, whole, std::chars_format::fixed, 0);
    return AnsiString(buffer, end);
}

} // namespace

AnsiString DateTimeText(TDateTime now, double difference, int localDifference) {
    return FormatDateTimeYmdHms(AddDays(now, difference / 24.0 - localDifference / 24.0));
}

AnsiString DifferenceString(double difference) {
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
    if (difference > 0)
        sign = "＋";
    else if (difference == 0)
        sign = "±";
    else if (difference < 0)
        sign = "－";
    return "(GMT" + AnsiString(sign) + hours + ":" + minutes + ")";
}

int XtoKeido(int x) {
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
