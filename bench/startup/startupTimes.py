#!/usr/bin/env python3
"""Start-up as a process: the game run headless for one frame, against the bare start-up, in
interleaved runs on one core; medians of wall and CPU time and their ratio.
   startupTimes.py BARE_PROGRAM GAME_BUILD_DIR DOCS_DIR SCRIPT RUNS CORE"""
import resource
import statistics
import subprocess
import sys
import time


def main():
    bare, build, docs, script, runs, core = sys.argv[1:5] + [int(sys.argv[5]), sys.argv[6]]
    game = [f"{build}/korvalo", "--headless", "--seed", "1", "--data-dir", docs, "--resources", build, "--script", script]
    subprocess.run(game, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)  # its documents made once, before
    times = {"bare": [], "game": []}
    for _ in range(runs):
        for name, command in (("bare", [bare]), ("game", game)):
            before = resource.getrusage(resource.RUSAGE_CHILDREN)
            start = time.perf_counter()
            subprocess.run(["taskset", "-c", core] + command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            wall = (time.perf_counter() - start) * 1000
            after = resource.getrusage(resource.RUSAGE_CHILDREN)
            cpu = (after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime) * 1000
            times[name].append((wall, cpu))
    medians = {k: (statistics.median(w for w, _ in v), statistics.median(c for _, c in v)) for k, v in times.items()}
    for name, (wall, cpu) in medians.items():
        print(f"{name:<5} start to first frame: {wall:6.1f} ms wall, {cpu:6.1f} ms CPU (median of {runs})")
    print(f"game / bare: {medians['game'][0] / medians['bare'][0]:.2f}x wall, "
          f"{medians['game'][1] / medians['bare'][1]:.2f}x CPU")


if __name__ == "__main__":
    main()
