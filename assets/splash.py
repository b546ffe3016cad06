"""Splash window background: streaks of green characters falling on black."""

import numpy as np

import glyphs
import paint

WIDTH, HEIGHT = 446, 500

# Depth layers, far to near: glyph heights, brightness, streak count, blur.
LAYERS = [
    dict(sizes=(7, 8, 9), bright=(0.22, 0.38), streaks=46, blur=0.9),
    dict(sizes=(11, 12, 13), bright=(0.45, 0.7), streaks=30, blur=0.4),
    dict(sizes=(16, 18), bright=(0.75, 0.95), streaks=16, blur=0.0),
    dict(sizes=(24, 28), bright=(0.9, 1.0), streaks=6, blur=0.0),
]

HEAD = np.array([0.80, 1.00, 0.86])
TRAIL = np.array([0.05, 0.90, 0.30])


def streak(canvas, r, size, brightness, x):
    """One falling streak: a bright head and a trail fading upwards."""
    step = size * 1.08
    length = r.randint(6, 26)
    head_y = r.uniform(-0.05, 1.25) * HEIGHT
    for i in range(length + 1):
        y = head_y - i * step
        if y < -size or y > HEIGHT:
            continue
        fade = paint.q((1.0 - i / (length + 1.0)) ** 1.7)
        if r.random() < 0.12:
            fade = min(1.0, fade * 1.8 + 0.1)
        index = r.randrange(glyphs.COUNT)
        coverage = glyphs.glyph(index, size, mirrored=r.random() < 0.5)
        colour = HEAD * brightness if i == 0 else TRAIL * (brightness * fade)
        glyphs.stamp(canvas, coverage, x, y, colour)


def layer(spec, seed):
    r = paint.rng(seed)
    canvas = np.zeros((HEIGHT, WIDTH, 3))
    for _ in range(spec["streaks"]):
        size = r.choice(spec["sizes"])
        x = r.uniform(-size * 0.3, WIDTH - size * 0.4)
        streak(canvas, r, size, r.uniform(*spec["bright"]), x)
    if spec["blur"] > 0:
        canvas = paint.blur(np.clip(canvas, 0, 1), spec["blur"])
    return canvas


def render():
    canvas = np.zeros((HEIGHT, WIDTH, 3))
    for i, spec in enumerate(LAYERS):
        canvas += layer(spec, 7100 + i)
    sharp = np.clip(canvas, 0, 1)
    glow = paint.blur(sharp, 3.0) * 0.9 + paint.blur(sharp, 10.0) * 0.6
    image = sharp + glow * np.array([0.35, 1.0, 0.55])
    xs, ys = paint.grid(WIDTH, HEIGHT)
    dx = (xs / WIDTH - 0.5) * 2.0
    dy = (ys / HEIGHT - 0.5) * 2.0
    vignette = 1.0 - 0.35 * paint.smoothstep(0.3, 1.6, dx * dx + dy * dy)
    haze = 0.025 * paint.fbm(WIDTH, HEIGHT, 90, 7190)
    image = image * vignette[..., None] + haze[..., None] * np.array([0.0, 0.5, 0.25])
    return np.clip(image, 0, 1)
