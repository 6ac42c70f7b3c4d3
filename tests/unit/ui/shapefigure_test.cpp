#include "platform/ui/ShapeFigure.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <tuple>
#include <vector>

namespace {

using TBox = std::array<long long, 4>;

TBox AsBox(const TArea& a) {
    return {a.Left, a.Top, a.Right, a.Bottom};
}

struct TCase {
    const char* Name;
    TShapeType Type;
    TBox Bounds; // left, top, width, height
    TPen Pen;
    TBrush Brush;
    int Dpi;
    TBox Box;
    int DevicePen;
    std::vector<TBox> Solid; // the non-empty parts, in order
};

std::ostream& operator<<(std::ostream& out, const TCase& c) {
    return out << c.Name;
}

constexpr TPen kPen1{clBlack, 1, TPenStyle::psSolid};
constexpr TPen kPen2{clBlack, 2, TPenStyle::psSolid};
constexpr TPen kPen3{clBlack, 3, TPenStyle::psSolid};
constexpr TPen kNoPen{clBlack, 1, TPenStyle::psClear};
constexpr TBrush kSolid{clWhite, TBrushStyle::bsSolid};
constexpr TBrush kHollow{clWhite, TBrushStyle::bsClear};

// Name, type, bounds (left, top, width, height), pen, brush, dpi; device box, device pen, solid parts.
// clang-format off
const TCase kCases[] = {
    {"rectangle", TShapeType::stRectangle, {10, 20, 30, 40}, kPen1, kSolid, 96,
     {10, 20, 40, 60}, 1, {{10, 20, 40, 60}}},
    // Without an outline the system's fill stops a pixel short on the right and at the bottom.
    {"rectangle without outline", TShapeType::stRectangle, {10, 20, 30, 40}, kNoPen, kSolid, 96,
     {10, 20, 40, 60}, 0, {{10, 20, 39, 59}}},
    // The outline inside the bounds: the figure moves in by half of it.
    {"rectangle, outline 3", TShapeType::stRectangle, {10, 20, 30, 40}, kPen3, kSolid, 96,
     {11, 21, 39, 59}, 3, {{11, 21, 39, 59}}},
    {"square centred", TShapeType::stSquare, {10, 20, 30, 40}, kPen1, kSolid, 96,
     {10, 25, 40, 55}, 1, {{10, 25, 40, 55}}},
    {"hollow square", TShapeType::stSquare, {10, 20, 30, 40}, kPen1, kHollow, 96,
     {10, 25, 40, 55}, 1, {}},
    {"round rectangle", TShapeType::stRoundRect, {10, 20, 30, 40}, kPen1, kSolid, 96,
     {10, 20, 40, 60}, 1, {}},
    {"no width", TShapeType::stCircle, {10, 20, 0, 5}, kPen1, kSolid, 96,
     {0, 0, 0, 0}, 0, {}},
    // A marker: the whole 5-pixel circle, as a band across and one down.
    {"marker", TShapeType::stCircle, {10, 20, 5, 5}, kPen1, kSolid, 96,
     {10, 20, 15, 25}, 1, {{10, 21, 15, 24}, {11, 20, 14, 25}}},
    // 8 device pixels across: bands of 8, 6 and 4 columns.
    {"marker at 144 dpi", TShapeType::stCircle, {10, 20, 5, 5}, kPen1, kSolid, 144,
     {15, 30, 23, 38}, 1, {{15, 32, 23, 36}, {16, 31, 22, 37}, {17, 30, 21, 38}}},
    {"marker without outline", TShapeType::stCircle, {10, 20, 5, 5}, kNoPen, kSolid, 96,
     {10, 20, 15, 25}, 0, {{11, 21, 13, 23}}},
    {"hollow marker", TShapeType::stCircle, {10, 20, 5, 5}, kPen1, kHollow, 96,
     {10, 20, 15, 25}, 1, {}},
    // Too small for an outline and a fill that the system paints alike everywhere: no claim.
    {"circle of 3", TShapeType::stCircle, {10, 20, 3, 3}, kPen1, kSolid, 96,
     {10, 20, 13, 23}, 1, {}},
    // Two pixels of outline at 144 dpi are three; the circle's 7 pixels are too few for them.
    {"outline 2 at 144 dpi", TShapeType::stCircle, {10, 20, 6, 6}, kPen2, kSolid, 144,
     {17, 32, 24, 39}, 3, {}},
    // Beyond the bands' reach: the inscribed square.
    {"circle of 30", TShapeType::stCircle, {10, 20, 30, 30}, kPen1, kSolid, 96,
     {10, 20, 40, 50}, 1, {{15, 25, 35, 45}}},
    {"ellipse", TShapeType::stEllipse, {10, 20, 30, 20}, kPen1, kSolid, 96,
     {10, 20, 40, 40}, 1, {{15, 23, 35, 37}}},
};
// clang-format on

class ShapeFigureCase : public testing::TestWithParam<TCase> {};

TEST_P(ShapeFigureCase, BoxOutlineAndWhatIsSurelyPainted) {
    const TCase& c = GetParam();
    const TShapeFigure f =
        ShapeFigure(c.Type, c.Bounds[0], c.Bounds[1], c.Bounds[2], c.Bounds[3], c.Pen, c.Brush, c.Dpi);
    EXPECT_EQ(f.Type, c.Type);
    EXPECT_EQ(f.Filled, c.Brush.Style == TBrushStyle::bsSolid);
    if (c.Box == TBox{})
        EXPECT_TRUE(f.Box.Empty());
    else
        EXPECT_EQ(AsBox(f.Box), c.Box);
    EXPECT_EQ(f.Pen, c.DevicePen);
    std::vector<TBox> solid;
    for (const TArea& part : f.Solid.Parts)
        if (!part.Empty()) solid.push_back(AsBox(part));
    EXPECT_EQ(solid, c.Solid);
}

INSTANTIATE_TEST_SUITE_P(Table, ShapeFigureCase, testing::ValuesIn(kCases));

} // namespace
