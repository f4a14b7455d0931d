#!/usr/bin/env python3
"""Peer of the spreadsheet export of 10^6 stations (export_bench
BM_ExportDataBeyondOpen): pandas writing the same table with
DataFrame.to_csv, tab-separated, without an index.

The table is the spreadsheet the benchmark's `qelmp -x` export_data wrote
(one line per sample: cruise, station, type, date, time, lon, lat, bottom
depth, then value and flag of each variable), read into a DataFrame
beforehand (not timed), so that both write the same cells. Best of 3.

Usage: /usr/bin/python3 peer_export_table.py SPREADSHEET
"""
import os
import shutil
import sys
import tempfile
import time

import pandas as pd


def main():
    source = sys.argv[1]
    table = pd.read_csv(source, sep="\t", encoding="latin-1", keep_default_na=False)
    with open(source, encoding="latin-1") as head:
        table.columns = head.readline().rstrip("\n").split("\t")  # read_csv renames repeated titles
    folder = tempfile.mkdtemp(prefix="peer_export_table_")
    out = os.path.join(folder, "table.txt")
    best = float("inf")
    try:
        for _ in range(3):
            start = time.perf_counter()
            table.to_csv(out, sep="\t", index=False, encoding="latin-1")
            best = min(best, time.perf_counter() - start)
        size = os.path.getsize(out)
    finally:
        shutil.rmtree(folder, True)
    print("pandas to_csv of the exported table (%d lines, %.1f MB): %.1f ms" % (len(table), size / 1e6, best * 1e3))


if __name__ == "__main__":
    main()
