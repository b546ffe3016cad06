"""Contact window, right picture: a wolf's face, lit hard from the left, its
right half sinking into dark shadow, in warm browns."""

import math

import numpy as np
from PIL import Image, ImageDraw

import paint

WIDTH, HEIGHT = 250, 351
S = 2
CX = 125.0
EYES = [(80.0, 150.0, -0.22), (170.0, 150.0, 0.22)]  # centre and tilt
NOSE = (125.0, 266.0)
LIGHT = (-0.85, -0.35, 0.42)  # towards the light: left, above, in front


def bump(xs, ys, cx, cy, rx, ry):
    """A smooth polynomial hill, 1 at the centre, 0 beyond the ellipse."""
    d2 = ((xs - cx) / rx) ** 2 + ((ys - cy) / ry) ** 2
    t = np.clip(1.0 - d2, 0.0, 1.0)
    return t * t


def ear(xs, ys, tip, left, right):
    """Inside test for a triangle given tip and base corners, and the depth
    of each point within it (0 at the edges)."""
    (x0, y0), (x1, y1), (x2, y2) = tip, left, right

    def side(ax, ay, bx, by):
        return ((bx - ax) * (ys - ay) - (by - ay) * (xs - ax)) / math.hypot(bx - ax, by - ay)
    a, b, c = side(x0, y0, x1, y1), side(x1, y1, x2, y2), side(x2, y2, x0, y0)
    if a.mean() < 0:
        a, b, c = -a, -b, -c
    depth = np.minimum(np.minimum(a, b), c)
    return depth


def height_field(xs, ys):
    z = 0.9 * bump(xs, ys, CX, 200, 150, 210)
    half = 30 + np.clip(ys - 140, 0, 160) * 0.22
    ridge = paint.smoothstep(1.0, 0.0, np.abs(xs - CX) / half) * paint.smoothstep(110, 175, ys) * paint.smoothstep(340, 285, ys)
    z += 0.5 * ridge
    for ex, ey, _ in EYES:
        z -= 0.25 * bump(xs, ys, ex, ey, 30, 22)
        z += 0.18 * bump(xs, ys, ex + (ex - CX) * 0.1, ey - 24, 34, 14)
    for side in (-1, 1):
        z += 0.35 * bump(xs, ys, CX + side * 82, 262, 70, 80)
    z += 0.25 * bump(xs, ys, NOSE[0], NOSE[1] - 4, 34, 24)
    return z * 60.0


def shading(xs, ys):
    z = height_field(xs, ys)
    gy, gx = np.gradient(z)
    gx, gy = gx * S, gy * S
    length = np.sqrt(gx * gx + gy * gy + 1.0)
    nx, ny, nz = -gx / length, -gy / length, 1.0 / length
    l = np.array(LIGHT) / math.sqrt(sum(c * c for c in LIGHT))
    lambert = np.clip(nx * l[0] + ny * l[1] + nz * l[2], 0.0, 1.0)
    warp = paint.fbm(xs.shape[1], xs.shape[0], 50 * S, 9310, 3)
    shadow = paint.smoothstep(175, 112, xs + 36 * (warp - 0.5) - 0.1 * (ys - 180))
    return lambert * lambert * (0.03 + 0.97 * shadow) * 1.4 + 0.01


def albedo(xs, ys):
    dark = np.array([0.30, 0.19, 0.10])
    brown = np.array([0.60, 0.38, 0.19])
    tawny = np.array([0.72, 0.47, 0.24])
    cream = np.array([0.90, 0.78, 0.60])
    rgb = paint.mix(dark, brown, paint.smoothstep(40, 150, ys))
    grizzle = paint.fbm(xs.shape[1], xs.shape[0], 12 * S, 9320, 3)
    rgb = paint.mix(rgb, dark * 0.6, paint.smoothstep(0.6, 0.85, grizzle) * paint.smoothstep(200, 90, ys) * 0.6)
    half = 26 + np.clip(ys - 150, 0, 150) * 0.2
    bridge = paint.smoothstep(1.0, 0.6, np.abs(xs - CX) / half) * paint.smoothstep(150, 175, ys)
    rgb = paint.mix(rgb, tawny, bridge * 0.8)
    for ex, ey, _ in EYES:
        rgb = paint.mix(rgb, cream, bump(xs, ys, ex + (ex - CX) * 0.05, ey - 22, 22, 9) * 0.9)
        rgb = paint.mix(rgb, dark * 0.5, bump(xs, ys, ex, ey + 2, 26, 14) * 0.7)
    for side in (-1, 1):
        rgb = paint.mix(rgb, cream, paint.smoothstep(0.0, 0.45, bump(xs, ys, CX + side * 70, 300, 60, 70)))
        rgb = paint.mix(rgb, cream, paint.smoothstep(0.0, 0.5, bump(xs, ys, CX + side * 120, 250, 50, 90)))
    rgb = paint.mix(rgb, cream * 0.95, paint.smoothstep(0.0, 0.4, bump(xs, ys, CX, 345, 70, 40)))
    return rgb


def fur(width, height, r):
    """Short strokes following the lie of the fur, away from the nose."""
    image = Image.new("L", (width * S, height * S), 110)
    draw = ImageDraw.Draw(image)
    for _ in range(26000):
        x, y = r.uniform(0, width), r.uniform(0, height)
        dx, dy = x - NOSE[0], y - NOSE[1] - 10
        if y < 110 and abs(x - CX) > 55:
            dx, dy = (x - CX) * 0.25, -1.0  # ears: up towards the tips
        norm = math.hypot(dx, dy) or 1.0
        length = 3.0 + min(norm, 180) / 180 * 9.0 * r.uniform(0.6, 1.4)
        jitter = r.uniform(-0.35, 0.35)
        ux, uy = dx / norm, dy / norm
        ux, uy = ux - jitter * uy, uy + jitter * ux
        shade = int(r.uniform(40, 255))
        draw.line([(x * S, y * S), ((x + ux * length) * S, (y + uy * length) * S)], fill=shade, width=1)
    return np.asarray(image, dtype=np.float64) / 255.0


def head_mask(xs, ys, r):
    edge = paint.fbm(xs.shape[1], xs.shape[0], 4 * S, 9330, 2) * 6.0
    skull = ((xs - CX) / 150) ** 2 + ((ys - 205) / 170) ** 2 <= 1.0
    ears = np.zeros_like(skull)
    inner = np.zeros(xs.shape)
    for tip, a, b in [((30, 4), (8, 120), (108, 58)), ((220, 4), (142, 58), (242, 120))]:
        depth = ear(xs, ys, tip, a, b)
        ears |= depth + edge > 3.0
        inner = np.maximum(inner, depth)
    return skull | ears | (ys > 250), inner


def eye(rgb, xs, ys, ex, ey, tilt, lit):
    ca, sa = paint.qcos(tilt), paint.qsin(tilt)
    u = ((xs - ex) * ca + (ys - ey) * sa) / 19.0
    v = (-(xs - ex) * sa + (ys - ey) * ca) / 9.5
    almond = np.abs(v) <= (1.0 - u * u) * 1.0
    rim = np.abs(v) <= (1.0 - u * u) * 1.0 + 0.45
    rgb[rim & (np.abs(u) <= 1.25)] = (0.02, 0.015, 0.01)
    d = np.sqrt((xs - ex) ** 2 + (ys - ey) ** 2)
    iris = paint.mix(np.array([1.0, 0.72, 0.18]), np.array([0.55, 0.26, 0.04]), paint.smoothstep(2.0, 9.0, d))
    iris = iris * lit
    iris[d < 3.8] = (0.0, 0.0, 0.0)
    rgb[almond] = iris[almond]
    glint = ((xs - ex + 3.5) ** 2 + (ys - ey + 3.0) ** 2) < 2.2
    rgb[glint & almond] = np.array([1.0, 0.97, 0.9]) * min(1.0, lit * 1.3)


def nose(rgb, xs, ys):
    nx, ny = NOSE
    u, v = (xs - nx) / 31.0, (ys - ny) / 19.0
    pad = ((u * u + v * v * 1.3 <= 1.0) & (v < 0.2)) | ((np.abs(u) <= 0.95 - 0.8 * v) & (v >= 0.2) & (v < 0.9))
    gloss = paint.smoothstep(0.08, 0.0, (u + 0.4) ** 2 + (v + 0.5) ** 2 * 3.0)
    texture = 0.8 + 0.4 * paint.fbm(xs.shape[1], xs.shape[0], 1.5 * S, 9350, 2)
    shade = (0.03 + 0.06 * paint.smoothstep(0.5, -0.9, u)) * texture + 0.22 * gloss
    rgb[pad] = (np.array([1.0, 0.9, 0.85]) * shade[..., None])[pad]
    for side in (-1, 1):
        nostril = ((u - side * 0.45) / 0.28) ** 2 + ((v - 0.35) / 0.2) ** 2 <= 1.0
        rgb[nostril] = (0.01, 0.01, 0.01)
    mouth = (np.abs(xs - nx) < 1.4) & (ys > ny + 22) & (ys < ny + 42)
    ax = np.abs(xs - nx)
    lips = np.abs(ys - (ny + 41 + 0.45 * ax - 0.0042 * ax * ax)) < 2.0 - 0.015 * ax
    rgb[mouth | (lips & (ax < 85))] = (0.03, 0.02, 0.015)


def render():
    r = paint.rng(9300)
    xs, ys = paint.grid(WIDTH * S, HEIGHT * S)
    xs /= S
    ys /= S
    strands = fur(WIDTH, HEIGHT, r)
    base = albedo(xs, ys) * (0.45 + 0.85 * strands)[..., None]
    mask, inner_ear = head_mask(xs, ys, r)
    cup = paint.smoothstep(12, 34, inner_ear)
    ear_colour = paint.mix(np.array([0.80, 0.60, 0.40]) * (0.25 + 1.0 * strands)[..., None],
                           np.array([0.10, 0.06, 0.035]), cup * 0.75)
    base = paint.mix(base, ear_colour, paint.smoothstep(8, 14, inner_ear) * paint.smoothstep(120, 90, ys))
    light = shading(xs, ys)
    rgb = base * (light * 1.35)[..., None]
    bg = np.array([0.05, 0.035, 0.025]) * (1.0 - 0.6 * paint.smoothstep(0, WIDTH, xs))[..., None]
    rgb = np.where(mask[..., None], rgb, bg)
    for ex, ey, tilt in EYES:
        lit = float(paint.q(0.14 if ex > CX else 1.0))
        eye(rgb, xs, ys, ex, ey, tilt, lit)
    nose(rgb, xs, ys)
    return np.clip(paint.downsample(rgb, S), 0, 1)
