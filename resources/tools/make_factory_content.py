#!/usr/bin/env python3
"""Writes the factory presets (resources/presets) and kit mappings (resources/mappings).

The generated files are committed, so the build never needs Python. Run it again after changing
this script:  python3 resources/tools/make_factory_content.py
Output is deterministic: every preset draws its variations from a generator seeded by its name.
"""

import hashlib
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.dirname(HERE)
PRESET_DIR = os.path.join(RESOURCES, "presets")
MAPPING_DIR = os.path.join(RESOURCES, "mappings")

AUTHOR = "Tessarin Audio"
CHANNELS = ["bd", "sn", "hh", "bd_acc", "sn_acc", "hh_acc"]
LABELS = ["BD", "SN", "HH", "BD'", "SN'", "HH'"]

CLOCK_RATIOS = ["/10", "/9", "/8", "/7", "/6", "/5", "/4", "/3", "/2.5", "/2", "/1.5", "x1",
                "x1.5", "x2", "x2.5", "x3", "x4", "x5", "x6", "x7", "x8", "x9", "x10"]
RESET_CHOICES = ["OFF", "1", "2", "4", "8", "16", "32", "64"]
LENGTH_BASES = ["128N", "64N", "32N", "16N", "8N", "4N", "2N", "1B", "2B", "4B", "8B", "16B"]
NOTE_LENGTHS = [b + s for s in ("", "T", "D") for b in LENGTH_BASES]
LOCK_BASES = ["64N", "32N", "16N", "8N", "4N", "2N", "1B", "2B", "4B", "8B", "16B"]
LOCKS = ["PULSE"] + [b + s for s in ("", "T", "D") for b in LOCK_BASES]
SHAPES = ["CHORD", "STRUM", "UP", "DOWN", "UP DOWN INC", "UP DOWN EXC", "DOWN UP INC",
          "DOWN UP EXC", "UP X2", "DOWN X2", "OUT IN", "IN OUT", "PENDULUM", "SKIP 1", "SKIP 2",
          "AS PLAYED", "RANDOM", "RAND NO REPEAT", "RAND OTHER", "RAND 1 TIME", "BROWNIAN", "FLOW",
          "SHUFFLE WALK", "PINKY UP", "PINKY DOWN", "PINKY UP DOWN", "THUMB UP", "THUMB DOWN",
          "THUMB UP DOWN", "DISCO", "SUBTLE CHAOS", "3 AGAINST 2", "LLMH", "LLHM", "LMMH", "LHHM",
          "LMHH", "LHMM", "MLLH", "HLLM", "MLHH", "HLMM", "MMLH", "HHLM", "MHLL", "HMLL", "MMHL",
          "HHML", "MHHL", "HMML", "OFF"]
LINEAR_GRIDS = ["64N", "32N", "16N", "8N", "4N", "MIN"]
SWING_GRIDS = ["32NT", "32N", "16NT", "16N", "8NT", "8N"]

assert len(CLOCK_RATIOS) == 23 and CLOCK_RATIOS[11] == "x1"
assert len(NOTE_LENGTHS) == 36 and NOTE_LENGTHS[3] == "16N"
assert len(LOCKS) == 34 and LOCKS[6] == "2N"
assert len(SHAPES) == 51


def shape_key(name):
    return name.upper().replace(" ", "-")


def xml_escape(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;"))


def fixed2(value):
    text = "%.2f" % value
    return text


# ----------------------------------------------------------------------------------------------
# Presets

class Preset:
    """A preset as the parameter tree holds it, written in the order the preset writer uses."""

    def __init__(self):
        self.map_x = 45
        self.map_y = 220
        self.master = {
            "density": 128, "density_mode": 1, "chaos": 0, "chaos_mode": 1,
            "blend": 0.5, "blend_mode": 1, "prob_pre": 100.0, "prob_pre_mode": 1,
            "prob_post": 100.0, "prob_post_mode": 1, "level": 127, "level_mode": 1,
        }
        density = [210, 60, 255, 0, 0, 0]
        self.ch = []
        for c in range(6):
            self.ch.append({
                "density": density[c], "chaos": 0, "blend": 0.0, "steps": 16, "pulses": 4,
                "start": 1, "swing": 0.0, "shift": 63.0, "humanize": 0.0, "clock": 11,
                "pre_prob": 100.0, "ld_off": 0, "pre_mute": 0, "pre_solo": 0, "priority": 0,
                "post_prob": 100.0, "post_mute": 0, "post_solo": 0, "level": 120,
                "level_rand": 0.0, "bender": 1, "reset": 0, "shape": 0, "strum": 0.0,
                "lock": 6, "transpose": 4, "octaves": 0, "matrix": 0, "hlength": 3,
            })
        self.benders = [0.0] * 5
        self.harmonic_hold = 0
        self.master_slider = 2
        self.linear_grid = 2
        self.swing_grid = 3
        self.chaos_type = 0
        self.bpm = 120
        self.description = ""
        self.tutorial = None

    def params(self):
        m = self.master
        out = [
            ("map_x", str(self.map_x)), ("map_y", str(self.map_y)),
            ("master_density", str(m["density"])), ("master_density_mode", str(m["density_mode"])),
            ("master_chaos", str(m["chaos"])), ("master_chaos_mode", str(m["chaos_mode"])),
            ("master_blend", fixed2(m["blend"])), ("master_blend_mode", str(m["blend_mode"])),
            ("master_linear_prob_pre", fixed2(m["prob_pre"])),
            ("master_linear_prob_pre_mode", str(m["prob_pre_mode"])),
            ("master_linear_prob_post", fixed2(m["prob_post"])),
            ("master_linear_prob_post_mode", str(m["prob_post_mode"])),
            ("master_level", str(m["level"])), ("master_level_mode", str(m["level_mode"])),
        ]

        def family(suffix, form):
            for c, ch in enumerate(CHANNELS):
                out.append(("%s_%s" % (ch, suffix), form(self.ch[c])))

        family("density", lambda v: str(v["density"]))
        family("chaos", lambda v: str(v["chaos"]))
        family("blend", lambda v: fixed2(v["blend"]))
        family("steps", lambda v: str(v["steps"]))
        family("pulses", lambda v: str(v["pulses"]))
        family("start", lambda v: str(v["start"]))
        family("swing", lambda v: fixed2(v["swing"]))
        family("shift", lambda v: fixed2(v["shift"]))
        family("humanize", lambda v: fixed2(v["humanize"]))
        family("clock", lambda v: CLOCK_RATIOS[v["clock"]])
        family("pre_prob", lambda v: fixed2(v["pre_prob"]))
        family("ld_off", lambda v: str(v["ld_off"]))
        family("pre_mute", lambda v: str(v["pre_mute"]))
        family("pre_solo", lambda v: str(v["pre_solo"]))
        family("priority", lambda v: "PRIORITY %d" % (v["priority"] + 1))
        family("post_prob", lambda v: fixed2(v["post_prob"]))
        family("post_mute", lambda v: str(v["post_mute"]))
        family("post_solo", lambda v: str(v["post_solo"]))
        family("level", lambda v: str(v["level"]))
        family("level_rand", lambda v: fixed2(v["level_rand"]))
        family("bender", lambda v: str(v["bender"]))
        for name, value in zip(["1n", "2n", "4n", "4nt", "8n"], self.benders):
            out.append(("bender_" + name, fixed2(value)))
        family("euclidean_reset", lambda v: RESET_CHOICES[v["reset"]])
        family("harmonic_shape", lambda v: shape_key(SHAPES[v["shape"]]))
        family("harmonic_strum_time", lambda v: fixed2(v["strum"]))
        family("harmonic_lock", lambda v: LOCKS[v["lock"]])
        family("harmonic_transpose", lambda v: str(v["transpose"] - 4))
        family("harmonic_octaves", lambda v: str(v["octaves"] + 1))
        family("harmonic_matrix", lambda v: str(v["matrix"]))
        family("harmonic_length", lambda v: NOTE_LENGTHS[v["hlength"]])
        out.append(("harmonic_hold", str(self.harmonic_hold)))
        out.append(("master_slider_main", str(self.master_slider)))
        out.append(("linear_grid", LINEAR_GRIDS[self.linear_grid]))
        out.append(("swing_grid", SWING_GRIDS[self.swing_grid]))
        out.append(("chaos_type", "HARDWARE" if self.chaos_type == 1 else "KOVO"))
        return out

    def xml(self):
        attrs = [("version", "2.0.0"), ("presetVersion", "2.0"), ("bpm", str(int(self.bpm))),
                 ("author", AUTHOR)]
        if self.tutorial is not None:
            attrs += self.tutorial
        lines = ['<?xml version="1.0" encoding="UTF-8"?>', ""]
        lines.append("<TessarinKovo " + " ".join('%s="%s"' % (k, xml_escape(v)) for k, v in attrs) + ">")
        if self.description:
            lines.append("  <Description>%s</Description>" % xml_escape(self.description[:1000]))
        for pid, value in self.params():
            lines.append('  <PARAM id="%s" value="%s"/>' % (pid, xml_escape(value)))
        lines.append("</TessarinKovo>")
        return "\r\n".join(lines) + "\r\n"


def rng_for(name):
    return random.Random(int(hashlib.sha256(name.encode("utf-8")).hexdigest()[:16], 16))


def clamp(v, lo, hi):
    return max(lo, min(hi, v))


def describe(p):
    """A short description of what a preset lets a listener hear, from what stands out in it."""
    bits = []
    mx, my = p.map_x, p.map_y
    area = ("in the dense lower right" if mx > 160 and my > 160 else
            "in the sparse upper left" if mx < 90 and my < 90 else
            "in the centre" if 90 <= mx <= 160 and 90 <= my <= 160 else
            "on the left edge" if mx < 90 else
            "on the right edge" if mx > 160 else
            "in the upper half" if my < 128 else "in the lower half")
    audible = [c for c in range(6) if p.ch[c]["density"] > 0 or p.master["density"] > 0]
    if any(p.ch[c]["blend"] < 0.75 for c in audible):
        bits.append("Drum map at X %d / Y %d, %s of the map." % (mx, my, area))
    eu = [LABELS[c] for c in audible if p.ch[c]["blend"] >= 0.75]
    if eu:
        bits.append("%s follow%s the Euclidean generator." % (", ".join(eu), "s" if len(eu) == 1 else ""))
    mixed = ["%s %d on %d" % (LABELS[c], p.ch[c]["pulses"], p.ch[c]["steps"])
             for c in audible if 0.0 < p.ch[c]["blend"] < 0.75]
    if mixed:
        bits.append("Euclidean hits mixed into the map: %s." % ", ".join(mixed))
    accents = [LABELS[c] for c in (3, 4, 5) if c in audible]
    if accents:
        bits.append("Accents on %s." % ", ".join(accents))
    swung = [LABELS[c] for c in audible if abs(p.ch[c]["swing"]) >= 10]
    if swung:
        grid = "" if p.swing_grid == 3 else " (%s grid)" % SWING_GRIDS[p.swing_grid]
        bits.append("Swing%s on %s." % (grid, ", ".join(swung)))
    clocked = ["%s %s" % (LABELS[c], CLOCK_RATIOS[p.ch[c]["clock"]]) for c in audible if p.ch[c]["clock"] != 11]
    if clocked:
        bits.append("Clock ratios: %s." % ", ".join(clocked))
    ranks = [p.ch[c]["priority"] for c in range(6)]
    if len(set(ranks)) > 1:
        order = sorted(audible, key=lambda c: ranks[c])
        ranked = [LABELS[c] for c in order if not p.ch[c]["ld_off"]]
        free = [LABELS[c] for c in audible if p.ch[c]["ld_off"]]
        text = "Linear drumming lets one channel play at a time, by rank %s" % ", ".join(ranked)
        bits.append(text + ("; %s bypass%s it." % (", ".join(free), "es" if len(free) == 1 else "") if free else "."))
    if any(p.ch[c]["chaos"] > 0 for c in audible) or p.master["chaos"] > 0:
        if p.chaos_type == 1:
            bits.append("Chaos type HW changes the pattern once per 32-step cycle; set CHAOS to 0 for a fixed loop.")
        else:
            bits.append("Some chaos keeps it moving; set CHAOS to 0 for a fixed loop.")
    return " ".join(bits)


def vary_common(p, r, swing_prob=0.4, humanize_max=6.0):
    for c in range(6):
        v = p.ch[c]
        if r.random() < swing_prob and c in (1, 2, 4, 5):
            v["swing"] = round(r.uniform(12, 45), 1)
        if r.random() < 0.3:
            v["humanize"] = round(r.uniform(0, humanize_max), 1)
        v["level"] = r.choice([96, 104, 110, 116, 120, 127]) if c < 3 else r.choice([70, 80, 90, 100])
        if r.random() < 0.3:
            v["level_rand"] = round(r.uniform(5, 25), 0)


COMPLEX_NAMES = [
    "A Boom", "Afterglow", "Airlock", "Amber Steps", "Anvil", "Backbeat Machine", "Basement",
    "Bent Wire", "Black Box", "Brass Tacks", "Broken Clock", "Carbon", "Cascade", "Circuit Walk",
    "Clockwork", "Cobalt", "Concrete Floor", "Copper Line", "Crosswind", "Deep Cut", "Dial Tone",
    "Drift Engine", "Dust Devil", "Echo Chamber", "Ember", "Factory Floor", "Faultline", "Ferrous",
    "Field Recording", "Flicker", "Foundry", "Fracture", "Gearbox", "Ghost Notes", "Glass Floor",
    "Granite", "Half Step", "Heavy Rotation", "Hinterland", "Hot Wire", "Interchange", "Iron Lung",
    "Jitterbug", "Keystone", "Kinetic", "Lattice", "Leadfoot", "Low Orbit", "Magnetic", "Marble Run",
    "Mechanism", "Metro Line", "Midnight Shift", "Monolith", "Night Bus", "Night Market",
    "Offbeat Theory", "Overpass", "Paper Tiger", "Pendulum Swing", "Piston", "Pressure Drop",
    "Pulse Width", "Quarry", "Railyard", "Relay", "Rivet", "Rust Belt", "Sawtooth", "Scaffold",
    "Shortwave", "Signal Path", "Slow Burn", "Static Field", "Steam", "Switchback", "Tangent",
    "Tension Wire", "Undertow", "Voltage Drop", "Wireframe",
]

EUCLIDEAN_RHYTHMS = [
    # (label, steps, pulses) spread over the channels by the generator below
    ("Tresillo", 8, 3), ("Cinquillo", 8, 5), ("Bossa", 16, 5), ("Seven Eight", 8, 7),
    ("Three Four", 4, 3), ("Two Five", 5, 2), ("Three Seven", 7, 3), ("Four Nine", 9, 4),
    ("Five Twelve", 12, 5), ("Seven Twelve", 12, 7), ("Seven Sixteen", 16, 7),
    ("Nine Sixteen", 16, 9), ("Five Eleven", 11, 5), ("Four Eleven", 11, 4), ("Five Nine", 9, 5),
    ("Thirteen Twentyfour", 24, 13), ("Eleven Twentyfour", 24, 11), ("Three Five", 5, 3),
    ("Five Seven", 7, 5), ("Four Seven", 7, 4), ("Five Six", 6, 5), ("Two Three", 3, 2),
    ("Five Thirteen", 13, 5), ("Six Thirteen", 13, 6), ("Seven Fifteen", 15, 7),
    ("Three Sixteen", 16, 3),
]
EUCLIDEAN_FLAVOURS = ["Straight", "Swung", "Offset"]

RESET_NAMES = [
    "Reset Every Bar", "Two Bar Return", "Four Bar Return", "Eight Bar Return", "Sixteen Bar Arc",
    "Drifting Seven", "Drifting Five", "Drifting Eleven", "Drifting Thirteen", "Nine Over Bar",
    "Rolling Fifteen", "Broken Twelve", "Uneven Hats", "Staggered Kick", "Long Way Home",
    "Phase Return", "Odd Loop", "Prime Cycle", "Snapback", "Rewind", "Loop Catch", "Spiral Reset",
    "Offset Return", "Two Against Four", "Thirty Two Bar Cycle",
]

HARMONIC_PRESETS = [
    # (name, shape, lock, length, octaves index, transpose index, strum)
    ("Block Chords", "CHORD", "PULSE", "8N", 0, 4, 0.0), ("Slow Strum Down", "STRUM", "PULSE", "4N", 0, 4, 0.5),
    ("Fast Strum Up", "STRUM", "PULSE", "8N", 0, 4, -0.2), ("Arp Up Sixteenths", "UP", "16N", "16N", 1, 4, 0.0),
    ("Arp Down Eighths", "DOWN", "8N", "8N", 1, 4, 0.0), ("Up Down Climb", "UP DOWN INC", "16N", "16N", 2, 4, 0.0),
    ("Down Up Fall", "DOWN UP EXC", "16N", "16N", 1, 4, 0.0), ("Doubled Steps", "UP X2", "16N", "16N", 1, 4, 0.0),
    ("Outside In", "OUT IN", "8N", "8N", 1, 4, 0.0), ("Inside Out", "IN OUT", "8N", "8N", 1, 4, 0.0),
    ("Pendulum Keys", "PENDULUM", "16N", "16N", 1, 4, 0.0), ("Skipping Stones", "SKIP 1", "16N", "16N", 1, 4, 0.0),
    ("Two Step Skip", "SKIP 2", "16N", "16N", 0, 4, 0.0), ("As You Play", "AS PLAYED", "PULSE", "16N", 0, 4, 0.0),
    ("Random Garden", "RANDOM", "PULSE", "16N", 1, 4, 0.0), ("No Repeats", "RAND NO REPEAT", "PULSE", "16N", 1, 4, 0.0),
    ("Brownian Motion", "BROWNIAN", "PULSE", "16N", 2, 4, 0.0), ("Flow State", "FLOW", "16N", "8N", 1, 4, 0.0),
    ("Shuffle Walk", "SHUFFLE WALK", "PULSE", "16N", 1, 4, 0.0), ("Pinky Pedal", "PINKY UP", "16N", "16N", 0, 4, 0.0),
    ("Thumb Pedal", "THUMB UP", "16N", "16N", 0, 4, 0.0), ("Thumb Rocker", "THUMB UP DOWN", "16N", "16N", 1, 4, 0.0),
    ("Disco Octaves", "DISCO", "PULSE", "16N", 1, 3, 0.0), ("Subtle Chaos Pad", "SUBTLE CHAOS", "8N", "4N", 0, 4, 0.0),
    ("Three Against Two", "3 AGAINST 2", "PULSE", "16N", 0, 4, 0.0), ("Low Low Mid High", "LLMH", "16N", "16N", 0, 4, 0.0),
    ("Mid Low High High", "MLHH", "16N", "16N", 0, 4, 0.0), ("High Low Mid Mid", "HLMM", "16N", "16N", 0, 4, 0.0),
    ("Bass Drum Bass", "CHORD", "PULSE", "8N", 0, 2, 0.0), ("Snare Stabs", "CHORD", "PULSE", "16N", 0, 5, 0.0),
    ("Hat Arpeggio", "UP", "PULSE", "32N", 1, 5, 0.0), ("Pinky Rocker", "PINKY UP DOWN", "16N", "16N", 1, 4, 0.0),
    ("Held Chord Lock", "UP", "4N", "4N", 1, 4, 0.0), ("Dotted Echo", "DOWN", "8ND", "8N", 1, 4, 0.0),
]

LESS_NAMES = [
    "Bare Bones", "Breathing Room", "Empty Room", "First Light", "Four Floor Only", "Half Time",
    "Heartbeat", "Just Hats", "Kick And Snare", "Minimal Pulse", "One Shot", "Quiet Hours",
    "Rim And Air", "Slow Motion", "Sparse Rain", "Whisper", "White Space",
]

TUTORIAL = [
    # (name, tab, placement (x, y, w, h), description, adjustments)
    ("00 - WELCOME TO THE TUTORIAL", "PATTERN", (0.62, 0.05, 0.35, 0.42),
     "Welcome. Tessarin Kovo plays six drum channels: BD, SN and HH and their accent channels BD', "
     "SN' and HH'. Each channel mixes two sources, the drum map and a Euclidean generator, and the "
     "tabs below shape the hits on their way out: PATTERN, LINEAR, VELOCITY, KIT and HARMONIC. "
     "Use the arrows at the bottom of this card to step through the tutorial; each step loads a "
     "preset that shows one idea. This first step plays a groove from the drum map with HH' picking "
     "the loudest hi-hat steps as accents.", {"density": [200, 70, 230, 0, 0, 60], "map": (96, 180)}),
    ("01 Play And Listen", "PATTERN", (0.62, 0.05, 0.35, 0.42),
     "Start the host's transport (or the play button of the standalone program). Drum notes leave "
     "on MIDI channel 10 of the host's MIDI output, so put a drum instrument after Kovo or route "
     "its MIDI to one. This step plays the default pattern: BD, SN and HH from the drum map, no "
     "accents.", {"master_density": 0}),
    ("02 The Drum Map", "PATTERN", (0.62, 0.05, 0.35, 0.42),
     "The XY map holds 25 drum patterns on a 5 x 5 grid. The position (Map X and Map Y) blends the "
     "four patterns around it, so moving the point morphs the groove smoothly. Drag the point "
     "slowly from one corner to the other while the transport runs and listen how the kick and "
     "snare change places.", {"map": (128, 128), "master_density": 0}),
    ("03 Density", "PATTERN", (0.62, 0.05, 0.35, 0.42),
     "DENSITY sets how many of the map's steps a channel plays. Every step of the map has a level; "
     "a step sounds when its level passes the threshold the density sets. Low values keep only the "
     "strongest steps, high values fill in the ghost notes. Try turning HH down to a third.",
     {"density": [200, 90, 140, 0, 0, 0], "master_density": 0}),
    ("04 Master Density", "PATTERN", (0.62, 0.05, 0.35, 0.42),
     "The master sliders act on all six channels at once. Master density lifts every channel's "
     "density toward the maximum, by the same share of the distance that is left, and its switch "
     "turns the master off. This step sets the master to 0 and the channels low, so only the channel "
     "knobs count; raise the master and all channels get busier together.",
     {"density": [150, 40, 110, 0, 0, 0], "master_density": 0}),
    ("05 Accent Channels", "PATTERN", (0.62, 0.05, 0.35, 0.42),
     "BD', SN' and HH' read the same lanes of the map as BD, SN and HH, each with its own density. "
     "Give an accent channel a low density and it plays only the strongest steps of its lane: "
     "perfect for accents, a second kick sound or an open hi-hat. Here HH' picks the loudest "
     "hi-hat steps.", {"density": [200, 80, 190, 0, 0, 70], "master_density": 0}),
    ("06 Chaos", "PATTERN", (0.62, 0.05, 0.35, 0.42),
     "CHAOS adds random changes to the map's levels, so steps near the threshold come and go. A "
     "little chaos keeps a loop alive; a lot turns it into a drum solo. The LED column at the right "
     "flashes with the hits so you can see what moves.", {"chaos": [0, 40, 70, 0, 0, 0], "master_density": 0}),
    ("07 Chaos Type", "PATTERN", (0.62, 0.05, 0.35, 0.42),
     "The CHAOS column header shows the chaos type. KOVO gives every step a fresh random nudge; HW "
     "changes the pattern once per 32-step cycle, like the classic hardware it follows. This step "
     "uses HW with the same chaos as before: the variation now holds for two bars.",
     {"chaos": [0, 40, 70, 0, 0, 0], "chaos_type": 1, "master_density": 0}),
    ("08 Blend", "PATTERN", (0.62, 0.05, 0.35, 0.42),
     "BLEND chooses between the drum map (left) and the Euclidean generator (right) for each "
     "channel. In between, every hit is drawn from one or the other at random, weighted by the "
     "knob. This step sets BD fully to the Euclidean side, four pulses on sixteen steps: a plain "
     "four to the floor.", {"blend": [1.0, 0, 0, 0, 0, 0], "master_density": 0}),
    ("09 Steps And Pulses", "PATTERN", (0.62, 0.05, 0.35, 0.42),
     "A Euclidean generator spreads PULSES hits as evenly as it can over STEPS sixteenth notes. "
     "Three pulses on eight steps give the tresillo, five on sixteen a bossa kick. Click a STEPS or "
     "PULSES cell to pick a value.", {"blend": [1.0, 1.0, 0, 0, 0, 0], "euclid": {0: (16, 5, 1), 1: (8, 2, 5)},
                                      "master_density": 0}),
    ("10 Start On", "PATTERN", (0.62, 0.05, 0.35, 0.42),
     "START ON rotates the Euclidean pattern: the first pulse moves to that step. The rhythm stays "
     "the same but lands somewhere else in the bar. Here SN uses two pulses on eight steps starting "
     "on step 5, a backbeat built from a Euclidean pattern.",
     {"blend": [1.0, 1.0, 0, 0, 0, 0], "euclid": {0: (16, 4, 1), 1: (8, 2, 5)}, "master_density": 0}),
    ("11 Euclidean Reset", "PATTERN", (0.62, 0.05, 0.35, 0.42),
     "A pattern whose length does not divide the bar drifts against it: seven steps come round "
     "at a different place each bar. The reset (set on the STEPS cell) restarts the pattern every "
     "1 to 64 bars at the bar line. Here HH plays five on seven and restarts every bar.",
     {"blend": [1.0, 0, 1.0, 0, 0, 0], "euclid": {0: (16, 4, 1), 2: (7, 5, 1)}, "reset": {2: 1},
      "master_density": 0}),
    ("12 Swing", "PATTERN", (0.62, 0.05, 0.35, 0.42),
     "SWING moves every second step of the swing grid off the grid; the sign of the knob decides "
     "which of the two steps moves. The grid (shown next to SWING in the header) sets which notes "
     "swing: 16N swings sixteenths. Each "
     "channel swings on its own, so a straight kick under swung hats is one knob away.",
     {"swing": [0, 0, 35, 0, 0, 35], "master_density": 0}),
    ("13 Shift", "PATTERN", (0.62, 0.05, 0.35, 0.42),
     "SHIFT moves a channel in time without changing its pattern. The centre of the knob is on "
     "the grid; left plays earlier, right plays later. A snare shifted slightly late sounds laid "
     "back; a hat shifted early pushes the groove.", {"shift": [63, 66, 60, 63, 63, 63], "master_density": 0}),
    ("14 Humanize", "PATTERN", (0.62, 0.05, 0.35, 0.42),
     "HUMANIZE adds a small random delay to every hit of a channel, so nothing lands exactly on "
     "the grid. Keep it low for a drummer's feel; high values sound loose and sloppy on purpose.",
     {"humanize": [2, 4, 8, 0, 0, 0], "master_density": 0}),
    ("15 Clock", "PATTERN", (0.62, 0.05, 0.35, 0.42),
     "CLOCK divides or multiplies a channel's time: /2 plays its pattern at half speed, x2 at "
     "double speed, and the odd ratios such as x1.5 make it run against the others. Here HH runs at "
     "x2 for a fast hat and SN at /2 for a half-time backbeat.",
     {"clock": [11, 9, 13, 11, 11, 11], "master_density": 0}),
    ("16 Polymeter", "PATTERN", (0.62, 0.05, 0.35, 0.42),
     "Combine clock ratios with Euclidean lengths and the channels cycle at different rates while "
     "staying in time with the host. Three against four: BD plays three pulses on twelve steps, HH "
     "four on sixteen at x1.5.",
     {"blend": [1.0, 0, 1.0, 0, 0, 0], "euclid": {0: (12, 3, 1), 2: (16, 4, 3)}, "clock": [11, 11, 12, 11, 11, 11],
      "master_density": 0}),
    ("17 Probability Before", "LINEAR", (0.62, 0.05, 0.35, 0.42),
     "The LINEAR tab decides which hits play. The first PROB column is a chance for every hit, "
     "tested before linear drumming: at 50 a hit plays half of the time. Lower the hi-hat's PROB "
     "for a pattern that breathes.", {"pre_prob": [100, 100, 70, 100, 100, 100], "master_density": 0}),
    ("18 Mute Before", "LINEAR", (0.62, 0.05, 0.35, 0.42),
     "The first MUTE column silences a channel before linear drumming, so a muted channel no "
     "longer blocks the others. Mute BD here and hear the snare and hats take the free places.",
     {"pre_mute": [0, 0, 0, 0, 0, 0], "ld": True, "master_density": 0}),
    ("19 Linear Drumming", "LINEAR", (0.62, 0.05, 0.35, 0.42),
     "Linear drumming lets only one channel play at a time, as a drummer with one hand would. When "
     "hits meet, the channel with the higher priority plays and the others are dropped; for a grid "
     "length after each hit the lower channels stay blocked. The result is a busy but never "
     "cluttered line.", {"ld": True, "density": [200, 120, 230, 0, 0, 0], "master_density": 0}),
    ("20 Priorities", "LINEAR", (0.62, 0.05, 0.35, 0.42),
     "The LINEAR DRUMMING matrix gives each channel a priority from 1 (highest) to 6. Click a cell "
     "in a channel's row to set it. Here HH has priority 1, so the kick and snare only play in the "
     "gaps of the hats.", {"ld": True, "priority": [1, 2, 0, 3, 4, 5], "density": [200, 120, 150, 0, 0, 0],
                           "master_density": 0}),
    ("21 Bypass", "LINEAR", (0.62, 0.05, 0.35, 0.42),
     "BYPASS takes a channel out of linear drumming: it neither blocks the others nor gets blocked. "
     "Bypass the kick to keep a steady floor under a linear hat and snare line.",
     {"ld": True, "ld_off": [1, 0, 0, 0, 0, 0], "density": [210, 120, 230, 0, 0, 0], "master_density": 0}),
    ("22 Linear Grid", "LINEAR", (0.62, 0.05, 0.35, 0.42),
     "The linear grid is the time a hit blocks the lower channels: 64N is very short, 4N a whole "
     "beat, MIN only a few samples so only hits that meet exactly compete. Longer grids give "
     "sparser, more melodic lines. This step uses 8N.",
     {"ld": True, "linear_grid": 3, "density": [200, 120, 230, 0, 0, 0], "master_density": 0}),
    ("23 After The Line", "LINEAR", (0.62, 0.05, 0.35, 0.42),
     "The second PROB and MUTE columns and SOLO act after linear drumming: a hit that won its place "
     "can still be dropped by chance or muted, and the gap stays empty. SOLO plays only the soloed "
     "channels. Solo the hats and unsolo them to compare.",
     {"ld": True, "post_prob": [100, 85, 80, 100, 100, 100], "master_density": 0}),
    ("24 Level", "VELOCITY", (0.62, 0.05, 0.35, 0.42),
     "The VELOCITY tab sets how hard each hit plays. LEVEL is the channel's base velocity; the "
     "master level scales all channels together. Accent channels at a higher level than their main "
     "channel make real accents.",
     {"level": [120, 100, 80, 100, 100, 127], "density": [200, 80, 230, 0, 0, 60], "master_density": 0}),
    ("25 Random", "VELOCITY", (0.62, 0.05, 0.35, 0.42),
     "RANDOM mixes a random velocity into the level: at 0 every hit plays at LEVEL, at 100 the "
     "velocity is fully random. A little randomness on the hats keeps them from sounding like a "
     "machine.", {"level_rand": [0, 10, 35, 0, 0, 0], "master_density": 0}),
    ("26 Velocity Bender", "VELOCITY", (0.62, 0.05, 0.35, 0.42),
     "The velocity bender draws an accent curve over the bar from five waves of 1N, 2N, 4N, 4NT and "
     "8N. Each knob sets the depth of one wave, from -1 to 1; the display shows the curve and the playhead. The "
     "curve shapes the velocity of every channel whose bender is on.",
     {"benders": [0.0, 0.3, 0.5, 0.0, 0.2], "master_density": 0}),
    ("27 Bender Switches", "VELOCITY", (0.62, 0.05, 0.35, 0.42),
     "The BYPASS column switches the bender per channel. Keep it on the hats and off the kick, and "
     "only the hats follow the curve. The button beside the knobs reads RANDOMIZE while the curve "
     "is flat and then draws five random depths; once the curve has a shape it reads RESET and "
     "sets them back to 0.", {"benders": [0.0, 0.3, 0.5, 0.0, 0.2], "bender": [0, 0, 1, 0, 0, 1], "master_density": 0}),
    ("28 Four Kits", "KIT", (0.62, 0.05, 0.35, 0.42),
     "The KIT tab holds four drum kits. Each kit keeps a note, a note length and a note-off switch "
     "for every channel, and KIT 1 to KIT 4 switch between them at once, so one pattern can play "
     "four different drum sounds or instruments. All six channels play in this step, so a kit change "
     "is heard on every row.", {"density": [200, 80, 220, 60, 50, 70], "master_density": 0}),
    ("29 Notes And Names", "KIT", (0.62, 0.05, 0.35, 0.42),
     "NOTE sets the MIDI note a channel plays in the active kit; click the cell to pick it. Give "
     "the channel a name (up to six letters) and the other tabs show that name instead of BD or SN. "
     "Only BD and SN play here, so each note you pick is easy to hear.",
     {"density": [180, 70, 0, 0, 0, 0], "master_density": 0}),
    ("30 Note Length", "KIT", (0.62, 0.05, 0.35, 0.42),
     "LENGTH sets how long each drum note is held, from 128N to 16 bars, straight, triplet or "
     "dotted. Most drum instruments ignore it, but a synth or a sampler in gate mode follows it. HH "
     "runs at half speed here, so a long hi-hat note has room to ring.",
     {"density": [170, 60, 150, 0, 0, 0], "clock": [11, 11, 9, 11, 11, 11], "master_density": 0}),
    ("31 Note Off", "KIT", (0.62, 0.05, 0.35, 0.42),
     "The note-off switch of a kit channel silences its drum note while the channel keeps running. "
     "Its hits still trigger harmonic notes, so a channel can drive an arpeggio without a drum "
     "sound of its own. In this step BD also plays the lowest note of the chord you hold, so switch "
     "its note off and the root still follows the kick.", {"matrix": [1, 0, 0, 0, 0, 0], "master_density": 0}),
    ("32 Kit Mappings", "KIT", (0.62, 0.05, 0.35, 0.42),
     "Open MAPPING to load a kit mapping: all four kits' notes, lengths, note-offs and names at "
     "once. The factory mappings cover General MIDI, hardware drum machines and drum software; save "
     "your own next to them in the User folder. BD' and SN' play here too, so a mapping's accent "
     "sounds are heard.", {"density": [210, 60, 255, 40, 30, 0], "master_density": 0}),
    ("33 Holding A Chord", "HARMONIC", (0.62, 0.05, 0.35, 0.42),
     "The HARMONIC tab turns the chord you hold on Kovo's MIDI input into notes. The HARMONIC "
     "DRUMMING matrix chooses which notes of the chord, lowest to highest, each channel plays when "
     "it hits. Route the channel's OUTPUT to a receiver (in the standalone program to a MIDI port) "
     "to hear them. Hold a chord now: BD plays "
     "the root, SN the upper notes.", {"matrix": [1, 14, 0, 0, 0, 0]}),
    ("34 Shapes", "HARMONIC", (0.62, 0.05, 0.35, 0.42),
     "SHAPE decides how a hit plays the chosen notes: CHORD plays them together, STRUM spreads them "
     "in time, and the arpeggio shapes play one note per hit in an order such as UP, DOWN, "
     "PENDULUM or RANDOM. Here HH plays the chord UP over two octaves.",
     {"matrix": [1, 14, 63, 0, 0, 0], "shape": {2: "UP"}, "octaves": {2: 1}, "lock": {2: 0}}),
    ("35 Lock Octave Length", "HARMONIC", (0.62, 0.05, 0.35, 0.42),
     "LOCK holds an arpeggio on a note grid: it steps on at that rate instead of at every hit, and "
     "PULSE turns the lock off. OCTAVE sets how many octaves an arpeggio climbs and TRANSPOSE moves "
     "it up or down; LENGTH sets how long the harmonic notes last.",
     {"matrix": [1, 14, 63, 0, 0, 0], "shape": {2: "UP"}, "octaves": {2: 2}, "lock": {2: 4}, "hlength": {2: 4}}),
    ("36 Hold And Save", "HARMONIC", (0.62, 0.05, 0.35, 0.42),
     "Harmonic hold keeps the last chord after you let go of the keys, so your hands are free for "
     "the knobs. That is the tour. Open the browser to load the factory presets, and save your own "
     "presets in the User folder; they appear beside the factory ones.",
     {"matrix": [1, 14, 63, 0, 0, 0], "shape": {2: "PENDULUM"}, "octaves": {2: 1}, "hold": 1}),
]


def make_complex(name, index):
    r = rng_for("complex " + name)
    p = Preset()
    p.map_x = r.randint(0, 255)
    p.map_y = r.randint(0, 255)
    p.master["density"] = 0
    base = [r.randint(150, 235), r.randint(60, 170), r.randint(120, 240),
            r.randint(0, 120), r.randint(0, 110), r.randint(0, 140)]
    for c in range(6):
        v = p.ch[c]
        v["density"] = base[c]
        if r.random() < 0.45:
            v["chaos"] = r.randint(5, 45)
        if r.random() < 0.3:
            v["blend"] = round(r.uniform(0.1, 0.5), 2)
            v["steps"] = r.choice([8, 12, 16])
            v["pulses"] = r.randint(2, max(2, v["steps"] // 2))
        if r.random() < 0.2:
            v["shift"] = round(63 + r.uniform(-4, 4), 1)
        if c >= 2 and r.random() < 0.12:
            v["clock"] = r.choice([9, 12, 13])
    vary_common(p, r)
    if r.random() < 0.3:
        order = list(range(6))
        r.shuffle(order)
        for rank, c in enumerate(order):
            p.ch[c]["priority"] = rank
        p.ch[0]["ld_off"] = 1
    if r.random() < 0.25:
        p.chaos_type = 1
    if r.random() < 0.3:
        p.swing_grid = r.choice([2, 4, 5])
    p.bpm = r.choice([96, 100, 108, 112, 120, 124, 128, 132, 140])
    p.description = describe(p)
    return p


def make_euclidean(label, steps, pulses, flavour):
    r = rng_for("euclidean %s %s" % (label, flavour))
    p = Preset()
    p.master["density"] = 0
    p.master["blend"] = 0.5
    p.map_x = r.randint(20, 235)
    p.map_y = r.randint(20, 235)
    layout = {
        0: (steps, pulses, 1),
        1: (16, 2, 5),
        2: (r.choice([8, 16]), r.choice([4, 6, 8, 11]), 1),
        3: (steps, max(1, pulses // 2), r.randint(1, steps)),
        4: (r.choice([12, 16]), r.randint(1, 3), r.randint(1, 8)),
        5: (16, r.randint(2, 5), 3),
    }
    active = [0, 1, 2] + r.sample([3, 4, 5], r.randint(1, 2))
    for c in range(6):
        v = p.ch[c]
        s, k, start = layout[c]
        v["steps"], v["pulses"], v["start"] = s, min(k, s), clamp(start, 1, s)
        v["blend"] = 1.0 if c in active else 0.0
        v["density"] = 255 if c in active else 0
    if flavour == "Swung":
        for c in (1, 2, 4, 5):
            p.ch[c]["swing"] = round(r.uniform(20, 40), 1)
    if flavour == "Offset":
        for c in range(6):
            if c in active and c != 0:
                p.ch[c]["start"] = clamp(p.ch[c]["start"] + r.randint(1, 3), 1, p.ch[c]["steps"])
        p.ch[2]["shift"] = 61.0
    vary_common(p, r, swing_prob=0.0)
    p.bpm = r.choice([100, 110, 118, 122, 126])
    flavour_text = {
        "Straight": "Every pattern starts on its first step.",
        "Swung": "SN, HH and the accents swing.",
        "Offset": "The other channels start later in their patterns and HH sits slightly early.",
    }[flavour]
    p.description = ("BD plays %d pulses on %d steps; SN marks the backbeat and HH fills the grid. %s %s"
                     % (pulses, steps, flavour_text, describe(p)))
    return p


def make_reset(name, index):
    r = rng_for("reset " + name)
    p = Preset()
    p.master["density"] = 0
    odd = [5, 7, 9, 11, 13, 15, 6, 10, 12, 14]
    resets = [1, 1, 2, 2, 4, 4, 8, 16, 32, 64]
    for c in range(6):
        v = p.ch[c]
        active = c < 3 or r.random() < 0.4
        v["blend"] = 1.0 if active else 0.0
        v["density"] = 255 if active else 0
        v["steps"] = r.choice(odd) if c != 1 else 16
        v["pulses"] = clamp(r.randint(2, max(2, v["steps"] - 2)), 1, v["steps"])
        v["start"] = r.randint(1, v["steps"])
        if c != 1:
            v["reset"] = RESET_CHOICES.index(str(r.choice(resets)))
    p.ch[1]["pulses"], p.ch[1]["start"] = 2, 5
    vary_common(p, r, swing_prob=0.25)
    p.bpm = r.choice([110, 118, 122, 126, 130])
    resets_text = ", ".join("%s every %s bar%s" % (LABELS[c], RESET_CHOICES[p.ch[c]["reset"]],
                                                     "" if RESET_CHOICES[p.ch[c]["reset"]] == "1" else "s")
                            for c in range(6) if p.ch[c]["reset"] and p.ch[c]["density"] > 0)
    p.description = ("Uneven Euclidean lengths that drift against the bar and restart at the bar line: %s. %s"
                     % (resets_text, describe(p)))
    return p


def make_harmonic(entry):
    name, shape, lock, length, octaves, transpose, strum = entry
    r = rng_for("harmonic " + name)
    p = Preset()
    p.master["density"] = 0
    p.map_x = r.randint(30, 220)
    p.map_y = r.randint(30, 220)
    shape_index = SHAPES.index(shape)
    players = {"Bass Drum Bass": [0], "Snare Stabs": [1], "Hat Arpeggio": [2]}.get(name, [r.choice([1, 2])])
    masks = {0: 1, 1: 14, 2: 63, 3: 1, 4: 6, 5: 56}
    for c in range(6):
        v = p.ch[c]
        v["density"] = [200, 90, 200, 0, 0, 0][c]
        if c in players:
            v["shape"] = shape_index
            v["lock"] = LOCKS.index(lock)
            v["hlength"] = NOTE_LENGTHS.index(length)
            v["octaves"] = octaves
            v["transpose"] = transpose
            v["strum"] = strum
            v["matrix"] = masks[c]
    if len(players) == 1 and players[0] != 0 and name not in ("Snare Stabs", "Hat Arpeggio"):
        p.ch[0]["matrix"] = 1
        p.ch[0]["shape"] = 0
        p.ch[0]["transpose"] = 3
        p.ch[0]["hlength"] = NOTE_LENGTHS.index("8N")
    vary_common(p, r, swing_prob=0.2, humanize_max=3.0)
    p.bpm = r.choice([90, 100, 110, 120])
    who = ", ".join(LABELS[c] for c in players)
    bass = " BD adds the lowest note an octave down." if p.ch[0]["matrix"] and 0 not in players else ""
    p.description = ("Hold a chord on the MIDI input: %s plays it with the shape %s%s, notes %s long.%s "
                     "Route the harmonic outputs to receivers in the HARMONIC tab. Pairs with the kit "
                     "mapping \"Kit for Harmonic Factory Presets\"."
                     % (who, shape, "" if lock == "PULSE" else ", locked to " + lock, length, bass))
    return p


def make_less(name, index):
    r = rng_for("less " + name)
    p = Preset()
    p.master["density"] = 0
    p.map_x = r.randint(0, 255)
    p.map_y = r.randint(0, 255)
    dens = [r.randint(110, 190), r.randint(20, 90), r.randint(30, 140), 0, 0, 0]
    if name == "Just Hats":
        dens = [0, 0, 200, 0, 0, 60]
    if name == "Kick And Snare":
        dens = [170, 80, 0, 0, 0, 0]
    if name == "Four Floor Only":
        dens = [255, 0, 0, 0, 0, 0]
        p.ch[0]["blend"] = 1.0
    for c in range(6):
        p.ch[c]["density"] = dens[c]
        p.ch[c]["humanize"] = round(r.uniform(0, 3), 1)
    if name == "Half Time":
        p.ch[1]["clock"] = 9
    vary_common(p, r, swing_prob=0.3, humanize_max=3.0)
    p.bpm = r.choice([80, 90, 96, 100, 110, 120])
    p.description = "Few hits, a lot of space. " + describe(p)
    return p


def make_tutorial(entry, index):
    name, tab, (x, y, w, h), text, adj = entry
    p = Preset()
    p.description = text
    p.tutorial = [("tutorialTab", tab), ("tutorialX", "%.2f" % x), ("tutorialY", "%.2f" % y),
                  ("tutorialW", "%.2f" % w), ("tutorialH", "%.2f" % h), ("tutorialTipY", "0.30"),
                  ("tutorialTipSide", "left")]
    if "map" in adj:
        p.map_x, p.map_y = adj["map"]
    if "master_density" in adj:
        p.master["density"] = adj["master_density"]
    simple = ["density", "chaos", "blend", "swing", "shift", "humanize", "clock", "pre_prob", "pre_mute",
              "ld_off", "priority", "post_prob", "level", "level_rand", "bender", "matrix"]
    for key in simple:
        if key in adj:
            for c, value in enumerate(adj[key]):
                p.ch[c][key] = value
    for c, (s, k, start) in adj.get("euclid", {}).items():
        p.ch[c]["steps"], p.ch[c]["pulses"], p.ch[c]["start"] = s, k, start
    for c, bars in adj.get("reset", {}).items():
        p.ch[c]["reset"] = RESET_CHOICES.index(str(bars))
    for c, shape in adj.get("shape", {}).items():
        p.ch[c]["shape"] = SHAPES.index(shape)
    for key in ("octaves", "lock", "hlength"):
        for c, value in adj.get(key, {}).items():
            p.ch[c][key] = value
    if "benders" in adj:
        p.benders = adj["benders"]
    if "chaos_type" in adj:
        p.chaos_type = adj["chaos_type"]
    if "linear_grid" in adj:
        p.linear_grid = adj["linear_grid"]
    if "hold" in adj:
        p.harmonic_hold = adj["hold"]
    if adj.get("ld") and "priority" not in adj:
        # Equal priorities never block each other, so the linear steps rank the channels.
        for c in range(6):
            p.ch[c]["priority"] = c
    if tab in ("VELOCITY", "KIT", "HARMONIC") and "density" not in adj:
        p.master["density"] = 0
    return p


def build_presets():
    presets = {}
    init = Preset()
    init.description = "Every parameter at its default: the starting point for a new pattern."
    presets["[Factory] Init.xml"] = init

    for i, name in enumerate(COMPLEX_NAMES):
        presets["[Factory] Complex__%s.xml" % name] = make_complex(name, i)

    euclid_names = []
    for label, steps, pulses in EUCLIDEAN_RHYTHMS:
        for flavour in EUCLIDEAN_FLAVOURS:
            euclid_names.append((label, steps, pulses, flavour))
    euclid_names = euclid_names[:77]
    for label, steps, pulses, flavour in euclid_names:
        presets["[Factory] Euclidean__%s %s.xml" % (label, flavour)] = make_euclidean(label, steps, pulses, flavour)

    for i, name in enumerate(RESET_NAMES):
        presets["[Factory] Euclidean Reset__%s.xml" % name] = make_reset(name, i)

    for entry in HARMONIC_PRESETS:
        presets["[Factory] Harmonic__%s.xml" % entry[0]] = make_harmonic(entry)

    for i, name in enumerate(LESS_NAMES):
        presets["[Factory] Less is More__%s.xml" % name] = make_less(name, i)

    for i, entry in enumerate(TUTORIAL):
        presets["[Factory] Tutorial Presets__%s.xml" % entry[0]] = make_tutorial(entry, i)

    return presets


# ----------------------------------------------------------------------------------------------
# Kit mappings

NOTE_NAMES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]


def note_name(n):
    return "%s%d" % (NOTE_NAMES[n % 12], n // 12 - 2)


# Common drum notes (General MIDI numbering).
KICK, KICK2, RIM, SNARE, CLAP, SNARE2 = 36, 35, 37, 38, 39, 40
CH, PH, OH = 42, 44, 46
TOM_LF, TOM_L, TOM_LM, TOM_HM, TOM_H, TOM_HF = 41, 43, 45, 47, 48, 50
CRASH, RIDE, CHINA, SPLASH, CRASH2, COWBELL, TAMB, SHAKER = 49, 51, 52, 55, 57, 56, 54, 70

GM_NAMES = {
    35: "KICK2", 36: "KICK", 37: "STICK", 38: "SNARE", 39: "CLAP", 40: "SNR2", 41: "TOM LF",
    42: "CH", 43: "TOM L", 44: "PEDAL", 45: "TOM LM", 46: "OH", 47: "TOM HM", 48: "TOM H",
    49: "CRASH", 50: "TOM HF", 51: "RIDE", 52: "CHINA", 53: "BELL", 54: "TAMB", 55: "SPLASH",
    56: "COWBL", 57: "CRASH2", 59: "RIDE2", 60: "BONGO", 62: "CONGA", 64: "CONGA", 69: "CABASA",
    70: "SHAKER", 75: "CLAVES", 76: "BLOCK",
}

DEFAULT_LABELS = LABELS


class Mapping:
    def __init__(self, description, kits, names=None, note_offs=None):
        self.description = description
        self.kits = kits  # 4 lists of 6 notes
        self.names = names  # 4 lists of 6 names or None (GM names from the notes)
        self.note_offs = note_offs or [[0] * 6 for _ in range(4)]
        self.version = ("presetVersion", "1.0")
        self.root_name = None

    def xml(self):
        attrs = [self.version]
        if self.root_name:
            attrs.append(("name", self.root_name))
        attrs.append(("author", AUTHOR))
        lines = ['<?xml version="1.0" encoding="UTF-8"?>', ""]
        lines.append("<KitMapping " + " ".join('%s="%s"' % (k, xml_escape(v)) for k, v in attrs) + ">")
        lines.append("  <Description>%s</Description>" % xml_escape(self.description))
        for k in range(4):
            for c, ch in enumerate(CHANNELS):
                name = self.names[k][c] if self.names else GM_NAMES.get(self.kits[k][c], DEFAULT_LABELS[c])
                assert 0 < len(name) <= 6, name
                if name != DEFAULT_LABELS[c]:
                    lines.append('  <kit%d_%s_name value="%s"/>' % (k + 1, ch, xml_escape(name)))
        for k in range(4):
            for c, ch in enumerate(CHANNELS):
                lines.append('  <kit%d_%s_note value="%s"/>' % (k + 1, ch, note_name(self.kits[k][c])))
        lines.append('  <active_kit value="0"/>')
        for k in range(4):
            for c, ch in enumerate(CHANNELS):
                lines.append('  <kit%d_%s_note_off value="%d"/>' % (k + 1, ch, self.note_offs[k][c]))
        for k in range(4):
            for c, ch in enumerate(CHANNELS):
                lines.append('  <kit%d_%s_output_standalone_port value="OFF"/>' % (k + 1, ch))
                lines.append('  <kit%d_%s_output_standalone_midi_channel value="10"/>' % (k + 1, ch))
        for k in range(4):
            for c, ch in enumerate(CHANNELS):
                lines.append('  <kit%d_%s_output_pexa value="0"/>' % (k + 1, ch))
        lines.append('  <MIDI_Channel value="10"/>')
        lines.append("</KitMapping>")
        return "\r\n".join(lines) + "\r\n"


GM_KIT1 = [KICK, SNARE, CH, KICK2, CLAP, OH]


def gm_family(kit1=GM_KIT1):
    return [kit1, [KICK, SNARE2, PH, TOM_LF, RIM, RIDE], [TOM_L, TOM_LM, CH, TOM_H, TOM_HF, CRASH],
            [KICK, CLAP, TAMB, COWBELL, SHAKER, SPLASH]]


def pads_from(base, offsets):
    return [clamp(base + o, 0, 127) for o in offsets]


PAD_LAYOUTS = [
    # name, offsets of the six channels for kits 1..4 relative to the first pad
    ("Pads 1-6", [[0, 1, 2, 3, 4, 5], [6, 7, 8, 9, 10, 11], [12, 13, 14, 15, 0, 1], [0, 2, 4, 1, 3, 5]]),
    ("Pads 9-14", [[8, 9, 10, 11, 12, 13], [0, 1, 2, 3, 4, 5], [14, 15, 8, 9, 10, 11], [8, 10, 12, 9, 11, 13]]),
    ("Columns", [[0, 4, 8, 12, 1, 5], [2, 6, 10, 14, 3, 7], [1, 5, 9, 13, 0, 4], [3, 7, 11, 15, 2, 6]]),
    ("Kick Snare Hat", [[0, 2, 6, 1, 3, 10], [0, 4, 8, 5, 1, 9], [0, 2, 6, 7, 11, 13], [12, 14, 15, 13, 3, 10]]),
    ("Accents Next Row", [[0, 1, 2, 4, 5, 6], [8, 9, 10, 12, 13, 14], [0, 1, 3, 4, 5, 7], [2, 3, 6, 10, 11, 14]]),
    ("Accents Up Octave", [[0, 2, 6, 12, 14, 18], [0, 4, 10, 12, 16, 22], [1, 3, 5, 13, 15, 17], [0, 2, 6, 24, 26, 30]]),
    ("Corners", [[0, 3, 12, 15, 1, 2], [4, 7, 8, 11, 5, 6], [0, 15, 3, 12, 5, 10], [1, 2, 13, 14, 4, 11]]),
]


def pad_mapping(description, base, layout_offsets):
    kits = [pads_from(base, offs) for offs in layout_offsets]
    names = [["PAD %d" % (n - base + 1) if 0 <= n - base < 16 else note_name(n) for n in kit] for kit in kits]
    return Mapping(description, kits, names)


def chromatic_mapping(description, base):
    kits = [pads_from(base, [k * 6 + c for c in range(6)]) for k in range(4)]
    names = [[note_name(n) for n in kit] for kit in kits]
    return Mapping(description, kits, names)


def tr_mapping(description, kit1, extra):
    """Drum machines with one note per instrument: kit 1 the core voices, the others reuse the
    machine's remaining voices."""
    return Mapping(description, [kit1] + extra)


def build_mappings():
    maps = {}
    F = "[Factory] "

    maps[F + "General MIDI__General MIDI 16.xml"] = Mapping(
        "General MIDI drum map on channel 10 across all four kits: KIT 1 kick, snare, closed hat with "
        "a second kick, clap and open hat as accents; KIT 2 to 4 add toms, cymbals and percussion, "
        "sixteen different sounds in all.", gm_family())
    maps[F + "General MIDI__General MIDI 8.xml"] = Mapping(
        "The eight core General MIDI drums: kick, snare, closed, pedal and open hat, clap, crash and "
        "ride. KIT 1 is the standard layout; KIT 2 to 4 rearrange the same eight sounds.",
        [GM_KIT1, [KICK, SNARE, PH, KICK, CLAP, OH], [KICK, CLAP, CH, KICK2, SNARE, CRASH],
         [KICK, SNARE, RIDE, KICK2, CLAP, CRASH]])

    hw = F + "Hardware__"
    maps[hw + "Drum Module GM.xml"] = Mapping(
        "Any drum module or sound module that follows the General MIDI drum map on channel 10.", gm_family())
    maps[hw + "E-Drum Kit Trigger Map.xml"] = Mapping(
        "The common electronic drum kit note map: kick C1, snare D1, hats F#1/G#1/A#1, toms C2, A1, G1 "
        "and F1, crash C#2 and ride D#2.",
        [[KICK, SNARE, CH, PH, SNARE2, OH], [TOM_H, TOM_LM, TOM_L, TOM_LF, SNARE, CRASH],
         [KICK, RIM, RIDE, 53, CLAP, CRASH2], [KICK, SNARE, CH, TOM_H, TOM_L, CHINA]])
    maps[hw + "Pad Controller 4x4 C1.xml"] = pad_mapping(
        "A 4 x 4 pad controller or sampler whose first pad sends C1 (note 36), pads counting up row by row.",
        36, PAD_LAYOUTS[0][1])
    maps[hw + "Pad Controller 4x4 C3.xml"] = pad_mapping(
        "A 4 x 4 pad controller or sampler whose first pad sends C3 (note 60).", 60, PAD_LAYOUTS[0][1])
    maps[hw + "Sampler Chromatic C3.xml"] = chromatic_mapping(
        "A sampler or synth played chromatically from C3: each channel of each kit gets its own key, "
        "24 keys in all.", 60)

    maps[hw + "Alesis__Nitro Mesh Kit.xml"] = Mapping(
        "Alesis Nitro Mesh Kit module on channel 10 with its General MIDI style note map: kick, snare "
        "head and rim, closed, pedal and open hat, three toms, crash and ride.",
        [[KICK, SNARE, CH, PH, SNARE2, OH], [TOM_H, TOM_LM, TOM_L, KICK, SNARE, CRASH],
         [KICK, SNARE2, RIDE, TOM_L, SNARE, CRASH], [KICK, RIM, CH, TOM_H, TOM_LM, RIDE]])
    maps[hw + "Alesis__SR-16.xml"] = Mapping(
        "Alesis SR-16 drum machine receiving on channel 10 with its General MIDI compatible preset "
        "kit notes.", gm_family())
    maps[hw + "Korg__volca beats.xml"] = Mapping(
        "Korg volca beats on channel 10: kick C1, snare D1, lo tom G1, hi tom D2, closed hat F#1, "
        "open hat A#1, clap D#1, claves D#4, agogo G3 and crash C#2.",
        [[36, 38, 42, 43, 39, 46], [36, 38, 42, 50, 75, 67], [43, 50, 42, 36, 39, 49],
         [36, 39, 75, 67, 38, 49]],
        [["KICK", "SNARE", "CH", "LO TOM", "CLAP", "OH"], ["KICK", "SNARE", "CH", "HI TOM", "CLAVES", "AGOGO"],
         ["LO TOM", "HI TOM", "CH", "KICK", "CLAP", "CRASH"], ["KICK", "CLAP", "CLAVES", "AGOGO", "SNARE", "CRASH"]])
    maps[hw + "Korg__Electribe ER-1.xml"] = Mapping(
        "Korg Electribe ER-1 drum parts on one channel. Set the parts' note numbers in the unit's "
        "global MIDI settings to these General MIDI numbers: synth parts 1 to 4 on C1, D1, G1 and "
        "B1, hats F#1 and A#1, crash C#2 and claps D#1.",
        [[36, 38, 42, 43, 39, 46], [36, 38, 42, 47, 43, 49], [43, 47, 42, 36, 38, 46],
         [36, 39, 42, 38, 47, 49]],
        [["PART 1", "PART 2", "HAT C", "PART 3", "CLAP", "HAT O"], ["PART 1", "PART 2", "HAT C", "PART 4", "PART 3", "CRASH"],
         ["PART 3", "PART 4", "HAT C", "PART 1", "PART 2", "HAT O"], ["PART 1", "CLAP", "HAT C", "PART 2", "PART 4", "CRASH"]])

    roland_tr = [KICK, SNARE, CH, RIM, CLAP, OH]
    roland_extra = [[KICK, SNARE, CH, TOM_L, TOM_HM, CRASH], [TOM_L, TOM_HM, TOM_HF, KICK, RIM, RIDE],
                    [KICK, CLAP, RIDE, TOM_L, TOM_HF, CRASH]]
    ro = hw + "Roland__"
    maps[ro + "TR-8S.xml"] = tr_mapping(
        "Roland TR-8S on channel 10 with its default notes: BD C1, SD D1, CH F#1, RS C#1, HC D#1, OH "
        "A#1, toms G1, B1 and D2, CC C#2 and RC D#2.", roland_tr, roland_extra)
    maps[ro + "TR-8S Toms And Cymbals.xml"] = tr_mapping(
        "Roland TR-8S with the toms and cymbals in front: KIT 1 plays LT, MT, HT, CC, RC and OH; the "
        "other kits return to the kick and snare.",
        [TOM_L, TOM_HM, TOM_HF, CRASH, RIDE, OH], [roland_tr, roland_extra[0], roland_extra[2]])
    maps[ro + "TR-8.xml"] = tr_mapping(
        "Roland TR-8 on channel 10 with its default notes (the same layout as the TR-8S).", roland_tr, roland_extra)
    maps[ro + "TR-6S.xml"] = tr_mapping(
        "Roland TR-6S on channel 10: BD C1, SD D1, LT G1, HT D2, CH F#1 and OH A#1.",
        [KICK, SNARE, CH, TOM_L, TOM_HF, OH],
        [[KICK, SNARE, CH, KICK, SNARE, OH], [TOM_L, TOM_HF, CH, KICK, SNARE, OH], [KICK, TOM_L, OH, TOM_HF, SNARE, CH]])
    maps[ro + "TR-08.xml"] = tr_mapping(
        "Roland TR-08 on channel 10 with its default notes: BD C1, SD D1, CH F#1, RS C#1, CP D#1, OH "
        "A#1, toms G1, B1 and D2, CY C#2 and CB G#2.", roland_tr,
        [[KICK, SNARE, CH, TOM_L, TOM_HM, CRASH], [TOM_L, TOM_HM, TOM_HF, KICK, RIM, COWBELL],
         [KICK, CLAP, COWBELL, TOM_L, TOM_HF, CRASH]])
    maps[ro + "TR-09.xml"] = tr_mapping(
        "Roland TR-09 on channel 10 with its default notes: BD C1, SD D1, CH F#1, RS C#1, HC D#1, OH "
        "A#1, toms G1, B1 and D2, CC C#2 and RC D#2.", roland_tr, roland_extra)
    maps[ro + "TR-06.xml"] = tr_mapping(
        "Roland TR-06 on channel 10: BD C1, SD D1, LT G1, HT D2, CH F#1, OH A#1 and CY C#2.",
        [KICK, SNARE, CH, TOM_L, TOM_HF, OH],
        [[KICK, SNARE, CH, TOM_L, TOM_HF, CRASH], [TOM_L, TOM_HF, CH, KICK, SNARE, CRASH], [KICK, SNARE, OH, TOM_L, TOM_HF, CH]])
    maps[ro + "TR-909.xml"] = tr_mapping(
        "Roland TR-909 on channel 10 with its factory note numbers (BD C1, SD D1, CH F#1, OH A#1, RS "
        "C#1, HC D#1, toms G1, B1 and D2, crash C#2, ride D#2).", roland_tr, roland_extra)
    maps[ro + "TR-707.xml"] = tr_mapping(
        "Roland TR-707 on channel 10 with its factory note numbers (BD C1, SD D1, CH F#1, OH A#1, RIM "
        "C#1, clap D#1, toms F1, A1 and C2, cowbell G#2, tambourine F#2, crash C#2, ride D#2).",
        [KICK, SNARE, CH, RIM, CLAP, OH],
        [[KICK, SNARE, CH, TOM_LF, TOM_LM, CRASH], [TOM_LF, TOM_LM, TOM_H, KICK, RIM, RIDE],
         [KICK, CLAP, TAMB, COWBELL, TOM_H, CRASH]])
    vdrums = [[KICK, SNARE, CH, PH, SNARE2, OH], [TOM_H, TOM_LM, TOM_L, TOM_LF, SNARE, CRASH],
              [KICK, SNARE2, RIDE, 53, CLAP, CRASH2], [KICK, RIM, 22, 44, SNARE, 26]]
    vnames = [["KICK", "SNARE", "HH CL", "PEDAL", "RIM", "HH OP"], ["TOM 1", "TOM 2", "TOM 3", "TOM 4", "SNARE", "CRASH"],
              ["KICK", "RIM", "RIDE", "BELL", "CLAP", "CRASH2"], ["KICK", "X-STK", "HH EC", "PEDAL", "SNARE", "HH EO"]]
    for model in ("TD-07", "TD-17", "TD-27"):
        maps[ro + model + ".xml"] = Mapping(
            "Roland %s drum module on channel 10 with the default V-Drums note map: kick C1, snare D1 "
            "(rim E1), hi-hat closed F#1, pedal G#1, open A#1, toms C2, A1, G1 and F1, crash C#2, ride "
            "D#2; KIT 4 uses the hi-hat edge notes." % model, vdrums, vnames)

    ya = hw + "Yamaha__"
    dtx = [[KICK, SNARE, CH, PH, RIM, OH], [TOM_H, TOM_HM, TOM_L, KICK, SNARE, CRASH],
           [KICK, SNARE, RIDE, 53, SNARE2, CRASH2], [KICK, RIM, CH, TOM_H, TOM_L, CHINA]]
    maps[ya + "DTX402.xml"] = Mapping(
        "Yamaha DTX402 series module on channel 10 with its General MIDI based note map.", dtx)
    maps[ya + "DTX6 Series.xml"] = Mapping(
        "Yamaha DTX6 series module on channel 10 with its General MIDI based note map.", dtx)
    maps[ya + "XG Standard Kit.xml"] = Mapping(
        "Yamaha synthesizers and sound modules playing an XG or GM drum kit on channel 10.", gm_family())

    sw = F + "Software__"
    maps[sw + "Chromatic C1.xml"] = chromatic_mapping("Any instrument played chromatically from C1 (note 36).", 36)
    maps[sw + "Chromatic C2.xml"] = chromatic_mapping("Any instrument played chromatically from C2 (note 48).", 48)
    maps[sw + "Chromatic C3.xml"] = chromatic_mapping("Any instrument played chromatically from C3 (note 60).", 60)
    maps[sw + "GM Drum Kit.xml"] = Mapping("Any drum instrument with the General MIDI note map.", gm_family())
    maps[sw + "GM Brush Kit.xml"] = Mapping(
        "A General MIDI brush kit: brush swirl on the snare accents, ride and pedal hat for the quiet parts.",
        [[KICK, SNARE, RIDE, KICK2, SNARE2, PH], [KICK, SNARE, CH, TOM_LF, SNARE2, RIDE],
         [TOM_L, TOM_LM, RIDE, TOM_H, SNARE, CRASH], [KICK, SNARE2, PH, KICK2, SNARE, RIDE]])
    maps[sw + "GM Electronic Kit.xml"] = Mapping(
        "A General MIDI electronic kit with clap and open hat accents.",
        [[KICK, CLAP, CH, KICK2, SNARE, OH], [KICK, SNARE2, CH, TOM_LF, CLAP, OH],
         [KICK, SNARE, PH, TOM_L, TOM_H, CRASH], [KICK, CLAP, TAMB, COWBELL, SHAKER, OH]])
    maps[sw + "GM Percussion.xml"] = Mapping(
        "General MIDI hand percussion: bongos, congas, shaker, tambourine, claves and cowbell.",
        [[60, 62, 70, 61, 64, 54], [63, 64, 69, 62, 60, 75], [75, 76, 70, 77, 56, 54], [60, 61, 62, 63, 64, 70]],
        [["BONGO", "CONGA", "SHAKER", "BONGOL", "CONGAL", "TAMB"], ["CONGAO", "CONGAL", "CABASA", "CONGA", "BONGO", "CLAVES"],
         ["CLAVES", "BLOCKH", "SHAKER", "BLOCKL", "COWBL", "TAMB"], ["BONGO", "BONGOL", "CONGA", "CONGAO", "CONGAL", "SHAKER"]])
    maps[sw + "Pad Sampler 16 C1.xml"] = pad_mapping(
        "A 16-pad sampler or drum machine whose first pad plays C1.", 36, PAD_LAYOUTS[3][1])
    maps[sw + "Pad Sampler 16 C3.xml"] = pad_mapping(
        "A 16-pad sampler or drum machine whose first pad plays C3.", 60, PAD_LAYOUTS[3][1])
    maps[sw + "White Keys C1.xml"] = Mapping(
        "Sounds laid out on the white keys from C1, for kits that leave the black keys free.",
        [[36, 38, 40, 41, 43, 45], [47, 48, 50, 52, 53, 55], [57, 59, 60, 62, 64, 65], [36, 40, 43, 38, 41, 45]],
        [[note_name(n) for n in kit] for kit in [[36, 38, 40, 41, 43, 45], [47, 48, 50, 52, 53, 55],
                                                  [57, 59, 60, 62, 64, 65], [36, 40, 43, 38, 41, 45]]])
    black = [[37, 39, 42, 44, 46, 49], [51, 54, 56, 58, 61, 63], [66, 68, 70, 73, 75, 78], [37, 42, 46, 39, 44, 49]]
    maps[sw + "Black Keys C#1.xml"] = Mapping(
        "Sounds laid out on the black keys from C#1, for kits that keep the white keys for other parts.",
        black, [[note_name(n) for n in kit] for kit in black])
    maps[sw + "Single Note C3.xml"] = Mapping(
        "Every channel plays C3: for a synth or a single sample that should follow the pattern as one voice.",
        [[60] * 6 for _ in range(4)], [["C3"] * 6 for _ in range(4)])
    maps[sw + "Octave Stack.xml"] = Mapping(
        "BD, SN and HH on C1, C2 and C3 with the accents a fifth above: a bass line from the drum pattern.",
        [[36, 48, 60, 43, 55, 67], [36, 43, 48, 40, 47, 52], [36, 39, 43, 48, 51, 55], [24, 36, 48, 31, 43, 55]],
        [[note_name(n) for n in kit] for kit in [[36, 48, 60, 43, 55, 67], [36, 43, 48, 40, 47, 52],
                                                  [36, 39, 43, 48, 51, 55], [24, 36, 48, 31, 43, 55]]])

    ab = sw + "Ableton Live__"
    banks = [("C1", 36), ("E2", 52), ("G#3", 68), ("C5", 84), ("G#-1", 20)]
    for bank_name, base in banks:
        for layout_name, offsets in PAD_LAYOUTS:
            maps[ab + "Drum Rack %s %s.xml" % (bank_name, layout_name)] = pad_mapping(
                "Ableton Live Drum Rack, pad bank starting at %s: %s layout over its 16 pads."
                % (bank_name, layout_name.lower()), base, offsets)
    maps[ab + "Drum Rack GM Kit.xml"] = Mapping(
        "Ableton Live Drum Rack loaded with a kit in General MIDI order (kick C1, snare D1, closed hat "
        "F#1, open hat A#1).", gm_family())
    maps[ab + "Simpler Slices C1.xml"] = chromatic_mapping(
        "Ableton Live Simpler in slicing mode: slices play chromatically from C1.", 36)

    maps[sw + "Tessarin Kovo__Kit for Harmonic Factory Presets.xml"] = Mapping(
        "Made for the Harmonic factory presets. KIT 1 plays the General MIDI drums; KIT 2 turns every "
        "drum note off so the channels only trigger harmonic notes; KIT 3 keeps BD, SN and HH and "
        "silences the accents; KIT 4 keeps the accents and silences BD, SN and HH.",
        [GM_KIT1] * 4, None,
        [[0] * 6, [1] * 6, [0, 0, 0, 1, 1, 1], [1, 1, 1, 0, 0, 0]])

    def vendor(folder, entries):
        for name, description, kits, names in entries:
            maps[sw + folder + "__" + name + ".xml"] = Mapping(description, kits, names)

    def pads(folder, product, base, count, note):
        for i in range(count):
            layout_name, offsets = PAD_LAYOUTS[i % len(PAD_LAYOUTS)]
            bank = base + 16 * (i // len(PAD_LAYOUTS))
            suffix = layout_name if i < len(PAD_LAYOUTS) else "%s Bank %d" % (layout_name, i // len(PAD_LAYOUTS) + 1)
            m = pad_mapping("%s: %s layout%s. %s" % (product, layout_name.lower(),
                                                     "" if bank == base else " on the pads from %s" % note_name(bank), note),
                            bank, offsets)
            maps[sw + folder + "__" + "%s %s.xml" % (product, suffix)] = m

    pads("Baby Audio", "Drum Sampler", 36, 5,
         "For sample and drum instruments that map their slots from C1 upward.")
    pads("Bitwig", "Drum Machine", 36, 6, "Bitwig Drum Machine device with its pads from C1.")
    pads("Klevgrand", "Drum Instrument", 36, 6,
         "For drum instruments that map their voices from C1 upward; check the instrument's note settings.")
    pads("Korg", "Gadget Drum", 36, 3, "Drum gadgets with their pads mapped from C1.")
    vendor("Native Instruments", [
        ("Battery 4 Default", "Native Instruments Battery 4 with a kit loaded from its first cell at C1, cells counting up.",
         [pads_from(36, o) for o in PAD_LAYOUTS[0][1]], None),
        ("Battery 4 GM Kit", "Native Instruments Battery 4 with a General MIDI ordered kit.", gm_family(), None),
        ("Maschine Pads 1-16", "Native Instruments Maschine group with its 16 pads from C1.",
         [pads_from(36, o) for o in PAD_LAYOUTS[3][1]], None),
        ("Maschine Accents Next Row", "Native Instruments Maschine pads from C1, accents on the next row of pads.",
         [pads_from(36, o) for o in PAD_LAYOUTS[4][1]], None),
        ("Studio Drummer", "Native Instruments Studio Drummer with its General MIDI compatible map.",
         [[KICK, SNARE, CH, KICK2, RIM, OH], [KICK, SNARE2, PH, TOM_LF, RIM, RIDE],
          [TOM_L, TOM_LM, TOM_HM, TOM_HF, SNARE, CRASH], [KICK, SNARE, RIDE, 53, SNARE2, CRASH2]], None),
        ("Abbey Road Drummer", "Native Instruments Abbey Road drummer series with the General MIDI compatible map.",
         gm_family(), None),
    ])
    vendor("Toontrack", [
        ("EZdrummer GM", "Toontrack EZdrummer in its General MIDI compatible mapping.", gm_family(), None),
        ("Superior Drummer GM", "Toontrack Superior Drummer in its General MIDI compatible mapping.",
         [[KICK, SNARE, CH, PH, RIM, OH], [TOM_H, TOM_HM, TOM_L, TOM_LF, SNARE, CRASH],
          [KICK, SNARE2, RIDE, 53, CLAP, CRASH2], [KICK, SNARE, CH, TOM_H, TOM_L, CHINA]], None),
    ])
    pads("Waldorf", "Drum Synth", 36, 15, "For drum synths that give each voice its own key from C1.")
    vendor("XLN Audio", [
        ("Addictive Drums 2", "XLN Audio Addictive Drums 2 in its General MIDI compatible mapping.",
         [[KICK, SNARE, CH, PH, RIM, OH], [TOM_H, TOM_HM, TOM_L, TOM_LF, SNARE, CRASH],
          [KICK, SNARE2, RIDE, 53, CLAP, CRASH2], [KICK, SNARE, CH, TOM_H, TOM_L, CHINA]], None),
        ("Addictive Drums 2 Accents", "XLN Audio Addictive Drums 2 with the accent channels on the open hat, "
         "side stick and second crash.", [[KICK, SNARE, CH, RIM, SNARE2, OH]] + gm_family()[1:], None),
        ("XO Pads", "XLN Audio XO with its eight slots from C1.", [pads_from(36, [0, 1, 2, 3, 4, 5]),
                                                                  pads_from(36, [0, 2, 4, 6, 1, 3]),
                                                                  pads_from(36, [7, 6, 5, 4, 3, 2]),
                                                                  pads_from(36, [0, 1, 2, 5, 6, 7])], None),
        ("XO GM", "XLN Audio XO with its General MIDI note option.", gm_family(), None),
    ])

    # Format versions the factory set carries: 85 files 1.0, 25 files 2.0, 13 files 3.0 and one file
    # that only has version="5.0".
    names = sorted(maps.keys(), key=lambda s: s.encode("utf-8"))
    for i, name in enumerate(names):
        if i < 85:
            maps[name].version = ("presetVersion", "1.0")
        elif i < 110:
            maps[name].version = ("presetVersion", "2.0")
        elif i < 123:
            maps[name].version = ("presetVersion", "3.0")
        else:
            maps[name].version = ("version", "5.0")
        if i % 9 == 0:
            maps[name].root_name = name.split("__")[-1][:-4]
    return maps


# ----------------------------------------------------------------------------------------------

EXPECTED_PRESET_FOLDERS = {"": 1, "[Factory] Complex": 81, "[Factory] Euclidean": 77,
                           "[Factory] Euclidean Reset": 25, "[Factory] Harmonic": 34,
                           "[Factory] Less is More": 17, "[Factory] Tutorial Presets": 37}
EXPECTED_MAPPING_FOLDERS = {
    "[Factory] General MIDI": 2, "[Factory] Hardware": 5, "[Factory] Hardware/Alesis": 2,
    "[Factory] Hardware/Korg": 2, "[Factory] Hardware/Roland": 12, "[Factory] Hardware/Yamaha": 3,
    "[Factory] Software": 13, "[Factory] Software/Ableton Live": 37, "[Factory] Software/Tessarin Kovo": 1,
    "[Factory] Software/Baby Audio": 5, "[Factory] Software/Bitwig": 6, "[Factory] Software/Klevgrand": 6,
    "[Factory] Software/Korg": 3, "[Factory] Software/Native Instruments": 6, "[Factory] Software/Toontrack": 2,
    "[Factory] Software/Waldorf": 15, "[Factory] Software/XLN Audio": 4,
}


def folder_tally(names):
    tally = {}
    for name in names:
        parts = name[:-4].split("__")
        folder = "/".join(parts[:-1])
        tally[folder] = tally.get(folder, 0) + 1
    return tally


def write_group(folder, files):
    os.makedirs(folder, exist_ok=True)
    for old in os.listdir(folder):
        if old.endswith(".xml") and old not in files:
            os.remove(os.path.join(folder, old))
    for name, content in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(content.encode("utf-8"))


def main():
    presets = build_presets()
    mappings = build_mappings()
    if folder_tally(presets) != EXPECTED_PRESET_FOLDERS:
        sys.exit("preset folders: %r" % folder_tally(presets))
    if folder_tally(mappings) != EXPECTED_MAPPING_FOLDERS:
        sys.exit("mapping folders: %r" % folder_tally(mappings))
    write_group(PRESET_DIR, {n: p.xml() for n, p in presets.items()})
    write_group(MAPPING_DIR, {n: m.xml() for n, m in mappings.items()})
    print("%d presets, %d kit mappings" % (len(presets), len(mappings)))


if __name__ == "__main__":
    main()
