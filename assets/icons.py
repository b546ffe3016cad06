"""The two icons and the column button glyph, written byte by byte.

Pillow cannot write a single 4- or 8-bit icon image with its AND mask, so
the ICO and BMP containers are packed here with struct.
"""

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


def bolt(draw, points):
    """A zig-zag lightning bolt, yellow with a black edge."""
    for dx, dy in ((1, 0), (0, 1), (1, 1), (-1, 0), (0, -1)):
        draw.line([(x + dx, y + dy) for x, y in points], fill=BLACK)
    draw.line(points, fill=YELLOW)


def application_icon():
    """Striped column with a dark red foot over a teal disc, two lightning bolts."""
    image = Image.new("P", (32, 32), 255)
    draw = ImageDraw.Draw(image)
    draw.ellipse([1, 3, 30, 31], fill=TEAL, outline=BLACK)
    draw.arc([4, 6, 27, 28], 190, 260, fill=AQUA)
    draw.arc([4, 6, 27, 28], 10, 80, fill=NAVY)
    stripes = [YELLOW, PURPLE, SILVER, OLIVE]
    for i, y in enumerate(range(4, 25, 3)):
        draw.rectangle([12, y, 19, y + 2], fill=stripes[i % 4])
    draw.line([(12, 4), (12, 24)], fill=BLACK)
    draw.line([(19, 4), (19, 24)], fill=BLACK)
    draw.rectangle([10, 1, 21, 3], fill=SILVER, outline=BLACK)
    draw.rectangle([9, 25, 22, 29], fill=MAROON, outline=BLACK)
    bolt(draw, [(3, 7), (11, 12), (9, 14), (22, 20), (20, 22), (27, 27)])
    bolt(draw, [(28, 7), (20, 12), (22, 14), (9, 20), (11, 22), (4, 27)])
    indices = np.asarray(image).copy()
    opaque = indices != 255
    indices[~opaque] = 0
    return ico_file(indices, VGA, opaque, 4)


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
