#!/usr/bin/env python3
"""Peer of redundant_stations_bench: the pairs of stations closer than the
default tolerances (0.01 degrees in longitude and latitude) found by scipy,
as a python user would find them: numpy reads the header file of the
collection that the benchmark writes, scipy's cKDTree pairs the positions
(query_pairs, maximum norm, the tolerances as unit). The time covers the
reading of the file, the tree and the pairing, once, as the benchmark's
first run; the memory is what that work adds to the process.

Usage: /usr/bin/python3 peer_redundant_stations.py HEADER_FILE [STORED_VARIABLES]
  HEADER_FILE: $TMPDIR/qel_redundant_bench/million.hob, written by
  bench_redundant_stations_bench; STORED_VARIABLES: its variables (2).
"""
import resource
import sys
import time

import numpy as np
from scipy.spatial import cKDTree

MAGIC = 6  # bytes before the first record
HEADER = 80  # bytes of a station header; a record adds two per stored variable
TOLERANCE = 0.01


def resident_mb():
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def main():
    path = sys.argv[1]
    variables = int(sys.argv[2]) if len(sys.argv) > 2 else 2
    record = np.dtype({"names": ["lon", "lat"], "formats": ["<f4", "<f4"], "offsets": [44, 48],
                       "itemsize": HEADER + 2 * variables})
    before = resident_mb()
    start = time.perf_counter()
    headers = np.fromfile(path, dtype=record, offset=MAGIC)
    places = np.column_stack((headers["lon"], headers["lat"])).astype(np.float64) / TOLERANCE
    pairs = cKDTree(places).query_pairs(1.0, p=np.inf, output_type="ndarray")
    elapsed = (time.perf_counter() - start) * 1e3
    added = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024.0 - before
    print("scipy cKDTree.query_pairs of %d stations, numpy.fromfile included: %.1f ms, %d pairs, %.0f MB added"
          % (len(headers), elapsed, len(pairs), added))
    return 0


if __name__ == "__main__":
    sys.exit(main())
