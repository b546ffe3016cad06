#!/usr/bin/python3
"""The application icon for the hicolor theme, at 16 to 256 pixels.

The 32-pixel icon is the program's own icon (assets/quarvel.ico) as a PNG.
The larger ones redraw its design (a striped column with a dark red foot
over a teal disc, two lightning bolts) from the same shapes, measured on
the 32-pixel grid and scaled, with smooth edges; the 16-pixel one is a
simplified pixel drawing, since the full design turns to mush at that size.

    draw_icons.py            write hicolor/NxN/apps/<id>.png
    draw_icons.py --check    exit 1 if a committed PNG differs from a redraw
"""

import argparse
import io
import sys
from pathlib import Path

from PIL import Image, ImageChops, ImageDraw

APP_ID = "org.example.Quarvel"
HERE = Path(__file__).resolve().parent
ICO = HERE.parent.parent / "assets" / "quarvel.ico"
SIZES = (16, 32, 48, 64, 128, 256)
SUPERSAMPLE = 4

# The classic 16-colour palette the icon is drawn in.
BLACK = (0, 0, 0, 255)
MAROON = (128, 0, 0, 255)
OLIVE = (128, 128, 0, 255)
NAVY = (0, 0, 128, 255)
PURPLE = (128, 0, 128, 255)
TEAL = (0, 128, 128, 255)
SILVER = (192, 192, 192, 255)
YELLOW = (255, 255, 0, 255)
AQUA = (0, 255, 255, 255)
STRIPES = (YELLOW, PURPLE, SILVER, OLIVE)
BOLTS = (
    [(3, 9), (13, 13), (11, 16), (20, 19), (18, 21), (28, 24)],
    [(28, 9), (18, 13), (20, 16), (11, 19), (13, 21), (3, 24)],
)
# The bolts at 16 pixels, where the column hides their middle: the strokes
# left and right of it, each drawn two pixels thick.
SMALL_BOLTS = (
    [(1, 5), (2, 5), (3, 6), (4, 6), (5, 7)], [(10, 9), (11, 10), (12, 10), (13, 11), (14, 11)],
    [(14, 5), (13, 5), (12, 6), (11, 6), (10, 7)], [(5, 9), (4, 10), (3, 10), (2, 11), (1, 11)],
)


class Canvas:
    """Draws on the 32-pixel grid of the design at any scale.

    A box (x0, y0, x1, y1) names whole pixels of the 32-pixel icon, both
    corners included; a point names the centre of a pixel.
    """

    def __init__(self, size):
        self.scale = size * SUPERSAMPLE / 32
        self.image = Image.new("RGBA", (size * SUPERSAMPLE,) * 2, (0, 0, 0, 0))
        self.draw = ImageDraw.Draw(self.image)

    def box(self, x0, y0, x1, y1):
        s = self.scale
        return [x0 * s, y0 * s, (x1 + 1) * s - 1, (y1 + 1) * s - 1]

    def point(self, x, y):
        return ((x + 0.5) * self.scale, (y + 0.5) * self.scale)

    def width(self, pixels):
        return max(1, round(pixels * self.scale))

    def result(self, size):
        # Premultiplied alpha, so the transparent black around the disc
        # does not darken its edge.
        return self.image.convert("RGBa").resize((size, size), Image.BOX).convert("RGBA")


def redraw(size):
    """The design scaled to `size` pixels, with smooth edges."""
    c = Canvas(size)
    d = c.draw
    d.ellipse(c.box(1, 3, 30, 31), fill=TEAL, outline=BLACK, width=c.width(1))
    d.arc(c.box(4, 6, 27, 28), 190, 260, fill=AQUA, width=c.width(1))
    d.arc(c.box(4, 6, 27, 28), 10, 80, fill=NAVY, width=c.width(1))
    for i, y in enumerate(range(4, 25, 3)):
        d.rectangle(c.box(12, y, 19, y + 2), fill=STRIPES[i % 4])
    d.rectangle(c.box(12, 4, 12, 24), fill=BLACK)
    d.rectangle(c.box(19, 4, 19, 24), fill=BLACK)
    d.rectangle(c.box(10, 1, 21, 3), fill=SILVER, outline=BLACK, width=c.width(1))
    d.rectangle(c.box(9, 25, 22, 29), fill=MAROON, outline=BLACK, width=c.width(1))
    for bolt in BOLTS:
        points = [c.point(x, y) for x, y in bolt]
        d.line(points, fill=BLACK, width=c.width(4), joint="curve")
        d.line(points, fill=YELLOW, width=c.width(2), joint="curve")
    return c.result(size)


def small():
    """16 pixels, drawn pixel by pixel: the disc, the column with four
    stripes, its cap and foot in front, and each bolt as two thick strokes
    on either side of the column."""
    image = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    d.ellipse([0, 1, 15, 15], fill=TEAL, outline=BLACK)
    d.point([(3, 4), (2, 5), (2, 6)], fill=AQUA)
    d.point([(13, 10), (13, 11), (12, 12)], fill=NAVY)
    for stroke in SMALL_BOLTS:
        d.point(stroke + [(x, y + 1) for x, y in stroke], fill=YELLOW)
    for i, y in enumerate(range(2, 12, 2)):
        d.rectangle([7, y, 8, y + 1], fill=STRIPES[i % 4])
    d.line([(6, 2), (6, 11)], fill=BLACK)
    d.line([(9, 2), (9, 11)], fill=BLACK)
    d.rectangle([5, 0, 10, 2], fill=SILVER, outline=BLACK)
    d.rectangle([4, 12, 11, 14], fill=MAROON, outline=BLACK)
    return image


def from_ico():
    """The program's own 32-pixel icon, its mask turned into alpha."""
    with Image.open(ICO) as icon:
        return icon.convert("RGBA")


def icon(size):
    if size == 32:
        return from_ico()
    if size == 16:
        return small()
    return redraw(size)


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
        image = icon(size)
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
