#!/usr/bin/env python3
"""Writes the installation's world coastline layers (World.cdt) from the binned
GSHHG shorelines of the Debian package gmt-gshhg-low (GSHHG 2.3.7, Wessel &
Smith, LGPL).

  make_coastlines.py <binned_GSHHS_x.nc> <World.cdt>

  data/coast/GlobLR/World.cdt   from /usr/share/gmt-gshhg/binned_GSHHS_l.nc
  data/coast/GlobHR/World.cdt   from /usr/share/gmt-gshhg/binned_GSHHS_i.nc

The binned files cut every shoreline into pieces ("segments") along a grid of
square bins. Each bin records the level (0 ocean, 1 land, 2 lake, ...) of its
four corners and its segments: points relative to the bin's south-west
corner, the polygon level, and the bin side where a segment enters and
leaves (4 for a polygon that lies whole inside the bin). Only the land/ocean
shoreline (level 1; in Antarctica the ice front) is used; lakes stay land.

Layer records (little-endian; n points, m outline points, n lon/lat float32
pairs, longitudes 0..360):
  1. the land of each bin as filled polygons without outline (m = 0): the
     shoreline segments joined along the bin's edges, walking the edge
     counter-clockwise from where a segment leaves to where the next one
     enters (land lies left of the shoreline in these files, which the
     script checks against the corner levels); a bin of land only is its
     square. Polygons of more than 1500 points are cut into quarter bins.
  2. islands that lie whole inside a bin: closed polygons, filled and
     outlined (m = n).
  3. the other shoreline segments as open lines (m = n), cut into pieces of
     at most 1500 points.
So a map drawn with fill gets land areas, and a map drawn with outline gets
the shoreline without bin edges.
"""
import sys

import ncread
from cdtfile import MAX_POINTS, split_line, write_records

SIDE_SOUTH, SIDE_EAST, SIDE_NORTH, SIDE_WEST, SIDE_NONE = range(5)


class Bins:
    def __init__(self, path):
        with ncread.Dataset(path) as d:
            def ints(name):
                return [int(v) for v in d.read(name)[1]]
            self.size = ints("Bin_size_in_minutes")[0] / 60.0
            self.nx = ints("N_bins_in_360_longitude_range")[0]
            self.first_segment = ints("Id_of_first_segment_in_a_bin")
            self.segment_count = ints("N_segments_in_a_bin")
            self.node_levels = ints("Embedded_node_levels_in_a_bin")
            self.segment_info = ints("Embedded_npts_levels_exit_entry_for_a_segment")
            self.first_point = ints("Id_of_first_point_in_a_segment")
            self.dx = [v & 0xFFFF for v in ints("Relative_longitude_from_SW_corner_of_bin")]
            self.dy = [v & 0xFFFF for v in ints("Relative_latitude_from_SW_corner_of_bin")]

    def count(self):
        return len(self.first_segment)

    def corner(self, b):
        """South-west corner (lon, lat) of bin b; bins run west to east in rows from the north."""
        return (b % self.nx) * self.size, 90.0 - (b // self.nx + 1) * self.size

    def corner_levels(self, b):
        """Levels of the corners south-west, south-east, north-east, north-west."""
        v = self.node_levels[b]
        return [(v >> (9 - 3 * k)) & 7 for k in range(4)]

    def segments(self, b):
        """(points, entry side, exit side) of the shoreline segments of bin b."""
        lon0, lat0 = self.corner(b)
        scale = self.size / 65535.0
        out = []
        for s in range(self.first_segment[b], self.first_segment[b] + self.segment_count[b]):
            info = self.segment_info[s]
            n, level, entry_side, exit_side = info >> 9, (info >> 6) & 7, (info >> 3) & 7, info & 7
            if level != 1:
                continue
            p = self.first_point[s]
            points = [(self.dx[p + i], self.dy[p + i]) for i in range(n)]
            out.append((points, entry_side, exit_side))
        return out, lon0, lat0, scale


def edge_position(point, side):
    """Position along the bin's edge, counter-clockwise from the south-west corner (0..4)."""
    u, v = point[0] / 65535.0, point[1] / 65535.0
    expected = {SIDE_SOUTH: point[1] == 0, SIDE_EAST: point[0] == 65535,
                SIDE_NORTH: point[1] == 65535, SIDE_WEST: point[0] == 0}[side]
    if not expected:
        raise SystemExit(f"segment end {point} is not on side {side}")
    return {SIDE_SOUTH: u, SIDE_EAST: 1 + v, SIDE_NORTH: 3 - u, SIDE_WEST: 4 - v}[side]


CORNERS = [(0, 0), (65535, 0), (65535, 65535), (0, 65535)]  # at edge positions 0, 1, 2, 3


def land_regions(open_segments):
    """Closed polygons (relative points) of the land left of the open segments,
    and the corners (0..3) they take in."""
    starts = [edge_position(pts[0], entry) for pts, entry, _ in open_segments]
    ends = [edge_position(pts[-1], exit_side) for pts, _, exit_side in open_segments]
    used = [False] * len(open_segments)
    regions, corners_taken = [], set()
    for first in range(len(open_segments)):
        if used[first]:
            continue
        polygon, current = [], first
        while True:
            used[current] = True
            polygon.extend(open_segments[current][0])
            t = ends[current]
            # The next entry counter-clockwise along the edge from here, and
            # the corners passed on the way. Where the shoreline touches the
            # edge in a point, the segment leaving there is one already
            # walked; the region then goes on to the next free entry.
            candidates = [j for j in range(len(open_segments)) if not used[j] or j == first]
            following = min(candidates, key=lambda j: ((starts[j] - t) % 4.0, j))
            distance = (starts[following] - t) % 4.0
            passed = sorted((c for c in range(4) if 0 < (c - t) % 4.0 < distance), key=lambda c: (c - t) % 4.0)
            polygon.extend(CORNERS[c] for c in passed)
            corners_taken.update(passed)
            if following == first:
                break
            current = following
        polygon.append(polygon[0])
        regions.append(polygon)
    return regions, corners_taken


def clip(polygon, axis, value, keep_below):
    """Sutherland-Hodgman clipping of a closed polygon against one line."""
    out = []
    pts = polygon[:-1] if polygon and polygon[0] == polygon[-1] else polygon
    for i, p in enumerate(pts):
        q = pts[(i + 1) % len(pts)]
        p_in = (p[axis] <= value) if keep_below else (p[axis] >= value)
        q_in = (q[axis] <= value) if keep_below else (q[axis] >= value)
        if p_in:
            out.append(p)
        if p_in != q_in:
            f = (value - p[axis]) / (q[axis] - p[axis])
            cut = [p[0] + f * (q[0] - p[0]), p[1] + f * (q[1] - p[1])]
            cut[axis] = value
            out.append(tuple(cut))
    if len(out) < 3:
        return []
    out.append(out[0])
    return out


def split_polygon(polygon, box):
    """Cuts a polygon into quarter boxes until every piece has at most MAX_POINTS points."""
    if len(polygon) <= MAX_POINTS:
        return [polygon]
    x0, y0, x1, y1 = box
    xm, ym = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    pieces = []
    for qx0, qy0, qx1, qy1 in ((x0, y0, xm, ym), (xm, y0, x1, ym), (xm, ym, x1, y1), (x0, ym, xm, y1)):
        part = clip(polygon, 0, qx0, False)
        part = clip(part, 0, qx1, True) if part else []
        part = clip(part, 1, qy0, False) if part else []
        part = clip(part, 1, qy1, True) if part else []
        if part:
            pieces.extend(split_polygon(part, (qx0, qy0, qx1, qy1)))
    return pieces


FULL_BIN = (0, 0, 65535, 65535)


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    bins = Bins(sys.argv[1])
    fills, islands, lines = [], [], []
    for b in range(bins.count()):
        segments, lon0, lat0, scale = bins.segments(b)

        def geo(points):
            return [(lon0 + u * scale, lat0 + v * scale) for u, v in points]

        open_segments = []
        for points, entry, exit_side in segments:
            if entry == SIDE_NONE:
                closed = points if points[0] == points[-1] else points + [points[0]]
                if len(closed) <= MAX_POINTS:
                    islands.append(geo(closed))
                else:
                    fills.extend(geo(p) for p in split_polygon(closed, FULL_BIN))
                    lines.extend(geo(p) for p in split_line(closed))
            else:
                open_segments.append((points, entry, exit_side))
                lines.extend(geo(p) for p in split_line(points))
        levels = bins.corner_levels(b)
        if open_segments:
            regions, taken = land_regions(open_segments)
            for c in range(4):
                if (levels[c] >= 1) != (c in taken):
                    raise SystemExit(f"bin {b}: corner {c} of level {levels[c]} is "
                                     f"{'inside' if c in taken else 'outside'} the land walked")
            for region in regions:
                fills.extend(geo(p) for p in split_polygon(region, FULL_BIN))
        elif min(levels) >= 1:
            fills.append(geo(CORNERS + [CORNERS[0]]))
    write_records(sys.argv[2], [(p, 0) for p in fills] + [(p, None) for p in islands + lines])
    print(f"{sys.argv[2]}: {len(fills)} land polygons, {len(islands)} islands, {len(lines)} shoreline pieces")


if __name__ == "__main__":
    main()
