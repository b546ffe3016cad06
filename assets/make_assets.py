#!/usr/bin/python3
"""Draws the program's built-in pictures, icons and glyph.

    make_assets.py [OUTPUT_DIR] [NAME ...]

writes splash.jpg, board.jpg, stand.jpg, wolf.jpg, quarvel.ico, splash.ico
and arrow.bmp (or only the NAMEs given) into OUTPUT_DIR, by default the
directory of this script. Everything is drawn from fixed seeds, so a run on
any machine with Debian's python3-pil and python3-numpy gives the same bytes
as the committed files; the build embeds those files and never runs this.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # keep the source tree clean

import board  # noqa: E402
import icons  # noqa: E402
import paint  # noqa: E402
import splash  # noqa: E402
import stand  # noqa: E402
import wolf  # noqa: E402

# Name, how to make its bytes. JPEG subsampling 0 is 4:4:4, 2 is 4:2:0.
ASSETS = {
    "splash.jpg": lambda: paint.jpeg_bytes(splash.render(), subsampling=0),
    "board.jpg": lambda: paint.jpeg_bytes(board.render(), subsampling=0),
    "stand.jpg": lambda: paint.jpeg_bytes(stand.render(), subsampling=2),
    "wolf.jpg": lambda: paint.jpeg_bytes(wolf.render(), subsampling=0),
    "quarvel.ico": icons.application_icon,
    "splash.ico": icons.splash_icon,
    "arrow.bmp": icons.arrow_bmp,
}


def main(argv):
    out = argv[1] if len(argv) > 1 else HERE
    names = argv[2:] or list(ASSETS)
    unknown = [n for n in names if n not in ASSETS]
    if unknown:
        sys.exit("unknown asset: " + ", ".join(unknown))
    os.makedirs(out, exist_ok=True)
    for name in names:
        data = ASSETS[name]()
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
        print(f"{name}: {len(data)} bytes")


if __name__ == "__main__":
    main(sys.argv)
