"""Shared drawing helpers for the picture generators.

Every picture must come out byte-identical on any machine, so array maths
sticks to operations IEEE 754 rounds exactly (+ - * / sqrt, min, max,
floor) and never to numpy's transcendental functions or float reductions,
whose results depend on the SIMD kernels of the processor. The few sines
and cosines needed are taken on plain Python floats and quantised.
"""

import io
import math
import random

import numpy as np
from PIL import Image, ImageFilter


def q(x):
    """Quantise a scalar so that a last-bit difference of libm cannot show."""
    return round(x * 1048576.0) / 1048576.0


def qsin(a):
    return q(math.sin(a))


def qcos(a):
    return q(math.cos(a))


def grid(width, height):
    """Pixel-centre coordinates, x and y, as float arrays."""
    ys, xs = np.mgrid[0:height, 0:width].astype(np.float64)
    return xs + 0.5, ys + 0.5


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0.0, 1.0)
    return t * t * (3.0 - 2.0 * t)


def mix(a, b, t):
    """Linear blend of colours or arrays; t broadcasts over channels."""
    t = np.asarray(t, dtype=np.float64)
    if t.ndim == 2:
        t = t[..., None]
    return np.asarray(a, dtype=np.float64) * (1.0 - t) + np.asarray(b, dtype=np.float64) * t


def value_noise(width, height, cell, seed):
    """Smooth lattice noise in [0, 1] with features about `cell` pixels wide."""
    rng = np.random.RandomState(seed)
    gw = int(width / cell) + 3
    gh = int(height / cell) + 3
    lattice = rng.randint(0, 65536, size=(gh, gw)).astype(np.float64) / 65535.0
    xs, ys = grid(width, height)
    fx = xs / cell
    fy = ys / cell
    ix = np.floor(fx).astype(np.int64)
    iy = np.floor(fy).astype(np.int64)
    tx = smoothstep(0.0, 1.0, fx - ix)
    ty = smoothstep(0.0, 1.0, fy - iy)
    a = lattice[iy, ix]
    b = lattice[iy, ix + 1]
    c = lattice[iy + 1, ix]
    d = lattice[iy + 1, ix + 1]
    return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty


def fbm(width, height, cell, seed, octaves=4):
    """Fractal noise in about [0, 1]: octaves of value noise, halving in size."""
    total = np.zeros((height, width))
    weight = 0.0
    amplitude = 1.0
    for i in range(octaves):
        total += amplitude * value_noise(width, height, cell, seed + 101 * i)
        weight += amplitude
        amplitude *= 0.5
        cell = max(cell / 2.0, 1.0)
    return total / weight


def to_image(rgb):
    """Float RGB in [0, 1] to an 8-bit Pillow image."""
    data = np.clip(np.floor(rgb * 255.0 + 0.5), 0, 255).astype(np.uint8)
    return Image.fromarray(data, "RGB")


def from_image(image):
    return np.asarray(image, dtype=np.float64) / 255.0


def blur(rgb, radius):
    """Gaussian blur done by Pillow on 16-bit-precision channels."""
    channels = []
    planes = rgb[..., None] if rgb.ndim == 2 else rgb
    for i in range(planes.shape[2]):
        plane = np.clip(np.floor(planes[..., i] * 65535.0 + 0.5), 0, 65535).astype(np.int32)
        # Pillow blurs only 8-bit modes, so split 16 bits into two bytes.
        hi = Image.fromarray((plane >> 8).astype(np.uint8), "L").filter(ImageFilter.GaussianBlur(radius))
        lo = Image.fromarray((plane & 255).astype(np.uint8), "L").filter(ImageFilter.GaussianBlur(radius))
        value = np.asarray(hi, dtype=np.float64) * 256.0 + np.asarray(lo, dtype=np.float64)
        channels.append(value / 65535.0)
    out = np.stack(channels, axis=-1)
    return out[..., 0] if rgb.ndim == 2 else out


def downsample(rgb, factor):
    """Box filter from a supersampled canvas: anti-aliasing for drawn shapes."""
    h, w = rgb.shape[0] // factor, rgb.shape[1] // factor
    shaped = rgb[:h * factor, :w * factor].reshape(h, factor, w, factor, -1)
    total = np.zeros((h, w, shaped.shape[-1]))
    for dy in range(factor):
        for dx in range(factor):
            total += shaped[:, dy, :, dx, :]
    out = total / (factor * factor)
    return out[..., 0] if rgb.ndim == 2 else out


def jpeg_bytes(rgb, subsampling, quality=92):
    """Baseline JFIF; subsampling 0 is 4:4:4, 2 is 4:2:0."""
    buffer = io.BytesIO()
    to_image(rgb).save(buffer, "JPEG", quality=quality, subsampling=subsampling,
                       optimize=False, progressive=False)
    return buffer.getvalue()


def rng(seed):
    return random.Random(seed)
