// A window the system refuses to make. windowfail.exe CLASS shows a form with a label while a hook
// refuses every window of that class; prints the kind of the exception that reached the program
// and the text its error box would show (UTF-8), one "name=value" line each. Exit code 0 when an
// exception came, 1 when none did.
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/win32/Win32Api.h"
#include "platform/win32/Win32Realisation.h"
#include "platform/win32/Win32Text.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {
std::wstring gRefused;

LRESULT CALLBACK Refuse(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        wchar_t name[64] = {};
        GetClassNameW(reinterpret_cast<HWND>(wParam), name, 64);
        if (_wcsicmp(name, gRefused.c_str()) == 0) return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class TProbeForm : public TForm {
public:
    explicit TProbeForm(TComponent* owner) : TForm(owner) {
        SetName("FormProbe");
        SetCaption("windowfail");
        SetBounds(100, 100, 240, 160);
        auto* label = new TLabel(this);
        label->SetName("LabelProbe");
        label->SetParent(this);
        label->SetCaption("label");
        DoCreate();
    }
};

std::string Utf8(const AnsiString& text) {
    const std::wstring wide = WideFrom932(text);
    std::string out(wide.size() * 3 + 1, '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(),
                                      static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
}
} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    gRefused = argv[1];
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    TWin32Realisation realisation(GetModuleHandleW(nullptr));
    auto application = std::make_unique<TApplication>();
    TProbeForm* form = nullptr;
    application->CreateForm(form);
    HHOOK hook = SetWindowsHookExW(WH_CBT, &Refuse, nullptr, GetCurrentThreadId());
    int status = 1;
    try {
        form->Show();
    } catch (const Exception& e) {
        std::printf("kind=%s\nbox=%s\n", e.ClassName(), Utf8(ErrorBoxText(e.Message())).c_str());
        status = 0;
    }
    if (hook) UnhookWindowsHookEx(hook);
    std::fflush(stdout);
    application.reset();
    return status;
}
