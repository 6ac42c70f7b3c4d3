/*
 * Builds message texts: Format fills its arguments into a fixed format in one pass, and
 * ErrorBoxText ends a message for display.
 */
#include "platform/rtl/SysUtils.h"

#include <cstdio>

AnsiString Format(std::string_view format, std::initializer_list<TFormatArg> args) {
    AnsiString out;
    out.reserve(format.size() + 32);
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // A lone '%' at the very end is copied as it is.
        if (c != '%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        char spec = format[++i];
        if (spec == '%') {
            out += '%';
            continue;
        }
        // Once the arguments run out, the specifier stays in the text.
        if (next == args.end()) {
            out += '%';
            out += spec;
            continue;
        }
        // The type held decides the form, not the letter: a number under %s still prints in
        // decimal.
        const TFormatArg& arg = *next++;
        if (const auto* s = std::get_if<std::string_view>(&arg)) {
            out += *s;
        } else if (const auto* n = std::get_if<std::int64_t>(&arg)) {
            out += std::to_string(*n);
        } else {
            // An address as eight or more upper-case hex digits.
            auto bits =
                static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(std::get<const void*>(arg)));
            // 0x123456789 gets nine digits; the limit of 16 keeps the shift below 64 bits.
            int digits = 8;
            while (digits < 16 && (bits >> (4 * digits)) != 0)
                ++digits;
            for (int d = digits - 1; d >= 0; --d)
                out += "0123456789ABCDEF"[(bits >> (4 * d)) & 15];
        }
    }
    return out;
}

AnsiString ErrorBoxText(const AnsiString& message) {
    // Unsigned, since bytes from 128 up would be negative where char is signed.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}
