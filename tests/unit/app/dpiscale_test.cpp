#include "AppFixture.h"

#include "app/ClockTexts.h"
#include "platform/ui/DpiScale.h"

#include <set>
#include <utility>

namespace {

// Every scale Windows offers, and one that is no multiple of 24.
const int kDpis[] = {96, 120, 144, 168, 192, 216, 240, 288, 134};

// The world map's place in its panel and its size.
constexpr int kMapLeft = 4, kMapTop = 4, kMapWidth = 360, kMapHeight = 181;

// A picture whose every pixel tells where it came from.
TPixels Coordinates(int width, int height) {
    TPixels p{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.Data.push_back(static_cast<std::uint32_t>(y) << 16 | static_cast<std::uint32_t>(x));
    return p;
}

} // namespace

TEST(DpiScale, EveryLogicalPixelCoversARunOfDevicePixelsThatMapBackToIt) {
    for (int dpi : kDpis) {
        SCOPED_TRACE(dpi);
        const TDpiScale s{dpi};
        EXPECT_EQ(s.Device(0), 0);
        for (int l = -40; l < 400; ++l) {
            const int first = s.Device(l), end = s.Device(l + 1);
            // One or two device pixels at 144 dpi, never none and never a third.
            EXPECT_GE(end - first, dpi / 96);
            EXPECT_LE(end - first, (dpi + 95) / 96);
            for (int d = first; d < end; ++d) {
                ASSERT_EQ(s.Logical(d), l) << "device " << d;
                if (d >= 0) {
                    ASSERT_EQ(s.Logical(d), d * 96 / dpi);
                }
            }
        }
    }
}

TEST(DpiScale, AtWindowsScalesTheMapsRuleHoldsCountedFromTheMapsOwnCorner) {
    for (int dpi : kDpis) {
        if (dpi % 24 != 0) continue;
        SCOPED_TRACE(dpi);
        const TDpiScale s{dpi};
        for (int d = 0; d < s.Device(kMapLeft + kMapWidth) - s.Device(kMapLeft); ++d)
            ASSERT_EQ(s.Logical(s.Device(kMapLeft) + d) - kMapLeft, d * 96 / dpi);
    }
}

TEST(DpiScale, LengthsRoundToTheNearestDevicePixel) {
    const std::pair<int, int> cases[] = {{96, 1}, {120, 1}, {144, 2}, {168, 2}, {192, 2}, {288, 3}};
    for (auto [dpi, one] : cases)
        EXPECT_EQ(TDpiScale{dpi}.Length(1), one) << dpi;
    EXPECT_EQ(TDpiScale{144}.Length(-13), -20);
    EXPECT_EQ(TDpiScale{120}.Length(13), 16);
}

TEST(DpiScale, TheScaledMapShowsOnEveryDevicePixelTheMapPixelItCovers) {
    const TPixels map = Coordinates(kMapWidth, kMapHeight);
    for (int dpi : kDpis) {
        SCOPED_TRACE(dpi);
        const TDpiScale s{dpi};
        const TPixels shown = ScalePicture(map, s, kMapLeft, kMapTop);
        const int x0 = s.Device(kMapLeft), y0 = s.Device(kMapTop);
        ASSERT_EQ(shown.Width, s.Device(kMapLeft + kMapWidth) - x0);
        // The image is a row taller than the map: that row keeps the panel's colour.
        ASSERT_EQ(shown.Height, s.Device(kMapTop + kMapHeight) - y0);
        for (int y = 0; y < shown.Height; ++y)
            for (int x = 0; x < shown.Width; ++x) {
                const std::uint32_t v = shown.At(x, y);
                const int mx = static_cast<int>(v & 0xFFFF), my = static_cast<int>(v >> 16);
                ASSERT_TRUE(s.Device(kMapLeft + mx) <= x0 + x && x0 + x < s.Device(kMapLeft + mx + 1))
                    << x << "," << y;
                ASSERT_TRUE(s.Device(kMapTop + my) <= y0 + y && y0 + y < s.Device(kMapTop + my + 1))
                    << x << "," << y;
            }
    }
}

using MainWindowAtEveryScale = AppFixture;

// What the window does with a press or move on a device pixel: the realisation hands the panel the
// logical pixel of that device pixel.
TEST_F(MainWindowAtEveryScale, PointerOnADrawnMapPixelReadsThatPixelAndMarkersTakeTheirDrawnSquares) {
    std::ifstream shipped(std::filesystem::path(QUILLMERE_SOURCE_DIR) / "resources/citydata.csv",
                          std::ios::binary);
    WriteCityFile(std::string(std::istreambuf_iterator<char>(shipped), {}));
    StartMainWindow();
    ASSERT_GT(FormMain->ShapeCities.size(), 40u);
    TPanel* panel = FormMain->Panel;
    const TPixels map = Coordinates(kMapWidth, kMapHeight);
    // Logical panel pixels under more than one marker: which one is on top is no concern here.
    std::map<std::pair<int, int>, int> covered;
    std::vector<TControl*> squares(FormMain->ShapeCities.begin(), FormMain->ShapeCities.end());
    squares.push_back(FormMain->ShapeTokyo);
    for (TControl* c : squares)
        for (int y = c->Top(); y < c->Top() + c->Height(); ++y)
            for (int x = c->Left(); x < c->Left() + c->Width(); ++x)
                ++covered[{x, y}];
    const auto press = [panel](int x, int y) {
        panel->DispatchMouseDown(TMouseButton::mbLeft, 0, x, y);
        panel->DispatchMouseUp(TMouseButton::mbLeft, 0, x, y);
    };

    for (int dpi : kDpis) {
        SCOPED_TRACE(dpi);
        const TDpiScale s{dpi};
        const TPixels shown = ScalePicture(map, s, kMapLeft, kMapTop);
        const int x0 = s.Device(kMapLeft), y0 = s.Device(kMapTop);
        // Along the top row and the left column of the map, where no marker lies.
        for (int dx = 0; dx < shown.Width; ++dx) {
            const int d = x0 + dx, mx = static_cast<int>(shown.At(dx, 0) & 0xFFFF);
            ASSERT_EQ(covered.count({s.Logical(d), s.Logical(y0)}), 0u);
            panel->DispatchMouseMove(0, s.Logical(d), s.Logical(y0));
            ASSERT_EQ(FormMain->StatusBar->Panel(0).Text,
                      KeidoString(XtoKeido(mx)) + "　[ X:" + std::to_string(mx + 2) + " , Y:2 ]")
                << "device column " << d;
        }
        for (int dy = 0; dy < shown.Height; ++dy) {
            const int d = y0 + dy, my = static_cast<int>(shown.At(0, dy) >> 16);
            panel->DispatchMouseMove(0, s.Logical(x0), s.Logical(d));
            ASSERT_EQ(FormMain->StatusBar->Panel(0).Text,
                      KeidoString(XtoKeido(0)) + "　[ X:2 , Y:" + std::to_string(my + 2) + " ]")
                << "device row " << d;
        }
        // Every device pixel of a marker's square, and the ring just outside it, pressed.
        for (TShapeCity* m : FormMain->ShapeCities) {
            const TRect square = s.DeviceBounds(*m);
            for (int y = square.Top - 1; y <= square.Bottom; ++y)
                for (int x = square.Left - 1; x <= square.Right; ++x) {
                    const int lx = s.Logical(x), ly = s.Logical(y);
                    const bool inside = square.Contains(x, y);
                    const bool onMap = lx >= kMapLeft && lx < kMapLeft + kMapWidth && ly >= kMapTop &&
                                       ly < kMapTop + kMapHeight;
                    if (inside ? covered[{lx, ly}] != 1 : !onMap || covered.count({lx, ly}) != 0) continue;
                    press(lx, ly);
                    if (inside)
                        ASSERT_EQ(FormMain->LabelCityName1->Caption(), m->Hint()) << x << "," << y;
                    else
                        ASSERT_EQ(FormMain->LabelCityName1->Caption(), KeidoString(XtoKeido(lx - kMapLeft)))
                            << x << "," << y;
                }
        }
    }
}
