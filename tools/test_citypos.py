"""Tests of citypos.py; run from tools/ or the repository root with `python3 -m unittest`."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import citypos  # noqa: E402


class MapPixelTest(unittest.TestCase):
    def test_known_places(self):
        cases = [
            # lat, lon, pixel
            (35.68, 139.69, (307, 77)),  # Tokyo
            (51.51, -0.13, (167, 59)),  # London, on the prime meridian
            (0.0, 180.0, (347, 113)),  # date line on the equator
            (0.0, -179.0, (348, 113)),  # first column west of the date line
            (0.0, -167.0, (0, 113)),
            (30.0, 0.0, (167, 83)),
            (-30.0, 0.0, (167, 143)),
            (60.0, 0.0, (167, 49)),
            (-60.0, 0.0, (167, 177)),
            (0.0, 12.5, (180, 113)),  # a longitude between two columns goes east
            (0.0, -12.5, (155, 113)),
        ]
        for lat, lon, pixel in cases:
            with self.subTest(lat=lat, lon=lon):
                self.assertEqual(citypos.MapPixel(lat, lon), pixel)

    def test_marker_is_pixel_plus_two(self):
        self.assertEqual(citypos.MarkerPosition(35.68, 139.69), (309, 79))

    def test_places_off_the_map_are_refused(self):
        for lat, lon in [(86.0, 0.0), (-63.0, 0.0), (0.0, 181.0)]:
            with self.subTest(lat=lat, lon=lon):
                self.assertRaises(ValueError, citypos.MapPixel, lat, lon)


class TableTest(unittest.TestCase):
    def write_table(self, text):
        f = tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".tsv", delete=False)
        self.addCleanup(os.unlink, f.name)
        with f:
            f.write(text)
        return f.name

    def test_csv_bytes(self):
        path = self.write_table("# comment\nロンドン\t0\t51.51\t-0.13\nカトマンズ\t+5.750\t27.72\t85.32\n"
                                "セントジョンズ\t-3.5\t47.56\t-52.71\n")
        expected = "ロンドン,0,169,61\r\nカトマンズ,5.75,254,87\r\nセントジョンズ,-3.5,116,66\r\n"
        self.assertEqual(citypos.CsvBytes(citypos.ReadTable(path)), expected.encode("cp932"))

    def test_bad_rows_are_refused(self):
        cases = [
            "New York\t-5\t40.71\t-74.01\n",  # blank in the name
            "ロンドン,英国\t0\t51.51\t-0.13\n",  # comma in the name
            "ロンドン\t0h\t51.51\t-0.13\n",
            "ロンドン\t0.01\t51.51\t-0.13\n",  # not whole minutes
            "ロンドン\t0\t51.51\n",
            "ロンドン\t0\t51.51\t-0.13\nパリ\t1\t51.51\t1.80\n",  # hides London's centre
        ]
        for text in cases:
            with self.subTest(text=text):
                with self.assertRaises(citypos.TableError):
                    citypos.CsvBytes(citypos.ReadTable(self.write_table(text)))


class ShippedFileTest(unittest.TestCase):
    def test_shipped_csv_is_generated_from_the_table(self):
        with open(citypos.DEFAULT_OUT, "rb") as f:
            shipped = f.read()
        self.assertEqual(shipped, citypos.CsvBytes(citypos.ReadTable(citypos.DEFAULT_TABLE)))

    def test_shipped_csv_starts_with_london_and_new_york(self):
        with open(citypos.DEFAULT_OUT, "rb") as f:
            names = [line.split(b",")[0].decode("cp932") for line in f.read().split(b"\r\n")[:2]]
        self.assertEqual(names, ["ロンドン", "ニューヨーク"])


if __name__ == "__main__":
    unittest.main()
