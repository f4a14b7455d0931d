#!/usr/bin/env python3
"""Benchmarks beside their peers or limits, in interleaved rounds.

Each pairing runs one benchmark of ours and then its peer (a script of
../shared/perf or of this folder, another benchmark, another figure of the
same run, or a fixed limit), round after round, so that both meet the same
load of a shared machine; then it prints for each, and for ours / peer per
round, the rounds in order, the minimum, median and worst, and whether the
worst round meets the goal. A peer whose script or python modules are
missing is reported as such and its pairing skipped.

Each round starts every benchmark of ours anew and takes its first run:
work a user waits for once (a sort, a first view) is timed as it runs the
first time in a program. A benchmark without a fixed number of iterations
reports the average of its iterations in that run. Each pairing says
under its name what its two figures time.

Usage: paired_rounds.py BENCH_DIR [--rounds N] [--cpu N] [--only TEXT]
  BENCH_DIR: the folder of the benchmark programs (build-release/bench).
  --rounds: rounds of each pairing, 7 by default.
  --cpu: the processor to pin every run to (taskset), none by default.
  --only: the pairings whose name holds TEXT.
"""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def shared(name):
    """The shared folder beside the checkout, or beside the folder of worktrees."""
    for up in (("..", ".."), ("..", "..", "..")):
        found = os.path.join(HERE, *up, "shared", name)
        if os.path.isdir(found):
            return found
    return os.path.join(HERE, "..", "..", "shared", name)


PERF = os.environ.get("QEL_SHARED_PERF", shared("perf"))
DATA = os.environ.get("QEL_SHARED_DATA", shared("data"))
PYTHON = "/usr/bin/python3"
TMP = tempfile.gettempdir()


def ours(program, pattern, counter=None):
    return {"kind": "bench", "program": program, "filter": pattern, "counter": counter}


def script(name, args, line, folder=PERF):
    return {"kind": "script", "script": name, "args": args, "line": line, "folder": folder}


def limit(ms):
    return {"kind": "limit", "ms": ms}


def same_run(counter):
    """Another figure of the run of ours just made (a counter)."""
    return {"kind": "same run", "counter": counter}


P16C = os.path.join(DATA, "whp-bottle", "p16c_31WTTUNES_3_example_hy1.csv")
def sorted_files(name):
    return [os.path.join(TMP, "qel_bench_sort", name + ext) for ext in (".hob", ".dob")]


SORTED = sorted_files("shuffled")
EXPORTED = os.path.join(TMP, "qel_bench_export_data", "million.txt")
# name, what the two figures time, ours, peer, goal of ours / peer
PAIRINGS = [
    ("export_data of 10^6 stations beyond the open, with events, against pandas to_csv of the same table",
     "ours: qelmp -x opening the collection, then export_data writing its spreadsheet, the export timed in "
     "that process with the main window's events; peer: pandas DataFrame.to_csv of the table that export "
     "wrote (best of 3)",
     ours("bench_export_bench", "^BM_ExportDataBeyondOpen/"),
     script("peer_export_table.py", [EXPORTED], r"pandas to_csv of the exported table .*: ([0-9.]+) ms", HERE), 0.8),
    ("the same export with events against without",
     "both: the spreadsheet export of a tenth of that collection, 64 times a side in one host under a shown "
     "main window, in one new process, alternately with and without events (blocks of with, without, without, "
     "with, after an untimed warm-up export), the collection read through before and the files written on a "
     "memory file system; ours: the sum of the exports letting events through at the window's pace; peer: of "
     "those never",
     ours("bench_export_bench", "^BM_ExportDataWithAndWithoutEvents/", "with events ms"),
     same_run("without events ms"), 1.1),
    ("the same export with events against without, CPU time",
     "as above, the CPU time of the exporting thread: what the events cost where a loaded machine makes the "
     "elapsed times wander",
     ours("bench_export_bench", "^BM_ExportDataWithAndWithoutEvents/", "with events CPU ms"),
     same_run("without events CPU ms"), 1.1),
    ("the same export with events: the time inside its turns against the whole export",
     "ours: what the bar's moves and the event loop took at the turns of the exports with events; peer: the "
     "elapsed time of those exports",
     ours("bench_export_bench", "^BM_ExportDataWithAndWithoutEvents/", "in turns ms"), same_run("with events ms"),
     None),
    ("one header read per station, 10^5 stations",
     "both: reading every header of a collection one station at a time; peer: through the C library's buffer",
     ours("bench_collection_read_bench", "^BM_OpenAndReadAllHeaders/"),
     ours("bench_collection_read_bench", "^BM_BufferedReadOfHeaders/"), 1.2),
    ("Temporal Distribution, 10^6 stations", "ours: the command's pass over the stations", ours("bench_station_passes_bench", "^BM_TemporalDistribution/"),
     limit(150.0), 1.0),
    ("data retrieval, 10^6 stations", "ours: the command's pass over the stations", ours("bench_station_passes_bench", "^BM_DataRetrieval/"),
     limit(150.0), 1.0),
    ("picking a station by name, 10^6 stations", "ours: the command's pass over the stations",
     ours("bench_station_passes_bench", "^BM_PickStationByName/"), limit(150.0), 1.0),
    ("redundant-station check, 10^6 stations (limit: the header file's bytes)",
     "ours: the check's pass; peer: numpy reading the header file",
     ours("bench_station_passes_bench", "^BM_RedundantCheck/"),
     script("peer_read_limit.py", [os.path.join(TMP, "qel_station_passes_bench", "million.hob")],
            r"numpy\.fromfile million\.hob .*: ([0-9.]+) ms"), None),
    ("import of P16C into 10^6 stations (peer: pandas reading the file)",
     "ours: the import; peer: pandas reading the file",
     ours("bench_whp_bottle_import_bench", "^BM_ImportIntoMillionStations/"),
     script("peer_whp.py", [P16C], r"pandas WHP bottle, read_csv on the file: .*, ([0-9.]+) ms"), None),
    ("map pass, 2100 x 2100 curvilinear grid, per station (peer: 2000 x 2000)",
     "both: opening the file and reading every header, per station",
     ours("bench_netcdf_emulation_bench", "^BM_FineCurvilinearHeaderPass/2100/", "ns/station"),
     ours("bench_netcdf_emulation_bench", "^BM_FineCurvilinearHeaderPass/2000/", "ns/station"), 1.2),
    ("emulated netCDF headers after the open, 10^5 stations from coordinates",
     "both: opening the file and making every station's position and date; peer: netCDF4 reading the "
     "coordinate variables and broadcasting them to the stations (best of 5)",
     ours("bench_netcdf_emulation_bench", "^BM_EmulatedHeadersFromCoordinatesAfterOpen/"),
     script("peer_netcdf.py", [], r"netCDF4 10\^5 headers from coordinates: ([0-9.]+) ms"), 1.2),
    ("emulated netCDF headers after the open, 10^5 stations from curvilinear positions",
     "as above, the positions lon(y, x) and lat(y, x) of the file",
     ours("bench_netcdf_emulation_bench", "^BM_EmulatedHeadersFromCurvilinearPositionsAfterOpen/"),
     script("peer_netcdf.py", [], r"netCDF4 10\^5 headers from curvilinear positions: ([0-9.]+) ms"), 1.2),
    ("2000 whole emulated stations, opening included",
     "ours: opening the file and reading the stations one by one (average of the run's iterations); "
     "peer: xarray opening the file and reading them in one vectorised read (best of 5)",
     ours("bench_netcdf_emulation_bench", "^BM_EmulatedStations$"),
     script("peer_netcdf.py", [], r"xarray 2000 stations in one vectorised read: ([0-9.]+) ms"), 1.0),
    ("objective analysis of 10^4 points onto 200 x 100 nodes against scipy's linear griddata",
     "ours: the whole analysis (axis grids by data density, scaling, tile sort, one estimate per node), the "
     "average of the run's iterations; peer: scipy griddata(method='linear') of the same points onto the same "
     "grid (best of 3)",
     ours("bench_objective_analysis_bench", "^BM_GridTenThousandPoints$"),
     script("peer_grid.py", ["bench"], r"scipy griddata linear: ([0-9.]+) ms"), 0.8),
    ("first view of P16C beyond an empty start, empty cache, CPU",
     "ours: CPU of one new program process from its painted empty window to the first view drawn, "
     "the user's cache folder empty",
     ours("bench_first_view_bench", "^BM_FirstViewBeyondEmptyStartColdCache/"), limit(100.0), 1.0),
    ("first view of P16C beyond an empty start, cache kept, CPU",
     "ours: as above, the cache folder as the run before left it",
     ours("bench_first_view_bench", "^BM_FirstViewBeyondEmptyStart/"), limit(100.0), 1.0),
    ("Sort and Condense, 5 x 10^4 stations, first run",
     "ours: the first sort of a new process, the collection opened before, with the main window's events; "
     "peer: copy and fsync of its two station files (best of 7)",
     ours("bench_sort_condense_bench", "^BM_SortAndCondense/50000/"),
     script("peer_read_limit.py", SORTED, r"copy of all files .*, fsync each: ([0-9.]+) ms"), 2.0),
    ("Sort and Condense, 5 x 10^5 stations, first run",
     "as above, 5 x 10^5 stations",
     ours("bench_sort_condense_bench", "^BM_SortAndCondense/500000/"),
     script("peer_read_limit.py", sorted_files("shuffled500000"), r"copy of all files .*, fsync each: ([0-9.]+) ms"), 2.0),
    ("Sort and Condense, 2 x 10^6 stations, first run",
     "as above, 2 x 10^6 stations",
     ours("bench_sort_condense_bench", "^BM_SortAndCondense/2000000/"),
     script("peer_read_limit.py", sorted_files("shuffled2000000"), r"copy of all files .*, fsync each: ([0-9.]+) ms"),
     2.0),
    ("Sort and Condense's least data movement, 5 x 10^4 stations, against copy + fsync (no goal: a floor)",
     "ours: the station files read once into a temporary file of as many parts as the sort's batches, each part "
     "read back and written to new files, synced; no station looked at; peer: as above",
     ours("bench_sort_condense_bench", "^BM_SortDataMovement/50000/"),
     script("peer_read_limit.py", SORTED, r"copy of all files .*, fsync each: ([0-9.]+) ms"), None),
    ("Sort and Condense's least data movement, 5 x 10^5 stations, against copy + fsync (no goal: a floor)",
     "as above, 5 x 10^5 stations",
     ours("bench_sort_condense_bench", "^BM_SortDataMovement/500000/"),
     script("peer_read_limit.py", sorted_files("shuffled500000"), r"copy of all files .*, fsync each: ([0-9.]+) ms"),
     None),
    ("Sort and Condense's least data movement, 2 x 10^6 stations, against copy + fsync (no goal: a floor)",
     "as above, 2 x 10^6 stations",
     ours("bench_sort_condense_bench", "^BM_SortDataMovement/2000000/"),
     script("peer_read_limit.py", sorted_files("shuffled2000000"), r"copy of all files .*, fsync each: ([0-9.]+) ms"),
     None),
    ("Sort and Condense, 2 x 10^6 against 5 x 10^4 stations (goal: 40^1.05, an exponent of 1.05)",
     "both: the first sort of a new process",
     ours("bench_sort_condense_bench", "^BM_SortAndCondense/2000000/"),
     ours("bench_sort_condense_bench", "^BM_SortAndCondense/50000/"), 40 ** 1.05),
    ("Sort and Condense, 2 x 10^6 stations, bytes read as passes over the station files",
     "ours: the bytes the sort's read calls gave from the two station files, over their size",
     ours("bench_sort_condense_bench", "^BM_SortAndCondense/2000000/", "station file read passes"), limit(1.0),
     1.5),
    ("Sort and Condense, 2 x 10^6 stations, bytes of every read, the temporary copy's included (no goal)",
     "ours: every byte the sort's read calls gave (rchar), over the size of the two station files",
     ours("bench_sort_condense_bench", "^BM_SortAndCondense/2000000/", "read passes"), limit(1.0), None),
    ("Sort and Condense, 5 x 10^5 stations, peak memory (MB) against the station files' size (MB)",
     "ours: the process's peak resident memory while it sorts (the peak reset before); peer: the size of "
     "the two station files",
     ours("bench_sort_condense_bench", "^BM_SortAndCondense/500000/", "peak RSS MB"), same_run("station files MB"),
     0.5),
    ("redundant stations, 10^6 on random places",
     "ours: the whole command, the first run in a new process; peer: scipy cKDTree.query_pairs on the same "
     "places, numpy reading the header file included",
     ours("bench_redundant_stations_bench", "^BM_RedundantStations/1000000/"),
     script("peer_redundant_stations.py", [os.path.join(TMP, "qel_redundant_bench", "million.hob")],
            r"numpy\.fromfile included: ([0-9.]+) ms", HERE), 1.0),
    ("redundant stations, 10^6 against 10^5 stations (goal: 10^1.1, an exponent of 1.1)",
     "both: the whole command, the first run in a new process",
     ours("bench_redundant_stations_bench", "^BM_RedundantStations/1000000/"),
     ours("bench_redundant_stations_bench", "^BM_RedundantStations/100000/"), 10 ** 1.1),
    ("qelmp -x: the map of 10^6 stations as EPS beyond the open",
     "ours: qelmp -x opening the collection and saving the map as EPS, less the open alone; peer: the same "
     "saving a 150 dpi PNG",
     ours("bench_station_map_bench", "^BM_MapEpsBeyondOpen/"), ours("bench_station_map_bench", "^BM_MapPngBeyondOpen/"),
     1.0),
    ("the box of the map EPS of 10^6 stations",
     "ours: finding the part of the page the document covers; peer: writing that document; both the first run "
     "in a new process",
     ours("bench_station_map_bench", "^BM_MapDocumentBox/"), ours("bench_station_map_bench", "^BM_MapDocument/"), 0.1),
]


def pinned(command, cpu):
    return (["taskset", "-c", str(cpu)] if cpu is not None else []) + command


def run_bench(folder, spec, cpu):
    """The record of one repetition's run."""
    command = [os.path.join(folder, spec["program"]), "--benchmark_filter=" + spec["filter"],
               "--benchmark_repetitions=1", "--benchmark_format=json"]
    done = subprocess.run(pinned(command, cpu), capture_output=True, text=True)
    found = json.loads(done.stdout or "{}").get("benchmarks", [])
    runs = [b for b in found if b.get("run_type") == "iteration"]
    if not runs:
        raise RuntimeError("no run of %s %s: %s" % (spec["program"], spec["filter"], done.stderr[-300:]))
    b = runs[0]
    # A benchmark that could not do its work reports no figure, not a time of 0.
    if b.get("error_occurred"):
        raise RuntimeError("%s %s failed: %s" % (spec["program"], spec["filter"], b.get("error_message", "")))
    return b


def bench_figure(record, counter):
    """ms, or the counter asked for."""
    if counter:
        return float(record[counter])
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[record.get("time_unit", "ns")]
    return float(record["real_time"]) * scale


def run_script(spec, cpu):
    path = os.path.join(spec["folder"], spec["script"])
    done = subprocess.run(pinned([PYTHON, path] + spec["args"], cpu), capture_output=True, text=True)
    found = re.search(spec["line"], done.stdout)
    if not found:
        raise RuntimeError("%s gave no figure: %s" % (spec["script"], (done.stdout + done.stderr)[-300:]))
    return float(found.group(1))


def figure(folder, spec, cpu, last):
    """The figure of one run of spec; last holds the record of the latest benchmark run."""
    if spec["kind"] == "bench":
        last["record"] = run_bench(folder, spec, cpu)
        return bench_figure(last["record"], spec["counter"])
    if spec["kind"] == "same run":
        return bench_figure(last["record"], spec["counter"])
    if spec["kind"] == "script":
        return run_script(spec, cpu)
    return spec["ms"]


def summary(values):
    return "min %10.3f  median %10.3f  worst %10.3f" % (min(values), statistics.median(values), max(values))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--cpu", type=int, default=None)
    parser.add_argument("--only", default="")
    options = parser.parse_args()
    if options.cpu is not None and not shutil.which("taskset"):
        options.cpu = None
    failed = 0
    for name, measures, mine, peer, goal in PAIRINGS:
        if options.only and options.only not in name:
            continue
        print("\n" + name)
        print("  (" + measures + ")")
        if peer["kind"] == "script" and not (os.path.exists(PYTHON) and os.path.exists(os.path.join(peer["folder"], peer["script"]))):
            print("  peer %s not found: skipped" % peer["script"])
            continue
        a, b, last = [], [], {}
        try:
            for _ in range(options.rounds):
                a.append(figure(options.folder, mine, options.cpu, last))
                b.append(figure(options.folder, peer, options.cpu, last))
        except (RuntimeError, OSError, ValueError, KeyError) as e:
            print("  FAILED: %s" % e)
            failed += 1
            continue
        ratios = [x / y for x, y in zip(a, b)]
        print("  ours   " + summary(a) + "   rounds: " + " ".join("%.3f" % x for x in a))
        print("  peer   " + summary(b) + "   rounds: " + " ".join("%.3f" % x for x in b))
        verdict = ""
        if goal:
            verdict = "   goal <= %.2f: %s" % (goal, "met by every round" if max(ratios) <= goal else "NOT met")
        print("  ratio  " + summary(ratios) + "   rounds: " + " ".join("%.3f" % x for x in ratios) + verdict)
    if failed:
        print("\n%d pairing(s) failed" % failed)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
