#include "platform/ui/ControlIndex.h"

#include "platform/ui/Controls.h"

#include <algorithm>

namespace {
// Children wider or taller than this go to the list of large ones: a bucket is looked at from
// every area this far to its right and below.
constexpr int kSmall = 16;
// At most this many buckets; a larger container or fewer children get coarser ones.
constexpr long long kMaxCells = 1 << 18;
// An area spanning more buckets than this is cheaper walked child by child.
constexpr long long kMaxCursors = 1 << 12;
} // namespace

namespace {
// The bucket of a position along one axis; positions beyond the grid go to its edge buckets.
int Cell(long long v, int cell, int count) {
    if (v < 0) return 0;
    if (v >= static_cast<long long>(count) * cell) return count - 1;
    return static_cast<int>(v) / cell;
}
} // namespace

TArea DeviceArea(const TArea& a, int dpi) {
    constexpr long long k = kPixelsPerInch;
    if (dpi == k) return a;
    auto device = [dpi](long long v) {
        const long long n = v * dpi + k - 1; // ceil(v * dpi / k) is floor(n / k)
        return n >= 0 ? n / k : -((-n + k - 1) / k);
    };
    return {device(a.Left), device(a.Top), device(a.Right), device(a.Bottom)};
}

int TControlIndex::CellX(long long x) const {
    return Cell(x, cell_, cols_);
}

int TControlIndex::CellY(long long y) const {
    return Cell(y, cell_, rows_);
}

void TControlIndex::Rebuild(const std::vector<TControl*>& children, const std::vector<TChildPlace>& places,
                            int width, int height) {
    const long long w = std::clamp(width, 1, 1 << 15), h = std::clamp(height, 1, 1 << 15);
    // About one bucket per child, 4,096 at the least and 2^18 at the most: a few thousand markers
    // need no table of a bucket per pixel.
    const long long cells = std::clamp<long long>(static_cast<long long>(children.size()), 4096, kMaxCells);
    cell_ = 1;
    while (((w + cell_ - 1) / cell_) * ((h + cell_ - 1) / cell_) > cells)
        ++cell_;
    cols_ = static_cast<int>((w + cell_ - 1) / cell_);
    rows_ = static_cast<int>((h + cell_ - 1) / cell_);
    const std::size_t large = static_cast<std::size_t>(cols_) * rows_;
    // Bucket b's count goes to start_[b + 2]; summed up, start_[b + 1] is where b begins, and
    // placing each entry moves it on to where b ends: start_[b] is then b's first entry and
    // start_[b + 1] its end, with no copy of the table for the placing.
    start_.assign(large + 3, 0);
    reach_ = 1;
    // First the bucket of each child, counted; then the entries placed, in stack order.
    constexpr std::uint32_t kLeftOut = UINT32_MAX;
    auto bucketOf = [&](std::size_t i) {
        const TChildPlace& p = places[i];
        if (!children[i] || p.Windowed) return kLeftOut;
        if (p.Size > kSmall) return static_cast<std::uint32_t>(large);
        return static_cast<std::uint32_t>(CellY(p.Top)) * cols_ + CellX(p.Left);
    };
    std::size_t n = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const std::uint32_t b = bucketOf(i);
        if (b == kLeftOut) continue;
        if (b != large) reach_ = std::max(reach_, places[i].Size);
        ++start_[b + 2];
        ++n;
    }
    for (std::size_t i = 1; i < start_.size(); ++i)
        start_[i] += start_[i - 1];
    at_.assign(n, 0);
    for (std::size_t i = 0; i < children.size(); ++i)
        if (const std::uint32_t b = bucketOf(i); b != kLeftOut)
            at_[start_[b + 1]++] = static_cast<std::uint32_t>(i);
    stale_ = false;
}

std::size_t TControlIndex::Cursors(const TArea& area, std::vector<TCursor>& out) const {
    // An inside-out area would count a negative number of buckets.
    if (area.Empty()) return 0;
    // A child in bucket b reaches at most reach_ - 1 pixels right and down of b's own pixels.
    const int x0 = CellX(area.Left - reach_ + 1), x1 = CellX(area.Right - 1);
    const int y0 = CellY(area.Top - reach_ + 1), y1 = CellY(area.Bottom - 1);
    const long long span = static_cast<long long>(x1 - x0 + 1) * (y1 - y0 + 1);
    if (span > kMaxCursors) return SIZE_MAX;
    out.resize(static_cast<std::size_t>(span) + 1);
    std::size_t n = 0;
    auto add = [&](std::uint32_t cell) {
        if (start_[cell + 1] > start_[cell]) out[n++] = {start_[cell + 1], start_[cell], cell};
    };
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            add(static_cast<std::uint32_t>(y) * cols_ + x);
    add(static_cast<std::uint32_t>(cols_) * rows_);
    return n;
}

bool TControlIndex::TopDown(const std::vector<TControl*>& children, const TArea& area,
                            const TVisitor& visitor) const {
    std::vector<TCursor> cursors;
    std::size_t n = Cursors(area, cursors);
    if (n == SIZE_MAX) return false;
    const std::uint32_t large = static_cast<std::uint32_t>(cols_) * rows_;
    // Each step takes the highest of the cursors' next children.
    while (n) {
        std::size_t best = 0;
        for (std::size_t i = 1; i < n; ++i)
            if (at_[cursors[i].Pos - 1] > at_[cursors[best].Pos - 1]) best = i;
        TCursor& c = cursors[best];
        TControl* control = nullptr;
        if (c.Cell != large && visitor.Hidden && visitor.Hidden(visitor.Context, Reach(c.Cell)))
            c.Pos = c.Begin;
        else
            control = children[at_[--c.Pos]];
        if (c.Pos == c.Begin) c = cursors[--n];
        if (control && !visitor.Visit(visitor.Context, control)) break;
    }
    return true;
}

TArea TControlIndex::Reach(std::uint32_t cell) const {
    const int x = static_cast<int>(cell % cols_), y = static_cast<int>(cell / cols_);
    const long long l = static_cast<long long>(x) * cell_, t = static_cast<long long>(y) * cell_;
    return {x == 0 ? -kFar : l, y == 0 ? -kFar : t, x == cols_ - 1 ? kFar : l + cell_ + reach_ - 1,
            y == rows_ - 1 ? kFar : t + cell_ + reach_ - 1};
}

void TControlIndex::Around(const std::vector<TControl*>& children, long long x, long long y,
                           const TArea& region, const TRingVisitor& visitor) const {
    if (region.Empty()) return;
    const std::uint32_t large = static_cast<std::uint32_t>(cols_) * rows_;
    auto visitCell = [&](std::uint32_t cell, const TArea& reach) {
        if (start_[cell + 1] == start_[cell]) return true;
        if (visitor.MayHold && !visitor.MayHold(visitor.Context, reach)) return true;
        for (std::uint32_t i = start_[cell]; i < start_[cell + 1]; ++i)
            if (!visitor.Visit(visitor.Context, children[at_[i]])) return false;
        return true;
    };
    if (!visitCell(large, {-kFar, -kFar, kFar, kFar})) return;
    // The buckets whose children may meet the region, as Cursors finds them for an area.
    const int rx0 = CellX(region.Left - reach_ + 1), rx1 = CellX(region.Right - 1);
    const int ry0 = CellY(region.Top - reach_ + 1), ry1 = CellY(region.Bottom - 1);
    const int cx = CellX(x), cy = CellY(y);
    // Where the children whose corners lie in buckets x0..x1, y0..y1 reach; the edge buckets
    // hold every corner beyond them.
    auto reach = [&](int x0, int y0, int x1, int y1) {
        return TArea{x0 == 0 ? -kFar : static_cast<long long>(x0) * cell_,
                     y0 == 0 ? -kFar : static_cast<long long>(y0) * cell_,
                     x1 == cols_ - 1 ? kFar : (x1 + 1LL) * cell_ + reach_ - 1,
                     y1 == rows_ - 1 ? kFar : (y1 + 1LL) * cell_ + reach_ - 1};
    };
    auto visitAt = [&](int bx, int by) {
        return visitCell(static_cast<std::uint32_t>(by) * cols_ + bx, reach(bx, by, bx, by));
    };
    // The first ring that meets those buckets.
    const int first = std::max({rx0 - cx, cx - rx1, ry0 - cy, cy - ry1, 0});
    for (int r = first;; ++r) {
        const int x0 = std::max(cx - r, rx0), x1 = std::min(cx + r, rx1);
        const int y0 = std::max(cy - r, ry0), y1 = std::min(cy + r, ry1);
        if (cy - r >= ry0)
            for (int bx = x0; bx <= x1; ++bx)
                if (!visitAt(bx, cy - r)) return;
        if (r > 0 && cy + r <= ry1)
            for (int bx = x0; bx <= x1; ++bx)
                if (!visitAt(bx, cy + r)) return;
        const int inner0 = std::max(y0, cy - r + 1), inner1 = std::min(y1, cy + r - 1);
        if (cx - r >= rx0)
            for (int by = inner0; by <= inner1; ++by)
                if (!visitAt(cx - r, by)) return;
        if (r > 0 && cx + r <= rx1)
            for (int by = inner0; by <= inner1; ++by)
                if (!visitAt(cx + r, by)) return;
        if (x0 == rx0 && x1 == rx1 && y0 == ry0 && y1 == ry1) return;
        // The children left lie in the buckets beyond a side of the square that are not beyond
        // the region's.
        TArea rest[4];
        std::size_t n = 0;
        if (x0 > rx0) rest[n++] = reach(rx0, ry0, x0 - 1, ry1);
        if (x1 < rx1) rest[n++] = reach(x1 + 1, ry0, rx1, ry1);
        if (y0 > ry0) rest[n++] = reach(rx0, ry0, rx1, y0 - 1);
        if (y1 < ry1) rest[n++] = reach(rx0, y1 + 1, rx1, ry1);
        if (visitor.Enough && visitor.Enough(visitor.Context, {rest, n})) return;
    }
}
