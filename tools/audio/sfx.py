"""Recipes for the sound effects. Each recipe takes a seeded numpy Generator and returns a
mono float array at synth.SR; level does not matter here (build.py normalises every clip
to its loudness target). The sounds that repeat hundreds of times in a session (tile tap,
landing, flight, button, spin tick) are short, start with a soft attack and keep little
energy above 5 kHz so they stay easy on the ear.
"""

import numpy as np

import synth as s
from synth import SR


def _room(rng, x, wet=0.12, decay=0.35):
    """A small, soft room around a dry effect."""
    return s.add_reverb(x, s.reverb_ir(rng, decay * 1.2, decay, brightness=4000.0), wet)


def _notes(rng, voice, names, step, dur, gains=None, detune=0.0):
    """Plays note names one after another every `step` s with the given voice function."""
    total = step * (len(names) - 1) + dur
    out = np.zeros(s.samples(total) + 1)
    for i, name in enumerate(names):
        g = 1.0 if gains is None else gains[i]
        f = s.midi_hz(s.note_midi(name)) * 2.0 ** (detune * i / 1200.0)
        s.place(out, g * voice(f, dur), s.samples(step * i))
    return out


def wood_tap(freq, dur, rng, brightness=1.0):
    """A small wooden knock: a few damped modes plus a tiny filtered noise touch."""
    x = s.modal(freq, [(1.0, 1.0, 0.035), (2.32, 0.35 * brightness, 0.018),
                       (4.25, 0.12 * brightness, 0.009)], dur, attack=0.0025)
    n = s.samples(dur)
    touch = s.bandpass(s.noise(rng, n), 900.0, 3500.0) * s.env_perc(n, 0.001, 0.004)
    return s.lowpass(x + 0.25 * touch, 5000.0)


# ---------------------------------------------------------------- taps and clicks


def block_click(rng):
    """Tile tapped: a soft, round wooden "tok"."""
    return wood_tap(620.0, 0.09, rng)


def blockMoveFinish(rng):
    """Tile lands in the bar: a felt-soft low thump with a faint wooden seat."""
    n = s.samples(0.14)
    thump = s.osc(s.glide(260.0, 140.0, n), n) * s.env_perc(n, 0.003, 0.03)
    seat = wood_tap(880.0, 0.14, rng, brightness=0.6)
    return s.lowpass(thump + 0.35 * seat, 4000.0)


def sfx_wind(rng):
    """Tile flies to the bar: a short airy swish rising then falling."""
    n = s.samples(0.26)
    k = np.linspace(0.0, 1.0, n)
    centre = 500.0 + 1300.0 * np.sin(np.pi * k) ** 1.5
    x = s.sweep_bandpass(s.noise(rng, n), centre, q=1.6)
    return s.lowpass(x * np.sin(np.pi * k) ** 2, 4500.0)


def click2(rng):
    """Button pressed: a short round "pop" falling in pitch."""
    n = s.samples(0.07)
    x = s.osc(s.glide(1250.0, 620.0, n, curve=6.0), n) * s.env_perc(n, 0.002, 0.018)
    return s.lowpass(x, 6000.0)


def click1(rng):
    """Alternative button click: a lower wooden tick."""
    return wood_tap(480.0, 0.08, rng, brightness=0.8)


def click3(rng):
    """Alternative button click: a light bubbly blip rising in pitch."""
    n = s.samples(0.08)
    x = s.osc(s.glide(700.0, 1300.0, n, curve=5.0), n) * s.env_perc(n, 0.003, 0.02)
    return s.lowpass(x, 6000.0)


def spin(rng):
    """One tick of the turning wheel: a tiny plastic flick."""
    return wood_tap(1400.0, 0.05, rng, brightness=0.5) * 0.9


# ---------------------------------------------------------------- board events


def free_block(rng):
    """Three tiles vanish: a quick bright rising three-note pop."""
    x = _notes(rng, lambda f, d: s.marimba(f, d, bright=1.3), ["E6", "G6", "C7"], 0.055, 0.35,
               gains=[0.8, 0.9, 1.0])
    n = s.samples(0.06)
    pop = s.osc(s.glide(500.0, 1100.0, n, curve=5.0), n) * s.env_perc(n, 0.002, 0.015)
    s.place(x, 0.5 * pop, 0)
    return _room(rng, s.lowpass(x, 7000.0), wet=0.15)


def blockClear(rng):
    """The board is empty: a shimmering upward glissando of bells ending on a chord."""
    names = ["C5", "D5", "E5", "G5", "A5", "C6", "D6", "E6", "G6"]
    x = _notes(rng, lambda f, d: s.bell(f, d, 0.35), names, 0.045, 0.6)
    chord = np.zeros(s.samples(1.1))
    for name in ["C6", "E6", "G6", "C7"]:
        s.place(chord, 0.45 * s.bell(s.midi_hz(s.note_midi(name)), 1.1, 0.55), 0)
    out = np.zeros(s.samples(1.5))
    s.place(out, x, 0)
    s.place(out, chord, s.samples(0.42))
    return _room(rng, s.lowpass(out, 8000.0), wet=0.25, decay=0.8)


def no_more_move(rng):
    """The bar is full: a gentle falling "uh-oh" on two soft, hollow tones."""
    def hollow(f, d):
        n = s.samples(d)
        t = np.arange(n) / SR
        vib = 1.0 + 0.004 * np.sin(2 * np.pi * 5.5 * t)
        x = s.osc(f * vib, n) + 0.3 * s.osc(3 * f * vib, n) + 0.12 * s.osc(5 * f * vib, n)
        return s.lowpass(x, 2500.0) * s.env_ar(n, 0.02, 0.18) * np.exp(-t / 0.5)
    out = np.zeros(s.samples(0.85))
    s.place(out, hollow(s.midi_hz(s.note_midi("A4")), 0.28), 0)
    s.place(out, hollow(s.midi_hz(s.note_midi("E4")), 0.5), s.samples(0.26))
    return _room(rng, out, wet=0.15)


def showBoard(rng):
    """A floor slides in: a soft swish ending on a light wooden settle."""
    n = s.samples(0.3)
    k = np.linspace(0.0, 1.0, n)
    swish = s.sweep_bandpass(s.noise(rng, n), 300.0 + 900.0 * k, q=1.4) * np.sin(np.pi * k) ** 2
    out = np.zeros(s.samples(0.45))
    s.place(out, s.lowpass(swish, 4000.0), 0)
    s.place(out, 0.8 * wood_tap(420.0, 0.15, rng, brightness=0.7), s.samples(0.25))
    return out


# ---------------------------------------------------------------- screens and popups


def _swoosh(rng, dur, f0, f1):
    n = s.samples(dur)
    k = np.linspace(0.0, 1.0, n)
    x = s.sweep_bandpass(s.noise(rng, n), f0 * (f1 / f0) ** k, q=2.0)
    return s.lowpass(x * np.sin(np.pi * k) ** 1.5, 5000.0)


def showView(rng):
    """A screen enters: a rising swoosh with a soft two-note chime on top."""
    out = np.zeros(s.samples(0.7))
    s.place(out, _swoosh(rng, 0.4, 350.0, 2200.0), 0)
    s.place(out, 0.6 * _notes(rng, lambda f, d: s.bell(f, d, 0.25), ["G5", "D6"], 0.07, 0.35),
            s.samples(0.26))
    return _room(rng, out, wet=0.15)


def hideView(rng):
    """A screen leaves: a falling swoosh with a low soft tone."""
    out = np.zeros(s.samples(0.5))
    s.place(out, _swoosh(rng, 0.38, 2000.0, 300.0), 0)
    n = s.samples(0.3)
    tone = s.osc(s.glide(520.0, 330.0, n), n) * s.env_perc(n, 0.01, 0.08)
    s.place(out, 0.5 * tone, s.samples(0.12))
    return out


def sfx_popup(rng):
    """A popup opens: a friendly rising "bloop"."""
    n = s.samples(0.18)
    f = s.glide(380.0, 950.0, n, curve=3.0)
    x = (s.osc(f, n) + 0.25 * s.osc(2 * f, n)) * s.env_perc(n, 0.006, 0.06)
    return _room(rng, s.lowpass(x, 5000.0), wet=0.1)


def notification(rng):
    """A notice appears: a light two-tone ding-dong."""
    x = _notes(rng, lambda f, d: s.bell(f, d, 0.3), ["E6", "B5"], 0.13, 0.5, gains=[1.0, 0.85])
    return _room(rng, s.lowpass(x, 7000.0), wet=0.15)


def winstarPop(rng):
    """A star or reward icon pops in: a bouncy "pling" with a sparkle."""
    n = s.samples(0.12)
    pop = s.osc(s.glide(600.0, 1500.0, n, curve=4.0), n) * s.env_perc(n, 0.003, 0.03)
    out = np.zeros(s.samples(0.5))
    s.place(out, 0.7 * pop, 0)
    s.place(out, _notes(rng, lambda f, d: s.bell(f, d, 0.18), ["C7", "G7"], 0.05, 0.35,
                        gains=[0.5, 0.35]), s.samples(0.05))
    return _room(rng, s.lowpass(out, 8000.0), wet=0.15)


# ---------------------------------------------------------------- rewards


def blockCash(rng):
    """Coins change hands: two quick coin pings and a small jingle."""
    out = np.zeros(s.samples(0.6))
    for i, (name, g) in enumerate([("B5", 0.8), ("E6", 1.0), ("E6", 0.35), ("B6", 0.25)]):
        s.place(out, g * s.coin(s.midi_hz(s.note_midi(name)), 0.45), s.samples(0.07 * i))
    return _room(rng, s.lowpass(out, 8000.0), wet=0.12)


def gold(rng):
    """Gold shines: one bright ping with a rising shimmer after it."""
    out = np.zeros(s.samples(0.9))
    s.place(out, s.coin(s.midi_hz(s.note_midi("A6")), 0.7), 0)
    shimmer = _notes(rng, lambda f, d: s.bell(f, d, 0.15), ["E7", "A7", "C#8", "E8"], 0.04, 0.3,
                     gains=[0.25, 0.2, 0.15, 0.1])
    s.place(out, shimmer, s.samples(0.08))
    return _room(rng, s.lowpass(out, 9000.0), wet=0.2, decay=0.6)


def reward(rng):
    """The reward popup opens: a quick magical arpeggio settling on a warm chord."""
    names = ["G5", "C6", "E6", "G6", "C7", "E7"]
    arp = _notes(rng, lambda f, d: s.bell(f, d, 0.3), names, 0.06, 0.5,
                 gains=[0.7, 0.75, 0.8, 0.85, 0.7, 0.5])
    out = np.zeros(s.samples(1.6))
    s.place(out, arp, 0)
    for name in ["C5", "E5", "G5"]:
        s.place(out, 0.18 * s.pad_voice(s.midi_hz(s.note_midi(name)), 0.6, 0.05, 0.6),
                s.samples(0.3))
    return _room(rng, s.lowpass(out, 8000.0), wet=0.25, decay=0.9)


def phaogiay(rng):
    """The chest bursts open: a party popper's pop, then paper confetti fluttering down."""
    out = np.zeros(s.samples(1.5))
    n = s.samples(0.12)
    body = s.osc(s.glide(180.0, 70.0, n), n) * s.env_perc(n, 0.001, 0.03)
    crack = s.bandpass(s.noise(rng, n), 400.0, 4000.0) * s.env_perc(n, 0.0008, 0.012)
    s.place(out, body + 0.9 * crack, 0)
    # Confetti: many tiny paper flicks, denser at first and thinning out.
    for _ in range(70):
        at = 0.06 + rng.exponential(0.3)
        if at > 1.35:
            continue
        m = s.samples(0.02)
        flick = s.bandpass(s.noise(rng, m), 1500.0, 6000.0) * s.env_perc(m, 0.001, 0.004)
        s.place(out, flick * rng.uniform(0.05, 0.2) * np.exp(-at / 0.6), s.samples(at))
    sparkle = _notes(rng, lambda f, d: s.bell(f, d, 0.2), ["C7", "E7", "G7"], 0.07, 0.35,
                     gains=[0.2, 0.16, 0.12])
    s.place(out, sparkle, s.samples(0.05))
    return _room(rng, s.lowpass(out, 8000.0), wet=0.15, decay=0.5)


# ---------------------------------------------------------------- endings


def win(rng):
    """A level won: a short cheerful fanfare of marimba and bells over a chord."""
    mel = _notes(rng, lambda f, d: s.marimba(f, d, bright=1.2), ["C5", "E5", "G5", "C6"], 0.12,
                 0.6, gains=[0.8, 0.85, 0.9, 1.0])
    out = np.zeros(s.samples(2.2))
    s.place(out, mel, 0)
    for name in ["C5", "E5", "G5", "C6", "E6"]:
        s.place(out, 0.35 * s.bell(s.midi_hz(s.note_midi(name)), 1.5, 0.6), s.samples(0.48))
    for name in ["C4", "G4", "E5"]:
        s.place(out, 0.12 * s.pad_voice(s.midi_hz(s.note_midi(name)), 0.9, 0.05, 0.7),
                s.samples(0.48))
    return _room(rng, s.lowpass(out, 8000.0), wet=0.25, decay=1.0)


def game_over(rng):
    """The lose screen opens: a soft falling phrase, a little sad but still kind."""
    mel = _notes(rng, lambda f, d: s.marimba(f, d), ["G5", "E5", "D5", "C5"], 0.22, 0.9,
                 gains=[0.9, 0.85, 0.8, 0.9])
    out = np.zeros(s.samples(2.3))
    s.place(out, mel, 0)
    for name in ["F3", "A3", "C4"]:
        s.place(out, 0.15 * s.pad_voice(s.midi_hz(s.note_midi(name)), 1.0, 0.3, 0.7), 0)
    return _room(rng, s.lowpass(out, 6000.0), wet=0.25, decay=1.0)


RECIPES = {
    "click1": click1,
    "click2": click2,
    "click3": click3,
    "block_click": block_click,
    "blockMoveFinish": blockMoveFinish,
    "blockCash": blockCash,
    "blockClear": blockClear,
    "free_block": free_block,
    "game_over": game_over,
    "gold": gold,
    "no_more_move": no_more_move,
    "phaogiay": phaogiay,
    "sfx_popup": sfx_popup,
    "sfx_wind": sfx_wind,
    "showBoard": showBoard,
    "win": win,
    "showView": showView,
    "hideView": hideView,
    "winstarPop": winstarPop,
    "notification": notification,
    "reward": reward,
    "spin": spin,
}
