"""Label-free icon glyphs drawn in white over the button bases (assets/UI/icons/).

Each glyph is a white shape with a thin dark rim and a soft drop shadow, so it reads on
every button colour and on the panels. Design space 100 x 100.
"""
import math

from artlib import (bezier_path, canvas, circle, drop_shadow, ellipse, paint_path, rgb,
                    rounded_rect, save)

GLYPH = (1, 1, 1, 1)
RIM = (0.16, 0.10, 0.22, 0.55)
RIM_W = 3.0
SLASH = rgb('#e8383d')


def fill(ctx):
    paint_path(ctx, GLYPH, RIM, RIM_W)


def g_play(ctx):
    bezier_path(ctx, (32, 20), [(32, 14, 38, 12, 43, 15), (80, 42, 84, 45, 84, 50),
                                (84, 55, 80, 58, 43, 85), (38, 88, 32, 86, 32, 80)])
    fill(ctx)


def g_next(ctx):
    bezier_path(ctx, (22, 22), [(22, 16, 28, 14, 33, 17), (64, 42, 68, 45, 68, 50),
                                (68, 55, 64, 58, 33, 83), (28, 86, 22, 84, 22, 78)])
    fill(ctx)
    rounded_rect(ctx, 70, 18, 12, 64, 6)
    fill(ctx)


def g_home(ctx):
    bezier_path(ctx, (50, 14), [(88, 46), (78, 46), (78, 84), (58, 84), (58, 64), (42, 64),
                                (42, 84), (22, 84), (22, 46), (12, 46)])
    fill(ctx)


def g_restart(ctx):
    ctx.new_sub_path()
    ctx.arc(50, 54, 30, math.radians(-60), math.radians(230))
    ctx.set_source_rgba(*RIM)
    ctx.set_line_width(16 + RIM_W * 2)
    ctx.stroke_preserve()
    ctx.set_source_rgba(*GLYPH)
    ctx.set_line_width(16)
    ctx.stroke()
    # arrow head at the open end (upper right), pointing along the arc
    bezier_path(ctx, (58, 8), [(86, 26), (58, 42)])
    fill(ctx)


def g_close(ctx):
    for a in (45, -45):
        ctx.save()
        ctx.translate(50, 50)
        ctx.rotate(math.radians(a))
        rounded_rect(ctx, -40, -9, 80, 18, 9)
        ctx.restore()
    paint_path(ctx, None, RIM, RIM_W * 2)
    for a in (45, -45):
        ctx.save()
        ctx.translate(50, 50)
        ctx.rotate(math.radians(a))
        rounded_rect(ctx, -40, -9, 80, 18, 9)
        ctx.restore()
        paint_path(ctx, GLYPH)


def g_pause(ctx):
    rounded_rect(ctx, 24, 18, 18, 64, 7)
    fill(ctx)
    rounded_rect(ctx, 58, 18, 18, 64, 7)
    fill(ctx)


def g_settings(ctx):
    n, ro, ri = 8, 42, 33
    ctx.new_sub_path()
    for k in range(n):
        a = k * 2 * math.pi / n
        for (da, r) in [(-0.22, ri), (-0.16, ro), (0.16, ro), (0.22, ri)]:
            ctx.line_to(50 + r * math.cos(a + da), 50 + r * math.sin(a + da))
    ctx.close_path()
    circle(ctx, 50, 50, 14)
    ctx.set_fill_rule(1)  # even-odd: the hole stays open
    fill(ctx)
    ctx.set_fill_rule(0)


def g_shop(ctx):
    # a shopping bag with a handle
    ctx.new_sub_path()
    ctx.arc_negative(50, 36, 16, 0, math.pi)
    ctx.set_source_rgba(*RIM)
    ctx.set_line_width(8 + RIM_W * 2)
    ctx.stroke_preserve()
    ctx.set_source_rgba(*GLYPH)
    ctx.set_line_width(8)
    ctx.stroke()
    bezier_path(ctx, (20, 36), [(80, 36), (86, 84), (84, 88, 82, 90, 78, 90), (22, 90),
                                (18, 90, 16, 88, 14, 84)])
    fill(ctx)
    circle(ctx, 36, 50, 4)
    circle(ctx, 64, 50, 4)
    paint_path(ctx, RIM)


def g_levels(ctx):
    for r in range(3):
        for c in range(3):
            rounded_rect(ctx, 14 + c * 26, 14 + r * 26, 20, 20, 5)
            fill(ctx)


def g_like(ctx):
    bezier_path(ctx, (50, 86), [(22, 68, 8, 52, 10, 34), (12, 18, 34, 10, 50, 28),
                                (66, 10, 88, 18, 90, 34), (92, 52, 78, 68, 50, 86)])
    fill(ctx)


def g_video(ctx):
    rounded_rect(ctx, 10, 24, 62, 52, 12)
    fill(ctx)
    bezier_path(ctx, (72, 44), [(90, 30), (90, 70), (72, 56)])
    fill(ctx)
    bezier_path(ctx, (34, 38), [(52, 50), (34, 62)])
    paint_path(ctx, rgb('#3a7bd5'))


def g_load_more(ctx):
    for y in (22, 48):
        bezier_path(ctx, (18, y), [(50, y + 24), (82, y), (82, y + 14), (50, y + 38),
                                   (18, y + 14)])
        fill(ctx)


def speaker(ctx):
    bezier_path(ctx, (10, 38), [(28, 38), (50, 18), (50, 82), (28, 62), (10, 62)])
    fill(ctx)


def g_sound_on(ctx):
    speaker(ctx)
    for r in (16, 30):
        ctx.new_sub_path()
        ctx.arc(52, 50, r, math.radians(-45), math.radians(45))
        ctx.set_source_rgba(*RIM)
        ctx.set_line_width(9 + RIM_W * 2)
        ctx.stroke_preserve()
        ctx.set_source_rgba(*GLYPH)
        ctx.set_line_width(9)
        ctx.stroke()


def slash(ctx):
    ctx.move_to(16, 16)
    ctx.line_to(84, 84)
    ctx.set_source_rgba(1, 1, 1, 1)
    ctx.set_line_width(16)
    ctx.stroke_preserve()
    ctx.set_source_rgba(*SLASH)
    ctx.set_line_width(9)
    ctx.stroke()


def g_sound_off(ctx):
    speaker(ctx)
    for (a, b) in [((60, 36), (84, 64)), ((84, 36), (60, 64))]:
        ctx.move_to(*a)
        ctx.line_to(*b)
    ctx.set_source_rgba(*RIM)
    ctx.set_line_width(9 + RIM_W * 2)
    ctx.stroke()
    for (a, b) in [((60, 36), (84, 64)), ((84, 36), (60, 64))]:
        ctx.move_to(*a)
        ctx.line_to(*b)
    ctx.set_source_rgba(*SLASH)
    ctx.set_line_width(9)
    ctx.stroke()


def note(ctx):
    bezier_path(ctx, (34, 24), [(80, 14), (80, 66), (72, 66), (72, 32), (42, 38), (42, 76),
                                (34, 76)])
    fill(ctx)
    ellipse(ctx, 30, 76, 12, 9, -20)
    fill(ctx)
    ellipse(ctx, 68, 68, 12, 9, -20)
    fill(ctx)


def g_music_on(ctx):
    note(ctx)


def g_music_off(ctx):
    note(ctx)
    slash(ctx)


def g_check(ctx):
    bezier_path(ctx, (14, 52), [(26, 40), (42, 56), (76, 20), (88, 32), (42, 80)])
    fill(ctx)


def g_plus(ctx):
    rounded_rect(ctx, 40, 14, 20, 72, 8)
    rounded_rect(ctx, 14, 40, 72, 20, 8)
    paint_path(ctx, None, RIM, RIM_W * 2)
    rounded_rect(ctx, 40, 14, 20, 72, 8)
    rounded_rect(ctx, 14, 40, 72, 20, 8)
    paint_path(ctx, GLYPH)


GLYPHS = {
    'play': g_play, 'next': g_next, 'home': g_home, 'restart': g_restart, 'close': g_close,
    'pause': g_pause, 'settings': g_settings, 'shop': g_shop, 'levels': g_levels,
    'like': g_like, 'video': g_video, 'load_more': g_load_more, 'sound_on': g_sound_on,
    'sound_off': g_sound_off, 'music_on': g_music_on, 'music_off': g_music_off,
    'check': g_check, 'plus': g_plus,
}


def render(draw, size=96):
    surf, ctx = canvas(size, size)
    ctx.translate(50, 50)
    ctx.scale(0.88, 0.88)
    ctx.translate(-50, -50)
    draw(ctx)
    surf.flush()
    return drop_shadow(surf, 0, max(1, size // 32), max(1, size // 48), 0.35)


def build(out_dir, size=96):
    for name, draw in GLYPHS.items():
        save(render(draw, size), f'{out_dir}/{name}.png')
