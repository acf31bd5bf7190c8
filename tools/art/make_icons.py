#!/usr/bin/env python3
"""Writes the editor's SVG artwork into resources/gui.

Icons are drawn in pure white: the icon buttons recolour white to their accent colour for
the pressed and on states, so no other shade of white may appear in an icon. The knob
images and the power buttons carry their own colours. Run again after editing a drawing
and commit the result.
"""
import os
import sys

WHITE = "#ffffff"


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{body}</svg>\n')


def stroked(d, width, colour=WHITE, join="round", cap="round"):
    return (f'  <path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" '
            f'stroke-linejoin="{join}" stroke-linecap="{cap}"/>\n')


def filled(d, colour=WHITE):
    return f'  <path d="{d}" fill="{colour}"/>\n'


def circle(cx, cy, r, colour):
    return f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="{colour}"/>\n'


# Filter responses on a 24 x 24 grid: frequency to the right, level upwards.
FILTERS = {
    "icon_lpf": "M2 8 H11 C15 8 17 12 19 20 H22",
    "icon_hpf": "M2 20 H5 C7 12 9 8 13 8 H22",
    "icon_bpf": "M2 20 C6 20 8 6 12 6 C16 6 18 20 22 20",
    "icon_notch": "M2 7 H8 C10 7 10.5 19 12 19 C13.5 19 14 7 16 7 H22",
}

# Modulation shapes on a 500 x 150 grid, one cycle each.
WAVES = {
    "lfo_sine": "M10 75 C60 -25 190 -25 250 75 C310 175 440 175 490 75",
    "lfo_tri": "M10 75 L130 15 L370 135 L490 75",
    "lfo_saw_up": "M10 135 L250 15 V135 L490 15 V135",
    "lfo_saw_down": "M10 15 L250 135 V15 L490 135 V15",
    "lfo_square": "M10 135 V15 H250 V135 H490 V15",
    "lfo_rnd": "M10 90 H70 V30 H130 V120 H190 V55 H250 V105 H310 V20 H370 V80 H430 V45 H490",
    "lfo_smooth_rnd": "M10 90 C40 90 40 30 70 30 S120 120 160 120 S210 55 250 55 "
                      "S290 105 320 105 S360 20 390 20 S440 80 490 45",
}


def power_button(colour):
    ring = "M62 55 A68 68 0 1 0 138 55"
    return svg(200, 200, stroked(ring, 16, colour) + stroked("M100 28 V100", 16, colour))


def knob_back():
    return svg(600, 600, circle(300, 300, 296, "#1f1f1f") + circle(300, 300, 270, "#2b2b2b")
               + circle(300, 300, 250, "#242424"))


def knob_front():
    return svg(420, 420, circle(210, 214, 206, "#111111") + circle(210, 210, 200, "#3a3a3a")
               + circle(210, 210, 184, "#2e2e2e")
               + stroked("M210 40 V120", 18, "#5a5a5a"))


# Block letters for the wordmarks, in a box from (x, top) of size w x h, drawn as strokes.
def letter(ch, x, top, w, h):
    l, r, t, b = x, x + w, top, top + h
    c, m = (l + r) / 2, (t + b) / 2
    k = w * 0.25
    shapes = {
        "A": [f"M{l} {b} V{t + k} Q{l} {t} {l + k} {t} H{r - k} Q{r} {t} {r} {t + k} V{b}",
              f"M{l} {m} H{r}"],
        "D": [f"M{l} {t} H{r - k} Q{r} {t} {r} {t + k} V{b - k} Q{r} {b} {r - k} {b} H{l} Z"],
        "E": [f"M{r} {t} H{l} V{b} H{r}", f"M{l} {m} H{r - k}"],
        "G": [f"M{r} {t + k} Q{r} {t} {r - k} {t} H{l + k} Q{l} {t} {l} {t + k} V{b - k} "
              f"Q{l} {b} {l + k} {b} H{r - k} Q{r} {b} {r} {b - k} V{m} H{c}"],
        "I": [f"M{c} {t} V{b}"],
        "L": [f"M{l} {t} V{b} H{r}"],
        "N": [f"M{l} {b} V{t} L{r} {b} V{t}"],
        "O": [f"M{l + k} {t} H{r - k} Q{r} {t} {r} {t + k} V{b - k} Q{r} {b} {r - k} {b} "
              f"H{l + k} Q{l} {b} {l} {b - k} V{t + k} Q{l} {t} {l + k} {t} Z"],
        "P": [f"M{l} {b} V{t} H{r - k} Q{r} {t} {r} {t + k} V{m - k} Q{r} {m} {r - k} {m} H{l}"],
        "R": [f"M{l} {b} V{t} H{r - k} Q{r} {t} {r} {t + k} V{m - k} Q{r} {m} {r - k} {m} H{l}",
              f"M{c} {m} L{r} {b}"],
        "T": [f"M{l} {t} H{r}", f"M{c} {t} V{b}"],
        "U": [f"M{l} {t} V{b - k} Q{l} {b} {l + k} {b} H{r - k} Q{r} {b} {r} {b - k} V{t}"],
        "V": [f"M{l} {t} L{c} {b} L{r} {t}"],
    }
    return shapes[ch]


def word(text, x, top, w, h, gap, stroke):
    out = ""
    for i, ch in enumerate(text):
        for d in letter(ch, x + i * (w + gap), top, w, h):
            out += stroked(d, stroke, join="miter", cap="square")
    return out


def product_logo():
    return svg(287, 57, word("TORVANEL", 3, 10, 26, 37, 10.57, 5))


def maker_wordmark():
    return svg(350, 108, word("PELGRIN", 2, 10, 36, 50, 14.33, 3)
               + word("AUDIO", 121, 76, 14, 20, 10, 2))


ICONS_24 = {
    "menu_icon": stroked("M4 6 H20 M4 12 H20 M4 18 H20", 2),
    "left_icon": stroked("M15 5 L8 12 L15 19", 2.5),
    "right_icon": stroked("M9 5 L16 12 L9 19", 2.5),
    "Mute": filled("M3 9 H7 L12 4.5 V19.5 L7 15 H3 Z") + stroked("M15.5 9 L21 15 M21 9 L15.5 15", 2),
    "Solo": stroked("M4 16 V12 A8 8 0 0 1 20 12 V16", 2)
            + filled("M3 14 H7.5 V21 H5 A2 2 0 0 1 3 19 Z M21 14 H16.5 V21 H19 A2 2 0 0 0 21 19 Z"),
    "random_icon": stroked("M5 3 H19 A2 2 0 0 1 21 5 V19 A2 2 0 0 1 19 21 H5 A2 2 0 0 1 3 19 "
                           "V5 A2 2 0 0 1 5 3 Z", 2)
                   + circle(8, 8, 1.6, WHITE) + circle(16, 8, 1.6, WHITE) + circle(12, 12, 1.6, WHITE)
                   + circle(8, 16, 1.6, WHITE) + circle(16, 16, 1.6, WHITE),
    "musicnote": filled("M10 3 H19 V7 H12 V17.5 A3.5 3.5 0 1 1 10 14.3 Z"),
}


def loop_icon():
    arc = "M40 100 A60 60 0 0 1 150 67"
    back = "M160 100 A60 60 0 0 1 50 133"
    return svg(200, 200, stroked(arc, 16) + filled("M170 40 L172 95 L122 78 Z")
               + stroked(back, 16) + filled("M30 160 L28 105 L78 122 Z"))


def velocity_icon():
    bars = "".join(f"M{30 + i * 40} {170 - (i + 1) * 28} h24 V170 h-24 Z " for i in range(4))
    return svg(200, 200, filled(bars.strip()))


def artwork():
    files = {name: svg(24, 24, stroked(d, 2)) for name, d in FILTERS.items()}
    files.update({name: svg(500, 150, stroked(d, 10)) for name, d in WAVES.items()})
    files.update({name: svg(24, 24, body) for name, body in ICONS_24.items()})
    files["ActiveOff_button"] = power_button("#BDBDBD")
    files["ActiveOn_button"] = power_button("#42D2DD")
    files["knob_back"] = knob_back()
    files["knob_front"] = knob_front()
    files["Torvanel_Logo"] = product_logo()
    files["PG_Typo_Light"] = maker_wordmark()
    files["Loop"] = loop_icon()
    files["Velocity"] = velocity_icon()
    return files


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "..", "resources", "gui")
    os.makedirs(out, exist_ok=True)
    for name, text in sorted(artwork().items()):
        with open(os.path.join(out, name + ".svg"), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)


if __name__ == "__main__":
    main()
