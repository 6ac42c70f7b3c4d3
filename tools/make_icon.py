#!/usr/bin/env python3
"""Draw Quillmere's application icon and write resources/Quillmere.ico.

    make_icon.py [--out PATH] [--preview PNG]

The icon is a clock face that is also a globe: a navy sea disc in a silver bezel, green land
masses, white hands at ten past ten. It holds 16x16, 32x32 and 48x48 images, each 8 bits per
pixel with a 256-entry palette and a 1-bit transparency mask. Each pixel is the average of an
8x8 grid of samples, mapped to the nearest palette entry; the palette is the base colours plus
blends of every pair, so edges inside the disc stay smooth with only a few dozen colours.
"""
import argparse
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.join(os.path.dirname(HERE), "resources", "Quillmere.ico")
SIZES = (16, 32, 48)
SAMPLES = 8

TRANSPARENT = (0, 0, 0)  # palette index 0: the colour under the mask must be black
NAVY = (0x00, 0x00, 0x80)
GREEN = (0x00, 0x80, 0x00)
SILVER = (0xC8, 0xC8, 0xD0)
RIM = (0x50, 0x50, 0x60)
WHITE = (0xFF, 0xFF, 0xFF)
BASES = (NAVY, GREEN, SILVER, RIM, WHITE)
BLEND_STEPS = 8

# Land as polygons in unit coordinates (x right, y up, disc radius 1): the Atlantic side of
# the globe, the Americas on the left, Europe and Africa on the right.
LAND = (
    ((-0.85, 0.45), (-0.60, 0.72), (-0.25, 0.80), (-0.05, 0.62), (-0.20, 0.45), (-0.30, 0.25),
     (-0.42, 0.12), (-0.50, 0.02), (-0.62, 0.15), (-0.80, 0.25)),  # North America
    ((-0.42, 0.00), (-0.20, -0.08), (0.00, -0.25), (-0.10, -0.45), (-0.22, -0.65), (-0.30, -0.85),
     (-0.36, -0.60), (-0.45, -0.30), (-0.50, -0.10)),  # South America
    ((-0.12, 0.95), (0.12, 0.92), (0.06, 0.76), (-0.08, 0.72)),  # Greenland
    ((0.20, 0.62), (0.40, 0.80), (0.70, 0.72), (0.92, 0.45), (0.65, 0.40), (0.45, 0.45),
     (0.30, 0.36), (0.18, 0.45)),  # Europe
    ((0.12, 0.30), (0.45, 0.32), (0.62, 0.20), (0.78, 0.00), (0.62, -0.20), (0.50, -0.50),
     (0.38, -0.64), (0.30, -0.36), (0.22, -0.10), (0.06, 0.04), (0.04, 0.20)),  # Africa
)
HOUR_HAND = (300, 0.48, 0.10)  # clockwise degrees from twelve, length, half-width
MINUTE_HAND = (60, 0.76, 0.07)
HUB = 0.13
HAND_EDGE = 0.05  # a navy edge keeps the hands apart from the land behind them
BEZEL = 0.14
RIM_WIDTH = 0.05


def Palette():
    colours = [TRANSPARENT] + list(BASES)
    for i, a in enumerate(BASES):
        for b in BASES[i + 1:]:
            for k in range(1, BLEND_STEPS):
                t = k / BLEND_STEPS
                colours.append(tuple(round(a[c] * (1 - t) + b[c] * t) for c in range(3)))
    assert len(colours) <= 256
    return colours + [TRANSPARENT] * (256 - len(colours))


def InPolygon(x, y, points):
    inside = False
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            inside = not inside
    return inside


def OnHand(x, y, hand, grow=0.0):
    angle, length, halfWidth = hand
    halfWidth += grow
    a = math.radians(angle)
    dx, dy = math.sin(a), math.cos(a)
    t = max(0.0, min(length, x * dx + y * dy))
    return (x - t * dx) ** 2 + (y - t * dy) ** 2 <= halfWidth ** 2


def ColourAt(x, y):
    """Colour of one sample, or None outside the disc."""
    r = math.hypot(x, y)
    if r > 1:
        return None
    if r > 1 - RIM_WIDTH:
        return RIM
    if r > 1 - BEZEL:
        return SILVER
    if r <= HUB or OnHand(x, y, HOUR_HAND) or OnHand(x, y, MINUTE_HAND):
        return WHITE
    if r <= HUB + HAND_EDGE or OnHand(x, y, HOUR_HAND, HAND_EDGE) or OnHand(x, y, MINUTE_HAND, HAND_EDGE):
        return NAVY
    if any(InPolygon(x, y, p) for p in LAND):
        return GREEN
    return NAVY


def Render(size, palette):
    """Rows top-down of palette indexes, and rows of mask bits (1 = transparent)."""
    pixels, mask = [], []
    half = size / 2
    for py in range(size):
        row, maskRow = [], []
        for px in range(size):
            hits = []
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES - half) / half
                    y = (half - py - (sy + 0.5) / SAMPLES) / half
                    c = ColourAt(x, y)
                    if c is not None:
                        hits.append(c)
            if len(hits) * 2 < SAMPLES * SAMPLES:
                row.append(0)
                maskRow.append(1)
                continue
            mean = [sum(c[i] for c in hits) / len(hits) for i in range(3)]
            best = min(range(1, len(palette)),
                       key=lambda i: sum((palette[i][c] - mean[c]) ** 2 for c in range(3)))
            row.append(best)
            maskRow.append(0)
        pixels.append(row)
        mask.append(maskRow)
    return pixels, mask


def IconImage(size, palette):
    pixels, mask = Render(size, palette)
    xorStride = (size + 3) // 4 * 4
    andStride = (size + 31) // 32 * 4
    xorData = b"".join(bytes(row) + bytes(xorStride - size) for row in reversed(pixels))
    andData = b""
    for row in reversed(mask):
        bits = bytearray(andStride)
        for x, m in enumerate(row):
            if m:
                bits[x // 8] |= 0x80 >> (x % 8)
        andData += bytes(bits)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 8, 0,
                         len(xorData) + len(andData), 0, 0, 0, 0)
    paletteData = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    return header + paletteData + xorData + andData, pixels, mask


def IcoBytes():
    palette = Palette()
    images = [IconImage(size, palette)[0] for size in SIZES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(SIZES, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 8, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


def WritePreview(path, scale=6):
    """All sizes side by side on a checkerboard, enlarged, as a PNG (for looking at the design)."""
    palette = Palette()
    renders = [Render(size, palette) for size in SIZES]
    width = sum(SIZES) * scale + 8 * (len(SIZES) + 1)
    height = max(SIZES) * scale + 16
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            colour = (0xE0, 0xE0, 0xE0) if (x // 8 + y // 8) % 2 else (0xFF, 0xFF, 0xFF)
            left = 8
            for size, (pixels, mask) in zip(SIZES, renders):
                px, py = (x - left) // scale, (y - 8) // scale
                if 0 <= px < size and 0 <= py < size and x >= left and y >= 8 and not mask[py][px]:
                    colour = palette[pixels[py][px]]
                left += size * scale + 8
            row += bytes(colour)
        rows.append(b"\0" + bytes(row))

    def Chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + Chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + Chunk(b"IDAT", zlib.compress(b"".join(rows))) + Chunk(b"IEND", b""))


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=DEFAULT_OUT)
    parser.add_argument("--preview", metavar="PNG")
    args = parser.parse_args(argv)
    if args.preview:
        WritePreview(args.preview)
    with open(args.out, "wb") as f:
        f.write(IcoBytes())
    return 0


if __name__ == "__main__":
    sys.exit(main())
