#include "platform/rtl/ErrorReport.h"

#include <cstdio>
#include <utility>

namespace {
// Without a sink (no realisation yet or any more, or a test that wants none) reports go to
// standard error; the Windows realisation installs its stop box while it lives.
void ShowDefault(const AnsiString& caption, const AnsiString& text) {
    // Not fprintf: it would link the C library's formatter, 23 KB of the exe.
    for (const char* line : {caption.c_str(), text.c_str()}) {
        std::fputs(line, stderr);
        std::fputc('\n', stderr);
    }
}

TErrorReportSink& Sink() {
    static TErrorReportSink sink;
    return sink;
}

AnsiString& Module() {
    static AnsiString name = "Quillmere.exe";
    return name;
}
} // namespace

AnsiString ErrorReportText(const Exception& error, std::string_view moduleName, const void* address) {
    // Not the ordinary box's rule: every message that does not end in a full stop gets one, "(0)"
    // included (docs/behaviour.md).
    const AnsiString& message = error.Message();
    const bool fullStop = !message.empty() && message.back() == '.';
    return Format(Msg::kErrorReport, {std::string_view(error.ClassName()), moduleName, address}) + "\n" +
           message + (fullStop ? "" : ".");
}

void SetErrorReportSink(TErrorReportSink sink) {
    Sink() = std::move(sink);
}

void SetModuleName(AnsiString name) {
    Module() = std::move(name);
}

const AnsiString& ModuleName() {
    return Module();
}

[[gnu::noinline]] void ReportError(const Exception& error) {
    const AnsiString text = ErrorReportText(error, Module(), __builtin_return_address(0));
    if (Sink())
        Sink()(kErrorReportCaption, text);
    else
        ShowDefault(kErrorReportCaption, text);
}
