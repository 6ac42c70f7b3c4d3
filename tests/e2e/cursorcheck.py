#!/usr/bin/env python3
"""cursorcheck.py SCREEN.ppm MAP.ppm DPI PANEL_X PANEL_Y COLUMN: checks the map's meridian cursor.

At DPI, the cursor over map column COLUMN is the first device pixel of that column, one device pixel
wide and dotted: down the map's rows, every other device pixel from its top shows the map's colour
inverted, the others the map itself; the device pixels either side show the map. Prints what differs
and exits 1, or exits 0.
"""
import sys

sys.path.insert(0, __file__.rsplit("/", 1)[0])
from mapcheck import read_ppm  # noqa: E402

MAP_LEFT = MAP_TOP = 4


def main(screen_path, map_path, dpi, panel_x, panel_y, column):
    dpi, panel_x, panel_y, column = int(dpi), int(panel_x), int(panel_y), int(column)
    device = lambda logical: -((-logical * dpi) // 96)
    _, _, screen = read_ppm(screen_path)
    _, map_h, world = read_ppm(map_path)
    x = device(MAP_LEFT + column)
    top, bottom = device(MAP_TOP), device(MAP_TOP + map_h)
    faults = []
    for y in range(top, bottom):
        map_colour = world(column, (y - top) * 96 // dpi)
        inverted = tuple(255 - c for c in map_colour)
        expected = inverted if (y - top) % 2 == 0 else map_colour
        if screen(panel_x + x, panel_y + y) != expected:
            faults.append(f"device row {y - top}: {screen(panel_x + x, panel_y + y)}, not {expected}")
        for side, mx in ((x - 1, (x - 1 - device(MAP_LEFT)) * 96 // dpi), (x + 1, (x + 1 - device(MAP_LEFT)) * 96 // dpi)):
            want = world(mx, (y - top) * 96 // dpi)
            if screen(panel_x + side, panel_y + y) != want:
                faults.append(f"device row {y - top}, column {side}: {screen(panel_x + side, panel_y + y)}, not the map's {want}")
    for fault in faults[:20]:
        print(fault)
    if faults:
        print(f"{len(faults)} faults at {dpi} dpi")
        return 1
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
