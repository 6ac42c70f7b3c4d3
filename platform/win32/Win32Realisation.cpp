#include "platform/win32/Win32Realisation.h"

#include "platform/rtl/ErrorReport.h"
#include "platform/win32/FormPeer.h"
#include "platform/win32/PeerFactory.h"
#include "platform/win32/Win32Context.h"
#include "platform/win32/Win32Error.h"
#include "platform/win32/Win32Screen.h"
#include "platform/win32/Win32Text.h"

#include <algorithm>

namespace {
UINT Win32BoxStyle(TMsgBoxStyles style) {
    UINT win32 = (style & mbOkCancel) ? MB_OKCANCEL : MB_OK;
    if (style & mbIconStop) win32 |= MB_ICONSTOP;
    if (style & mbTaskModal) win32 |= MB_TASKMODAL;
    return win32;
}

// One message of any loop: keyboard navigation inside forms, then the ordinary dispatch.
void ProcessMessage(MSG& msg) {
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST && msg.hwnd) {
        // Tab, Enter, Escape and the access keys, as in a dialog box.
        HWND root = GetAncestor(msg.hwnd, GA_ROOT);
        if (root && TFormPeer::FromWindow(root) && IsDialogMessageW(root, &msg)) return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

LRESULT CALLBACK HiddenWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TWin32Realisation*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self) {
        if (msg == WM_TIMER) {
            self->TimerTick(static_cast<std::uintptr_t>(wParam));
            return 0;
        }
        if (msg == kMsgRelease) {
            Win32Context().ProcessReleases();
            return 0;
        }
        if (msg == kMsgTrim) {
            TFormPeer::TrimDpiCaches();
            return 0;
        }
    }
    return DefWindowProcW(window, msg, wParam, lParam);
}
} // namespace

TWin32Realisation::TWin32Realisation(void* instance)
    : context_(std::make_unique<TWin32Context>(static_cast<HINSTANCE>(instance), &RealiseChild)) {
    SetWin32Context(context_.get());
    SetRealisation(this);
    SetErrorReportSink([this](const AnsiString& caption, const AnsiString& text) {
        ShowMessageBox(text, caption, mbOk | mbIconStop | mbTaskModal, nullptr);
    });
}

void TWin32Realisation::Start() {
    // At the first window or timer, not in the constructor: a failure here is an exception the
    // application's handler shows, as it shows every other.
    if (context_->Hidden()) return;
    ReadHighContrast();
    HINSTANCE module = context_->Instance();
    RegisterWindowClasses(module);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &HiddenWindowProc;
    wc.hInstance = module;
    wc.lpszClassName = kHiddenClass;
    if (!RegisterClassExW(&wc))
        if (const DWORD error = GetLastError(); error != ERROR_CLASS_ALREADY_EXISTS)
            RaiseWin32Error(Format(Msg::kRegisterClass, {AnsiFromWide(kHiddenClass)}), error);
    // Message-only: never shown, never enumerated, but it keeps the timers of every loop.
    HWND hidden =
        CreateWindowExW(0, kHiddenClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, module, nullptr);
    if (!hidden)
        RaiseWin32Error(Format(Msg::kCreateWindow, {"TApplication", AnsiFromWide(kHiddenClass)}),
                        GetLastError());
    SetWindowLongPtrW(hidden, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    context_->SetHidden(hidden);
}

TWin32Realisation::~TWin32Realisation() {
    // The sink captured this object, so it is withdrawn before anything it uses goes away.
    SetErrorReportSink({});
    HWND hidden = context_->Hidden();
    for (const auto& [id, timer] : timers_)
        KillTimer(hidden, id);
    if (hidden) DestroyWindow(hidden);
    SetRealisation(nullptr);
    SetWin32Context(nullptr);
}

void TWin32Realisation::ShowForm(TCustomForm& form) {
    Start();
    if (TFormPeer* peer = RealiseForm(form)) peer->Show(true);
}

void TWin32Realisation::HideForm(TCustomForm& form) {
    // A form that was never realised has nothing to hide, and no window is made for it.
    if (auto* peer = dynamic_cast<TFormPeer*>(form.Peer())) peer->HideWindow();
}

TModalResult TWin32Realisation::ShowModal(TCustomForm& form) {
    Start();
    TFormPeer* peer = RealiseForm(form);
    HWND window = peer->Handle();
    if (!window) return mrCancel;
    HWND previous = TFormPeer::ActiveWindow();
    // The dialog stays above the window it was opened from.
    if (previous && previous != window)
        SetWindowLongPtrW(window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(previous));
    const std::vector<HWND> disabled = TFormPeer::DisableForms(window);
    const auto token = peer->Token();
    peer->Show(true);
    MSG msg;
    while (!token.expired() && form.ModalResult() == mrNone) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            // The program is ending: the outer loop must see the quit too.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (got < 0) break;
        ProcessMessage(msg);
    }
    TFormPeer::EnableForms(disabled);
    if (token.expired()) return mrCancel;
    const TModalResult result = form.ModalResult();
    // Enabled again before the dialog hides, so the activation returns to the opener.
    peer->HideWindow();
    if (previous && IsWindow(previous)) SetActiveWindow(previous);
    return result == mrNone ? mrCancel : result;
}

TSize TWin32Realisation::OuterSize(const TCustomForm& form) {
    return FormOuterSize(form);
}

void TWin32Realisation::TimerChanged(TTimer& timer) {
    HWND hidden = context_->Hidden();
    auto known = timerIds_.find(&timer);
    if (!timer.Enabled() || timer.Interval() == 0) {
        if (known != timerIds_.end()) {
            KillTimer(hidden, known->second);
            timers_.erase(known->second);
            timerIds_.erase(known);
        }
        return;
    }
    Start();
    hidden = context_->Hidden();
    const std::uintptr_t id = known != timerIds_.end() ? known->second : nextTimerId_++;
    if (SetTimer(hidden, id, timer.Interval(), nullptr)) {
        timers_[id] = &timer;
        timerIds_[&timer] = id;
    }
}

void TWin32Realisation::TimerDestroyed(TTimer& timer) {
    // Done before the lookup: a handler may have disabled its own timer, which removes it from the
    // maps but not from this list.
    std::erase(ticking_, &timer);
    auto known = timerIds_.find(&timer);
    if (known == timerIds_.end()) return;
    KillTimer(context_->Hidden(), known->second);
    timers_.erase(known->second);
    timerIds_.erase(known);
}

void TWin32Realisation::TimerTick(std::uintptr_t id) {
    auto it = timers_.find(id);
    // A WM_TIMER already queued when its timer was killed still arrives, and finds no entry.
    if (it == timers_.end()) return;
    TTimer* timer = it->second;
    // A handler that opens a box keeps ticking the other timers, not itself again.
    if (std::find(ticking_.begin(), ticking_.end(), timer) != ticking_.end()) return;
    ticking_.push_back(timer);
    timer->Tick();
    // Erased by value, since nested ticks may have changed the list. The pointer is only compared,
    // as the handler may have destroyed the timer.
    std::erase(ticking_, timer);
}

TMsgBoxAnswer TWin32Realisation::ShowMessageBox(const AnsiString& text, const AnsiString& caption,
                                                TMsgBoxStyles style, TCustomForm* owner) {
    HWND ownerWindow = nullptr;
    if (owner)
        if (auto* peer = dynamic_cast<TFormPeer*>(owner->Peer())) ownerWindow = peer->Handle();
    if (!ownerWindow && !(style & mbTaskModal)) ownerWindow = TFormPeer::ActiveWindow();
    // Without an owner a task-modal box disables the program's windows itself; otherwise the
    // other windows are disabled here, so no window of the program takes input meanwhile.
    std::vector<HWND> disabled;
    if (ownerWindow || !(style & mbTaskModal)) disabled = TFormPeer::DisableForms(ownerWindow);
    const std::wstring wideText = WideFrom932(text), wideCaption = WideFrom932(caption);
    const int answer = MessageBoxW(ownerWindow, wideText.c_str(), wideCaption.c_str(), Win32BoxStyle(style));
    TFormPeer::EnableForms(disabled);
    return answer == IDOK ? TMsgBoxAnswer::Ok : TMsgBoxAnswer::Cancel;
}

void TWin32Realisation::ReleaseLater(TCustomForm& form) {
    // A form with a window leaves the list when it goes another way.
    Start();
    RealiseForm(form);
    context_->Release(form);
}

void TWin32Realisation::Run(TApplication& application) {
    if (TCustomForm* main = application.MainForm(); main && !application.Terminated()) main->Show();
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        ProcessMessage(msg);
}

void TWin32Realisation::Terminate() {
    // WM_QUIT ends the innermost loop; ShowModal posts it again until it reaches Run.
    PostQuitMessage(0);
}

TRect TWin32Realisation::WorkArea(const TCustomForm& form) {
    auto* peer = dynamic_cast<TFormPeer*>(form.Peer());
    return WorkAreaOf(peer && peer->Handle() ? MonitorFromWindow(peer->Handle(), MONITOR_DEFAULTTONEAREST)
                                             : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY));
}

namespace {
bool gHighContrast = false;
} // namespace

void ReadHighContrast() {
    HIGHCONTRASTW setting{};
    setting.cbSize = sizeof setting;
    gHighContrast = SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof setting, &setting, 0) &&
                    (setting.dwFlags & HCF_HIGHCONTRASTON);
    if (gHighContrast) return;
    // Wine answers "off" whatever the setting is: then the setting where Windows keeps it.
    wchar_t flags[16];
    DWORD size = sizeof flags;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Accessibility\\HighContrast", L"Flags",
                     RRF_RT_REG_SZ, nullptr, flags, &size) == ERROR_SUCCESS)
        gHighContrast = (_wtoi(flags) & HCF_HIGHCONTRASTON) != 0;
}

bool TWin32Realisation::HighContrast() const {
    return gHighContrast;
}
