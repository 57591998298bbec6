"""The game's fonts: copied from Debian's font packages and cut down to the characters the
game can show (assets-src/art/fonts.json names them and the sources).

The characters kept are printable ASCII, the extra characters fonts.json lists, and every
character of a text in the game's code (string literals under game/ and apps/, log lines
left out: the developer log is never drawn). tests/assets/art checks the same set against
the committed fonts, so a new text with a character the fonts lack fails there; running
tools/art/build.sh again adds it.

Hinting is dropped (stb_truetype does not use it), and so are the glyph substitution table
and the digital signature; the outlines, metrics and pair kerning (GPOS 'kern') stay. A font
whose licence reserves its name is renamed in its name table (fonts.json "name"), as the
SIL Open Font License asks of a modified version.
"""
import os
import re

from fontTools import subset
from fontTools.ttLib import TTFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
TEXT_DIRS = ['game', 'apps']
SOURCE_EXTENSIONS = ('.cpp', '.h')
# A C++ string literal (no raw strings in the game's texts) and a developer-log line.
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
LOG_LINE = re.compile(r'\bLog(Error|Warning|Info)?\s*\(')


def source_characters(root=ROOT):
    """Every character of the string literals in the game's code, log lines left out."""
    chars = set()
    for top in TEXT_DIRS:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in files:
                if not name.endswith(SOURCE_EXTENSIONS):
                    continue
                with open(os.path.join(folder, name), encoding='utf-8') as f:
                    for line in f:
                        if LOG_LINE.search(line):
                            continue
                        for literal in LITERAL.findall(line):
                            chars.update(literal)
    return chars


def kept_characters(extra):
    chars = {chr(c) for c in range(0x20, 0x7f)}
    chars.update(extra)
    chars.update(c for c in source_characters() if ord(c) >= 0x20)
    return chars


def rename(font, family):
    """Gives the font a family name of its own (name ids 1, 3, 4, 6, 16), keeping its style,
    copyright and licence entries."""
    style = font['name'].getDebugName(2) or 'Regular'
    postscript = family.replace(' ', '') + '-' + style.replace(' ', '')
    names = {1: family, 3: postscript, 4: f'{family} {style}', 6: postscript, 16: family}
    for record in font['name'].names:
        if record.nameID in names:
            record.string = names[record.nameID]
    for record in list(font['name'].names):
        # Trademark, manufacturer and URLs would name the original as this font's maker.
        if record.nameID in (7, 8, 9, 11, 12, 17, 18):
            font['name'].removeNames(nameID=record.nameID)


def build_font(source, target, chars, family=None):
    """Writes `source` cut down to `chars` at `target`; returns the characters it lacks."""
    options = subset.Options()
    options.layout_features = ['kern']
    options.drop_tables += ['GSUB', 'DSIG']
    options.hinting = False
    options.desubroutinize = True
    options.name_IDs = ['*']
    options.name_languages = ['*']
    options.notdef_outline = True
    # The original's time stamp stays, so the output is the same from build to build.
    font = TTFont(source, recalcTimestamp=False)
    cmap = font.getBestCmap()
    missing = sorted(c for c in chars if ord(c) not in cmap)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars if ord(c) in cmap])
    subsetter.subset(font)
    if family:
        rename(font, family)
    font.save(target, reorderTables=True)
    return missing
