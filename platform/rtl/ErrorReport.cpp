#include "platform/rtl/ErrorReport.h"

#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdio>
#endif

namespace {
#ifdef _WIN32
std::wstring WideFrom932(const AnsiString& text) {
    if (text.empty()) return {};
    const int length = MultiByteToWideChar(932, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0)
        MultiByteToWideChar(932, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}
#endif

void ShowDefault(const AnsiString& caption, const AnsiString& text) {
#ifdef _WIN32
    // No owner and task modal: every window of the program is disabled while the box is up.
    MessageBoxW(nullptr, WideFrom932(text).c_str(), WideFrom932(caption).c_str(),
                MB_OK | MB_ICONSTOP | MB_TASKMODAL);
#else
    std::fprintf(stderr, "%s\n%s\n", caption.c_str(), text.c_str());
#endif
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
    return Format(Msg::kErrorReport, {std::string_view(error.ClassName()), moduleName, address}) + "\n" +
           ErrorBoxText(error.Message());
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
