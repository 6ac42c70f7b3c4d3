#pragma once
// The general error report: the box in which a routine that handles its own failures shows them.
#include "AnsiString.h"
#include "SysUtils.h"

#include <functional>
#include <string_view>

inline constexpr const char* kErrorReportCaption = "アプリケーション エラー";

// The report's text: where and what kind of error arose, a line feed, then the message ending in
// a full stop.
AnsiString ErrorReportText(const Exception& error, std::string_view moduleName, const void* address);

using TErrorReportSink = std::function<void(const AnsiString& caption, const AnsiString& text)>;

// Replaces the way reports are shown; an empty sink restores the default, standard error. The
// Windows realisation shows them in a task-modal stop box (platform/win32/Win32Realisation.cpp).
void SetErrorReportSink(TErrorReportSink sink);

// The executable's file name without its folder, as reports name it.
void SetModuleName(AnsiString name);
const AnsiString& ModuleName();

// Shows the report for error; its code position is the place the call was made from.
void ReportError(const Exception& error);
