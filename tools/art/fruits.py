"""The twenty fruit pictures of the theme `fruits` (Sprite/fruits/<n>.png).

Each picture differs from every other in silhouette and in its main colour, so that no two
read alike on a 60 px tile: see FRUITS for the list, and docs/ART.md for the reasoning.
All are drawn in a 100 x 100 design space with a dark outline of the body's own hue.
"""
import math

from artlib import (OUTLINE, bezier_path, canvas, circle, darker, ellipse, highlight, leaf,
                    lighter, linear, mix, paint_path, rgb, save, star_path, vertical, volume,
                    with_alpha, drop_shadow)

LEAF = rgb('#4caf3c')
LEAF_LINE = darker(LEAF, 0.5)
STEM = rgb('#7a4a22')
STEM_LINE = darker(STEM, 0.45)


def line_of(c):
    return darker(c, 0.55)


def stem(ctx, pts, width=5.0):
    ctx.move_to(*pts[0])
    if len(pts) == 4:
        ctx.curve_to(*pts[1], *pts[2], *pts[3])
    else:
        for p in pts[1:]:
            ctx.line_to(*p)
    ctx.set_source_rgba(*STEM_LINE)
    ctx.set_line_width(width + OUTLINE * 1.2)
    ctx.stroke_preserve()
    ctx.set_source_rgba(*STEM)
    ctx.set_line_width(width)
    ctx.stroke()


def apple(ctx):
    red = rgb('#e3321e')
    stem(ctx, [(50, 32), (50, 22), (53, 14), (57, 9)])
    leaf(ctx, 54, 22, 80, 12, 10, LEAF, LEAF_LINE)
    bezier_path(ctx, (50, 32), [
        (60, 21, 92, 20, 92, 52), (92, 76, 72, 95, 58, 93), (54, 92, 52, 90, 50, 90),
        (48, 90, 46, 92, 42, 93), (28, 95, 8, 76, 8, 52), (8, 20, 40, 21, 50, 32)])
    paint_path(ctx, volume(50, 58, 44, red), line_of(red))
    highlight(ctx, 29, 46, 7, 13, 20)


def banana(ctx):
    yel = rgb('#ffc823')
    bezier_path(ctx, (70, 18), [(86, 14), (88, 24), (101, 58, 74, 98, 22, 93),
                                (10, 92, 6, 84, 12, 78), (40, 72, 62, 56, 70, 26)])
    paint_path(ctx, linear(30, 50, 80, 80, [(0, lighter(yel, 0.3)), (1, darker(yel, 0.12))]),
               line_of(yel))
    # ridge along the peel
    ctx.move_to(80, 30)
    ctx.curve_to(86, 60, 64, 84, 24, 86)
    ctx.set_source_rgba(*darker(yel, 0.22))
    ctx.set_line_width(2.0)
    ctx.stroke()
    # stem and dark tip
    bezier_path(ctx, (71, 20), [(72, 6), (82, 5), (86, 17)])
    paint_path(ctx, rgb('#8a9a34'), darker(rgb('#8a9a34'), 0.5), OUTLINE * 0.8)
    ellipse(ctx, 12, 84, 4.5, 5)
    paint_path(ctx, rgb('#5b3a1a'))
    highlight(ctx, 60, 62, 5, 16, 40, 0.5)


def grapes(ctx):
    pur = rgb('#8e3fb8')
    stem(ctx, [(50, 26), (50, 16), (53, 10), (58, 6)], 4)
    leaf(ctx, 50, 20, 22, 8, 11, LEAF, LEAF_LINE)
    rows = [(30, [22, 40.5, 59.5, 78]), (47, [31, 50, 69]), (64, [40.5, 59.5]), (81, [50])]
    for y, xs in rows:
        for x in xs:
            circle(ctx, x, y, 10.5)
            paint_path(ctx, volume(x, y, 10.5, pur), line_of(pur), OUTLINE * 0.85)
            highlight(ctx, x - 3.5, y - 4, 2.5, 3.5, -30, 0.6)


def pear(ctx):
    grn = rgb('#b9d23a')
    stem(ctx, [(50, 26), (49, 17), (46, 11), (42, 7)])
    leaf(ctx, 51, 20, 74, 12, 9, LEAF, LEAF_LINE)
    bezier_path(ctx, (50, 22), [
        (60, 22, 63, 34, 65, 44), (68, 56, 85, 62, 83, 77), (81, 91, 65, 95, 50, 95),
        (35, 95, 19, 91, 17, 77), (15, 62, 32, 56, 35, 44), (37, 34, 40, 22, 50, 22)])
    paint_path(ctx, volume(48, 70, 38, grn, 0.4, 0.22), line_of(grn))
    highlight(ctx, 33, 68, 6, 12, 15)


def pineapple(ctx):
    gold = rgb('#f2a52e')
    crown = rgb('#3e9b3a')
    for (x1, y1, w) in [(22, 14, 10), (78, 14, 10), (34, 3, 10), (66, 3, 10), (50, -2, 11)]:
        leaf(ctx, 50, 40, x1, y1, w, crown, darker(crown, 0.5), vein=False)
    ellipse(ctx, 50, 66, 31, 31)
    paint_path(ctx, volume(50, 66, 31, gold, 0.4, 0.25))
    ctx.save()
    ellipse(ctx, 50, 66, 31, 31)
    ctx.clip()
    ctx.set_source_rgba(*darker(gold, 0.4))
    ctx.set_line_width(2.0)
    for k in range(-6, 7):
        ctx.move_to(20 + k * 9, 30)
        ctx.line_to(80 + k * 9, 100)
        ctx.move_to(80 + k * 9, 30)
        ctx.line_to(20 + k * 9, 100)
    ctx.stroke()
    for i in range(-6, 7):
        for j in range(-6, 7):
            x, y = 50 + i * 9, 66 + j * 10.5 + (i % 2) * 5.25
            circle(ctx, x, y, 1.4)
    ctx.set_source_rgba(*rgb('#fff3b0', 0.9))
    ctx.fill()
    ctx.restore()
    ellipse(ctx, 50, 66, 31, 31)
    paint_path(ctx, None, line_of(gold))
    highlight(ctx, 38, 56, 5, 11, 15, 0.45)


def watermelon(ctx):
    rind = rgb('#2e8b3a')
    flesh = rgb('#ff4a64')
    cx, cy, r = 50, 14, 80
    a0, a1 = math.radians(56), math.radians(124)

    def sector(rr):
        ctx.new_sub_path()
        ctx.move_to(cx, cy)
        ctx.arc(cx, cy, rr, a0, a1)
        ctx.close_path()

    sector(r)
    paint_path(ctx, rind, darker(rind, 0.5))
    sector(r - 7)
    paint_path(ctx, rgb('#c6ec9a'))
    sector(r - 11)
    paint_path(ctx, vertical(14, 90, [(0, lighter(flesh, 0.15)), (1, flesh)]))
    for (x, y) in [(50, 40), (40, 58), (60, 58), (30, 74), (50, 74), (70, 74)]:
        ellipse(ctx, x, y, 2.4, 4.0)
        paint_path(ctx, rgb('#2a1a1a'))
        ellipse(ctx, x - 0.8, y - 1.2, 0.7, 1.2)
        paint_path(ctx, rgb('#ffffff', 0.7))
    sector(r)
    paint_path(ctx, None, darker(rind, 0.5))


def strawberry(ctx):
    red = rgb('#f52a4f')
    bezier_path(ctx, (50, 95), [(30, 88, 11, 64, 13, 45), (14, 31, 30, 25, 50, 29),
                                (70, 25, 86, 31, 87, 45), (89, 64, 70, 88, 50, 95)])
    paint_path(ctx, volume(46, 52, 42, red, 0.35, 0.25), line_of(red))
    for j, y in enumerate(range(40, 90, 10)):
        half = 30 - (y - 40) * 0.55
        n = max(1, int(half * 2 / 11) + 1)
        for i in range(n):
            x = 50 - half + (i + 0.5 + (j % 2) * 0.3) * (2 * half / n)
            ellipse(ctx, x, y, 1.6, 2.6)
            paint_path(ctx, rgb('#ffe45c'))
    # calyx: a green star of five leaves and a short stem
    star_path(ctx, 50, 29, 30, 11, 6, -90)
    paint_path(ctx, LEAF, LEAF_LINE, OUTLINE * 0.8)
    stem(ctx, [(50, 24), (51, 14), (54, 8)], 4)
    highlight(ctx, 32, 46, 5, 9, 20, 0.5)


def cherries(ctx):
    red = rgb('#a50e3a')
    ctx.move_to(30, 64)
    ctx.curve_to(34, 44, 48, 22, 60, 12)
    ctx.move_to(70, 60)
    ctx.curve_to(66, 40, 62, 24, 60, 12)
    ctx.set_source_rgba(*rgb('#3d6b1f'))
    ctx.set_line_width(3.5 + OUTLINE)
    ctx.stroke_preserve()
    ctx.set_source_rgba(*rgb('#6aa636'))
    ctx.set_line_width(3.5)
    ctx.stroke()
    leaf(ctx, 60, 13, 86, 12, 10, LEAF, LEAF_LINE)
    for (x, y) in [(30, 72), (70, 68)]:
        circle(ctx, x, y, 19)
        paint_path(ctx, volume(x, y, 19, red, 0.5, 0.3), line_of(red))
        highlight(ctx, x - 7, y - 7, 3.5, 6, -35, 0.65)


def kiwi(ctx):
    skin = rgb('#8a5f38')
    flesh = rgb('#7cc242')
    ellipse(ctx, 52, 53, 42, 36, -18)
    paint_path(ctx, skin, line_of(skin))
    ellipse(ctx, 49, 50, 36, 30, -18)
    paint_path(ctx, volume(49, 50, 36, flesh, 0.35, 0.1))
    ctx.save()
    ctx.translate(49, 50)
    ctx.rotate(math.radians(-18))
    # pale rays and the ring of seeds around a cream heart
    ctx.set_source_rgba(*lighter(flesh, 0.45))
    ctx.set_line_width(1.3)
    for k in range(24):
        a = k * 2 * math.pi / 24
        ctx.move_to(11 * math.cos(a), 9 * math.sin(a))
        ctx.line_to(32 * math.cos(a), 26 * math.sin(a))
    ctx.stroke()
    for k in range(16):
        a = k * 2 * math.pi / 16 + 0.1
        x, y = 16 * math.cos(a), 13 * math.sin(a)
        ellipse(ctx, x, y, 1.5, 3.0, math.degrees(a) + 90)
        paint_path(ctx, rgb('#1d1a14'))
    ellipse(ctx, 0, 0, 9, 7)
    paint_path(ctx, rgb('#f4f0c8'))
    ctx.restore()
    ellipse(ctx, 49, 50, 36, 30, -18)
    paint_path(ctx, None, darker(flesh, 0.35), 1.6)


def orange_slice(ctx):
    rind = rgb('#f57f0d')
    seg = rgb('#ffa83a')
    circle(ctx, 50, 50, 44)
    paint_path(ctx, rind, line_of(rind))
    circle(ctx, 50, 50, 38)
    paint_path(ctx, rgb('#fff4de'))
    n = 10
    for k in range(n):
        a0 = k * 2 * math.pi / n + 0.07
        a1 = (k + 1) * 2 * math.pi / n - 0.07
        ctx.new_sub_path()
        ctx.arc(50, 50, 34, a0, a1)
        ctx.line_to(50 + 5 * math.cos((a0 + a1) / 2), 50 + 5 * math.sin((a0 + a1) / 2))
        ctx.close_path()
        paint_path(ctx, linear(50, 50, 50 + 34 * math.cos(a0), 50 + 34 * math.sin(a0),
                               [(0, lighter(seg, 0.3)), (1, seg)]))
    circle(ctx, 50, 50, 4)
    paint_path(ctx, rgb('#fff4de'))
    highlight(ctx, 34, 32, 8, 5, -40, 0.4)


def blueberries(ctx):
    blue = rgb('#3550c8')
    leaf(ctx, 56, 24, 84, 10, 10, LEAF, LEAF_LINE)
    for (x, y, r) in [(50, 34, 19), (29, 66, 20), (71, 66, 20)]:
        circle(ctx, x, y, r)
        paint_path(ctx, volume(x, y, r, blue, 0.45, 0.35), line_of(blue))
        highlight(ctx, x - r * 0.35, y - r * 0.1, r * 0.18, r * 0.35, 20, 0.5)
        star_path(ctx, x + r * 0.1, y - r * 0.45, r * 0.32, r * 0.14, 5, -90)
        paint_path(ctx, darker(blue, 0.55))


def coconut(ctx):
    shell = rgb('#7a4a2a')
    ctx.save()
    ctx.translate(50, 52)
    ctx.rotate(math.radians(-12))
    bezier_path(ctx, (-42, -6), [(-42, 30, -20, 42, 0, 42), (20, 42, 42, 30, 42, -6)], close=False)
    ctx.curve_to(30, 4, -30, 4, -42, -6)
    ctx.close_path()
    paint_path(ctx, linear(-42, 0, 42, 40, [(0, lighter(shell, 0.2)), (1, darker(shell, 0.2))]),
               line_of(shell))
    ctx.set_source_rgba(*darker(shell, 0.35))
    ctx.set_line_width(1.4)
    for k in range(9):
        x = -34 + k * 8.5
        ctx.move_to(x, 6 + abs(x) * 0.05)
        ctx.line_to(x + 3, 14 + (30 - abs(x)) * 0.5)
    ctx.stroke()
    ellipse(ctx, 0, -6, 42, 12)
    paint_path(ctx, darker(shell, 0.1), line_of(shell))
    ellipse(ctx, 0, -6, 36, 9)
    paint_path(ctx, vertical(-15, 3, [(0, rgb('#ffffff')), (1, rgb('#efe6cf'))]))
    ellipse(ctx, 0, -5, 26, 5.5)
    paint_path(ctx, rgb('#f6f1e2'))
    ctx.restore()


def dragon_fruit(ctx):
    mag = rgb('#e8198b')
    tip = rgb('#8cc63e')

    def scale_leaf(x, y, ang, length, width):
        a = math.radians(ang)
        leaf(ctx, x, y, x + length * math.cos(a), y + length * math.sin(a), width,
             mag, line_of(mag), vein=False)
        tx, ty = x + length * math.cos(a), y + length * math.sin(a)
        circle(ctx, tx, ty, 3.2)
        paint_path(ctx, tip, darker(tip, 0.5), 1.2)

    for (x, y, ang, ln) in [(50, 26, -90, 18), (44, 28, -118, 18), (56, 28, -62, 18),
                            (30, 44, -150, 16), (70, 44, -30, 16), (26, 64, 175, 14),
                            (74, 64, 5, 14)]:
        scale_leaf(x, y, ang, ln, 8)
    ellipse(ctx, 50, 58, 29, 36)
    paint_path(ctx, volume(50, 58, 36, mag, 0.35, 0.25), line_of(mag))
    for (x, y, ang) in [(40, 46, -120), (60, 46, -60), (50, 62, -90), (36, 70, -140),
                        (64, 70, -40), (50, 82, -90)]:
        scale_leaf(x, y, ang, 11, 6)
    highlight(ctx, 38, 52, 4, 9, 15, 0.45)


def avocado(ctx):
    skin = rgb('#2f6b1e')
    flesh = rgb('#d8e77a')
    ctx.save()
    ctx.translate(50, 52)
    ctx.rotate(math.radians(18))
    body = lambda s: bezier_path(ctx, (0, -44 * s), [
        (14 * s, -44 * s, 17 * s, -26 * s, 22 * s, -12 * s),
        (29 * s, 6 * s, 36 * s, 14 * s, 34 * s, 26 * s),
        (31 * s, 42 * s, 14 * s, 46 * s, 0, 46 * s),
        (-14 * s, 46 * s, -31 * s, 42 * s, -34 * s, 26 * s),
        (-36 * s, 14 * s, -29 * s, 6 * s, -22 * s, -12 * s),
        (-17 * s, -26 * s, -14 * s, -44 * s, 0, -44 * s)])
    body(1.0)
    paint_path(ctx, skin, line_of(skin))
    body(0.84)
    g = linear(0, 40, 0, -40, [(0, rgb('#a8cf4a')), (0.5, flesh), (1, rgb('#b7d65a'))])
    paint_path(ctx, g)
    circle(ctx, 0, 16, 16)
    paint_path(ctx, volume(0, 16, 16, rgb('#8b5424'), 0.45, 0.3), darker(rgb('#8b5424'), 0.5))
    highlight(ctx, -5, 10, 4, 6, -30, 0.6)
    ctx.restore()


def eggplant(ctx):
    vio = rgb('#5a237e')
    ctx.save()
    ctx.translate(50, 50)
    ctx.rotate(math.radians(40))
    bezier_path(ctx, (0, -36), [(14, -36, 18, -18, 20, 0), (23, 24, 18, 46, 0, 46),
                                (-18, 46, -23, 24, -20, 0), (-18, -18, -14, -36, 0, -36)])
    paint_path(ctx, linear(-20, 0, 20, 0, [(0, lighter(vio, 0.25)), (0.5, vio),
                                           (1, darker(vio, 0.3))]), line_of(vio))
    highlight(ctx, -9, 8, 3.5, 16, 0, 0.55)
    # green cap and stem
    cap = rgb('#4a9a35')
    bezier_path(ctx, (-16, -26), [(-10, -40), (-4, -30), (0, -42), (4, -30), (10, -40),
                                  (16, -26), (8, -20, -8, -20, -16, -26)])
    paint_path(ctx, cap, darker(cap, 0.5), OUTLINE * 0.8)
    ctx.restore()
    # stem, drawn unrotated so it points up-left out of the cap
    a = math.radians(40)
    sx, sy = 50 + 38 * math.sin(a), 50 - 38 * math.cos(a)
    stem(ctx, [(50 + 30 * math.sin(a), 50 - 30 * math.cos(a)), (sx, sy),
               (sx - 2, sy - 6), (sx - 5, sy - 10)], 5)


def lemon(ctx):
    yel = rgb('#fff03a')
    leaf(ctx, 70, 34, 90, 12, 10, LEAF, LEAF_LINE)
    ctx.save()
    ctx.translate(50, 56)
    ctx.rotate(math.radians(-12))
    bezier_path(ctx, (-46, 0), [(-40, -5), (-36, -36, 36, -36, 40, -5), (46, 0),
                                (40, 5), (36, 36, -36, 36, -40, 5)])
    paint_path(ctx, volume(-4, 0, 40, yel, 0.45, 0.15), darker(rgb('#e0a800'), 0.3))
    for (x, y) in [(-14, 8), (4, 12), (20, 4), (-24, -2), (10, -6), (26, -8)]:
        circle(ctx, x, y, 0.9)
        paint_path(ctx, rgb('#e2c100'))
    highlight(ctx, -12, -13, 16, 5, 0, 0.6)
    ctx.restore()


def pumpkin(ctx):
    org = rgb('#ee5a12')
    stem(ctx, [(50, 30), (50, 22), (52, 14), (58, 10)], 6.5)
    for (x, rx, ry) in [(22, 16, 24), (78, 16, 24), (35, 18, 28), (65, 18, 28), (50, 17, 30)]:
        ellipse(ctx, x, 62, rx, ry)
        paint_path(ctx, volume(x, 58, max(rx, ry), org, 0.4, 0.2), line_of(org))
    highlight(ctx, 44, 50, 3, 11, 8, 0.5)
    # curly tendril
    ctx.move_to(56, 18)
    ctx.curve_to(70, 8, 80, 20, 72, 24)
    ctx.curve_to(66, 27, 66, 18, 72, 17)
    ctx.set_source_rgba(*rgb('#4f8a2a'))
    ctx.set_line_width(2.2)
    ctx.stroke()


def acorn(ctx):
    nut = rgb('#c27a36')
    cap = rgb('#6a4020')
    leaf(ctx, 58, 30, 90, 14, 12, rgb('#6aa83a'), darker(rgb('#6aa83a'), 0.5))
    bezier_path(ctx, (26, 44), [(26, 70, 38, 90, 50, 95), (62, 90, 74, 70, 74, 44)])
    paint_path(ctx, volume(48, 60, 32, nut, 0.45, 0.2), line_of(nut))
    highlight(ctx, 38, 60, 4, 10, 10, 0.6)
    bezier_path(ctx, (20, 46), [(18, 26, 36, 20, 50, 20), (64, 20, 82, 26, 80, 46),
                                (70, 52, 30, 52, 20, 46)])
    paint_path(ctx, linear(0, 20, 0, 50, [(0, lighter(cap, 0.25)), (1, cap)]), line_of(cap))
    ctx.save()
    bezier_path(ctx, (20, 46), [(18, 26, 36, 20, 50, 20), (64, 20, 82, 26, 80, 46),
                                (70, 52, 30, 52, 20, 46)])
    ctx.clip()
    ctx.set_source_rgba(*darker(cap, 0.4))
    ctx.set_line_width(1.3)
    for k in range(-8, 9):
        ctx.move_to(50 + k * 6, 16)
        ctx.line_to(50 + k * 6 + 20, 56)
        ctx.move_to(50 + k * 6, 16)
        ctx.line_to(50 + k * 6 - 20, 56)
    ctx.stroke()
    ctx.restore()
    stem(ctx, [(50, 22), (50, 16), (51, 12), (53, 8)], 4.5)


def mango(ctx):
    ctx.save()
    ctx.translate(52, 56)
    ctx.rotate(math.radians(62))
    bezier_path(ctx, (-40, 6), [(-44, -22, -16, -34, 6, -33), (30, -32, 44, -12, 42, 6),
                                (40, 26, 24, 34, 2, 32), (-20, 30, -38, 28, -40, 6)])
    g = linear(-40, 0, 40, 0, [(0, rgb('#8cc43a')), (0.42, rgb('#ffc21a')),
                                  (1, rgb('#ff5a2a'))])
    paint_path(ctx, g, rgb('#7a3a10'))
    highlight(ctx, -8, 14, 16, 4, -5, 0.5)
    ctx.restore()
    stem(ctx, [(38, 22), (37, 16), (35, 12), (32, 8)], 3.5)
    leaf(ctx, 38, 16, 62, 6, 9, LEAF, LEAF_LINE)


def peach(ctx):
    pink = rgb('#ffa08c')
    leaf(ctx, 50, 24, 24, 10, 10, LEAF, LEAF_LINE)
    leaf(ctx, 52, 24, 74, 6, 9, mix(LEAF, rgb('#2e7d32'), 0.4), LEAF_LINE)
    bezier_path(ctx, (50, 28), [(66, 16, 92, 28, 90, 56), (88, 82, 66, 94, 52, 94),
                                (34, 94, 10, 82, 10, 56), (10, 28, 36, 18, 50, 28)])
    g = volume(44, 54, 44, pink, 0.4, 0.1)
    paint_path(ctx, g)
    # a rosy blush on the right side
    ctx.save()
    bezier_path(ctx, (50, 28), [(66, 16, 92, 28, 90, 56), (88, 82, 66, 94, 52, 94),
                                (34, 94, 10, 82, 10, 56), (10, 28, 36, 18, 50, 28)])
    ctx.clip()
    import cairo
    rg = cairo.RadialGradient(72, 66, 2, 72, 66, 34)
    rg.add_color_stop_rgba(0, *rgb('#ff4f7a', 0.85))
    rg.add_color_stop_rgba(1, *rgb('#ff4f7a', 0.0))
    ctx.set_source(rg)
    ctx.paint()
    ctx.restore()
    bezier_path(ctx, (50, 28), [(66, 16, 92, 28, 90, 56), (88, 82, 66, 94, 52, 94),
                                (34, 94, 10, 82, 10, 56), (10, 28, 36, 18, 50, 28)])
    paint_path(ctx, None, rgb('#b2454a'))
    ctx.move_to(50, 30)
    ctx.curve_to(40, 46, 42, 72, 52, 92)
    ctx.set_source_rgba(*rgb('#d9605e'))
    ctx.set_line_width(2.2)
    ctx.stroke()
    highlight(ctx, 28, 50, 6, 11, 15, 0.5)


# Picture number -> (name, drawing, main colour for docs). The order is the ITEM_TYPE order.
FRUITS = [
    ('apple', apple, 'red, round with a notch and a leaf'),
    ('banana', banana, 'golden yellow crescent'),
    ('grapes', grapes, 'purple cluster'),
    ('pear', pear, 'yellow-green pear'),
    ('pineapple', pineapple, 'amber with a green crown'),
    ('watermelon', watermelon, 'pink wedge with a dark green rind'),
    ('strawberry', strawberry, 'scarlet, pointed, yellow seeds'),
    ('cherries', cherries, 'wine-red pair on stems'),
    ('kiwi', kiwi, 'green oval half with a brown skin'),
    ('orange', orange_slice, 'orange wheel with segments'),
    ('blueberries', blueberries, 'blue trio'),
    ('coconut', coconut, 'brown half shell, white inside'),
    ('dragonfruit', dragon_fruit, 'magenta with green-tipped scales'),
    ('avocado', avocado, 'dark green half with a brown stone'),
    ('eggplant', eggplant, 'deep violet, long, tilted'),
    ('lemon', lemon, 'pale lemon yellow, pointed ends'),
    ('pumpkin', pumpkin, 'deep orange, ribbed, wide'),
    ('acorn', acorn, 'tan nut with a dark cap'),
    ('mango', mango, 'green to yellow to red, tilted oval'),
    ('peach', peach, 'soft pink with a crease'),
]


def render(draw, size, shadow=True):
    """Draws one fruit at `size` px with a soft contact shadow."""
    surf, ctx = canvas(size, size)
    # A margin so outlines and shadows stay inside the square.
    ctx.translate(50, 50)
    ctx.scale(0.9, 0.9)
    ctx.translate(-50, -50)
    draw(ctx)
    surf.flush()
    if shadow:
        surf = drop_shadow(surf, 0, max(1, size // 64), max(1, size // 64), 0.35)
    return surf


def build(out_dir, size=128):
    paths = []
    for i, (name, draw, _) in enumerate(FRUITS, start=1):
        p = f'{out_dir}/{i}.png'
        save(render(draw, size), p)
        paths.append(p)
    return paths
