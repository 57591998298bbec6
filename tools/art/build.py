"""Regenerates every picture, the fonts, the manifest and the contact sheets.

Usage: /usr/bin/python3 tools/art/build.py [--no-optimise] [--no-sheets]
(tools/art/build.sh installs what is missing and runs this.)
"""
import json
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
ASSETS = os.path.join(ROOT, 'assets')
DOCS_ART = os.path.join(ROOT, 'docs', 'art')
SRC = os.path.join(ROOT, 'assets-src', 'art')
sys.path.insert(0, HERE)

import board  # noqa: E402
import contact  # noqa: E402
import fonts as font_tools  # noqa: E402
import fruits  # noqa: E402
import optimise as png_tools  # noqa: E402
import testset  # noqa: E402
import ui_art  # noqa: E402
import ui_glyphs  # noqa: E402
from PIL import Image  # noqa: E402

PICTURE_SIZE = 128
# Folders and files this generator owns; they are emptied before a build so that no stale
# picture survives a rename.
OWNED = ['Sprite', 'Board', 'UI', 'Icons', 'Fonts', 'HandGuide.png', 'HandGuide2.png',
         'art-manifest.json']


def clean():
    for rel in OWNED:
        p = os.path.join(ASSETS, rel)
        if os.path.isdir(p):
            shutil.rmtree(p)
        elif os.path.exists(p):
            os.remove(p)


def copy_fonts():
    with open(os.path.join(SRC, 'fonts.json')) as f:
        sources = json.load(f)
    out = os.path.join(ASSETS, 'Fonts')
    os.makedirs(out, exist_ok=True)
    chars = font_tools.kept_characters(sources.get('characters', ''))
    fonts = []
    for font in sources['fonts']:
        missing = font_tools.build_font(font['source'], os.path.join(out, font['file']), chars,
                                        font.get('family'))
        if missing:
            print(f"art: {font['name']} has no glyph for "
                  + ' '.join(f'U+{ord(c):04X}' for c in missing))
        entry = {'path': 'Fonts/' + font['file'], 'name': font['name'],
                 'use': font['use'], 'package': font['package'],
                 'licence': 'Fonts/' + font['licence_file']}
        if 'renamed_from' in font:
            entry['renamedFrom'] = font['renamed_from']
        fonts.append(entry)
    for lic in sources['licences']:
        with open(lic['source'], encoding='utf-8') as f:
            text = f.read()
        with open(os.path.join(out, lic['file']), 'w', encoding='utf-8') as f:
            f.write(lic.get('preface', '') + text)
    return fonts


def manifest(ui_info, fonts):
    images = []
    purposes = {}
    for i, (name, _, desc) in enumerate(fruits.FRUITS, start=1):
        purposes[f'Sprite/fruits/{i}.png'] = f'picture ITEM_{i}: {name} ({desc})'
        purposes[f'Sprite/test/{i}.png'] = f'test picture ITEM_{i}: the number {i}'
    purposes.update({
        'Board/tile.png': 'tile base (bg)',
        'Board/tile_shade.png': 'shade drawn over a covered tile',
        'Board/tile_hover.png': 'tile base while hovered (replaces bg)',
        'Board/bar.png': 'bar background with seven places',
        'Board/backdrop.png': 'level screen backdrop, stretched to fill',
    })
    for rel, (insets, purpose) in ui_info.items():
        purposes[rel] = purpose
    glyph_dir = os.path.join(ASSETS, 'UI', 'icons')
    for f in sorted(os.listdir(glyph_dir)):
        purposes[f'UI/icons/{f}'] = f'icon glyph: {f[:-4].replace("_", " ")}'
    square = lambda rel: rel.startswith(('Sprite/', 'Icons/', 'UI/icons/', 'UI/stars/star_',
                                        'UI/boosters/', 'UI/coins/', 'UI/rewards/',
                                        'UI/levels/', 'UI/chest/', 'UI/wheel/wheel.png',
                                        'UI/wheel/wheel_hub', 'UI/wheel/spin_icon',
                                        'HandGuide', 'Board/tile'))
    for rel in sorted(purposes):
        with Image.open(os.path.join(ASSETS, rel)) as im:
            w, h = im.size
        e = {'path': rel, 'width': w, 'height': h, 'square': square(rel),
             'purpose': purposes[rel]}
        insets = ui_info.get(rel, (None,))[0]
        if insets:
            e['slice'] = dict(zip(('left', 'top', 'right', 'bottom'), insets))
        images.append(e)
    doc = {
        'comment': 'Every image and font the game loads; written by tools/art/build.py and '
                   'checked by tests/assets/art. Paths are relative to assets/. '
                   'slice = 9-slice border insets in px.',
        'board': {'pixelsPerUnit': board.TILE / 1.2,
                  'pictureOnTile': {'size': 120, 'centreX': 80, 'centreY': 74},
                  'barPlaceCentres': [list(c) for c in board.bar_place_centres()]},
        'images': images,
        'fonts': fonts,
    }
    with open(os.path.join(ASSETS, 'art-manifest.json'), 'w') as f:
        json.dump(doc, f, indent=1)
        f.write('\n')
    return doc


def write_doc_table(doc):
    """Rewrites the image list of docs/ART.md (between its markers) from the manifest."""
    path = os.path.join(ROOT, 'docs', 'ART.md')
    begin, end = '<!-- images:begin -->', '<!-- images:end -->'
    with open(path) as f:
        text = f.read()
    if begin not in text or end not in text:
        print('art: docs/ART.md has no image-list markers; list not written')
        return
    rows = ['| File (under assets/) | Size (px) | 9-slice insets L,T,R,B | Purpose |',
            '|---|---|---|---|']
    for e in doc['images']:
        sl = e.get('slice')
        insets = ','.join(str(sl[k]) for k in ('left', 'top', 'right', 'bottom')) if sl else ''
        rows.append(f"| `{e['path']}` | {e['width']}x{e['height']} | {insets} | "
                    f"{e['purpose'].replace('|', '/')} |")
    for f in doc['fonts']:
        rows.append(f"| `{f['path']}` | font | | {f['name']}: {f['use']} "
                    f"(licence `{f['licence']}`) |")
    head, rest = text.split(begin, 1)
    _, tail = rest.split(end, 1)
    with open(path, 'w') as f:
        f.write(head + begin + '\n' + '\n'.join(rows) + '\n' + end + tail)


def main():
    args = set(sys.argv[1:])
    clean()
    fruits.build(os.path.join(ASSETS, 'Sprite', 'fruits'), PICTURE_SIZE)
    testset.build(os.path.join(ASSETS, 'Sprite', 'test'), PICTURE_SIZE)
    board.build(os.path.join(ASSETS, 'Board'))
    ui_glyphs.build(os.path.join(ASSETS, 'UI', 'icons'))
    ui_info = ui_art.build(ASSETS)
    fonts = copy_fonts()
    doc = manifest(ui_info, fonts)
    write_doc_table(doc)
    if '--no-optimise' not in args:
        # Every image of the manifest, so new art is optimised as it is added.
        png_tools.optimise([os.path.join(ASSETS, e['path']) for e in doc['images']], ASSETS,
                           os.path.join(DOCS_ART, 'png-optimisation.txt'))
    if '--no-sheets' not in args:
        contact.build(ASSETS, DOCS_ART)
    total = sum(os.path.getsize(os.path.join(ASSETS, e['path'])) for e in doc['images'])
    print(f'art: {len(doc["images"])} images ({total // 1024} KiB), {len(fonts)} fonts')


if __name__ == '__main__':
    main()
