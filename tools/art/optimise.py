"""Shrinks the generated PNGs: losslessly always, and to a 256-colour palette where nobody can
see the difference.

Each picture gets two candidates:
- lossless: optipng over the drawn picture (same pixels: it tries every filter and
  deflate strategy, and a smaller colour type only where no pixel changes);
- palettes: pngquant's best quality (dithered) at 256, 128, 64, 32 and 16 colours, each then
  through optipng. Flat illustration often needs far fewer than 256 colours, and a smaller
  palette packs into fewer bits per pixel and repeats more, so it deflates better.
The smallest palette candidate whose peak signal-to-noise ratio against the drawn picture is
at least PSNR_FLOOR_DB is kept when it is smaller than the lossless one. The measure is taken on premultiplied
RGBA (colour times coverage, and coverage), the form the game draws and blends, so errors
in invisible, fully transparent pixels count for nothing and errors at soft edges count by
how much they show. 45 dB is well above where differences become visible on flat
illustration (around 35-40 dB); the contact sheets in docs/art/ were looked at side by side
before and after. A picture whose palette version falls below the floor (smooth gradients
over many colours) stays lossless RGBA.

Both tools are deterministic, so a second build writes the same bytes. The choices and the
measures go to docs/art/png-optimisation.txt.
"""
import os
import shutil
import subprocess
import tempfile

import numpy as np
from PIL import Image

PSNR_FLOOR_DB = 45.0
# The palette sizes tried, largest first (the report names the one kept).
PALETTE_COLOURS = (256, 128, 64, 32, 16)


def premultiplied(path):
    with Image.open(path) as im:
        a = np.asarray(im.convert('RGBA')).astype(np.float64)
    rgb = a[..., :3] * a[..., 3:4] / 255.0
    return np.concatenate([rgb, a[..., 3:4]], axis=2)


def psnr(reference, candidate):
    a, b = premultiplied(reference), premultiplied(candidate)
    if a.shape != b.shape:
        return 0.0
    mse = float(((a - b) ** 2).mean())
    return 99.0 if mse == 0 else 10 * np.log10(255.0 ** 2 / mse)


def lossless(source, target):
    subprocess.run(['optipng', '-quiet', '-o2', '-strip', 'all', '-out', target, '-clobber',
                    source], check=True)


def quantise(source, target, colours):
    """pngquant's palette of at most `colours` of `source` at `target`; False when it refused."""
    result = subprocess.run(['pngquant', '--speed', '1', '--strip', '--quality', '0-100',
                             '--force', '--output', target, str(colours), source],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return result.returncode == 0 and os.path.exists(target)


def optimise_one(path, work):
    """Replaces the PNG at `path` by its smallest acceptable version; returns a report row."""
    original = os.path.join(work, 'original.png')
    shutil.copyfile(path, original)
    drawn = os.path.getsize(original)
    smallest = os.path.join(work, 'lossless.png')
    lossless(original, smallest)
    best, method, measure = smallest, 'lossless', None
    quantised = os.path.join(work, 'quantised.png')
    made = []
    for colours in PALETTE_COLOURS:
        if not quantise(original, quantised, colours):
            continue
        palette = os.path.join(work, f'palette-{colours}.png')
        lossless(quantised, palette)
        made.append(palette)
        quality = psnr(original, palette)
        if measure is None:
            measure = quality  # the fullest palette's measure, reported when none is kept
        if quality >= PSNR_FLOOR_DB and os.path.getsize(palette) < os.path.getsize(best):
            best, method, measure = palette, f'palette{colours}', quality
    shutil.copyfile(best, path)
    for f in (original, smallest, quantised, *made):
        if os.path.exists(f):
            os.remove(f)
    return {'drawn': drawn, 'bytes': os.path.getsize(path), 'method': method, 'psnr': measure}


def optimise(paths, assets, report_path):
    """Optimises every PNG in `paths` (under `assets`) and writes the report."""
    rows = []
    with tempfile.TemporaryDirectory() as work:
        for path in sorted(paths):
            row = optimise_one(path, work)
            row['path'] = os.path.relpath(path, assets)
            rows.append(row)
    drawn = sum(r['drawn'] for r in rows)
    total = sum(r['bytes'] for r in rows)
    lines = [f'PNG optimisation by tools/art/optimise.py: the smallest palette of '
             f'{"/".join(map(str, PALETTE_COLOURS))} colours at PSNR >= '
             f'{PSNR_FLOOR_DB:.0f} dB (premultiplied RGBA), else lossless.',
             f'{len(rows)} images: {drawn} bytes as drawn, {total} bytes optimised.',
             '',
             f'{"file (under assets/)":44} {"drawn":>8} {"now":>8}  method      PSNR dB']
    for r in rows:
        measure = f'{r["psnr"]:.1f}' if r['psnr'] is not None else '-'
        lines.append(f'{r["path"]:44} {r["drawn"]:8} {r["bytes"]:8}  {r["method"]:10}  {measure}')
    with open(report_path, 'w') as f:
        f.write('\n'.join(lines) + '\n')
    palette = sum(1 for r in rows if r['method'].startswith('palette'))
    print(f'art: PNGs {drawn // 1024} KiB -> {total // 1024} KiB ({palette} of {len(rows)} '
          f'as palette)')
