#!/usr/bin/env python3
"""ico.py - the program's icon for Windows: its PNGs (8-bit RGBA, each n x n, n 1..256) packed
into one .ico, each size as the PNG it is (the form Windows reads from Vista on).

Usage: ico.py OUT.ico PNG...
"""
import struct
import sys


def png_size(data, name):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        sys.exit(f"ico.py: {name} is not a PNG")
    width, height, depth, color = struct.unpack(">IIBB", data[16:26])
    if width != height or not 1 <= width <= 256:
        sys.exit(f"ico.py: {name} is {width} x {height}, not square of 1 to 256")
    if depth != 8 or color != 6:
        # A 16-bit or paletted PNG loads in some sizes and not in others.
        sys.exit(f"ico.py: {name} is not 8-bit RGBA")
    return width


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__.strip())
    images = []
    for name in sys.argv[2:]:
        with open(name, "rb") as f:
            data = f.read()
        images.append((png_size(data, name), data))
    images.sort(key=lambda image: image[0])
    out = struct.pack("<HHH", 0, 1, len(images))  # reserved, an icon, how many
    offset = 6 + 16 * len(images)
    for size, data in images:
        side = size % 256  # 256 is written as 0
        out += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    with open(sys.argv[1], "wb") as f:
        f.write(out)


main()
