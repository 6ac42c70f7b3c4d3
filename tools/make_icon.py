#!/usr/bin/env python3
"""Draw Quillmere's application icon and write resources/Quillmere.ico.

    make_icon.py [--out PATH] [--preview PNG]

The icon is a clock face that is also a globe: a navy sea disc in a silver bezel, green land
masses, white hands at ten past ten. One drawing gives every size Windows asks for at the common
display scales: 16, 20, 24, 32, 40, 48, 64 and 256 pixels, so no size is ever made by enlarging
another. Each image is 32 bits per pixel with an alpha channel, PNG-compressed, which every Windows
Quillmere runs on reads (Vista and later): a quarter of a bitmap's bytes in the exe. A pixel's alpha
is the share of its samples inside the disc and its colour the average of those samples, so the rim
and every edge are smooth.
"""
import argparse
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.join(os.path.dirname(HERE), "resources", "Quillmere.ico")
SIZES = (16, 20, 24, 32, 40, 48, 64, 256)


def Samples(size):
    """Samples per pixel along each axis: fewer where a pixel is a small part of any detail."""
    return 8 if size <= 64 else 4


NAVY = (0x00, 0x00, 0x80)
GREEN = (0x00, 0x80, 0x00)
SILVER = (0xC8, 0xC8, 0xD0)
RIM = (0x50, 0x50, 0x60)
WHITE = (0xFF, 0xFF, 0xFF)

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


def Render(size):
    """Rows top-down of (red, green, blue, alpha) pixels."""
    samples = Samples(size)
    half = size / 2
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            hits = []
            for sy in range(samples):
                y = (half - py - (sy + 0.5) / samples) / half
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples - half) / half
                    c = ColourAt(x, y)
                    if c is not None:
                        hits.append(c)
            if not hits:
                row.append((0, 0, 0, 0))
                continue
            colour = tuple(round(sum(c[i] for c in hits) / len(hits)) for i in range(3))
            row.append(colour + (round(255 * len(hits) / samples ** 2),))
        rows.append(row)
    return rows


def PngBytes(rows):
    """An RGBA PNG of rows of (red, green, blue, alpha) pixels."""

    def Chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))

    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\0" + bytes(v for pixel in row for v in pixel) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + Chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + Chunk(b"IDAT", zlib.compress(raw, 9)) + Chunk(b"IEND", b""))


def IcoBytes(renders=None):
    renders = renders or {size: Render(size) for size in SIZES}
    images = [PngBytes(renders[size]) for size in SIZES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(SIZES, images):
        # A size of 256 is written as 0 in the directory's byte.
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


def WritePreview(path):
    """All sizes side by side on a checkerboard, the small ones enlarged, as a PNG."""
    scales = {size: max(1, 128 // size) for size in SIZES}
    renders = {size: Render(size) for size in SIZES}
    width = sum(size * scales[size] for size in SIZES) + 8 * (len(SIZES) + 1)
    height = max(size * scales[size] for size in SIZES) + 16
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            colour = (0xE0, 0xE0, 0xE0) if (x // 8 + y // 8) % 2 else (0xFF, 0xFF, 0xFF)
            left = 8
            for size in SIZES:
                scale = scales[size]
                px, py = (x - left) // scale, (y - 8) // scale
                if x >= left and y >= 8 and px < size and py < size:
                    *rgb, alpha = renders[size][py][px]
                    colour = tuple(round((c * alpha + b * (255 - alpha)) / 255) for c, b in zip(rgb, colour))
                left += size * scale + 8
            row.append(colour + (255,))
        rows.append(row)
    with open(path, "wb") as f:
        f.write(PngBytes(rows))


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
