"""Tests of make_icon.py; run from tools/ or the repository root with `python3 -m unittest`."""
import os
import struct
import sys
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_icon  # noqa: E402

# Every size Windows asks for at 100 % to 200 % (small and large icons), and the shell's largest.
EXPECTED_SIZES = (16, 20, 24, 32, 40, 48, 64, 256)


def Entries(data):
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    assert (reserved, kind) == (0, 1), "not an icon file"
    for i in range(count):
        w, h, colours, _, planes, bpp, length, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        yield (w or 256, h or 256, colours, planes, bpp), data[offset:offset + length]


def PngPixels(png):
    """(width, height, bit depth, colour type, rows of RGBA tuples) of a PNG written unfiltered."""
    assert png[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, header = 8, b"", None
    while pos < len(png):
        length, tag = struct.unpack_from(">I4s", png, pos)
        body = png[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif tag == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colourType = header[:4]
    raw = zlib.decompress(idat)
    stride = width * 4
    rows = []
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        assert line[0] == 0, "only filter type 0 is read here"
        rows.append([tuple(line[1 + x * 4:5 + x * 4]) for x in range(width)])
    return width, height, depth, colourType, rows


class IconTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.generated = make_icon.IcoBytes()
        cls.entries = list(Entries(cls.generated))

    def test_shipped_icon_is_generated_by_the_tool(self):
        with open(make_icon.DEFAULT_OUT, "rb") as f:
            self.assertEqual(f.read(), self.generated)

    def test_every_size_is_a_32_bit_image_of_its_own(self):
        self.assertEqual([e[0][0] for e in self.entries], list(EXPECTED_SIZES))
        for (w, h, colours, planes, bpp), image in self.entries:
            with self.subTest(size=w):
                self.assertEqual((w, h, colours, planes, bpp), (w, w, 0, 1, 32))
                self.assertEqual(image[:8], b"\x89PNG\r\n\x1a\n", "a PNG image")

    def test_alpha_clears_the_corners_and_fills_the_middle(self):
        for (size, *_), image in self.entries:
            with self.subTest(size=size):
                width, height, depth, colourType, rows = PngPixels(image)
                self.assertEqual((width, height, depth, colourType), (size, size, 8, 6))
                alpha = [[p[3] for p in row] for row in rows]
                for x, y in ((0, 0), (size - 1, 0), (0, size - 1), (size - 1, size - 1)):
                    self.assertEqual(alpha[y][x], 0, f"corner {x},{y} is transparent")
                self.assertEqual(alpha[size // 2][size // 2], 255, "the middle is opaque")
                # Smooth edges: a drawn rim has partly transparent pixels, a hard mask has none.
                self.assertTrue(any(0 < a < 255 for row in alpha for a in row), "edges are smoothed")


if __name__ == "__main__":
    unittest.main()
