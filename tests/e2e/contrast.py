#!/usr/bin/env python3
"""contrast.py SCREEN.ppm < PLACES: the contrast of each text on a screenshot.

Each line of PLACES is "X Y W H WHAT", a screen rectangle that holds one text. Its background is its
commonest colour, its text the commonest other one; their contrast ratio (WCAG 2: (L1 + 0.05) /
(L2 + 0.05) of the relative luminances) is printed, and any under 4.5, or a place with one colour
only, makes the exit status 1.
"""
import sys
from collections import Counter

sys.path.insert(0, __file__.rsplit("/", 1)[0])
from mapcheck import read_ppm  # noqa: E402


def luminance(rgb):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4

    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def main(screen_path):
    width, height, screen = read_ppm(screen_path)
    status = 0
    for line in sys.stdin:
        if not line.strip():
            continue
        x, y, w, h, what = line.split(maxsplit=4)
        x, y, w, h = int(x), int(y), int(w), int(h)
        counts = Counter(screen(i, j) for j in range(max(y, 0), min(y + h, height)) for i in range(max(x, 0), min(x + w, width)))
        common = counts.most_common(2)
        if len(common) < 2:
            print(f"{what.strip()}: one colour only, {common[0][0] if common else None}")
            status = 1
            continue
        (back, _), (ink, _) = common
        a, b = sorted((luminance(back), luminance(ink)), reverse=True)
        ratio = (a + 0.05) / (b + 0.05)
        print(f"{what.strip()}: {ink} on {back}, {ratio:.1f} : 1")
        if ratio < 4.5:
            status = 1
    return status


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
