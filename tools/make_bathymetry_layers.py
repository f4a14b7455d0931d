#!/usr/bin/env python3
"""Writes the installation's ocean bathymetry layers (the default "Ocean
Bathymetry" layer set) from ETOPO5 of the Debian package ferret-datasets
(NOAA, public domain; heights in metres, positive up).

  make_bathymetry_layers.py <etopo5.cdf> <step> <output folder>

  data/coast/GlobLR/bathymetry/   step 4 (the grid thinned to 1/3 degree)
  data/coast/GlobHR/bathymetry/   step 2 (1/6 degree)

Files: Backgrd.cdt (the whole globe) and 6000m.cdt, 5000m.cdt, 4000m.cdt,
3000m.cdt, 2000m.cdt, 1000m.cdt, 500m.cdt, each the area shallower than its
depth, land included. The set draws them in that order, each over the ones
before, so every depth band shows the colour of the deepest file that does
not cover it.

The ETOPO5 heights are averaged over blocks of step x step nodes; the nodes of
the thinned grid lie at multiples of step/12 degrees (longitude 0..360,
latitude -90..90). The area of a file is traced by marching squares over the
cells of 10-degree bins: each cell contributes the polygon of its part above
the threshold (corners and the crossing points interpolated on its edges,
counter-clockwise), and the edges that two cells share cancel, leaving the
outline of the area inside the bin: outer rings counter-clockwise, holes
clockwise. A bin whose rings need more than 1500 points is cut into quarters.

Layer records (little-endian; n points, m outline points, n lon/lat float32
pairs):
  1. per outer ring of a bin one filled record without outline (m = 0): the
     ring, closed, with each of its holes joined in by a segment run both
     ways (from the hole's westernmost point to the nearest point joined
     already whose segment crosses no edge). The joint adds no area under
     either fill rule, the holes stay open under both, and the pen that the
     screen fill draws along the path stays inside the area.
  2. the depth contours as open lines (m = n), cut at the bin edges; a contour
     closed inside a bin is written as two halves, so that no line record is
     filled.
Lines are thinned by Douglas-Peucker (tolerance step/48 degrees) with no
segment longer than one degree, so that projected maps bend the bin edges.
"""
import math
import os
import sys

import ncread
from cdtfile import MAX_POINTS, split_line, write_records

BIN_DEGREES = 10
DEPTHS = [6000, 5000, 4000, 3000, 2000, 1000, 500]
MAX_SEGMENT = 1.0


def thinned_grid(source, step):
    """Heights of the thinned grid as rows (south to north) of columns."""
    with ncread.Dataset(source) as ds:
        (ny, nx), rose = ds.read("ROSE")
    if (ny, nx) != (2161, 4320):
        raise SystemExit(f"{source}: unexpected ETOPO5 layout {ny} x {nx}")
    rows, cols = (ny - 1) // step + 1, nx // step
    half = step // 2
    grid = []
    for r in range(rows):
        fine_rows = [min(max(r * step + d, 0), ny - 1) for d in range(-half, step - half)]
        row = []
        for c in range(cols):
            total = 0.0
            for fr in fine_rows:
                base = fr * nx
                for d in range(-half, step - half):
                    total += rose[base + (c * step + d) % nx]
            row.append(total / (step * step))
        grid.append(row)
    return grid


class Tracer:
    """Marching squares of one threshold over the thinned grid."""

    def __init__(self, grid, step_degrees, threshold):
        self.grid = grid
        self.cols = len(grid[0])
        self.step = step_degrees
        self.threshold = threshold

    def value(self, r, c):
        return self.grid[r][c % self.cols]

    def inside(self, r, c):
        return self.value(r, c) > self.threshold

    def point(self, key):
        if key[0] == "N":
            _, r, c = key
            return (c * self.step, -90.0 + r * self.step)
        _, (r0, c0), (r1, c1) = key
        v0, v1 = self.value(r0, c0), self.value(r1, c1)
        t = (self.threshold - v0) / (v1 - v0)
        return ((c0 + t * (c1 - c0)) * self.step, -90.0 + (r0 + t * (r1 - r0)) * self.step)

    def boundary(self, r0, r1, c0, c1):
        """Directed boundary edges of the area inside the cells r0..r1-1 x c0..c1-1."""
        edges = {}
        for r in range(r0, r1):
            for c in range(c0, c1):
                corners = [(r, c), (r, c + 1), (r + 1, c + 1), (r + 1, c)]
                flags = [self.inside(*p) for p in corners]
                if not any(flags):
                    continue
                keys = []
                for k in range(4):
                    a, b = corners[k], corners[(k + 1) % 4]
                    if flags[k]:
                        keys.append(("N",) + a)
                    if flags[k] != flags[(k + 1) % 4]:
                        keys.append(("E", min(a, b), max(a, b)))
                for k in range(len(keys)):
                    a, b = keys[k], keys[(k + 1) % len(keys)]
                    if (b, a) in edges:
                        del edges[(b, a)]
                    else:
                        edges[(a, b)] = True
        return edges


def link(edges):
    """Rings of keys from directed edges where every key has one way out."""
    following = dict(edges.keys())
    rings = []
    while following:
        start = next(iter(following))
        ring, key = [], start
        while True:
            ring.append(key)
            key = following.pop(key)
            if key == start:
                break
        rings.append(ring)
    return rings


def simplify(points, tolerance, closed):
    """Douglas-Peucker that also keeps segments within MAX_SEGMENT degrees."""
    if closed:
        points = points + [points[0]]
    keep = [False] * len(points)
    keep[0] = keep[-1] = True
    stack = [(0, len(points) - 1)]
    while stack:
        i, j = stack.pop()
        if j - i < 2:
            continue
        (x0, y0), (x1, y1) = points[i], points[j]
        dx, dy = x1 - x0, y1 - y0
        length = math.hypot(dx, dy)
        worst, at = -1.0, i + 1
        for k in range(i + 1, j):
            px, py = points[k]
            if length > 0:
                d = abs(dy * (px - x0) - dx * (py - y0)) / length
            else:
                d = math.hypot(px - x0, py - y0)
            if d > worst:
                worst, at = d, k
        if worst > tolerance or length > MAX_SEGMENT:
            if worst <= tolerance:
                at = (i + j) // 2
            keep[at] = True
            stack.append((i, at))
            stack.append((at, j))
    out = [p for p, k in zip(points, keep) if k]
    return out[:-1] if closed else out


def dedupe(points):
    out = []
    for p in points:
        if not out or p != out[-1]:
            out.append(p)
    while len(out) > 1 and out[0] == out[-1]:
        out.pop()
    return out


def signed_area(ring):
    return 0.5 * sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(ring, ring[1:] + ring[:1]))


def contains(ring, point):
    x, y = point
    inside = False
    for (x0, y0), (x1, y1) in zip(ring, ring[1:] + ring[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            inside = not inside
    return inside


def crosses(a, b, c, d):
    """Whether segments ab and cd cross at a point inside both."""
    def side(p, q, r):
        return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])
    return side(a, b, c) * side(a, b, d) < 0 and side(c, d, a) * side(c, d, b) < 0


def components(rings):
    """Each outer ring (counter-clockwise) with the holes (clockwise) it holds."""
    outers = [r for r in rings if signed_area(r) > 0]
    holes = {id(o): [] for o in outers}
    for hole in (r for r in rings if signed_area(r) <= 0):
        around = [o for o in outers if contains(o, hole[0])]
        if around:
            holes[id(min(around, key=signed_area))].append(hole)
    return [(o, holes[id(o)]) for o in outers]


def bridged(outer, holes):
    """One closed ring: each hole joined to what is joined already by a segment
    run both ways that crosses no edge of the component, so that the fill pen
    that follows the path stays inside the area."""
    record = list(outer) + [outer[0]]
    edges = [(r[i], r[(i + 1) % len(r)]) for r in [outer] + holes for i in range(len(r))]
    for hole in sorted(holes, key=lambda h: min(p[0] for p in h)):
        b = min(range(len(hole)), key=lambda i: hole[i])
        target = hole[b]
        order = sorted(range(len(record) - 1), key=lambda i: math.dist(record[i], target))
        a = next((i for i in order if not any(crosses(record[i], target, c, d) for c, d in edges)), order[0])
        loop = hole[b:] + hole[:b] + [target]
        record = record[:a + 1] + loop + record[a:]
    return record


def contour_lines(ring_keys, tracer, tolerance):
    """The runs of a ring that follow the contour (crossing point to crossing point)."""
    contour = [key[0] == "E" for key in ring_keys]
    n = len(ring_keys)
    lines = []
    if all(contour):
        points = simplify(dedupe([tracer.point(k) for k in ring_keys]), tolerance, True)
        if len(points) >= 3:
            half = len(points) // 2
            lines += [points[:half + 1], points[half:] + [points[0]]]
        return lines
    start = next(k for k in range(n) if not contour[k])
    run = []
    for step in range(1, n + 1):
        k = (start + step) % n
        if contour[k]:
            run.append(tracer.point(ring_keys[k]))
        elif run:
            if len(run) >= 2:
                lines.append(simplify(dedupe(run), tolerance, False))
            run = []
    return [line for line in lines if len(line) >= 2]


def trace_bin(tracer, r0, r1, c0, c1, tolerance, fills, lines):
    edges = tracer.boundary(r0, r1, c0, c1)
    if not edges:
        return
    keyed = link(edges)
    rings = []
    for ring in keyed:
        points = simplify(dedupe([tracer.point(k) for k in ring]), tolerance, True)
        if len(points) >= 3:
            rings.append(points)
    records = [bridged(outer, holes) for outer, holes in components(rings)]
    if not records:
        return
    if max(len(r) for r in records) > MAX_POINTS and (r1 - r0 > 1 or c1 - c0 > 1):
        rm, cm = (r0 + r1 + 1) // 2 if r1 - r0 > 1 else r1, (c0 + c1 + 1) // 2 if c1 - c0 > 1 else c1
        for a, b in ((r0, rm), (rm, r1)):
            for c, d in ((c0, cm), (cm, c1)):
                if a < b and c < d:
                    trace_bin(tracer, a, b, c, d, tolerance, fills, lines)
        return
    fills.extend(records)
    for ring in keyed:
        for line in contour_lines(ring, tracer, tolerance):
            lines.extend(split_line(line))


def write_layer(path, fills, lines):
    write_records(path, [(f, 0) for f in fills] + [(l, None) for l in lines])
    print(f"wrote {path} ({len(fills)} areas, {len(lines)} contour lines, {os.path.getsize(path)} bytes)")


def main():
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    source, step, folder = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    if step not in (1, 2, 3, 4, 6, 12):
        raise SystemExit("step must divide 12")
    grid = thinned_grid(source, step)
    step_degrees = step / 12.0
    per_bin = int(round(BIN_DEGREES / step_degrees))
    rows, cols = len(grid) - 1, len(grid[0])
    tolerance = step_degrees / 4.0
    os.makedirs(folder, exist_ok=True)
    for name, threshold in [("Backgrd", -math.inf)] + [(f"{d}m", -float(d)) for d in DEPTHS]:
        tracer = Tracer(grid, step_degrees, threshold)
        fills, lines = [], []
        for r0 in range(0, rows, per_bin):
            for c0 in range(0, cols, per_bin):
                trace_bin(tracer, r0, min(r0 + per_bin, rows), c0, c0 + per_bin, tolerance, fills, lines)
        write_layer(os.path.join(folder, name + ".cdt"), fills, lines)


if __name__ == "__main__":
    main()
