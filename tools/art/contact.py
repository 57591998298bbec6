"""Contact sheets (docs/art/): every picture as the player will see it, to review by eye.

- pictures.png: both themes at 60 px on free, covered and hovered tiles, the board art,
  and a greyscale strip of free against covered tiles (the contrast check).
- screens.png: every screen art image, the 9-slice ones stretched through their insets.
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
