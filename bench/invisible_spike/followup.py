"""Design A with 7 near periods ("A7") on the crop attacks, where the 3 near periods of A smear:
reads the marked and unmarked copies that run.py left in the work folder."""
import csv
import os
import sys

import numpy as np

import mark
import run


def main(work):
    rows = list(csv.DictReader(open(os.path.join(work, "results.csv"))))
    names = [r["photo"] for r in rows if r["what"] == "quality"]
    g = np.random.default_rng(2026)
    payloads = {n: g.integers(0, 2, mark.PAYLOAD_BITS).astype(np.uint8) for n in names}
    exts = {a[0]: a[3] for a in run.ATTACKS}
    for attack in ("crop10", "crop25", "square1080", "resize50-jpeg70"):
        hit, false, n = 0, 0, 0
        for name in names:
            for what in ("marked", "unmarked"):
                p, z = mark.detect(run.load(os.path.join(work, f"{name}-{what}-{attack}.{exts[attack]}")), run.KEY, "A7")
                if what == "marked":
                    hit += int(p is not None and np.array_equal(p, payloads[name]))
                    n += 1
                else:
                    false += int(p is not None)
        print(f"A7 {attack}: exact {hit}/{n}, false marks on unmarked {false}/{n}", flush=True)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "/tmp/invisible_spike")
