"""Contact window, left picture: a wooden four-in-a-row stand on white, its
grid partly filled with red and black discs, more discs lying in front."""

import numpy as np

import paint

WIDTH, HEIGHT = 380, 308
S = 3  # drawn three times larger, then filtered down
PITCH, HOLE, MARGIN = 33.0, 12.6, 9.0
BOARD_X, BOARD_Y = 65.5, 16.0
BOARD_W, BOARD_H = 7 * PITCH + 2 * MARGIN, 6 * PITCH + 2 * MARGIN
RED = np.array([0.80, 0.07, 0.05])
BLACK = np.array([0.10, 0.10, 0.11])
# Discs in each column from the bottom up: R red, B black.
COLUMNS = ["R", "BR", "RBR", "BRBRB", "RB", "B", ""]
# Discs lying in front: centre, colour, how many stacked.
LOOSE = [(98, 277, RED, 1), (131, 287, BLACK, 1), (176, 291, RED, 1),
         (226, 282, BLACK, 2), (268, 289, RED, 3), (304, 276, BLACK, 1)]


class Canvas:
    def __init__(self):
        self.xs, self.ys = paint.grid(WIDTH * S, HEIGHT * S)
        self.xs /= S
        self.ys /= S
        self.rgb = np.ones((HEIGHT * S, WIDTH * S, 3))

    def put(self, mask, colour):
        self.rgb[mask] = colour[mask] if np.ndim(colour) == 3 else colour

    def shadow(self, cx, cy, rx, ry, strength, softness):
        d = ((self.xs - cx) / rx) ** 2 + ((self.ys - cy) / ry) ** 2
        self.rgb *= (1.0 - strength * paint.smoothstep(1.0 + softness, 1.0 - softness, d))[..., None]


def wood(c, light, dark, seed, vertical):
    along, across = (c.ys, c.xs) if vertical else (c.xs, c.ys)
    w, h = c.rgb.shape[1], c.rgb.shape[0]
    warp = paint.fbm(w, h, 60 * S, seed, octaves=3)
    t = (across + 9.0 * warp + 0.02 * along) / 3.7
    band = np.abs(2.0 * (t - np.floor(t)) - 1.0)
    grain = paint.smoothstep(0.55, 0.95, band) * (0.5 + 0.5 * paint.fbm(w, h, 25 * S, seed + 3, 2))
    fine = paint.fbm(w, h, 3 * S, seed + 5, octaves=2)
    return paint.mix(light, dark, np.clip(0.75 * grain + 0.25 * fine, 0, 1))


def bevel(c, box, texture, radius=2.5):
    """A wooden block with lit top-left and shaded bottom-right edges."""
    x0, y0, x1, y1 = box
    inside = (c.xs >= x0) & (c.xs < x1) & (c.ys >= y0) & (c.ys < y1)
    edge = np.minimum(np.minimum(c.xs - x0, x1 - c.xs), np.minimum(c.ys - y0, y1 - c.ys))
    near_tl = (c.xs - x0 < radius) | (c.ys - y0 < radius)
    light = np.where(edge < radius, np.where(near_tl, 1.22, 0.7), 1.0)
    c.put(inside, texture * light[..., None])
    return inside


def hole_centres():
    for col in range(7):
        for row in range(6):
            yield col, row, BOARD_X + MARGIN + (col + 0.5) * PITCH, BOARD_Y + MARGIN + (row + 0.5) * PITCH


def holes(c, board_wood):
    for col, row, cx, cy in hole_centres():
        dx, dy = c.xs - cx, c.ys - cy
        front = dx * dx + dy * dy <= HOLE * HOLE
        back = dx * dx + (dy + 3.0) ** 2 <= HOLE * HOLE
        from_bottom = 5 - row
        filled = from_bottom < len(COLUMNS[col])
        wall = board_wood * (0.55 + 0.25 * paint.smoothstep(cy - HOLE, cy + HOLE, c.ys))[..., None]
        c.put(front, wall)
        rim = front & (dx * dx + dy * dy >= (HOLE - 1.2) ** 2) & (dy < 0)
        c.put(rim, board_wood * 0.45)
        if filled:
            colour = RED if COLUMNS[col][from_bottom] == "R" else BLACK
            disc_face(c, cx, cy - 1.2, HOLE - 0.6, colour, front & back | (front & (dy < 1)))
        else:
            c.put(front & back, np.array([0.93, 0.93, 0.92]) - 0.1 * paint.smoothstep(cy - HOLE, cy, c.ys)[..., None] * 0)


def disc_face(c, cx, cy, r, colour, clip, squash=1.0):
    """The top of a disc: a raised ring, light from the top left, a gloss spot."""
    dx, dy = (c.xs - cx) / r, (c.ys - cy) / (r * squash)
    d2 = dx * dx + dy * dy
    face = clip & (d2 <= 1.0)
    d = np.sqrt(d2)
    light = 0.85 + 0.35 * np.clip(-0.6 * dx - 0.6 * dy, -1, 1)
    ring = paint.smoothstep(0.56, 0.6, d) * paint.smoothstep(0.74, 0.7, d)
    groove = paint.smoothstep(0.52, 0.56, d) * paint.smoothstep(0.6, 0.56, d)
    edge = paint.smoothstep(0.88, 1.0, d)
    shade = light * (1.0 + 0.25 * ring - 0.35 * groove - 0.3 * edge)
    spot = ((dx + 0.35) ** 2 + (dy + 0.4) ** 2)
    gloss = paint.smoothstep(0.09, 0.0, spot) * 0.55
    base = np.asarray(colour) + (0.06 if colour is BLACK else 0.0)
    rgb = base * shade[..., None] + gloss[..., None]
    c.put(face, rgb)


def loose_disc(c, cx, cy, colour, count):
    rx, ry, thick = 15.0, 6.2, 4.0
    c.shadow(cx + 4, cy + thick * count * 0.5 + 2, rx + 2, ry + 2.5, 0.35, 0.35)
    for k in range(count):
        y = cy - k * thick
        dx = (c.xs - cx) / rx
        side = (np.abs(dx) <= 1.0) & (c.ys >= y - ry * np.sqrt(np.clip(1 - dx * dx, 0, 1))) \
            & (c.ys <= y + thick + ry * np.sqrt(np.clip(1 - dx * dx, 0, 1)))
        band = np.asarray(colour) * (0.55 + 0.25 * np.clip(-dx, -1, 1))[..., None]
        c.put(side, band + (0.04 if colour is BLACK else 0.0))
        groove = side & (np.abs(c.ys - (y + thick * 0.5 + ry * np.sqrt(np.clip(1 - dx * dx, 0, 1)))) < 0.4)
        c.put(groove, np.asarray(colour) * 0.35)
        disc_face(c, cx, y, rx, colour, np.ones_like(side), squash=ry / rx)


def stand(c):
    board_wood = wood(c, np.array([0.86, 0.64, 0.38]), np.array([0.62, 0.38, 0.18]), 9100, False)
    post_wood = wood(c, np.array([0.78, 0.54, 0.30]), np.array([0.52, 0.30, 0.14]), 9200, True)
    for x in (BOARD_X - 14, BOARD_X + BOARD_W):
        c.shadow(x + 12, 266, 34, 9, 0.45, 0.5)
    c.shadow(BOARD_X + BOARD_W / 2 + 8, 246, BOARD_W / 2 + 10, 8, 0.3, 0.6)
    for x in (BOARD_X - 14, BOARD_X + BOARD_W):
        foot_top = (c.xs >= x - 14) & (c.xs < x + 28) & (c.ys >= 236) & (c.ys < 256)
        c.put(foot_top, post_wood * 1.1)
        bevel(c, (x - 14, 256, x + 28, 266), post_wood * 0.72, 1.5)
    bevel(c, (BOARD_X, BOARD_Y - 5, BOARD_X + BOARD_W, BOARD_Y), board_wood * 1.15, 1.2)
    bevel(c, (BOARD_X, BOARD_Y, BOARD_X + BOARD_W, BOARD_Y + BOARD_H), board_wood, 2.0)
    holes(c, board_wood)
    for x in (BOARD_X - 14, BOARD_X + BOARD_W):
        bevel(c, (x, BOARD_Y - 10, x + 14, 250), post_wood, 2.5)
        cap = ((c.xs - x - 7) / 7) ** 2 + ((c.ys - BOARD_Y + 10) / 4) ** 2 <= 1
        c.put(cap, post_wood * 1.2)


def render():
    c = Canvas()
    floor = paint.smoothstep(200, 308, c.ys) * 0.04
    c.rgb -= floor[..., None]
    stand(c)
    for cx, cy, colour, count in sorted(LOOSE, key=lambda d: d[1]):
        loose_disc(c, cx, cy, colour, count)
    return np.clip(paint.downsample(c.rgb, S), 0, 1)
