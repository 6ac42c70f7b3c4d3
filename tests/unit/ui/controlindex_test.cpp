#include "platform/headless/Headless.h"
#include "platform/ui/DpiScale.h"
#include "platform/ui/ExtCtrls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Seeded, so a failure shows the same set again.
struct TRandom {
    std::uint64_t state = 0x2545F4914F6CDD1Du;
    int Next(int n) {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return static_cast<int>((state * 0x9E3779B97F4A7C15u >> 33) % static_cast<std::uint64_t>(n));
    }
};

struct TScene {
    THeadless headless;
    std::unique_ptr<TPanel> panel = std::make_unique<TPanel>(nullptr);
    std::vector<std::unique_ptr<TShape>> shapes;

    TScene() { panel->SetBounds(0, 0, 100, 80); }

    void Add(TRandom& r) {
        auto s = std::make_unique<TShape>(nullptr);
        const int size = r.Next(10) == 0 ? 17 + r.Next(40) : r.Next(9); // a few beyond the buckets' reach
        s->SetBounds(r.Next(120) - 10, r.Next(100) - 10, size, r.Next(10) == 0 ? size + 3 : size);
        s->SetShape(r.Next(2) ? TShapeType::stCircle : TShapeType::stRectangle);
        if (r.Next(8) == 0) s->SetBrush(TBrush{clWhite, TBrushStyle::bsClear});
        if (r.Next(8) == 0) s->SetPen(TPen{clBlack, 1, TPenStyle::psClear});
        s->SetVisible(r.Next(10) != 0);
        s->SetEnabled(r.Next(10) != 0);
        s->SetParent(panel.get());
        shapes.push_back(std::move(s));
    }

    // The old way: every child, top of the stack first.
    TControl* WalkAt(int x, int y) const {
        TControl* found = nullptr;
        panel->ForEachControl([&](TControl* c) {
            if (c->Visible() && c->Enabled() && c->ContainsPoint(x, y)) found = c;
        });
        return found;
    }
};

// What the system's Ellipse paints in a w x h box with a pen of the given width, row by row:
// the first painted column and the one after the last (data/gdi-ellipses.txt, painted by Wine).
using TEllipses = std::map<std::tuple<int, int, int>, std::vector<std::pair<int, int>>>;

const TEllipses& Ellipses() {
    static const TEllipses ellipses = [] {
        TEllipses e;
        std::ifstream in(std::filesystem::path(QUILLMERE_SOURCE_DIR) / "tests/unit/data/gdi-ellipses.txt");
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream fields(line);
            int pen, w, h;
            fields >> pen >> w >> h;
            auto& rows = e[{pen, w, h}];
            char comma;
            for (int first, end; fields >> first >> comma >> end;)
                rows.emplace_back(first, end);
        }
        return e;
    }();
    return ellipses;
}

// Whether device pixel (x, y) of a circle's device box is painted, as Wine paints it; nothing when
// the box is not among those measured.
std::optional<bool> EllipsePainted(int pen, int w, int h, long long x, long long y) {
    auto found = Ellipses().find({pen, w, h});
    if (found == Ellipses().end() || found->second.size() != static_cast<std::size_t>(h)) return std::nullopt;
    const auto [first, end] = found->second[static_cast<std::size_t>(y)];
    return first <= x && x < end;
}

// The logical pixel that device pixel d belongs to at `dpi`.
long long Logical(long long d, int dpi) {
    const long long n = d * kPixelsPerInch;
    return n >= 0 ? n / dpi : -((-n + dpi - 1) / dpi);
}

// Whether Wine's GDI paints device pixel (x, y) of a shape's parent at `dpi` for certain. A circle
// with an outline whose device box was measured: where the system paints it (the realisation's
// Ellipse of its device box, the outline a whole number of device pixels wide). Otherwise every
// device pixel of the logical pixels of its figure whose centres lie inside it (an ellipse through
// the centres of its outermost pixels), with the outline inside the bounds; without an outline the
// fill stops a pixel short on the right and at the bottom.
bool WinePaints(const TShape& s, long long x, long long y, int dpi) {
    if (s.Brush().Style != TBrushStyle::bsSolid) return false;
    const bool outline = s.Pen().Style != TPenStyle::psClear;
    const int penWidth = outline ? std::max(s.Pen().Width, 1) : 0;
    long long l = s.Left() + penWidth / 2, t = s.Top() + penWidth / 2;
    long long w = s.Width() - penWidth + (outline ? 1 : 0), h = s.Height() - penWidth + (outline ? 1 : 0);
    if (s.Shape() == TShapeType::stCircle) {
        const long long side = std::min(w, h);
        l += (w - side) / 2;
        t += (h - side) / 2;
        w = h = side;
    }
    if (s.Shape() == TShapeType::stCircle && outline && w > 0 && w < (1 << 10)) {
        const TArea box = DeviceArea({l, t, l + w, t + h}, dpi);
        const int pen = std::max(penWidth * dpi / kPixelsPerInch, 1);
        const int bw = static_cast<int>(box.Right - box.Left), bh = static_cast<int>(box.Bottom - box.Top);
        if (EllipsePainted(pen, bw, bh, 0, 0))
            return box.Meets({x, y, x + 1, y + 1}) && *EllipsePainted(pen, bw, bh, x - box.Left, y - box.Top);
    }
    x = Logical(x, dpi);
    y = Logical(y, dpi);
    if (!outline) --w, --h;
    if (x < l || y < t || x >= l + w || y >= t + h) return false;
    if (s.Shape() != TShapeType::stCircle) return true;
    const double a = (w - 1) / 2.0, dx = x - l - a, dy = y - t - a;
    return a > 0 && dx * dx + dy * dy <= a * a;
}

// Whether the realisation paints device pixel (x, y) whatever the system's rasteriser: the parts of
// the figure it paints itself before the system draws a round figure, and a rectangle's, which
// every rasteriser paints alike.
bool PaintedEverywhere(const TShape& s, long long x, long long y, int dpi) {
    const TShapeFigure figure = s.Figure(dpi);
    return std::any_of(std::begin(figure.Solid.Parts), std::end(figure.Solid.Parts), [&](const TArea& part) {
        return part.Meets({x, y, x + 1, y + 1});
    });
}

// A child paints what is painted everywhere and, elsewhere in its bounds, what some system adds:
// a sparse pattern that lets what lies under it show through, or every pixel. The picture of an
// area must not depend on which children were left out, on any of them.
using TPicture = std::map<std::pair<long long, long long>, const TControl*>;
enum class TRasteriser { Sparse, Whole };

void Paint(TPicture& picture, const TShape& s, const TArea& area, int dpi, TRasteriser system) {
    const TArea b = DeviceArea(s.BoundsArea(), dpi), d = DeviceArea(area, dpi);
    for (long long y = std::max(b.Top, d.Top); y < std::min(b.Bottom, d.Bottom); ++y)
        for (long long x = std::max(b.Left, d.Left); x < std::min(b.Right, d.Right); ++x)
            if (PaintedEverywhere(s, x, y, dpi) || system == TRasteriser::Whole || (x * 7 + y * 3) % 4 == 0)
                picture[{x, y}] = &s;
}

void ExpectSamePictures(const TScene& scene, const TArea& area, int dpi) {
    std::vector<TControl*> order;
    scene.panel->PaintOrder(area, order, dpi);
    for (TRasteriser system : {TRasteriser::Sparse, TRasteriser::Whole}) {
        TPicture all, ordered;
        scene.panel->ForEachControl([&](TControl* c) {
            if (c->Visible()) Paint(all, static_cast<TShape&>(*c), area, dpi, system);
        });
        for (TControl* c : order)
            Paint(ordered, static_cast<TShape&>(*c), area, dpi, system);
        EXPECT_EQ(all, ordered) << "area " << area.Left << "," << area.Top << " - " << area.Right << ","
                                << area.Bottom << " at " << dpi << " dpi, "
                                << (system == TRasteriser::Whole ? "whole" : "sparse");
    }
}

void ExpectAgreesWithAWalk(const TScene& scene, int dpi) {
    for (int y = -12; y < 92; ++y)
        for (int x = -12; x < 112; ++x)
            ASSERT_EQ(scene.panel->ControlAtPos(x, y), scene.WalkAt(x, y)) << x << "," << y;
    for (auto [x, y] : {std::pair{INT_MIN, INT_MIN}, std::pair{INT_MAX, INT_MAX}, std::pair{INT_MIN + 2, 12},
                        std::pair{INT_MAX - 1, 5}})
        EXPECT_EQ(scene.panel->ControlAtPos(x, y), scene.WalkAt(x, y)) << x << "," << y;
    TRandom r;
    for (int i = 0; i < 60; ++i) {
        const long long x = r.Next(120) - 10, y = r.Next(100) - 10;
        ExpectSamePictures(scene, {x, y, x + 1 + r.Next(12), y + 1 + r.Next(12)}, dpi);
    }
    ExpectSamePictures(scene, {0, 0, 100, 80}, dpi);
    ExpectSamePictures(scene, {-20, -20, 130, 110}, dpi);
    // Areas with nothing in them, one of them inside out along one axis only.
    ExpectSamePictures(scene, {60, 10, 20, 70}, dpi);
    ExpectSamePictures(scene, {30, 30, 30, 30}, dpi);
}

class ControlIndex : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(ControlIndex, HitTestsAndPaintOrdersAgreeWithAWalkOverEveryChild) {
    const auto [count, dpi] = GetParam();
    TScene scene;
    TRandom r;
    for (int i = 0; i < count; ++i)
        scene.Add(r);
    // Children at the ends of the coordinate range, beyond every bucket.
    for (auto [x, y] :
         {std::pair{INT_MIN, 10}, std::pair{INT_MAX - 3, INT_MAX - 3}, std::pair{INT_MIN + 1, INT_MIN}}) {
        scene.Add(r);
        scene.shapes.back()->SetBounds(x, y, 5, 5);
        scene.shapes.back()->SetVisible(true);
        scene.shapes.back()->SetEnabled(true);
    }
    ExpectAgreesWithAWalk(scene, dpi);
    // Moved, then freed and added, after the first queries: the grid follows.
    for (std::size_t i = 0; i < scene.shapes.size(); i += 7)
        scene.shapes[i]->SetBounds(r.Next(100), r.Next(80), 5, 5);
    ExpectAgreesWithAWalk(scene, dpi);
    for (std::size_t i = 3; i < scene.shapes.size(); i += 11)
        scene.shapes[i].reset();
    for (int i = 0; i < count / 4; ++i)
        scene.Add(r);
    ExpectAgreesWithAWalk(scene, dpi);
    // Two of every three freed, out of order: the parent's list closes up its holes, and what the
    // grid keeps of each child must close up with it; then the survivors move.
    for (std::size_t i = 0; i < scene.shapes.size(); ++i)
        if ((i * 7) % 3 != 0) scene.shapes[i].reset();
    ExpectAgreesWithAWalk(scene, dpi);
    for (std::size_t i = 0; i < scene.shapes.size(); i += 2)
        if (scene.shapes[i]) scene.shapes[i]->SetBounds(r.Next(100), r.Next(80), 5, 5);
    ExpectAgreesWithAWalk(scene, dpi);
}

INSTANTIATE_TEST_SUITE_P(FewAndManyAtTwoScales, ControlIndex,
                         testing::Combine(testing::Values(40, 600), testing::Values(96, 144)));

// Markers as the map has them, at every scale Windows offers and one that is no multiple of 24, in
// every place relative to the device grid, with one- and two-pixel outlines: what the realisation
// paints itself before the system's Ellipse is all painted by that Ellipse under Wine, so there
// the picture is the system's own.
TEST(ShapeCover, UnderWineACircleIsPaintedFirstOnlyWhereTheSystemPaintsIt) {
    THeadless headless;
    ASSERT_GT(Ellipses().size(), 200u) << "data/gdi-ellipses.txt was not read";
    for (int dpi : {96, 120, 144, 168, 192, 216, 240, 288, 134})
        for (int pen = 1; pen <= 2; ++pen)
            for (int side = 1; side <= 9; ++side)
                for (int at = 0; at < 48; ++at) {
                    TShape s(nullptr);
                    s.SetShape(TShapeType::stCircle);
                    s.SetPen(TPen{clBlack, pen, TPenStyle::psSolid});
                    s.SetBounds(at, at * 7 % 48, side + pen - 1, side + pen - 1);
                    const TOpaque cover = s.OpaqueArea(dpi);
                    for (const TArea& r : cover.Parts)
                        for (long long y = r.Top; y < r.Bottom; ++y)
                            for (long long x = r.Left; x < r.Right; ++x)
                                ASSERT_TRUE(WinePaints(s, x, y, dpi))
                                    << "device pixel " << x << "," << y << " of a circle " << side
                                    << " across, pen " << pen << ", at " << s.Left() << "," << s.Top() << ", "
                                    << dpi << " dpi";
                }
    // At 96, 120 and 144 dpi a marker, whatever its device box, is painted first wherever the system
    // paints it: the markers beside a square at the map's edge cover it.
    for (int dpi : {96, 120, 144})
        for (int at = 0; at < 16; ++at) {
            TShape marker(nullptr);
            marker.SetShape(TShapeType::stCircle);
            marker.SetBounds(10 + at % 4, 20 + at / 4, 5, 5);
            const TShapeFigure figure = marker.Figure(dpi);
            const TArea& box = figure.Box;
            const int w = static_cast<int>(box.Right - box.Left), h = static_cast<int>(box.Bottom - box.Top);
            int claimed = 0, painted = 0;
            for (long long y = box.Top; y < box.Bottom; ++y)
                for (long long x = box.Left; x < box.Right; ++x) {
                    claimed += PaintedEverywhere(marker, x, y, dpi);
                    painted += *EllipsePainted(1, w, h, x - box.Left, y - box.Top);
                }
            EXPECT_EQ(claimed, painted) << w << " x " << h << " at " << dpi << " dpi";
        }
}

TEST(ControlIndexCost, APressOnADenseMapLooksAtAFewChildrenOnly) {
    TScene scene;
    TRandom r;
    for (int i = 0; i < 20000; ++i) {
        auto s = std::make_unique<TShape>(nullptr);
        s->SetBounds(r.Next(95), r.Next(75), 5, 5);
        s->SetShape(TShapeType::stCircle);
        s->SetParent(scene.panel.get());
        scene.shapes.push_back(std::move(s));
    }
    scene.panel->ControlAtPos(0, 0); // the grid is made on first use
    const std::uint64_t before = scene.panel->ControlsVisited();
    EXPECT_EQ(scene.panel->ControlAtPos(50, 40), scene.WalkAt(50, 40));
    EXPECT_LE(scene.panel->ControlsVisited() - before, 64u);
    std::vector<TControl*> order;
    const std::uint64_t beforePaint = scene.panel->ControlsVisited();
    scene.panel->PaintOrder({40, 30, 45, 35}, order);
    EXPECT_LE(scene.panel->ControlsVisited() - beforePaint, 64u);
}

// Sixteen markers on every spot, as a million have on the map, and a repaint at its edge, where
// nothing lies left of the markers to cover what they leave open.
TEST(ControlIndexCost, ARepaintAtTheEdgeOfADenseMapLooksAtAFewChildrenOnly) {
    TScene scene;
    TRandom r;
    for (int i = 0; i < 16 * 40 * 30; ++i) {
        auto s = std::make_unique<TShape>(nullptr);
        s->SetBounds(r.Next(40), r.Next(30), 5, 5);
        s->SetShape(TShapeType::stCircle);
        s->SetParent(scene.panel.get());
        scene.shapes.push_back(std::move(s));
    }
    scene.panel->ControlAtPos(0, 0);
    for (int dpi : {96, 144, 120}) {
        std::uint64_t worst = 0;
        for (const TArea& square : {TArea{0, 12, 5, 17}, TArea{21, 0, 26, 5}, TArea{0, 0, 5, 5}}) {
            ExpectSamePictures(scene, square, dpi);
            std::vector<TControl*> order;
            const std::uint64_t before = scene.panel->ControlsVisited();
            scene.panel->PaintOrder(square, order, dpi);
            worst = std::max(worst, scene.panel->ControlsVisited() - before);
        }
        EXPECT_LE(worst, 64u) << dpi << " dpi";
    }
}

} // namespace
