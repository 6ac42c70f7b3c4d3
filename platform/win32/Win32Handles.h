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
// The memory DC is the program's one, kept between paints (each new one costs Wine a check of the
// display devices); a paint inside a paint makes its own.
class TPaintBuffer {
public:
    TPaintBuffer(HDC target, const RECT& area);
    ~TPaintBuffer();
    TPaintBuffer(const TPaintBuffer&) = delete;
    TPaintBuffer& operator=(const TPaintBuffer&) = delete;
    // Draws into the target directly when the buffer could not be made.
    HDC Dc() const { return Usable() ? dc_ : target_; }
    void Present() const {
        if (Usable())
            BitBlt(target_, area_.left, area_.top, area_.right - area_.left, area_.bottom - area_.top, dc_,
                   area_.left, area_.top, SRCCOPY);
    }

private:
    bool Usable() const { return dc_ && bitmap_; }
    HDC target_;
    RECT area_;
    HDC dc_ = nullptr;
    TMemoryDc ownDc_; // only when the shared one is in use
    bool shared_ = false;
    int savedState_ = 0;
    TBitmapHandle bitmap_;
    HGDIOBJ previousBitmap_ = nullptr;
};
