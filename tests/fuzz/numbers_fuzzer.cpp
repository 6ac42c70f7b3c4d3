// The number readers on any text: they answer or throw EConvertError, a float is always finite, and
// an Integer written by IntToStr reads back as itself.
#include "platform/rtl/Numbers.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "numbers_fuzzer: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte is the user's decimal separator, whatever it is; the rest is the text.
    FormatSettings.DecimalSeparator = static_cast<char>(data[0]);
    const AnsiString text(reinterpret_cast<const char*>(data) + 1, size - 1);

    int tried = 0;
    const bool intOk = TryStrToInt(text, tried);
    try {
        const int value = StrToInt(text);
        if (!intOk || value != tried) Fail("StrToInt and TryStrToInt disagree");
    } catch (const EConvertError&) {
        if (intOk) Fail("StrToInt threw where TryStrToInt read a value");
    }

    double triedFloat = 0;
    const bool floatOk = TryStrToFloat(text, triedFloat);
    try {
        const double value = StrToFloat(text);
        if (!std::isfinite(value)) Fail("StrToFloat gave a value that is not finite");
        if (!floatOk || std::memcmp(&value, &triedFloat, sizeof value) != 0)
            Fail("StrToFloat and TryStrToFloat disagree");
        // Every Integer is also a float text.
        if (intOk && text.find_first_of("$xX") == AnsiString::npos && value != tried)
            Fail("a decimal Integer text reads as another float");
        // With the full stop as separator, every text read is one the C library reads alike, and
        // natively its strtod rounds correctly.
        if (data[0] == '.' && value != std::strtod(text.c_str(), nullptr))
            Fail("StrToFloat reads another value than strtod");
    } catch (const EConvertError&) {
        if (floatOk) Fail("StrToFloat threw where TryStrToFloat read a value");
    }

    std::int32_t pattern = 0;
    std::memcpy(&pattern, data, size < sizeof pattern ? size : sizeof pattern);
    const AnsiString written = IntToStr(pattern);
    if (StrToInt(written) != pattern) Fail("IntToStr does not read back");
    if (StrToFloat(written) != static_cast<double>(pattern)) Fail("IntToStr does not read back as a float");
    return 0;
}
