"""Map layer files (.cdt) as the generators write them: records of n points,
m outline points and n longitude/latitude float32 pairs, little-endian."""
import os
import struct

# Points a record may hold (the drawing's point work buffer).
MAX_POINTS = 1500


def split_line(points):
    """Cuts a line into pieces of at most MAX_POINTS points, each starting where the last ended."""
    pieces, start = [], 0
    while start < len(points) - 1:
        end = min(start + MAX_POINTS, len(points))
        pieces.append(points[start:end])
        start = end - 1
    return pieces


def write_records(path, records):
    """records: (points, m) with m None for m = n; the file is replaced whole."""
    tmp = path + ".tmp"
    with open(tmp, "wb") as out:
        for points, m in records:
            n = len(points)
            out.write(struct.pack("<ii", n, n if m is None else m))
            out.write(struct.pack(f"<{2 * n}f", *[c for p in points for c in p]))
    os.replace(tmp, path)
