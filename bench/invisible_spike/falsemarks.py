"""More unmarked inputs for the false-mark count: random crops, scales and turns of the unmarked
photos, each decoded with design A (and B for every tenth, B being slow)."""
import os
import sys

import numpy as np
from PIL import Image

import mark
import photos

KEY = b"spike-key-1"


def main(work, count):
    g = np.random.default_rng(7)
    imgs = [Image.open(os.path.join(work, "photos", n + ".png")).convert("RGB") for n, _, _ in photos.SET]
    found = {"A": 0, "B": 0}
    tried = {"A": 0, "B": 0}
    for i in range(count):
        im = imgs[i % len(imgs)]
        w, h = im.size
        fw, fh = g.uniform(0.3, 1.0, 2)
        cw, ch = max(64, int(w * fw)), max(64, int(h * fh))
        x, y = g.integers(0, w - cw + 1), g.integers(0, h - ch + 1)
        c = im.crop((x, y, x + cw, y + ch))
        s = g.uniform(0.3, 1.0)
        c = c.resize((max(32, int(cw * s)), max(32, int(ch * s))), Image.BILINEAR)
        c = c.rotate(90 * int(g.integers(0, 4)), expand=True)
        arr = np.asarray(c)
        for d in ("A", "B") if i % 10 == 0 else ("A",):
            p, _ = mark.detect(arr, KEY, d)
            tried[d] += 1
            found[d] += int(p is not None)
        if (i + 1) % 100 == 0:
            print(i + 1, found, tried, flush=True)
    print("false marks", found, "of", tried)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "/tmp/invisible_spike", int(sys.argv[2]) if len(sys.argv) > 2 else 1000)
