#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2026 the Imarok authors
"""The Pillow peer of bench_batch: two long-lived worker processes stamp the same layers onto
each image. Each worker loads its fonts and scales the logo once, then decodes, draws and
encodes every image it is given.

Usage: pillow_peer.py JOB.json, where the job file names the inputs, the output folder, the JPEG
quality, the number of workers and the layers in drawing order."""
import json
import os
import sys
from multiprocessing import Pool

from PIL import Image, ImageDraw, ImageFont

_job = None
_layers = []


def _prepare(job):
    global _job, _layers
    _job = job
    _layers = []
    for layer in job["layers"]:
        if layer["kind"] == "text":
            font = ImageFont.truetype(layer["font"], layer["size"])
            _layers.append(("text", font, tuple(layer["rgba"]), (layer["x"], layer["y"]),
                            layer["text"]))
        else:
            logo = Image.open(layer["path"]).convert("RGBA")
            zoom = max(0, min(100, layer["zoom"]))
            size = (logo.width * zoom // 100, logo.height * zoom // 100)
            if size != logo.size:
                logo = logo.resize(size, Image.LANCZOS)
            _layers.append(("picture", logo, (layer["x"], layer["y"])))


def _stamp(path):
    image = Image.open(path).convert("RGB")
    draw = ImageDraw.Draw(image, "RGBA")
    for layer in _layers:
        if layer[0] == "text":
            _, font, rgba, xy, text = layer
            draw.multiline_text(xy, text, font=font, fill=rgba)
        else:
            _, logo, xy = layer
            image.paste(logo, xy, logo)
    image.save(os.path.join(_job["out_dir"], os.path.basename(path)), "JPEG",
               quality=_job["quality"])


def main():
    with open(sys.argv[1], encoding="utf-8") as file:
        job = json.load(file)
    with Pool(job["workers"], initializer=_prepare, initargs=(job,)) as pool:
        for _ in pool.imap_unordered(_stamp, job["inputs"], chunksize=1):
            pass


if __name__ == "__main__":
    main()
