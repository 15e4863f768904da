#!/usr/bin/env python3
"""The cost of one pass of the idle program, measured now, beside the figures of the program as it
was before its cloth became an index-based world held by value (bench/results/pass-before.json,
measured side by side with this program's first figures; see docs/PERFORMANCE.md).

    bench/pass_summary.py BUILD_DIR
"""
import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def benchmark_counters(program, name_filter):
    """The user counters of each benchmark the filter selects, by benchmark name."""
    output = subprocess.run(
        [program, "--benchmark_filter=" + name_filter, "--benchmark_format=json",
         "--benchmark_min_time=0.2"],
        check=True, capture_output=True, text=True).stdout
    return {b["name"]: b for b in json.loads(output)["benchmarks"]}


def instructions_per_pass(replay):
    if shutil.which("valgrind") is None:
        return None
    output = subprocess.run(["sh", os.path.join(HERE, "instructions_per_pass.sh"), replay],
                            check=True, capture_output=True, text=True).stdout
    words = output.split(":")[-1].split()
    return int(words[0]) if words and words[0].isdigit() else None


REFERENCE_PASS = "BM_FramePass/100/60"


def print_sizes(frame):
    """Pass plus presentation on the largest grid of the table beside the reference one."""
    small = frame["BM_FramePassWithEncoder/100/60"]
    large = frame["BM_FramePassWithEncoder/300/90"]
    print("One pass with its frame encoded for the terminal, idle: 300 x 90 beside 100 x 60")
    print("%-42s %14s %14s %8s" % ("", "100 x 60", "300 x 90", "ratio"))
    for name, key, digits in (("median pass plus presentation, us", "median_us", 1),
                              ("bytes a frame", "bytes_per_frame", 0),
                              ("heap allocations a pass", "allocs_per_pass", 0)):
        a = small[key]
        b = large[key]
        ratio = "%.2f" % (b / a) if a > 0 else "-"
        print("%-42s %14s %14s %8s" % (name, round(a, digits), round(b, digits), ratio))


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    with open(os.path.join(HERE, "results", "pass-before.json")) as f:
        before = json.load(f)
    physics = benchmark_counters(os.path.join(build, "bench", "physics_bench"), "BM_Step")
    frame = benchmark_counters(os.path.join(build, "bench", "frame_pass_bench"), "BM_FramePass")
    instructions = instructions_per_pass(os.path.join(build, "termflag-replay"))

    rows = [
        ("instructions a pass (callgrind, idle)", before["instructions_per_pass"],
         instructions if instructions is not None else "no valgrind"),
        ("heap allocations a pass, steady state", before["allocations_per_pass"],
         int(frame[REFERENCE_PASS]["allocs_per_pass"])),
        ("median whole pass, us", before["pass_median_us"],
         round(frame[REFERENCE_PASS]["median_us"], 1)),
    ]
    for name, particles in (("BM_StepFlag6x4", 24), ("BM_StepGrid20x15", 300),
                            ("BM_StepGrid40x40", 1600)):
        ns = physics[name]["per_particle"] * 1e9
        rows.append(("physics ns a particle a sub-step, %d" % particles,
                     before["ns_per_particle"][str(particles)], round(ns, 1)))

    print("One pass of the idle program: %s, beside %s" % ("now", before["what"]))
    print("%-42s %14s %14s" % ("", "before", "now"))
    for name, old, new in rows:
        print("%-42s %14s %14s" % (name, old, new))
    print("(before: %s)" % before["note"])
    print()
    print_sizes(frame)


if __name__ == "__main__":
    main()
