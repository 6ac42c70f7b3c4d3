#pragma once
// Forms, the application object and the realisation that gives them life (real windows or none).
#include "platform/ui/Controls.h"

#include "platform/rtl/Path.h"

#include <new>

class TMainMenu;
class TTimer;
class TCustomForm;
class TApplication;

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;

// A message box's buttons, icon and modality; the realisation maps them to its own.
enum TMsgBoxStyle : unsigned { mbOk = 0, mbOkCancel = 1, mbIconStop = 2, mbTaskModal = 4 };
using TMsgBoxStyles = unsigned;
// The button that closed a message box; a box that could not be shown is cancelled.
enum class TMsgBoxAnswer { Ok, Cancel };

enum class TFormBorderStyle { bsSingle, bsDialog, bsSizeable, bsNone };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
using TBorderIcons = unsigned;
enum class TPosition { poDesigned, poScreenCenter, poMainFormCenter };
enum class TCloseAction { caNone, caHide, caFree };
using TCloseEvent = TEvent<void(TObject* sender, TCloseAction& action)>;

struct TSize {
    int Width = 0, Height = 0;
};

// What the program needs of a windowing system. One realisation is active per process.
class TRealisation {
public:
    virtual ~TRealisation() = default;
    virtual void ShowForm(TCustomForm& form) = 0;
    virtual void HideForm(TCustomForm& form) = 0;
    // Runs a nested loop until the form's ModalResult is set, and returns it.
    virtual TModalResult ShowModal(TCustomForm& form) = 0;
    // The form's outer size, frame and menu bar included.
    virtual TSize OuterSize(const TCustomForm& form) = 0;
    virtual void TimerChanged(TTimer& timer) = 0;
    virtual void TimerDestroyed(TTimer& timer) = 0;
    // owner null: no owner window. mbTaskModal disables every window of the program.
    virtual TMsgBoxAnswer ShowMessageBox(const AnsiString& text, const AnsiString& caption,
                                         TMsgBoxStyles style, TCustomForm* owner) = 0;
    // Queues a form for TCustomForm::FreeReleased from the message loop, once the handler now
    // running has returned.
    virtual void ReleaseLater(TCustomForm& form) = 0;
    virtual void Run(TApplication& application) = 0;
    virtual void Terminate() = 0;
    // The usable area (without task bar) of the monitor the form is on, or nearest to, for
    // keeping windows in view.
    virtual TRect WorkArea(const TCustomForm& form) = 0;
    // Windows' high-contrast setting is on: the colours Quillmere sets give way to the system's.
    virtual bool HighContrast() const { return false; }
};

TRealisation& Realisation();
void SetRealisation(TRealisation* realisation);

class TCustomForm : public TWinControl {
public:
    explicit TCustomForm(TComponent* owner);
    ~TCustomForm() override;
    void BeforeDestruction() override;

    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    void SetClientSize(int width, int height) { SetBounds(Left(), Top(), width, height); }
    // Outer size, frame and menu included.
    int OuterWidth() const { return Realisation().OuterSize(*this).Width; }
    int OuterHeight() const { return Realisation().OuterSize(*this).Height; }

    TFormBorderStyle BorderStyle = TFormBorderStyle::bsSizeable;
    TBorderIcons BorderIcons = biSystemMenu | biMinimize | biMaximize;
    TPosition Position = TPosition::poDesigned;
    TPicture Icon;
    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* menu) { menu_ = menu; }

    void Show();
    void Hide();
    // Asks the form to close: OnClose decides hide or free; the main form ends the program.
    void Close();
    TModalResult ShowModal();
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult r) { modalResult_ = r; }
    bool Modal() const { return modal_; }

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TCloseEvent OnClose;

    // A form outlives its own handlers (docs/behaviour.md): a handler of the form or of anything on
    // it is running, e.g. waiting for a question it asked.
    bool InHandler() const { return handlers_ > 0; }
    // For the realisation's release queue: frees the form now, or once its last running handler
    // has returned (then it is queued again).
    void FreeReleased();
    // Rises each time a close goes through (hidden, freed, modal ended, program ending).
    unsigned Closes() const { return closes_; }

protected:
    // Called by the derived constructor once the layout is built: fires OnCreate.
    void DoCreate();

private:
    friend class THandlerScope;
    TMainMenu* menu_ = nullptr;
    TModalResult modalResult_ = mrNone;
    int handlers_ = 0;
    unsigned closes_ = 0;
    bool modal_ = false;
    bool destroyed_ = false;
    bool freeWhenIdle_ = false;
};

// Marks a handler of the form that `sender` belongs to (the form at the top of its parents, else
// the first form among its owners) as running, for the length of the scope. GuardedCall opens one
// around every handler.
class THandlerScope {
public:
    explicit THandlerScope(TComponent* sender);
    ~THandlerScope();
    THandlerScope(const THandlerScope&) = delete;
    THandlerScope& operator=(const THandlerScope&) = delete;

    // The innermost scope now open; null outside every handler.
    static THandlerScope* Innermost();
    // Its form; null when it has none or the form was destroyed in spite of the scope.
    TCustomForm* Form() const { return form_; }
    // Whether its form closed or went since `closes` was read from it.
    bool FormClosedSince(unsigned closes) const;

private:
    friend class TCustomForm;
    TCustomForm* form_;
    bool hadForm_;
    THandlerScope* outer_;
};

// What a question or modal loop opened by a running handler must know: whether that handler's form
// closed while it was open. Then the answer is Cancel, and the handler does nothing more.
class TAskerWatch {
public:
    TAskerWatch() : scope_(THandlerScope::Innermost()), closes_(Closes(scope_)) {}
    bool AskerClosed() const { return scope_ && scope_->FormClosedSince(closes_); }

private:
    static unsigned Closes(const THandlerScope* s) { return s && s->Form() ? s->Form()->Closes() : 0; }
    THandlerScope* scope_;
    unsigned closes_;
};

class TForm : public TCustomForm {
public:
    using TCustomForm::TCustomForm;
};

// A form's own settings as a form designer keeps them in its layout.
struct TFormSpec {
    const char* Caption = "";
    int ClientWidth = 0;
    int ClientHeight = 0;
    TFormBorderStyle BorderStyle = TFormBorderStyle::bsSizeable;
    TBorderIcons BorderIcons = biSystemMenu | biMinimize | biMaximize;
    TPosition Position = TPosition::poDesigned;
    TColor Color = clBtnFace;
    const char* FontName = "ＭＳ Ｐゴシック";
    int FontHeight = -12;
    TFontCharset FontCharset = TFontCharset::ShiftJis;
    TColor FontColor = clWindowText;
    TFontStyles FontStyle = 0;
};

void ApplyFormSpec(TCustomForm& form, const TFormSpec& spec);

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    AnsiString Title;
    TPicture Icon{TPicture::TKind::Icon, "MAINICON", 32, 32};
    // The running executable's full path.
    TPath ExeName;
    TPath ExeFolder() const { return ExeName.parent_path(); }

    TCustomForm* MainForm() const { return mainForm_; }
    // Creates an application form; the first becomes the main form. The reference and the main form
    // are set before the form's constructor builds its layout and runs OnCreate (docs/behaviour.md).
    template <class F> F* CreateForm(F*& reference) {
        static_assert(alignof(F) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        void* storage = ::operator new(sizeof(F));
        TCustomForm* const mainBefore = mainForm_;
        reference = static_cast<F*>(storage);
        creating_ = true;
        try {
            ::new (storage) F(this);
        } catch (...) {
            creating_ = false;
            mainForm_ = mainBefore;
            reference = nullptr;
            ::operator delete(storage);
            throw;
        }
        creating_ = false;
        return reference;
    }
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }

    TMsgBoxAnswer MessageBox(const AnsiString& text, const AnsiString& caption, TMsgBoxStyles style);
    // The ordinary error box: the title as caption, stop icon, OK.
    void ShowException(const Exception& e);
    // Shows the exception now being handled (any kind).
    void HandleException();

private:
    friend class TCustomForm;
    TCustomForm* mainForm_ = nullptr;
    bool creating_ = false; // the next form to start is the one CreateForm makes
    bool terminated_ = false;
};

extern TApplication* Application;
