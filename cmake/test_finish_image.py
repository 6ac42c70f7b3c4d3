"""Tests of finish_image.py on a small PE32 image and link maps in GNU ld's form."""
import os
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import finish_image  # noqa: E402

BASE = 0x400000
SECTION_RVA = 0x1000
CONFIG_AT = 0x20  # _load_config_used within the section
OPTIONAL_SIZE = 224


def Image():
    """A PE32 image of one section whose bytes hold a load configuration of size 0x40."""
    pe = 0x40
    raw = 0x200
    data = bytearray(raw + 0x200)
    struct.pack_into("<I", data, 0x3C, pe)
    data[pe:pe + 4] = b"PE\0\0"
    struct.pack_into("<HH12xHH", data, pe + 4, 0x14C, 1, OPTIONAL_SIZE, 0x102)
    optional = pe + 24
    struct.pack_into("<H", data, optional, 0x10B)
    struct.pack_into("<I", data, optional + 28, BASE)
    header = optional + OPTIONAL_SIZE
    data[header:header + 8] = b".rdata\0\0"
    struct.pack_into("<4I", data, header + 8, 0x100, SECTION_RVA, 0x200, raw)
    struct.pack_into("<I", data, raw + CONFIG_AT, 0x40)
    return data


def Map(discarded=""):
    return ("Archive member included to satisfy reference by file (symbol)\n\n"
            "Discarded input sections\n\n"
            f" .text          0x00000000        0x0 obj/Main.cpp.obj\n{discarded}\n"
            "Memory Configuration\n\nName             Origin             Length\n\n"
            "Linker script and memory map\n\n"
            f"                0x{BASE + SECTION_RVA + CONFIG_AT:08x}                _load_config_used\n")


class FinishImage(unittest.TestCase):
    def Run(self, link_map):
        with tempfile.TemporaryDirectory() as folder:
            image_path, map_path = os.path.join(folder, "a.exe"), os.path.join(folder, "a.map")
            with open(image_path, "wb") as f:
                f.write(Image())
            with open(map_path, "w", encoding="utf-8") as f:
                f.write(link_map)
            finish_image.main(image_path, map_path)
            with open(image_path, "rb") as f:
                return f.read()

    def testEntersTheLoadConfigurationInTheDirectory(self):
        image = self.Run(Map())
        entry = 0x40 + 24 + 96 + 8 * finish_image.LOAD_CONFIG
        self.assertEqual(struct.unpack_from("<II", image, entry), (SECTION_RVA + CONFIG_AT, 0x40))
        self.assertEqual(image[:entry] + image[entry + 8:], bytes(Image()[:entry] + Image()[entry + 8:]))

    def testRefusesAnImageWhoseLinkDroppedADelayThunk(self):
        member = "d_a_tmp_s00012.o"
        for line in (f" .text          0x00000000        0x8 delayimp/libuser32-delay.a({member})",
                     f" .text\n                0x00000000        0x8 delayimp/libuser32-delay.a({member})"):
            with self.subTest(line=line), self.assertRaises(SystemExit) as refused:
                self.Run(Map(line))
            self.assertIn(member, str(refused.exception.code))

    def testRefusesAMapItCannotReadForDroppedThunks(self):
        for link_map in (Map().replace("Discarded input sections", "Discarded sections"),
                         Map().replace("Memory Configuration", "Memory Layout")):
            with self.subTest(link_map=link_map[:120]), self.assertRaises(SystemExit):
                self.Run(link_map)


if __name__ == "__main__":
    unittest.main()
