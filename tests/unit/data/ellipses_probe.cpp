// Prints gdi-ellipses.txt: what the system's Ellipse paints, as the realisation draws a shape.
// Not built with the project; under Wine (or on Windows):
//   i686-w64-mingw32-g++ -O2 -static -o probe.exe ellipses_probe.cpp -lgdi32 -luser32
//   wine probe.exe > gdi-ellipses.txt
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

// Paints one ellipse at a time into a bitmap whose memory it reads directly, and prints one line
// per pen and box to standard output. Returns 1 if the bitmap or its device context cannot be
// made.
int main() {
    // The offset keeps the largest box, at 16 to 39, well inside the 64-pixel bitmap.
    constexpr int kSide = 24, kBitmap = 64, kAt = 16;
    HDC screen = GetDC(nullptr);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = kBitmap;
    // A negative height puts the top row first in memory, so row y starts at y * kBitmap.
    format.bmiHeader.biHeight = -kBitmap;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(screen);
    if (!bitmap || !dc) return 1;
    SelectObject(dc, bitmap);
    const auto* pixels = static_cast<const unsigned*>(bits);
    std::printf(
        "# The pixels Wine 8.0's GDI paints for Ellipse(0, 0, w, h) into a 32-bit DIB section with a solid\n"
        "# brush and a pen of `pen` pixels (1: the DC pen; 2, 3: PS_INSIDEFRAME), outline and fill\n"
        "# together, for every box of 1 to 24 pixels a side whose sides differ by at most one.\n"
        "# A line: pen w h, then for each row from the top the first painted column and the one after\n"
        "# the last (\"0,0\" when none). Made with data/ellipses_probe.cpp.\n");
    for (int pen = 1; pen <= 3; ++pen)
        for (int w = 1; w <= kSide; ++w)
            for (int h = 1; h <= kSide; ++h) {
                // Leaves 24 square and 46 nearly square boxes per pen, 70 lines each.
                if (std::abs(w - h) > 1) continue;
                RECT all{0, 0, kBitmap, kBitmap};
                FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
                HPEN wide = pen > 1 ? CreatePen(PS_INSIDEFRAME, pen, RGB(255, 0, 0)) : nullptr;
                SelectObject(dc, wide ? static_cast<HGDIOBJ>(wide) : GetStockObject(DC_PEN));
                SetDCPenColor(dc, RGB(255, 0, 0));
                SelectObject(dc, GetStockObject(DC_BRUSH));
                SetDCBrushColor(dc, RGB(0, 255, 0));
                Ellipse(dc, kAt, kAt, kAt + w, kAt + h);
                // GDI may hold drawing calls back, so they must be finished before the memory is
                // read.
                GdiFlush();
                // A pen cannot be deleted while it is selected, so another takes its place first.
                SelectObject(dc, GetStockObject(NULL_PEN));
                if (wide) DeleteObject(wide);
                std::printf("%d %d %d", pen, w, h);
                for (int y = 0; y < h; ++y) {
                    // Red outline and green fill both differ from the black ground once the unused
                    // top byte is masked off. A gap within a row is not recorded, only its two
                    // ends.
                    int first = -1, end = 0;
                    for (int x = 0; x < w; ++x)
                        if (pixels[(kAt + y) * kBitmap + kAt + x] & 0xFFFFFF) {
                            if (first < 0) first = x;
                            end = x + 1;
                        }
                    std::printf(" %d,%d", first < 0 ? 0 : first, end);
                }
                std::printf("\n");
            }
    return 0;
}
