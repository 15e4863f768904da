#!/usr/bin/env python3
"""Fails when folders of src/ include each other in a cycle.

Reads every #include "..." of the C++ files under the source root, takes the folder of the including
file and the folder of the included header as the two ends of an arrow, and looks for a cycle of
arrows between different folders. Headers are found under the source root (the project's one include
root) or, failing that, beside the including file. Prints each folder's arrows, and the first cycle
found, if any, with a line that names the file that makes each arrow.

Usage: check_include_layers.py [SOURCE_ROOT]   (default: the src/ folder next to tools/)
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")


def arrows_of(root):
    """Maps (from folder, to folder) to the first file#line that makes that arrow."""
    arrows = {}
    for folder, _, names in sorted(os.walk(root)):
        for name in sorted(names):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(folder, name)
            here = os.path.relpath(folder, root)
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    included = match.group(1)
                    if os.path.exists(os.path.join(root, included)):
                        there = os.path.dirname(os.path.normpath(included))
                    elif os.path.exists(os.path.join(folder, included)):
                        there = os.path.relpath(
                            os.path.dirname(os.path.join(folder, included)), root)
                    else:
                        continue  # generated, or a system header spelt with quotes
                    if there != here:
                        where = "%s:%d" % (os.path.relpath(path, root), number)
                        arrows.setdefault((here, there), where)
    return arrows


def find_cycle(arrows):
    """A list of folders [a, b, ..., a] joined by arrows, or None."""
    targets = {}
    for (here, there) in arrows:
        targets.setdefault(here, []).append(there)
    state = {}  # absent: not seen; 1: on the current path; 2: done
    path = []

    def visit(folder):
        state[folder] = 1
        path.append(folder)
        for there in sorted(targets.get(folder, [])):
            if state.get(there) == 1:
                return path[path.index(there):] + [there]
            if there not in state:
                cycle = visit(there)
                if cycle:
                    return cycle
        path.pop()
        state[folder] = 2
        return None

    for folder in sorted(targets):
        if folder not in state:
            cycle = visit(folder)
            if cycle:
                return cycle
    return None


def main():
    default = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    root = os.path.normpath(sys.argv[1] if len(sys.argv) > 1 else default)
    if not os.path.isdir(root):
        print("check_include_layers: no folder %s" % root)
        return 2
    arrows = arrows_of(root)
    for here in sorted({h for h, _ in arrows}):
        print("%s -> %s" % (here, ", ".join(sorted(t for h, t in arrows if h == here))))
    cycle = find_cycle(arrows)
    if cycle:
        print("include cycle between folders: " + " -> ".join(cycle))
        for here, there in zip(cycle, cycle[1:]):
            print("  %s -> %s: %s" % (here, there, arrows[(here, there)]))
        return 1
    print("no include cycle between the folders of %s" % root)
    return 0


if __name__ == "__main__":
    sys.exit(main())
