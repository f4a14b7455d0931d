#!/usr/bin/env python3
"""Writes the atmospheric tracer histories atmcfc11.his, atmcfc12.his,
atmcfc10.his, atmcfc113.his and atmch4.his.

Sources (folder reference/atm-histories of the shared sample data):
  cfc1112.atm   OCMIP-2 hemispheric CFC-11 and CFC-12 histories (Walker et
                al. 2000), mid-year 1931.5-1998.5, columns year, NH CFC-11,
                NH CFC-12, SH CFC-11, SH CFC-12 (ppt)
  RCP45_MIDYEAR_CONCENTRATIONS.csv
                CMIP5 RCP4.5 global annual means (Meinshausen et al. 2011),
                observed to 2005 and projected after; CH4 in ppb, CFC_11,
                CFC_12, CFC_113 and CARB_TET (carbon tetrachloride, CFC-10)
                in ppt; the row of year Y holds the mid-year value (Y + 0.5)

Output, one file per tracer: a header line naming the tracer, its unit and
its sources, then rows "year north south" (at most 200). The RCP values are
global, so they are written for both hemispheres, as the header says.
CFC-11 and CFC-12 take the hemispheric rows up to 1998.5 and the global
values after; the other tracers the global values from 1900.5. Every table
ends with 2030.5. Usage:
  make_atm_histories.py [source folder] [output folder]
"""
import csv
import os
import sys

FIRST_GLOBAL_YEAR = 1900
LAST_YEAR = 2030
MAX_ROWS = 200

RCP_SOURCE = "CMIP5 RCP4.5 global mean (Meinshausen et al. 2011; projected after 2005)"


def read_ocmip(path):
    """Rows (year, NH CFC-11, NH CFC-12, SH CFC-11, SH CFC-12) of cfc1112.atm."""
    rows = []
    with open(path) as f:
        for line in f:
            fields = line.split()
            if not fields or fields[0].startswith("%"):
                continue
            rows.append(tuple(float(x) for x in fields[:5]))
    return rows


def read_rcp(path):
    """{gas: {mid-year: value}} of the RCP mid-year concentrations."""
    with open(path, newline="") as f:
        rows = list(csv.reader(f))
    header_row = next(i for i, r in enumerate(rows) if r and r[0].startswith("v YEARS/GAS"))
    names = rows[header_row]
    table = {name: {} for name in names[1:]}
    for r in rows[header_row + 1:]:
        if not r or not r[0].strip():
            continue
        year = int(r[0]) + 0.5
        for name, value in zip(names[1:], r[1:]):
            if value.strip():
                table[name][year] = float(value)
    return table


def global_rows(series, first):
    return [(y, series[y], series[y]) for y in sorted(series) if first <= y <= LAST_YEAR + 0.5]


def write(path, header, rows):
    if len(rows) > MAX_ROWS:
        raise SystemExit(f"{path}: {len(rows)} rows, at most {MAX_ROWS} are read")
    with open(path, "w", newline="\n") as f:
        f.write(header + "\n")
        for year, north, south in rows:
            f.write(f"{year:.1f} {north:.4f} {south:.4f}\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    source = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, "..", "..", "shared", "data", "reference", "atm-histories")
    outdir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "data", "include", "atmhist")
    os.makedirs(outdir, exist_ok=True)

    ocmip = read_ocmip(os.path.join(source, "cfc1112.atm"))
    rcp = read_rcp(os.path.join(source, "RCP45_MIDYEAR_CONCENTRATIONS.csv"))
    last_ocmip = ocmip[-1][0]

    for name, gas, north, south in (("CFC-11", "CFC_11", 1, 3), ("CFC-12", "CFC_12", 2, 4)):
        rows = [(r[0], r[north], r[south]) for r in ocmip]
        rows += global_rows(rcp[gas], last_ocmip + 1)
        header = (f"{name} [ppt] year north south: {ocmip[0][0]:.1f}-{last_ocmip:.1f} OCMIP-2 hemispheric "
                  f"history (Walker et al. 2000); {last_ocmip + 1:.1f}-{LAST_YEAR + 0.5:.1f} {RCP_SOURCE}, "
                  "the same value for both hemispheres")
        write(os.path.join(outdir, "atm" + name.replace("-", "").lower() + ".his"), header, rows)

    for name, gas, unit, file in (("CFC-10 (carbon tetrachloride)", "CARB_TET", "ppt", "atmcfc10.his"),
                                  ("CFC-113", "CFC_113", "ppt", "atmcfc113.his"),
                                  ("CH4", "CH4", "ppb", "atmch4.his")):
        rows = global_rows(rcp[gas], FIRST_GLOBAL_YEAR + 0.5)
        header = (f"{name} [{unit}] year north south: {rows[0][0]:.1f}-{rows[-1][0]:.1f} {RCP_SOURCE}, "
                  "the same value for both hemispheres")
        write(os.path.join(outdir, file), header, rows)


if __name__ == "__main__":
    main()
