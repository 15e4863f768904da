#!/usr/bin/env python3
"""Fails when a folder of src/ includes a folder that its layer may not use.

The layers and what each may include are written down once, in the table of docs/ARCHITECTURE.md
between the markers <!-- include-layers --> and <!-- /include-layers -->: a row per folder of src/,
its first cell the folder, its second the folders it may include directly. This check reads every
#include "..." of the C++ files under src/, takes the folder of the including file and the folder
of the included header as the two ends of an arrow, and fails on

- an arrow that the table does not allow (physics -> console, say),
- a folder of src/ that the table does not name,
- an include of the test code (testing/, tests/) from the program,
- a table that allows a cycle, which would let two layers grow into one.

Headers are found under src/ (the program's one include root) or, failing that, beside the
including file. Prints each folder's arrows, then every fault with the file and line that makes it.

Usage: check_include_layers.py [PROJECT_ROOT]   (default: the folder above tools/)
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
TABLE_START = "<!-- include-layers -->"
TABLE_END = "<!-- /include-layers -->"
TEST_CODE = ("testing/", "tests/")


def read_layers(architecture):
    """Maps each folder of the table to the set of folders it may include."""
    with open(architecture, encoding="utf-8") as text:
        document = text.read()
    start = document.find(TABLE_START)
    end = document.find(TABLE_END)
    if start < 0 or end < start:
        raise ValueError("%s has no table between %s and %s" % (architecture, TABLE_START,
                                                               TABLE_END))
    layers = {}
    for line in document[start + len(TABLE_START):end].splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) != 2 or not cells[0].startswith("`"):
            continue  # the heading, its rule, blank lines
        folder = cells[0].strip("`")
        layers[folder] = set(re.findall(r"`([^`]+)`", cells[1]))
    return layers


def arrows_of(source_root):
    """Maps (from folder, to folder) to the first file#line that makes that arrow, and lists the
    includes of test code as (file#line, header)."""
    arrows = {}
    test_includes = []
    for folder, _, names in sorted(os.walk(source_root)):
        for name in sorted(names):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(folder, name)
            here = os.path.relpath(folder, source_root)
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    included = match.group(1)
                    where = "%s:%d" % (os.path.relpath(path, source_root), number)
                    if included.startswith(TEST_CODE):
                        test_includes.append((where, included))
                        continue
                    if os.path.exists(os.path.join(source_root, included)):
                        there = os.path.dirname(os.path.normpath(included))
                    elif os.path.exists(os.path.join(folder, included)):
                        there = os.path.relpath(
                            os.path.dirname(os.path.join(folder, included)), source_root)
                    else:
                        continue  # generated, or a system header spelt with quotes
                    if there != here:
                        arrows.setdefault((here, there), where)
    return arrows, test_includes


def folders_of(source_root):
    """Every folder of src/ that holds a C++ file."""
    found = set()
    for folder, _, names in os.walk(source_root):
        if any(name.endswith(SOURCE_SUFFIXES) for name in names):
            found.add(os.path.relpath(folder, source_root))
    return found


def find_cycle(edges):
    """A list of folders [a, b, ..., a] joined by edges (folder -> set of folders), or None."""
    state = {}  # absent: not seen; 1: on the current path; 2: done
    path = []

    def visit(folder):
        state[folder] = 1
        path.append(folder)
        for there in sorted(edges.get(folder, ())):
            if state.get(there) == 1:
                return path[path.index(there):] + [there]
            if there not in state:
                cycle = visit(there)
                if cycle:
                    return cycle
        path.pop()
        state[folder] = 2
        return None

    for folder in sorted(edges):
        if folder not in state:
            cycle = visit(folder)
            if cycle:
                return cycle
    return None


def faults_of(project_root):
    """The arrows of src/ and the faults found, as lines to print."""
    source_root = os.path.join(project_root, "src")
    architecture = os.path.join(project_root, "docs", "ARCHITECTURE.md")
    layers = read_layers(architecture)
    arrows, test_includes = arrows_of(source_root)
    faults = []
    cycle = find_cycle(layers)
    if cycle:
        faults.append("the table of %s allows a cycle: %s" % (architecture, " -> ".join(cycle)))
    for folder in sorted(folders_of(source_root) - set(layers)):
        faults.append("src/%s is not a layer of the table in %s" % (folder, architecture))
    for (here, there), where in sorted(arrows.items()):
        if there not in layers.get(here, set()):
            faults.append("%s -> %s is not allowed (%s)" % (here, there, where))
    for where, included in test_includes:
        faults.append("the program includes test code: \"%s\" (%s)" % (included, where))
    return arrows, faults


def main():
    default = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    project_root = os.path.normpath(sys.argv[1] if len(sys.argv) > 1 else default)
    if not os.path.isdir(os.path.join(project_root, "src")):
        print("check_include_layers: no folder %s" % os.path.join(project_root, "src"))
        return 2
    try:
        arrows, faults = faults_of(project_root)
    except (OSError, ValueError) as error:
        print("check_include_layers: %s" % error)
        return 2
    for here in sorted({h for h, _ in arrows}):
        print("%s -> %s" % (here, ", ".join(sorted(t for h, t in arrows if h == here))))
    for fault in faults:
        print("include layers: " + fault)
    if faults:
        return 1
    print("every include of %s follows the layers of docs/ARCHITECTURE.md" %
          os.path.join(project_root, "src"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
