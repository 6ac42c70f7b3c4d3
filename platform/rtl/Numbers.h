#pragma once
// Number conversions of the run-time library and the user's separators.
#include "AnsiString.h"

#include <cstdint>

struct TFormatSettings {
    char DecimalSeparator = '.';
    char DateSeparator = '/';
    char TimeSeparator = ':';
};

// The user's separators; the Windows realisation fills them from the regional settings.
extern TFormatSettings FormatSettings;

// Reads an Integer: leading blanks (' '), then either an optional sign and decimal digits within the
// signed 32-bit range, or "$", "x", "X", "0x" or "0X" and 1 to 8 hex digits taken as a 32-bit pattern
// ("$FFFFFFFF" is -1). A sign before a hex prefix is refused. Nothing may follow, not even a blank.
// Throws EConvertError otherwise.
int StrToInt(std::string_view s);
bool TryStrToInt(std::string_view s, int& value);

// Reads a double: blanks (' ') around; optional sign; digits with at most one decimal separator
// (FormatSettings.DecimalSeparator or '.'), at least one digit or the separator; optional exponent
// E/e with optional sign and any number of digits ("1e" is 1, "." is 0). A value too large for a
// double is refused; one too small to be told from zero reads as zero of its sign.
// Throws EConvertError otherwise.
double StrToFloat(std::string_view s);
bool TryStrToFloat(std::string_view s, double& value);

AnsiString IntToStr(std::int64_t value);

// At least `digits` digits, zero-filled on the left, '-' in front of a negative value (-5, 2 -> "-05").
AnsiString FormatZeroPadded(int value, int digits);

// Nearest whole number, ties to even, whatever the floating-point rounding mode. Values too large
// to have a fraction, infinities and NaN come back unchanged.
double RoundHalfEven(double value);
