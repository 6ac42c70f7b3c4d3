#pragma once
// The texts of the clock lines and of the map's longitude read-out, free of any window.
#include "platform/rtl/AnsiString.h"
#include "platform/rtl/DateUtils.h"

// The date and time at a GMT difference, given the clock reading `now` that runs at GMT
// + localDifference: "yyyy/mm/dd hh:mm:ss", or kDateTimePlaceholder outside the years 1 to 9999.
AnsiString DateTimeText(TDateTime now, double difference, int localDifference);
// The same through a line's own formatter, without allocating.
std::string_view DateTimeText(TDateTime now, double difference, int localDifference,
                              TDateTimeFormatter& formatter, TDateTimeChars& out);

// "(GMT＋09:00)" and the like. Minutes round ties to even and never carry into the hours (9.995
// gives 09:60). A difference that is not finite shows "--" for hours and minutes, NaN without a sign.
AnsiString DifferenceString(double difference);

// The longitude of map column x: x - 167, less 360 above 180. Far below the map it stops at the
// smallest Integer rather than overflow; KeidoString shows nothing for it either way.
int XtoKeido(int x);

// "西経 75 度", "経度 0 度", "東経 138 度", "日付変更線"; empty outside -179 to 180.
AnsiString KeidoString(int keido);

// The status bar's read-out for map pixel (x, y): its longitude, then the Left and Top of a marker
// centred on that pixel.
AnsiString PositionText(int x, int y);
