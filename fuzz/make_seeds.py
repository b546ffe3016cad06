#!/usr/bin/python3
"""Writes the starting seeds of corpus/: tiny valid JPEGs of each kind the
decoder meets (baseline and progressive, 4:4:4 and 4:2:0, grey, CMYK),
damaged copies of them, and headers that claim absurd sizes. Inputs the
fuzzer has found are added to corpus/ by hand, beside these."""

import io
import os
import struct

from PIL import Image

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def picture(mode, size):
    image = Image.new(mode, size)
    pixels = image.load()
    for y in range(size[1]):
        for x in range(size[0]):
            v = (x * 37 + y * 91) % 256
            pixels[x, y] = v if mode == "L" else tuple((v + 60 * i) % 256 for i in range(len(mode)))
    return image


def jpeg(image, **options):
    buffer = io.BytesIO()
    image.save(buffer, "JPEG", quality=80, **options)
    return buffer.getvalue()


def with_size(data, width, height):
    at = data.index(b"\xff\xc0") + 5
    return data[:at] + struct.pack(">HH", height, width) + data[at + 4:]


def main():
    os.makedirs(HERE, exist_ok=True)
    rgb = picture("RGB", (16, 16))
    seeds = {
        "baseline-444.jpg": jpeg(rgb, subsampling=0),
        "baseline-420.jpg": jpeg(rgb, subsampling=2),
        "progressive.jpg": jpeg(rgb, progressive=True),
        "grey.jpg": jpeg(picture("L", (8, 8))),
        "cmyk.jpg": jpeg(picture("CMYK", (8, 8))),
    }
    base = seeds["baseline-444.jpg"]
    seeds["cut-in-header.jpg"] = base[:40]
    seeds["cut-in-scan.jpg"] = base[:len(base) - 30]
    seeds["no-end-marker.jpg"] = base[:-2]
    seeds["huge-size.jpg"] = with_size(base, 65500, 65500)
    seeds["zero-height.jpg"] = with_size(base, 16, 0)
    seeds["garbage-after-start.jpg"] = base[:2] + bytes(range(256))
    for name, data in seeds.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
