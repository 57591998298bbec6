"""Renders every sound, voice and music clip of the game into assets/Audio/ as Ogg Vorbis,
loudness-normalised, and writes assets/Audio/manifest.json, the list of clips that the
game's sound players and the asset check share.

Usage (from the repository top, with Debian's python3; tools/audio/build.sh wraps it):
    python3 tools/audio/build.py [--out DIR] [--preview DIR] [--only NAME ...]
--preview also writes the normalised WAVs and sox spectrograms there, for inspection.

Loudness: K-weighted (ITU-R BS.1770 filter), measured as the loudest 400 ms window for
effects and voices and as the mean over the whole loop for music. Targets per role are
in TARGETS; every clip's sample peak stays at or below PEAK_CEILING_DB.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import zlib

import numpy as np
from scipy.io import wavfile

sys.dont_write_bytecode = True  # keep the source folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import music  # noqa: E402
import sfx  # noqa: E402
import synth as s  # noqa: E402
import voices  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SRC = os.path.join(ROOT, "assets-src", "audio")

# Loudness targets in LUFS. Taps repeat hundreds of times, so they sit well under the
# screen and reward sounds; voices sit on top; music stays under everything.
TARGETS = {"tap": -26.0, "ui": -21.0, "event": -18.0, "voice": -17.0, "music": -24.0}
PEAK_CEILING_DB = -1.0
LEAD_SECONDS = 0.004  # silence before every effect and voice
QUALITY = {"effect": 3, "voice": 3, "music": 2}  # oggenc -q per kind

# Clip name -> role; every clip field of the sound player is here.
EFFECT_ROLES = {
    "click1": "tap", "click2": "tap", "click3": "tap", "block_click": "tap",
    "blockMoveFinish": "tap", "sfx_wind": "tap", "spin": "tap",
    "sfx_popup": "ui", "showView": "ui", "hideView": "ui", "showBoard": "ui",
    "notification": "ui", "winstarPop": "ui", "free_block": "ui", "blockCash": "ui",
    "gold": "ui",
    "blockClear": "event", "no_more_move": "event", "game_over": "event", "win": "event",
    "reward": "event", "phaogiay": "event", "horeo": "event",
}


def seed_for(name):
    """A fixed seed per clip, so one clip's recipe change leaves the others unchanged."""
    return zlib.crc32(name.encode())


def normalise(x, target, mean):
    """Scales x to the loudness target, then soft-limits peaks under the ceiling; repeats
    the scaling a few times because limiting lowers the loudness a little."""
    measure = s.loudness_mean if mean else s.loudness_max_momentary
    ceiling = 10.0 ** (PEAK_CEILING_DB / 20.0)
    for _ in range(4):
        x = x * 10.0 ** ((target - measure(x)) / 20.0)
        if np.max(np.abs(x)) > ceiling:
            x = s.soft_limit(x, ceiling)
    return x, measure(x)


def encode(x, path, quality, serial):
    """Writes x (mono (n,) or stereo (2, n)) as Ogg Vorbis with a fixed stream serial."""
    pcm = np.clip(np.round(np.atleast_2d(x).T * 32767.0), -32767, 32767).astype(np.int16)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "clip.wav")
        wavfile.write(wav, s.SR, pcm if pcm.shape[1] > 1 else pcm[:, 0])
        os.makedirs(os.path.dirname(path), exist_ok=True)
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "--serial", str(serial),
                        "-o", path, wav], check=True)


def render_all(only):
    """Yields (entry, samples) for every clip, entry being its manifest record."""
    for name, role in EFFECT_ROLES.items():
        if only and name not in only:
            continue
        rng = np.random.default_rng(seed_for(name))
        if name == "horeo":
            with open(os.path.join(SRC, "voices.json")) as f:
                x = voices.horeo(json.load(f)["horeo"], rng)
        else:
            x = sfx.RECIPES[name](rng)
        yield {"field": name, "file": f"{name}.ogg", "kind": "effect", "role": role}, x

    with open(os.path.join(SRC, "voices.json")) as f:
        recipe = json.load(f)
    for i, line in enumerate(recipe["voice"], start=1):
        name = f"voice/{i}"
        if only and name not in only:
            continue
        x = voices.voice_clip(line, recipe["defaults"], np.random.default_rng(seed_for(name)))
        yield {"field": "voice", "index": i, "file": f"{line['file']}.ogg", "kind": "voice",
               "role": "voice", "text": line["text"]}, x

    music_dir = os.path.join(SRC, "music")
    for file in sorted(os.listdir(music_dir)):
        if not file.endswith(".json"):
            continue
        index = int(file[: -len(".json")])
        name = f"Music/{index}"
        if only and name not in only:
            continue
        with open(os.path.join(music_dir, file)) as f:
            score = json.load(f)
        yield {"field": "listBgMusic", "index": index, "file": f"{name}.ogg", "kind": "music",
               "role": "music", "title": score["title"]}, music.render(score)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(ROOT, "assets", "Audio"))
    ap.add_argument("--preview", help="also write WAVs and spectrograms to this folder")
    ap.add_argument("--only", nargs="*", help="render just these clips (no manifest)")
    args = ap.parse_args()

    clips = []
    for entry, x in render_all(args.only):
        is_music = entry["kind"] == "music"
        if is_music:
            x = s.fade_edges(x, 0.0, 0.0)
        else:
            # A few milliseconds of lead silence give the codec room for its pre-echo, so
            # the decoded clip still starts from zero instead of with a faint tick.
            x = np.concatenate([np.zeros(s.samples(LEAD_SECONDS)),
                                s.fade_edges(s.trim_tail(x), 0.0015, 0.03)])
        x, measured = normalise(x, TARGETS[entry["role"]], is_music)
        path = os.path.join(args.out, entry["file"])
        encode(x, path, QUALITY[entry["kind"]], seed_for(entry["file"]) & 0x7FFFFFFF)
        entry.update({
            "channels": 2 if x.ndim == 2 else 1,
            "sampleRate": s.SR,
            "seconds": round(x.shape[-1] / s.SR, 3),
            "loudness": TARGETS[entry["role"]],
        })
        clips.append(entry)
        print(f"{entry['file']:24s} {entry['seconds']:7.3f} s  {measured:6.1f} LUFS  "
              f"peak {s.peak_db(x):5.1f} dBFS  {os.path.getsize(path):7d} B")
        if args.preview:
            wav = os.path.join(args.preview, entry["file"].replace("/", "_")[:-4] + ".wav")
            os.makedirs(args.preview, exist_ok=True)
            pcm = np.round(np.atleast_2d(x).T * 32767.0).astype(np.int16)
            wavfile.write(wav, s.SR, pcm if pcm.shape[1] > 1 else pcm[:, 0])
            if shutil.which("sox"):
                subprocess.run(["sox", wav, "-n", "spectrogram", "-x", "800", "-y", "257",
                                "-t", entry["file"], "-o", wav[:-4] + ".png"], check=False)

    if args.only:
        return
    manifest = {
        "comment": "Generated by tools/audio/build.py; see docs/SOUND.md. file is relative "
                   "to this folder; loudness is the target in LUFS (K-weighted loudest 400 ms "
                   "for effects and voices, mean over the loop for music).",
        "sampleRate": s.SR,
        "peakCeilingDb": PEAK_CEILING_DB,
        "targets": TARGETS,
        "clips": clips,
    }
    with open(os.path.join(args.out, "manifest.json"), "w") as f:
        json.dump(manifest, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
