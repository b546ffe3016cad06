"""Board window background: a dark grid of green characters with a tilted,
translucent cube in the middle whose faces show landscapes."""

import math

import numpy as np
from PIL import Image, ImageDraw

import glyphs
import landscape
import paint

WIDTH, HEIGHT = 640, 480
SS = 2  # the cube is drawn at twice the size, then filtered down
CELL_W, CELL_H = 12, 16
GREEN = np.array([0.08, 1.0, 0.32])


def background():
    r = paint.rng(8100)
    canvas = np.zeros((HEIGHT, WIDTH, 3))
    columns = WIDTH // CELL_W + 1
    rows = HEIGHT // CELL_H + 1
    for c in range(columns):
        head = r.uniform(-0.2, 1.3) * rows
        trail = r.uniform(5, 22)
        for row in range(rows):
            level = r.uniform(0.10, 0.30)
            behind = head - row
            if 0 <= behind < trail:
                level += 0.65 * paint.q((1.0 - behind / trail) ** 2)
            if r.random() < 0.08:
                continue
            coverage = glyphs.glyph(r.randrange(glyphs.COUNT), CELL_H - 3, r.random() < 0.5, 0.1)
            glyphs.stamp(canvas, coverage, c * CELL_W + 1, row * CELL_H + 1, GREEN * level)
    xs, ys = paint.grid(WIDTH, HEIGHT)
    lines = ((xs % CELL_W) < 1.0) | ((ys % CELL_H) < 1.0)
    canvas += lines[..., None] * np.array([0.0, 0.07, 0.03])
    glow = paint.blur(np.clip(canvas, 0, 1), 4.0)
    canvas = canvas + glow * 0.8
    dx = (xs / WIDTH - 0.5) * 2.0
    dy = (ys / HEIGHT - 0.5) * 2.0
    d2 = dx * dx + dy * dy
    canvas *= (1.0 - 0.55 * paint.smoothstep(0.2, 1.8, d2))[..., None]
    halo = 1.0 / (1.0 + d2 * 6.0)
    canvas += halo[..., None] * np.array([0.0, 0.10, 0.05])
    return np.clip(canvas, 0, 1)


def rotation(yaw, pitch, roll):
    cy, sy = paint.qcos(yaw), paint.qsin(yaw)
    cp, sp = paint.qcos(pitch), paint.qsin(pitch)
    cr, sr = paint.qcos(roll), paint.qsin(roll)
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    rx = [[1, 0, 0], [0, cp, -sp], [0, sp, cp]]
    rz = [[cr, -sr, 0], [sr, cr, 0], [0, 0, 1]]

    def mul(a, b):
        return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]
    return mul(rz, mul(rx, ry))


class Cube:
    """A unit cube (corners at +-1) seen by a pinhole camera at the origin."""

    # Corner indices of each face, ordered top-left, top-right, bottom-right
    # of its picture; the fourth corner follows from the first three.
    FACES = [(6, 7, 3), (0, 1, 5), (3, 7, 5), (6, 2, 0), (7, 6, 4), (2, 3, 1)]

    def __init__(self, yaw, pitch, roll, distance, focal, centre):
        m = rotation(yaw, pitch, roll)
        self.corners = []
        for i in range(8):
            p = [1.0 if i & 1 else -1.0, 1.0 if i & 2 else -1.0, 1.0 if i & 4 else -1.0]
            q = [sum(m[r][k] * p[k] for k in range(3)) for r in range(3)]
            q[2] += distance
            self.corners.append(q)
        self.focal = focal
        self.centre = centre

    def project(self, p):
        return (self.centre[0] + self.focal * p[0] / p[2], self.centre[1] - self.focal * p[1] / p[2])

    def face(self, index):
        a, b, c = (self.corners[i] for i in self.FACES[index])
        e1 = [b[k] - a[k] for k in range(3)]
        e2 = [c[k] - b[k] for k in range(3)]
        normal = [e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]]
        return a, e1, e2, normal

    def facing(self, index):
        a, e1, e2, normal = self.face(index)
        centre = [a[k] + (e1[k] + e2[k]) / 2 for k in range(3)]
        return sum(normal[k] * centre[k] for k in range(3)) < 0


def face_uv(cube, index, xs, ys):
    """Where each screen pixel's ray meets the face, as picture coordinates."""
    a, e1, e2, normal = cube.face(index)
    dx = (xs - cube.centre[0]) / cube.focal
    dy = -(ys - cube.centre[1]) / cube.focal
    denom = normal[0] * dx + normal[1] * dy + normal[2]
    t = sum(normal[k] * a[k] for k in range(3)) / np.where(np.abs(denom) < 1e-9, 1e-9, denom)
    px, py, pz = t * dx - a[0], t * dy - a[1], t - a[2]
    u = (px * e1[0] + py * e1[1] + pz * e1[2]) / 4.0
    v = (px * e2[0] + py * e2[1] + pz * e2[2]) / 4.0
    inside = (u >= 0) & (u <= 1) & (v >= 0) & (v <= 1) & (t > 0)
    return u, v, inside


def sample(texture, u, v):
    """Bilinear lookup of texture at (u, v) in [0, 1]."""
    n = texture.shape[0]
    fx = np.clip(u * (n - 1), 0, n - 1.001)
    fy = np.clip(v * (n - 1), 0, n - 1.001)
    ix, iy = np.floor(fx).astype(np.int64), np.floor(fy).astype(np.int64)
    tx, ty = (fx - ix)[..., None], (fy - iy)[..., None]
    top = texture[iy, ix] * (1 - tx) + texture[iy, ix + 1] * tx
    bottom = texture[iy + 1, ix] * (1 - tx) + texture[iy + 1, ix + 1] * tx
    return top * (1 - ty) + bottom * ty


LIGHT = (0.45, -0.65, 0.6)  # the direction the light travels


def shade(cube, index):
    _, _, _, normal = cube.face(index)
    length = math.sqrt(sum(c * c for c in normal))
    lambert = -sum(normal[k] * LIGHT[k] for k in range(3)) / length
    return paint.q(0.78 + 0.4 * max(0.0, lambert))


def paint_faces(cube, front, premultiplied, alpha):
    w, h = WIDTH * SS, HEIGHT * SS
    xs, ys = paint.grid(w, h)
    for index in range(6):
        if cube.facing(index) != front:
            continue
        u, v, inside = face_uv(cube, index, xs, ys)
        texture = landscape.landscape(384, 8300 + 17 * index)
        if not front:
            u = 1.0 - u  # seen from inside, through the glass
        colour = sample(texture, u, v) * shade(cube, index)
        if front:
            sheen = paint.smoothstep(0.25, 0.0, np.abs(u * 0.8 + v - 0.55)) * 0.22
            colour = colour + sheen[..., None]
            opacity = 0.86
        else:
            colour = colour * np.array([0.55, 0.8, 0.65])
            opacity = 0.3
        a = inside * opacity
        premultiplied[:] = colour * a[..., None] + premultiplied * (1 - a[..., None])
        alpha[:] = a + alpha * (1 - a)


def edges(cube):
    """Bright lines along the front edges, dim ones along the hidden edges."""
    image = Image.new("L", (WIDTH * SS, HEIGHT * SS), 0)
    draw = ImageDraw.Draw(image)
    facing = [cube.facing(i) for i in range(6)]
    for i in range(8):
        for bit in (1, 2, 4):
            j = i | bit
            if j == i:
                continue
            front = any(facing[f] and i in face_corners(f) and j in face_corners(f) for f in range(6))
            draw.line([cube.project(cube.corners[i]), cube.project(cube.corners[j])],
                      fill=230 if front else 70, width=5 if front else 3)
    return np.asarray(image, dtype=np.float64) / 255.0


def face_corners(index):
    a, b, c = Cube.FACES[index]
    return {a, b, c, a ^ b ^ c}


def render():
    cube = Cube(yaw=0.62, pitch=-0.48, roll=0.22, distance=6.2, focal=1080.0,
                centre=(WIDTH * SS / 2, HEIGHT * SS / 2 + 10))
    premultiplied = np.zeros((HEIGHT * SS, WIDTH * SS, 3))
    alpha = np.zeros((HEIGHT * SS, WIDTH * SS))
    paint_faces(cube, False, premultiplied, alpha)
    paint_faces(cube, True, premultiplied, alpha)
    line = edges(cube)
    layer = paint.downsample(np.concatenate([premultiplied, alpha[..., None], line[..., None]], axis=2), SS)
    bg = background()
    image = layer[..., :3] + bg * (1 - layer[..., 3:4])
    line = layer[..., 4]
    glow = paint.blur(line, 5.0)
    image = image + line[..., None] * np.array([0.55, 1.0, 0.65]) + glow[..., None] * GREEN * 0.7
    return np.clip(image, 0, 1)
