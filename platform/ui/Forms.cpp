/*
 * Runs the life of forms and the application on top of the one active realisation. Each handler
 * started through GuardedCall opens a scope that counts on its form, and a form due to be freed
 * waits until that count is back to zero. Closing raises a counter, which lets a question or modal
 * loop learn that the form that asked has gone meanwhile. Exceptions from guarded handlers end in
 * the application's error box. A realisation must be set before forms are shown or closed.
 */
#include "platform/ui/Forms.h"

#include <new>

TApplication* Application = nullptr;

namespace {
TRealisation* gRealisation = nullptr;
} // namespace

TRealisation& Realisation() {
    // Without a realisation the process ends here, so callers can use the reference unchecked.
    if (!gRealisation) std::terminate();
    return *gRealisation;
}

void SetRealisation(TRealisation* realisation) {
    gRealisation = realisation;
}

namespace {
// Head of a chain linked through outer_, from the newest open scope to the oldest.
THandlerScope* gInnermost = nullptr;

TCustomForm* FormOfSender(TComponent* sender) {
    if (auto* control = dynamic_cast<TControl*>(sender)) {
        while (control->Parent())
            control = control->Parent();
        if (auto* form = dynamic_cast<TCustomForm*>(control)) return form;
        // The owner search goes on from the topmost control, not from the original sender. A
        // sender that is no control, such as a timer, starts with itself.
        sender = control;
    }
    for (TComponent* c = sender; c; c = c->Owner())
        if (auto* form = dynamic_cast<TCustomForm*>(c)) return form;
    return nullptr;
}
} // namespace

THandlerScope::THandlerScope(TComponent* sender)
    : form_(FormOfSender(sender)), hadForm_(form_ != nullptr), outer_(gInnermost) {
    if (form_) ++form_->handlers_;
    gInnermost = this;
}

THandlerScope::~THandlerScope() {
    gInnermost = outer_;
    // The count drops inside this condition, and only if the form still exists. With two nested
    // handlers the inner scope takes it from 2 to 1 and stops; the outer one reaches 0 and queues
    // a waiting form.
    if (!form_ || --form_->handlers_ > 0 || !form_->freeWhenIdle_) return;
    // Freed from the message loop, not here: the code that called the handler may still use the form.
    form_->freeWhenIdle_ = false;
    Realisation().ReleaseLater(*form_);
}

THandlerScope* THandlerScope::Innermost() {
    return gInnermost;
}

// A form that was destroyed has no counter left to compare, so hadForm_ answers instead: true if
// there was one, false for a scope that never had a form.
bool THandlerScope::FormClosedSince(unsigned closes) const {
    return form_ ? form_->closes_ != closes : hadForm_;
}

void GuardedCall(TComponent* sender, const std::function<void()>& handler) {
    // Declared outside the try, so the scope stays open while the error box is shown and the form
    // cannot be released under it.
    THandlerScope scope(sender);
    try {
        handler();
    } catch (...) {
        if (Application) Application->HandleException();
    }
}

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner) {
    if (auto* application = dynamic_cast<TApplication*>(owner); application && application->creating_) {
        // The flag serves one form only: clearing it here keeps a further form built inside the
        // derived constructor from being taken for the one CreateForm makes.
        application->creating_ = false;
        if (!application->mainForm_) application->mainForm_ = this;
    }
    SetVisible(false);
    Font().SetCharset(TFontCharset::ShiftJis);
}

TCustomForm::~TCustomForm() {
    BeforeDestruction();
    // Freed by its owner in spite of a running handler: the handler's scope forgets it.
    for (THandlerScope* s = gInnermost; s && handlers_ > 0; s = s->outer_)
        if (s->form_ == this) {
            // With a null form the scope's destructor leaves the dead form alone, and
            // FormClosedSince reports it as closed.
            s->form_ = nullptr;
            --handlers_;
        }
}

void TCustomForm::FreeReleased() {
    if (handlers_ > 0) {
        freeWhenIdle_ = true;
        return;
    }
    Free();
}

void TCustomForm::BeforeDestruction() {
    // The destructor calls this again, so the flag keeps OnDestroy from firing twice.
    if (destroyed_) return;
    destroyed_ = true;
    // Otherwise the scope around OnDestroy, on bringing the count back to 0, would queue a form
    // that is already being destroyed.
    freeWhenIdle_ = false;
    // Windows go first, then the handler runs while the derived form is still whole.
    SetVisible(false);
    if (Peer()) Realisation().HideForm(*this);
    if (OnDestroy) GuardedCall(this, [this] { OnDestroy(this); });
    TakePeer().reset();
}

void TCustomForm::DoCreate() {
    if (OnCreate) GuardedCall(this, [this] { OnCreate(this); });
}

void TCustomForm::Show() {
    SetVisible(true);
    Realisation().ShowForm(*this);
}

void TCustomForm::Hide() {
    SetVisible(false);
    Realisation().HideForm(*this);
}

void TCustomForm::Close() {
    // A modal form does not ask OnClose: setting the result is what ends the realisation's loop.
    if (modal_) {
        ++closes_;
        modalResult_ = mrCancel;
        return;
    }
    // Without an OnClose handler the form is hidden.
    TCloseAction action = TCloseAction::caHide;
    if (OnClose) OnClose(this, action);
    if (action == TCloseAction::caNone) return;
    ++closes_;
    // For the main form caHide and caFree come to the same: it is hidden and the program ends.
    if (Application && Application->MainForm() == this) {
        Hide();
        Application->Terminate();
        return;
    }
    Hide();
    // Queued rather than freed, since Close may have been called from one of this form's own
    // handlers.
    if (action == TCloseAction::caFree) Realisation().ReleaseLater(*this);
}

TModalResult TCustomForm::ShowModal() {
    // Must come before the loop, as it notes the asking form's close count. If that was 3 and is 4
    // afterwards, the result is mrCancel even when the user chose OK.
    const TAskerWatch asker;
    // A result left from an earlier run would otherwise end the new loop at once.
    modalResult_ = mrNone;
    modal_ = true;
    SetVisible(true);
    TModalResult r = mrCancel;
    try {
        r = Realisation().ShowModal(*this);
    } catch (...) {
        modal_ = false;
        SetVisible(false);
        throw;
    }
    modal_ = false;
    SetVisible(false);
    return asker.AskerClosed() ? mrCancel : r;
}

void ApplyFormSpec(TCustomForm& form, const TFormSpec& spec) {
    form.SetCaption(spec.Caption);
    form.SetClientSize(spec.ClientWidth, spec.ClientHeight);
    form.BorderStyle = spec.BorderStyle;
    form.BorderIcons = spec.BorderIcons;
    form.Position = spec.Position;
    form.SetColor(spec.Color);
    form.Font().SetName(spec.FontName);
    form.Font().SetHeight(spec.FontHeight);
    form.Font().SetCharset(spec.FontCharset);
    form.Font().SetColor(spec.FontColor);
    form.Font().SetStyle(spec.FontStyle);
}

TApplication::TApplication() : TComponent(nullptr) {
    Application = this;
}

TApplication::~TApplication() {
    // The forms go while the application still exists, so their OnDestroy can show an error box.
    DestroyComponents();
    mainForm_ = nullptr;
    if (Application == this) Application = nullptr;
}

void TApplication::Run() {
    // Terminate may come before Run, for instance while the forms are created; then the loop is
    // not entered.
    if (!terminated_) Realisation().Run(*this);
}

void TApplication::Terminate() {
    if (terminated_) return;
    terminated_ = true;
    Realisation().Terminate();
}

TMsgBoxAnswer TApplication::MessageBox(const AnsiString& text, const AnsiString& caption,
                                       TMsgBoxStyles style) {
    const TAskerWatch asker;
    const TMsgBoxAnswer answer = Realisation().ShowMessageBox(text, caption, style, nullptr);
    // The handler that asked must not carry on for a window that was closed meanwhile.
    return asker.AskerClosed() ? TMsgBoxAnswer::Cancel : answer;
}

void TApplication::ShowException(const Exception& e) {
    Realisation().ShowMessageBox(ErrorBoxText(e.Message()), Title, mbOk | mbIconStop, nullptr);
}

void TApplication::HandleException() {
    try {
        // Rethrows the current exception to sort it by type, so this may only be called while one
        // is being handled; otherwise the process terminates. bad_alloc must be caught before
        // std::exception, its base class.
        throw;
    } catch (const Exception& e) {
        ShowException(e);
    } catch (const std::bad_alloc&) {
        ShowException(EOutOfMemory(Msg::kOutOfMemory));
    } catch (const std::exception& e) {
        ShowException(Exception(e.what()));
    } catch (...) {
        ShowException(Exception("?"));
    }
}
