"""Builds the measurement set from Debian-packaged photographs (python3-skimage, gnome-backgrounds).

Most packaged photos are small, so they are upscaled (Lanczos) to 2-6 MP; the wood photo is cropped
at its own resolution. Upscaled photos are smoother than camera output: a harder case for masking.
"""
import os
import sys

from PIL import Image

SK = "/usr/lib/python3/dist-packages/skimage/data/"
SET = [  # (name, source, megapixels; 0 = crop at native resolution)
    ("astronaut", SK + "astronaut.png", 2.0),
    ("coffee", SK + "coffee.png", 3.0),
    ("chelsea", SK + "chelsea.png", 2.0),
    ("rocket-sky", SK + "rocket.jpg", 4.0),
    ("motorcycle", SK + "motorcycle_left.png", 6.0),
    ("hubble-night", SK + "hubble_deep_field.jpg", 3.0),
    ("retina", SK + "retina.jpg", 2.0),
    ("camera-sky", SK + "camera.png", 2.0),
    ("moon", SK + "moon.png", 2.0),
    ("gravel", SK + "gravel.png", 3.0),
    ("grass", SK + "grass.png", 2.0),
    ("wood", "/usr/share/backgrounds/gnome/wood-d.webp", 0),
]


def build(out_dir: str):
    os.makedirs(out_dir, exist_ok=True)
    for name, src, mp in SET:
        dst = os.path.join(out_dir, name + ".png")
        if os.path.exists(dst):
            continue
        im = Image.open(src).convert("RGB")
        if mp:
            w, h = im.size
            s = (mp * 1e6 / (w * h)) ** 0.5
            im = im.resize((round(w * s), round(h * s)), Image.LANCZOS)
        else:
            w, h = im.size
            cw, ch = 3000, 2000
            im = im.crop(((w - cw) // 2, (h - ch) // 2, (w + cw) // 2, (h + ch) // 2))
        im.save(dst)
        print(name, im.size, flush=True)


if __name__ == "__main__":
    build(sys.argv[1] if len(sys.argv) > 1 else "/tmp/invisible_spike/photos")
