// The key tip of a container whose window goes while the tip shows. A form with a panel whose one
// windowless child has the keyboard focus and a hint: a key in the panel shows the child's tip;
// then the panel's window is destroyed while the form and its tooltip live. Prints what the
// tooltip held before and after, one "name=value" line each; exit code 0 when the tip went with
// the panel, 1 when something of it stayed, 2 when the tip never showed.
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/win32/Win32Api.h"
#include "platform/win32/Win32Peer.h"
#include "platform/win32/Win32Realisation.h"

#include <cstdio>
#include <memory>

namespace {
class TOneChild : public TChildNavigator {
public:
    TOneChild(TWinControl& container, TControl& child) : container_(container), child_(child) {}
    int Count() const override { return 1; }
    TControl* Child(int index) const override { return index == 0 ? &child_ : nullptr; }
    int IndexOf(const TControl& child) const override { return &child == &child_ ? 0 : -1; }
    int Focused() const override { return focused_; }
    void SetFocused(int index) override {
        focused_ = index;
        container_.NavigatorChanged(TChange::Focus);
    }
    bool Focusable(int index) const override { return index == 0; }
    bool Selected(int) const override { return false; }
    AnsiString Description(int) const override { return {}; }
    AnsiString DefaultAction(int) const override { return {}; }
    void DoDefaultAction(int) override {}
    bool KeyDown(unsigned short key, TShiftState) override {
        if (key != VK_RIGHT) return false;
        SetFocused(0);
        return true;
    }

private:
    TWinControl& container_;
    TControl& child_;
    int focused_ = -1;
};

class TProbeForm : public TForm {
public:
    explicit TProbeForm(TComponent* owner) : TForm(owner) {
        SetCaption("keytip");
        SetBounds(100, 100, 240, 160);
        Panel = new TPanel(this);
        Panel->SetParent(this);
        Panel->SetBounds(10, 10, 200, 120);
        Panel->SetTabStop(true);
        Marker = new TShape(this);
        Marker->SetParent(Panel);
        Marker->SetBounds(60, 40, 5, 5);
        Marker->SetHint("marker");
        Marker->SetShowHint(true);
        navigator = std::make_unique<TOneChild>(*Panel, *Marker);
        Panel->SetNavigator(navigator.get());
        DoCreate();
    }
    ~TProbeForm() override { Panel->SetNavigator(nullptr); }
    TPanel* Panel = nullptr;
    TShape* Marker = nullptr;
    std::unique_ptr<TOneChild> navigator;
};

HWND WindowOf(const TControl& control) {
    auto* peer = dynamic_cast<TWin32Peer*>(control.Peer());
    return peer ? peer->Handle() : nullptr;
}

// How many of the tooltip's tools belong to a window.
int ToolsOf(HWND tip, HWND window) {
    int found = 0;
    const int count = static_cast<int>(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TTTOOLINFOW info{};
        info.cbSize = sizeof info;
        if (SendMessageW(tip, TTM_ENUMTOOLSW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info)) &&
            info.hwnd == window)
            ++found;
    }
    return found;
}

void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}
} // namespace

int wmain() {
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    TWin32Realisation realisation(GetModuleHandleW(nullptr));
    auto application = std::make_unique<TApplication>();
    TProbeForm* form = nullptr;
    application->CreateForm(form);
    form->Show();
    Pump();
    auto* formPeer = dynamic_cast<TWin32Peer*>(form->Peer());
    const HWND tip = formPeer ? formPeer->HintWindow(true) : nullptr;
    const HWND panel = WindowOf(*form->Panel);
    SetFocus(panel);
    SendMessageW(panel, WM_KEYDOWN, VK_RIGHT, 0);
    Pump();
    const int before = ToolsOf(tip, panel);
    const bool shownBefore = tip && IsWindowVisible(tip);
    std::printf("focus=%s\nbefore.tools=%d\nbefore.shown=%d\n", GetFocus() == panel ? "panel" : "other",
                before, shownBefore ? 1 : 0);
    // The panel's window goes; the form and its tooltip stay.
    form->Panel->TakePeer().reset();
    Pump();
    const int after = ToolsOf(tip, panel);
    const bool shownAfter = tip && IsWindowVisible(tip);
    std::printf("panel.window=%d\nafter.tools=%d\nafter.shown=%d\n", IsWindow(panel) ? 1 : 0, after,
                shownAfter ? 1 : 0);
    std::fflush(stdout);
    application.reset();
    if (before == 0 || !shownBefore) return 2;
    return after == 0 && !shownAfter ? 0 : 1;
}
