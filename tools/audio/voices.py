"""Spoken clips: the five bar voices and the "horeo" cheer, rendered with espeak-ng and
processed so the formant voice sounds soft and friendly instead of buzzy.

The words, voices and pitches live in assets-src/audio/voices.json. Processing: resample
to SR, trim silence, band-limit (the buzz of the synthetic glottal pulse lives above
~5 kHz), thicken with a slow doubled chorus, add a small room; praise lines get a little
twinkle after the word.
"""

import os
import subprocess
import tempfile

import numpy as np
from scipy import signal
from scipy.io import wavfile

import synth as s
from synth import SR


def speak(text, voice, pitch, speed):
    """Renders `text` with espeak-ng and returns it as float samples at SR."""
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "say.wav")
        cmd = ["espeak-ng", "-v", voice, "-p", str(pitch), "-s", str(speed), "-w", path]
        subprocess.run(cmd + [text], check=True, capture_output=True)
        rate, data = wavfile.read(path)
    x = data.astype(np.float64) / 32768.0
    if x.ndim > 1:
        x = x.mean(axis=1)
    g = np.gcd(SR, rate)
    return signal.resample_poly(x, SR // g, rate // g)


def trim(x, threshold_db=-45.0, keep=0.01):
    """Cuts silence before and after the speech, keeping `keep` s of margin."""
    level = 10.0 ** (threshold_db / 20.0) * np.max(np.abs(x))
    loud = np.nonzero(np.abs(x) > level)[0]
    if len(loud) == 0:
        return x
    a = max(loud[0] - s.samples(keep), 0)
    b = min(loud[-1] + s.samples(keep * 3), len(x))
    return x[a:b]


def chorus(x, depth=0.0008, base=0.012, rate=0.35, gain=0.35, phase=0.0):
    """Adds a copy of x delayed by a slowly wandering `base` +- `depth` seconds."""
    n = len(x)
    t = np.arange(n) / SR
    delay = (base + depth * np.sin(2 * np.pi * rate * t + phase)) * SR
    idx = np.arange(n) - delay
    return x + gain * np.interp(idx, np.arange(n), x, left=0.0, right=0.0)


def soften(x, rng, brightness=5200.0, wet=0.12):
    """The shared voice treatment: band-limit, double, small room."""
    x = s.highpass(x, 110.0)
    x = s.lowpass(x, brightness, order=3)
    x = chorus(x, phase=0.0)
    x = chorus(x, base=0.019, depth=0.0011, rate=0.27, gain=0.25, phase=1.7)
    ir = s.reverb_ir(rng, 0.5, 0.4, brightness=3500.0)
    return s.add_reverb(x, ir, wet)


def twinkle(rng):
    """Two soft high bells that follow a praise word."""
    out = np.zeros(s.samples(0.6))
    for i, (name, g) in enumerate([("G6", 0.5), ("C7", 0.4)]):
        s.place(out, g * s.bell(s.midi_hz(s.note_midi(name)), 0.5, 0.25), s.samples(0.08 * i))
    return s.lowpass(out, 8000.0)


def voice_clip(recipe, defaults, rng):
    """One bar voice from its entry in voices.json."""
    x = speak(recipe["text"], recipe.get("voice", defaults["voice"]),
              recipe.get("pitch", defaults["pitch"]), recipe.get("speed", defaults["speed"]))
    x = trim(x)
    spoken = len(x)
    x = soften(x, rng)
    x /= np.max(np.abs(x))
    if recipe.get("twinkle"):
        # The twinkle starts as the word's last syllable fades.
        out = np.zeros(len(x) + s.samples(0.5))
        s.place(out, x, 0)
        s.place(out, 0.22 * twinkle(rng), max(spoken - s.samples(0.12), 0))
        x = out
    return x


def applause(rng, dur, claps):
    """Hand claps: short band-passed noise bursts, densest in the middle of `dur` s."""
    out = np.zeros(s.samples(dur))
    m = s.samples(0.03)
    for _ in range(claps):
        at = rng.beta(2.0, 2.6) * (dur - 0.05)
        centre = rng.uniform(900.0, 2200.0)
        burst = s.bandpass(s.noise(rng, m), centre * 0.6, centre * 1.6)
        burst *= s.env_perc(m, 0.0008, rng.uniform(0.004, 0.008))
        s.place(out, burst * rng.uniform(0.3, 1.0), s.samples(at))
    return s.lowpass(out, 6000.0)


def horeo(recipe, rng):
    """A small crowd cheering: several voices calling out, with clapping under them."""
    dur = recipe["seconds"]
    crowd = np.zeros(s.samples(dur))
    for caller in recipe["callers"]:
        x = trim(speak(caller["text"], caller["voice"], caller["pitch"], caller["speed"]))
        x = s.lowpass(s.highpass(x, 120.0), 5000.0, order=3) / max(np.max(np.abs(x)), 1e-9)
        s.place(crowd, caller["gain"] * x, s.samples(caller["at"]))
    crowd = chorus(chorus(crowd), base=0.023, depth=0.0015, rate=0.21, gain=0.3, phase=2.1)
    mix = crowd + recipe["applause_gain"] * applause(rng, dur, recipe["claps"])
    mix *= s.env_ar(len(mix), 0.01, 0.6)
    ir = s.reverb_ir(rng, 1.0, 0.8, brightness=4000.0)
    return s.add_reverb(mix, ir, 0.18)
