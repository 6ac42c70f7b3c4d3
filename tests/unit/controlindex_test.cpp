#include "platform/headless/Headless.h"
#include "platform/ui/ExtCtrls.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>
#include <memory>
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

// What a shape covers for certain: the pixels of its figure whose centres lie inside it (an ellipse
// through the centres of its outermost pixels), with the outline inside the bounds; without an
// outline the fill stops a pixel short on the right and at the bottom.
bool Covers(const TShape& s, long long x, long long y) {
    if (s.Brush().Style != TBrushStyle::bsSolid) return false;
    const bool outline = s.Pen().Style != TPenStyle::psClear;
    long long l = s.Left(), t = s.Top(), w = s.Width(), h = s.Height();
    if (s.Shape() == TShapeType::stCircle) {
        const long long side = std::min(w, h);
        l += (w - side) / 2;
        t += (h - side) / 2;
        w = h = side;
    }
    if (!outline) --w, --h;
    if (x < l || y < t || x >= l + w || y >= t + h) return false;
    if (s.Shape() != TShapeType::stCircle) return true;
    const double a = (w - 1) / 2.0, dx = x - l - a, dy = y - t - a;
    return a > 0 && dx * dx + dy * dy <= a * a;
}

// A child paints what it covers and, elsewhere in its bounds, a sparse pattern that lets what lies
// under it show through; the picture of an area must not depend on which children were left out.
using TPicture = std::map<std::pair<long long, long long>, const TControl*>;

void Paint(TPicture& picture, const TShape& s, const TArea& area) {
    const TArea b = s.BoundsArea();
    for (long long y = std::max(b.Top, area.Top); y < std::min(b.Bottom, area.Bottom); ++y)
        for (long long x = std::max(b.Left, area.Left); x < std::min(b.Right, area.Right); ++x)
            if (Covers(s, x, y) || (x * 7 + y * 3) % 4 == 0) picture[{x, y}] = &s;
}

void ExpectSamePictures(const TScene& scene, const TArea& area) {
    TPicture all, ordered;
    scene.panel->ForEachControl([&](TControl* c) {
        if (c->Visible()) Paint(all, static_cast<TShape&>(*c), area);
    });
    std::vector<TControl*> order;
    scene.panel->PaintOrder(area, order);
    for (TControl* c : order)
        Paint(ordered, static_cast<TShape&>(*c), area);
    EXPECT_EQ(all, ordered) << "area " << area.Left << "," << area.Top << " - " << area.Right << ","
                            << area.Bottom;
}

void ExpectAgreesWithAWalk(const TScene& scene) {
    for (int y = -12; y < 92; ++y)
        for (int x = -12; x < 112; ++x)
            ASSERT_EQ(scene.panel->ControlAtPos(x, y), scene.WalkAt(x, y)) << x << "," << y;
    for (auto [x, y] : {std::pair{INT_MIN, INT_MIN}, std::pair{INT_MAX, INT_MAX}, std::pair{INT_MIN + 2, 12},
                        std::pair{INT_MAX - 1, 5}})
        EXPECT_EQ(scene.panel->ControlAtPos(x, y), scene.WalkAt(x, y)) << x << "," << y;
    TRandom r;
    for (int i = 0; i < 60; ++i) {
        const long long x = r.Next(120) - 10, y = r.Next(100) - 10;
        ExpectSamePictures(scene, {x, y, x + 1 + r.Next(12), y + 1 + r.Next(12)});
    }
    ExpectSamePictures(scene, {0, 0, 100, 80});
    ExpectSamePictures(scene, {-20, -20, 130, 110});
    // Areas with nothing in them, one of them inside out along one axis only.
    ExpectSamePictures(scene, {60, 10, 20, 70});
    ExpectSamePictures(scene, {30, 30, 30, 30});
}

class ControlIndex : public testing::TestWithParam<int> {};

TEST_P(ControlIndex, HitTestsAndPaintOrdersAgreeWithAWalkOverEveryChild) {
    TScene scene;
    TRandom r;
    for (int i = 0; i < GetParam(); ++i)
        scene.Add(r);
    // Children at the ends of the coordinate range, beyond every bucket.
    for (auto [x, y] :
         {std::pair{INT_MIN, 10}, std::pair{INT_MAX - 3, INT_MAX - 3}, std::pair{INT_MIN + 1, INT_MIN}}) {
        scene.Add(r);
        scene.shapes.back()->SetBounds(x, y, 5, 5);
        scene.shapes.back()->SetVisible(true);
        scene.shapes.back()->SetEnabled(true);
    }
    ExpectAgreesWithAWalk(scene);
    // Moved, then freed and added, after the first queries: the grid follows.
    for (std::size_t i = 0; i < scene.shapes.size(); i += 7)
        scene.shapes[i]->SetBounds(r.Next(100), r.Next(80), 5, 5);
    ExpectAgreesWithAWalk(scene);
    for (std::size_t i = 3; i < scene.shapes.size(); i += 11)
        scene.shapes[i].reset();
    for (int i = 0; i < GetParam() / 4; ++i)
        scene.Add(r);
    ExpectAgreesWithAWalk(scene);
}

INSTANTIATE_TEST_SUITE_P(FewAndMany, ControlIndex, testing::Values(40, 600));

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

} // namespace
