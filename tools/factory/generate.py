#!/usr/bin/env python3
"""Writes the factory library: one sound file per factory sound and one kit file per
factory kit under resources/factory/, plus the order list the build embeds them in.

Sounds are designed per family from a recipe (the instrument's own means: pitch envelope
for drops, high modulator ratios for metal, feedback near its top for noise, loops for
rolls, probability companions for variation), shaped by keywords in the name and varied by
a generator seeded from the name, so the output is the same on every run.

Run from the repository root:  python3 tools/factory/generate.py
"""
import hashlib
import json
import math
import random
import re
import struct
from pathlib import Path

import sys

ROOT = Path(__file__).resolve().parents[2]
# An output folder may be given (the test suite checks that a fresh run matches the files).
OUT = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "resources" / "factory"

def f32(x):
    return struct.unpack("f", struct.pack("f", float(x)))[0]

def read_parameter_set():
    """Start, end, skew and default of each of part C's parameters (by base name, in layout order) and of
    each global parameter, from the parameter table the layout test checks against the instrument."""
    lines = (ROOT / "tests" / "data" / "parameters.tsv").read_text().splitlines()
    header = lines[0].split("\t")
    rows = [dict(zip(header, line.split("\t"))) for line in lines[1:]]
    per_part = sum(1 for row in rows if row["name"].startswith("C "))
    limits = lambda row: (float(row["start"]), float(row["end"]), float(row["skew"]), float(row["default"]))
    part = {row["identifier"][len("C_"):]: limits(row) for row in rows[:per_part]}
    shared = {row["identifier"]: limits(row) for row in rows[12 * per_part:]}
    return part, shared

PART_RANGES, GLOBAL_RANGES = read_parameter_set()
RANGES = {**PART_RANGES, **GLOBAL_RANGES}
PER_PART = [base for base in PART_RANGES if not base.endswith("_Prob")]
PROB_BASES = [base[:-len("_Prob")] for base in PART_RANGES if base.endswith("_Prob")]

def to_normalised(base, value):
    start, end, skew, _ = RANGES[base]
    p = (value - start) / (end - start)
    p = min(1.0, max(0.0, p))
    if skew != 1 and p > 0:
        p = math.exp(math.log(p) * skew)
    return f32(p)

def from_normalised(base, n):
    start, end, skew, _ = RANGES[base]
    if skew != 1 and n > 0:
        n = math.exp(math.log(n) / skew)
    return f32(start + (end - start) * n)

def number_text(x):
    x = f32(x)
    if x == int(x):
        return f"{int(x)}.0"
    return f"{x:.16g}"

# ---------------------------------------------------------------------------------------
FAMILIES = {
    "FX_": "FX_1_4 FX_64c FX_AlarmDrama FX_AlienPresence FX_BackStab FX_Bonus FX_BrokenMarimba FX_Bubble FX_Caution FX_CavernImpulse FX_Consequence FX_Crescendo FX_Cymru FX_Driller FX_DroidTalk FX_FloppyGame FX_Frogger FX_Gastric FX_Grit FX_Hysterical FX_Insectoid FX_Invert FX_Jitter FX_Plongee FX_Prehistoire FX_Quoth FX_Radial FX_Rolling FX_Rotor FX_Soundbwoy FX_Stabme FX_SurfinBird FX_Sweep1 FX_Sweep2 FX_Tale FX_Talkative FX_ToothDecay FX_Transition FX_Ufology FX_We_Have_Explosives_2",
    "HAT_": "HAT_Brushed HAT_Buzz HAT_Comb HAT_Compute HAT_Conformance HAT_Copyshop HAT_GrungeCymbal HAT_Quindle1 HAT_Quindle2 HAT_Quindle3 HAT_Quindle4 HAT_Quindle5 HAT_Metal HAT_Minuscule HAT_Tonal HAT_Wonky",
    "KICK_": "KICK_Bouncing KICK_Bouncy KICK_Cavern KICK_Click KICK_Dimensions KICK_Droid KICK_Dust KICK_Empty KICK_Fat KICK_Floor KICK_Fog KICK_Future KICK_Gabba1 KICK_Gabba2 KICK_Indus KICK_Quindle1 KICK_Quindle2 KICK_Quindle3 KICK_Quindle4 KICK_Quindle5 KICK_Quindle6 KICK_Quindle7 KICK_Quindle8 KICK_Quindle9 KICK_Max_Out KICK_Plastic KICK_Plastic2 KICK_Pops KICK_Ringing KICK_Straight KICK_Styx",
    "NOISE_": "NOISE_Quindle1 NOISE_Quindle2 NOISE_Quindle3",
    "PERC_": "PERC_4roses PERC_AngryGong PERC_Angst PERC_B_Hell PERC_Bells PERC_Bits PERC_BouncyGong PERC_Castanet PERC_Clicker PERC_Cobra PERC_Crisp PERC_DinerTime PERC_DustSteps PERC_EarHole PERC_Earworm PERC_FanfareDrum PERC_Field PERC_Flipper PERC_Friday13th PERC_Ghostly PERC_GlassKnock PERC_GlassTick PERC_GlitchHit PERC_LameCowbell PERC_Lunar_Zap PERC_MetalParty PERC_Overtone PERC_Physical PERC_Mosaic PERC_Reso PERC_ResonantHit PERC_RingTom PERC_Rolling PERC_SickRim PERC_Space_Disco PERC_Tick PERC_TonalClick PERC_TornTom PERC_ToyTom PERC_TribalDigits PERC_Trill PERC_TunnelParty PERC_WaterRim PERC_We_Have_Explosives PERC_Woodblock PERC_Zapping",
    "SNR_": "SNR_Can SNR_Circuits SNR_Clicking SNR_Clou SNR_Crunch1 SNR_Crunch2 SNR_Crushed SNR_Crushed2 SNR_Dirt SNR_Frogs SNR_Grainy SNR_Quindle1 SNR_Quindle2 SNR_Quindle3 SNR_Quindle4 SNR_Quindle5 SNR_Quindle6 SNR_Metal SNR_Mikro SNR_Pinched SNR_Rim1 SNR_Rim2 SNR_Robotic1 SNR_Robotic2 SNR_Robotic3 SNR_Smack SNR_Stick SNR_Trash",
    "SYNTH_": "SYNTH_Acidic SYNTH_Artificial SYNTH_Bleep SYNTH_BounceBass SYNTH_Burn SYNTH_Contrepoint SYNTH_DrunkenStyle SYNTH_Erratic SYNTH_FatBass SYNTH_Fmsah SYNTH_Garage SYNTH_GlassBass SYNTH_GlitchyViolin SYNTH_Jingle SYNTH_MusicBox SYNTH_PseudoSequence SYNTH_StormTrooper SYNTH_TunnelBass",
}
SOUND_NAMES = [n for family in FAMILIES.values() for n in family.split()]
assert len(SOUND_NAMES) == 182

VELOCITY_TRACKING_SOUNDS = {"KICK_Straight", "SNR_Stick"}

# Each designed sound's Level, calibrated by measurement so that every sound plays at the
# library's loudness: tools/factory/analyse.py --calibrate rewrites this file.
LEVELS_FILE = Path(__file__).resolve().parent / "levels.json"
LEVELS = json.loads(LEVELS_FILE.read_text()) if LEVELS_FILE.exists() else {}

# The two sounds whose stored values are fixed (normalised, as stored).
FIXED_SOUNDS = {
    "KICK_Click": dict(Carrier_Freq=0.1553032249212265, Carrier_Freq_Prob=0.5, Modulator_Freq=0.374678373336792,
        Modulator_Freq_Prob=0.5, FM_Depth=0.3209361433982849, FM_Depth_Prob=0.0, Oscillator_Feedback=0.9386159777641296,
        Oscillator_Feedback_Prob=0.5, Cutoff=0.2452741414308548, Cutoff_Prob=0.5, Resonance=0.6909335255622864,
        Resonance_Prob=0.5, Filter_Mode=0.0, Filter_Mod_Depth=0.625, Filter_Mod_Depth_Prob=0.5, Amp_Env_Attack=0.0,
        Amp_Env_Attack_Prob=0.5, Amp_Env_Release=0.8811239004135132, Amp_Env_Release_Prob=0.7020000219345093,
        Amp_Env_Attack_Curve=0.7249494791030884, Amp_Env_Attack_Curve_Prob=0.5, Amp_Env_Release_Curve=0.8315958976745605,
        Amp_Env_Release_Curve_Prob=0.2760000228881836, Pitch_Env_Release=0.736907422542572, Pitch_Env_Release_Prob=0.5,
        Pitch_Env_Release_Curve=0.5809623599052429, Pitch_Env_Release_Curve_Prob=0.4020000100135803, Pitch_Env_Loop=0.0,
        Pitch_Env_Depth=0.4647580087184906, Pitch_Env_Depth_Prob=0.2600000202655792, Level=0.6235559582710266,
        Velocity_Tracking=0.0, Drive=0.0),
    "SNR_Clicking": dict(Carrier_Freq=0.2680375277996063, Carrier_Freq_Prob=0.5, Modulator_Freq=0.1810235530138016,
        Modulator_Freq_Prob=0.5, FM_Depth=0.9338093996047974, FM_Depth_Prob=0.5, Oscillator_Feedback=0.1095445156097412,
        Oscillator_Feedback_Prob=0.1380000114440918, Cutoff=0.4394830465316772, Cutoff_Prob=0.5, Resonance=0.5408248901367188,
        Resonance_Prob=0.5, Filter_Mode=0.0, Filter_Mod_Depth=0.2750000059604645, Filter_Mod_Depth_Prob=0.5,
        Amp_Env_Attack=0.0, Amp_Env_Attack_Prob=0.5, Amp_Env_Release=0.3326803743839264, Amp_Env_Release_Prob=0.5,
        Amp_Env_Attack_Curve=0.09097176790237427, Amp_Env_Attack_Curve_Prob=0.5, Amp_Env_Release_Curve=0.698273777961731,
        Amp_Env_Release_Curve_Prob=0.5, Pitch_Env_Release=0.7695736885070801, Pitch_Env_Release_Prob=0.5,
        Pitch_Env_Release_Curve=0.6663332581520081, Pitch_Env_Release_Curve_Prob=0.5, Pitch_Env_Loop=1.0,
        Pitch_Env_Depth=0.2529822289943695, Pitch_Env_Depth_Prob=0.5, Level=0.5530669093132019,
        Velocity_Tracking=0.0, Drive=0.3626132309436798),
}

def has(name, *words):
    lower = name.lower()
    return any(w.lower() in lower for w in words)

def note_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)

# Oscillator settings (carrier Hz, modulator Hz, FM depth %, feedback %) measured to give
# noise rather than a tone: with the carrier feeding the modulator back this hard the pair
# runs chaotically, and its normalised autocorrelation stays far below a tone's. Nearby
# settings can fall into a periodic orbit, so recipes pick from these instead of drawing.
NOISE_CORES = [(2675.16, 975.31, 94.52, 86.31), (2157.63, 1279.12, 93.87, 70.44), (2942.03, 1339.43, 86.46, 65.81),
               (2663.98, 1050.51, 92.61, 72.8), (2913.78, 1240.99, 98.93, 85.98), (2378.7, 938.49, 94.0, 62.88),
               (2593.59, 905.73, 91.23, 78.24), (2154.07, 1213.67, 91.99, 81.02), (2314.83, 993.7, 91.53, 81.55)]

# Filter modulation depth at which the cutoff follows the carrier's pitch sweep by the
# given factor: the sweep moves the carrier by (3000 - f) x depth and the cutoff by
# (18000 - cutoff) x mod^2.
def tracking(pitch_depth, factor):
    return 100.0 * math.sqrt(min(1.0, factor * 3000.0 * pitch_depth / 18000.0))

def design(name, kit_trim=0.0):
    """Real-unit sound values and probability companions for one factory sound; a kit part
    that has to sit quieter or louder in its kit than the sound does is trimmed by kit_trim dB."""
    d, prob = starting_values(), {b: 0.0 for b in PROB_BASES}
    rng = seeded_generator(name)
    RECIPES[name.split("_")[0]](name, d, prob, rng, rng.uniform)
    for key, factor in MOVED_APART.get(name, {}).items():
        d[key] *= factor
    if name in SOUND_TRIMS:
        trim(d, SOUND_TRIMS[name])
    if kit_trim:
        trim_in_kit(d, kit_trim)
    d["Level"] = LEVELS.get(name, d["Level"])
    d["Velocity_Tracking"] = 1 if name in VELOCITY_TRACKING_SOUNDS else 0
    keep_in_range(d)
    return d, prob

def starting_values():
    """A plain sine through an open low-pass, which every recipe starts from."""
    return dict(Carrier_Freq=220, Modulator_Freq=220, FM_Depth=0, Oscillator_Feedback=0, Cutoff=18000,
                Resonance=0, Filter_Mode=0, Filter_Mod_Depth=0, Amp_Env_Attack=1, Amp_Env_Release=200,
                Amp_Env_Attack_Curve=1, Amp_Env_Release_Curve=3, Pitch_Env_Release=50, Pitch_Env_Release_Curve=3,
                Pitch_Env_Loop=0, Pitch_Env_Depth=0, Level=-10, Velocity_Tracking=0, Drive=0)

def seeded_generator(name):
    """The same draws for a name on every run and machine."""
    return random.Random(int(hashlib.sha256(name.encode()).hexdigest()[:12], 16))

def keep_in_range(d):
    """Recipes scale frequencies freely; the stored values stay inside their parameters' ranges."""
    for key in ("Carrier_Freq", "Modulator_Freq"):
        d[key] = min(3000.0, max(20.0, d[key]))
    d["Pitch_Env_Release"] = min(250.0, max(1.0, d["Pitch_Env_Release"]))
    d["Cutoff"] = min(18000.0, max(40.0, d["Cutoff"]))

# Sounds that the recipes put too close to another sound (closer than their hit-to-hit
# spread, measured by analyse.py), moved apart by scaling a few values: name -> factors.
# A longer pitch sweep makes a kick brighter and more tonal; a shorter release, shorter.
MOVED_APART = {
    "KICK_Quindle1": dict(Amp_Env_Release=0.6), "KICK_Quindle2": dict(Pitch_Env_Release=1.6),
    "KICK_Quindle4": dict(Pitch_Env_Release=1.6), "KICK_Quindle7": dict(Amp_Env_Release=1.4),
    "KICK_Quindle9": dict(Pitch_Env_Release=1.6), "KICK_Floor": dict(Carrier_Freq=0.85),
    "KICK_Styx": dict(Carrier_Freq=0.85), "KICK_Straight": dict(Pitch_Env_Release=1.6),
    "KICK_Fat": dict(Pitch_Env_Release=1.3), "KICK_Quindle5": dict(Pitch_Env_Release=1.3),
    "KICK_Quindle8": dict(Carrier_Freq=0.85),
    "SNR_Trash": dict(Amp_Env_Release=0.6), "SNR_Quindle4": dict(Amp_Env_Release=0.6),
    "SNR_Mikro": dict(Amp_Env_Release=0.6),
    "PERC_TonalClick": dict(Carrier_Freq=0.75), "PERC_Clicker": dict(Amp_Env_Release=0.6),
    "PERC_Physical": dict(Amp_Env_Release=0.6), "PERC_Ghostly": dict(Amp_Env_Release=0.6),
    "PERC_Earworm": dict(Amp_Env_Release=0.6), "PERC_Cobra": dict(Amp_Env_Release=0.6),
    "HAT_Quindle2": dict(Cutoff=1.3, Amp_Env_Release=1.3),
    "FX_Soundbwoy": dict(FM_Depth=0.5, Amp_Env_Release=0.6), "FX_Consequence": dict(FM_Depth=0.5),
    "FX_AlienPresence": dict(FM_Depth=0.5), "FX_Stabme": dict(Amp_Env_Release=0.6),
    "FX_Rotor": dict(Amp_Env_Release=0.6), "FX_Radial": dict(FM_Depth=0.5), "FX_Sweep1": dict(Amp_Env_Release=1.5),
    "FX_ToothDecay": dict(Amp_Env_Release=0.6),
}

# Kits fix their parts' levels; a sound that has to sit lower (or higher) in all its kits
# than its family does is made quieter (or louder) inside the voice by this many dB, found by
# measuring the kits with the demo beat (kit_trims.json then trims single kit parts).
SOUND_TRIMS = {"HAT_Conformance": -12, "SYNTH_Bleep": -16, "FX_Sweep2": -6, "FX_Radial": -14,
             "PERC_Physical": -16, "SYNTH_GlitchyViolin": -7, "FX_SurfinBird": -7, "HAT_Wonky": -3,
             "FX_64c": -9, "SYNTH_MusicBox": -9, "SYNTH_DrunkenStyle": -5, "SYNTH_Jingle": -14,
             "SYNTH_PseudoSequence": -3, "SYNTH_GlassBass": -2, "KICK_Cavern": -4,
             "KICK_Ringing": -5, "FX_Caution": -1, "KICK_Floor": -2,
             "KICK_Dust": 10, "KICK_Future": 5, "KICK_Straight": 4, "KICK_Max_Out": 3, "KICK_Plastic2": 3}

def trim(d, db):
    if db > 0:
        # Louder: drive the voice a little harder and let it ring longer.
        d["Drive"] = d["Drive"] + 0.0015 * db
        d["Amp_Env_Release"] = d["Amp_Env_Release"] * (1 + 0.06 * db)
    elif d["Filter_Mode"] == 1:
        # A quieter noise: shorter, and with less resonance, which would ring in so short a hit.
        d["Amp_Env_Release"] = d["Amp_Env_Release"] * 10 ** (db / 20)
        d["Resonance"] = 0
    elif d["Filter_Mod_Depth"] > 0:
        # A quieter kick: its low-pass, which follows the pitch, closes further.
        d["Cutoff"] = d["Cutoff"] * 10 ** (db / 40)
    else:
        # A quieter tone: a low-pass below the carrier takes 12 dB per octave off.
        d.update(Filter_Mode=0, Resonance=0, Filter_Mod_Depth=0, Cutoff=d["Carrier_Freq"] * 10 ** (db / 40))

def trim_in_kit(d, db):
    # The drive stage's gain is the one plain gain a voice has: a part that has to be quieter
    # gives up its drive first, and only the rest of the trim changes its filter or length.
    drive_gain = 1 + 99 * d["Drive"]
    kept = max(1.0, drive_gain * 10 ** (db / 20)) if db < 0 else drive_gain
    d["Drive"] = (kept - 1) / 99
    rest = db - 20 * math.log10(kept / drive_gain)
    if rest <= -5 and d["Filter_Mode"] == 0 and d["Filter_Mod_Depth"] > 0:
        # Half low-pass, half high-pass is the same sound 6 dB down, but for a notch at the
        # cutoff, which here rides above the carrier's sweep.
        d["Filter_Mode"] = 3
        rest += 6.02
        if rest < 0:
            # The cutoff no longer takes anything off; a shorter sound is a quieter one.
            d["Amp_Env_Release"] *= 10 ** (rest / 20)
            rest = 0
    if abs(rest) > 0.05:
        trim(d, rest)

def kick(name, d, prob, rng, u):
    # A sine that falls from a few hundred hertz to its note, through a low-pass that
    # follows the fall, so the body is clean and the start clicks without buzzing.
    end = u(43, 58)
    depth = u(0.08, 0.13)
    d.update(Carrier_Freq=end, Modulator_Freq=end * rng.choice([1.0, 2.0]), FM_Depth=u(0.2, 1.0),
             Cutoff=end * u(1.8, 2.6), Resonance=u(0, 25), Filter_Mod_Depth=tracking(depth, 1.5),
             Amp_Env_Release=u(320, 720), Amp_Env_Release_Curve=u(2.8, 4.5), Pitch_Env_Release=u(60, 120),
             Pitch_Env_Release_Curve=u(3, 6), Pitch_Env_Depth=100 * depth)
    prob.update(Pitch_Env_Depth=0.01, Amp_Env_Release=-0.05)
    if has(name, "Gabba", "Max_Out", "Indus"):
        d.update(Drive=u(0.03, 0.08), Cutoff=u(400, 900), Resonance=u(20, 40), FM_Depth=u(1, 3))
        if has(name, "Max_Out"):
            d["Drive"] = 0.12
    if has(name, "Cavern", "Fog", "Ringing"):
        d.update(Amp_Env_Release=u(1200, 1700), Amp_Env_Release_Curve=u(2.2, 3), Resonance=u(40, 60))
    if has(name, "Styx", "Dimensions"):
        d.update(Amp_Env_Release=u(650, 800), Resonance=u(30, 50))
    if has(name, "Dimensions"):
        d.update(Carrier_Freq=62, Resonance=50, Amp_Env_Release=250)
    if has(name, "Dust"):
        d.update(Carrier_Freq=u(52, 56), Amp_Env_Release=u(450, 520), Amp_Env_Release_Curve=3)
    if has(name, "Bouncing", "Bouncy"):
        d.update(Pitch_Env_Loop=1, Pitch_Env_Release=u(190, 240), Pitch_Env_Release_Curve=u(6, 9))
    if has(name, "Plastic", "Pops", "Droid", "Future"):
        d.update(FM_Depth=u(1.5, 3.5), Modulator_Freq=end * u(2.6, 4.4), Pitch_Env_Release=u(30, 60))
    if has(name, "Pops"):
        d.update(Amp_Env_Release=u(280, 340), Modulator_Freq=end * 3)
    if has(name, "Fat"):
        d.update(Carrier_Freq=u(41, 45), Amp_Env_Release=u(550, 720), FM_Depth=1.5)
    if has(name, "Dust", "Empty"):
        d.update(Oscillator_Feedback=u(50, 80), FM_Depth=u(3, 6), Amp_Env_Release=u(220, 350))
    if has(name, "Straight"):
        d.update(Amp_Env_Release=u(260, 330), Pitch_Env_Depth=14)
    if has(name, "Floor"):
        d.update(Amp_Env_Release=u(780, 820), Carrier_Freq=u(46, 49), Pitch_Env_Depth=8)

# Snares whose drawn core and notch left them thin, with a core and notch measured to give
# them body: name -> (index in NOISE_CORES, notch frequency).
SNARE_BODIES = {"SNR_Crushed2": (6, 2600), "SNR_Quindle3": (0, 1600), "SNR_Circuits": (8, 1600),
                "SNR_Pinched": (6, 1600)}

def snare(name, d, prob, rng, u):
    if has(name, "Rim", "Stick", "Mikro", "Clou"):
        tick(name, d, prob, rng, u)
        return
    fc, fm, depth, feedback = rng.choice(NOISE_CORES)
    d.update(Carrier_Freq=fc, Modulator_Freq=fm, FM_Depth=depth, Oscillator_Feedback=feedback,
             Filter_Mode=3, Cutoff=u(600, 1000), Resonance=u(0, 8), Amp_Env_Release=u(150, 300),
             Amp_Env_Release_Curve=u(3, 5.5), Drive=u(0, 0.12))
    prob.update(Amp_Env_Release=-0.15, Cutoff=-0.1)
    if has(name, "Crunch", "Crushed", "Dirt", "Trash", "Grainy"):
        d.update(Drive=u(0.02, 0.06))
    if has(name, "Quindle1"):
        d.update(Amp_Env_Release=u(100, 130))
    if has(name, "Can"):
        d.update(Amp_Env_Release=u(110, 140))
    if name in SNARE_BODIES:
        core, cutoff = SNARE_BODIES[name]
        fc, fm, depth, feedback = NOISE_CORES[core]
        d.update(Carrier_Freq=fc, Modulator_Freq=fm, FM_Depth=depth, Oscillator_Feedback=feedback, Cutoff=cutoff,
                 Resonance=0, Drive=min(d["Drive"], 0.02))
    if has(name, "Quindle6"):
        d.update(Amp_Env_Release=u(380, 450), Amp_Env_Release_Curve=4)

def tick(name, d, prob, rng, u):
    # A short inharmonic ping through a band-pass: rims, sticks, clicks and blocks.
    fc = u(1500, 3000)
    d.update(Carrier_Freq=fc, Modulator_Freq=fc * u(1.37, 2.71), FM_Depth=u(4, 18), Filter_Mode=2,
             Cutoff=fc * u(1.0, 1.5), Resonance=u(20, 45), Amp_Env_Release=u(110, 150),
             Amp_Env_Release_Curve=u(7, 9), Pitch_Env_Depth=u(0.5, 3), Pitch_Env_Release=u(3, 10))
    prob.update(Amp_Env_Release=-0.2, Cutoff=-0.05)
    if has(name, "Glass"):
        d.update(Carrier_Freq=u(2700, 3000), Resonance=50)
    if has(name, "Castanet"):
        d.update(FM_Depth=30)
    if has(name, "Rim"):
        d.update(Cutoff=d["Carrier_Freq"] * 0.6, Resonance=60)
    if has(name, "TonalClick"):
        d.update(FM_Depth=1)

def hat(name, d, prob, rng, u):
    fc, fm, depth, feedback = rng.choice(NOISE_CORES)
    if name in ("HAT_Conformance", "HAT_Wonky"):
        # So short a hat rings in the other cores.
        fc, fm, depth, feedback = NOISE_CORES[3]
    d.update(Carrier_Freq=fc, Modulator_Freq=fm, FM_Depth=depth, Oscillator_Feedback=feedback,
             Filter_Mode=1, Cutoff=u(11000, 14000), Resonance=u(35, 60), Amp_Env_Release=u(50, 220),
             Amp_Env_Release_Curve=u(3, 6), Drive=u(0, 0.2))
    prob.update(Amp_Env_Release=-0.2, Cutoff=-0.05)
    if has(name, "Compute"):
        d.update(Drive=0.05, Amp_Env_Release=120)
    if has(name, "Copyshop"):
        d.update(Amp_Env_Release=u(280, 350))
    if has(name, "GrungeCymbal", "Brushed"):
        d.update(Amp_Env_Release=u(700, 1100), Amp_Env_Release_Curve=u(3, 4))

def noise(name, d, prob, rng, u):
    fc, fm, depth, feedback = rng.choice(NOISE_CORES)
    d.update(Carrier_Freq=fc, Modulator_Freq=fm, FM_Depth=depth, Oscillator_Feedback=feedback,
             Filter_Mode=2, Cutoff=u(1500, 6000), Resonance=u(0, 30), Filter_Mod_Depth=-u(30, 60),
             Amp_Env_Attack=u(1, 20), Amp_Env_Release=u(600, 1200), Amp_Env_Release_Curve=u(2.5, 4))
    prob.update(Amp_Env_Release=-0.2, Cutoff=-0.2)

def perc(name, d, prob, rng, u):
    if has(name, "Tick", "Click", "Woodblock", "Castanet", "GlassKnock", "Crisp", "Bits"):
        tick(name, d, prob, rng, u)
        return
    fc = u(160, 900)
    d.update(Carrier_Freq=fc, Modulator_Freq=fc * rng.choice([1.41, 1.73, 2.0, 2.76, 3.5]), FM_Depth=u(3, 15),
             Oscillator_Feedback=u(0, 20), Filter_Mode=rng.choice([0, 2]), Cutoff=fc * u(2, 6), Resonance=u(10, 40),
             Amp_Env_Release=u(120, 400), Amp_Env_Release_Curve=u(3.5, 6), Pitch_Env_Release=u(10, 60),
             Pitch_Env_Release_Curve=u(2, 8), Pitch_Env_Depth=u(0.5, 4), Drive=u(0, 0.15))
    prob.update(Pitch_Env_Depth=0.03, Amp_Env_Release=-0.2)
    if has(name, "Gong", "Bells", "B_Hell", "MetalParty", "Overtone", "Ghostly"):
        d.update(Modulator_Freq=fc * u(1.37, 3.9), FM_Depth=u(8, 25), Amp_Env_Release=u(900, 1900),
                 Amp_Env_Release_Curve=u(4.5, 7), Pitch_Env_Depth=u(0, 1), Filter_Mode=0, Cutoff=u(4000, 9000),
                 Resonance=u(0, 10), Drive=0)
    if has(name, "Tom", "FanfareDrum", "Field"):
        fc = u(90, 260)
        d.update(Carrier_Freq=fc, Modulator_Freq=fc, FM_Depth=u(0.3, 1.5), Oscillator_Feedback=0, Filter_Mode=0,
                 Cutoff=fc * u(2.5, 4), Pitch_Env_Depth=u(1, 3), Pitch_Env_Release=u(40, 100),
                 Amp_Env_Release=u(250, 500))
        prob.update(Pitch_Env_Depth=0.0)
    if has(name, "Cowbell"):
        d.update(Carrier_Freq=540, Modulator_Freq=800, FM_Depth=u(6, 10), Filter_Mode=2, Cutoff=2500,
                 Amp_Env_Release=u(250, 350), Amp_Env_Release_Curve=6, Resonance=0, Drive=0)
    if has(name, "Zap", "Space", "Flipper"):
        d.update(Pitch_Env_Depth=u(20, 60), Pitch_Env_Release=u(40, 120), Pitch_Env_Release_Curve=u(3, 6))
    if has(name, "Rolling", "Trill", "Earworm", "TunnelParty"):
        d.update(Pitch_Env_Loop=1, Pitch_Env_Release=u(25, 60), Amp_Env_Release=u(400, 800))
    if has(name, "Rim", "Angst", "Cobra", "Reso", "Water"):
        d.update(Resonance=u(55, 75), Filter_Mode=2, Cutoff=fc * u(1.5, 3))

def synth(name, d, prob, rng, u):
    bass = has(name, "Bass", "Burn", "Garage", "Acidic", "StormTrooper")
    note = rng.randint(28, 40) if bass else rng.randint(55, 76)
    if has(name, "MusicBox"):
        note = 72
    fc = note_hz(note)
    d.update(Carrier_Freq=fc, Modulator_Freq=fc * rng.choice([1, 2] if bass else [1, 2, 3]),
             FM_Depth=u(0.5, 3) * (0.5 if bass else 1), Cutoff=fc * u(4, 12), Resonance=u(10, 40), Filter_Mode=0,
             Filter_Mod_Depth=-u(10, 30), Amp_Env_Attack=u(1, 10), Amp_Env_Release=u(350, 1100),
             Amp_Env_Attack_Curve=u(1, 2), Amp_Env_Release_Curve=u(2, 4), Pitch_Env_Release=u(5, 20),
             Pitch_Env_Depth=u(0, 0.5), Drive=u(0, 0.15))
    # A bass has few harmonics around its low-pass, so a small move of either changes the whole sound.
    prob.update(Cutoff=-0.03, FM_Depth=0.01) if bass else prob.update(Cutoff=-0.2, FM_Depth=0.05)
    if has(name, "PseudoSequence", "Erratic", "DrunkenStyle"):
        prob.update(Carrier_Freq=rng.choice([-1, 1]) * u(0.03, 0.08))
    if has(name, "MusicBox", "Glass", "Jingle", "Bleep"):
        d.update(Modulator_Freq=fc * rng.choice([4.0, 5.0]), FM_Depth=u(1, 4), Amp_Env_Release=u(500, 1000),
                 Amp_Env_Release_Curve=u(3, 5), Cutoff=u(5000, 9000), Resonance=u(10, 30))
    if has(name, "BounceBass"):
        d.update(Amp_Env_Release=u(250, 350), Amp_Env_Release_Curve=4)
    if has(name, "Burn"):
        d.update(Drive=0.05, Cutoff=fc * 16)
    if has(name, "Garage"):
        d.update(Amp_Env_Release=u(950, 1100), Amp_Env_Release_Curve=2)
    if has(name, "Acidic", "Fmsah", "StormTrooper"):
        d.update(Resonance=u(50, 65), Filter_Mod_Depth=-u(30, 45), Drive=u(0.01, 0.03))

def fx(name, d, prob, rng, u):
    d.update(Carrier_Freq=u(60, 1500), FM_Depth=u(5, 70), Oscillator_Feedback=u(0, 90),
             Cutoff=u(800, 12000), Resonance=u(20, 75), Filter_Mode=rng.choice([0, 1, 2, 3]),
             Filter_Mod_Depth=u(-80, 80), Amp_Env_Attack=u(1, 80), Amp_Env_Release=u(300, 1900),
             Amp_Env_Attack_Curve=u(1, 4), Amp_Env_Release_Curve=u(2, 5), Pitch_Env_Release=u(8, 250),
             Pitch_Env_Release_Curve=u(1, 12), Pitch_Env_Loop=rng.choice([0, 1]), Pitch_Env_Depth=u(5, 70),
             Drive=u(0, 0.5))
    d["Modulator_Freq"] = d["Carrier_Freq"] * u(0.3, 6)
    prob.update(Carrier_Freq=u(-0.06, 0.06), Pitch_Env_Depth=u(-0.09, 0.09), Cutoff=u(-0.08, 0.08),
                Pitch_Env_Release=u(-0.08, 0.08), FM_Depth=u(-0.06, 0.06))
    if has(name, "Alarm", "Caution", "Driller", "Rotor", "Rolling", "Jitter", "Hysterical", "Insectoid", "Talk"):
        d.update(Pitch_Env_Loop=1, Pitch_Env_Release=u(8, 60))
    if has(name, "Sweep", "Crescendo", "Transition", "Plongee", "Ufology"):
        d.update(Pitch_Env_Release=u(180, 250), Pitch_Env_Release_Curve=u(1, 2), Amp_Env_Attack=u(40, 300),
                 Amp_Env_Release=u(1200, 2000), Amp_Env_Release_Curve=u(3, 5), Drive=0, Resonance=u(0, 20),
                 Amp_Env_Attack_Curve=u(2, 4), Filter_Mode=0, Filter_Mod_Depth=u(40, 70), Cutoff=u(300, 1200))
    if has(name, "Grit", "Gastric", "ToothDecay", "Explosives", "Stab", "BackStab"):
        d.update(Oscillator_Feedback=u(90, 100), Drive=u(0.4, 0.9))
    if has(name, "Bubble", "Frogger", "Floppy", "Bonus"):
        d.update(Pitch_Env_Loop=1, Filter_Mode=2, Resonance=u(60, 85), Pitch_Env_Release=u(20, 90))

RECIPES = dict(KICK=kick, SNR=snare, HAT=hat, NOISE=noise, PERC=perc, SYNTH=synth, FX=fx)

def sound_attributes(role):
    """A sound file's attributes of one role, in the file's order: the instrument's part
    parameter table gives each row its roles and the clipboard order, which sound files follow."""
    source = (ROOT / "src" / "voice" / "PartParameterTable.h").read_text()
    rows = source[source.index("constexpr Row rows[] = {"):source.index("constexpr int rowCount")]
    roles = {}
    for row in re.split(r"\n    \{ ", rows)[1:]:
        words = re.findall(r"\w+", re.sub(r'"[^"]*"', "", row))
        roles[re.match(r'"(\w+)"', row).group(1)] = set(words)
    order = source[source.index("constexpr Entry clipboardOrder[] = {"):source.index("constexpr int copiedCount")]
    entries = re.findall(r'(value|companion) \("(\w+)"\)', order)
    return [base + ("_Prob" if kind == "companion" else "") for kind, base in entries if role in roles[base]]

SOUND_ATTRIBUTE_ORDER = sound_attributes("sound")
TUNED_ORDER = sound_attributes("tunedSound")
assert len(SOUND_ATTRIBUTE_ORDER) == 33 and len(TUNED_ORDER) == 7, "the part parameter table no longer reads as expected"
# Factory sounds carry the tuned-mode group at its defaults (tuned mode off).
TUNED_ATTRIBUTES = [("use_tuned_mode", "1")] + [(a, number_text(to_normalised(a, RANGES[a][3]))) for a in TUNED_ORDER]

def sound_normalised(name):
    """Normalised attribute values of a sound, in the file's attribute order."""
    if name in FIXED_SOUNDS:
        return {k: f32(v) for k, v in FIXED_SOUNDS[name].items()}
    return normalise(*design(name))

def normalise(real, prob):
    values = {}
    for attr in SOUND_ATTRIBUTE_ORDER:
        if attr.endswith("_Prob"):
            base = attr[:-5]
            p = round(max(-1.0, min(1.0, prob.get(base, 0.0))), 3)
            values[attr] = f32((p + 1.0) / 2.0)
        elif attr == "Filter_Mode":
            values[attr] = f32(real[attr] / 3.0)
        else:
            values[attr] = to_normalised(attr, real[attr])
    return values

def sound_text(name, values):
    attributes = [(k, number_text(values[k])) for k in SOUND_ATTRIBUTE_ORDER] + TUNED_ATTRIBUTES + [("Sound_Name", name)]
    body = "\r\n                ".join(f'{k}="{v}"' for k, v in attributes)
    return f'<?xml version="1.0" encoding="UTF-8"?>\r\n\r\n<TORVANEL_SOUND {body}/>\r\n'

def write_sound(name):
    (OUT / "sounds" / f"{name}.tvs").write_bytes(sound_text(name, sound_normalised(name)).encode("utf-8"))

# ---------------------------------------------------------------------------------------
PART_IDS = ["C", "C_Sharp", "D", "D_Sharp", "E", "F", "F_Sharp", "G", "G_Sharp", "A", "A_Sharp", "B"]
TUNED = {a for a in TUNED_ORDER if not a.endswith("_Prob")}

KITS = [
    ("Clicking_Kit", "KICK_Click PERC_Physical SNR_Clicking SNR_Stick HAT_Minuscule HAT_Wonky FX_Frogger FX_SurfinBird PERC_GlassTick PERC_TonalClick SYNTH_GlitchyViolin FX_Tale", 5.73,
     "-10.15/0 -9.71/0 -14.75/0 -13.00/0 -17.01/-36 -5.48/25 -16.71/0 -8.79/0 -16.35/-27 -18.69/25 -14.63/-32 -18.92/35"),
    ("Digits_Kit", "KICK_Floor KICK_Pops SNR_Rim2 PERC_SickRim HAT_Compute HAT_Brushed PERC_DustSteps PERC_WaterRim FX_Quoth FX_Talkative SYNTH_Burn SYNTH_Burn", 6.92,
     "-9.20/0 -11.23/0 -13.82/0 -14.00/0 -6.00/0 -17.73/0 -17.90/-30 -10.54/34 -27.73/-40 -26.10/40 -19.36/0 -20.98/0"),
    ("Glitch_Kit", "KICK_Plastic2 KICK_Plastic SNR_Robotic2 SNR_Pinched HAT_Comb HAT_Wonky PERC_Earworm PERC_ResonantHit FX_Driller FX_Frogger SYNTH_Fmsah SYNTH_PseudoSequence", 5.60,
     "-12.62/0 -7.95/0 -20.65/0 -20.77/0 -19.28/-10 -5.48/14 -18.36/0 -19.92/0 -21.97/-27 -13.80/33 -16.97/0 -15.66/0"),
    ("Hardcore_Kit", "KICK_Max_Out KICK_Gabba1 SNR_Trash SNR_Circuits HAT_GrungeCymbal FX_Radial PERC_EarHole PERC_RingTom FX_Grit FX_Plongee SYNTH_Burn SYNTH_GlassBass", 5.76,
     "-19.22/0 -21.79/0 -25.07/0 -25.87/0 -16.45/0 -14.73/0 -19.49/-23 -24.63/24 -22.06/-27 -24.18/33 -24.07/0 -28.46/0"),
    ("Industrial_Kit", "KICK_Cavern KICK_Indus SNR_Crunch2 SNR_Trash HAT_Buzz HAT_GrungeCymbal PERC_AngryGong PERC_MetalParty FX_Caution FX_Gastric SYNTH_Garage SYNTH_Jingle", 6.21,
     "-6.00/0 -15.80/0 -23.53/0 -25.07/0 -11.78/0 -17.56/0 -19.10/0 -22.15/0 -21.07/-27 -21.70/33 -21.85/0 -11.94/0"),
    ("Leftfield_Kit", "KICK_Dust KICK_Ringing SNR_Can SNR_Crushed2 HAT_Conformance HAT_Copyshop PERC_Clicker PERC_TribalDigits FX_Prehistoire FX_Radial SYNTH_GlassBass SYNTH_TunnelBass", 3.86,
     "-13.26/0 -8.30/0 -15.73/0 -12.04/0 1.79/0 -13.29/0 -13.01/0 -14.15/0 -15.04/-27 -19.30/33 -19.88/0 -21.55/0"),
    ("Melodic_Kit", "SYNTH_MusicBox SYNTH_MusicBox SYNTH_MusicBox SYNTH_MusicBox SYNTH_MusicBox SYNTH_MusicBox FX_BrokenMarimba FX_BrokenMarimba PERC_TornTom PERC_TribalDigits PERC_TribalDigits SYNTH_Bleep", 9.32,
     "-13.26/0 -13.26/0 -13.26/0 -13.26/0 -13.26/0 -13.26/0 -27.41/0 -27.41/0 -25.06/0 -25.98/-25 -27.35/29 -32.39/0"),
    ("Nasty_Kit", "KICK_Straight KICK_Dimensions SNR_Crushed2 SNR_Crunch2 HAT_Comb HAT_Comb PERC_Ghostly PERC_ToyTom FX_Caution FX_ToothDecay SYNTH_DrunkenStyle SYNTH_BounceBass", 4.02,
     "-11.26/0 -13.04/0 -20.71/0 -23.04/0 -10.57/-34 -12.12/33 -13.11/24 -22.24/-20 -18.79/0 -19.68/0 -16.08/0 -22.78/0"),
    ("Randomized1_Kit", "KICK_Future KICK_Dimensions SNR_Dirt SNR_Metal HAT_Compute HAT_Metal PERC_ToyTom PERC_Reso FX_Jitter FX_Sweep2 SYNTH_Acidic SYNTH_Bleep", 8.82,
     "-16.24/0 -22.15/0 -24.53/0 -19.65/0 -14.80/0 -11.64/0 -22.68/-30 -17.21/34 -12.31/-40 -5.79/40 -23.60/0 -12.88/0"),
    ("Randomized2_Kit", "KICK_Dust KICK_Ringing SNR_Can SNR_Crushed2 HAT_Conformance HAT_Conformance PERC_Clicker PERC_TribalDigits FX_Prehistoire FX_Prehistoire SYNTH_GlassBass SYNTH_TunnelBass", 7.48,
     "-19.07/0 -13.61/0 -21.64/0 -21.51/0 -8.54/0 -18.40/0 -26.10/0 -22.77/0 -24.82/-27 -22.61/33 -19.88/0 -21.55/0"),
    ("Randomized3_Kit", "KICK_Click PERC_Physical SNR_Clicking SNR_Stick HAT_Minuscule HAT_Metal FX_Frogger FX_SurfinBird PERC_GlassTick PERC_TonalClick SYNTH_PseudoSequence FX_64c", 4.67,
     "-10.15/0 -11.06/0 -14.75/0 -8.58/0 -17.01/-36 -18.18/25 -23.18/0 -24.65/0 -16.02/-27 -11.17/25 -15.24/-32 -7.81/35"),
    ("Technoid_Kit", "KICK_Future KICK_Dimensions SNR_Dirt SNR_Metal HAT_Compute HAT_Metal PERC_ToyTom PERC_Reso FX_Jitter FX_Sweep1 SYNTH_Acidic SYNTH_Bleep", 2.08,
     "-11.00/0 -6.00/0 -20.33/0 -19.65/0 -2.52/0 -18.18/0 -18.59/-30 -12.86/34 -12.31/-40 -2.17/40 -17.83/0 1.26/0"),
]
TRIGGER = {("Randomized1_Kit", 11): 59.9, ("Technoid_Kit", 11): 59.8}
RANDOM_VELOCITY = {("Digits_Kit", 7): 100, ("Glitch_Kit", 4): 100, ("Industrial_Kit", 4): 100, ("Nasty_Kit", 4): 100,
                   ("Technoid_Kit", 7): 100, ("Nasty_Kit", 5): 76.6, ("Leftfield_Kit", 4): 27.2,
                   ("Randomized2_Kit", 4): 27.2}
VELOCITY_TRACKING = {("Industrial_Kit", 0)}

# Melodic_Kit plays its six music-box parts on six notes of C major (C D E G A C), moving
# carrier and modulator together so the timbre stays that of the sound.
MELODIC_NOTES = [72, 74, 76, 79, 81, 84]

# Each kit part's trim in dB, found by measuring the kits with the demo beat, so that the kit
# peaks below full scale and its kick holds its own against its loudest part even though the
# kit's mixer levels are fixed: kit name -> part id -> dB.
KIT_PART_TRIMS_FILE = Path(__file__).resolve().parent / "kit_trims.json"
KIT_PART_TRIMS = json.loads(KIT_PART_TRIMS_FILE.read_text()) if KIT_PART_TRIMS_FILE.exists() else {}

def part_normalised(kit_name, part, sound_name):
    """The normalised sound values a kit stores for one part: the sound's own, trimmed for
    its place in the kit, and on Melodic_Kit moved to the part's note."""
    kit_trim = KIT_PART_TRIMS.get(kit_name, {}).get(PART_IDS[part], 0.0)
    if sound_name in FIXED_SOUNDS:
        assert kit_trim == 0, f"{kit_name} {sound_name}: a fixed sound is stored as it is"
        return sound_normalised(sound_name)
    real, prob = design(sound_name, kit_trim)
    if kit_name == "Melodic_Kit" and part < len(MELODIC_NOTES):
        shift = note_hz(MELODIC_NOTES[part]) / real["Carrier_Freq"]
        real.update(Carrier_Freq=real["Carrier_Freq"] * shift, Modulator_Freq=real["Modulator_Freq"] * shift)
    return normalise(real, prob)

def kit_value_text(x):
    x = f32(x)
    return f"{int(x)}" if x == int(x) else repr(x)

def write_kit(index, kit):
    name, sounds, output, mixer = kit
    sounds = sounds.split()
    mixer = [tuple(float(v) for v in m.split("/")) for m in mixer.split()]
    root = " ".join(f'{PART_IDS[p]}_Sound_Name="{sounds[p]}"' for p in range(12)) + f' Kit_Name="{name}"'
    params = []
    for p in range(12):
        normal = part_normalised(name, p, sounds[p])
        for base in PER_PART:
            pid = f"{PART_IDS[p]}_{base}"
            if base == "oscillator_feedback_mode":
                continue
            if base in TUNED:
                params.append(f'<PARAM id="{pid}"/>')
                if base in ("Carrier_Note", "Modulator_Note"):
                    params.append(f'<PARAM id="{pid}_Prob"/>')
                continue
            if base == "Level":
                value = mixer[p][0]
            elif base == "Pan":
                value = mixer[p][1]
            elif base == "Trigger_Probability":
                value = TRIGGER.get((name, p), 100)
            elif base == "Velocity_Random_Amount":
                value = RANDOM_VELOCITY.get((name, p), 0)
            elif base == "Velocity_Tracking":
                value = 1 if (name, p) in VELOCITY_TRACKING else 0
            elif base in ("Solo", "Mute"):
                value = 0
            elif base == "Filter_Mode":
                value = round(normal[base] * 3)
            else:
                value = from_normalised(base, normal[base])
            params.append(f'<PARAM id="{pid}" value="{kit_value_text(value)}"/>')
            if base in PROB_BASES and base not in ("Carrier_Note", "Modulator_Note"):
                prob = f32(normal[base + "_Prob"] * 2.0 - 1.0)
                params.append(f'<PARAM id="{pid}_Prob" value="{kit_value_text(prob)}"/>')
    params.append(f'<PARAM id="Output_Amplitude" value="{kit_value_text(output)}"/>')
    assert len(params) == 541, len(params)
    text = ('<?xml version="1.0" encoding="UTF-8"?>\r\n\r\n<Torvanel ' + root + '>\r\n  '
            + "\r\n  ".join(params) + "\r\n</Torvanel>\r\n")
    (OUT / "kits" / f"{index:02d}_{name}.tvp").write_bytes(text.encode("utf-8"))
    return f"kits/{index:02d}_{name}.tvp"

def main():
    for folder in ("sounds", "kits"):
        (OUT / folder).mkdir(parents=True, exist_ok=True)
        for old in (OUT / folder).iterdir():
            old.unlink()
    order = []
    for name in SOUND_NAMES:
        write_sound(name)
        order.append(f"sounds/{name}.tvs")
    for index, kit in enumerate(KITS):
        order.append(write_kit(index, kit))
    (OUT / "order.txt").write_text("\n".join(order) + "\n")

if __name__ == "__main__":
    main()
