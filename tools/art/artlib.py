"""Drawing helpers shared by the art generators: colours, gradients, paths, saving.

Every picture is drawn with pycairo in a design space (usually 100 x 100 units) that is
scaled to the output size, so one drawing serves any pixel size.
"""
import math
import os

import cairo

OUTLINE = 3.4  # outline width in design units (100-unit canvas): reads well down to 48 px


def rgb(hexstr, a=1.0):
    """'#rrggbb' -> (r, g, b, a) floats."""
    h = hexstr.lstrip('#')
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, a)


def mix(c1, c2, t):
    """Linear blend of two colours, t = 0 gives c1."""
    return tuple(c1[i] * (1 - t) + c2[i] * t for i in range(4))


def darker(c, t=0.35):
    return mix(c, (0, 0, 0, c[3]), t)


def lighter(c, t=0.35):
    return mix(c, (1, 1, 1, c[3]), t)


def with_alpha(c, a):
    return (c[0], c[1], c[2], a)


WHITE = (1, 1, 1, 1)
BLACK = (0, 0, 0, 1)


def canvas(w, h, design_w=100.0, design_h=None):
    """A transparent ARGB surface and a context scaled so the design space fills it."""
    design_h = design_h if design_h is not None else design_w * h / w
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    ctx = cairo.Context(surf)
    ctx.scale(w / design_w, h / design_h)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    return surf, ctx


def save(surf, path):
    """Writes the surface as an 8-bit RGBA PNG (also when it is fully opaque: the game and
    its asset check expect one format for every picture)."""
    from PIL import Image
    os.makedirs(os.path.dirname(path), exist_ok=True)
    surf.flush()
    w, h = surf.get_width(), surf.get_height()
    # cairo keeps premultiplied BGRA in native (little-endian) order
    im = Image.frombuffer('RGBA', (w, h), bytes(surf.get_data()), 'raw', 'BGRa',
                          surf.get_stride(), 1)
    im.save(path)


def volume(cx, cy, r, base, light=0.45, dark=0.28):
    """A radial gradient that lights a round body from the upper left."""
    g = cairo.RadialGradient(cx - 0.38 * r, cy - 0.42 * r, 0.05 * r, cx, cy, r * 1.08)
    g.add_color_stop_rgba(0.0, *lighter(base, light))
    g.add_color_stop_rgba(0.45, *base)
    g.add_color_stop_rgba(1.0, *darker(base, dark))
    return g


def vertical(y0, y1, stops):
    """A linear gradient from y0 to y1; stops = [(offset, colour), ...]."""
    g = cairo.LinearGradient(0, y0, 0, y1)
    for off, c in stops:
        g.add_color_stop_rgba(off, *c)
    return g


def linear(x0, y0, x1, y1, stops):
    g = cairo.LinearGradient(x0, y0, x1, y1)
    for off, c in stops:
        g.add_color_stop_rgba(off, *c)
    return g


def paint_path(ctx, fill=None, outline=None, width=OUTLINE, keep=False):
    """Fills the current path (colour or pattern), then strokes it with `outline`."""
    if fill is not None:
        if isinstance(fill, tuple):
            ctx.set_source_rgba(*fill)
        else:
            ctx.set_source(fill)
        if outline is not None or keep:
            ctx.fill_preserve()
        else:
            ctx.fill()
    if outline is not None:
        ctx.set_source_rgba(*outline)
        ctx.set_line_width(width)
        if keep:
            ctx.stroke_preserve()
        else:
            ctx.stroke()
    elif keep is False and fill is None:
        ctx.new_path()


def circle(ctx, cx, cy, r):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.close_path()


def ellipse(ctx, cx, cy, rx, ry, angle=0.0):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(angle))
    ctx.scale(rx, ry)
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.close_path()
    ctx.restore()


def rounded_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def bezier_path(ctx, start, segments, close=True):
    """start = (x, y); segments = [(x1, y1, x2, y2, x, y) | (x, y)] — curves or lines."""
    ctx.new_sub_path()
    ctx.move_to(*start)
    for s in segments:
        if len(s) == 6:
            ctx.curve_to(*s)
        else:
            ctx.line_to(*s)
    if close:
        ctx.close_path()


def star_path(ctx, cx, cy, r_out, r_in, points=5, rot=-90.0):
    """A star polygon with `points` tips, the first at angle `rot` degrees."""
    ctx.new_sub_path()
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / points)
        (ctx.move_to if i == 0 else ctx.line_to)(cx + r * math.cos(a), cy + r * math.sin(a))
    ctx.close_path()


def leaf(ctx, x0, y0, x1, y1, width, fill, outline, vein=True):
    """An almond leaf from (x0, y0) to (x1, y1), `width` across at its middle."""
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    nx, ny = -dy / length, dx / length
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    w = width * 0.75
    bezier_path(ctx, (x0, y0), [
        (mx + nx * w - dx * 0.25, my + ny * w - dy * 0.25, mx + nx * w + dx * 0.25,
         my + ny * w + dy * 0.25, x1, y1),
        (mx - nx * w + dx * 0.25, my - ny * w + dy * 0.25, mx - nx * w - dx * 0.25,
         my - ny * w - dy * 0.25, x0, y0)])
    g = linear(mx + nx * w, my + ny * w, mx - nx * w, my - ny * w,
               [(0, lighter(fill, 0.25)), (1, darker(fill, 0.15))])
    paint_path(ctx, g, outline, OUTLINE * 0.8)
    if vein:
        ctx.move_to(x0 + dx * 0.08, y0 + dy * 0.08)
        ctx.line_to(x0 + dx * 0.8, y0 + dy * 0.8)
        ctx.set_source_rgba(*darker(fill, 0.3))
        ctx.set_line_width(1.4)
        ctx.stroke()


def highlight(ctx, cx, cy, rx, ry, angle=-30.0, alpha=0.55):
    """A soft white gloss spot."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(angle))
    ctx.scale(rx, ry)
    g = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
    g.add_color_stop_rgba(0, 1, 1, 1, alpha)
    g.add_color_stop_rgba(0.6, 1, 1, 1, alpha * 0.6)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    ctx.set_source(g)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.fill()
    ctx.restore()


def text_path(ctx, text, family, size, cx, cy, weight=cairo.FONT_WEIGHT_BOLD):
    """Adds `text` centred on (cx, cy) to the path, set in `family` at `size` units."""
    ctx.select_font_face(family, cairo.FONT_SLANT_NORMAL, weight)
    ctx.set_font_size(size)
    xb, yb, tw, th, xa, ya = ctx.text_extents(text)
    ctx.move_to(cx - tw / 2 - xb, cy - th / 2 - yb)
    ctx.text_path(text)


def drop_shadow(surf, dx, dy, blur, alpha):
    """Returns a new surface: `surf` over a blurred dark copy of its alpha, offset (px)."""
    import numpy as np
    w, h = surf.get_width(), surf.get_height()
    src = np.ndarray((h, w, 4), np.uint8, surf.get_data(), strides=(surf.get_stride(), 4, 1))
    a = src[:, :, 3].astype(np.float32) / 255.0
    sh = np.zeros_like(a)
    # Offset, then a separable box blur applied three times (close to a Gaussian).
    ys, xs = slice(max(dy, 0), h + min(dy, 0)), slice(max(dx, 0), w + min(dx, 0))
    ys2, xs2 = slice(max(-dy, 0), h + min(-dy, 0)), slice(max(-dx, 0), w + min(-dx, 0))
    sh[ys, xs] = a[ys2, xs2]
    r = max(1, int(blur))
    for _ in range(3):
        for axis in (0, 1):
            c = np.cumsum(np.pad(sh, [(r + 1, r) if i == axis else (0, 0) for i in (0, 1)],
                                 mode='constant'), axis=axis)
            if axis == 0:
                sh = (c[2 * r + 1:, :] - c[:-2 * r - 1, :]) / (2 * r + 1)
            else:
                sh = (c[:, 2 * r + 1:] - c[:, :-2 * r - 1]) / (2 * r + 1)
    out = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    dst = np.ndarray((h, w, 4), np.uint8, out.get_data(), strides=(out.get_stride(), 4, 1))
    sa = np.clip(sh * alpha * 255.0, 0, 255).astype(np.uint8)
    dst[:, :, 0] = 0
    dst[:, :, 1] = 0
    dst[:, :, 2] = 0
    dst[:, :, 3] = sa  # premultiplied black: colour channels stay 0
    out.mark_dirty()
    c = cairo.Context(out)
    c.set_source_surface(surf, 0, 0)
    c.paint()
    out.flush()
    return out
