#!/usr/bin/env python3
"""Writes the prototype board's 20 levels, assets/Level/Level1.json ... Level20.json.

Each level stacks one to four floors of tiles 150 canvas units apart; each floor is one tile
narrower and lower than the floor below and so stands half a tile (75 units) off it on both axes:
each of its tiles covers up to four tiles below. Corners are cut on some floors for variety. The tile
count is trimmed (from the top floor's last places) to a multiple of 3, and the triples are
spread over a number of tile types that grows with the level. The output is deterministic:
running the script twice changes no file.

    python3 tools/prototype/make_levels.py
"""
import json
import random
from pathlib import Path

OUT = Path(__file__).resolve().parents[2] / "assets" / "Level"
STEP = 150
LEVELS = 20
TYPES = 20


def floor_places(columns, rows, cut_corners):
    """The places of one floor: a block of columns x rows centred on the floor's centre. An odd
    count centres on a whole step, an even one on a half step, so a floor one narrower than the
    floor below stands half a tile off it on both axes."""
    places = []
    for row in range(rows):
        for column in range(columns):
            corner = (row in (0, rows - 1)) and (column in (0, columns - 1))
            if cut_corners and corner and columns > 2 and rows > 2:
                continue
            x = (column - (columns - 1) / 2) * STEP
            y = ((rows - 1) / 2 - row) * STEP
            places.append([int(x), int(y)])
    return places


def level(n):
    rng = random.Random(1000 + n)
    floors_count = 1 if n <= 3 else 2 if n <= 8 else 3 if n <= 14 else 4
    columns = 3 if n <= 2 else 5 if n <= 7 else 7  # across at the bottom, odd
    rows = 3 if n <= 4 else 5 if n <= 11 else 7  # high at the bottom, odd
    floors = []
    for f in range(floors_count):
        w, h = columns - f, rows - f
        if w < 2 or h < 2:
            break
        floors.append(floor_places(w, h, (n + f) % 3 == 0))
    total = sum(len(p) for p in floors)
    while total % 3:
        top = floors[-1]
        top.pop()
        if not top:
            floors.pop()
        total -= 1
    triples = total // 3
    kinds = min(triples, 3 + n // 2, 12)
    types = rng.sample(range(1, TYPES + 1), kinds)
    counts = [1] * kinds
    for _ in range(triples - kinds):
        counts[rng.randrange(kinds)] += 1
    return {
        "TypeOfLevel": types,
        "TileAmount": [3 * c for c in counts],
        "floors": floors,
    }


def write(path, data):
    floors = ",\n    ".join(json.dumps(f, separators=(", ", ": ")) for f in data["floors"])
    text = (
        "{\n"
        f'  "TypeOfLevel": {json.dumps(data["TypeOfLevel"])},\n'
        f'  "TileAmount": {json.dumps(data["TileAmount"])},\n'
        f'  "floors": [\n    {floors}\n  ]\n'
        "}\n"
    )
    path.write_text(text)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for n in range(1, LEVELS + 1):
        write(OUT / f"Level{n}.json", level(n))


if __name__ == "__main__":
    main()
