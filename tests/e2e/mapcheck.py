#!/usr/bin/env python3
"""mapcheck.py SCREEN.ppm MAP.ppm CITIES.csv DPI PANEL_X PANEL_Y: checks a screenshot of Quillmere's map.

PANEL_X, PANEL_Y: the map panel's top-left corner on the screen. At DPI, device pixel d of the image
area (the panel's 4 px bevel in) must show map pixel floor(d * 96 / DPI) in both directions, the image's
last row the window's face colour, wherever no marker square lies; the bevel is Device(4) wide; the
device pixels of each marker's centre map pixel show its fill (the first city aqua, the second lime,
the others white, the Tokyo marker magenta). Prints what differs and exits 1, or exits 0.
"""
import sys

MAP_LEFT = MAP_TOP = 4
IMAGE_W, IMAGE_H = 360, 182
PANEL_W, PANEL_H = 368, 190
TOKYO = (307, 79)
WHITE, BLACK, AQUA, LIME, MAGENTA = (255, 255, 255), (0, 0, 0), (0, 255, 255), (0, 255, 0), (255, 98, 255)


def read_ppm(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos : pos + 1].isspace():
            pos += 1
        if data[pos : pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end : end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    assert fields[0] == b"P6" and fields[3] == b"255", path
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos + 1 :]
    return width, height, lambda x, y: tuple(pixels[3 * (y * width + x) : 3 * (y * width + x) + 3])


def main(screen_path, map_path, cities_path, dpi, panel_x, panel_y):
    dpi, panel_x, panel_y = int(dpi), int(panel_x), int(panel_y)
    device = lambda logical: -((-logical * dpi) // 96)
    logical = lambda d: (d * 96) // dpi
    _, _, screen = read_ppm(screen_path)
    map_w, map_h, world = read_ppm(map_path)
    at = lambda x, y: screen(panel_x + x, panel_y + y)  # panel-relative device pixel
    face = screen(panel_x - device(8) + 1, panel_y + device(PANEL_H) + 1)  # the form's own face
    faults = []

    squares = []  # marker squares in logical panel pixels: left, top, fill
    for i, line in enumerate(l for l in open(cities_path, "rb").read().split(b"\r\n") if l):
        left, top = (int(v) for v in line.split(b",")[2:4])
        squares.append((left, top, AQUA if i == 0 else LIME if i == 1 else WHITE))
    squares.append((*TOKYO, MAGENTA))
    under_marker = set()
    for left, top, _ in squares:
        under_marker.update((x, y) for x in range(left, left + 5) for y in range(top, top + 5))

    # Every device pixel of the image area outside the markers.
    x0, y0 = device(MAP_LEFT), device(MAP_TOP)
    for dy in range(device(MAP_TOP + IMAGE_H) - y0):
        for dx in range(device(MAP_LEFT + IMAGE_W) - x0):
            if (logical(x0 + dx), logical(y0 + dy)) in under_marker:
                continue
            mx, my = dx * 96 // dpi, dy * 96 // dpi
            expected = world(mx, my) if my < map_h else face
            if at(x0 + dx, y0 + dy) != expected:
                faults.append(f"device {dx},{dy} of the image shows {at(x0 + dx, y0 + dy)}, map pixel {mx},{my} is {expected}")

    # The bevel, Device(4) wide on every side, in its two colours.
    width, height, bevel = device(PANEL_W), device(PANEL_H), device(MAP_LEFT)
    dark, light = at(0, height // 2), at(width - 1, height // 2)
    for d in range(bevel):
        for actual, expected, where in (
            (at(d, height // 2), dark, f"left bevel column {d}"),
            (at(width // 2, d), dark, f"top bevel row {d}"),
            (at(width - 1 - d, height // 2), light, f"right bevel column {d}"),
            (at(width // 2, height - 1 - d), light, f"bottom bevel row {d}"),
        ):
            if actual != expected:
                faults.append(f"{where} is {actual}, not {expected}")

    # Each marker's centre map pixel, all its device pixels, in the marker's fill.
    marker_colours = {WHITE, BLACK, AQUA, LIME, MAGENTA}
    for left, top, fill in squares:
        cx, cy = left + 2, top + 2
        alone = sum((cx, cy) in {(x, y) for x in range(l, l + 5) for y in range(t, t + 5)} for l, t, _ in squares) == 1
        for y in range(device(cy), device(cy + 1)):
            for x in range(device(cx), device(cx + 1)):
                colour = at(x, y)
                if (colour != fill) if alone else (colour not in marker_colours):
                    faults.append(f"marker at {left},{top}: device {x},{y} of its centre is {colour}, not {fill}")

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
