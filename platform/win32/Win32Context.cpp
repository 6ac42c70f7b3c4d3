#include "platform/win32/Win32Context.h"

#include <algorithm>

namespace {
TWin32Context* gContext = nullptr;
} // namespace

TWin32Context& Win32Context() {
    return *gContext;
}

void SetWin32Context(TWin32Context* context) {
    gContext = context;
}

TWin32Context::TWin32Context(HINSTANCE instance, TRealiseChild realiseChild)
    : instance_(instance), realiseChild_(realiseChild), gdi_(instance) {}

TWin32Context::~TWin32Context() = default;

int TWin32Context::NextControlId() {
    // Child ids stay clear of IDOK and IDCANCEL and fit the 16 bits a notification carries.
    if (nextId_ >= 0xF000) nextId_ = 1000;
    return nextId_++;
}

void TWin32Context::Release(TCustomForm& form) {
    if (std::find(released_.begin(), released_.end(), &form) == released_.end()) released_.push_back(&form);
    if (!releasePosted_ && hidden_) releasePosted_ = PostMessageW(hidden_, kMsgRelease, 0, 0) != FALSE;
}

void TWin32Context::ProcessReleases() {
    releasePosted_ = false;
    // One at a time: freeing a form may free others of the list, which then leave it.
    while (!released_.empty()) {
        TCustomForm* form = released_.back();
        released_.pop_back();
        form->FreeReleased();
    }
}

void TWin32Context::Forget(TCustomForm& form) {
    released_.erase(std::remove(released_.begin(), released_.end(), &form), released_.end());
}
