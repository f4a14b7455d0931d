#!/usr/bin/env python3
"""Draws the start logo of the main program, data/bin_lx/qel.bmp.

An ocean section of our own design: a pale sky, a wavy sea surface, water
growing darker with depth, two isolines, five station casts with their
sample bottles and the sea floor, inside a dark frame. The program writes
its name and version onto the sky band. Written as an uncompressed 24-bit
BMP with 4x4 supersampling; needs nothing beyond the Python standard library.

    tools/make-logo.py [output]   (default: data/bin_lx/qel.bmp)
"""
import math
import os
import struct
import sys

W, H = 400, 240
SUB = 4
SURFACE = 0.62 * H
STATIONS = (60, 130, 200, 270, 340)


def mix(a, b, t):
    t = min(1.0, max(0.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def surface(x):
    return SURFACE + 3.0 * math.sin(2 * math.pi * x / 80.0)


def floor(x):
    return H - 26 - 12 * math.sin(2 * math.pi * (x + 40) / 260.0) - 6 * math.sin(2 * math.pi * x / 90.0)


def isoline(x, base, amp):
    return base + amp * math.sin(2 * math.pi * (x + 25) / 170.0)


def colour(x, y):
    if x < 3 or y < 3 or x > W - 3 or y > H - 3:
        return (20, 40, 80)
    s = surface(x)
    if y < s:
        return mix((246, 250, 253), (210, 230, 244), y / s)
    if y > floor(x):
        return mix((120, 104, 84), (84, 70, 56), (y - floor(x)) / 30.0)
    depth = (y - s) / (H - s)
    c = mix((54, 132, 182), (10, 42, 92), depth)
    for base, amp in ((SURFACE + 22, 5.0), (SURFACE + 50, 8.0)):
        if abs(y - isoline(x, base, amp)) < 0.9:
            c = (110, 185, 220)
    for sx in STATIONS:
        if abs(x - sx) < 0.6 and y < floor(x) - 4:
            c = (205, 225, 240)
        k = round((y - s - 6) / 12.0)
        by = s + 6 + 12 * k
        if k >= 0 and by < floor(sx) - 6 and (x - sx) ** 2 + (y - by) ** 2 < 2.6 ** 2:
            c = (250, 252, 255)
    return c


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "data", "bin_lx", "qel.bmp")
    rows = []
    for py in range(H - 1, -1, -1):  # BMP rows run bottom-up
        row = bytearray()
        for px in range(W):
            acc = [0.0, 0.0, 0.0]
            for sy in range(SUB):
                for sx in range(SUB):
                    c = colour(px + (sx + 0.5) / SUB, py + (sy + 0.5) / SUB)
                    for i in range(3):
                        acc[i] += c[i]
            r, g, b = (int(round(v / (SUB * SUB))) for v in acc)
            row += bytes((b, g, r))
        row += b"\0" * ((4 - len(row) % 4) % 4)
        rows.append(bytes(row))
    pixels = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(out + ".tmp", "wb") as f:
        f.write(header + info + pixels)
    os.replace(out + ".tmp", out)


if __name__ == "__main__":
    main()
