#!/usr/bin/env python3
"""The include check against small project trees, each with one fault, and against the project."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                     "check_include_layers.py")
PROJECT = os.path.join(os.path.dirname(CHECK), "..")

TABLE = """# Architecture
<!-- include-layers -->
| folder | may include |
|---|---|
| `base` | |
| `math3d` | `base` |
| `physics` | `math3d`, `base` |
| `console` | `base` |
| `app` | `physics`, `console`, `base` |
<!-- /include-layers -->
"""

# A tree that follows the table above.
SOUND = {
    "src/base/error.h": "#pragma once\n",
    "src/math3d/vector.h": '#include "base/error.h"\n',
    "src/physics/world.h": '#include "math3d/vector.h"\n#include <vector>\n',
    "src/console/screen.h": '#include "base/error.h"\n',
    "src/app/app.cpp": '#include "physics/world.h"\n#include "console/screen.h"\n',
}


def run_check(files, table=TABLE):
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "docs"))
        with open(os.path.join(root, "docs", "ARCHITECTURE.md"), "w") as doc:
            doc.write(table)
        for name, text in files.items():
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as source:
                source.write(text)
        result = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return result.returncode, result.stdout


class IncludeLayersTest(unittest.TestCase):
    def test_a_tree_that_follows_its_table_passes(self):
        status, out = run_check(SOUND)
        self.assertEqual(status, 0, out)

    def test_each_fault_fails_and_is_named(self):
        cases = [
            # what is changed, the fault's text
            ("physics includes console, which lies beside it",
             {"src/physics/world.cpp": '#include "console/screen.h"\n'},
             TABLE, "physics -> console is not allowed (physics/world.cpp:1)"),
            ("a lower layer includes a higher one",
             {"src/base/uses_app.h": '#include "app/app.h"\n', "src/app/app.h": ""},
             TABLE, "base -> app is not allowed (base/uses_app.h:1)"),
            ("a folder the table does not name",
             {"src/extra/thing.cpp": '#include "base/error.h"\n'},
             TABLE, "src/extra is not a layer of the table"),
            ("the program includes the tests' code",
             {"src/app/app.h": '#include "testing/soak/soak_plan.h"\n'},
             TABLE, 'the program includes test code: "testing/soak/soak_plan.h"'),
            ("a table that allows a cycle",
             {}, TABLE.replace("| `math3d` | `base` |", "| `math3d` | `base`, `physics` |"),
             "allows a cycle: physics -> math3d -> physics"),
        ]
        for what, extra, table, fault in cases:
            with self.subTest(what):
                files = dict(SOUND)
                files.update(extra)
                status, out = run_check(files, table)
                self.assertEqual(status, 1, out)
                self.assertIn(fault, out)

    def test_no_table_is_an_error_of_its_own(self):
        status, out = run_check(SOUND, table="# Architecture\n")
        self.assertEqual(status, 2, out)
        self.assertIn("has no table", out)

    def test_the_project_follows_its_layers(self):
        result = subprocess.run([sys.executable, CHECK, PROJECT], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout)


if __name__ == "__main__":
    unittest.main()
