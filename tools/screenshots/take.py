#!/usr/bin/env python3
"""Takes the phone screenshots of docs/screenshots/ with the desktop program, offscreen.

    tools/screenshots/take.py BIN OUT_DIR SUFFIX [--size WxH ...]

For each size (default 540x960 for 9:16 and 540x1170 for 9:19.5) it plays levels 1, 4, 100
and 1000 on a fresh data folder, opens the coin shop and the booster offer, and wins and
loses a level, saving `<name>-<ratio><SUFFIX>.png` (e.g. level100-9x16-after.png).
It drives the program through `--script -` and reads `inspect`, as the tests do.
"""
import json
import os
import subprocess
import sys
import tempfile

RATIOS = {"540x960": "9x16", "540x1170": "9x19.5"}


class Game:
    def __init__(self, binary, data, size, args):
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
        self.p = subprocess.Popen(
            [binary, "--data-dir", data, "--offscreen", "--fixed-step", "--size", size,
             "--seed", "11", *args, "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
            text=True, env=env)

    def send(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()

    def scene(self, wait=0.05):
        if wait:
            self.send(f"wait {wait}")
        self.send("inspect")
        line = self.p.stdout.readline()
        return json.loads(line) if line else None

    def close(self):
        try:
            self.send("quit")
            self.p.stdin.close()
        except BrokenPipeError:
            pass
        self.p.wait(timeout=30)

    @staticmethod
    def find(scene, path):
        for o in scene["objects"]:
            if o["path"] == path:
                return o
        return None

    @staticmethod
    def fields(scene, path, comp):
        o = Game.find(scene, path)
        return (o or {}).get("fields", {}).get(comp)

    def tap(self, o):
        r = o["rect"]
        self.send(f"tap {r[0] + r[2] / 2} {r[1] + r[3] / 2}")

    def tap_path(self, path, tries=200):
        for _ in range(tries):
            s = self.scene(0.1)
            o = self.find(s, path)
            if o and o.get("active") and "rect" in o:
                self.scene(0.5)
                self.tap(o)
                return True
        print("not found:", path, file=sys.stderr)
        return False

    def wait_for(self, check, tries=600):
        for _ in range(tries):
            s = self.scene(0.1)
            if s is None:
                return None
            if check(s):
                return s
        return None

    def state(self, s):
        f = self.fields(s, "GamePlayManager", "GamePlayManager") or {}
        return f.get("gameState", "")

    def consent(self):
        """Accepts the consent form when it is asked (the first start); returns once the menu
        or play has gone on for a while without it."""
        form = "GameHub/AdOverlay/ConsentForm/popup/Content/BtnAccept"
        settled, tapped = 0, False
        for _ in range(400):
            s = self.scene(0.1)
            o = self.find(s, form)
            if o and o.get("active") and "rect" in o:
                self.scene(0.8)
                self.tap(o)
                tapped = True
                continue
            if tapped:
                return
            if s["scene"] == "Menu" or self.state(s) == "PLAYING":
                settled += 1
                if settled > 60:
                    return

    def play_out(self, win):
        for _ in range(400):
            s = self.scene(0.02)
            if self.state(s) != "PLAYING":
                return
            play = self.fields(s, "GamePlayManager", "GamePlayManager")
            intro = play.get("tutorial", {})
            if isinstance(intro.get("showing"), str):
                self.tap(self.find(s, "Canvas/Footer/" + intro["hand"]))
                self.send("wait 1")
                continue
            board, free, tut = {}, [], []
            for o in s["objects"]:
                f = o.get("fields", {})
                if "GameLevelManager" in f:
                    board = f["GameLevelManager"]
                t = f.get("ItemTile")
                if t and "rect" in o and t.get("free"):
                    free.append((o, t))
                    if t.get("tutorial"):
                        tut.append((o, t))
            if tut:
                free = tut
            counts = {}
            for pic in board.get("bar", []):
                if pic:
                    counts[pic] = counts.get(pic, 0) + 1
            pick = None
            for wanted in ([2, 1, 0] if win else [0, 1]):
                for o, t in free:
                    if counts.get(t["picture"], 0) == wanted:
                        pick = o
                        break
                if pick:
                    break
            if not pick:
                self.send("wait 0.1")
                continue
            self.tap(pick)
            self.send("wait 0.35")


def main():
    binary, out, suffix = sys.argv[1], sys.argv[2], sys.argv[3]
    sizes = sys.argv[4:] or list(RATIOS)
    os.makedirs(out, exist_ok=True)
    for size in sizes:
        ratio = RATIOS.get(size, size)
        shot = lambda g, name: g.send(f"screenshot {out}/{name}-{ratio}{suffix}.png")
        with tempfile.TemporaryDirectory() as data:
            for level in (1, 4, 100, 1000):
                g = Game(binary, data, size, ["--level", str(level)])
                g.consent()
                g.wait_for(lambda s: g.state(s) == "PLAYING")
                g.scene(1.5)
                shot(g, f"level{level}")
                if level == 100:
                    # Out of hints: the booster offer.
                    for _ in range(6):
                        g.tap_path("Canvas/Footer/BtnSuggest")
                        g.scene(1.0)
                        st = g.fields(g.scene(0.1), "Canvas/BuyItemPopup", "BuyItemPopup") or {}
                        if st.get("state") in ("open", "opening", "shown"):
                            break
                    g.scene(1.0)
                    shot(g, "booster-offer")
                g.scene(0.2)
                g.close()
            g = Game(binary, data, size, ["--level", "6"])
            g.consent()
            g.wait_for(lambda s: g.state(s) == "PLAYING")
            g.play_out(True)
            g.scene(3.0)
            shot(g, "win")
            g.close()
            g = Game(binary, data, size, ["--level", "7"])
            g.consent()
            g.wait_for(lambda s: g.state(s) == "PLAYING")
            g.play_out(False)
            g.scene(3.0)
            shot(g, "lose")
            g.close()
            g = Game(binary, data, size, [])
            g.consent()
            g.wait_for(lambda s: s["scene"] == "Menu" and g.find(s, "Canvas/BtnShop"))
            g.scene(2.0)
            g.tap_path("Canvas/BtnShop")
            g.scene(1.5)
            shot(g, "shop")
            g.close()


if __name__ == "__main__":
    main()
