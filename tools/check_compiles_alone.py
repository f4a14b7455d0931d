#!/usr/bin/env python3
"""Fails when a header of ours does not compile alone or a source outside its unity batch.

  check_compiles_alone.py plan --build-dir DIR --clang-check PROGRAM --slots N [--stamp FILE]
                           ROOT FOLDER...
  check_compiles_alone.py run --build-dir DIR --clang-check PROGRAM --slot K [--stamp FILE]

A unity batch hands each source the headers of the sources before it, so
the build cannot tell that a file leans on a header it does not include.
This check compiles (clang, syntax only, no sanitizers) every header under
ROOT/FOLDER in a unit of its own (#include "that/header.h") and every source
on its own, with the flags of the build (compile_commands.json; the union
of the targets' definitions and include folders, so one set of precompiled
headers serves every unit).

Parsing Qt's and the standard headers in each of about 1700 units would
cost half an hour of processor time, so each unit starts from precompiled
headers, chosen so that they hold nothing the unit does not include itself:

  - the library headers (each <...> header that at least
    PRECOMPILED_LIBRARY_USERS of our files reach), precompiled once: for a
    unit whose files name no Qt header, those without Qt (Qt's keyword
    macros stay out of its names). Loading a precompiled header costs each
    unit time in proportion to all it holds, so a header few files reach
    (libdap's, <regex>) is parsed by those units instead. A library include
    a file needs but lacks is masked here; tools/check_includes.py, which
    judges each file's text by the names it uses, fails the build for it;
  - on top of them, one header of ours with everything it includes (an
    anchor), only for units that include that header themselves, directly
    or through headers of theirs: then every name the anchor brings is one
    the unit reaches by its own includes, and removing an include a file
    needs still fails its unit. The anchors are picked, by the size of
    the text they save, among the headers most units include.

Units the build or this check already compiles are not compiled again:

  - a source the build compiles on its own or first in its unity batch,
    where only the library's precompiled headers stand before it;
  - a header that such a compile, an anchor or a source unit enters as if
    alone: everything of ours before its include line is a file it reaches
    itself, and the files including it have only includes above that line.
    Removing an include the header needs takes that file out of what it
    reaches, so it then gets a unit of its own. A header no compile
    covers rides, where it can, ahead of a source unit that reaches it.

A unit's result is kept under the text of every file of ours it includes,
so a later build compiles again only the units whose files changed.

`plan` (a build step) picks the anchors, writes the plan and precompiles
the library headers; `run` (one build step per slot, so that the build's
job count holds) precompiles its anchors and compiles its units with
clang-check, which compiles many units in one process.
"""
import argparse
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"]+)[>"]', re.M)
SEPARATE_VALUE_FLAG = {"-isystem", "-I", "-D"}
# Text of ours a precompiled anchor saves must outweigh what building it
# costs (a compiler start and writing the header), about the parse of this
# many bytes of our headers.
ANCHOR_COST_BYTES = 60000
# A library header is precompiled for every unit when at least this many of
# our files reach it.
PRECOMPILED_LIBRARY_USERS = 5


def build_flags(build_dir):
    """One set of compile flags: the union of the build's definitions and
    include folders, in the order first seen. The rest (sanitizers,
    optimisation, debug information, the build's own precompiled headers)
    changes no name a file sees."""
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        commands = json.load(f)
    defines, includes, standard = {}, [], None
    for entry in commands:
        args = shlex.split(entry["command"]) if "command" in entry else entry["arguments"]
        i = 1
        while i < len(args):
            arg = args[i]
            if arg in SEPARATE_VALUE_FLAG and i + 1 < len(args):
                arg, i = arg + (" " if arg == "-isystem" else "") + args[i + 1], i + 1
            i += 1
            if arg.startswith("-D"):
                defines.setdefault(arg[2:].split("=", 1)[0], arg)
            elif arg.startswith(("-I", "-isystem")) and arg not in includes:
                includes.append(arg)
            elif arg.startswith("-std="):
                standard = arg
    flags = [standard or "-std=c++20", "-fPIC", "-w"] + list(defines.values())
    for include in includes:
        flags += include.split(" ", 1) if include.startswith("-isystem") else [include]
    return flags


def ordered_includes(text, folder, root):
    """[(file under root, clean)] for each quoted include of a text, in
    order; clean when only comments, blank lines, includes and #pragma once
    stand above it (nothing of the includer can reach the included file)."""
    found, clean, in_comment = [], True, False
    for line in text.splitlines():
        if in_comment:
            if "*/" not in line:
                continue
            line, in_comment = line.split("*/", 1)[1], False
        line = re.sub(r"/\*.*?\*/", "", line).split("//", 1)[0]
        if "/*" in line:
            line, in_comment = line.split("/*", 1)[0], True
        line = line.strip()
        included = INCLUDE.match(line)
        if included and included.group(1) == '"':
            for base in (folder, ""):
                candidate = os.path.normpath(os.path.join(base, included.group(2)))
                if os.path.isfile(os.path.join(root, candidate)):
                    found.append((candidate, clean))
                    break
        elif line and not included and not re.fullmatch(r"#\s*pragma\s+once", line):
            clean = False
    return found


class Tree:
    """Our files, what each includes, and the text each reaches."""

    def __init__(self, root, folders):
        self.root = root
        self.files = []
        for folder in folders:
            for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
                dirnames.sort()
                self.files += [os.path.relpath(os.path.join(dirpath, f), root)
                               for f in sorted(filenames) if f.endswith((".cpp", ".h"))]
        self.known = set(self.files)
        self.text = {}
        self.closures = {}
        self.sizes = {}

    def read(self, rel):
        if rel not in self.text:
            with open(os.path.join(self.root, rel), encoding="utf-8", errors="replace") as f:
                self.text[rel] = f.read()
        return self.text[rel]

    def includes(self, rel):
        """(ours, library): the files of ours a file includes and the <...> names."""
        ours, library = [], []
        for kind, name in INCLUDE.findall(self.read(rel)):
            if kind == "<":
                library.append(name)
                continue
            for base in (os.path.dirname(rel), ""):
                candidate = os.path.normpath(os.path.join(base, name))
                if os.path.isfile(os.path.join(self.root, candidate)):
                    ours.append(candidate)
                    break
        return ours, library

    def ours(self, path):
        """A path (absolute or under the root) as one of our files, or None."""
        rel = os.path.relpath(os.path.join(self.root, path), self.root)
        return rel if rel in self.known else None

    def reaches_ours(self, path, seen=None):
        """Whether a file outside ours includes one of ours, directly or not."""
        seen = set() if seen is None else seen
        seen.add(path)
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for included, _ in ordered_includes(text, os.path.dirname(path), self.root):
            if self.ours(included):
                return True
            included = os.path.join(self.root, included)
            if included not in seen and self.reaches_ours(included, seen):
                return True
        return False

    def includes_in_order(self, rel):
        """[(file of ours, clean)] in the order a file includes them; clean
        when nothing but comments, includes and #pragma once stands above."""
        return ordered_includes(self.read(rel), os.path.dirname(rel), self.root)

    def compiled_alone(self, included, start=frozenset()):
        """The files of ours that a unit of includes (after the files in
        start) compiles as if alone: each one entered where everything of
        ours before it is a file it reaches itself, below include lines only."""
        left = set(start)
        entered = set(start)
        alone = set()

        def enter(rel, clean):
            if clean and left <= self.closure(rel):
                alone.add(rel)
            entered.add(rel)
            for header, clean_above in self.includes_in_order(rel):
                if header not in entered:
                    enter(header, clean and clean_above)
            left.add(rel)

        for rel in included:
            if rel not in entered:
                enter(rel, True)
        return alone

    def closure(self, rel):
        """The files of ours a file reaches (itself included)."""
        if rel not in self.closures:
            self.closures[rel] = frozenset([rel])  # an include cycle ends here
            reached = {rel}
            for header in self.includes(rel)[0]:
                reached |= self.closure(header)
            self.closures[rel] = frozenset(reached)
        return self.closures[rel]

    def size(self, rel):
        """The bytes of our text a file reaches."""
        if rel not in self.sizes:
            self.sizes[rel] = sum(len(self.read(f)) for f in self.closure(rel))
        return self.sizes[rel]

    def uses_qt(self, rel):
        return any(re.match(r"Q[A-Za-z]", name) for f in self.closure(rel) for name in self.includes(f)[1])

    def library_headers(self):
        """The <...> headers at least PRECOMPILED_LIBRARY_USERS of our files reach."""
        users = {}
        for rel in self.files:
            for name in {name for f in self.closure(rel) for name in self.includes(f)[1]}:
                users[name] = users.get(name, 0) + 1
        return sorted(name for name, count in users.items() if count >= PRECOMPILED_LIBRARY_USERS)

    def key(self, rel, flags):
        digest = hashlib.sha1("\0".join(flags).encode())
        for f in sorted(self.closure(rel)):
            digest.update(f.encode() + b"\0" + self.read(f).encode("utf-8", "replace") + b"\0")
        return digest.hexdigest()


def forced_includes(args):
    """The files a compile command includes ahead of its source."""
    found = []
    for i, arg in enumerate(args):
        if arg == "-include" and i + 1 < len(args) and args[i - 1] != "-Xclang":
            found.append(args[i + 1])
        elif arg == "-include" and i + 2 < len(args) and args[i + 1] == "-Xclang":
            found.append(args[i + 2])
    return found


def built_alone(build_dir, tree):
    """The sources of ours the build itself compiles with nothing of ours
    before them: each it compiles on its own and the first of each unity
    batch (a generated file of includes), when what the compile includes
    ahead of it (the build's precompiled headers) reaches no file of ours."""
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        commands = json.load(f)
    alone = set()
    for entry in commands:
        args = shlex.split(entry["command"]) if "command" in entry else entry["arguments"]
        if any(tree.reaches_ours(path) for path in forced_includes(args)):
            continue
        source = os.path.join(entry["directory"], entry["file"])
        ours = tree.ours(source)
        if ours is None and os.path.isfile(source):  # others are generated later, by moc
            with open(source, encoding="utf-8", errors="replace") as f:
                first = ordered_includes(f.read(), os.path.dirname(source), tree.root)[:1]
            ours = tree.ours(first[0][0]) if first and first[0][1] else None
        if ours and ours.endswith(".cpp"):
            alone.add(ours)
    return alone


def pick_anchors(tree, units):
    """{unit: (anchor, uses Qt)}: greedily the headers whose precompiling saves
    the most text; each unit starts from the largest anchor it includes itself."""
    whole = {u: tree.size(u) for u in units}
    saved = dict.fromkeys(units, 0)
    users = {}
    for u in units:
        kind = tree.uses_qt(u)
        for header in tree.closure(u) - {u}:
            users.setdefault((header, kind), []).append(u)
    chosen = {}
    while True:
        best, best_gain = None, 0
        for candidate, its_users in users.items():
            kept = tree.size(candidate[0])
            gain = sum(max(0, kept - saved[u]) for u in its_users) - kept - ANCHOR_COST_BYTES
            # The anchor's own unit is compiled by precompiling it.
            gain += whole.get(candidate[0], 0) - saved.get(candidate[0], 0)
            if gain > best_gain:
                best, best_gain = candidate, gain
        if best is None:
            return chosen
        kept = tree.size(best[0])
        for u in users.pop(best):
            if kept > saved[u]:
                saved[u] = kept
                chosen[u] = best
        saved[best[0]] = whole.get(best[0], 0)


def carry_headers(tree, units, chosen, anchor_headers):
    """{source: [headers]}: headers compiled alone in the unit of a source
    that reaches them, ahead of it, smallest first. Each header then sees
    only what it reaches itself: the source's anchor is among the files it
    reaches, and each header it follows is one of them too."""
    sources = [u for u in units if u.endswith(".cpp")]
    riders = {}
    headers = [u for u in units if u.endswith(".h") and u not in anchor_headers]
    for header in sorted(headers, key=tree.size, reverse=True):
        reached = tree.closure(header)
        for source in sources:
            anchor = chosen.get(source, (None,))[0]
            if header not in tree.closure(source) or (anchor is not None and anchor not in reached):
                continue
            carried = riders.get(source, [])
            if all(other in reached or header in tree.closure(other) for other in carried):
                riders[source] = sorted(carried + [header], key=tree.size)
                break
    return riders


def work_dir(build_dir):
    return os.path.join(build_dir, "compile_alone")


def unit_file(build_dir, root, rel, riders=None):
    """The file clang compiles for a unit: a source itself, a header or a
    source with the headers it carries in a unit of its own."""
    if rel.endswith(".cpp") and not riders:
        return os.path.join(root, rel)
    return os.path.join(work_dir(build_dir), "units", rel + ".cpp")


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def touch(path):
    with open(path, "a", encoding="utf-8"):
        os.utime(path)


def precompile(clang_check, header, pch, flags, base=None, inputs=""):
    """Precompiles a header (on top of another precompiled one); the
    compiler's messages, or None when it compiled. Kept while its inputs stay
    the same."""
    # The compiler beside clang-check, so that both read the same format.
    compiler = os.path.join(os.path.dirname(os.path.realpath(clang_check)), "clang++")
    command = [compiler, *flags, "-x", "c++-header", header, "-fpch-instantiate-templates",
               "-Xclang", "-emit-pch", "-o", pch]
    if base:
        command[1:1] = ["-include-pch", base]
    key = hashlib.sha1("\0".join(command + [inputs]).encode())
    for path in [header] + ([base + ".key"] if base else []):
        with open(path, "rb") as f:
            key.update(f.read())
    key = key.hexdigest()
    try:
        with open(pch + ".key", encoding="utf-8") as f:
            if f.read() == key and os.path.exists(pch):
                return None
    except OSError:
        pass
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        return done.stdout + done.stderr
    write_if_changed(pch + ".key", key)
    return None


def plan(args):
    root = os.path.abspath(args.root)
    flags = build_flags(args.build_dir)
    tree = Tree(root, args.folders)
    work = work_dir(args.build_dir)
    built = built_alone(args.build_dir, tree)
    sources = [f for f in tree.files if f.endswith(".cpp") and f not in built]
    headers = [f for f in tree.files if f.endswith(".h")]
    chosen = pick_anchors(tree, sources + headers)
    anchors = set(chosen.values())
    anchor_headers = {header for header, _ in anchors}
    # A header that some compile (the build's, an anchor's, a source unit's)
    # already enters as if alone needs no unit of its own; one that none
    # does rides ahead of a source that reaches it where it can.
    covered = set(anchor_headers)
    for start in built | anchor_headers:
        covered |= tree.compiled_alone([start])
    riders = carry_headers(tree, sources + [h for h in headers if h not in covered], chosen, anchor_headers)
    for source in sources:
        anchor = chosen.get(source, (None,))[0]
        covered |= tree.compiled_alone(riders.get(source, []) + [source],
                                       tree.closure(anchor) if anchor else frozenset())
    units = sources + [h for h in headers if h not in covered]
    # Units in groups by what they start from: (anchor or None, uses Qt).
    groups = {}
    for u in units:
        groups.setdefault(chosen.get(u, (None, tree.uses_qt(u))), []).append(u)
        if u.endswith(".h") or riders.get(u):
            text = "".join(f'#include "{h}"\n' for h in riders.get(u, []) + [u])
            write_if_changed(unit_file(args.build_dir, root, u, riders.get(u)), text)
    # Library headers, once with Qt and once without.
    libraries = tree.library_headers()
    for with_qt in (False, True):
        names = [n for n in libraries if with_qt or not re.match(r"Q[A-Za-z]", n)]
        header = os.path.join(work, "library_qt.h" if with_qt else "library.h")
        write_if_changed(header, "".join(f"#include <{n}>\n" for n in names))
        failure = precompile(args.clang_check, header, header + ".pch", flags)
        if failure:
            print(f"The library headers our files include do not compile together:\n{failure}", file=sys.stderr)
            return 1
    # Groups to slots, the largest first, each to the slot with the least.
    loads = [0] * args.slots
    slots = [[] for _ in range(args.slots)]
    items = []
    for (anchor, with_qt), its_units in groups.items():
        kept = tree.size(anchor) if anchor else 0
        cost = ANCHOR_COST_BYTES + kept if anchor else 0
        parts = [its_units] if anchor else [[u] for u in its_units]
        for part in parts:
            items.append((cost + sum(tree.size(u) - kept for u in part), anchor, with_qt, part))
    for cost, anchor, with_qt, part in sorted(items, key=lambda item: -item[0]):
        slot = loads.index(min(loads))
        loads[slot] += cost
        slots[slot].append({"anchor": anchor, "qt": with_qt, "units": part,
                            "files": [unit_file(args.build_dir, root, u, riders.get(u)) for u in part],
                            "anchor_key": tree.key(anchor, flags) if anchor else "",
                            "keys": [tree.key(u, flags) for u in part]})
    write_if_changed(os.path.join(work, "plan.json"),
                     json.dumps({"root": root, "flags": flags, "slots": slots}, indent=1))
    if args.stamp:
        touch(args.stamp)
    return 0


def compile_units(clang_check, flags, files):
    """The files of a clang-check run that did not compile, and its messages."""
    done = subprocess.run([clang_check, *files, "--", *flags], capture_output=True, text=True)
    failed = set(re.findall(r"^Error while processing (.*)\.$", done.stderr, re.M))
    if done.returncode != 0 and not failed:
        failed = set(files)
    return failed, done.stdout + done.stderr


def run(args):
    work = work_dir(args.build_dir)
    with open(os.path.join(work, "plan.json"), encoding="utf-8") as f:
        the_plan = json.load(f)
    root, flags = the_plan["root"], the_plan["flags"]
    passed_dir = os.path.join(work, "passed")
    os.makedirs(passed_dir, exist_ok=True)
    failures = []
    # The units to compile, by the precompiled header they start from.
    starts = {}
    for group in the_plan["slots"][args.slot]:
        start = os.path.join(work, "library_qt.h.pch" if group["qt"] else "library.h.pch")
        if group["anchor"]:
            library, start = start, os.path.join(work, "anchors", group["anchor"] + (".qt" if group["qt"] else "") + ".pch")
            os.makedirs(os.path.dirname(start), exist_ok=True)
            failure = precompile(args.clang_check, os.path.join(root, group["anchor"]), start, flags, library, group["anchor_key"])
            if failure:
                failures.append(f"{group['anchor']} does not compile alone:\n{failure}")
                continue
        for path, key in zip(group["files"], group["keys"]):
            if not os.path.exists(os.path.join(passed_dir, key)):
                starts.setdefault(start, {})[path] = key
    for start, files in starts.items():
        paths = list(files)
        for first in range(0, len(paths), 200):
            batch = paths[first:first + 200]
            failed, messages = compile_units(args.clang_check, flags + ["-include-pch", start], batch)
            for path in batch:
                if path not in failed:
                    write_if_changed(os.path.join(passed_dir, files[path]), "")
            if failed:
                names = sorted(os.path.relpath(p, root) if p.startswith(root) else p for p in failed)
                failures.append(messages + "Not compiling on their own: " + " ".join(names))
    for failure in failures:
        print(failure, file=sys.stderr)
    if failures:
        return 1
    if args.stamp:
        touch(args.stamp)
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    steps = parser.add_subparsers(dest="step", required=True)
    planned = steps.add_parser("plan")
    planned.add_argument("--build-dir", required=True)
    planned.add_argument("--slots", type=int, required=True)
    planned.add_argument("--stamp")
    planned.add_argument("root")
    planned.add_argument("folders", nargs="+")
    running = steps.add_parser("run")
    running.add_argument("--build-dir", required=True)
    running.add_argument("--slot", type=int, required=True)
    running.add_argument("--stamp")
    for step in (planned, running):
        step.add_argument("--clang-check", required=True)
    args = parser.parse_args()
    return plan(args) if args.step == "plan" else run(args)


if __name__ == "__main__":
    sys.exit(main())
