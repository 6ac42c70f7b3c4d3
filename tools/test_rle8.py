"""Tests of rle8.py; run from tools/ or the repository root with `python3 -m unittest`."""
import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rle8  # noqa: E402


def Bmp8(rows, width):
    """An uncompressed 8-bit bottom-up BMP of rows with a two-colour palette."""
    stride = (width + 3) // 4 * 4
    pixels = b"".join(r + b"\0" * (stride - width) for r in rows)
    palette = b"\0\0\0\0\xff\xff\xff\0"
    offset = 14 + 40 + len(palette)
    header = struct.pack("<IiiHHIIiiII", 40, width, len(rows), 1, 8, 0, len(pixels), 0, 0, 2, 0)
    return struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset) + header + palette + pixels


class Rle8Test(unittest.TestCase):
    def test_shipped_map_is_the_compressed_source(self):
        with open(rle8.DEFAULT_SOURCE, "rb") as f:
            source = f.read()
        with open(rle8.DEFAULT_OUT, "rb") as f:
            shipped = f.read()
        self.assertEqual(shipped, rle8.Rle8Bytes(source))
        self.assertEqual(rle8.DecodeRle8(shipped), rle8.ReadBmp8(source)[3])
        self.assertEqual(shipped[54:54 + 1024], source[54:54 + 1024], "same palette")

    def test_rows_of_every_shape_round_trip(self):
        cases = {
            "flat": [b"\1" * 300],
            "alternating": [bytes(i % 2 for i in range(37))],
            "short literals": [b"\0\1\0\0\1\1\0", b"\1\0\1"],
            "odd literal then run": [bytes((0, 1, 0, 1, 0)) + b"\1" * 260],
            "width one": [b"\1", b"\0"],
        }
        for name, rows in cases.items():
            with self.subTest(name):
                width = len(rows[0])
                rows = [r[:width].ljust(width, b"\0") for r in rows]
                self.assertEqual(rle8.DecodeRle8(rle8.Rle8Bytes(Bmp8(rows, width))), rows)

    def test_refuses_what_it_cannot_compress(self):
        data = bytearray(Bmp8([b"\0\1"], 2))
        data[28] = 24  # 24 bits per pixel
        with self.assertRaises(ValueError):
            rle8.Rle8Bytes(bytes(data))


if __name__ == "__main__":
    unittest.main()
