"""Board art: the tile base, the covered-tile shade, the hover look, the bar with its seven
places and the level screen's backdrop (all under assets/Board/).

Scale: the board is drawn at 133.33 px per board unit, so a 160 px tile sprite spans one
grid cell (TILE_SIZE = 1.2 units). The numbers below are in tile pixels.
"""
import math
import random

import cairo

from artlib import (canvas, circle, darker, lighter, linear, paint_path, rgb, rounded_rect,
                    save, vertical)

TILE = 160            # tile sprite edge, px
FACE = (7, 5, 146, 140)  # x, y, w, h of the tile's top face
LIP = 9               # visible thickness below the face, px
RADIUS = 26

FACE_TOP = rgb('#fffdf4')
FACE_BOTTOM = rgb('#f6ead0')
LIP_COLOUR = rgb('#d7b98a')
EDGE = rgb('#9c7444')

# The shade over a covered tile: near-black at 62 % opacity. Over the cream face this takes
# the relative luminance from about 0.90 to about 0.13, a drop that reads without colour vision.
SHADE = (0.07, 0.06, 0.12, 0.62)


def tile_outline(ctx):
    """The whole tile silhouette (face plus lip)."""
    x, y, w, h = FACE
    rounded_rect(ctx, x, y, w, h + LIP, RADIUS)


def tile(ctx, hover=False):
    x, y, w, h = FACE
    # lip (the tile's side seen from the front)
    rounded_rect(ctx, x, y + LIP, w, h, RADIUS)
    paint_path(ctx, linear(0, y + h - 20, 0, y + h + LIP,
                           [(0, LIP_COLOUR), (1, darker(LIP_COLOUR, 0.2))]), EDGE, 3)
    rounded_rect(ctx, x, y, w, h, RADIUS)
    top = FACE_TOP
    bottom = rgb('#fff2c4') if hover else FACE_BOTTOM
    paint_path(ctx, vertical(y, y + h, [(0, top), (1, bottom)]),
               rgb('#f4a81c') if hover else EDGE, 5 if hover else 3)
    # inner bevel: a light line just inside the top edge
    rounded_rect(ctx, x + 5, y + 4, w - 10, h - 10, RADIUS - 5)
    paint_path(ctx, None, (1, 1, 1, 0.9), 2.5)
    if hover:
        rounded_rect(ctx, x + 2.5, y + 2.5, w - 5, h - 5, RADIUS - 2)
        paint_path(ctx, None, rgb('#ffd54a', 0.9), 3)


def render_tile(hover=False):
    surf, ctx = canvas(TILE, TILE, TILE)
    tile(ctx, hover)
    return surf


def render_shade():
    surf, ctx = canvas(TILE, TILE, TILE)
    # Filled and stroked like the tile's own rim, so the shade also covers the outline.
    tile_outline(ctx)
    ctx.set_source_rgba(*SHADE)
    ctx.fill_preserve()
    ctx.set_line_width(3.5)
    ctx.stroke()
    return surf


# Bar: seven places at the board scale (pitch 160 px = 1.2 units), a margin around them.
BAR_PITCH = 160
BAR_MARGIN_X = 28
BAR_W = BAR_MARGIN_X * 2 + BAR_PITCH * 7
BAR_H = 204
BAR_SLOT = 150          # edge of one recessed place, px
BAR_SLOT_CY = 98        # centre line of the places, px from the top


def bar_place_centres():
    return [(BAR_MARGIN_X + BAR_PITCH * (i + 0.5), BAR_SLOT_CY) for i in range(7)]


def render_bar():
    surf, ctx = canvas(BAR_W, BAR_H, BAR_W)
    wood = rgb('#b8793e')
    rounded_rect(ctx, 4, 10, BAR_W - 8, BAR_H - 14, 44)
    paint_path(ctx, darker(wood, 0.35))
    rounded_rect(ctx, 4, 4, BAR_W - 8, BAR_H - 16, 44)
    paint_path(ctx, vertical(4, BAR_H - 12, [(0, lighter(wood, 0.25)), (1, wood)]),
               darker(wood, 0.5), 4)
    rounded_rect(ctx, 12, 11, BAR_W - 24, BAR_H - 32, 38)
    paint_path(ctx, None, (1, 1, 1, 0.35), 2.5)
    for (cx, cy) in bar_place_centres():
        s = BAR_SLOT
        rounded_rect(ctx, cx - s / 2, cy - s / 2, s, s, 24)
        paint_path(ctx, vertical(cy - s / 2, cy + s / 2,
                                 [(0, darker(wood, 0.42)), (0.25, darker(wood, 0.25)),
                                  (1, darker(wood, 0.15))]), darker(wood, 0.55), 3)
        rounded_rect(ctx, cx - s / 2 + 2, cy + s / 2 - 8, s - 4, 6, 3)
        paint_path(ctx, (1, 1, 1, 0.18))
    return surf


BACKDROP_W, BACKDROP_H = 720, 1280


def render_backdrop():
    """A calm orchard: sky, two hill bands, soft trees at the edges, faint light dots.
    Low contrast so tiles and pictures stay the brightest things on screen."""
    w, h = BACKDROP_W, BACKDROP_H
    surf, ctx = canvas(w, h, w)
    ctx.rectangle(0, 0, w, h)
    paint_path(ctx, vertical(0, h, [(0, rgb('#8fd3f0')), (0.45, rgb('#c8ecf2')),
                                    (0.62, rgb('#d9f0c8')), (1, rgb('#9fd27a'))]))
    rnd = random.Random(7)
    # faint sun and light dots in the sky
    g = cairo.RadialGradient(560, 150, 10, 560, 150, 260)
    g.add_color_stop_rgba(0, 1, 1, 0.9, 0.75)
    g.add_color_stop_rgba(1, 1, 1, 0.9, 0)
    ctx.set_source(g)
    ctx.paint()
    for _ in range(26):
        x, y, r = rnd.uniform(0, w), rnd.uniform(0, h * 0.55), rnd.uniform(8, 30)
        circle(ctx, x, y, r)
        paint_path(ctx, (1, 1, 1, rnd.uniform(0.08, 0.18)))
    # rolling hills
    for (y0, amp, col) in [(760, 40, rgb('#b7e08f')), (900, 55, rgb('#a3d477')),
                           (1060, 45, rgb('#8fc763'))]:
        ctx.move_to(0, h)
        ctx.line_to(0, y0)
        for k in range(0, 9):
            x = k * w / 8
            ctx.line_to(x, y0 + amp * math.sin(k * 1.3 + y0))
        ctx.line_to(w, h)
        ctx.close_path()
        paint_path(ctx, col)
    # round orchard trees at both edges, lightened so they stay in the background
    for (x, y, r) in [(40, 720, 90), (690, 760, 100), (-10, 900, 120), (720, 980, 110),
                      (90, 1120, 80), (640, 1180, 90)]:
        ctx.rectangle(x - 9, y, 18, r * 0.9)
        paint_path(ctx, rgb('#b08860', 0.7))
        circle(ctx, x, y, r)
        paint_path(ctx, rgb('#79b85a', 0.75))
        circle(ctx, x - r * 0.3, y - r * 0.3, r * 0.55)
        paint_path(ctx, rgb('#9ad07a', 0.6))
        for _ in range(5):
            a, d = rnd.uniform(0, 6.28), rnd.uniform(0.2, 0.75) * r
            circle(ctx, x + d * math.cos(a), y + d * math.sin(a), r * 0.09)
            paint_path(ctx, rgb('#f07a6a', 0.7))
    return surf


def build(out_dir):
    save(render_tile(False), f'{out_dir}/tile.png')
    save(render_tile(True), f'{out_dir}/tile_hover.png')
    save(render_shade(), f'{out_dir}/tile_shade.png')
    save(render_bar(), f'{out_dir}/bar.png')
    save(render_backdrop(), f'{out_dir}/backdrop.png')
