#!/usr/bin/env python3
"""The first frame after the tap that opens a match or a replay, and the replay track's slices,
from the benchmark binaries of one or more builds, run in turn (interleaved) pinned to one core;
prints each figure's median per build. A benchmark, not a test: figures vary with the load.
  firstFrames.py RUNS CORE BENCH [BENCH...]"""
import json
import os
import statistics
import subprocess
import sys

FILTER = "FirstFrameAfterTheTap|ReplayPlayerSlicesTenMinutes"
COUNTERS = ("longestMs", "slowDeviceLongestMs", "slices")


def run(bench, core):
    out = subprocess.run(["taskset", "-c", str(core), bench, "--benchmark_filter=" + FILTER,
                          "--benchmark_format=json"], capture_output=True, text=True, check=True).stdout
    return json.loads(out)["benchmarks"]


def main():
    runs, core, benches = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3:]
    figures = {b: {} for b in benches}
    for _ in range(runs):
        for b in benches:
            for r in run(b, core):
                row = figures[b].setdefault(r["name"], {"label": r.get("label", ""), "ms": []})
                row["ms"].append(r["real_time"])
                for c in COUNTERS:
                    if c in r:
                        row.setdefault(c, []).append(r[c])
    with open("/proc/loadavg") as f:
        print("load " + " ".join(f.read().split()[:3]) + f", {runs} runs each on core {core}, medians")
    for b in benches:
        print(os.path.dirname(os.path.dirname(os.path.abspath(b))))
        for name, row in figures[b].items():
            extra = "".join(f"  {c} {statistics.median(row[c]):.2f}" for c in COUNTERS if c in row)
            print(f"  {name:<52} {statistics.median(row['ms']):7.2f} ms{extra}  {row['label']}")


if __name__ == "__main__":
    main()
