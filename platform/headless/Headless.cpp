/*
 * Stands in for a window system: modal forms and boxes end without a user, through hooks and
 * queued answers. Timers and released forms are kept as bare pointers until FireTimers,
 * ProcessReleases or Run acts on them. Instances nest, so they must be destroyed in reverse order
 * of creation.
 */
#include "platform/headless/Headless.h"

#include <algorithm>

namespace {
TRealisation* gCurrent = nullptr;
} // namespace

THeadless::THeadless() : previous_(gCurrent) {
    gCurrent = this;
    SetRealisation(this);
}

THeadless::~THeadless() {
    gCurrent = previous_;
    SetRealisation(previous_);
}

void THeadless::FireTimers() {
    // A tick may create or free timers; tick the ones alive at the start that are still alive.
    std::vector<TTimer*> now = timers_;
    // The lookup comes before Enabled(), as a timer freed by an earlier tick leaves a dangling
    // pointer in now.
    for (TTimer* t : now)
        if (std::find(timers_.begin(), timers_.end(), t) != timers_.end() && t->Enabled()) t->Tick();
}

void THeadless::ProcessReleases() {
    std::vector<TCustomForm*> forms;
    // Emptied first, so forms released during the loop wait for the next call.
    forms.swap(released_);
    for (TCustomForm* f : forms)
        f->FreeReleased();
}

void THeadless::ShowForm(TCustomForm& form) {
    if (OnShowForm) OnShowForm(form);
}

void THeadless::HideForm(TCustomForm&) {}

TModalResult THeadless::ShowModal(TCustomForm& form) {
    TModalResult r = OnShowModal ? OnShowModal(form) : mrCancel;
    if (form.ModalResult() != mrNone) r = form.ModalResult();
    return r == mrNone ? mrCancel : r;
}

TSize THeadless::OuterSize(const TCustomForm& form) {
    // A 200 x 100 client area with a menu gives 206 x 144.
    return {form.ClientWidth() + kFrameWidth,
            form.ClientHeight() + kFrameHeight + (form.Menu() ? kMenuHeight : 0)};
}

void THeadless::TimerChanged(TTimer& timer) {
    if (std::find(timers_.begin(), timers_.end(), &timer) == timers_.end()) timers_.push_back(&timer);
}

void THeadless::TimerDestroyed(TTimer& timer) {
    timers_.erase(std::remove(timers_.begin(), timers_.end(), &timer), timers_.end());
}

TMsgBoxAnswer THeadless::ShowMessageBox(const AnsiString& text, const AnsiString& caption,
                                        TMsgBoxStyles style, TCustomForm* owner) {
    Boxes.push_back({text, caption, style, owner});
    if (WhileBoxOpen) {
        // A copy, because a box opened inside the hook may reallocate Boxes.
        const TShownMessageBox box = Boxes.back();
        WhileBoxOpen(box);
    }
    // Read after the hook, so a box opened inside it takes the earlier answer.
    if (Answers.empty()) return TMsgBoxAnswer::Ok;
    TMsgBoxAnswer a = Answers.front();
    Answers.pop_front();
    return a;
}

void THeadless::ReleaseLater(TCustomForm& form) {
    if (std::find(released_.begin(), released_.end(), &form) == released_.end()) released_.push_back(&form);
}

void THeadless::Run(TApplication&) {
    ProcessReleases();
}
