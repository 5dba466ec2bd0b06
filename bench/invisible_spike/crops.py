"""Two 100 % crops of the flattest sky window: unmarked beside marked."""
import os
import sys

import numpy as np
from PIL import Image
from scipy import ndimage

import mark


def flattest(y, size):
    v = ndimage.uniform_filter(y * y, size) - ndimage.uniform_filter(y, size) ** 2
    h = size // 2
    v = v[h:-h, h:-h]
    i, j = np.unravel_index(np.argmin(v), v.shape)
    return i, j


def main(work, out_dir, names):
    for name in names:
        a = np.asarray(Image.open(os.path.join(work, "photos", name + ".png")).convert("RGB"))
        b = np.asarray(Image.open(os.path.join(work, name + "-marked.png")).convert("RGB"))
        i, j = flattest(mark.luma(a), 256)
        pair = np.concatenate([a[i : i + 256, j : j + 256], np.full((256, 8, 3), 255, np.uint8), b[i : i + 256, j : j + 256]], axis=1)
        Image.fromarray(pair).save(os.path.join(out_dir, f"invisible-mark-sky-{name}.png"))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
