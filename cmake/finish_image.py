"""Finishes a linked PE32 image from its link map.

It points the load configuration directory at the image's _load_config_used structure (older GNU
linkers leave that directory empty). And it refuses an image whose link dropped a delay-import
thunk (delay_import.py): some code called that function through dllimport, and the call would
jump to address 0.
Usage: finish_image.py IMAGE MAP
"""
import re
import struct
import sys

LOAD_CONFIG = 10


def main(image_path, map_path):
    with open(map_path, encoding="utf-8", errors="replace") as f:
        link_map = f.read()
    # The list of discarded sections lies between these two headings; a map without them cannot
    # show a dropped thunk, so it is refused rather than passed unread.
    _, heading, rest = link_map.partition("\nDiscarded input sections\n")
    discarded, end, _ = rest.partition("\nMemory Configuration\n")
    if not heading or not end:
        sys.exit(f"{map_path}: no list of discarded input sections in the form of GNU ld")
    dropped = re.findall(r"^ \.text\s.*-delay\.a\((\S+)\)$", discarded, re.M)
    if dropped:
        sys.exit(f"{image_path}: delay-import thunks dropped ({', '.join(dropped)}): "
                 "a caller imports with dllimport")
    found = re.search(r"^\s+0x([0-9a-fA-F]+)\s+_{1,2}load_config_used\s*$", link_map, re.M)
    if not found:
        sys.exit(f"{map_path}: no _load_config_used")
    address = int(found.group(1), 16)
    with open(image_path, "r+b") as f:
        image = bytearray(f.read())
        pe = struct.unpack_from("<I", image, 0x3C)[0]
        if image[pe:pe + 4] != b"PE\0\0":
            sys.exit(f"{image_path}: not a PE image")
        sections, optional_size = struct.unpack_from("<H12xH", image, pe + 6)
        optional = pe + 24
        if struct.unpack_from("<H", image, optional)[0] != 0x10B:
            sys.exit(f"{image_path}: not PE32")
        image_base = struct.unpack_from("<I", image, optional + 28)[0]
        rva = address - image_base
        for i in range(sections):
            header = optional + optional_size + 40 * i
            virtual_size, virtual_address, raw_size, raw_offset = struct.unpack_from("<4I", image, header + 8)
            if virtual_address <= rva < virtual_address + min(virtual_size, raw_size):
                size = struct.unpack_from("<I", image, raw_offset + rva - virtual_address)[0]
                break
        else:
            sys.exit(f"{image_path}: _load_config_used at {address:#x} lies in no section")
        struct.pack_into("<II", image, optional + 96 + 8 * LOAD_CONFIG, rva, size)
        f.seek(0)
        f.write(image)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
