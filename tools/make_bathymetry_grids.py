#!/usr/bin/env python3
"""Writes the installation's bathymetry grids from the ETOPO relief data sets
of the Debian package ferret-datasets (heights in metres, positive up).

  make_bathymetry_grids.py global5 [etopo5.cdf] [output]
      The global 5-minute grid: 2160 rows x 4320 columns of int16 heights,
      little-endian, no header. Row r holds latitude -90 + (r + 1)/12 (row 0
      at 89 deg 55 min S, the last row at the North Pole), column c longitude
      c/12 east. The ETOPO5 row at exactly 90 S is not part of the grid.

  make_bathymetry_grids.py section [etopo20.cdf] [output]
      The section bathymetry Etopo.cdt: a grid with the 32-byte "ETOPO01"
      header (little-endian) and int16 heights on the 20-minute cells of
      ETOPO20. Header: magic "ETOPO01\\0"; float32 degrees per column (1/3);
      float32 columns per degree (3); int32 columns (1080); float32 degrees
      per row (1/3), which is also the southern reference latitude plus 90;
      float32 rows per degree (3); int32 rows (540). Readers map latitude
      phi to row trunc((phi - (1/3 - 90)) * 3), so row r covers the band
      -90 + (r + 1)/3 .. -90 + (r + 2)/3, which is ETOPO20 cell r + 1; the
      last row repeats the northernmost cell for phi = 90 exactly. Column c
      covers longitudes c/3 .. (c + 1)/3 east.
"""
import array
import os
import struct
import sys

import ncread

FERRET = "/usr/share/ferret-vis/data"


def heights(values):
    out = array.array("h")
    for v in values:
        if not -12000.0 < v < 10000.0:
            raise SystemExit(f"height {v} outside the range of relief")
        out.append(int(round(v)))
    return out


def global5(source, output):
    with ncread.Dataset(source) as ds:
        (ny, nx), rose = ds.read("ROSE")
        _, lats = ds.read("ETOPO05_Y")
    if (ny, nx) != (2161, 4320) or abs(lats[0] + 90) > 1e-6 or abs(lats[-1] - 90) > 1e-6:
        raise SystemExit(f"{source}: unexpected ETOPO5 layout {ny} x {nx}")
    grid = heights(rose[nx:])  # drop the row at 90 S
    return grid


def section(source, output):
    with ncread.Dataset(source) as ds:
        (ny, nx), rose = ds.read("ROSE")
        _, lats = ds.read("ETOPO20Y")
        _, lons = ds.read("ETOPO20X1_1081")
    if (ny, nx) != (540, 1081) or abs(lats[0] + 89.8333333) > 1e-5 or abs(lons[0] - 20.1666667) > 1e-5:
        raise SystemExit(f"{source}: unexpected ETOPO20 layout {ny} x {nx}")
    columns, rows = 1080, 540
    shift = 60  # ETOPO20 column j lies in our column j + 60 (20 deg east of 0)
    cells = array.array("h")
    for r in range(rows):
        src = min(r + 1, ny - 1)
        row = heights(rose[src * nx:src * nx + columns])
        cells.extend(row[columns - shift:] + row[:columns - shift])
    header = b"ETOPO01\0" + struct.pack("<ffiffi", 1.0 / 3.0, 3.0, columns, 1.0 / 3.0, 3.0, rows)
    return header, cells


def write(path, header, cells):
    if sys.byteorder != "little":
        cells.byteswap()
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(header)
        f.write(cells.tobytes())
    os.replace(tmp, path)
    print(f"wrote {path} ({len(header) + 2 * len(cells)} bytes)")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    include = os.path.join(here, "..", "data", "include")
    kind = sys.argv[1] if len(sys.argv) > 1 else ""
    if kind == "global5":
        source = sys.argv[2] if len(sys.argv) > 2 else os.path.join(FERRET, "etopo5.cdf")
        output = sys.argv[3] if len(sys.argv) > 3 else os.path.join(include, "etopo5.bin")
        write(output, b"", global5(source, output))
    elif kind == "section":
        source = sys.argv[2] if len(sys.argv) > 2 else os.path.join(FERRET, "etopo20.cdf")
        output = sys.argv[3] if len(sys.argv) > 3 else os.path.join(include, "Etopo.cdt")
        write(output, *section(source, output))
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
