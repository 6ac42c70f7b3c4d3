#include "platform/rtl/SysUtils.h"

#include <cstdio>

AnsiString Format(std::string_view format, std::initializer_list<TFormatArg> args) {
    AnsiString out;
    out.reserve(format.size() + 32);
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c != '%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        char spec = format[++i];
        if (spec == '%') {
            out += '%';
            continue;
        }
        if (next == args.end()) {
            out += '%';
            out += spec;
            continue;
        }
        const TFormatArg& arg = *next++;
        if (const auto* s = std::get_if<std::string_view>(&arg)) {
            out += *s;
        } else if (const auto* n = std::get_if<std::int64_t>(&arg)) {
            out += std::to_string(*n);
        } else {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%08llX",
                          static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(std::get<const void*>(arg))));
            out += buf;
        }
    }
    return out;
}

AnsiString ErrorBoxText(const AnsiString& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}
