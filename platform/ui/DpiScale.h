#pragma once
// Layouts are in pixels at 96 dpi; a window at another dpi shows them at its own factor. Logical pixel
// L covers the device pixels [Device(L), Device(L + 1)), and device pixel d belongs to logical pixel
// Logical(d) = floor(d * 96 / dpi): whatever is drawn over a logical pixel and whatever a press on
// its device pixels means are the same pixel at every factor, fractional ones included
// (docs/behaviour.md).
#include "platform/ui/Controls.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <span>
#include <utility>
#include <vector>

struct TDpiScale {
    int Dpi = kPixelsPerInch;

    // The first device pixel of logical pixel `logical`: ceil(logical * Dpi / 96).
    constexpr int Device(int logical) const {
        return static_cast<int>(FloorDiv(std::int64_t{logical} * Dpi + kPixelsPerInch - 1, kPixelsPerInch));
    }
    // The logical pixel that device pixel `device` belongs to, left of the origin too.
    constexpr int Logical(int device) const {
        return static_cast<int>(FloorDiv(std::int64_t{device} * kPixelsPerInch, Dpi));
    }
    // A length that is no place on the grid (a pen's width, a font's height, an icon's side): the
    // nearest device length, halves away from zero.
    constexpr int Length(int logical) const {
        const std::int64_t v = std::int64_t{logical} * Dpi;
        return static_cast<int>(v >= 0 ? (v + kPixelsPerInch / 2) / kPixelsPerInch
                                       : -((-v + kPixelsPerInch / 2) / kPixelsPerInch));
    }
    TRect Device(const TRect& r) const {
        return {Device(r.Left), Device(r.Top), Device(r.Right), Device(r.Bottom)};
    }
    // The device pixels a control covers in its parent's client area.
    TRect DeviceBounds(const TControl& c) const {
        return Device(TRect{c.Left(), c.Top(), c.Left() + c.Width(), c.Top() + c.Height()});
    }

    constexpr bool operator==(const TDpiScale&) const = default;

private:
    static constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
        std::int64_t q = a / b;
        if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
        return q;
    }
};

// Pixels row by row from the top, 32 bits each.
struct TPixels {
    int Width = 0, Height = 0;
    std::vector<std::uint32_t> Data;
    std::uint32_t At(int x, int y) const { return Data[static_cast<std::size_t>(y) * Width + x]; }
};

// A picture drawn unscaled at logical (left, top) of its parent, shown at `scale` by nearest
// neighbour: pixel (x, y) of the result, counted from device (Device(left), Device(top)), is the
// source pixel of logical pixel (Logical(Device(left) + x), Logical(Device(top) + y)). The result
// covers exactly the device pixels of the picture's logical pixels and holds only its colours.
TPixels ScalePicture(const TPixels& source, const TDpiScale& scale, int left, int top);

// What a dpi message from the system (or any other program) may carry: the same dpi on both axes,
// from a quarter to ten times 96. Anything else is ignored; a zero would divide by it.
inline constexpr int kMinDpi = 24;
inline constexpr int kMaxDpi = 960;
constexpr bool UsableDpi(int x, int y) {
    return x == y && x >= kMinDpi && x <= kMaxDpi;
}

// Whether a window may take a place it is offered: not empty, and at least partly in one of the
// work areas. Else it keeps its own.
bool MeetsAnyArea(const TRect& place, std::span<const TRect> areas);

// Things made for one dpi (fonts, scaled pictures, icons), made on the first need and kept until no
// window has that dpi any more.
template <class Key, class Value> class TDpiCache {
public:
    // The entry for `key` at `dpi`; make() gives it the first time.
    template <class Make> Value& Get(int dpi, const Key& key, Make&& make) {
        auto at = entries_.find({dpi, key});
        if (at == entries_.end()) at = entries_.emplace(std::make_pair(dpi, key), make()).first;
        return at->second;
    }
    // Drops every entry of a dpi not among `dpis`.
    void Keep(std::span<const int> dpis) {
        std::erase_if(entries_, [&](const auto& entry) {
            return std::find(dpis.begin(), dpis.end(), entry.first.first) == dpis.end();
        });
    }
    std::size_t Size() const { return entries_.size(); }

private:
    std::map<std::pair<int, Key>, Value> entries_;
};
