"""The plain picture set of the theme `test` (Sprite/test/<n>.png): numbered symbols.

Each picture is a flat shape in its own hue with its number in large white digits, so a
tester reads the picture number at once and screenshots are easy to compare.
"""
import colorsys
import math

from artlib import (bezier_path, canvas, circle, darker, paint_path, rounded_rect, save,
                    star_path, text_path)

FONT = 'Quicksand'  # the UI font; the digits look like the rest of the game


def polygon(ctx, n, r, rot=-90.0, cx=50, cy=50):
    ctx.new_sub_path()
    for i in range(n):
        a = math.radians(rot + i * 360.0 / n)
        (ctx.move_to if i == 0 else ctx.line_to)(cx + r * math.cos(a), cy + r * math.sin(a))
    ctx.close_path()


def heart(ctx):
    bezier_path(ctx, (50, 90), [(20, 70, 4, 50, 10, 30), (16, 10, 42, 8, 50, 28),
                                (58, 8, 84, 10, 90, 30), (96, 50, 80, 70, 50, 90)])


def cross(ctx):
    ctx.new_sub_path()
    pts = [(36, 8), (64, 8), (64, 36), (92, 36), (92, 64), (64, 64), (64, 92), (36, 92),
           (36, 64), (8, 64), (8, 36), (36, 36)]
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()


SHAPES = [
    lambda c: circle(c, 50, 50, 43),
    lambda c: rounded_rect(c, 9, 9, 82, 82, 10),
    lambda c: polygon(c, 3, 50, -90, 50, 58),
    lambda c: polygon(c, 4, 46, -90),
    lambda c: polygon(c, 5, 46, -90, 50, 53),
    lambda c: polygon(c, 6, 45, 0),
    lambda c: star_path(c, 50, 53, 48, 24, 5, -90),
    heart,
    cross,
    lambda c: polygon(c, 8, 45, 22.5),
]


def hue(i):
    # Twenty hues around the wheel; odd numbers darker so neighbours differ in lightness too.
    h = (i * 7 % 20) / 20.0
    r, g, b = colorsys.hls_to_rgb(h, 0.42 if i % 2 else 0.50, 0.85)
    return (r, g, b, 1.0)


def render(n, size):
    surf, ctx = canvas(size, size)
    col = hue(n - 1)
    ctx.translate(50, 50)
    ctx.scale(0.94, 0.94)
    ctx.translate(-50, -50)
    SHAPES[(n - 1) % len(SHAPES)](ctx)
    paint_path(ctx, col, darker(col, 0.6), 4)
    text_path(ctx, str(n), FONT, 46 if n < 10 else 40, 50, 54)
    ctx.set_source_rgba(0.1, 0.1, 0.12, 1)
    ctx.set_line_width(7)
    ctx.stroke_preserve()
    ctx.set_source_rgba(1, 1, 1, 1)
    ctx.fill()
    return surf


def build(out_dir, size=128):
    for n in range(1, 21):
        save(render(n, size), f'{out_dir}/{n}.png')
