#!/usr/bin/env python3
"""Compress the world map into the resource the exe carries.

    rle8.py [SOURCE.bmp [OUT.bmp]]

Reads an uncompressed 8-bit bottom-up BMP (default resources/worldmap.bmp) and writes the same
pixels and palette as a BI_RLE8 BMP (default resources/worldmap-rle8.bmp): the map's flat seas
and lands shrink from 66 KB to about a sixth, and Windows decodes RLE8 itself when it loads the
bitmap resource.
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.join(os.path.dirname(HERE), "resources")
DEFAULT_SOURCE = os.path.join(RESOURCES, "worldmap.bmp")
DEFAULT_OUT = os.path.join(RESOURCES, "worldmap-rle8.bmp")
BI_RGB, BI_RLE8 = 0, 1


def ReadBmp8(data):
    """(width, height, palette bytes, rows bottom-up) of an uncompressed 8-bit bottom-up BMP."""
    if data[:2] != b"BM":
        raise ValueError("not a BMP file")
    offset, = struct.unpack_from("<I", data, 10)
    size, width, height, planes, bpp, compression = struct.unpack_from("<IiiHHI", data, 14)
    if size != 40 or planes != 1 or bpp != 8 or compression != BI_RGB or width <= 0 or height <= 0:
        raise ValueError("not an uncompressed 8-bit bottom-up BMP")
    colours, = struct.unpack_from("<I", data, 46)
    palette = data[54:54 + 4 * (colours or 256)]
    stride = (width + 3) // 4 * 4
    rows = [data[offset + y * stride:offset + y * stride + width] for y in range(height)]
    if any(len(r) != width for r in rows):
        raise ValueError("pixel data is cut short")
    return width, height, palette, rows


def EncodeRow(row):
    out = bytearray()
    i, n = 0, len(row)
    while i < n:
        run = 1
        while i + run < n and run < 255 and row[i + run] == row[i]:
            run += 1
        if run >= 2:
            out += bytes((run, row[i]))
            i += run
            continue
        # A literal stretch until the next pair of equal pixels; absolute mode needs at least 3.
        j = i
        while j < n and j - i < 255 and not (j + 1 < n and row[j + 1] == row[j]):
            j += 1
        if j - i >= 3:
            out += bytes((0, j - i)) + row[i:j] + (b"\0" if (j - i) % 2 else b"")
            i = j
        else:
            out += bytes((1, row[i]))
            i += 1
    return bytes(out) + b"\0\0"  # end of line


def Rle8Bytes(source):
    width, height, palette, rows = ReadBmp8(source)
    bits = b"".join(EncodeRow(r) for r in rows)[:-2] + b"\0\1"  # the last end of line ends the bitmap
    offset = 14 + 40 + len(palette)
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, BI_RLE8, len(bits), 2835, 2835,
                         len(palette) // 4, 0)
    return struct.pack("<2sIHHI", b"BM", offset + len(bits), 0, 0, offset) + header + palette + bits


def DecodeRle8(data):
    """Rows bottom-up of a BI_RLE8 BMP, every pixel the decoder was not given left at index 0."""
    offset, = struct.unpack_from("<I", data, 10)
    _, width, height, _, bpp, compression, length = struct.unpack_from("<IiiHHII", data, 14)
    if bpp != 8 or compression != BI_RLE8:
        raise ValueError("not an RLE8 BMP")
    rows = [bytearray(width) for _ in range(height)]
    bits = data[offset:offset + length]
    x = y = i = 0
    while i + 1 < len(bits):
        count, value = bits[i], bits[i + 1]
        i += 2
        if count:
            rows[y][x:x + count] = bytes((value,)) * count
            x += count
        elif value == 0:
            x, y = 0, y + 1
        elif value == 1:
            break
        elif value == 2:
            x, y = x + bits[i], y + bits[i + 1]
            i += 2
        else:
            rows[y][x:x + value] = bits[i:i + value]
            x += value
            i += value + (value % 2)
        if x > width or y > height:
            raise ValueError("run beyond the bitmap")
    return [bytes(r) for r in rows]


def main(argv):
    source = argv[1] if len(argv) > 1 else DEFAULT_SOURCE
    out = argv[2] if len(argv) > 2 else DEFAULT_OUT
    with open(source, "rb") as f:
        data = Rle8Bytes(f.read())
    with open(out, "wb") as f:
        f.write(data)
    print(f"{out}: {len(data)} bytes")


if __name__ == "__main__":
    main(sys.argv)
