#!/usr/bin/env python3
"""cities.py ROWS FILE: a city file of ROWS rows for the interaction benchmark (interaction.sh).

Markers at seeded random places all over the map, except an open area left for pointer moves
(panel x 150-219, y 120-159: no marker reaches into it); the last PROBES rows (--probes, default 50)
are markers named Probe01, Probe02, ... in a row at panel x 20 + 7 i, y 60 (their tops-left),
topmost of all, so that a press on each one changes line 1's name. Shift-JIS, CR LF."""
import argparse
import random

OPEN = (150, 120, 220, 160)  # left, top, right, bottom in the panel; markers are 5 x 5
NAMES = ["ロンドン", "ニューヨーク", "東京", "ソウル", "表参道", "London", "Paris", "Kathmandu"]
DIFFERENCES = ["-5", "0", "5.5", "5.75", "9", "-9.5", "12.75"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("rows", type=int)
    parser.add_argument("file")
    parser.add_argument("--probes", type=int, default=50)
    args = parser.parse_args()
    rng = random.Random(20261220)
    lines = []
    while len(lines) < args.rows - args.probes:
        left, top = 2 + rng.randrange(360), 2 + rng.randrange(181)
        if OPEN[0] - 5 < left < OPEN[2] and OPEN[1] - 5 < top < OPEN[3]:
            continue
        lines.append(f"{rng.choice(NAMES)},{rng.choice(DIFFERENCES)},{left},{top}")
    for i in range(args.probes):
        lines.append(f"Probe{i + 1:02d},{i % 12 - 5},{20 + 7 * i},60")
    with open(args.file, "wb") as out:
        out.write(("\r\n".join(lines) + "\r\n").encode("cp932"))


if __name__ == "__main__":
    main()
