#!/usr/bin/python3
"""The application icon for the hicolor theme, at 16 to 256 pixels.

The icon is drawn by assets/icons.py, the same design the program's own
icon (assets/quarvel.ico) comes from; this script writes the theme's PNG
files, or checks them.

    draw_icons.py            write hicolor/NxN/apps/<id>.png
    draw_icons.py --check    exit 1 if a committed PNG differs from a redraw
"""

import argparse
import io
import sys
from pathlib import Path

from PIL import Image, ImageChops

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent.parent / "assets"))
sys.dont_write_bytecode = True  # keep the source tree clean

import icons  # noqa: E402

APP_ID = "org.example.Quarvel"
SIZES = (16, 32, 48, 64, 128, 256)


def target(size):
    return HERE / "hicolor" / f"{size}x{size}" / "apps" / f"{APP_ID}.png"


def png_bytes(image):
    out = io.BytesIO()
    image.save(out, "PNG", optimize=True)
    return out.getvalue()


def differs(path, image):
    if not path.exists():
        return True
    with Image.open(path) as saved:
        saved = saved.convert("RGBA")
        if saved.size != image.size:
            return True
        return ImageChops.difference(saved, image).getbbox() is not None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="compare the committed icons with a redraw instead of writing them")
    args = parser.parse_args()
    stale = []
    for size in SIZES:
        image = icons.theme_icon(size)
        path = target(size)
        if args.check:
            if differs(path, image):
                stale.append(str(path))
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(png_bytes(image))
    if stale:
        print("out of date (run draw_icons.py):", *stale, sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
