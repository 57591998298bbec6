"""Contact sheets (docs/art/): every picture as the player will see it, to review by eye.

- pictures.png: both themes at 60 px on free, covered and hovered tiles, the board art,
  and a greyscale strip of free against covered tiles (the contrast check).
- screens.png: every screen art image, the 9-slice ones stretched through their insets.
- level-mock.png: a level screen put together from the art, as a phone shows it.
"""
import json
import os

from PIL import Image, ImageDraw, ImageFont, ImageOps

FONT = '/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf'
BG = (64, 120, 88, 255)


def font(size):
    return ImageFont.truetype(FONT, size)


def load(assets, rel):
    return Image.open(os.path.join(assets, rel)).convert('RGBA')


def tile_with(assets, picture, size, state):
    """A tile at `size` px with `picture` on it: state is 'free', 'covered' or 'hover'."""
    base = load(assets, 'Board/tile_hover.png' if state == 'hover' else 'Board/tile.png')
    t = base.copy()
    icon = picture.resize((120, 120), Image.LANCZOS)
    t.alpha_composite(icon, (20, 14))
    if state == 'covered':
        t.alpha_composite(load(assets, 'Board/tile_shade.png'))
    if state == 'hover':
        size = int(size * 1.1)
    return t.resize((size, size), Image.LANCZOS)


def nine_slice(img, insets, w, h):
    """Stretches `img` to w x h keeping its corners: insets = (left, top, right, bottom)."""
    l, t, r, b = insets
    W, H = img.size
    out = Image.new('RGBA', (w, h), (0, 0, 0, 0))
    xs = [(0, l, 0, l), (l, W - r, l, w - r), (W - r, W, w - r, w)]
    ys = [(0, t, 0, t), (t, H - b, t, h - b), (H - b, H, h - b, h)]
    for sx0, sx1, dx0, dx1 in xs:
        for sy0, sy1, dy0, dy1 in ys:
            if sx1 > sx0 and sy1 > sy0 and dx1 > dx0 and dy1 > dy0:
                part = img.crop((sx0, sy0, sx1, sy1)).resize((dx1 - dx0, dy1 - dy0),
                                                           Image.BILINEAR)
                out.alpha_composite(part, (dx0, dy0))
    return out


def pictures_sheet(assets, out_path):
    cell, pad = 60, 14
    W = 20 * (cell + pad) + 220
    H = 1120
    sheet = Image.new('RGBA', (W, H), BG)
    d = ImageDraw.Draw(sheet)
    y = 16
    for theme in ('fruits', 'test'):
        pics = [load(assets, f'Sprite/{theme}/{n}.png') for n in range(1, 21)]
        d.text((16, y), f'Sprite/{theme}: 1..20 at 60 px — plain, free tile, covered tile, '
               'hovered tile', font=font(22), fill='white')
        y += 36
        for row, state in enumerate(('plain', 'free', 'covered', 'hover')):
            d.text((16, y + 20), state, font=font(18), fill='white')
            for n, p in enumerate(pics):
                x = 200 + n * (cell + pad)
                if state == 'plain':
                    sheet.alpha_composite(p.resize((cell, cell), Image.LANCZOS), (x, y))
                    d.text((x + 24, y + cell), str(n + 1), font=font(12), fill='white')
                else:
                    t = tile_with(assets, p, cell, state)
                    off = (cell - t.size[0]) // 2
                    sheet.alpha_composite(t, (x + off, y + off))
            y += cell + pad + (10 if state == 'plain' else 0)
        y += 12
    # board art
    d.text((16, y), 'Board: tile, covered shade, hover, bar (7 places), backdrop; '
           'right: free vs covered in greyscale', font=font(22), fill='white')
    y += 36
    x = 16
    for rel in ('Board/tile.png', 'Board/tile_shade.png', 'Board/tile_hover.png'):
        im = load(assets, rel)
        sheet.alpha_composite(im, (x, y))
        x += im.size[0] + 16
    bar = load(assets, 'Board/bar.png')
    bar = bar.resize((bar.size[0] * 3 // 5, bar.size[1] * 3 // 5), Image.LANCZOS)
    fr = [load(assets, f'Sprite/fruits/{n}.png') for n in (1, 1, 7, 9)]
    for i, p in enumerate(fr):
        t = tile_with(assets, p, 90, 'free')
        bar.alpha_composite(t, (int((28 + 160 * i + 5) * 0.6), int((98 - 75) * 0.6)))
    sheet.alpha_composite(bar, (x, y))
    back = load(assets, 'Board/backdrop.png')
    back = back.resize((back.size[0] * 300 // back.size[1], 300), Image.LANCZOS)
    sheet.alpha_composite(back, (W - back.size[0] - 16, y - 10))
    y2 = y + bar.size[1] + 16
    # greyscale contrast strip: free and covered tiles side by side
    strip = Image.new('RGBA', (8 * 70, 70), BG)
    for i, n in enumerate((1, 4, 9, 12)):
        p = load(assets, f'Sprite/fruits/{n}.png')
        strip.alpha_composite(tile_with(assets, p, 64, 'free'), (i * 140 + 3, 3))
        strip.alpha_composite(tile_with(assets, p, 64, 'covered'), (i * 140 + 73, 3))
    grey = ImageOps.grayscale(strip.convert('RGB')).convert('RGBA')
    sheet.alpha_composite(grey, (x, y2))
    sheet = sheet.crop((0, 0, W, max(y2 + 90, y + 300)))
    sheet.convert('RGB').save(out_path, optimize=True)


def screens_sheet(assets, manifest, out_path):
    entries = [e for e in manifest['images']
               if not e['path'].startswith(('Sprite/', 'Board/'))]
    cell_w, cell_h, cols = 220, 200, 8
    rows = (len(entries) + cols - 1) // cols
    sheet = Image.new('RGBA', (cols * cell_w, rows * cell_h + 20), BG)
    d = ImageDraw.Draw(sheet)
    for i, e in enumerate(entries):
        cx, cy = (i % cols) * cell_w, (i // cols) * cell_h + 10
        im = load(assets, e['path'])
        if e.get('slice'):
            # show a 9-slice image stretched wider and taller than its source
            sl = e['slice']
            w = max(im.size[0], 200)
            h = im.size[1]
            if im.size[1] - sl['top'] - sl['bottom'] >= 8:
                h = max(im.size[1], min(150, int(im.size[1] * 1.4)))
            im = nine_slice(im, (sl['left'], sl['top'], sl['right'], sl['bottom']), w, h)
        scale = min((cell_w - 16) / im.size[0], (cell_h - 40) / im.size[1], 1.0)
        if scale < 1.0:
            im = im.resize((max(1, int(im.size[0] * scale)), max(1, int(im.size[1] * scale))),
                           Image.LANCZOS)
        sheet.alpha_composite(im, (cx + (cell_w - im.size[0]) // 2,
                                   cy + (cell_h - 40 - im.size[1]) // 2))
        name = e['path'].split('/')[-1][:-4]
        d.text((cx + 8, cy + cell_h - 36), name, font=font(15), fill='white')
        d.text((cx + 8, cy + cell_h - 18), f"{e['width']}x{e['height']}" +
               (' 9-slice' if e.get('slice') else ''), font=font(12), fill=(220, 235, 220))
    sheet.convert('RGB').save(out_path, optimize=True)


def build(assets, docs_dir):
    os.makedirs(docs_dir, exist_ok=True)
    with open(os.path.join(assets, 'art-manifest.json')) as f:
        manifest = json.load(f)
    pictures_sheet(assets, os.path.join(docs_dir, 'pictures.png'))
    screens_sheet(assets, manifest, os.path.join(docs_dir, 'screens.png'))
    mock_level(assets, os.path.join(docs_dir, 'level-mock.png'))


def paste(sheet, im, cx, cy, size=None):
    """Pastes `im` centred on (cx, cy), scaled to `size` = (w, h) when given."""
    if size is not None:
        im = im.resize((max(1, int(size[0])), max(1, int(size[1]))), Image.LANCZOS)
    sheet.alpha_composite(im, (int(cx - im.size[0] / 2), int(cy - im.size[1] / 2)))


def label(sheet, text, cx, cy, size, fill='white'):
    d = ImageDraw.Draw(sheet)
    f = font(size)
    x0, y0, x1, y1 = d.textbbox((0, 0), text, font=f, stroke_width=max(1, size // 8))
    d.text((cx - (x1 - x0) / 2 - x0, cy - (y1 - y0) / 2 - y0), text, font=f, fill=fill,
           stroke_width=max(1, size // 8), stroke_fill=(59, 42, 74))


def mock_level(assets, out_path):
    """The level screen as a phone shows it (540 x 960): two floors of tiles, the bar, the
    boosters and the star bar, built only from the committed art."""
    import random
    W, H = 540, 960
    rnd = random.Random(3)
    sheet = load(assets, 'Board/backdrop.png').resize((W, H), Image.LANCZOS)
    # top bar: pause, level, coins; star bar below
    paste(sheet, load(assets, 'UI/buttons/btn_round_orange.png'), 44, 44, (64, 64))
    paste(sheet, load(assets, 'UI/icons/pause.png'), 44, 41, (40, 40))
    paste(sheet, nine_slice(load(assets, 'UI/panels/hud_pill.png'), (32, 30, 32, 30), 150, 52),
          270, 44)
    label(sheet, 'Level 12', 270, 44, 24)
    paste(sheet, nine_slice(load(assets, 'UI/panels/hud_pill.png'), (32, 30, 32, 30), 130, 52),
          460, 44)
    paste(sheet, load(assets, 'UI/coins/coin.png'), 412, 44, (48, 48))
    label(sheet, '250', 470, 44, 24)
    bar_w = 420
    paste(sheet, load(assets, 'UI/stars/starbar_bg.png'), W / 2, 112, (bar_w + 24, 40))
    fill = load(assets, 'UI/stars/starbar_fill.png').resize((bar_w, 24), Image.LANCZOS)
    sheet.alpha_composite(fill.crop((0, 0, int(bar_w * 0.62), 24)),
                          (int(W / 2 - bar_w / 2), 100))
    for i, lit in enumerate((True, True, False)):
        paste(sheet, load(assets, 'UI/stars/star_on.png' if lit else 'UI/stars/star_off.png'),
              W / 2 - bar_w / 2 + bar_w * (0.25 + 0.25 * i), 112, (52, 52))
    # board: floor 0 is a 7 x 7 grid, floor 1 a 6 x 6 grid offset by half a cell
    t = 64
    pics = [load(assets, f'Sprite/fruits/{n}.png') for n in range(1, 21)]
    cx0, cy0 = W / 2 - 3 * t, 200
    floor1 = [(x, y) for y in range(6) for x in range(6) if rnd.random() < 0.7]
    covered = lambda x, y: any(abs(x - 0.5 - fx) < 1 and abs(y - 0.5 - fy) < 1
                               for fx, fy in floor1)
    for y in range(7):
        for x in range(7):
            img = tile_with(assets, rnd.choice(pics), t, 'covered' if covered(x, y) else 'free')
            sheet.alpha_composite(img, (int(cx0 + x * t - t / 2), int(cy0 + y * t)))
    for (x, y) in floor1:
        img = tile_with(assets, rnd.choice(pics), t, 'free')
        sheet.alpha_composite(img, (int(cx0 + (x + 0.5) * t - t / 2), int(cy0 + (y + 0.5) * t)))
    hover = tile_with(assets, pics[6], t, 'hover')
    sheet.alpha_composite(hover, (int(cx0 + 6.5 * t - hover.size[0] / 2 - t / 2 + 4),
                                  int(cy0 + 6 * t - 3)))
    # the bar with four tiles in it
    bar = load(assets, 'Board/bar.png')
    s = 520 / bar.size[0]
    bar = bar.resize((520, int(bar.size[1] * s)), Image.LANCZOS)
    by = 710
    sheet.alpha_composite(bar, (10, by))
    for i, n in enumerate((3, 3, 9, 16)):
        img = tile_with(assets, pics[n - 1], int(150 * s), 'free')
        sheet.alpha_composite(img, (int(10 + (28 + 160 * i + 80) * s - img.size[0] / 2),
                                    int(by + 98 * s - img.size[1] / 2)))
    # boosters with their count badges; shuffle has none left (plus badge), hint locked
    for i, (name, badge) in enumerate((('undo', '3'), ('hint', None), ('shuffle', '+'))):
        cx = W / 2 + (i - 1) * 130
        paste(sheet, load(assets, 'UI/boosters/booster_button.png'), cx, 860, (96, 96))
        paste(sheet, load(assets, f'UI/boosters/booster_{name}.png'), cx, 855, (72, 72))
        if badge == '+':
            paste(sheet, load(assets, 'UI/boosters/badge_plus.png'), cx + 40, 820, (40, 40))
        elif badge:
            paste(sheet, load(assets, 'UI/boosters/badge_count.png'), cx + 40, 820, (40, 40))
            label(sheet, badge, cx + 40, 820, 20)
        else:
            paste(sheet, load(assets, 'UI/boosters/lock.png'), cx + 36, 884, (44, 44))
    paste(sheet, load(assets, 'HandGuide2.png'), W / 2 - 130, 860, (128, 128))
    sheet.convert('RGB').save(out_path, optimize=True)
