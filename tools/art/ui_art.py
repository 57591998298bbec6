"""Screen art: button bases, boosters and badges, coins, stars and the star bar, the chest
and its rays, the spin wheel, reward icons, panels, level cells, loading bar, particles,
the tutorial hands, the logo and the app icons.

Sizes and 9-slice insets are listed in ASSETS (tools/art/manifest.py writes them to
assets/art-manifest.json and docs/ART.md lists them).
"""
import math

import cairo

import fruits
from artlib import (bezier_path, canvas, circle, darker, drop_shadow, ellipse, highlight,
                    lighter, linear, mix, paint_path, rgb, rounded_rect, save, star_path,
                    text_path, vertical, volume, with_alpha)

INK = rgb('#3b2a4a')      # the dark outline of coloured art
GOLD = rgb('#ffc531')
CREAM = rgb('#fff7e4')

BUTTON_COLOURS = {
    'green': rgb('#46c24a'), 'blue': rgb('#3a9ef0'), 'orange': rgb('#ff9f1c'),
    'red': rgb('#f04e4a'), 'purple': rgb('#9b5de5'), 'grey': rgb('#a3a8b2'),
}


def px_canvas(w, h):
    """A canvas whose design units are pixels."""
    return canvas(w, h, w, h)


# --- button bases -------------------------------------------------------------------------
BTN_W, BTN_H, BTN_LIP = 192, 96, 9
BTN_INSETS = (44, 36, 44, 46)  # left, top, right, bottom


def button_base(col, w=BTN_W, h=BTN_H, lip=BTN_LIP, r=None):
    surf, ctx = px_canvas(w, h)
    r = r if r is not None else (h - lip) / 2 - 6
    rounded_rect(ctx, 3, 3 + lip, w - 6, h - 6 - lip, r)
    paint_path(ctx, darker(col, 0.35), darker(col, 0.6), 3)
    rounded_rect(ctx, 3, 3, w - 6, h - 6 - lip, r)
    paint_path(ctx, vertical(3, h - lip, [(0, lighter(col, 0.25)), (1, col)]),
               darker(col, 0.6), 3)
    # gloss band in the upper half
    rounded_rect(ctx, 12, 8, w - 24, (h - lip) * 0.36, min(r, (h - lip) * 0.18))
    paint_path(ctx, (1, 1, 1, 0.28))
    return surf


def round_base(col, size=128, lip=8):
    surf, ctx = px_canvas(size, size)
    r = (size - 8 - lip) / 2
    circle(ctx, size / 2, 4 + r + lip, r)
    paint_path(ctx, darker(col, 0.35), darker(col, 0.6), 3)
    circle(ctx, size / 2, 4 + r, r)
    paint_path(ctx, vertical(4, 4 + 2 * r, [(0, lighter(col, 0.25)), (1, col)]),
               darker(col, 0.6), 3)
    ellipse(ctx, size / 2, 4 + r * 0.55, r * 0.62, r * 0.32)
    paint_path(ctx, (1, 1, 1, 0.25))
    return surf


# --- coins --------------------------------------------------------------------------------
def coin(ctx, cx, cy, r, tilt=1.0):
    """A gold coin with a rim and an embossed leaf; tilt < 1 squashes it vertically."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(1, tilt)
    edge = rgb('#d98a00')
    circle(ctx, 0, r * 0.12 / max(tilt, 0.3), r)
    paint_path(ctx, edge, darker(edge, 0.5), max(1.5, r * 0.09))
    circle(ctx, 0, 0, r)
    paint_path(ctx, volume(0, 0, r, GOLD, 0.5, 0.15), darker(edge, 0.5), max(1.5, r * 0.09))
    circle(ctx, 0, 0, r * 0.72)
    paint_path(ctx, None, darker(GOLD, 0.2), max(1, r * 0.08))
    # embossed leaf
    ctx.save()
    ctx.rotate(math.radians(-35))
    bezier_path(ctx, (0, -r * 0.48), [(r * 0.36, -r * 0.2, r * 0.36, r * 0.2, 0, r * 0.48),
                                     (-r * 0.36, r * 0.2, -r * 0.36, -r * 0.2, 0, -r * 0.48)])
    paint_path(ctx, darker(GOLD, 0.12), darker(GOLD, 0.32), max(1, r * 0.06))
    ctx.move_to(0, -r * 0.4)
    ctx.line_to(0, r * 0.4)
    ctx.set_source_rgba(*darker(GOLD, 0.32))
    ctx.set_line_width(max(1, r * 0.05))
    ctx.stroke()
    ctx.restore()
    ctx.restore()
    highlight(ctx, cx - r * 0.38, cy - r * 0.38 * tilt, r * 0.16, r * 0.3 * tilt, -35, 0.7)


def render_coin(size=96):
    surf, ctx = canvas(size, size)
    coin(ctx, 50, 48, 42)
    return surf


def render_coin_pack(level, size=160):
    surf, ctx = canvas(size, size)
    if level == 1:
        coin(ctx, 36, 60, 24)
        coin(ctx, 62, 48, 26)
    elif level == 2:
        for k in range(4):
            coin(ctx, 40, 78 - k * 11, 26, 0.42)
        coin(ctx, 70, 66, 22)
    elif level == 3:
        for (x, y) in [(26, 76), (50, 78), (74, 76), (38, 58), (62, 58), (50, 40)]:
            coin(ctx, x, y, 19)
    else:
        # a sack of coins
        sack = rgb('#b0764a')
        bezier_path(ctx, (38, 30), [(20, 44, 10, 64, 14, 80), (18, 94, 82, 94, 86, 80),
                                    (90, 64, 80, 44, 62, 30)])
        paint_path(ctx, volume(46, 62, 44, sack, 0.35, 0.25), INK, 3)
        bezier_path(ctx, (36, 30), [(42, 18), (50, 26), (58, 18), (64, 30)])
        paint_path(ctx, lighter(sack, 0.1), INK, 3)
        rounded_rect(ctx, 34, 27, 32, 8, 4)
        paint_path(ctx, rgb('#e74c3c'), INK, 2.5)
        coin(ctx, 50, 64, 17)
        for (x, y) in [(22, 86), (78, 86), (50, 90)]:
            coin(ctx, x, y, 12)
    surf.flush()
    return drop_shadow(surf, 0, size // 60, size // 60, 0.3)


# --- stars --------------------------------------------------------------------------------
def star(ctx, cx, cy, r, lit=True):
    body = GOLD if lit else rgb('#7d8595')
    line = rgb('#b86b00') if lit else rgb('#4a5060')
    star_path(ctx, cx, cy + r * 0.06, r, r * 0.5, 5, -90)
    ctx.set_line_width(r * 0.22)
    ctx.set_source_rgba(*line)
    ctx.stroke_preserve()
    ctx.set_source(volume(cx, cy, r, body, 0.5, 0.15))
    ctx.fill()
    if lit:
        star_path(ctx, cx, cy + r * 0.06, r * 0.55, r * 0.28, 5, -90)
        paint_path(ctx, (1, 1, 1, 0.35))
    else:
        star_path(ctx, cx, cy + r * 0.06, r * 0.55, r * 0.28, 5, -90)
        paint_path(ctx, (0, 0, 0, 0.12))


def render_star(lit, size=96):
    surf, ctx = canvas(size, size)
    star(ctx, 50, 50, 42, lit)
    return surf


STARBAR_BG = (624, 64)
STARBAR_BG_INSETS = (32, 28, 32, 28)
STARBAR_FILL = (573, 40)


def render_starbar_bg():
    w, h = STARBAR_BG
    surf, ctx = px_canvas(w, h)
    rounded_rect(ctx, 2, 2, w - 4, h - 4, (h - 4) / 2)
    paint_path(ctx, rgb('#5a3a6e'), rgb('#2d1c3a'), 3)
    rounded_rect(ctx, 8, 8, w - 16, h - 16, (h - 16) / 2)
    paint_path(ctx, rgb('#3a2648'))
    return surf


def render_starbar_fill():
    w, h = STARBAR_FILL
    surf, ctx = px_canvas(w, h)
    rounded_rect(ctx, 0, 0, w, h, h / 2)
    paint_path(ctx, vertical(0, h, [(0, rgb('#fff07a')), (0.5, rgb('#ffc531')),
                                    (1, rgb('#f29a12'))]))
    rounded_rect(ctx, 10, 5, w - 20, h * 0.28, h * 0.14)
    paint_path(ctx, (1, 1, 1, 0.45))
    return surf


# --- boosters -----------------------------------------------------------------------------
def booster_undo(ctx):
    col = rgb('#ffb020')
    for (w, c) in [(23, INK), (15, col)]:
        ctx.new_sub_path()
        ctx.arc(54, 56, 30, math.radians(185), math.radians(120))
        ctx.set_source_rgba(*c)
        ctx.set_line_width(w)
        ctx.stroke()
    bezier_path(ctx, (5, 48), [(43, 48), (24, 78)])
    paint_path(ctx, col, INK, 3.5)


def booster_hint(ctx):
    glass = rgb('#ffe14a')
    g = cairo.RadialGradient(50, 40, 4, 50, 40, 46)
    g.add_color_stop_rgba(0, 1, 0.95, 0.5, 0.7)
    g.add_color_stop_rgba(1, 1, 0.95, 0.5, 0)
    ctx.set_source(g)
    ctx.arc(50, 40, 46, 0, 2 * math.pi)
    ctx.fill()
    bezier_path(ctx, (36, 66), [(36, 56, 22, 50, 22, 36), (22, 20, 36, 10, 50, 10),
                                (64, 10, 78, 20, 78, 36), (78, 50, 64, 56, 64, 66)])
    paint_path(ctx, volume(50, 36, 30, glass, 0.6, 0.1), INK, 3.5)
    for k in range(3):
        rounded_rect(ctx, 36, 66 + k * 8, 28, 7, 3.5)
        paint_path(ctx, rgb('#a0a8b8') if k % 2 == 0 else rgb('#c8ced8'), INK, 2.5)
    ctx.move_to(42, 50)
    ctx.curve_to(44, 40, 56, 40, 58, 50)
    ctx.set_source_rgba(*rgb('#e08a00'))
    ctx.set_line_width(3)
    ctx.stroke()
    highlight(ctx, 38, 28, 5, 8, -30, 0.8)


def booster_shuffle(ctx):
    col = rgb('#3ad07a')
    for (pts, head) in [([(10, 70), (36, 70, 50, 30, 76, 30)], (76, 18, 94, 30, 76, 42)),
                        ([(10, 30), (36, 30, 50, 70, 76, 70)], (76, 58, 94, 70, 76, 82))]:
        for (w, c) in [(19, INK), (12, col)]:
            ctx.move_to(*pts[0])
            ctx.curve_to(*pts[1])
            ctx.set_source_rgba(*c)
            ctx.set_line_width(w)
            ctx.stroke()
        bezier_path(ctx, head[0:2], [head[2:4], head[4:6]])
        paint_path(ctx, col, INK, 3.5)


BOOSTERS = {'undo': booster_undo, 'hint': booster_hint, 'shuffle': booster_shuffle}


def render_booster(draw, size=128):
    surf, ctx = canvas(size, size)
    ctx.translate(50, 50)
    ctx.scale(0.86, 0.86)
    ctx.translate(-50, -50)
    draw(ctx)
    surf.flush()
    return drop_shadow(surf, 0, size // 48, size // 48, 0.3)


def render_booster_button(size=160):
    """The booster button's face: a violet rounded square with a lip."""
    col = rgb('#7b5ce0')
    surf, ctx = px_canvas(size, size)
    lip = 10
    rounded_rect(ctx, 4, 4 + lip, size - 8, size - 8 - lip, 34)
    paint_path(ctx, darker(col, 0.4), darker(col, 0.65), 3)
    rounded_rect(ctx, 4, 4, size - 8, size - 8 - lip, 34)
    paint_path(ctx, vertical(4, size - lip, [(0, lighter(col, 0.3)), (1, col)]),
               darker(col, 0.65), 3)
    rounded_rect(ctx, 14, 10, size - 28, 36, 18)
    paint_path(ctx, (1, 1, 1, 0.2))
    return surf


def render_badge(kind, size=56):
    surf, ctx = canvas(size, size)
    col = rgb('#f0384a') if kind == 'count' else rgb('#34c759')
    circle(ctx, 50, 50, 44)
    paint_path(ctx, volume(50, 50, 44, col, 0.3, 0.15), (1, 1, 1, 1), 8)
    circle(ctx, 50, 50, 48)
    paint_path(ctx, None, with_alpha(darker(col, 0.6), 0.8), 2.5)
    if kind == 'plus':
        rounded_rect(ctx, 42, 22, 16, 56, 7)
        rounded_rect(ctx, 22, 42, 56, 16, 7)
        paint_path(ctx, (1, 1, 1, 1))
    return surf


def render_lock(size=72):
    surf, ctx = canvas(size, size)
    body = rgb('#ffb627')
    for (w, c) in [(16, INK), (10, rgb('#b8c0cc'))]:
        ctx.new_sub_path()
        ctx.arc_negative(50, 44, 20, 0, math.pi)
        ctx.line_to(30, 50)
        ctx.move_to(70, 44)
        ctx.line_to(70, 50)
        ctx.set_source_rgba(*c)
        ctx.set_line_width(w)
        ctx.stroke()
    rounded_rect(ctx, 18, 44, 64, 48, 12)
    paint_path(ctx, volume(50, 64, 36, body, 0.45, 0.2), INK, 4)
    circle(ctx, 50, 63, 7)
    paint_path(ctx, INK)
    rounded_rect(ctx, 47, 64, 6, 16, 3)
    paint_path(ctx, INK)
    return surf


# --- chest, rays ---------------------------------------------------------------------------
def chest_body(ctx):
    wood = rgb('#c0703a')
    band = rgb('#ffc531')
    rounded_rect(ctx, 12, 48, 76, 42, 6)
    paint_path(ctx, vertical(48, 90, [(0, lighter(wood, 0.15)), (1, darker(wood, 0.15))]),
               INK, 3.5)
    for x in (22, 70):
        ctx.rectangle(x, 48, 8, 42)
        paint_path(ctx, band, INK, 2.5)
    ctx.rectangle(12, 48, 76, 7)
    paint_path(ctx, band, INK, 2.5)


def render_chest(open_, size=256):
    surf, ctx = canvas(size, size)
    wood = rgb('#c0703a')
    band = rgb('#ffc531')
    if open_:
        # lid thrown back, treasure glowing inside
        g = cairo.RadialGradient(50, 44, 2, 50, 44, 40)
        g.add_color_stop_rgba(0, 1, 1, 0.8, 1)
        g.add_color_stop_rgba(1, 1, 0.85, 0.3, 0)
        ctx.set_source(g)
        ctx.arc(50, 44, 40, 0, 2 * math.pi)
        ctx.fill()
        bezier_path(ctx, (14, 40), [(12, 8, 88, 8, 86, 40), (74, 34, 26, 34, 14, 40)])
        paint_path(ctx, darker(wood, 0.25), INK, 3.5)
        ellipse(ctx, 50, 49, 36, 7)
        paint_path(ctx, rgb('#5a2e14'), INK, 3)
        for (x, y) in [(34, 46), (50, 44), (64, 46), (42, 42), (58, 42)]:
            coin(ctx, x, y, 7)
        chest_body(ctx)
        circle(ctx, 50, 60, 6)
        paint_path(ctx, band, INK, 2.5)
    else:
        chest_body(ctx)
        bezier_path(ctx, (10, 50), [(10, 24, 90, 24, 90, 50)])
        paint_path(ctx, vertical(24, 50, [(0, lighter(wood, 0.3)), (1, wood)]), INK, 3.5)
        for x in (22, 70):
            ctx.save()
            bezier_path(ctx, (10, 50), [(10, 24, 90, 24, 90, 50)])
            ctx.clip()
            ctx.rectangle(x, 20, 8, 32)
            paint_path(ctx, band, INK, 2.5)
            ctx.restore()
        bezier_path(ctx, (10, 50), [(10, 24, 90, 24, 90, 50)])
        paint_path(ctx, None, INK, 3.5)
        rounded_rect(ctx, 42, 44, 16, 18, 4)
        paint_path(ctx, band, INK, 2.5)
        circle(ctx, 50, 52, 2.5)
        paint_path(ctx, INK)
    surf.flush()
    return drop_shadow(surf, 0, size // 60, size // 50, 0.35)


def render_rays(size=320, count=12):
    surf, ctx = px_canvas(size, size)
    c = size / 2
    for k in range(count):
        a = k * 2 * math.pi / count
        ctx.move_to(c, c)
        ctx.arc(c, c, c, a - 0.13, a + 0.13)
        ctx.close_path()
    g = cairo.RadialGradient(c, c, 0, c, c, c)
    g.add_color_stop_rgba(0, 1, 0.98, 0.8, 0.95)
    g.add_color_stop_rgba(0.5, 1, 0.9, 0.5, 0.45)
    g.add_color_stop_rgba(1, 1, 0.9, 0.5, 0)
    ctx.set_source(g)
    ctx.fill()
    g = cairo.RadialGradient(c, c, 0, c, c, c * 0.45)
    g.add_color_stop_rgba(0, 1, 1, 0.9, 0.8)
    g.add_color_stop_rgba(1, 1, 1, 0.9, 0)
    ctx.set_source(g)
    ctx.arc(c, c, c * 0.45, 0, 2 * math.pi)
    ctx.fill()
    return surf


# --- spin wheel ---------------------------------------------------------------------------
WHEEL_COLOURS = ['#ff5d5d', '#ffb020', '#ffe14a', '#5fd068', '#3ac6d8', '#4a8cf0',
                 '#9b6df0', '#f06ac8', '#ff8a3a', '#8ad04a']


def render_wheel(size=512):
    """Ten places; place k is centred 36·k degrees clockwise from the top."""
    surf, ctx = px_canvas(size, size)
    c = size / 2
    ctx.scale(size / 640, size / 640)
    size = 640
    c = size / 2
    R = c - 6
    circle(ctx, c, c, R)
    paint_path(ctx, vertical(0, size, [(0, rgb('#ffd166')), (1, rgb('#e08a00'))]), INK, 5)
    r = R - 34
    for k in range(10):
        mid = math.radians(-90 + 36 * k)
        ctx.move_to(c, c)
        ctx.arc(c, c, r, mid - math.radians(18), mid + math.radians(18))
        ctx.close_path()
        col = rgb(WHEEL_COLOURS[k])
        g = cairo.RadialGradient(c, c, r * 0.1, c, c, r)
        g.add_color_stop_rgba(0, *lighter(col, 0.45))
        g.add_color_stop_rgba(1, *col)
        ctx.set_source(g)
        ctx.fill_preserve()
        ctx.set_source_rgba(1, 1, 1, 0.9)
        ctx.set_line_width(4)
        ctx.stroke()
    circle(ctx, c, c, r)
    paint_path(ctx, None, INK, 4)
    for k in range(20):
        a = math.radians(-90 + 18 * k)
        x, y = c + (R - 17) * math.cos(a), c + (R - 17) * math.sin(a)
        circle(ctx, x, y, 7)
        paint_path(ctx, rgb('#fffbe0') if k % 2 == 0 else rgb('#fff0a0'), INK, 2)
    return surf


def render_wheel_hub(size=160):
    surf, ctx = canvas(size, size)
    circle(ctx, 50, 50, 44)
    paint_path(ctx, volume(50, 50, 44, GOLD, 0.5, 0.25), INK, 4)
    circle(ctx, 50, 50, 32)
    paint_path(ctx, None, darker(GOLD, 0.25), 3)
    star(ctx, 50, 50, 20, True)
    return surf


def render_wheel_pointer(w=96, h=128):
    surf, ctx = canvas(w, h, 100, 100 * h / w)
    red = rgb('#f0384a')
    bezier_path(ctx, (50, 128), [(18, 70, 10, 58, 10, 42), (10, 18, 28, 6, 50, 6),
                                 (72, 6, 90, 18, 90, 42), (90, 58, 82, 70, 50, 128)])
    paint_path(ctx, volume(50, 42, 44, red, 0.4, 0.25), INK, 5)
    circle(ctx, 50, 42, 14)
    paint_path(ctx, volume(50, 42, 14, GOLD, 0.5, 0.2), INK, 3)
    surf.flush()
    return drop_shadow(surf, 0, 3, 3, 0.35)


# --- rewards -------------------------------------------------------------------------------
def render_reward(kind, size=160):
    surf, ctx = canvas(size, size)
    g = cairo.RadialGradient(50, 50, 4, 50, 50, 48)
    g.add_color_stop_rgba(0, 1, 1, 0.85, 0.95)
    g.add_color_stop_rgba(0.7, 1, 0.9, 0.55, 0.55)
    g.add_color_stop_rgba(1, 1, 0.9, 0.55, 0)
    ctx.set_source(g)
    ctx.arc(50, 50, 48, 0, 2 * math.pi)
    ctx.fill()
    if kind == 'coin':
        for k in range(3):
            coin(ctx, 42, 70 - k * 10, 24, 0.42)
        coin(ctx, 62, 52, 24)
    else:
        ctx.save()
        ctx.translate(50, 50)
        ctx.scale(0.78, 0.78)
        ctx.translate(-50, -50)
        BOOSTERS[kind](ctx)
        ctx.restore()
    surf.flush()
    return drop_shadow(surf, 0, size // 64, size // 64, 0.25)


def render_spin_icon(size=128):
    """The wheel in small, for the play screen's spin button."""
    wheel = render_wheel(size * 4)
    surf, ctx = px_canvas(size, size)
    ctx.scale(0.25, 0.25)
    ctx.set_source_surface(wheel, 0, 0)
    ctx.paint()
    return surf


def render_gift(size=160):
    surf, ctx = canvas(size, size)
    box, rib = rgb('#ff5d8f'), rgb('#ffd23f')
    rounded_rect(ctx, 16, 44, 68, 46, 6)
    paint_path(ctx, volume(50, 60, 46, box, 0.3, 0.2), INK, 3.5)
    rounded_rect(ctx, 10, 32, 80, 16, 5)
    paint_path(ctx, lighter(box, 0.15), INK, 3.5)
    ctx.rectangle(44, 32, 12, 58)
    paint_path(ctx, rib, INK, 3)
    for s in (-1, 1):
        bezier_path(ctx, (50, 32), [(50 + s * 30, 4, 50 + s * 40, 28, 50, 32)])
        paint_path(ctx, rib, INK, 3)
    return surf


# --- panels and small frames ----------------------------------------------------------------
def render_panel(size=192):
    surf, ctx = px_canvas(size, size)
    lip = 10
    rounded_rect(ctx, 4, 4 + lip, size - 8, size - 8 - lip, 44)
    paint_path(ctx, rgb('#b06a2a'), INK, 4)
    rounded_rect(ctx, 4, 4, size - 8, size - 8 - lip, 44)
    paint_path(ctx, rgb('#f3a94a'), INK, 4)
    rounded_rect(ctx, 18, 18, size - 36, size - 36 - lip, 32)
    paint_path(ctx, CREAM, rgb('#c98a3e'), 3)
    return surf


PANEL_INSETS = (56, 56, 56, 66)


def render_header(w=384, h=112):
    surf, ctx = px_canvas(w, h)
    col = rgb('#e8453c')
    rounded_rect(ctx, 4, 12, w - 8, h - 16, 30)
    paint_path(ctx, darker(col, 0.35), INK, 4)
    rounded_rect(ctx, 4, 4, w - 8, h - 18, 30)
    paint_path(ctx, vertical(4, h - 14, [(0, lighter(col, 0.2)), (1, col)]), INK, 4)
    rounded_rect(ctx, 16, 10, w - 32, 22, 11)
    paint_path(ctx, (1, 1, 1, 0.25))
    return surf


HEADER_INSETS = (48, 40, 48, 48)


def render_inner(size=96):
    surf, ctx = px_canvas(size, size)
    rounded_rect(ctx, 2, 2, size - 4, size - 4, 24)
    paint_path(ctx, rgb('#f4e3c2'), rgb('#d4ac72'), 3)
    return surf


def render_pill(w, h, fill, line, alpha=1.0):
    surf, ctx = px_canvas(w, h)
    rounded_rect(ctx, 2, 2, w - 4, h - 4, (h - 4) / 2)
    paint_path(ctx, with_alpha(fill, alpha), line, 3 if line else 0)
    return surf


def render_card(size=192):
    surf, ctx = px_canvas(size, size)
    rounded_rect(ctx, 3, 7, size - 6, size - 10, 28)
    paint_path(ctx, rgb('#e2c89a'))
    rounded_rect(ctx, 3, 3, size - 6, size - 10, 28)
    paint_path(ctx, rgb('#fffaf0'), rgb('#d4ac72'), 3)
    return surf


def render_carousel_card(size=192):
    """A carousel item's card: the shop card's cream face on a leaf-green lip."""
    surf, ctx = px_canvas(size, size)
    col = BUTTON_COLOURS['green']
    rounded_rect(ctx, 3, 9, size - 6, size - 12, 30)
    paint_path(ctx, darker(col, 0.35), INK, 3)
    rounded_rect(ctx, 3, 3, size - 6, size - 12, 30)
    paint_path(ctx, vertical(3, size - 9, [(0, rgb('#fffdf6')), (1, CREAM)]), darker(col, 0.5), 3)
    rounded_rect(ctx, 14, 10, size - 28, 22, 11)
    paint_path(ctx, (1, 1, 1, 0.55))
    return surf


def render_carousel_focus(size=192):
    """The frame that marks a carousel's target place: a gold ring with a soft glow."""
    surf, ctx = px_canvas(size, size)
    for k, alpha in ((10, 0.10), (7, 0.18), (4, 0.30)):
        rounded_rect(ctx, 12 - k, 12 - k, size - 24 + 2 * k, size - 24 + 2 * k, 34 + k)
        ctx.set_source_rgba(GOLD[0], GOLD[1], GOLD[2], alpha)
        ctx.set_line_width(4)
        ctx.stroke()
    rounded_rect(ctx, 12, 12, size - 24, size - 24, 34)
    ctx.set_source_rgba(*darker(GOLD, 0.35))
    ctx.set_line_width(9)
    ctx.stroke_preserve()
    ctx.set_source_rgba(*GOLD)
    ctx.set_line_width(5)
    ctx.stroke()
    return surf


def render_level_cell(state, size=160):
    col = {'open': rgb('#5cc0f5'), 'locked': rgb('#9aa1ad'), 'current': rgb('#ff9f1c')}[state]
    surf, ctx = px_canvas(size, size)
    lip = 10
    if state == 'current':
        g = cairo.RadialGradient(size / 2, size / 2, 10, size / 2, size / 2, size / 2)
        g.add_color_stop_rgba(0, 1, 0.95, 0.5, 0.9)
        g.add_color_stop_rgba(1, 1, 0.95, 0.5, 0)
        ctx.set_source(g)
        ctx.paint()
    m = 12
    rounded_rect(ctx, m, m + lip, size - 2 * m, size - 2 * m - lip, 28)
    paint_path(ctx, darker(col, 0.35), darker(col, 0.6), 3)
    rounded_rect(ctx, m, m, size - 2 * m, size - 2 * m - lip, 28)
    paint_path(ctx, vertical(m, size - m, [(0, lighter(col, 0.3)), (1, col)]),
               darker(col, 0.6), 3 if state != 'current' else 5)
    rounded_rect(ctx, m + 10, m + 6, size - 2 * m - 20, 26, 13)
    paint_path(ctx, (1, 1, 1, 0.25))
    return surf


LOADING_BG = (400, 48)
LOADING_FILL = (384, 32)


def render_loading(fill):
    w, h = LOADING_FILL if fill else LOADING_BG
    surf, ctx = px_canvas(w, h)
    rounded_rect(ctx, 0 if fill else 2, 0 if fill else 2, w - (0 if fill else 4),
                 h - (0 if fill else 4), h / 2 - (0 if fill else 2))
    if fill:
        paint_path(ctx, vertical(0, h, [(0, rgb('#9cf07a')), (1, rgb('#3fb83f'))]))
        rounded_rect(ctx, 8, 4, w - 16, h * 0.3, h * 0.15)
        paint_path(ctx, (1, 1, 1, 0.4))
    else:
        paint_path(ctx, rgb('#2d1c3a', 0.85), rgb('#ffffff', 0.9), 3)
    return surf


# --- particles -----------------------------------------------------------------------------
def render_particle(kind):
    if kind == 'confetti':
        surf, ctx = px_canvas(24, 40)
        rounded_rect(ctx, 1, 1, 22, 38, 5)
        paint_path(ctx, (1, 1, 1, 1))
    elif kind == 'star':
        surf, ctx = canvas(64, 64)
        g = cairo.RadialGradient(50, 50, 2, 50, 50, 50)
        g.add_color_stop_rgba(0, 1, 0.95, 0.6, 0.8)
        g.add_color_stop_rgba(1, 1, 0.95, 0.6, 0)
        ctx.set_source(g)
        ctx.paint()
        star(ctx, 50, 50, 30, True)
    elif kind == 'sparkle':
        surf, ctx = canvas(64, 64)
        bezier_path(ctx, (50, 2), [(54, 46, 54, 46, 98, 50), (54, 54, 54, 54, 50, 98),
                                   (46, 54, 46, 54, 2, 50), (46, 46, 46, 46, 50, 2)])
        paint_path(ctx, (1, 1, 1, 1))
        g = cairo.RadialGradient(50, 50, 0, 50, 50, 30)
        g.add_color_stop_rgba(0, 1, 1, 1, 0.9)
        g.add_color_stop_rgba(1, 1, 1, 1, 0)
        ctx.set_source(g)
        ctx.arc(50, 50, 30, 0, 2 * math.pi)
        ctx.fill()
    else:  # soft dot
        surf, ctx = canvas(32, 32)
        g = cairo.RadialGradient(50, 50, 0, 50, 50, 50)
        g.add_color_stop_rgba(0, 1, 1, 1, 1)
        g.add_color_stop_rgba(0.4, 1, 1, 1, 0.8)
        g.add_color_stop_rgba(1, 1, 1, 1, 0)
        ctx.set_source(g)
        ctx.paint()
    return surf


# --- tutorial hands ---------------------------------------------------------------------------
HAND_SIZE = 256


def hand_parts(ctx):
    """A glove hand pointing up with the index fingertip at (0, 0); returns part builders."""
    return [
        lambda: rounded_rect(ctx, -13, -2, 26, 86, 13),          # index finger
        lambda: circle(ctx, 24, 66, 13),                         # curled fingers (knuckles)
        lambda: circle(ctx, 44, 74, 12),
        lambda: circle(ctx, 58, 88, 11),
        lambda: bezier_path(ctx, (-13, 56), [(-16, 92), (-8, 124, 20, 136, 44, 128),
                                             (62, 120, 70, 104, 66, 88), (40, 56)]),  # palm
        lambda: ellipse(ctx, -20, 88, 11, 26, 28),               # thumb
        lambda: rounded_rect(ctx, 4, 122, 52, 26, 8),            # cuff
    ]


def render_hand(angle, ring=True):
    s = HAND_SIZE
    surf, ctx = px_canvas(s, s)
    c = s / 2
    if ring:
        for (r, a) in [(22, 0.9), (34, 0.45)]:
            circle(ctx, c, c, r)
            paint_path(ctx, None, (1, 1, 1, a), 5)
    ctx.translate(c, c)
    ctx.rotate(math.radians(angle))
    ctx.scale(0.7, 0.7)
    parts = hand_parts(ctx)
    for build in parts:          # one outline for the whole silhouette
        build()
        paint_path(ctx, None, INK, 11)
    for i, build in enumerate(parts):
        build()
        paint_path(ctx, rgb('#dfe6f0') if i == 6 else (1, 1, 1, 1))
    ctx.move_to(-6, 62)
    ctx.curve_to(0, 66, 8, 66, 12, 62)
    ctx.set_source_rgba(*with_alpha(INK, 0.5))
    ctx.set_line_width(3)
    ctx.stroke()
    surf.flush()
    return drop_shadow(surf, 4, 6, 5, 0.3)


# --- logo and app icons -----------------------------------------------------------------------
TITLE_FONT = 'Comfortaa'


def fruit_on_tile(ctx, draw, x, y, size, angle):
    """A small tile with a fruit on it, drawn with the board's tile look."""
    import board
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(math.radians(angle))
    ctx.scale(size / board.TILE, size / board.TILE)
    ctx.translate(-board.TILE / 2, -board.TILE / 2)
    board.tile(ctx)
    ctx.translate(20, 14)
    ctx.scale(1.2, 1.2)
    ctx.translate(50, 50)
    ctx.scale(0.9, 0.9)
    ctx.translate(-50, -50)
    draw(ctx)
    ctx.restore()


def title_text(ctx, text, size, cx, cy, fill_stops):
    text_path(ctx, text, TITLE_FONT, size, cx, cy)
    ctx.set_line_width(size * 0.26)
    ctx.set_source_rgba(*INK)
    ctx.stroke_preserve()
    ctx.set_line_width(size * 0.12)
    ctx.set_source_rgba(1, 1, 1, 1)
    ctx.stroke_preserve()
    xb, yb, tw, th = ctx.fill_extents()
    ctx.set_source(vertical(yb, th, fill_stops))
    ctx.fill()


def render_logo(w=640, h=320):
    surf, ctx = px_canvas(w, h)
    s = w / 800
    ctx.scale(s, s)
    fruit_on_tile(ctx, fruits.apple, 190, 112, 140, -12)
    fruit_on_tile(ctx, fruits.cherries, 612, 108, 124, 10)
    title_text(ctx, 'Tile', 124, 400, 112, [(0, rgb('#ffe36a')), (1, rgb('#ff9f1c'))])
    title_text(ctx, 'Orchard', 136, 400, 274, [(0, rgb('#b8f060')), (1, rgb('#3fb83f'))])
    surf.flush()
    return drop_shadow(surf, 0, 8, 6, 0.3)


def render_app_icon(size):
    """Full-bleed square (no transparency), content inside the central 70 % so it also
    survives a maskable crop."""
    surf, ctx = canvas(size, size)
    ctx.rectangle(0, 0, 100, 100)
    paint_path(ctx, vertical(0, 100, [(0, rgb('#8fd3f0')), (0.55, rgb('#bfe8a0')),
                                      (1, rgb('#5fb845'))]))
    fruit_on_tile(ctx, fruits.cherries, 62, 40, 34, 12)
    fruit_on_tile(ctx, fruits.apple, 44, 56, 46, -8)
    return surf


# Output file (relative to assets/) -> (builder, 9-slice insets or None, purpose).
def assets():
    a = {}
    for name, col in BUTTON_COLOURS.items():
        a[f'UI/buttons/btn_{name}.png'] = (lambda c=col: button_base(c), BTN_INSETS,
                                           f'{name} button base (text drawn by the game)')
    for name in ('green', 'blue', 'orange', 'red'):
        a[f'UI/buttons/btn_round_{name}.png'] = (lambda c=BUTTON_COLOURS[name]: round_base(c),
                                                 None, f'{name} round base for icon buttons')
    for name, draw in BOOSTERS.items():
        a[f'UI/boosters/booster_{name}.png'] = (lambda d=draw: render_booster(d), None,
                                                f'{name} booster icon')
    a['UI/boosters/booster_button.png'] = (render_booster_button, None, 'booster button face')
    a['UI/boosters/badge_count.png'] = (lambda: render_badge('count'), None,
                                        'count badge backdrop (number drawn by the game)')
    a['UI/boosters/badge_plus.png'] = (lambda: render_badge('plus'), None,
                                       'plus badge shown at count 0')
    a['UI/boosters/lock.png'] = (render_lock, None, 'lock mark of a locked booster or level')
    a['UI/coins/coin.png'] = (render_coin, None, 'coin icon')
    for k in range(1, 5):
        a[f'UI/coins/coin_pack_{k}.png'] = (lambda k=k: render_coin_pack(k), None,
                                            f'coin pack icon, size {k} of 4')
    a['UI/coins/gift.png'] = (render_gift, None, 'daily free coin gift')
    a['UI/stars/star_on.png'] = (lambda: render_star(True), None, 'lit star')
    a['UI/stars/star_off.png'] = (lambda: render_star(False), None, 'dark (lost) star')
    a['UI/stars/starbar_bg.png'] = (render_starbar_bg, STARBAR_BG_INSETS, 'star bar track')
    a['UI/stars/starbar_fill.png'] = (render_starbar_fill, None,
                                      'star bar fill, drawn with a horizontal fill amount')
    a['UI/chest/chest_closed.png'] = (lambda: render_chest(False), None, 'closed star chest')
    a['UI/chest/chest_open.png'] = (lambda: render_chest(True), None, 'open star chest')
    a['UI/chest/light_rays.png'] = (render_rays, None, 'turning light rays behind rewards')
    a['UI/wheel/wheel.png'] = (render_wheel, None, 'spin wheel, ten places')
    a['UI/wheel/wheel_hub.png'] = (render_wheel_hub, None, 'wheel centre cap (does not turn)')
    a['UI/wheel/wheel_pointer.png'] = (render_wheel_pointer, None, 'wheel pointer, tip down')
    a['UI/wheel/spin_icon.png'] = (render_spin_icon, None, 'spin button icon')
    for kind in ('coin', 'undo', 'hint', 'shuffle'):
        a[f'UI/rewards/reward_{kind}.png'] = (lambda k=kind: render_reward(k), None,
                                              f'reward icon: {kind}')
    a['UI/panels/panel.png'] = (render_panel, PANEL_INSETS, 'popup panel')
    a['UI/panels/panel_header.png'] = (render_header, HEADER_INSETS, 'popup title ribbon')
    a['UI/panels/panel_inner.png'] = (render_inner, (28, 28, 28, 28), 'content well')
    a['UI/panels/notice_bg.png'] = (lambda: render_pill(160, 72, rgb('#2d1c3a'), None, 0.85),
                                    (36, 34, 36, 34), 'floating notice background')
    a['UI/panels/hud_pill.png'] = (
        lambda: render_pill(160, 64, rgb('#3a2648'), rgb('#ffffff', 0.85), 0.75),
        (32, 30, 32, 30), 'counter background (coins, level)')
    a['UI/panels/shop_card.png'] = (render_card, (40, 40, 40, 44), 'shop entry card')
    a['UI/panels/white.png'] = (white, (3, 3, 3, 3), 'plain white, tinted for overlays')
    a['UI/panels/carousel_card.png'] = (render_carousel_card, (40, 40, 40, 44),
                                        'circular list item card')
    a['UI/panels/carousel_focus.png'] = (render_carousel_focus, (48, 48, 48, 48),
                                         'frame marking the circular list\'s target place')
    for state in ('open', 'locked', 'current'):
        a[f'UI/levels/level_{state}.png'] = (lambda s=state: render_level_cell(s), None,
                                             f'level cell: {state}')
    a['UI/loading/loading_bg.png'] = (lambda: render_loading(False), (24, 22, 24, 22),
                                      'loading bar track')
    a['UI/loading/loading_fill.png'] = (lambda: render_loading(True), (16, 14, 16, 14),
                                        'loading bar fill')
    for kind in ('confetti', 'star', 'sparkle', 'dot'):
        a[f'UI/particles/particle_{kind}.png'] = (lambda k=kind: render_particle(k), None,
                                                  f'particle: {kind}')
    a['UI/logo.png'] = (render_logo, None, 'game logo "Tile Orchard"')
    a['HandGuide.png'] = (lambda: render_hand(-28), None,
                          'tutorial hand over a tile; fingertip at the centre')
    a['HandGuide2.png'] = (lambda: render_hand(200), None,
                           'tutorial hand over a button, from above; fingertip at the centre')
    a['Icons/icon-192.png'] = (lambda: render_app_icon(192), None, 'web app icon')
    a['Icons/icon-512.png'] = (lambda: render_app_icon(512), None, 'web app icon (maskable)')
    a['Icons/favicon-32.png'] = (lambda: render_app_icon(32), None, 'page icon')
    return a


def white():
    surf, ctx = px_canvas(8, 8)
    ctx.rectangle(0, 0, 8, 8)
    paint_path(ctx, (1, 1, 1, 1))
    return surf


def build(assets_dir):
    out = {}
    for rel, (make, insets, purpose) in assets().items():
        save(make(), f'{assets_dir}/{rel}')
        out[rel] = (insets, purpose)
    return out
