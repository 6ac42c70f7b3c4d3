"""Tests of make_icon.py; run from tools/ or the repository root with `python3 -m unittest`."""
import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_icon  # noqa: E402


class IconTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.generated = make_icon.IcoBytes()

    def test_shipped_icon_is_generated_by_the_tool(self):
        with open(make_icon.DEFAULT_OUT, "rb") as f:
            self.assertEqual(f.read(), self.generated)

    def test_images_are_palettised_with_transparent_corners(self):
        data = self.generated
        self.assertEqual(struct.unpack_from("<HHH", data, 0), (0, 1, 3))
        for i, size in enumerate((16, 32, 48)):
            w, h, colours, _, planes, bpp, length, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
            with self.subTest(size=size):
                self.assertEqual((w, h, colours, planes, bpp), (size, size, 0, 1, 8))
                header = struct.unpack_from("<IiiHHI", data, offset)
                self.assertEqual(header, (40, size, 2 * size, 1, 8, 0))
                xorStride, andStride = (size + 3) // 4 * 4, (size + 31) // 32 * 4
                self.assertEqual(length, 40 + 1024 + (xorStride + andStride) * size)
                mask = data[offset + length - andStride * size:offset + length]
                # Rows are bottom-up: the first mask row is the bottom edge, the last the top.
                self.assertTrue(mask[0] & 0x80, "bottom-left corner is transparent")
                self.assertTrue(mask[-andStride] & 0x80, "top-left corner is transparent")
                middle = (size // 2) * andStride + (size // 2) // 8
                self.assertFalse(mask[middle] & (0x80 >> (size // 2) % 8), "centre is opaque")


if __name__ == "__main__":
    unittest.main()
