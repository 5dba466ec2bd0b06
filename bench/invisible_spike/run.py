"""Embeds a random 64-bit payload in each photo, attacks each copy with ImageMagick and decodes it
with both designs. Writes one CSV row per decode; summary.py turns the CSV into the tables."""
import csv
import os
import subprocess
import sys
import time

import numpy as np
from PIL import Image
from skimage.metrics import structural_similarity

import mark
import photos

KEY = b"spike-key-1"
OTHER_KEY = b"spike-key-2"
ATTACKS = [  # (name, kind, convert arguments, output extension)
    ("none", "-", [], "png"),
    ("jpeg90", "contract", ["-quality", "90"], "jpg"),
    ("jpeg70", "contract", ["-quality", "70"], "jpg"),
    ("resize75", "contract", ["-resize", "75%"], "png"),
    ("crop10", "contract", ["-gravity", "center", "-crop", "80%x80%+0+0", "+repage"], "png"),
    ("turn90", "contract", ["-rotate", "90"], "png"),
    ("turn180", "contract", ["-rotate", "180"], "png"),
    ("turn270", "contract", ["-rotate", "270"], "png"),
    ("resize50-jpeg70", "contract", ["-resize", "50%", "-quality", "70"], "jpg"),
    ("jpeg50", "stretch", ["-quality", "50"], "jpg"),
    ("resize50", "stretch", ["-resize", "50%"], "png"),
    ("crop25", "stretch", ["-gravity", "center", "-crop", "50%x50%+0+0", "+repage"], "png"),
    ("square1080", "stretch", ["-gravity", "center", "-crop", "1080x1080+0+0", "+repage"], "png"),
    ("bright20", "stretch", ["-evaluate", "multiply", "1.2"], "png"),
]


def attack(src, dst, args):
    if not os.path.exists(dst):
        subprocess.run(["convert", src, *args, dst], check=True)


def load(path):
    return np.asarray(Image.open(path).convert("RGB"))


def main(work):
    photo_dir = os.path.join(work, "photos")
    photos.build(photo_dir)
    g = np.random.default_rng(2026)
    out = open(os.path.join(work, "results.csv"), "w", newline="")
    w = csv.writer(out)
    w.writerow(["photo", "mp", "what", "attack", "design", "key", "found", "exact", "z", "seconds"])
    for name, _, _ in photos.SET:
        src = os.path.join(photo_dir, name + ".png")
        rgb = load(src)
        mp = rgb.shape[0] * rgb.shape[1] / 1e6
        payload = g.integers(0, 2, mark.PAYLOAD_BITS).astype(np.uint8)
        t = time.perf_counter()
        marked = mark.embed(rgb, KEY, payload)
        t_embed = time.perf_counter() - t
        mpath = os.path.join(work, name + "-marked.png")
        Image.fromarray(marked).save(mpath)
        y0, y1 = mark.luma(rgb), mark.luma(marked)
        psnr = 10 * np.log10(255.0**2 / np.mean((y0 - y1) ** 2))
        ssim = structural_similarity(y0, y1, data_range=255.0)
        w.writerow([name, f"{mp:.2f}", "quality", f"psnr={psnr:.2f}", f"ssim={ssim:.4f}", "", "", "", "", f"{t_embed:.3f}"])
        for aname, kind, args, ext in ATTACKS:
            for what, base in (("marked", mpath), ("unmarked", src)):
                path = base if aname == "none" else os.path.join(work, f"{name}-{what}-{aname}.{ext}")
                if aname != "none":
                    attack(base, path, args)
                img = load(path)
                keys = [("own", KEY)] + ([("other", OTHER_KEY)] if what == "marked" else [])
                for design in ("A", "B"):
                    for kname, key in keys:
                        t = time.perf_counter()
                        found, z = mark.detect(img, key, design)
                        dt = time.perf_counter() - t
                        exact = found is not None and np.array_equal(found, payload)
                        w.writerow([name, f"{mp:.2f}", what, aname, design, kname, int(found is not None), int(exact), f"{z:.2f}", f"{dt:.3f}"])
                        out.flush()
        print(name, "done", flush=True)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "/tmp/invisible_spike")
