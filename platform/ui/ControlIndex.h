#pragma once
// Where a container's windowless children lie: a grid of buckets over the container, so that a
// hit test or a repaint looks only at the children near a point or an area, however many there are.
#include <cstdint>
#include <span>
#include <vector>

class TControl;

// What the grid needs of a child, kept by its parent beside the list of children: rebuilding the
// grid then reads a few bytes per child instead of the children, which a large map has long
// pushed out of the caches by the time it is first asked.
struct TChildPlace {
    int Left = 0, Top = 0;
    int Size = 0; // the larger of width and height
    bool Windowed = false;
};

// A half-open rectangle wide enough for any sum of two 32-bit positions.
struct TArea {
    long long Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Empty() const { return Right <= Left || Bottom <= Top; }
    bool Meets(const TArea& o) const {
        return Left < o.Right && o.Left < Right && Top < o.Bottom && o.Top < Bottom;
    }
};

// The device pixels a logical area covers at `dpi`: each edge at its first device pixel, as
// TDpiScale::Device has it, for any 64-bit area.
TArea DeviceArea(const TArea& logical, int dpi);

// What a child surely paints over with solid colour, in device pixels of its parent at some dpi, as
// a few rectangles (any of them may be empty): a circle as bands of rows, each as wide as it can be.
struct TOpaque {
    TArea Parts[4];
};

class TControlIndex {
public:
    // The children changed (added, removed, moved): the grid is made again when next asked.
    void Invalidate() { stale_ = true; }
    bool Stale() const { return stale_; }
    // Sorts the windowless ones of `children` (bottom of the stack first) into buckets over a
    // container of the given size; children beyond it go to the edge buckets. `places` holds
    // each child's place, at the same positions.
    void Rebuild(const std::vector<TControl*>& children, const std::vector<TChildPlace>& places, int width,
                 int height);

    // What a walk does with each child it meets: Visit looks at one (false ends the walk); Hidden,
    // when set, says whether all that children within a reach could show is hidden already, so
    // that their bucket is left without a look at them.
    struct TVisitor {
        bool (*Visit)(void* context, TControl* control);
        bool (*Hidden)(void* context, const TArea& reach);
        void* Context;
    };
    // Hands `visitor` every indexed child whose bounds may meet `area`, from the top of the stack
    // down, until it says stop; `children` is the list the grid was made from. Returns false when
    // the area spans too many buckets to be worth it: the caller walks every child instead.
    bool TopDown(const std::vector<TControl*>& children, const TArea& area, const TVisitor& visitor) const;

    // A walk outward from a point, for nearest-neighbour searches: the children too large for the
    // buckets first, then bucket by bucket in rings of growing distance from the point's bucket,
    // only the buckets whose children may meet `region`. Visit looks at one child (false ends the
    // walk); MayHold, when set, hears an area that the bounds of all children of a bucket lie in
    // and says whether any of them can matter (else the bucket is left without a look); after each
    // ring Enough hears up to four areas that the bounds of every child not yet handed out, and
    // meeting the region, lie in, and ends the walk by returning true.
    struct TRingVisitor {
        bool (*Visit)(void* context, TControl* control);
        bool (*MayHold)(void* context, const TArea& bounds);
        bool (*Enough)(void* context, std::span<const TArea> rest);
        void* Context;
    };
    void Around(const std::vector<TControl*>& children, long long x, long long y, const TArea& region,
                const TRingVisitor& visitor) const;
    // What Around hands Enough and MayHold for an open side.
    static constexpr long long kFar = 1LL << 40;

private:
    struct TCursor {
        std::uint32_t Pos, Begin; // entries [Begin, Pos) not yet handed out, the top one at Pos - 1
        std::uint32_t Cell;       // the bucket, cols_ * rows_ for the large children
    };
    std::size_t Cursors(const TArea& area, std::vector<TCursor>& out) const;
    int CellX(long long x) const;
    int CellY(long long y) const;
    // Where the children of a bucket can reach; the edge buckets reach on without end.
    TArea Reach(std::uint32_t cell) const;

    bool stale_ = true;
    int cell_ = 1, cols_ = 0, rows_ = 0;
    int reach_ = 1; // the widest and tallest small child: how far left and up of an area to look
    // Per bucket (row by row) the first entry; a child sits in the bucket of its top-left corner.
    // One bucket more at the end holds the children too large for the buckets' reach (the map
    // under the markers), looked at for every area.
    std::vector<std::uint32_t> start_;
    // The entries, bucket by bucket: each child's place in the list, so bottom of the stack first.
    // One small number each keeps the sort's scattered writes within the caches.
    std::vector<std::uint32_t> at_;
};
