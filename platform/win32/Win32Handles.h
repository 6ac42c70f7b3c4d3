#pragma once
// Owners for the Win32 handles the realisation creates: each is released exactly once.
#include "platform/win32/Win32Api.h"

#include <memory>
#include <type_traits>

struct TGdiObjectDeleter {
    void operator()(void* object) const { DeleteObject(static_cast<HGDIOBJ>(object)); }
};
template <class H> using TGdiObject = std::unique_ptr<std::remove_pointer_t<H>, TGdiObjectDeleter>;
using TFontHandle = TGdiObject<HFONT>;
using TBrushHandle = TGdiObject<HBRUSH>;
using TPenHandle = TGdiObject<HPEN>;
using TBitmapHandle = TGdiObject<HBITMAP>;

struct TIconDeleter {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
using TIconHandle = std::unique_ptr<std::remove_pointer_t<HICON>, TIconDeleter>;

struct TMenuDeleter {
    void operator()(HMENU menu) const { DestroyMenu(menu); }
};
using TMenuHandle = std::unique_ptr<std::remove_pointer_t<HMENU>, TMenuDeleter>;

struct TDcDeleter {
    void operator()(HDC dc) const { DeleteDC(dc); }
};
using TMemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, TDcDeleter>;

// Selects an object into a DC for one scope.
class TSelection {
public:
    TSelection(HDC dc, HGDIOBJ object) : dc_(dc), old_(object ? SelectObject(dc, object) : nullptr) {}
    ~TSelection() {
        if (old_) SelectObject(dc_, old_);
    }
    TSelection(const TSelection&) = delete;
    TSelection& operator=(const TSelection&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

// An off-screen copy of one rectangle of a window, so a repaint never shows half-drawn frames.
class TPaintBuffer {
public:
    TPaintBuffer(HDC target, const RECT& area)
        : target_(target), area_(area), dc_(CreateCompatibleDC(target)),
          bitmap_(CreateCompatibleBitmap(target, area.right - area.left, area.bottom - area.top)),
          selection_(dc_.get(), bitmap_.get()) {
        SetViewportOrgEx(dc_.get(), -area.left, -area.top, nullptr);
    }
    // Draws into the target directly when the buffer could not be made.
    HDC Dc() const { return Usable() ? dc_.get() : target_; }
    void Present() const {
        if (Usable())
            BitBlt(target_, area_.left, area_.top, area_.right - area_.left, area_.bottom - area_.top,
                   dc_.get(), area_.left, area_.top, SRCCOPY);
    }

private:
    bool Usable() const { return dc_ && bitmap_; }
    HDC target_;
    RECT area_;
    TMemoryDc dc_;
    TBitmapHandle bitmap_;
    TSelection selection_;
};
