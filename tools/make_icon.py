#!/usr/bin/env python3
"""Draws the game's icon into assets/icons/ at the usual desktop sizes.

The icon is made of plain shapes: a blue rounded square, a gold letter tile with
its shadow, a blue "Q" (a ring and a tail) on the tile and a white sparkle. Each
pixel is the average of a grid of samples, so edges come out smooth at every
size. Only the Python 3 standard library is used and nothing is random, so the
PNG files come out the same on every run.

    python3 tools/make_icon.py [--out assets/icons] [--sizes 16,32,256]
"""

import argparse
import math
import os
import struct
import sys
import zlib

SIZES = [16, 24, 32, 48, 64, 128, 256, 512]

BLUE_TOP = (74, 116, 230)
BLUE_BOTTOM = (38, 50, 124)
GOLD_TOP = (255, 222, 96)
GOLD_BOTTOM = (242, 168, 38)
GOLD_SHADOW = (176, 104, 18)
INK = (36, 52, 128)
WHITE = (255, 255, 255)


def rounded_square(x, y, left, top, right, bottom, radius):
    """True when (x, y) lies inside the rounded rectangle."""
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def capsule(x, y, ax, ay, bx, by, half_width):
    """True when (x, y) lies within half_width of the segment a-b."""
    dx, dy = bx - ax, by - ay
    t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)
    t = min(max(t, 0.0), 1.0)
    px, py = ax + t * dx - x, ay + t * dy - y
    return px * px + py * py <= half_width * half_width


def sparkle(x, y, cx, cy, reach, waist):
    """A four-pointed star: two crossed, pinched diamonds."""
    u, v = abs(x - cx), abs(y - cy)
    return (u / waist + v / reach) <= 1.0 or (u / reach + v / waist) <= 1.0


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def sample(x, y):
    """Colour and coverage of one point of the unit square (y grows downwards)."""
    colour, alpha = None, 0.0
    if rounded_square(x, y, 0.04, 0.04, 0.96, 0.96, 0.2):
        colour, alpha = mix(BLUE_TOP, BLUE_BOTTOM, (y - 0.04) / 0.92), 1.0
    else:
        return (0, 0, 0), 0.0
    if rounded_square(x, y, 0.21, 0.25, 0.79, 0.83, 0.1):
        colour = GOLD_SHADOW
    if rounded_square(x, y, 0.21, 0.2, 0.79, 0.78, 0.1):
        colour = mix(GOLD_TOP, GOLD_BOTTOM, (y - 0.2) / 0.58)
        ring = math.hypot(x - 0.5, y - 0.48)
        if 0.115 <= ring <= 0.185 or capsule(x, y, 0.56, 0.55, 0.66, 0.66, 0.038):
            colour = INK
    if sparkle(x, y, 0.77, 0.23, 0.12, 0.033):
        colour = WHITE
    return colour, alpha


def render(size):
    grid = 4 if size <= 128 else 3
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(grid):
                for sx in range(grid):
                    x = (px + (sx + 0.5) / grid) / size
                    y = (py + (sy + 0.5) / grid) / size
                    colour, alpha = sample(x, y)
                    r += colour[0] * alpha
                    g += colour[1] * alpha
                    b += colour[2] * alpha
                    a += alpha
            if a > 0:
                row += bytes((round(r / a), round(g / a), round(b / a), round(255 * a / (grid * grid))))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def write_png(path, size, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rows)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "assets", "icons"))
    parser.add_argument("--sizes", default=",".join(str(s) for s in SIZES))
    args = parser.parse_args()
    try:
        sizes = [int(s) for s in args.sizes.split(",")]
    except ValueError:
        sys.exit("make_icon: --sizes takes whole numbers separated by commas")
    os.makedirs(args.out, exist_ok=True)
    for size in sizes:
        path = os.path.join(args.out, "quibbo-%d.png" % size)
        write_png(path, size, render(size))
        print(path)


if __name__ == "__main__":
    main()
