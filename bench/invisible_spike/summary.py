"""Turns results.csv into the Markdown tables of docs/invisible-mark.md."""
import csv
import sys
from collections import defaultdict

import run


def main(path):
    rows = list(csv.DictReader(open(path)))
    quality = [r for r in rows if r["what"] == "quality"]
    print("| photo | MP | luminance PSNR dB | SSIM | embed s/MP |")
    print("| --- | --- | --- | --- | --- |")
    for r in quality:
        mp = float(r["mp"])
        print(f"| {r['photo']} | {mp:.1f} | {r['attack'][5:]} | {r['design'][5:]} | {float(r['seconds']) / mp:.2f} |")
    print()
    n_photos = len(quality)
    exact = defaultdict(int)
    seen = defaultdict(int)
    false = defaultdict(int)
    trials = defaultdict(int)
    det_time = defaultdict(list)
    for r in rows:
        if r["what"] == "quality":
            continue
        d = r["design"]
        if r["what"] == "marked" and r["key"] == "own":
            exact[(r["attack"], d)] += int(r["exact"])
            seen[(r["attack"], d)] += 1
            if r["attack"] == "none":
                det_time[d].append(float(r["seconds"]) / float(r["mp"]))
        else:
            kind = "unmarked" if r["what"] == "unmarked" else "other key"
            false[(kind, d)] += int(r["found"])
            trials[(kind, d)] += 1
    print(f"| attack | kind | A: autocorrelation period | B: reference side + scale grid |")
    print("| --- | --- | --- | --- |")
    for name, kind, _, _ in run.ATTACKS:
        cells = []
        for d in "AB":
            n = seen[(name, d)]
            cells.append(f"{exact[(name, d)]}/{n} ({100 * exact[(name, d)] / n:.0f} %)" if n else "-")
        print(f"| {name} | {kind} | {cells[0]} | {cells[1]} |")
    print()
    print("| false marks | A | B |")
    print("| --- | --- | --- |")
    for kind in ("unmarked", "other key"):
        print(f"| {kind} | {false[(kind, 'A')]}/{trials[(kind, 'A')]} | {false[(kind, 'B')]}/{trials[(kind, 'B')]} |")
    print()
    for d in "AB":
        t = det_time[d]
        if t:
            print(f"detect {d}: {sum(t) / len(t):.3f} s/MP (mean over {len(t)} unattacked photos, {n_photos} photos)")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "/tmp/invisible_spike/results.csv")
