#!/usr/bin/env python3
"""Prints one line of figures from a frame shim output: report.py NAME FILE SKIP_SECONDS."""
import sys


def percentile(sorted_values, fraction):
    if not sorted_values:
        return float("nan")
    index = min(len(sorted_values) - 1, max(0, round(fraction * (len(sorted_values) - 1))))
    return sorted_values[index]


def main():
    name, path, skip = sys.argv[1], sys.argv[2], float(sys.argv[3])
    presents, samples, total_steps, start = [], [], 0, (float("nan"), float("nan"))
    with open(path) as f:
        for line in f:
            words = line.split()
            if words[0] == "present":
                presents.append((float(words[1]), int(words[2]), float(words[3]), float(words[4])))
            elif words[0] == "sample":
                samples.append((float(words[1]), float(words[2]), int(words[3])))
            elif words[0] == "steps":
                total_steps = int(words[1])
            elif words[0] == "start":
                start = (float(words[1]), float(words[2]))
    if len(samples) < 3:
        print(f"{name:<16} no samples")
        return
    begin = samples[0][0] + skip
    end = samples[-1][0] - 0.3
    window = [s for s in samples if begin <= s[0] <= end]
    cpu = (window[-1][1] - window[0][1]) / (window[-1][0] - window[0][0]) * 100 if len(window) > 1 else float("nan")
    rss = max(s[2] for s in window) / 1024 if window else float("nan")
    shown = [p for p in presents if begin <= p[0] <= end]
    intervals = sorted((b[0] - a[0]) * 1000 for a, b in zip(shown, shown[1:]))
    seconds = end - begin
    fps = len(shown) / seconds if seconds > 0 else 0
    mean = sum(intervals) / len(intervals) if intervals else float("nan")
    draws = sorted(p[2] for p in shown)
    draw_cpu = sorted(p[3] for p in shown)
    stepped = total_steps > 0
    # A picture that did not change is not presented again, so an interval may span several
    # display periods ("held"); jitter is how far each interval is from a whole number of periods.
    period = 1000 / 60
    periods = [max(1, round((b[0] - a[0]) * 1000 / period)) for a, b in zip(shown, shown[1:])]
    held = sum(1 for k in periods if k > 1)
    jitter = sorted(abs((b[0] - a[0]) * 1000 - k * period) for (a, b), k in zip(zip(shown, shown[1:]), periods))
    # Steps against the periods the frame stood for: none, or more than one a period.
    no_step = sum(1 for p in shown[1:] if p[1] == 0) if stepped else 0
    two_steps = sum(1 for p, k in zip(shown[1:], periods) if p[1] > k) if stepped else 0
    print(f"{name:<16} {seconds:5.1f}s {len(shown):6d} {fps:6.1f} "
          f"{mean:6.2f} {percentile(intervals, 0.5):6.2f} {percentile(intervals, 0.99):6.2f} "
          f"{(intervals[-1] if intervals else float('nan')):6.2f} "
          f"{(str(no_step) if stepped else '-'):>5} {(str(two_steps) if stepped else '-'):>5} "
          f"{cpu:6.1f} {rss:7.1f} {percentile(draws, 0.5):6.2f} {percentile(draws, 0.99):6.2f} "
          f"{held:5d} {percentile(jitter, 0.99):6.2f} {percentile(draw_cpu, 0.5):6.2f} "
          f"{start[0]:7.1f} {start[1]:7.1f}")


if __name__ == "__main__":
    main()
