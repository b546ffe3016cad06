"""Landscapes for the faces of the board picture's cube: sky, sun, clouds,
far and near hills, trees, all overlaid with faint green characters."""

import numpy as np

import glyphs
import paint


def ridge(width, base, amplitude, cell, seed):
    """A hill line: height in pixels from the top for every column."""
    noise = paint.fbm(width, 1, cell, seed, octaves=4)[0]
    return base - amplitude * (noise - 0.5) * 2.0


def trees(rgb, line, r, count, size, colour):
    """Conifers standing on the hill line, darker on their right side."""
    n = rgb.shape[0]
    xs, ys = paint.grid(n, n)
    for _ in range(count):
        x = r.uniform(0, n)
        h = size * r.uniform(0.7, 1.3)
        foot = line[min(int(x), n - 1)] + h * 0.15
        top = foot - h
        half = h * 0.28
        t = np.clip((ys - top) / (foot - top), 0.0, 1.0)
        inside = (np.abs(xs - x) <= half * t) & (ys >= top) & (ys <= foot)
        shade = np.where(xs > x, 0.55, 1.0) * (0.8 + 0.3 * t)
        rgb[inside] = (np.asarray(colour) * shade[..., None])[inside]
        trunk = (np.abs(xs - x) <= max(1.0, h * 0.04)) & (ys > foot) & (ys < foot + h * 0.12)
        rgb[trunk] = (0.18, 0.11, 0.06)


def sky(n, seed, sun):
    xs, ys = paint.grid(n, n)
    t = ys / n
    top = np.array([0.08, 0.30, 0.78])
    horizon = np.array([0.98, 0.86, 0.62])
    rgb = paint.mix(top, horizon, paint.smoothstep(0.0, 0.62, t))
    clouds = paint.fbm(n, n, n / 5.0, seed, octaves=5)
    cover = paint.smoothstep(0.55, 0.75, clouds) * paint.smoothstep(0.55, 0.1, t)
    lit = paint.smoothstep(0.5, 0.8, paint.fbm(n, n, n / 8.0, seed + 7, octaves=3))
    cloud = paint.mix(np.array([0.72, 0.74, 0.80]), np.array([1.0, 0.98, 0.94]), lit)
    rgb = paint.mix(rgb, cloud, cover * 0.85)
    dx, dy = xs - sun[0], ys - sun[1]
    d = np.sqrt(dx * dx + dy * dy) / n
    halo = 1.0 / (1.0 + (d * 5.5) * (d * 5.5))
    rgb = rgb + halo[..., None] * np.array([0.65, 0.48, 0.18])
    disc = paint.smoothstep(0.085, 0.072, d)
    rgb = paint.mix(rgb, np.array([1.0, 0.95, 0.75]), disc)
    return rgb


def hills(rgb, seed, r):
    n = rgb.shape[0]
    xs, ys = paint.grid(n, n)
    layers = [  # base height, amplitude, feature size, colour (far to near)
        (0.55, 0.10, 0.5, (0.48, 0.58, 0.74)),
        (0.64, 0.08, 0.35, (0.26, 0.56, 0.32)),
        (0.76, 0.07, 0.3, (0.30, 0.64, 0.14)),
    ]
    for i, (base, amplitude, cell, colour) in enumerate(layers):
        line = ridge(n, base * n, amplitude * n, cell * n, seed + 31 * i)
        below = ys >= line[None, :]
        depth = np.clip((ys - line[None, :]) / (n * 0.25), 0.0, 1.0)
        grass = paint.fbm(n, n, n / 40.0, seed + 13 * i, octaves=3)
        shade = (1.0 - 0.45 * depth) * (0.85 + 0.3 * grass)
        rgb[below] = (np.asarray(colour) * shade[..., None])[below]
        if i >= 1:
            trees(rgb, line, r, 9 + 8 * i, n * (0.05 + 0.035 * i), (0.05, 0.22 + 0.05 * i, 0.08))
    return rgb


def characters(rgb, seed, cell):
    """The same green characters as the background, glowing over the scene."""
    n = rgb.shape[0]
    r = paint.rng(seed)
    layer = np.zeros((n, n, 3))
    height = int(cell * 1.35)
    for y in range(0, n, height):
        for x in range(0, n, cell):
            level = r.random()
            if level < 0.35:
                continue
            coverage = glyphs.glyph(r.randrange(glyphs.COUNT), height - 2, mirrored=r.random() < 0.5)
            glyphs.stamp(layer, coverage, x, y + 1, np.array([0.1, 1.0, 0.35]) * (level - 0.2))
    return np.clip(rgb * 0.92 + layer * 0.7, 0, 1)


def landscape(n, seed):
    """One square texture n x n of a landscape, ready to map on a face."""
    r = paint.rng(seed)
    sun = (n * r.uniform(0.2, 0.8), n * r.uniform(0.18, 0.35))
    rgb = sky(n, seed, sun)
    rgb = hills(rgb, seed + 1000, r)
    return characters(rgb, seed + 2000, max(8, n // 24))
