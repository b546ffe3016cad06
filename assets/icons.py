"""The two icons and the column button glyph, written byte by byte, and the
application icon for the desktop's icon theme at 16 to 256 pixels.

Pillow cannot write a single 4- or 8-bit icon image with its AND mask, so
the ICO and BMP containers are packed here with struct.
"""

import io
import struct

import numpy as np
from PIL import Image, ImageDraw

import paint

# The classic 16-colour palette: the application icon uses only these.
VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
       (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
       (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, MAROON, OLIVE, PURPLE, TEAL, SILVER, GREY, YELLOW, WHITE, NAVY, AQUA = 0, 1, 3, 5, 6, 7, 8, 11, 15, 4, 14


def ico_file(indices, palette, opaque, bits):
    """A one-image ICO: BITMAPINFOHEADER, palette, XOR rows, AND mask rows."""
    size = indices.shape[0]
    colours = 1 << bits
    xor_row = (size * bits + 31) // 32 * 4
    and_row = (size + 31) // 32 * 4
    xor = bytearray()
    mask = bytearray()
    for y in range(size - 1, -1, -1):  # bottom-up
        row = [int(v) if opaque[y, x] else 0 for x, v in enumerate(indices[y])]
        if bits == 4:
            packed = bytes((row[i] << 4) | row[i + 1] for i in range(0, size, 2))
        else:
            packed = bytes(row)
        xor += packed.ljust(xor_row, b"\0")
        bitsrow = 0
        for x in range(size):
            bitsrow = (bitsrow << 1) | (0 if opaque[y, x] else 1)
        mask += bitsrow.to_bytes(size // 8, "big").ljust(and_row, b"\0")
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0,
                         len(xor) + len(mask), 0, 0, colours, 0)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    table = table.ljust(4 * colours, b"\0")
    image = header + table + bytes(xor) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, colours if colours < 256 else 0, 0, 1, bits,
                        len(image), 6 + 16)
    return directory + entry + image


# The application icon: a striped column with a dark red foot over a teal
# disc, two lightning bolts. Boxes name whole pixels of the 32-pixel grid,
# both corners included; points name the centres of pixels.
DISC = (1, 3, 30, 31)
HIGHLIGHTS = (((4, 6, 27, 28), 190, 260, AQUA), ((4, 6, 27, 28), 10, 80, NAVY))
STRIPES = (YELLOW, PURPLE, SILVER, OLIVE)
STRIPE_TOPS = range(4, 25, 3)
COLUMN_EDGES = ((12, 4, 12, 24), (19, 4, 19, 24))
CAP = (10, 1, 21, 3)
FOOT = (9, 25, 22, 29)
# At 32 pixels each bolt is a one-pixel yellow line with a black edge; the
# larger icons draw thicker strokes along a path of their own, which keeps
# clear of the column's cap and foot once the strokes have their width.
BOLTS_32 = (
    [(3, 7), (11, 12), (9, 14), (22, 20), (20, 22), (27, 27)],
    [(28, 7), (20, 12), (22, 14), (9, 20), (11, 22), (4, 27)],
)
BOLTS_LARGE = (
    [(3, 9), (13, 13), (11, 16), (20, 19), (18, 21), (28, 24)],
    [(28, 9), (18, 13), (20, 16), (11, 19), (13, 21), (3, 24)],
)


def draw_design(pen):
    """The application icon's shapes in order, onto a pen of one size."""
    pen.ellipse(DISC, fill=TEAL, outline=BLACK)
    for box, start, end, colour in HIGHLIGHTS:
        pen.arc(box, start, end, colour)
    for i, y in enumerate(STRIPE_TOPS):
        pen.rectangle((12, y, 19, y + 2), fill=STRIPES[i % 4])
    for edge in COLUMN_EDGES:
        pen.rectangle(edge, fill=BLACK)
    pen.rectangle(CAP, fill=SILVER, outline=BLACK)
    pen.rectangle(FOOT, fill=MAROON, outline=BLACK)
    pen.bolts()


class PixelPen:
    """The 32-pixel icon in the 16-colour palette, pixel for pixel."""

    def __init__(self):
        self.image = Image.new("P", (32, 32), 255)
        self.draw = ImageDraw.Draw(self.image)

    def ellipse(self, box, fill, outline):
        self.draw.ellipse(list(box), fill=fill, outline=outline)

    def arc(self, box, start, end, colour):
        self.draw.arc(list(box), start, end, fill=colour)

    def rectangle(self, box, fill, outline=None):
        self.draw.rectangle(list(box), fill=fill, outline=outline)

    def bolts(self):
        for points in BOLTS_32:
            for dx, dy in ((1, 0), (0, 1), (1, 1), (-1, 0), (0, -1)):
                self.draw.line([(x + dx, y + dy) for x, y in points], fill=BLACK)
            self.draw.line(points, fill=YELLOW)


class ScaledPen:
    """The design at any size, drawn four times larger and scaled down, so
    that its edges come out smooth."""

    SUPERSAMPLE = 4

    def __init__(self, size):
        self.size = size
        self.scale = size * self.SUPERSAMPLE / 32
        self.image = Image.new("RGBA", (size * self.SUPERSAMPLE,) * 2, (0, 0, 0, 0))
        self.draw = ImageDraw.Draw(self.image)

    def box(self, box):
        x0, y0, x1, y1 = box
        s = self.scale
        return [x0 * s, y0 * s, (x1 + 1) * s - 1, (y1 + 1) * s - 1]

    def point(self, x, y):
        return ((x + 0.5) * self.scale, (y + 0.5) * self.scale)

    def width(self, pixels):
        return max(1, round(pixels * self.scale))

    def ellipse(self, box, fill, outline):
        self.draw.ellipse(self.box(box), fill=rgba(fill), outline=rgba(outline), width=self.width(1))

    def arc(self, box, start, end, colour):
        self.draw.arc(self.box(box), start, end, fill=rgba(colour), width=self.width(1))

    def rectangle(self, box, fill, outline=None):
        if outline is None:
            self.draw.rectangle(self.box(box), fill=rgba(fill))
        else:
            self.draw.rectangle(self.box(box), fill=rgba(fill), outline=rgba(outline), width=self.width(1))

    def bolts(self):
        for bolt in BOLTS_LARGE:
            points = [self.point(x, y) for x, y in bolt]
            self.draw.line(points, fill=rgba(BLACK), width=self.width(4), joint="curve")
            self.draw.line(points, fill=rgba(YELLOW), width=self.width(2), joint="curve")

    def result(self):
        # Premultiplied alpha, so the transparent black around the disc
        # does not darken its edge.
        return self.image.convert("RGBa").resize((self.size, self.size), Image.BOX).convert("RGBA")


def rgba(index):
    return VGA[index] + (255,)


def application_icon():
    """The program's own icon: 32 pixels, 16 colours, with its mask."""
    pen = PixelPen()
    draw_design(pen)
    indices = np.asarray(pen.image).copy()
    opaque = indices != 255
    indices[~opaque] = 0
    return ico_file(indices, VGA, opaque, 4)


# The bolts at 16 pixels, where the column hides their middle: the strokes
# left and right of it, each drawn two pixels thick.
SMALL_BOLTS = (
    [(1, 5), (2, 5), (3, 6), (4, 6), (5, 7)], [(10, 9), (11, 10), (12, 10), (13, 11), (14, 11)],
    [(14, 5), (13, 5), (12, 6), (11, 6), (10, 7)], [(5, 9), (4, 10), (3, 10), (2, 11), (1, 11)],
)


def small_application_icon():
    """16 pixels, drawn pixel by pixel, since the full design turns to mush
    at that size: the disc, the column with four stripes, its cap and foot
    in front, and each bolt as two thick strokes on either side of the
    column."""
    image = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    d.ellipse([0, 1, 15, 15], fill=rgba(TEAL), outline=rgba(BLACK))
    d.point([(3, 4), (2, 5), (2, 6)], fill=rgba(AQUA))
    d.point([(13, 10), (13, 11), (12, 12)], fill=rgba(NAVY))
    for stroke in SMALL_BOLTS:
        d.point(stroke + [(x, y + 1) for x, y in stroke], fill=rgba(YELLOW))
    for i, y in enumerate(range(2, 12, 2)):
        d.rectangle([7, y, 8, y + 1], fill=rgba(STRIPES[i % 4]))
    d.line([(6, 2), (6, 11)], fill=rgba(BLACK))
    d.line([(9, 2), (9, 11)], fill=rgba(BLACK))
    d.rectangle([5, 0, 10, 2], fill=rgba(SILVER), outline=rgba(BLACK))
    d.rectangle([4, 12, 11, 14], fill=rgba(MAROON), outline=rgba(BLACK))
    return image


def theme_icon(size):
    """The application icon as an RGBA image of `size` pixels for the icon
    theme: the program's own icon at 32, its simplified drawing at 16, the
    design scaled with smooth edges otherwise."""
    if size == 32:
        with Image.open(io.BytesIO(application_icon())) as icon:
            return icon.convert("RGBA")
    if size == 16:
        return small_application_icon()
    pen = ScaledPen(size)
    draw_design(pen)
    return pen.result()


def splash_icon():
    """A glossy blue sphere in a lilac diamond frame cut into two halves."""
    s = 8
    n = 32 * s
    xs, ys = paint.grid(n, n)
    u = (xs - n / 2) / (n / 2)
    v = (ys - n / 2) / (n / 2)
    diamond = np.abs(u) + np.abs(v)
    frame = (diamond <= 0.97) & (diamond >= 0.72) & (np.abs(v) >= 0.07)
    bevel = np.where(v < 0, 1.0 - 0.45 * (diamond - 0.72) / 0.25, 0.65 + 0.35 * (0.97 - diamond) / 0.25)
    bevel = bevel - 0.18 * (u > 0)
    lilac = np.array([0.80, 0.66, 0.90])
    rgb = lilac * np.clip(bevel, 0.3, 1.1)[..., None]
    r2 = u * u + v * v
    sphere = r2 <= 0.56 * 0.56
    z = np.sqrt(np.clip(1.0 - r2 / (0.56 * 0.56), 0.0, 1.0))
    nx, ny = u / 0.56, v / 0.56
    light = np.clip(-0.5 * nx - 0.6 * ny + 0.62 * z, 0.0, 1.0)
    spec = np.clip((-0.45 * nx - 0.55 * ny + 0.7 * z - 0.82) / 0.18, 0.0, 1.0)
    spec = spec * spec
    blue = np.array([0.05, 0.18, 0.55]) + light[..., None] * np.array([0.15, 0.40, 0.50])
    blue = blue + spec[..., None] * np.array([0.9, 0.9, 0.8])
    rim = paint.smoothstep(0.7, 1.0, np.sqrt(r2) / 0.56) * (ny > 0.2)
    blue = blue + rim[..., None] * np.array([0.0, 0.12, 0.3])
    rgb = np.where(sphere[..., None], blue, rgb)
    alpha = (frame | sphere).astype(np.float64)
    edge = paint.downsample(np.concatenate([rgb * alpha[..., None], alpha[..., None]], axis=2), s)
    coverage = edge[..., 3]
    colour = edge[..., :3] / np.maximum(coverage, 1e-9)[..., None]
    opaque = coverage >= 0.5
    image = paint.to_image(np.clip(colour, 0, 1) * opaque[..., None])
    quantised = image.quantize(colors=255, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    palette = quantised.getpalette()[:3 * 255]
    colours = [tuple(palette[i:i + 3]) for i in range(0, len(palette), 3)]
    colours += [(0, 0, 0)] * (256 - len(colours))
    return ico_file(np.asarray(quantised), colours, opaque, 8)


def arrow_bmp():
    """20 x 36, 24 bits: periwinkle arrow pointing down, black outline, white."""
    width, height = 20, 36
    inside = np.zeros((height, width), dtype=bool)
    for y in range(height):
        for x in range(width):
            cx, cy = x + 0.5, y + 0.5
            shaft = 6 <= cx <= 14 and 2 <= cy <= 19
            half = (34.0 - cy) * 9.0 / 15.0  # head: 18 wide at y 19, a point at y 34
            head = 19 <= cy <= 34 and abs(cx - 10.0) <= half
            inside[y, x] = shaft or head
    padded = np.pad(inside, 1)
    border = inside & ~(padded[:-2, 1:-1] & padded[2:, 1:-1] & padded[1:-1, :-2] & padded[1:-1, 2:])
    rgb = np.full((height, width, 3), 255, dtype=np.uint8)
    rgb[inside] = (128, 128, 255)
    rgb[border] = (0, 0, 0)
    row = width * 3
    pixels = b"".join(rgb[y, :, ::-1].tobytes().ljust((row + 3) // 4 * 4, b"\0")
                      for y in range(height - 1, -1, -1))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + pixels
