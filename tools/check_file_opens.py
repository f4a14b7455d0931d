#!/usr/bin/env python3
"""Fails when a program source opens a file by any other way than the one routine.

  check_file_opens.py [--stamp FILE] ROOT

A file the user names (an import, a collection, a palette, a map layer, a
grid, a command file, ...) may be a FIFO, a device or a folder put where a
file was expected: an open of a FIFO waits until somebody opens its other
end, and a device is read for ever. platform/regular_file.h opens files so
that this never happens (the open never waits, and what it opened must be a
regular file); everything else of ours opens through it, or through the
readers built on it (LineReader, MappedFile, BinaryFile, readRegularFile).

This check reads every .cpp and .h of the programs (platform, bromlet, qelmp,
tintra) and reports every other way to open a file by name: fopen, freopen,
the standard file streams, QFile and its kin, open(2) and its kin
with O_ flags, the netCDF library's opens, images read or written by file
name, and std::filesystem::copy_file. The few that open files of the
program's own, or cannot wait by how they open, are listed below with the
reason; an entry that no longer matches anything is an error too, so that
the list stays short and true.

Each error reads "file:line: ..." and says what to use instead.
On success the stamp file is written.
"""
import argparse
import os
import re
import sys

FOLDERS = ("platform", "bromlet", "qelmp", "tintra")

PATTERNS = {
    "fopen": r"(?<![\w.>])(?:std::)?fopen\s*\(",
    "freopen": r"\bfreopen\s*\(",
    "file stream": r"\bstd::(?:basic_)?(?:i|o)?fstream\b",
    "QFile": r"\bQ(?:Save|Temporary)?File\b(?!::|Info|Dialog|Device)",
    "open(2)": r"(?<![\w.>])(?:::)?(?:open|openat|creat)\s*\((?=[^;]*\bO_)",
    "netCDF open": r"\bnc_(?:open|create)\w*\s*\(",
    "image file": r"\bQImageReader\b|\bQImageWriter\b|\bQ(?:Image|Pixmap)\s*\(\s*(?:toQPath|QString|platform::toQString)"
                  r"|\.(?:save|load)\s*\(\s*(?:toQPath|QString|platform::toQString|fromQPath)",
    "copy_file": r"\bcopy_file\s*\(",
}

# (file, kind): why it may open by itself.
ALLOWED = {
    ("platform/regular_file.cpp", "open(2)"): "the routine itself",
    ("platform/files.cpp", "open(2)"): "creates new files only (O_CREAT | O_EXCL, O_TMPFILE): nothing is there to wait on",
    ("platform/output_file.cpp", "open(2)"): "its temporaries: new files only (O_TMPFILE, O_CREAT | O_EXCL)",
    ("platform/run_folder.cpp", "open(2)"): "the program's own run folder and its lock, made O_EXCL, never followed",
    ("platform/deferred_space_release.cpp", "open(2)"):
        "keeps a file the program itself just replaced open, O_NONBLOCK, reads nothing",
    ("qelmp/collection/file_steps.cpp", "open(2)"): "a folder (O_DIRECTORY) to put its entries on the disk",
    ("qelmp/collection/rcollection.cpp", "open(2)"): "a folder (O_DIRECTORY) to put its entries on the disk",
    ("qelmp/collection/netcdf_collection.cpp", "open(2)"): "a folder (O_DIRECTORY) to list its emulation files",
    ("qelmp/collection/collection_rebuild.cpp", "open(2)"):
        "a folder (O_DIRECTORY) to list what an interrupted change left in it",
    ("qelmp/collection/netcdf_open.cpp", "netCDF open"):
        "a network address, or a local file through the descriptor of the routine's open",
    ("qelmp/views/map/map_base_cache.cpp", "file stream"): "the program's own picture cache in its run folder",
    ("qelmp/mainwin/startlogo.cpp", "image file"):
        "the logo's copy in the program's own run folder (the folder of the collection's version box)",
}


def strip_comments_and_strings(text):
    """The text with comments, string and character literals and
    preprocessor lines blanked, line breaks kept."""
    out = []
    i, n = 0, len(text)
    at_line_start = True
    while i < n:
        c = text[i]
        if at_line_start and text[i:].lstrip(" \t").startswith("#"):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
            continue
        at_line_start = False
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c in "\"'":
            if c == '"' and i > 0 and text[i - 1] == "R":  # raw string R"(...)"
                close = text.find("(", i)
                end = text.find(")" + text[i + 1:close] + '"', close)
                j = n if end < 0 else end + close - i + 1
                out.append(re.sub(r"[^\n]", " ", text[i:j]))
                i = j
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (j - i - 1) + c)
            i = j + 1
        else:
            out.append(c)
            if c == "\n":
                at_line_start = True
            i += 1
    return "".join(out)


def findings(root):
    """(file, line, kind, source line) of every open outside the routine."""
    found = []
    for folder in FOLDERS:
        for directory, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(directory, name)
                with open(path, encoding="latin-1") as f:
                    original = f.read()
                code = strip_comments_and_strings(original)
                lines = original.splitlines()
                relative = os.path.relpath(path, root).replace(os.sep, "/")
                for kind, pattern in PATTERNS.items():
                    for match in re.finditer(pattern, code):
                        line = code.count("\n", 0, match.start()) + 1
                        found.append((relative, line, kind, lines[line - 1].strip()))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--stamp")
    parser.add_argument("root")
    args = parser.parse_args()
    errors = []
    used = set()
    for relative, line, kind, source in findings(args.root):
        if (relative, kind) in ALLOWED:
            used.add((relative, kind))
            continue
        errors.append(f"{relative}:{line}: {kind} opens a file by name: {source}\n"
                      "    open files through platform/regular_file.h (openRegularFile, openRegularStream, "
                      "readRegularFile) or a reader built on it (LineReader, MappedFile, BinaryFile)")
    for (relative, kind), reason in sorted(ALLOWED.items()):
        if (relative, kind) not in used:
            errors.append(f"tools/check_file_opens.py: the allowed {kind} of {relative} ({reason}) is no longer "
                          "there: take it off the list")
    if errors:
        print("\n".join(errors), file=sys.stderr)
        return 1
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write("checked\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
