#!/usr/bin/env python3
"""Place cities on Quillmere's world map and write the default city data file.

    citypos.py                  tools/cities.tsv -> resources/citydata.csv
    citypos.py --check          exit 1 if resources/citydata.csv is not what the table gives
    citypos.py --at LAT LON     print the map pixel and the marker's Left/Top of one place

The map (resources/worldmap.bmp) has one column per degree of longitude, the prime meridian
on column 167, and rows centred on Y = 113 - y pixels north of the equator with
Y(phi) = A*phi + B*ln(tan(pi/4 + phi/2)). A point goes to the pixel whose cell contains it:
cells are half-open, [c - 0.5, c + 0.5), so a value exactly between two pixels goes to the
higher one (floor(v + 0.5)), the same rule the map itself was rasterised with.
A marker is 5 x 5 pixels; its Left/Top are the pixel plus 2.
"""
import argparse
import math
import os
import sys
from decimal import Decimal, InvalidOperation

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
DEFAULT_TABLE = os.path.join(HERE, "cities.tsv")
DEFAULT_OUT = os.path.join(ROOT, "resources", "citydata.csv")

MAP_WIDTH, MAP_HEIGHT = 360, 181
PRIME_COLUMN = 167
EQUATOR_ROW = 113
PROJ_A, PROJ_B = 38.076754, 18.319581
MARKER_OFFSET = 2
ENCODING = "cp932"


class TableError(ValueError):
    pass


def ToPixel(v):
    return math.floor(v + 0.5)


def ProjY(latDeg):
    phi = math.radians(latDeg)
    return PROJ_A * phi + PROJ_B * math.log(math.tan(math.pi / 4 + phi / 2))


def MapPixel(lat, lon):
    """Map pixel (x, y) of a place; ValueError when it falls outside the map's frame."""
    if not -180 <= lon <= 180:
        raise ValueError("longitude %r outside -180..180" % lon)
    if not -90 < lat < 90:
        raise ValueError("latitude %r outside -90..90" % lat)
    x = (ToPixel(lon) + PRIME_COLUMN) % MAP_WIDTH
    y = ToPixel(EQUATOR_ROW - ProjY(lat))
    if not 0 <= y < MAP_HEIGHT:
        raise ValueError("latitude %r is off the map" % lat)
    return x, y


def MarkerPosition(lat, lon):
    x, y = MapPixel(lat, lon)
    return x + MARKER_OFFSET, y + MARKER_OFFSET


def DifferenceText(text):
    """Canonical hours text: 9, -5, 5.5, 5.75, -3.5."""
    try:
        d = Decimal(text)
    except InvalidOperation:
        raise TableError("difference %r is not a number" % text) from None
    if not d.is_finite() or abs(d) > 14:
        raise TableError("difference %r out of range" % text)
    if (d * 60) % 1 != 0:
        raise TableError("difference %r is not a whole number of minutes" % text)
    s = format(d.normalize(), "f")
    return "0" if s == "-0" else s


def CheckName(name):
    # The program reads the file by comma-text rules: a blank or comma would split the name,
    # and a leading double quote would start a quoted field.
    if not name:
        raise TableError("empty name")
    if any(c in name for c in ", \t\"") or any(ord(c) < 0x20 for c in name):
        raise TableError("name %r holds a blank, tab, comma, quote or control character" % name)
    try:
        name.encode(ENCODING)
    except UnicodeEncodeError:
        raise TableError("name %r cannot be written in Shift-JIS" % name) from None


def ReadTable(path):
    """Rows (name, difference text, lat, lon) of a UTF-8 table; '#' lines are comments."""
    rows = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\r\n")
            if not line.strip() or line.startswith("#"):
                continue
            fields = line.split("\t")
            where = "%s:%d: " % (os.path.basename(path), number)
            if len(fields) != 4:
                raise TableError(where + "expected 4 tab-separated fields, got %d" % len(fields))
            name, diff, lat, lon = (s.strip() for s in fields)
            try:
                CheckName(name)
                rows.append((name, DifferenceText(diff), float(lat), float(lon)))
            except ValueError as e:
                raise TableError(where + str(e)) from None
    return rows


def CityLines(rows):
    """The city data lines; refuses markers that would hide another marker's centre pixel."""
    placed = []
    lines = []
    for name, diff, lat, lon in rows:
        try:
            left, top = MarkerPosition(lat, lon)
        except ValueError as e:
            raise TableError("%s: %s" % (name, e)) from None
        for otherName, otherLeft, otherTop in placed:
            if abs(left - otherLeft) <= 2 and abs(top - otherTop) <= 2:
                raise TableError("%s covers the centre of %s" % (name, otherName))
        placed.append((name, left, top))
        lines.append("%s,%s,%d,%d" % (name, diff, left, top))
    return lines


def CsvBytes(rows):
    return "".join(line + "\r\n" for line in CityLines(rows)).encode(ENCODING)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--table", default=DEFAULT_TABLE)
    parser.add_argument("--out", default=DEFAULT_OUT)
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    parser.add_argument("--at", nargs=2, type=float, metavar=("LAT", "LON"))
    args = parser.parse_args(argv)

    if args.at:
        lat, lon = args.at
        try:
            x, y = MapPixel(lat, lon)
        except ValueError as e:
            print("citypos: %s" % e, file=sys.stderr)
            return 2
        print("pixel %d,%d  marker Left %d Top %d" % (x, y, x + MARKER_OFFSET, y + MARKER_OFFSET))
        return 0
    try:
        data = CsvBytes(ReadTable(args.table))
    except TableError as e:
        print("citypos: %s" % e, file=sys.stderr)
        return 2
    if args.check:
        try:
            with open(args.out, "rb") as f:
                same = f.read() == data
        except FileNotFoundError:
            same = False
        if not same:
            print("citypos: %s is out of date; run tools/citypos.py" % args.out, file=sys.stderr)
        return 0 if same else 1
    with open(args.out, "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
