#!/usr/bin/env python3
"""Photographs every screen of the desktop program, repeatably, for a before/after comparison.

    tools/shots/shoot.py BIN_DIR OUT_DIR [NAME...]

Each shot plays one short route on a fresh data folder with `--offscreen --fixed-step --seed 1`
through `--script -`: it waits, taps objects found by their inspection path (the centre of the
object's window rectangle), plays a level out, and saves `OUT_DIR/<name>.png`. Names limit the
run to those routes. tools/shots/compare.py compares two such folders pixel by pixel.
"""

import json
import os
import subprocess
import sys
import tempfile

SIZES = {"9x16": "540x960", "9x19.5": "540x1170"}


class Game:
    def __init__(self, bin_dir, data_dir, args):
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
        cmd = [os.path.join(bin_dir, "tile-orchard"), "--offscreen", "--fixed-step", "--seed",
               "1", "--data-dir", data_dir, "--script", "-"] + args
        self.proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=open(os.path.join(data_dir, "stderr.txt"), "w"),
                                     text=True, env=env)

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def inspect(self):
        self.send("inspect")
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError("the program ended")
            if line.startswith("{"):
                return json.loads(line)

    def find(self, suffix):
        for obj in self.inspect()["objects"]:
            if obj.get("active", True) is False or "rect" not in obj:
                continue
            if obj["path"] == suffix or obj["path"].endswith("/" + suffix):
                return obj
        return None

    def tap(self, suffix, wait=1.0):
        obj = self.find(suffix)
        if obj is None:
            raise RuntimeError("nothing to tap at " + suffix)
        x, y, w, h = obj["rect"]
        self.send(f"tap {x + w / 2} {y + h / 2}")
        self.send(f"wait {wait}")

    def free_tiles(self):
        tiles, self.bar = [], []
        for obj in self.inspect()["objects"]:
            level = obj.get("fields", {}).get("GameLevelManager")
            if level:
                self.bar = level.get("bar", [])
            tile = obj.get("fields", {}).get("ItemTile")
            if tile and tile.get("free") and tile.get("state") == "FLOOR" and "rect" in obj:
                tiles.append((tile["picture"], obj["rect"]))
        return tiles

    def tap_rect(self, rect, wait=0.6):
        x, y, w, h = rect
        self.send(f"tap {x + w / 2} {y + h / 2}")
        self.send(f"wait {wait}")

    def play_out(self, win, limit=120):
        """Taps free tiles until the level ends: in threes of one picture to win, one of each
        picture to fill the bar and lose."""
        seen = set()
        for _ in range(limit):
            tiles = self.free_tiles()
            if not tiles:
                return
            if win:
                by_picture = {}
                for picture, rect in tiles:
                    by_picture.setdefault(picture, []).append(rect)
                picture = max(by_picture,
                              key=lambda p: (self.bar.count(p) + len(by_picture[p]) >= 3,
                                             self.bar.count(p), len(by_picture[p])))
                self.tap_rect(by_picture[picture][0])
            else:
                fresh = [t for t in tiles if t[0] not in seen] or tiles
                seen.add(fresh[0][0])
                self.tap_rect(fresh[0][1])

    def shot(self, path):
        self.send("wait 0.05")
        self.send("screenshot " + path)
        self.inspect()  # the answer comes after the picture is written

    def close(self):
        try:
            self.send("quit")
            self.proc.stdin.close()
        except BrokenPipeError:
            pass
        self.proc.wait(timeout=60)


def accept_consent(g):
    if g.find("ConsentForm/popup/Content/BtnAccept"):
        g.tap("ConsentForm/popup/Content/BtnAccept")


def menu(g):
    g.send("wait 6")
    accept_consent(g)
    g.send("wait 1")


def play(g):
    g.send("wait 3")
    accept_consent(g)
    g.send("wait 1")


# name -> (arguments, steps before the picture)
ROUTES = {
    "boot": (["--scene", "Boot"], lambda g: g.send("wait 0.5")),
    "menu": (["--scene", "Boot"], menu),
    "menu-settings": (["--scene", "Boot"], lambda g: (menu(g), g.tap("Canvas/BtnSetting"))),
    "menu-shop": (["--scene", "Boot"], lambda g: (menu(g), g.tap("Canvas/BtnShop"))),
    "menu-chest": (["--scene", "Boot"], lambda g: (menu(g), g.tap("Canvas/BtnChest"))),
    "menu-levels": (["--scene", "Boot"], lambda g: (menu(g), g.tap("Canvas/BtnLevel"))),
    "menu-coins": (["--scene", "Boot"], lambda g: (menu(g), g.tap("CoinGroup/BtnAddCoin"))),
    "play-1": (["--level", "1"], play),
    "play-2": (["--level", "2"], play),
    "play-3": (["--level", "3"], play),
    "play-4": (["--level", "4"], play),
    "play-5": (["--level", "5"], play),
    "play-6": (["--level", "6"], play),
    "play-12": (["--level", "12"], play),
    "pause": (["--level", "6"], lambda g: (play(g), g.tap("Canvas/Header/BtnPause"))),
    "win": (["--level", "6"], lambda g: (play(g), g.play_out(True), g.send("wait 3"))),
    "lose": (["--level", "6"], lambda g: (play(g), g.play_out(False), g.send("wait 3"))),
    "spin": (["--level", "6"], lambda g: (play(g), g.tap("Canvas/Header/BtnWatchVideo", 0.3))),
    "spin-done": (["--level", "6"], lambda g: (play(g), g.tap("Canvas/Header/BtnWatchVideo", 3),
                                              g.tap("Content/BtnWatchAds", 8))),
    "lose-no-revive": (["--level", "6"], lambda g: (play(g), g.play_out(False), g.send("wait 3"),
                                                   g.tap("BtnNoThanks", 2))),
    "popup-pause": (["--scene", "PopupGallery"],
                    lambda g: (g.send("wait 2"), accept_consent(g), g.tap("Buttons/BtnPause"))),
    "popup-levels": (["--scene", "PopupGallery"],
                     lambda g: (g.send("wait 2"), accept_consent(g), g.tap("Buttons/BtnLevels"))),
    "popup-settings": (["--scene", "PopupGallery"], lambda g: (
        g.send("wait 2"), accept_consent(g), g.tap("Buttons/BtnSettings"))),
    "popup-rate": (["--scene", "PopupGallery"],
                   lambda g: (g.send("wait 2"), accept_consent(g), g.tap("Buttons/BtnRate"))),
    "kit": (["--scene", "KitGallery"], lambda g: g.send("wait 2")),
    "gallery": (["--scene", "Gallery"], lambda g: g.send("wait 2")),
    "prototype": (["--scene", "Prototype"], lambda g: g.send("wait 2")),
}


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    bin_dir, out_dir = sys.argv[1], sys.argv[2]
    names = sys.argv[3:] or list(ROUTES)
    os.makedirs(out_dir, exist_ok=True)
    failed = 0
    for name in names:
        args, steps = ROUTES[name]
        for size_name, size in SIZES.items():
            with tempfile.TemporaryDirectory() as data:
                g = Game(bin_dir, data, args + ["--size", size])
                try:
                    steps(g)
                    g.shot(os.path.abspath(os.path.join(out_dir, f"{name}-{size_name}.png")))
                except (RuntimeError, BrokenPipeError) as e:
                    failed += 1
                    print(f"{name}-{size_name}: {e}", file=sys.stderr)
                finally:
                    g.close()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
