#!/usr/bin/env python3
"""Writes the neutral-density reference tables llp.fdt and stga.fdt.

Source: the Jackett & McDougall (1997) global reference data set of the
neutral-density algorithm (gamma.nc: 90 x 45 casts on a 4-degree grid, 33
standard pressures). Output, raw little-endian without header:

  llp.fdt   90 float32 longitudes, 45 float32 latitudes, 33 float32 pressures,
            4050 int32 level counts, 4050 int32 basin codes
  stga.fdt  per cast (cast = lat_index * 90 + lon_index): 33 float32 each of
            salinity, in-situ temperature, gamma_n and the quadratic
            coefficient a (132 floats, 2,138,400 bytes in all)

Values are copied unchanged; levels below a cast's level count keep the
data set's own marker (-99). Usage:
  make_gamma_tables.py [gamma.nc] [output directory]
"""
import array
import os
import sys

import ncread

NLON, NLAT, NP = 90, 45, 33


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    source = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, "..", "..", "shared", "data", "reference", "neutral-density", "gamma.nc")
    outdir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "data", "include", "gamma_n")

    with ncread.Dataset(source) as ds:
        fields = {name: ds.read(name) for name in ("lon", "lat", "pressure", "n", "iocean", "s", "t", "gamma", "a")}
    expected = {"lon": [NLON], "lat": [NLAT], "pressure": [NP], "n": [NLAT, NLON], "iocean": [NLAT, NLON]}
    for name in ("s", "t", "gamma", "a"):
        expected[name] = [NLAT, NLON, NP]
    for name, shape in expected.items():
        if fields[name][0] != shape:
            raise SystemExit(f"{source}: {name} has shape {fields[name][0]}, expected {shape}")

    levels = fields["n"][1]
    for c, n in enumerate(levels):
        if not 0 <= n <= NP:
            raise SystemExit(f"{source}: cast {c} has {n} levels")

    llp = array.array("f", fields["lon"][1]) + array.array("f", fields["lat"][1]) + array.array("f", fields["pressure"][1])
    counts = array.array("i", levels) + array.array("i", fields["iocean"][1])
    stga = array.array("f")
    for c in range(NLON * NLAT):
        for name in ("s", "t", "gamma", "a"):
            stga.extend(fields[name][1][c * NP:(c + 1) * NP])
    if sys.byteorder != "little":
        for a in (llp, counts, stga):
            a.byteswap()

    os.makedirs(outdir, exist_ok=True)
    write(os.path.join(outdir, "llp.fdt"), llp.tobytes() + counts.tobytes())
    write(os.path.join(outdir, "stga.fdt"), stga.tobytes())


def write(path, data):
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)
    print(f"wrote {path} ({len(data)} bytes)")


if __name__ == "__main__":
    main()
