#!/usr/bin/env python3
"""The intro and the comics: writes the SVG pictures and the symbols.json of the "intro" and
"cutscenes" libraries (each keeps its placeholder class), and the screen text lists of the intro
and of the 21 comics under assets/screens/. Run from the repo root.

Every cutscene is one timeline at 60 frames a second on the 800x1280 build area. A comics starts
at "start", pops its panels in one after another ("snd_swipe_<n>" on each), stops its own
timeline at every panel to wait for a tap (the tap hint "clickAnywhere" fades in there), and
fades to black on its last frame. Panel texts live in the panel clips "fr<n>", which span every
frame so the game can localise them when it builds the comics."""
import json
import math
import os
import shutil

FPS = 60
W, H = 800, 1280
LINE_H = 37  # line height of the 30-point bitmap fonts

# ---- Measuring texts ----------------------------------------------------------------------------
# Boxes are sized for the longest translation, wrapped as the game's bitmap text field wraps it,
# with the glyph advances of the fonts the build bakes (run after a build; without the baked
# fonts a wide average advance stands in).
FONT_FILES = {"Tekton Pro": "text30", "Fry Pro": "headers30"}
_advances = {}


def advances(font):
    if font not in _advances:
        table = {}
        path = os.path.join("build/generated/fonts", FONT_FILES[font] + ".fnt")
        if os.path.exists(path):
            import re
            for m in re.finditer(r'<char id="(\d+)"[^>]*xadvance="(-?\d+)"', open(path, encoding="utf-8").read()):
                table[int(m.group(1))] = int(m.group(2))
        _advances[font] = table
    return _advances[font]


def text_width(t, font):
    table = advances(font)
    return sum(table.get(ord(c), 19) for c in t)


def wrapped_lines(t, font, width):
    lines, line = 0, ""
    for word in t.split(" "):
        if text_width(line + word + " ", font) <= width - 6:
            line += word + " "
            continue
        if line:
            lines += 1
        line = word + " "
    return lines + (1 if line else 0)


STRINGS = {}


def strings():
    if not STRINGS:
        for lang in ("eng", "rus", "es", "ua", "pt"):
            for e in json.load(open(f"assets/strings/strings_{lang}_config.json", encoding="utf-8")):
                STRINGS.setdefault(e["id"], []).append(e["value"])
    return STRINGS


def lines_for(tid, font, width):
    """The most lines any language needs for the text in a field of that width."""
    texts = strings().get(tid)
    assert texts, f"no strings for {tid}"
    return max(wrapped_lines(t, font, width) for t in texts)

# ---- Writing libraries -------------------------------------------------------------------------


class Library:
    def __init__(self, name):
        self.dir = os.path.join("assets/libraries", name)
        self.name = name
        self.classes = [{"name": "placeholder_" + name, "graphic": "placeholder.svg", "registration": [32, 32]}]
        self.art = os.path.join(self.dir, "art")
        shutil.rmtree(self.art, ignore_errors=True)
        os.makedirs(self.art)
        self.known = set()

    def svg(self, name, w, h, body, reg=None):
        """A graphic class from an SVG body; the registration point defaults to the centre."""
        if name in self.known:
            return name
        with open(os.path.join(self.art, name + ".svg"), "w") as f:
            f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
                    f'{body}</svg>\n')
        self.classes.append({"name": name, "graphic": f"art/{name}.svg",
                             "registration": list(reg) if reg else [w / 2, h / 2]})
        self.known.add(name)
        return name

    def clip(self, name, children, **kw):
        if name in self.known:
            return name
        c = {"name": name}
        c.update(kw)
        c["children"] = children
        self.classes.append(c)
        self.known.add(name)
        return name

    def write(self, tag):
        """Drops the parts no cutscene uses and gives the parts the library's own tag, since a
        class name is defined once across all libraries."""
        parts = ("pr_", "lp_", "hm_", "cs_", "bg_", "in_")
        by_name = {c["name"]: c for c in self.classes}

        def uses(c):
            for k in c.get("children", []):
                if "class" in k:
                    yield k["class"]
                yield from uses(k)

        keep, todo = set(), [c["name"] for c in self.classes if not c["name"].startswith(parts)]
        while todo:
            name = todo.pop()
            if name in keep or name not in by_name:
                continue
            keep.add(name)
            todo.extend(uses(by_name[name]))
        for c in self.classes:
            if c["name"] not in keep and "graphic" in c:
                os.remove(os.path.join(self.dir, c["graphic"]))
        self.classes = [c for c in self.classes if c["name"] in keep]
        rename = {n: tag + n for n in keep if n.startswith(parts)}

        def retag(c):
            for k in c.get("children", []):
                if "class" in k:
                    k["class"] = rename.get(k["class"], k["class"])
                retag(k)

        for c in self.classes:
            c["name"] = rename.get(c["name"], c["name"])
            retag(c)
        out = '{"classes": [\n' + ',\n'.join('  ' + json.dumps(c, ensure_ascii=False) for c in self.classes) + '\n]}\n'
        json.loads(out)
        with open(os.path.join(self.dir, "symbols.json"), "w") as f:
            f.write(out)


def child(name, cls, x=0, y=0, **kw):
    d = {"name": name, "class": cls, "x": round(x, 1), "y": round(y, 1)}
    d.update(kw)
    return d


def text(name, x, y, w, h, size=30, font="Tekton Pro", align="center", color="#2B1E10", lines=True, rotation=0):
    t = {"text": "", "font": font, "size": size, "align": align, "color": color, "width": w, "height": h}
    if lines:
        t["multiline"] = True
        t["wordWrap"] = True
    d = {"name": name, "x": round(x), "y": round(y), "text": t}
    if rotation:
        d["rotation"] = rotation
    return d


def grad(gid, stops, x2=0, y2=1):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a is not None else "") + "/>"
                for o, c, a in [(st + (None,))[:3] for st in stops])
    return f'<linearGradient id="{gid}" x1="0" y1="0" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def rgrad(gid, stops, cx=0.5, cy=0.5, r=0.5):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a is not None else "") + "/>"
                for o, c, a in [(st + (None,))[:3] for st in stops])
    return f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}">{s}</radialGradient>'


def star_path(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        a = math.radians(rot) + i * math.pi / n
        r = r1 if i % 2 == 0 else r2
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"


def burst_path(cx, cy, r1, r2, n=12):
    return star_path(cx, cy, r1, r2, n, rot=-90)


# ---- The hamsters ------------------------------------------------------------------------------
# Colours follow the hamsters of the play screen.
HAMSTERS = {
    "vozuv": {"fur": ("#f2b66b", "#c07435"), "belly": ("#fff3df", "#f1d9b8")},
    "runner": {"fur": ("#e2cfa9", "#9c7b52"), "belly": ("#fff6e6", "#ecd9bd")},
    "psycho": {"fur": ("#bcc3d3", "#6f7a90"), "belly": ("#f8f8fc", "#dcdde8")},
    "wise": {"fur": ("#f3dfb2", "#b89656"), "belly": ("#fffbef", "#f1e2c4")},
}
LINE = "#5a3310"


def eyes(expr):
    lx, rx, y = 84, 136, 104
    if expr == "happy":
        return "".join(f'<path d="M{x-12} {y+4} Q{x} {y-10} {x+12} {y+4}" fill="none" stroke="#1a1a1a" stroke-width="6" stroke-linecap="round"/>'
                       for x in (lx, rx))
    if expr == "surprised":
        return "".join(f'<circle cx="{x}" cy="{y}" r="15" fill="#fff" stroke="#1a1a1a" stroke-width="3"/><circle cx="{x}" cy="{y+2}" r="6" fill="#1a1a1a"/>'
                       for x in (lx, rx))
    if expr == "sleepy":
        return "".join(f'<path d="M{x-12} {y} Q{x} {y+8} {x+12} {y}" fill="none" stroke="#1a1a1a" stroke-width="5" stroke-linecap="round"/>'
                       for x in (lx, rx))
    body = "".join(f'<ellipse cx="{x}" cy="{y}" rx="10" ry="12" fill="#1a1a1a"/><circle cx="{x+3}" cy="{y-4}" r="3.5" fill="#fff"/>'
                   for x in (lx, rx))
    if expr == "determined":
        body += (f'<path d="M{lx-16} {y-24} L{lx+12} {y-14}" stroke="{LINE}" stroke-width="6" stroke-linecap="round"/>'
                 f'<path d="M{rx+16} {y-24} L{rx-12} {y-14}" stroke="{LINE}" stroke-width="6" stroke-linecap="round"/>')
    if expr == "worried":
        body += (f'<path d="M{lx-14} {y-16} L{lx+12} {y-24}" stroke="{LINE}" stroke-width="5" stroke-linecap="round"/>'
                 f'<path d="M{rx+14} {y-16} L{rx-12} {y-24}" stroke="{LINE}" stroke-width="5" stroke-linecap="round"/>')
    return body


def mouth(expr):
    if expr in ("surprised", "worried"):
        return '<ellipse cx="110" cy="140" rx="11" ry="9" fill="#7a1f2a" stroke="#3a0d12" stroke-width="2"/>'
    if expr in ("happy", "determined"):
        return ('<path d="M92 128 Q110 152 128 128 Z" fill="#7a1f2a" stroke="#3a0d12" stroke-width="3" stroke-linejoin="round"/>'
                '<rect x="104" y="128" width="12" height="8" rx="2" fill="#fff"/>')
    if expr == "sleepy":
        return '<path d="M102 134 Q110 138 118 134" fill="none" stroke="#3a0d12" stroke-width="3" stroke-linecap="round"/>'
    return ('<path d="M98 128 Q110 140 122 128" fill="none" stroke="#3a0d12" stroke-width="4" stroke-linecap="round"/>'
            '<rect x="105" y="131" width="10" height="7" rx="2" fill="#fff" stroke="#3a0d12" stroke-width="1.5"/>')


def arms(pose, fur):
    paw = '<ellipse cx="{x}" cy="{y}" rx="15" ry="13" fill="#f6c9a8" stroke="#8a4a22" stroke-width="3"/>'
    arm = '<path d="M{x1} {y1} Q{cx} {cy} {x2} {y2}" fill="none" stroke="{c}" stroke-width="22" stroke-linecap="round"/>' \
          '<path d="M{x1} {y1} Q{cx} {cy} {x2} {y2}" fill="none" stroke="#8a4a22" stroke-width="3" stroke-linecap="round" stroke-dasharray="0"/>'
    if pose == "cheer":
        return (arm.format(x1=48, y1=150, cx=22, cy=120, x2=24, y2=74, c=fur) + paw.format(x=24, y=70) +
                arm.format(x1=172, y1=150, cx=198, cy=120, x2=196, y2=74, c=fur) + paw.format(x=196, y=70))
    if pose == "point":
        return (paw.format(x=82, y=176) + arm.format(x1=170, y1=150, cx=196, cy=140, x2=212, y2=112, c=fur) +
                paw.format(x=212, y=110))
    if pose == "scared":
        return paw.format(x=66, y=118) + paw.format(x=154, y=118)
    if pose == "wave":
        return (paw.format(x=82, y=176) + arm.format(x1=172, y1=150, cx=204, cy=132, x2=200, y2=84, c=fur) +
                paw.format(x=200, y=80))
    return paw.format(x=82, y=176) + paw.format(x=138, y=176)


def accessory(who):
    if who == "vozuv":
        return ('<path d="M30 84 Q110 50 190 84" fill="none" stroke="#3a3a4a" stroke-width="9"/>'
                '<circle cx="84" cy="104" r="21" fill="#bfe6ff" fill-opacity="0.25" stroke="#6a8aa8" stroke-width="7"/>'
                '<circle cx="136" cy="104" r="21" fill="#bfe6ff" fill-opacity="0.25" stroke="#6a8aa8" stroke-width="7"/>'
                '<path d="M104 102 L116 102" stroke="#6a8aa8" stroke-width="6"/>'
                '<path d="M74 92 Q80 88 86 90" stroke="#ffffff" stroke-width="3" fill="none" opacity="0.8"/>')
    if who == "runner":
        return ('<path d="M28 78 Q110 44 192 78 L190 92 Q110 60 30 92 Z" fill="#e22a2a" stroke="#6e0a0a" stroke-width="3"/>'
                '<path d="M188 80 L216 64 L210 84 Z M190 88 L218 96 L200 104 Z" fill="#e22a2a" stroke="#6e0a0a" stroke-width="3" stroke-linejoin="round"/>')
    if who == "psycho":
        pts = []
        for i in range(15):
            a = math.radians(200 + i * 10)
            r = 64 if i % 2 == 0 else 40
            pts.append(f"{110 + r * 1.25 * math.cos(a):.1f},{78 + r * math.sin(a):.1f}")
        hair = "M38 78 L" + " L".join(pts) + " L182 78 Q110 52 38 78 Z"
        return (f'<path d="{hair}" fill="#f4f0ff" stroke="#5a5a70" stroke-width="3.5" stroke-linejoin="round"/>'
                '<path d="M60 66 Q110 44 160 66" fill="none" stroke="#d8d4ea" stroke-width="6" stroke-linecap="round"/>'
                '<path d="M150 200 L138 222 L148 222 L140 242 L160 214 L150 214 L158 200 Z" fill="#ffe14d" stroke="#a85a00" stroke-width="2.5" stroke-linejoin="round"/>')
    if who == "wise":
        return ('<path d="M40 78 Q110 8 180 78 Z" fill="#8a9aaa" stroke="#4a5666" stroke-width="4"/>'
                '<rect x="34" y="72" width="152" height="14" rx="7" fill="#5a6a7a" stroke="#3a4656" stroke-width="3"/>'
                '<path d="M110 30 L110 10" stroke="#4a5666" stroke-width="4"/>'
                '<circle cx="110" cy="10" r="9" fill="#4bd1ff" stroke="#1a6a9a" stroke-width="3"/>'
                '<circle cx="107" cy="7" r="3" fill="#ffffff"/>'
                '<path d="M70 88 Q84 80 98 88 M122 88 Q136 80 150 88" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>'
                '<path d="M92 148 Q110 180 128 148 Q120 158 110 158 Q100 158 92 148 Z" fill="#ffffff" stroke="#b0a890" stroke-width="2"/>')
    return ""


def hamster_svg(who, pose="stand", expr="normal"):
    c = HAMSTERS[who]
    defs = ("<defs>" + grad("fur", [(0, c["fur"][0]), (1, c["fur"][1])]) + grad("belly", [(0, c["belly"][0]), (1, c["belly"][1])]) +
            rgrad("shade", [(0, "#000000", 0.35), (1, "#000000", 0)]) + "</defs>")
    body = (defs +
            '<ellipse cx="110" cy="252" rx="74" ry="10" fill="url(#shade)"/>'
            '<ellipse cx="80" cy="244" rx="26" ry="12" fill="#f6c9a8" stroke="#8a4a22" stroke-width="3"/>'
            '<ellipse cx="140" cy="244" rx="26" ry="12" fill="#f6c9a8" stroke="#8a4a22" stroke-width="3"/>'
            '<circle cx="54" cy="54" r="22" fill="url(#fur)" stroke="#8a4a22" stroke-width="3.5"/><circle cx="55" cy="55" r="11" fill="#f7a6a0"/>'
            '<circle cx="166" cy="54" r="22" fill="url(#fur)" stroke="#8a4a22" stroke-width="3.5"/><circle cx="165" cy="55" r="11" fill="#f7a6a0"/>'
            '<path d="M110 34 C172 34 198 84 196 146 C194 214 160 246 110 246 C60 246 26 214 24 146 C22 84 48 34 110 34 Z" fill="url(#fur)" stroke="#8a4a22" stroke-width="4"/>'
            '<path d="M110 124 C150 124 168 162 164 198 C160 230 138 240 110 240 C82 240 60 230 56 198 C52 162 70 124 110 124 Z" fill="url(#belly)"/>'
            '<ellipse cx="66" cy="130" rx="15" ry="10" fill="#ff9a9a" fill-opacity="0.6"/><ellipse cx="154" cy="130" rx="15" ry="10" fill="#ff9a9a" fill-opacity="0.6"/>'
            '<path d="M60 122 L28 116 M60 130 L26 132 M160 122 L192 116 M160 130 L194 132" stroke="#8a4a22" stroke-width="2" stroke-linecap="round" opacity="0.7"/>'
            '<ellipse cx="110" cy="120" rx="9" ry="7" fill="#e06a7a"/>' +
            mouth(expr) + eyes(expr) + arms(pose, c["fur"][1]) + accessory(who))
    return body


# ---- Props ---------------------------------------------------------------------------------------
BALL_COLOURS = {"red": ("#ff6b5e", "#c8231a"), "blue": ("#6fb4ff", "#1f5fc0"), "green": ("#7be37b", "#1f9a3a"),
                "yellow": ("#ffe66a", "#d7a100"), "purple": ("#c98aff", "#6a2bb0"), "orange": ("#ffb45e", "#d8661a"),
                "pink": ("#ff9ad6", "#c23a8a"), "cyan": ("#7ef0ee", "#149c9c"), "white": ("#ffffff", "#a8b0c0")}


def ball_svg(c1, c2, extra=""):
    return ("<defs>" + rgrad("b", [(0, "#ffffff"), (0.25, c1), (1, c2)], cx=0.38, cy=0.32, r=0.7) + "</defs>"
            f'<circle cx="32" cy="32" r="28" fill="url(#b)" stroke="#1b1b2a" stroke-width="3"/>'
            f'<ellipse cx="23" cy="20" rx="9" ry="6" fill="#ffffff" fill-opacity="0.7"/>' + extra)


PROPS = {}


def prop(name, w, h, body, reg=None):
    PROPS[name] = (w, h, body, reg)


for colour, (a, b) in BALL_COLOURS.items():
    prop("ball_" + colour, 64, 64, ball_svg(a, b))
prop("ball_fly", 64, 64, ball_svg("#d8f3ff", "#7fa8c8") +
     '<ellipse cx="32" cy="36" rx="9" ry="11" fill="#2b2b2b"/><ellipse cx="22" cy="28" rx="9" ry="6" fill="#e8f8ff" stroke="#666" stroke-width="1.5" opacity="0.9"/>'
     '<ellipse cx="42" cy="28" rx="9" ry="6" fill="#e8f8ff" stroke="#666" stroke-width="1.5" opacity="0.9"/><circle cx="28" cy="33" r="2.5" fill="#ff4040"/><circle cx="36" cy="33" r="2.5" fill="#ff4040"/>')
prop("fly", 60, 44, '<ellipse cx="30" cy="28" rx="10" ry="12" fill="#2b2b2b"/><ellipse cx="18" cy="14" rx="12" ry="8" fill="#e8f8ff" stroke="#555" stroke-width="2" opacity="0.9"/>'
     '<ellipse cx="42" cy="14" rx="12" ry="8" fill="#e8f8ff" stroke="#555" stroke-width="2" opacity="0.9"/><circle cx="25" cy="24" r="3.5" fill="#ff4040"/><circle cx="35" cy="24" r="3.5" fill="#ff4040"/>')
prop("ball_stone", 64, 64, "<defs>" + rgrad("b", [(0, "#c8c8c8"), (1, "#5c5c5c")], cx=0.38, cy=0.32, r=0.7) + "</defs>"
     '<path d="M10 30 L18 10 L42 6 L58 24 L54 50 L32 60 L12 50 Z" fill="url(#b)" stroke="#2a2a2a" stroke-width="3" stroke-linejoin="round"/>'
     '<path d="M22 22 L30 30 M40 40 L46 46" stroke="#444" stroke-width="2"/>')
prop("ball_spike", 80, 80, star_path(40, 40, 38, 24, 10).join(['<path d="', '" fill="#9aa3b5" stroke="#2a2f3a" stroke-width="3" stroke-linejoin="round"/>']) +
     '<circle cx="40" cy="40" r="22" fill="#c9d0de" stroke="#2a2f3a" stroke-width="3"/><circle cx="33" cy="33" r="6" fill="#fff" opacity="0.7"/>')
prop("ball_snow", 64, 64, "<defs>" + rgrad("b", [(0, "#ffffff"), (1, "#b8d8f0")], cx=0.38, cy=0.32, r=0.7) + "</defs>"
     '<circle cx="32" cy="32" r="28" fill="url(#b)" stroke="#5a8ab0" stroke-width="3"/><circle cx="22" cy="40" r="4" fill="#d8ecff"/><circle cx="40" cy="22" r="3" fill="#d8ecff"/>')
prop("ball_ice", 64, 64, ball_svg("#8fd0ff", "#2f6fc0") +
     '<path d="M8 32 L20 28 L24 14 L32 24 L44 10 L44 26 L58 28 L46 38 L52 54 L36 46 L24 58 L22 42 Z" fill="#e8f8ff" fill-opacity="0.6" stroke="#ffffff" stroke-width="2"/>')
prop("ball_8", 64, 64, "<defs>" + rgrad("b", [(0, "#6a6a7a"), (1, "#111118")], cx=0.38, cy=0.32, r=0.7) + "</defs>"
     '<circle cx="32" cy="32" r="28" fill="url(#b)" stroke="#000" stroke-width="3"/><circle cx="32" cy="32" r="13" fill="#ffe66a"/>'
     '<text x="32" y="40" font-family="DejaVu Sans" font-weight="bold" font-size="20" text-anchor="middle" fill="#111">8</text>')
prop("ball_speed", 64, 64, ball_svg("#ffe66a", "#d7a100") +
     '<path d="M16 36 L30 22 L30 30 L46 30 L46 42 L30 42 L30 50 Z" fill="#ffffff" stroke="#8a5a00" stroke-width="2.5" stroke-linejoin="round" transform="rotate(-90 32 36)"/>')
prop("ball_poison", 64, 64, ball_svg("#b8ff6a", "#3a8a10") +
     '<circle cx="32" cy="34" r="13" fill="#1e3a10"/><text x="32" y="42" font-family="DejaVu Sans" font-weight="bold" font-size="20" text-anchor="middle" fill="#d8ff8a">3</text>')
prop("ball_shield", 72, 72, '<circle cx="36" cy="36" r="33" fill="#cfe6ff" fill-opacity="0.5" stroke="#7fb0e8" stroke-width="4"/>' +
     '<g transform="translate(4 4)">' + ball_svg("#c98aff", "#6a2bb0") + "</g>")
prop("ball_grey", 64, 64, ball_svg("#d8d8d8", "#6a6a6a") +
     '<path d="M18 42 Q32 14 46 42" fill="none" stroke="#444" stroke-width="3"/><circle cx="32" cy="44" r="4" fill="#444"/>')
prop("ball_metal", 64, 64, "<defs>" + rgrad("b", [(0, "#ffffff"), (0.3, "#c0c8d4"), (1, "#505a68")], cx=0.38, cy=0.32, r=0.7) + "</defs>"
     '<circle cx="32" cy="32" r="28" fill="url(#b)" stroke="#1b1f28" stroke-width="3"/><circle cx="18" cy="32" r="3" fill="#3a404c"/><circle cx="46" cy="32" r="3" fill="#3a404c"/>'
     '<circle cx="32" cy="18" r="3" fill="#3a404c"/><circle cx="32" cy="46" r="3" fill="#3a404c"/>')
prop("ball_anchor", 64, 64, ball_svg("#ff9ad6", "#c23a8a") +
     '<path d="M32 16 L32 48 M22 24 L42 24 M18 40 Q32 56 46 40" fill="none" stroke="#3a1030" stroke-width="4" stroke-linecap="round"/><circle cx="32" cy="14" r="4" fill="none" stroke="#3a1030" stroke-width="3"/>')
prop("caltrop", 70, 70, '<path d="M35 4 L42 30 L66 35 L42 40 L35 66 L28 40 L4 35 L28 30 Z" fill="#b8c0cc" stroke="#2a2f3a" stroke-width="3" stroke-linejoin="round"/>'
     '<circle cx="35" cy="35" r="8" fill="#6a7280" stroke="#2a2f3a" stroke-width="2"/>')
prop("bomb", 80, 84, '<circle cx="38" cy="48" r="30" fill="#2a2a34" stroke="#000" stroke-width="3"/><ellipse cx="28" cy="38" rx="8" ry="6" fill="#8a8aa0"/>'
     '<rect x="32" y="12" width="14" height="10" rx="2" fill="#7a7a8a" stroke="#000" stroke-width="2"/><path d="M39 12 Q44 2 56 6" fill="none" stroke="#8a5a20" stroke-width="4"/>'
     + star_path(60, 6, 9, 4, 6).join(['<path d="', '" fill="#ffd23a" stroke="#e06a10" stroke-width="1.5"/>']))
prop("key", 90, 44, '<circle cx="20" cy="22" r="14" fill="none" stroke="#f2c230" stroke-width="8"/><path d="M34 22 H84 M72 22 V36 M82 22 V32" stroke="#f2c230" stroke-width="8" stroke-linecap="round"/>'
     '<circle cx="20" cy="22" r="14" fill="none" stroke="#9a7000" stroke-width="2"/>')
prop("cheese", 110, 90, '<path d="M6 40 L90 8 L104 36 V84 H6 Z" fill="#ffc93a" stroke="#b07800" stroke-width="5" stroke-linejoin="round"/><path d="M6 40 H104" stroke="#b07800" stroke-width="4"/>'
     '<circle cx="30" cy="60" r="9" fill="#e0a020"/><circle cx="70" cy="68" r="7" fill="#e0a020"/><circle cx="80" cy="50" r="5" fill="#e0a020"/>')
prop("safe", 200, 200, '<rect x="10" y="12" width="180" height="170" rx="18" fill="#6c7486" stroke="#2e3340" stroke-width="6"/>'
     '<rect x="26" y="28" width="148" height="138" rx="10" fill="#858ea3" stroke="#3e4452" stroke-width="4"/>'
     '<circle cx="100" cy="97" r="40" fill="#c9cfdb" stroke="#3e4452" stroke-width="5"/><path d="M100 57 V137 M60 97 H140 M72 69 L128 125 M128 69 L72 125" stroke="#3e4452" stroke-width="4"/>'
     '<circle cx="100" cy="97" r="12" fill="#3e4452"/><rect x="158" y="80" width="12" height="36" rx="5" fill="#3e4452"/>'
     '<rect x="28" y="182" width="30" height="12" rx="4" fill="#2e3340"/><rect x="142" y="182" width="30" height="12" rx="4" fill="#2e3340"/>')
prop("cannon", 210, 170, "<defs>" + grad("c", [(0, "#9aa8c0"), (1, "#4a5670")]) + "</defs>"
     '<rect x="72" y="6" width="66" height="96" rx="14" fill="url(#c)" stroke="#1e2433" stroke-width="5"/>'
     '<rect x="64" y="0" width="82" height="22" rx="8" fill="#c0cadc" stroke="#1e2433" stroke-width="5"/>'
     '<path d="M20 160 Q20 96 105 92 Q190 96 190 160 Z" fill="#3e8ef0" stroke="#1b3f80" stroke-width="6"/>'
     '<circle cx="105" cy="132" r="22" fill="#ffd23a" stroke="#9a6a00" stroke-width="4"/>')
prop("pipe", 160, 150, "<defs>" + grad("p", [(0, "#c0cadc"), (1, "#6a7486")], x2=1, y2=0) + "</defs>"
     '<path d="M20 0 V70 Q20 110 60 110 H160 V140 H60 Q-10 140 -10 70 V0 Z" transform="translate(10 0)" fill="url(#p)" stroke="#2e3340" stroke-width="5"/>'
     '<rect x="4" y="0" width="48" height="16" rx="4" fill="#8a94a8" stroke="#2e3340" stroke-width="4"/>')
prop("machine", 300, 300, "<defs>" + grad("m", [(0, "#a05a3a"), (1, "#5a2a1a")]) + rgrad("glow", [(0, "#fff2a0"), (0.5, "#ff9a2a"), (1, "#c83a10")]) + "</defs>"
     '<rect x="30" y="60" width="240" height="220" rx="26" fill="url(#m)" stroke="#2a1208" stroke-width="7"/>'
     '<rect x="110" y="6" width="80" height="70" rx="10" fill="#6a6a7a" stroke="#2a1208" stroke-width="6"/>'
     '<circle cx="150" cy="170" r="62" fill="url(#glow)" stroke="#2a1208" stroke-width="7"/>'
     '<circle cx="150" cy="170" r="40" fill="none" stroke="#7a2a10" stroke-width="5" stroke-dasharray="10 8"/>'
     '<circle cx="70" cy="100" r="12" fill="#ff5a4e" stroke="#2a1208" stroke-width="3"/><circle cx="230" cy="100" r="12" fill="#43c26a" stroke="#2a1208" stroke-width="3"/>'
     '<rect x="60" y="250" width="40" height="30" fill="#3a1a0e"/><rect x="200" y="250" width="40" height="30" fill="#3a1a0e"/>'
     '<path d="M120 6 Q150 -10 180 6" fill="none" stroke="#2a1208" stroke-width="4"/>')
prop("machine_off", 300, 300, "<defs>" + grad("m", [(0, "#8a6a5a"), (1, "#4a3a30")]) + "</defs>"
     '<rect x="30" y="60" width="240" height="220" rx="26" fill="url(#m)" stroke="#2a1208" stroke-width="7"/>'
     '<rect x="110" y="6" width="80" height="70" rx="10" fill="#5a5a66" stroke="#2a1208" stroke-width="6"/>'
     '<circle cx="150" cy="170" r="62" fill="#3a3a44" stroke="#2a1208" stroke-width="7"/>'
     '<path d="M120 150 L180 190 M180 150 L120 190" stroke="#6a6a76" stroke-width="8" stroke-linecap="round"/>'
     '<circle cx="70" cy="100" r="12" fill="#5a3a34" stroke="#2a1208" stroke-width="3"/><circle cx="230" cy="100" r="12" fill="#3a5a44" stroke="#2a1208" stroke-width="3"/>')
prop("wheel", 230, 230, '<circle cx="115" cy="115" r="104" fill="none" stroke="#8a5a2a" stroke-width="14"/>'
     '<circle cx="115" cy="115" r="104" fill="none" stroke="#c08a4a" stroke-width="6"/>'
     + "".join(f'<path d="M115 115 L{115 + 100 * math.cos(math.radians(a)):.1f} {115 + 100 * math.sin(math.radians(a)):.1f}" stroke="#a0703a" stroke-width="6"/>' for a in range(0, 360, 45)) +
     '<circle cx="115" cy="115" r="14" fill="#6a4a2a" stroke="#3a2410" stroke-width="4"/>')
prop("wheel_stand", 240, 90, '<path d="M120 10 L40 86 M120 10 L200 86" stroke="#5a3a1a" stroke-width="14" stroke-linecap="round"/><rect x="20" y="78" width="200" height="12" rx="6" fill="#3a2410"/>')
prop("tesla", 150, 300, "<defs>" + grad("t", [(0, "#d8dce6"), (1, "#7a8294")], x2=1, y2=0) + "</defs>"
     '<path d="M50 300 L62 120 H88 L100 300 Z" fill="url(#t)" stroke="#2a2f3a" stroke-width="5"/>'
     + "".join(f'<rect x="{46 - i * 2}" y="{150 + i * 34}" width="{58 + i * 4}" height="10" rx="4" fill="#c87a2a" stroke="#5a3010" stroke-width="2"/>' for i in range(4)) +
     '<circle cx="75" cy="78" r="46" fill="#b8c0d0" stroke="#2a2f3a" stroke-width="6"/><circle cx="62" cy="64" r="14" fill="#ffffff" opacity="0.7"/>'
     '<rect x="108" y="250" width="36" height="36" rx="6" fill="#5a5a6a" stroke="#2a2f3a" stroke-width="3"/><circle cx="126" cy="266" r="11" fill="#e8352e" stroke="#7a0a0a" stroke-width="3"/>')
prop("bolt", 90, 160, '<path d="M50 0 L14 84 L42 84 L24 160 L80 60 L50 60 L70 0 Z" fill="#fff36a" stroke="#ffffff" stroke-width="4" stroke-linejoin="round"/>'
     '<path d="M50 0 L14 84 L42 84 L24 160 L80 60 L50 60 L70 0 Z" fill="none" stroke="#8ad8ff" stroke-width="2" stroke-linejoin="round" opacity="0.8"/>')
prop("helmet", 170, 130, '<path d="M10 110 Q85 -20 160 110 Z" fill="#8a9aaa" stroke="#4a5666" stroke-width="6"/><rect x="2" y="100" width="166" height="22" rx="10" fill="#5a6a7a" stroke="#3a4656" stroke-width="4"/>'
     '<path d="M85 30 V8" stroke="#4a5666" stroke-width="6"/><circle cx="85" cy="10" r="12" fill="#4bd1ff" stroke="#1a6a9a" stroke-width="4"/>'
     '<path d="M40 70 Q60 44 86 50" fill="none" stroke="#ffffff" stroke-width="5" opacity="0.6" stroke-linecap="round"/>')
prop("waves", 200, 90, "".join(f'<path d="M{20 + i * 10} {80 - i * 22} Q100 {40 - i * 22} {180 - i * 10} {80 - i * 22}" fill="none" stroke="#4bd1ff" stroke-width="6" stroke-linecap="round" opacity="{0.9 - i * 0.25:.2f}"/>' for i in range(3)))
prop("clock", 140, 150, '<circle cx="36" cy="24" r="18" fill="#d0d6e0" stroke="#2a2f3a" stroke-width="5"/><circle cx="104" cy="24" r="18" fill="#d0d6e0" stroke="#2a2f3a" stroke-width="5"/>'
     '<circle cx="70" cy="80" r="58" fill="#fff6e0" stroke="#e8352e" stroke-width="10"/><path d="M70 80 V40 M70 80 L98 92" stroke="#2a2f3a" stroke-width="7" stroke-linecap="round"/>'
     '<path d="M30 136 L20 148 M110 136 L120 148" stroke="#2a2f3a" stroke-width="7" stroke-linecap="round"/>')
prop("ring_lines", 220, 140, '<path d="M30 70 Q10 40 30 10 M10 100 Q-14 60 10 20 M190 70 Q210 40 190 10 M210 100 Q234 60 210 20" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>'.replace('M10 100', 'M14 100'))
prop("mug", 80, 80, '<rect x="10" y="20" width="48" height="54" rx="8" fill="#e8352e" stroke="#6e0a0a" stroke-width="4"/><path d="M58 32 Q76 34 74 48 Q72 62 58 60" fill="none" stroke="#6e0a0a" stroke-width="6"/>'
     '<ellipse cx="34" cy="22" rx="22" ry="6" fill="#6a3a1a"/><path d="M24 12 Q20 4 26 -2 M40 12 Q36 4 42 -2" fill="none" stroke="#ffffff" stroke-width="3" opacity="0.7"/>')
prop("flask_green", 90, 130, '<path d="M34 4 H56 V44 L86 112 Q90 126 74 126 H16 Q0 126 4 112 L34 44 Z" fill="#e8f8ff" fill-opacity="0.5" stroke="#2a3a4a" stroke-width="5" stroke-linejoin="round"/>'
     '<path d="M22 80 H68 L84 114 Q86 122 74 122 H16 Q4 122 6 114 Z" fill="#7be33b"/><circle cx="36" cy="100" r="6" fill="#d8ffaa"/><circle cx="56" cy="92" r="4" fill="#d8ffaa"/>'
     '<rect x="30" y="0" width="30" height="10" rx="3" fill="#8a5a2a"/>')
prop("flask_pink", 90, 130, '<path d="M34 4 H56 V44 L86 112 Q90 126 74 126 H16 Q0 126 4 112 L34 44 Z" fill="#e8f8ff" fill-opacity="0.5" stroke="#2a3a4a" stroke-width="5" stroke-linejoin="round"/>'
     '<path d="M22 80 H68 L84 114 Q86 122 74 122 H16 Q4 122 6 114 Z" fill="#ff8ad8"/><circle cx="40" cy="98" r="6" fill="#ffd8f0"/><circle cx="60" cy="104" r="4" fill="#ffd8f0"/>')
prop("gasmask", 110, 80, '<rect x="6" y="10" width="98" height="50" rx="24" fill="#4a5a4a" stroke="#1a2a1a" stroke-width="4"/><circle cx="34" cy="34" r="14" fill="#bfe6ff" stroke="#1a2a1a" stroke-width="4"/>'
     '<circle cx="76" cy="34" r="14" fill="#bfe6ff" stroke="#1a2a1a" stroke-width="4"/><circle cx="55" cy="66" r="13" fill="#6a7a6a" stroke="#1a2a1a" stroke-width="4"/>')
prop("telescope", 220, 200, '<rect x="40" y="40" width="150" height="44" rx="14" fill="#c87a2a" stroke="#5a3010" stroke-width="5" transform="rotate(-25 110 62)"/>'
     '<rect x="170" y="10" width="30" height="60" rx="8" fill="#e8a24a" stroke="#5a3010" stroke-width="5" transform="rotate(-25 185 40)"/>'
     '<path d="M110 80 L70 196 M110 80 L150 196 M110 80 L110 196" stroke="#3a2410" stroke-width="8" stroke-linecap="round"/>')
prop("magnet", 180, 170, '<path d="M20 10 H70 V90 Q70 120 90 120 Q110 120 110 90 V10 H160 V90 Q160 166 90 166 Q20 166 20 90 Z" fill="#e8352e" stroke="#6e0a0a" stroke-width="6" stroke-linejoin="round"/>'
     '<rect x="20" y="10" width="50" height="30" fill="#d8dce6" stroke="#6e0a0a" stroke-width="6"/><rect x="110" y="10" width="50" height="30" fill="#d8dce6" stroke="#6e0a0a" stroke-width="6"/>')
prop("plant", 120, 150, '<path d="M60 140 Q56 90 60 40" stroke="#2a7a2a" stroke-width="8" fill="none"/><path d="M60 90 Q20 70 14 40 Q50 48 60 90 Z M60 70 Q100 50 108 20 Q70 28 60 70 Z M60 46 Q40 20 52 0 Q70 20 60 46 Z" fill="#5ccf4a" stroke="#1f6a1f" stroke-width="4"/>'
     '<path d="M30 120 H90 L82 150 H38 Z" fill="#c86a3a" stroke="#6a2a10" stroke-width="4"/>')
prop("plant_dry", 120, 150, '<path d="M60 140 Q70 100 80 84" stroke="#7a6a3a" stroke-width="7" fill="none"/><path d="M80 84 Q96 90 104 110 Q86 104 80 84 Z" fill="#b8a060" stroke="#6a5a2a" stroke-width="3"/>'
     '<path d="M30 120 H90 L82 150 H38 Z" fill="#c86a3a" stroke="#6a2a10" stroke-width="4"/>')
prop("gear", 140, 140, '<path d="' + " ".join(
    f"{'M' if i == 0 else 'L'}{70 + (64 if i % 4 < 2 else 50) * math.cos(math.radians(i * 11.25 - 5)):.1f} {70 + (64 if i % 4 < 2 else 50) * math.sin(math.radians(i * 11.25 - 5)):.1f}"
    for i in range(32)) + ' Z" fill="#c8913a" stroke="#5a3a10" stroke-width="4" stroke-linejoin="round"/><circle cx="70" cy="70" r="20" fill="#5a3a10"/><circle cx="70" cy="70" r="10" fill="#2a1a08"/>')
prop("snowflake", 60, 60, "".join(f'<path d="M30 30 L{30 + 26 * math.cos(math.radians(a)):.1f} {30 + 26 * math.sin(math.radians(a)):.1f}" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>' for a in range(0, 360, 60)) +
     '<circle cx="30" cy="30" r="5" fill="#ffffff"/>')
prop("icicles", 300, 70, "".join(f'<path d="M{x} 0 L{x + 14} {28 + (x * 7) % 40} L{x + 28} 0 Z" fill="#e8f8ff" stroke="#8fc3e6" stroke-width="3" stroke-linejoin="round"/>' for x in range(0, 280, 28)))
prop("puddle", 200, 40, '<ellipse cx="100" cy="20" rx="96" ry="16" fill="#8fc3e6" fill-opacity="0.7" stroke="#ffffff" stroke-width="3"/><ellipse cx="70" cy="16" rx="30" ry="5" fill="#ffffff" fill-opacity="0.6"/>')
prop("broom", 90, 220, '<path d="M44 0 L44 150" stroke="#8a5a2a" stroke-width="10" stroke-linecap="round"/><path d="M14 150 H74 L86 216 H2 Z" fill="#e8c24a" stroke="#8a6a10" stroke-width="4" stroke-linejoin="round"/>'
     '<path d="M20 170 L14 212 M36 170 L34 212 M52 170 L54 212 M68 170 L74 212" stroke="#8a6a10" stroke-width="3"/>')
prop("sparkle", 50, 50, '<path d="' + star_path(25, 25, 24, 6, 4) + '" fill="#fff6c0" stroke="#ffd23a" stroke-width="2"/>')
prop("pop", 130, 130, '<path d="' + burst_path(65, 65, 62, 40, 12) + '" fill="#ffe14d" stroke="#e0601a" stroke-width="5" stroke-linejoin="round"/>'
     '<path d="' + burst_path(65, 65, 40, 26, 12) + '" fill="#ffffff"/>')
prop("speed_lines", 160, 100, "".join(f'<path d="M{10 + i * 6} {18 + i * 22} H{150 - i * 10}" stroke="#ffffff" stroke-width="6" stroke-linecap="round" opacity="{0.9 - i * 0.15:.2f}"/>' for i in range(4)))
prop("zzz", 90, 90, '<text x="10" y="80" font-family="DejaVu Sans" font-weight="bold" font-size="34" fill="#ffffff" stroke="#2a2f3a" stroke-width="2">z</text>'
     '<text x="36" y="52" font-family="DejaVu Sans" font-weight="bold" font-size="28" fill="#ffffff" stroke="#2a2f3a" stroke-width="2">z</text>'
     '<text x="58" y="28" font-family="DejaVu Sans" font-weight="bold" font-size="22" fill="#ffffff" stroke="#2a2f3a" stroke-width="2">z</text>')
prop("alarm_rays", 140, 140, "".join(f'<path d="M{70 + 46 * math.cos(math.radians(a)):.1f} {70 + 46 * math.sin(math.radians(a)):.1f} L{70 + 66 * math.cos(math.radians(a)):.1f} {70 + 66 * math.sin(math.radians(a)):.1f}" stroke="#ffe14d" stroke-width="8" stroke-linecap="round"/>' for a in range(0, 360, 30)))
prop("exclaim", 50, 100, '<path d="M12 4 H38 L32 66 H18 Z" fill="#ffe14d" stroke="#2a1a08" stroke-width="4" stroke-linejoin="round"/><circle cx="25" cy="84" r="11" fill="#ffe14d" stroke="#2a1a08" stroke-width="4"/>')
prop("question", 60, 100, '<path d="M10 30 Q10 4 32 4 Q54 4 54 28 Q54 44 38 52 Q32 56 32 66" fill="none" stroke="#ffe14d" stroke-width="14" stroke-linecap="round"/>'
     '<path d="M10 30 Q10 4 32 4 Q54 4 54 28 Q54 44 38 52 Q32 56 32 66" fill="none" stroke="#2a1a08" stroke-width="3" stroke-linecap="round"/><circle cx="32" cy="88" r="10" fill="#ffe14d" stroke="#2a1a08" stroke-width="3"/>')
prop("heart", 60, 56, '<path d="M30 52 C8 36 2 24 5 15 C8 4 22 1 30 13 C38 1 52 4 55 15 C58 24 52 36 30 52 Z" fill="#e8354a" stroke="#7a0a1a" stroke-width="3"/>')
prop("laser", 700, 20, '<rect x="0" y="6" width="700" height="8" rx="4" fill="#ff3a2e"/><rect x="0" y="2" width="700" height="16" rx="8" fill="#ff3a2e" fill-opacity="0.3"/>')
prop("smoke", 160, 120, '<circle cx="50" cy="80" r="34" fill="#8a8a96" opacity="0.8"/><circle cx="90" cy="56" r="40" fill="#a0a0ac" opacity="0.8"/><circle cx="124" cy="84" r="28" fill="#8a8a96" opacity="0.8"/>')
prop("toaster", 130, 100, '<rect x="6" y="20" width="118" height="74" rx="16" fill="#c0c8d4" stroke="#3a404c" stroke-width="5"/><rect x="28" y="8" width="26" height="20" rx="4" fill="#3a404c"/><rect x="72" y="8" width="26" height="20" rx="4" fill="#3a404c"/>'
     '<rect x="118" y="44" width="10" height="24" rx="3" fill="#3a404c"/><path d="M20 40 Q40 30 60 40" stroke="#ffffff" stroke-width="5" fill="none" opacity="0.6"/>')
prop("confetti", 200, 160, "".join(f'<rect x="{(i * 37) % 190}" y="{(i * 53) % 150}" width="12" height="7" rx="2" fill="{c}" transform="rotate({(i * 47) % 180} {(i * 37) % 190 + 6} {(i * 53) % 150 + 3})"/>'
                                    for i, c in enumerate(["#ff6b5e", "#6fb4ff", "#7be37b", "#ffe66a", "#c98aff", "#ffb45e", "#ff9ad6", "#7ef0ee"] * 3)))
prop("crystal", 60, 80, '<path d="M30 2 L56 28 L30 78 L4 28 Z" fill="#7ef0ee" stroke="#1a6a8a" stroke-width="4" stroke-linejoin="round"/><path d="M4 28 H56 M30 2 L22 28 L30 78 L38 28 Z" fill="none" stroke="#1a6a8a" stroke-width="2"/>')


# ---- Lab backgrounds ------------------------------------------------------------------------------
LABS = {  # wall top, wall bottom, floor, accent (the map's laboratories)
    "tubes": ("#1E3A5F", "#2F5E8C", "#1A2A40", "#6FE0FF"),
    "gears": ("#4A3422", "#7A5A3A", "#2E2016", "#FFB347"),
    "greenhouse": ("#1F4A2C", "#3F8A52", "#183322", "#B7F27A"),
    "cryo": ("#2C4E6E", "#8FC3E6", "#1E3347", "#E8F8FF"),
    "coils": ("#2B1F4A", "#4E3A8A", "#1A1230", "#FFE45C"),
    "flasks": ("#4A1F3A", "#8A3A6C", "#2E1224", "#FF8AD8"),
    "stars": ("#0E1030", "#23306A", "#0A0B20", "#FFFFFF"),
    "magnets": ("#3A3F46", "#6B737E", "#22262B", "#FF5A4E"),
    "furnace": ("#4A1A10", "#A0401E", "#2A0E08", "#FFC23A"),
    "night": ("#0A1428", "#1A2A48", "#0A1020", "#6FE0FF"),
}


def lab_details(kind, w, h, accent):
    fy = h * 0.76
    out = ""
    if kind in ("tubes", "night"):
        for i, x in enumerate(range(40, w - 40, 150)):
            th = fy - 40
            lvl = 0.35 + 0.3 * ((i * 7) % 3) / 2
            out += (f'<rect x="{x}" y="30" width="46" height="{th - 30:.0f}" rx="22" fill="#ffffff" fill-opacity="0.08" stroke="#9fc8e8" stroke-opacity="0.5" stroke-width="4"/>'
                    f'<rect x="{x + 6}" y="{30 + (th - 30) * lvl:.0f}" width="34" height="{(th - 30) * (1 - lvl) - 6:.0f}" rx="16" fill="{accent}" fill-opacity="{0.35 if kind == "night" else 0.55}"/>'
                    f'<circle cx="{x + 18}" cy="{th - 30:.0f}" r="5" fill="#ffffff" fill-opacity="0.5"/><circle cx="{x + 28}" cy="{th - 60:.0f}" r="3.5" fill="#ffffff" fill-opacity="0.5"/>')
    elif kind == "gears":
        for i, (x, y, r) in enumerate([(0.15, 0.3, 70), (0.42, 0.2, 48), (0.75, 0.35, 90), (0.95, 0.1, 40)]):
            cx, cy = w * x, h * y
            teeth = " ".join(f"{'M' if k == 0 else 'L'}{cx + (r if k % 4 < 2 else r * 0.8) * math.cos(math.radians(k * 11.25)):.1f} {cy + (r if k % 4 < 2 else r * 0.8) * math.sin(math.radians(k * 11.25)):.1f}" for k in range(32))
            out += f'<path d="{teeth} Z" fill="#000000" fill-opacity="0.22"/><circle cx="{cx:.0f}" cy="{cy:.0f}" r="{r * 0.3:.0f}" fill="#000000" fill-opacity="0.25"/>'
        out += f'<path d="M0 {h * 0.55:.0f} H{w}" stroke="{accent}" stroke-opacity="0.25" stroke-width="10"/>'
    elif kind == "greenhouse":
        for x in range(0, w + 1, 120):
            out += f'<path d="M{x} 0 V{fy:.0f}" stroke="#d8ffd0" stroke-opacity="0.3" stroke-width="6"/>'
        for y in range(0, int(fy), 90):
            out += f'<path d="M0 {y} H{w}" stroke="#d8ffd0" stroke-opacity="0.2" stroke-width="4"/>'
        out += f'<path d="M0 {h * 0.12:.0f} L{w * 0.3:.0f} 0 M{w * 0.55:.0f} 0 L{w} {h * 0.2:.0f}" stroke="#ffffff" stroke-opacity="0.2" stroke-width="30"/>'
        for x in range(20, w, 90):
            out += f'<path d="M{x} {fy:.0f} Q{x + 20} {fy - 60:.0f} {x + 40} {fy:.0f} Q{x + 50} {fy - 40:.0f} {x + 70} {fy:.0f} Z" fill="#2f8a3a" fill-opacity="0.7"/>'
    elif kind == "cryo":
        for x in range(0, w, 36):
            out += f'<path d="M{x} 0 L{x + 12} {30 + (x * 13) % 50} L{x + 24} 0 Z" fill="#ffffff" fill-opacity="0.75"/>'
        for i in range(14):
            x, y = (i * 97) % w, 60 + (i * 61) % int(fy - 80)
            out += f'<circle cx="{x}" cy="{y}" r="{3 + i % 3}" fill="#ffffff" fill-opacity="0.8"/>'
        out += f'<path d="M0 {fy:.0f} Q{w * 0.25:.0f} {fy - 24:.0f} {w * 0.5:.0f} {fy:.0f} Q{w * 0.75:.0f} {fy - 30:.0f} {w} {fy:.0f} V{h} H0 Z" fill="#ffffff" fill-opacity="0.35"/>'
    elif kind == "coils":
        for x in range(60, w, 220):
            out += f'<rect x="{x}" y="20" width="50" height="{fy - 20:.0f}" fill="#000000" fill-opacity="0.2"/>'
            for y in range(40, int(fy) - 20, 22):
                out += f'<ellipse cx="{x + 25}" cy="{y}" rx="36" ry="9" fill="none" stroke="#d0883a" stroke-width="6"/>'
            out += f'<path d="M{x + 25} 20 L{x + 5} 60 L{x + 35} 70 L{x + 15} 120" fill="none" stroke="{accent}" stroke-width="4" stroke-opacity="0.8"/>'
    elif kind == "flasks":
        for y in (h * 0.28, h * 0.56):
            out += f'<rect x="0" y="{y:.0f}" width="{w}" height="12" fill="#2e1224" fill-opacity="0.7"/>'
            for i, x in enumerate(range(30, w - 40, 70)):
                c = ["#7be33b", "#ff8ad8", "#6fb4ff", "#ffe66a"][i % 4]
                out += (f'<path d="M{x + 12} {y - 50:.0f} H{x + 24} V{y - 30:.0f} L{x + 36} {y - 4:.0f} Q{x + 38} {y:.0f} {x + 32} {y:.0f} H{x + 4} Q{x - 2} {y:.0f} {x} {y - 4:.0f} L{x + 12} {y - 30:.0f} Z" fill="{c}" fill-opacity="0.7" stroke="#1a0a14" stroke-width="3"/>')
    elif kind == "stars":
        for i in range(40):
            x, y = (i * 89) % w, (i * 47) % int(fy)
            r = 1.5 + (i % 4)
            out += f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff" fill-opacity="{0.5 + (i % 3) * 0.2:.1f}"/>'
        out += f'<circle cx="{w * 0.8:.0f}" cy="{h * 0.22:.0f}" r="{min(w, h) * 0.1:.0f}" fill="#fff6d0"/><circle cx="{w * 0.8 + 14:.0f}" cy="{h * 0.22 - 8:.0f}" r="{min(w, h) * 0.1:.0f}" fill="#23306A"/>'
        out += f'<path d="M0 {fy:.0f} Q{w / 2:.0f} {fy - 80:.0f} {w} {fy:.0f}" fill="none" stroke="#8a9ad8" stroke-opacity="0.4" stroke-width="6"/>'
    elif kind == "magnets":
        for x in range(0, w, 100):
            for y in range(0, int(fy), 100):
                out += f'<rect x="{x + 4}" y="{y + 4}" width="92" height="92" fill="#ffffff" fill-opacity="0.05" stroke="#22262B" stroke-width="3"/><circle cx="{x + 14}" cy="{y + 14}" r="4" fill="#22262B"/><circle cx="{x + 86}" cy="{y + 86}" r="4" fill="#22262B"/>'
        out += f'<path d="M{w * 0.8:.0f} 30 h60 v50 q0 40 -30 40 q-30 0 -30 -40 Z" fill="{accent}" fill-opacity="0.5"/>'
    elif kind == "furnace":
        for y in range(0, int(fy), 40):
            off = 0 if (y // 40) % 2 == 0 else 40
            for x in range(-off, w, 80):
                out += f'<rect x="{x + 3}" y="{y + 3}" width="74" height="34" rx="4" fill="#000000" fill-opacity="0.18"/>'
        out += f'<rect x="0" y="{fy - 30:.0f}" width="{w}" height="30" fill="{accent}" fill-opacity="0.25"/>'
    return out


def lab_svg(kind, w, h):
    top, bottom, floor, accent = LABS[kind]
    fy = h * 0.76
    dots = ('<pattern id="dots" width="14" height="14" patternUnits="userSpaceOnUse">'
            '<circle cx="7" cy="7" r="2.2" fill="#000000" fill-opacity="0.12"/></pattern>')
    return ("<defs>" + grad("wall", [(0, top), (1, bottom)]) + grad("floor", [(0, floor), (1, "#000000")]) + dots +
            rgrad("light", [(0, "#ffffff", 0.28), (1, "#ffffff", 0)]) + "</defs>"
            f'<rect width="{w}" height="{h}" fill="url(#wall)"/>' + lab_details(kind, w, h, accent) +
            f'<ellipse cx="{w * 0.5:.0f}" cy="{h * 0.35:.0f}" rx="{w * 0.5:.0f}" ry="{h * 0.45:.0f}" fill="url(#light)"/>'
            f'<rect y="{fy:.0f}" width="{w}" height="{h - fy:.0f}" fill="url(#floor)"/>'
            f'<path d="M0 {fy:.0f} H{w}" stroke="#ffffff" stroke-opacity="0.25" stroke-width="4"/>'
            f'<rect width="{w}" height="{h}" fill="url(#dots)"/>')


# ---- Boxes and buttons ------------------------------------------------------------------------------


def caption_svg(w, h):
    return (f'<rect x="6" y="8" width="{w - 8}" height="{h - 10}" rx="10" fill="#000000" fill-opacity="0.35"/>'
            f'<rect x="2" y="2" width="{w - 8}" height="{h - 10}" rx="10" fill="#ffe9a8" stroke="#3b2a12" stroke-width="4"/>')


def bubble(w, h, tail):
    """A speech bubble w x h whose tail points to tail (x, y), both from the bubble's top-left;
    gives the SVG's size, its body and the point of the bubble's top-left in it."""
    tx, ty = tail
    minx, miny = min(0, tx) - 12, min(0, ty) - 12
    maxx, maxy = max(w, tx) + 12, max(h, ty) + 12
    cx = min(max(tx, 60), w - 60)
    if ty > h:
        base = f'M{cx - 22} {h - 10} L{tx} {ty} L{cx + 22} {h - 10} Z'
    elif ty < 0:
        base = f'M{cx - 22} 10 L{tx} {ty} L{cx + 22} 10 Z'
    else:
        side = w - 10 if tx > w / 2 else 10
        base = f'M{side} {h / 2 - 20:.0f} L{tx} {ty} L{side} {h / 2 + 20:.0f} Z'
    r = min(h / 2, 40)
    body = (f'<g transform="translate({-minx} {-miny})">'
            f'<rect x="6" y="8" width="{w - 4}" height="{h - 4}" rx="{r:.0f}" fill="#000000" fill-opacity="0.3"/>'
            f'<path d="{base}" fill="#ffffff" stroke="#1b1b2a" stroke-width="5" stroke-linejoin="round"/>'
            f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="{r:.0f}" fill="#ffffff" stroke="#1b1b2a" stroke-width="5"/>'
            f'<path d="{base}" fill="#ffffff"/></g>')
    return maxx - minx, maxy - miny, body, (-minx, -miny)


def frame_svg(w, h):
    return (f'<rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="12" fill="none" stroke="#ffffff" stroke-width="6"/>'
            f'<rect x="1" y="1" width="{w - 2}" height="{h - 2}" rx="13" fill="none" stroke="#111118" stroke-width="3"/>'
            f'<rect x="7" y="7" width="{w - 14}" height="{h - 14}" rx="9" fill="none" stroke="#111118" stroke-width="2"/>')


BTN_KEYS = [{"frame": 1, "scaleX": 1, "scaleY": 1, "tint": {"color": "#000000", "amount": 0}},
            {"frame": 2, "scaleX": 1.06, "scaleY": 1.06, "tint": {"color": "#FFFFFF", "amount": 0.15}},
            {"frame": 3, "scaleX": 0.94, "scaleY": 0.94, "tint": {"color": "#000000", "amount": 0.12}}]


def shared_parts(lib):
    """The skip button and the tap hints, in a library of their own."""
    lib.svg("cs_skipPill", 280, 76, "<defs>" + grad("g", [(0, "#5a6a88"), (1, "#2a3448")]) + "</defs>"
            '<rect x="4" y="10" width="272" height="62" rx="31" fill="#000000" fill-opacity="0.35"/>'
            '<rect x="4" y="4" width="272" height="62" rx="31" fill="url(#g)" stroke="#ffffff" stroke-width="4"/>'
            '<path d="M236 22 L256 35 L236 48 Z M220 22 L240 35 L220 48 Z" fill="#ffe14d" stroke="#6a4a00" stroke-width="2" stroke-linejoin="round"/>'
            '<rect x="30" y="12" width="170" height="12" rx="6" fill="#ffffff" fill-opacity="0.25"/>', reg=(140, 35))
    lib.clip("cs_skipName", [text("skipIntroText", -126, -19, 214, 38, size=30, font="Fry Pro", color="#FFFFFF", lines=False)])
    lib.clip("cs_skipButton", [{"name": "bg", "class": "cs_skipPill", "x": 0, "y": 0, "keys": BTN_KEYS},
                               {"name": "btnName", "class": "cs_skipName", "x": 0, "y": 0, "keys": BTN_KEYS}],
             frames=3, labels={"up": 1, "over": 2, "on": 3}, actions={"1": ["stop"]})
    lib.svg("cs_hand", 70, 80, '<path d="M24 76 Q8 60 8 44 Q8 34 18 36 L22 40 V12 Q22 2 30 2 Q38 2 38 12 V32 Q48 28 52 36 Q62 32 64 42 Q66 60 56 76 Z" '
            'fill="#ffffff" stroke="#1b1b2a" stroke-width="4" stroke-linejoin="round"/>', reg=(30, 4))
    lib.svg("cs_hintPill", 470, 64, '<rect x="2" y="2" width="466" height="60" rx="30" fill="#111118" fill-opacity="0.6" stroke="#ffffff" stroke-opacity="0.5" stroke-width="3"/>',
            reg=(235, 32))
    lib.clip("cs_tapHand", [{"name": "hand", "class": "cs_hand", "keys": [
        {"frame": 1, "y": 0, "scaleX": 1, "scaleY": 1, "ease": "sineInOut"}, {"frame": 20, "y": -12, "scaleX": 0.94, "scaleY": 0.94, "ease": "sineInOut"},
        {"frame": 40, "y": 0, "scaleX": 1, "scaleY": 1}]}], frames=40)
    for cls in ("cs_clickAnywhere", "cs_clickToProceed"):
        lib.clip(cls, [child("pill", "cs_hintPill"), child("hand", "cs_tapHand", 196, -10),
                       text("actionToProceed", -222, -19, 392, 38, size=30, color="#FFFFFF", lines=False)])


# ---- Timelines -------------------------------------------------------------------------------------
POP_IN = 14      # frames a panel takes to pop in
ACT = 40         # frames of a panel's own action before it waits
OUTRO = 36       # the fade to black at the end


class Timeline:
    """The frames of one cutscene: labels, stops and the children with their keys."""

    def __init__(self):
        self.labels = {}
        self.actions = {}
        self.children = []
        self.frame = 1

    def label(self, name, frame):
        assert name not in self.labels, name
        assert frame not in self.labels.values(), (name, frame)
        self.labels[name] = frame

    def stop(self, frame):
        self.actions.setdefault(str(frame), []).append("stop")


def popin(start, x, y, scale=0.86, ease="backOut", rot=0):
    return [{"frame": 1, "x": x, "y": y, "alpha": 0, "scaleX": scale, "scaleY": scale, "rotation": rot},
            {"frame": start, "x": x, "y": y, "alpha": 0, "scaleX": scale, "scaleY": scale, "rotation": rot, "ease": ease},
            {"frame": start + POP_IN, "x": x, "y": y, "alpha": 1, "scaleX": 1, "scaleY": 1, "rotation": 0}]


# Actor movements on the main timeline: each gives the keys of an actor that appears at frame f.
def move_pop(f, x, y, s=1.0, **_):
    return [{"frame": f, "x": x, "y": y, "scaleX": 0.2 * s, "scaleY": 0.2 * s, "alpha": 0, "ease": "backOut"},
            {"frame": f + 14, "x": x, "y": y, "scaleX": s, "scaleY": s, "alpha": 1}]


def move_slide(f, x, y, s=1.0, dx=-260, dy=0, dur=22, **_):
    return [{"frame": f, "x": x + dx, "y": y + dy, "scaleX": s, "scaleY": s, "alpha": 0, "ease": "quadOut"},
            {"frame": f + dur, "x": x, "y": y, "scaleX": s, "scaleY": s, "alpha": 1}]


def move_drop(f, x, y, s=1.0, dy=-200, dur=20, **_):
    return [{"frame": f, "x": x, "y": y + dy, "scaleX": s, "scaleY": s, "alpha": 0, "ease": "bounceOut"},
            {"frame": f + dur, "x": x, "y": y, "scaleX": s, "scaleY": s, "alpha": 1}]


def move_fly(f, x, y, s=1.0, fx=0, fy=0, dur=24, spin=0, **_):
    return [{"frame": f, "x": fx, "y": fy, "scaleX": s * 0.6, "scaleY": s * 0.6, "alpha": 1, "rotation": 0, "ease": "quadOut"},
            {"frame": f + dur, "x": x, "y": y, "scaleX": s, "scaleY": s, "alpha": 1, "rotation": spin}]


def move_hop(f, x, y, s=1.0, **_):
    return [{"frame": f, "x": x, "y": y + 40, "scaleX": s, "scaleY": s * 0.7, "alpha": 0, "ease": "quadOut"},
            {"frame": f + 8, "x": x, "y": y - 30, "scaleX": s * 0.95, "scaleY": s * 1.08, "alpha": 1, "ease": "quadIn"},
            {"frame": f + 16, "x": x, "y": y, "scaleX": s * 1.06, "scaleY": s * 0.92, "alpha": 1, "ease": "quadOut"},
            {"frame": f + 22, "x": x, "y": y, "scaleX": s, "scaleY": s, "alpha": 1}]


def move_shake(f, x, y, s=1.0, **_):
    keys = [{"frame": f, "x": x, "y": y, "scaleX": s, "scaleY": s, "alpha": 0}]
    for i in range(1, 9):
        keys.append({"frame": f + i * 3, "x": x + (8 if i % 2 else -8) * (1 - i / 9), "y": y, "scaleX": s, "scaleY": s,
                     "alpha": 1, "rotation": (5 if i % 2 else -5) * (1 - i / 9), "ease": "sineInOut"})
    keys.append({"frame": f + 28, "x": x, "y": y, "scaleX": s, "scaleY": s, "alpha": 1, "rotation": 0})
    return keys


MOVES = {"pop": move_pop, "slide": move_slide, "drop": move_drop, "fly": move_fly, "hop": move_hop, "shake": move_shake}

# Looping clips that a panel places: small animations that run while it stands.
LOOPS = {}


def loops(lib):
    def loop(name, cls, keys, frames):
        LOOPS[name] = lib.clip(name, [{"name": "art", "class": cls, "keys": keys}], frames=frames)

    loop("lp_spin", "pr_gear", [{"frame": 1, "rotation": 0, "ease": "linear"}, {"frame": 120, "rotation": 357}], 120)
    loop("lp_spinBack", "pr_gear", [{"frame": 1, "rotation": 0, "ease": "linear"}, {"frame": 120, "rotation": -357}], 120)
    loop("lp_wheel", "pr_wheel", [{"frame": 1, "rotation": 0, "ease": "linear"}, {"frame": 40, "rotation": 351}], 40)
    loop("lp_fly", "pr_fly", [{"frame": 1, "x": 0, "y": 0, "rotation": -8, "ease": "sineInOut"}, {"frame": 15, "x": 16, "y": -10, "rotation": 8, "ease": "sineInOut"},
                              {"frame": 30, "x": 0, "y": -18, "rotation": -8, "ease": "sineInOut"}, {"frame": 45, "x": -14, "y": -6, "rotation": 6, "ease": "sineInOut"},
                              {"frame": 60, "x": 0, "y": 0, "rotation": -8}], 60)
    loop("lp_bolt", "pr_bolt", [{"frame": 1, "alpha": 1, "scaleX": 1}, {"frame": 4, "alpha": 0.2, "scaleX": -1}, {"frame": 7, "alpha": 1, "scaleX": 1},
                                {"frame": 16, "alpha": 0}, {"frame": 30, "alpha": 0}], 30)
    loop("lp_sparkle", "pr_sparkle", [{"frame": 1, "scaleX": 0.3, "scaleY": 0.3, "alpha": 0.3, "rotation": 0, "ease": "sineInOut"},
                                      {"frame": 20, "scaleX": 1.1, "scaleY": 1.1, "alpha": 1, "rotation": 45, "ease": "sineInOut"},
                                      {"frame": 40, "scaleX": 0.3, "scaleY": 0.3, "alpha": 0.3, "rotation": 90}], 40)
    loop("lp_bob", "pr_waves", [{"frame": 1, "y": 0, "alpha": 0.4, "ease": "sineInOut"}, {"frame": 30, "y": -14, "alpha": 1, "ease": "sineInOut"},
                                {"frame": 60, "y": 0, "alpha": 0.4}], 60)
    loop("lp_ring", "pr_alarm_rays", [{"frame": 1, "scaleX": 0.8, "scaleY": 0.8, "alpha": 1, "ease": "quadOut"}, {"frame": 12, "scaleX": 1.2, "scaleY": 1.2, "alpha": 0}], 12)
    loop("lp_zzz", "pr_zzz", [{"frame": 1, "y": 0, "alpha": 0, "ease": "sineOut"}, {"frame": 30, "y": -16, "alpha": 1, "ease": "sineIn"}, {"frame": 60, "y": -30, "alpha": 0}], 60)
    loop("lp_snow", "pr_snowflake", [{"frame": 1, "y": -60, "x": 0, "rotation": 0, "alpha": 0, "ease": "linear"}, {"frame": 20, "y": 0, "x": 10, "rotation": 60, "alpha": 1, "ease": "linear"},
                                     {"frame": 60, "y": 100, "x": -10, "rotation": 180, "alpha": 0}], 60)
    loop("lp_smoke", "pr_smoke", [{"frame": 1, "y": 0, "scaleX": 0.5, "scaleY": 0.5, "alpha": 0.9, "ease": "sineOut"}, {"frame": 60, "y": -60, "scaleX": 1.2, "scaleY": 1.2, "alpha": 0}], 60)
    loop("lp_heart", "pr_heart", [{"frame": 1, "scaleX": 1, "scaleY": 1, "ease": "sineInOut"}, {"frame": 15, "scaleX": 1.2, "scaleY": 1.2, "ease": "sineInOut"}, {"frame": 30, "scaleX": 1, "scaleY": 1}], 30)
    loop("lp_glow", "pr_sparkle", [{"frame": 1, "scaleX": 2, "scaleY": 2, "alpha": 0.2, "ease": "sineInOut"}, {"frame": 30, "scaleX": 3, "scaleY": 3, "alpha": 0.7, "ease": "sineInOut"},
                                   {"frame": 60, "scaleX": 2, "scaleY": 2, "alpha": 0.2}], 60)


# ---- A comics page ---------------------------------------------------------------------------------
# Rectangles of the panels on the page (x, y, w, h).
ROWS3 = [(20, 24, 760, 370), (20, 410, 760, 370), (20, 796, 760, 370)]
ROWS4 = [(20, 24, 760, 370), (20, 410, 372, 370), (408, 410, 372, 370), (20, 796, 760, 370)]
HINT_Y = 1222
HINT_X, SKIP_X = 266, 642


def hamster_cls(who, pose="stand", expr="normal"):
    return f"hm_{who}_{pose}_{expr}"


def used_hamsters(lib, specs):
    """The hamster pictures the clips use, put before the clips."""
    before = len(lib.classes)
    for who, pose, expr in sorted(specs):
        lib.svg(hamster_cls(who, pose, expr), 250, 262, f'<g transform="translate(15 0)">{hamster_svg(who, pose, expr)}</g>',
                reg=(125, 250))
    added = lib.classes[before:]
    del lib.classes[before:]
    lib.classes[1:1] = added


def build_panel(lib, cname, n, rect, panel, tl, start, lab):
    """The panel clip "fr<n>": scene, frame and text, spanning every frame; and its actors."""
    x, y, w, h = rect
    pw, ph = w, h
    kind = panel.get("lab", lab)
    bg = lib.svg(f"bg_{kind}_{pw}x{ph}", pw, ph, lab_svg(kind, pw, ph), reg=(pw / 2, ph / 2))
    kids = [child("scene", bg)]
    # Props and loops that stand in the scene from the start, in panel coordinates from its
    # top-left corner.
    for item in panel.get("props", []):
        cls, px, py = item[0], item[1], item[2]
        opts = item[3] if len(item) > 3 else {}
        name = opts.pop("name", f"p{len(kids)}")
        real = LOOPS.get(cls) or (cls if cls.startswith("hm_") else "pr_" + cls)
        kids.append(child(name, real, px - pw / 2, py - ph / 2, **opts))
    kids.append(child("frame", lib.svg(f"cs_frame_{pw}x{ph}", pw, ph, frame_svg(pw, ph), reg=(pw / 2, ph / 2))))
    tid = panel["text"]
    kind_of_box = panel.get("box", "caption")
    if kind_of_box == "caption":
        bw = pw - 36
        lines = lines_for(tid, "Tekton Pro", bw - 40)
        bh = 22 + LINE_H * lines
        bx, by = -pw / 2 + 16, (-ph / 2 + 14) if panel.get("at", "top") == "top" else (ph / 2 - bh - 12)
        kids.append(child("box", lib.svg(f"cs_caption_{bw}x{bh}", bw, bh, caption_svg(bw, bh), reg=(0, 0)), bx, by))
        kids.append(text(tid, bx + 16, by + 8, bw - 40, bh - 16, size=30, align="left"))
    else:
        bw = panel["width"]
        bh = 24 + LINE_H * lines_for(tid, "Fry Pro", bw - 36)
        bx, by = panel["bubble"][0] - pw / 2, panel["bubble"][1] - ph / 2
        assert panel["bubble"][1] + bh <= ph - 8, f"{cname} fr{n}: the bubble leaves the panel"
        tx, ty = panel["tail"][0] - panel["bubble"][0], panel["tail"][1] - panel["bubble"][1]
        sw, sh, body, reg = bubble(bw, bh, (tx, ty))
        bub = lib.svg(f"cs_bubble_{cname}_{n}", sw, sh, body, reg=reg)
        kids.append(child("box", bub, bx, by))
        kids.append(text(tid, bx + 18, by + 10, bw - 36, bh - 20, size=30, font="Fry Pro", align="center", color="#1B1B2A"))
    cls = lib.clip(f"{cname}_fr{n}", kids)
    cx, cy = x + w / 2, y + h / 2
    tl.children.append({"name": f"fr{n}", "class": cls, "keys": popin(start, cx, cy)})
    tl.label(f"snd_swipe_{n}", start)
    # Actors: parts of the panel's action, on the page above the panels.
    for k, actor in enumerate(panel.get("actors", [])):
        cls, ax, ay, move = actor[0], actor[1], actor[2], actor[3]
        opts = dict(actor[4]) if len(actor) > 4 else {}
        delay = opts.pop("at", 12 + 6 * k)
        sound = opts.pop("sound", None)
        tint = opts.pop("tint", None)
        rotation = opts.pop("rotation", None)
        f = start + delay
        if "fx" in opts:
            opts["fx"] += x
            opts["fy"] += y
        keys = MOVES[move](f, x + ax, y + ay, **opts)
        for key in keys:
            if tint:
                key["tint"] = tint
            if rotation is not None and "rotation" not in key:
                key["rotation"] = rotation
        real = LOOPS.get(cls) or (cls if cls.startswith("hm_") else "pr_" + cls)
        tl.children.append({"name": f"a{n}_{k}", "class": real, "from": f, "keys": keys})
        if sound:
            tl.label(sound, f)


def build_comics(lib, cname, spec):
    tl = Timeline()
    lab = spec["lab"]
    panels = spec["panels"]
    rects = ROWS4 if len(panels) == 4 else ROWS3
    page = lib.svg(f"cs_page_{lab}", W, H, "<defs>" + grad("g", [(0, LABS[lab][2]), (1, "#07070c")]) +
                   '<pattern id="d" width="18" height="18" patternUnits="userSpaceOnUse"><circle cx="9" cy="9" r="3" fill="#ffffff" fill-opacity="0.06"/></pattern></defs>'
                   f'<rect width="{W}" height="{H}" fill="url(#g)"/><rect width="{W}" height="{H}" fill="url(#d)"/>', reg=(0, 0))
    tl.children.append({"name": "hit", "shape": [{"rect": [0, 0, W, H], "fill": {"color": "#000000", "alpha": 0}}]})
    tl.children.append({"name": "page", "class": page, "keys": [{"frame": 1, "alpha": 0, "ease": "quadOut"}, {"frame": 10, "alpha": 1}]})
    tl.label("start", 1)
    start = 8
    hint = [{"frame": 1, "alpha": 0}]
    for n, (rect, panel) in enumerate(zip(rects, panels), start=1):
        build_panel(lib, cname, n, rect, panel, tl, start, lab)
        wait = start + POP_IN + ACT + panel.get("extra", 0)
        tl.stop(wait)
        hint += [{"frame": wait - 10, "alpha": 0, "ease": "quadOut"}, {"frame": wait, "alpha": 1}, {"frame": wait + 1, "alpha": 0}]
        start = wait + 1
    last = start + OUTRO - 1
    tl.children.append({"name": "clickAnywhere", "class": "cs_clickAnywhere", "x": HINT_X, "y": HINT_Y, "keys":
                        [dict(k, x=HINT_X, y=HINT_Y) for k in hint]})
    tl.children.append(child("skipButton", "cs_skipButton", SKIP_X, HINT_Y))
    fade = lib.svg("cs_black", W, H, f'<rect width="{W}" height="{H}" fill="#000000"/>', reg=(0, 0))
    tl.children.append({"name": "fade", "class": fade, "from": start, "keys": [{"frame": start, "alpha": 0, "ease": "quadIn"}, {"frame": last, "alpha": 1}]})
    tl.stop(last)
    lib.clip(cname, tl.children, frames=last, labels=tl.labels, actions=tl.actions)
    return ["clickAnywhere.actionToProceed", "skipButton.btnName.skipIntroText"] + \
           [f"fr{n}.{p['text']}" for n, p in enumerate(panels, start=1)]


# ---- The story ----------------------------------------------------------------------------------------
# Each panel: its text id and box ("caption", or "speech" with the bubble's top-left and the tail's
# point in panel coordinates), props standing in it (class, x, y, options) and actors that enter
# (class, x, y, move, options).  Coordinates are from the panel's top-left corner.
V, R, P, Z = "vozuv", "runner", "psycho", "wise"
BIG = 1.0


def H_(who, pose="stand", expr="normal"):
    HSPECS.add((who, pose, expr))
    return hamster_cls(who, pose, expr)


HSPECS = set()


def balls_row(y, x0=40, x1=720, colours=("red", "blue", "green", "yellow", "purple", "orange", "pink", "cyan"), step=58, s=0.9):
    out = []
    for i, x in enumerate(range(x0, x1, step)):
        out.append(("ball_" + colours[i % len(colours)], x, y, {"scaleX": s, "scaleY": s}))
    return out


def story():
    return {
        "cutsceneComicsExp1Start": {"lab": "night", "panels": [
            {"text": "exp1StartFr1", "lab": "night", 
             "props": [("machine", 600, 230, {"scaleX": 0.8, "scaleY": 0.8}), ("lp_smoke", 600, 90), ("pipe", 300, 120, {"scaleX": 1.2, "scaleY": 1.2})],
             "actors": [("alarm_rays", 600, 160, "pop", {"at": 16, "sound": "snd_alarm_1"}), ("ball_red", 230, 250, "fly", {"fx": 560, "fy": 200, "at": 22, "sound": "snd_ballShot1_1"}),
                        ("ball_blue", 150, 280, "fly", {"fx": 560, "fy": 200, "at": 28, "sound": "snd_ballShot2_1"}), ("ball_yellow", 320, 290, "fly", {"fx": 560, "fy": 200, "at": 34})]},
            {"text": "exp1StartFr2", "box": "speech", "bubble": (150, 30), "width": 200, "tail": (130, 200), "lab": "night",
             "props": [("lp_zzz", 300, 150), (H_(V, "scared", "surprised"), 160, 350, {"scaleX": 0.95, "scaleY": 0.95})],
             "actors": [("question", 60, 110, "pop", {"at": 20, "sound": "snd_btnIn01"})]},
            {"text": "exp1StartFr3", "lab": "tubes",
             "props": balls_row(196, 40, 360, step=56, s=0.85) + balls_row(242, 68, 340, colours=("blue", "green", "red"), step=56, s=0.85),
             "actors": [("laser", 186, 330, "pop", {"at": 14, "s": 0.5}), ("exclaim", 320, 300, "pop", {"at": 24, "s": 0.8})]},
            {"text": "exp1StartFr4", "box": "speech", "bubble": (330, 30), "width": 400, "tail": (250, 210), "lab": "tubes",
             "props": balls_row(40, 40, 300, step=56, s=0.8) + [("cannon", 160, 330, {"scaleX": 0.9, "scaleY": 0.9})],
             "actors": [(H_(V, "point", "determined"), 200, 360, "slide", {"dx": -240, "at": 10}),
                        ("ball_green", 160, 60, "fly", {"fx": 160, "fy": 230, "at": 34, "dur": 16, "sound": "snd_ballShot3_4"}),
                        ("pop", 160, 60, "pop", {"at": 50, "s": 0.8})], "extra": 12},
        ]},
        "cutsceneComicsExp1End": {"lab": "tubes", "panels": [
            {"text": "exp1EndFr1", 
             "props": [("lp_sparkle", 160, 170), ("lp_sparkle", 620, 140), ("broom", 560, 250, {"rotation": 20})],
             "actors": [(H_(V, "cheer", "happy"), 380, 360, "hop", {"at": 14, "sound": "snd_btnIn01"})]},
            {"text": "exp1EndFr2", "box": "speech", "bubble": (310, 24), "width": 430, "tail": (250, 190),
             "props": [("pipe", 560, 290, {"scaleX": 1.1, "scaleY": 1.1})],
             "actors": [(H_(V, "point", "surprised"), 160, 360, "slide", {"dx": -220}), ("ball_purple", 680, 300, "drop", {"at": 30})]},
            {"text": "exp1EndFr3", 
             "props": [("safe", 560, 250, {"scaleX": 1.2, "scaleY": 1.2})],
             "actors": [("key", 200, 250, "pop", {"at": 16, "s": 1.3, "sound": "snd_btnIn02"}), ("key", 300, 290, "pop", {"at": 24, "s": 1.1}),
                        ("lp_sparkle", 200, 230, "pop", {"at": 30})]},
        ]},
        "cutsceneComicsExp2Start": {"lab": "gears", "panels": [
            {"text": "exp2StartFr1", 
             "props": [("lp_spin", 120, 120), ("lp_spinBack", 650, 110, {"scaleX": 0.7, "scaleY": 0.7})] + balls_row(210, 110, 700, colours=("red", "blue", "green"), step=90),
             "actors": [("ball_fly", 200, 280, "pop", {"at": 14, "s": 1.3}), ("ball_fly", 400, 280, "pop", {"at": 20, "s": 1.3}), ("ball_fly", 600, 280, "pop", {"at": 26, "s": 1.3})]},
            {"text": "exp2StartFr2", "box": "speech", "bubble": (330, 40), "width": 400, "tail": (250, 230),
             "props": [("cannon", 190, 330, {"scaleX": 0.9, "scaleY": 0.9})] + [("ball_fly", 470, 270)],
             "actors": [(H_(V, "point", "determined"), 210, 360, "slide", {"dx": -220}), ("ball_red", 470, 270, "fly", {"fx": 190, "fy": 240, "at": 30, "sound": "snd_ballShot1_2"}),
                        ("pop", 470, 270, "pop", {"at": 46, "s": 0.8}), ("lp_fly", 600, 310, "pop", {"at": 50})], "extra": 10},
            {"text": "exp2StartFr3", 
             "props": [("ball_stone", 300, 240, {"scaleX": 1.3, "scaleY": 1.3}), ("ball_blue", 240, 200), ("ball_blue", 360, 200)],
             "actors": [("ball_stone", 520, 300, "drop", {"at": 16, "s": 1.3}), ("question", 660, 230, "pop", {"at": 30})]},
        ]},
        "cutsceneComicsExp2End": {"lab": "gears", "panels": [
            {"text": "exp2EndFr1", 
             "props": [("lp_spin", 140, 190), ("lp_spinBack", 620, 200), ("lp_fly", 300, 220), ("lp_fly", 460, 180), ("lp_fly", 380, 280)],
             "actors": [(H_(V, "cheer", "happy"), 380, 360, "hop", {"at": 20, "s": 0.8, "sound": "snd_btnIn01"})]},
            {"text": "exp2EndFr2", "box": "speech", "bubble": (360, 40), "width": 360, "tail": (240, 220),
             "props": [("wheel_stand", 190, 350), ("lp_wheel", 190, 220)],
             "actors": [(H_(R, "wave", "happy"), 190, 330, "pop", {"at": 12, "s": 0.85}), ("bomb", 380, 300, "drop", {"at": 26}), ("bomb", 460, 310, "drop", {"at": 32}),
                        ("bomb", 540, 300, "drop", {"at": 38})]},
            {"text": "exp2EndFr3", 
             "props": [("safe", 560, 250, {"scaleX": 1.1, "scaleY": 1.1})],
             "actors": [("clock", 560, 250, "shake", {"at": 14, "s": 0.6}), ("question", 300, 260, "pop", {"at": 28})]},
        ]},
        "cutsceneComicsRunner": {"lab": "gears", "panels": [
            {"text": "runnerComicsFr1", "box": "speech", "bubble": (330, 30), "width": 360, "tail": (230, 200),
             "props": [(H_(V, "scared", "surprised"), 160, 350, {"scaleX": 0.95, "scaleY": 0.95})],
             "actors": [("speed_lines", 520, 250, "slide", {"dx": -500, "at": 8, "dur": 10, "sound": "snd_swipe_runner"}),
                        (H_(R, "stand", "happy"), 650, 330, "slide", {"dx": -500, "at": 10, "dur": 10, "s": 0.7})]},
            {"text": "runnerComicsFr2", "box": "speech", "bubble": (370, 30), "width": 360, "tail": (260, 230),
             "props": [("wheel_stand", 200, 350), ("lp_wheel", 200, 220), (H_(R, "cheer", "happy"), 200, 330, {"scaleX": 0.85, "scaleY": 0.85})],
             "actors": [("bomb", 420, 300, "pop", {"at": 16, "sound": "snd_btnIn01"}), ("bomb", 510, 310, "pop", {"at": 24, "sound": "snd_btnIn02"}),
                        ("bomb", 600, 300, "pop", {"at": 32, "sound": "snd_btnIn03"})]},
            {"text": "runnerComicsFr3", 
             "props": [("lp_sparkle", 380, 200)],
             "actors": [(H_(V, "cheer", "happy"), 260, 360, "hop", {"at": 10, "s": 0.9}), (H_(R, "cheer", "happy"), 500, 360, "hop", {"at": 16, "s": 0.9}),
                        ("heart", 380, 190, "pop", {"at": 30})]},
        ]},
        "cutsceneComicsExp3Start": {"lab": "greenhouse", "panels": [
            {"text": "exp3StartFr1", 
             "props": [("plant", 110, 300), ("plant", 690, 300), ("lp_ring", 400, 230)],
             "actors": [("clock", 400, 230, "shake", {"at": 10, "s": 1.0, "sound": "snd_alarm_1"})]},
            {"text": "exp3StartFr2", "box": "speech", "bubble": (330, 30), "width": 400, "tail": (250, 220),
             "props": [("cannon", 190, 330, {"scaleX": 0.9, "scaleY": 0.9}), ("plant", 690, 320, {"scaleX": 0.8, "scaleY": 0.8})],
             "actors": [(H_(V, "scared", "worried"), 210, 360, "slide", {"dx": -200, "at": 8}), ("ball_spike", 520, 300, "drop", {"at": 22, "sound": "snd_ballShot2_2"}),
                        ("exclaim", 620, 230, "pop", {"at": 36})]},
            {"text": "exp3StartFr3", 
             "props": [("tesla", 560, 220, {"scaleX": 0.8, "scaleY": 0.8}), ("lp_bolt", 520, 170, {"scaleX": 0.6, "scaleY": 0.6}), ("lp_bolt", 610, 160, {"scaleX": 0.5, "scaleY": 0.5}),
                       ("plant", 130, 300)],
             "actors": [("question", 330, 240, "pop", {"at": 24})]},
        ]},
        "cutsceneComicsPsycho": {"lab": "coils", "panels": [
            {"text": "psychoComicsFr1", "box": "speech", "bubble": (350, 30), "width": 380, "tail": (260, 200),
             "props": [("lp_bolt", 170, 170), ("lp_bolt", 330, 150, {"scaleX": 0.7, "scaleY": 0.7})],
             "actors": [(H_(P, "cheer", "happy"), 230, 360, "hop", {"at": 10, "sound": "snd_btnIn01"})]},
            {"text": "psychoComicsFr2", "box": "speech", "bubble": (20, 30), "width": 420, "tail": (340, 250),
             "props": [("tesla", 690, 230, {"scaleX": 0.7, "scaleY": 0.7}), ("lp_bolt", 660, 160, {"scaleX": 0.6, "scaleY": 0.6})],
             "actors": [(H_(P, "point", "determined"), 540, 360, "slide", {"dx": -200, "s": 0.8}), ("pop", 700, 130, "pop", {"at": 30, "sound": "snd_btnIn02"})]},
            {"text": "psychoComicsFr3", 
             "props": [("lp_sparkle", 380, 200)],
             "actors": [(H_(V, "cheer", "happy"), 160, 360, "hop", {"at": 10, "s": 0.85}), (H_(R, "cheer", "happy"), 380, 360, "hop", {"at": 14, "s": 0.85}),
                        (H_(P, "cheer", "happy"), 600, 360, "hop", {"at": 18, "s": 0.85, "sound": "snd_btnIn03"})]},
        ]},
        "cutsceneComicsExp3End": {"lab": "greenhouse", "panels": [
            {"text": "exp3EndFr1", 
             "props": [("plant", 140, 300), ("plant", 400, 300, {"scaleX": 1.2, "scaleY": 1.2}), ("plant", 660, 300), ("lp_sparkle", 400, 170)],
             "actors": [("clock", 620, 150, "pop", {"at": 14, "s": 0.6})]},
            {"text": "exp3EndFr2", "box": "speech", "bubble": (330, 30), "width": 400, "tail": (240, 230),
             "props": [("gear", 520, 320, {"scaleX": 0.5, "scaleY": 0.5}), ("gear", 600, 330, {"scaleX": 0.4, "scaleY": 0.4})],
             "actors": [(H_(P, "scared", "worried"), 200, 360, "slide", {"dx": -200}), ("question", 330, 220, "pop", {"at": 26}),
                        ("toaster", 640, 260, "drop", {"at": 34, "s": 0.8})]},
            {"text": "exp3EndFr3", 
             "props": [("safe", 540, 250, {"scaleX": 1.1, "scaleY": 1.1}), ("icicles", 540, 150, {"scaleX": 0.75, "scaleY": 0.75}), ("lp_snow", 420, 160), ("lp_snow", 640, 180)],
             "actors": [(H_(R, "scared", "worried"), 200, 360, "shake", {"at": 14, "s": 0.85})]},
        ]},
        "cutsceneComicsExp4Start": {"lab": "cryo", "panels": [
            {"text": "exp4StartFr1", 
             "props": [("lp_snow", 150, 150), ("lp_snow", 400, 130), ("lp_snow", 650, 160), ("ball_snow", 300, 260), ("ball_snow", 520, 270)],
             "actors": [(H_(V, "scared", "worried"), 400, 360, "shake", {"at": 14, "s": 0.9})]},
            {"text": "exp4StartFr2", "box": "speech", "bubble": (340, 30), "width": 390, "tail": (260, 230),
             "props": [("cannon", 200, 330, {"scaleX": 0.9, "scaleY": 0.9, "tint": {"color": "#a8dcff", "amount": 0.55}}), ("icicles", 200, 218, {"scaleX": 0.35, "scaleY": 0.35})],
             "actors": [("ball_snow", 200, 240, "fly", {"fx": 600, "fy": 60, "at": 10, "sound": "snd_ballShot1_2"}),
                        (H_(V, "scared", "surprised"), 400, 360, "shake", {"at": 28, "s": 0.85, "tint": {"color": "#a8dcff", "amount": 0.35}})]},
            {"text": "exp4StartFr3", 
             "props": [("ball_ice", 320, 250, {"scaleX": 1.3, "scaleY": 1.3}), ("ball_ice", 400, 250, {"scaleX": 1.3, "scaleY": 1.3}), ("ball_blue", 360, 190, {"scaleX": 1.3, "scaleY": 1.3})],
             "actors": [("pop", 320, 250, "pop", {"at": 18, "s": 0.6, "sound": "snd_ballShot2_3"}), ("pop", 400, 250, "pop", {"at": 32, "s": 0.6, "sound": "snd_ballShot3_3"})]},
        ]},
        "cutsceneComicsExp4End": {"lab": "cryo", "panels": [
            {"text": "exp4EndFr1", 
             "props": [("puddle", 250, 330), ("puddle", 560, 320, {"scaleX": 0.8, "scaleY": 0.8}), ("mug", 300, 290), ("mug", 500, 290)],
             "actors": [(H_(V, "stand", "happy"), 220, 360, "pop", {"at": 12, "s": 0.75}), (H_(Z, "stand", "sleepy"), 580, 360, "pop", {"at": 18, "s": 0.75})]},
            {"text": "exp4EndFr2", "box": "speech", "bubble": (330, 30), "width": 400, "tail": (230, 220),
             "props": [("puddle", 200, 340)],
             "actors": [(H_(R, "wave", "happy"), 190, 360, "hop", {"at": 10, "s": 0.9}), ("mug", 300, 200, "pop", {"at": 26, "sound": "snd_btnIn01"})]},
            {"text": "exp4EndFr3", 
             "props": [("safe", 540, 250, {"scaleX": 1.1, "scaleY": 1.1}), ("lp_bolt", 460, 170, {"scaleX": 0.5, "scaleY": 0.5}), ("lp_bolt", 640, 180, {"scaleX": 0.5, "scaleY": 0.5})],
             "actors": [(H_(P, "point", "happy"), 220, 360, "slide", {"dx": -200, "s": 0.85})]},
        ]},
        "cutsceneComicsExp5Start": {"lab": "coils", "panels": [
            {"text": "exp5StartFr1", 
             "props": [("ball_red", 240, 270), ("ball_blue", 560, 270)],
             "actors": [("ball_8", 400, 250, "drop", {"at": 12, "s": 1.8, "sound": "snd_btnIn01"})]},
            {"text": "exp5StartFr2", "box": "speech", "bubble": (330, 30), "width": 400, "tail": (240, 240),
             "props": [("ball_speed", 560, 280, {"scaleX": 1.4, "scaleY": 1.4})],
             "actors": [(H_(R, "scared", "worried"), 200, 360, "slide", {"dx": -200}), ("speed_lines", 660, 300, "slide", {"dx": 200, "at": 24})]},
            {"text": "exp5StartFr3", 
             "props": [("helmet", 400, 250), ("lp_bob", 400, 180)],
             "actors": [("lp_glow", 400, 250, "pop", {"at": 14}), ("question", 620, 240, "pop", {"at": 30})]},
        ]},
        "cutsceneComicsWise": {"lab": "coils", "panels": [
            {"text": "wiseComicsFr1", 
             "props": [(H_(Z, "stand", "sleepy"), 400, 360, {"scaleX": 0.95, "scaleY": 0.95}), ("lp_bob", 400, 110)],
             "actors": [("ball_red", 180, 190, "fly", {"fx": 180, "fy": 80, "dur": 90, "at": 6}), ("ball_green", 620, 200, "fly", {"fx": 620, "fy": 80, "dur": 90, "at": 10})]},
            {"text": "wiseComicsFr2", "box": "speech", "bubble": (330, 30), "width": 400, "tail": (240, 240),
             "props": [("lp_bob", 200, 110)],
             "actors": [(H_(Z, "wave", "happy"), 200, 360, "pop", {"at": 10, "sound": "snd_btnIn01"})]},
            {"text": "wiseComicsFr3", 
             "actors": [(H_(V, "cheer", "happy"), 130, 360, "hop", {"at": 10, "s": 0.75}), (H_(R, "cheer", "happy"), 300, 360, "hop", {"at": 14, "s": 0.75}),
                        (H_(P, "cheer", "happy"), 470, 360, "hop", {"at": 18, "s": 0.75}), (H_(Z, "cheer", "happy"), 640, 360, "hop", {"at": 22, "s": 0.75, "sound": "snd_btnIn02"}),
                        ("confetti", 380, 200, "pop", {"at": 30, "sound": "snd_ballShot1_3"})]},
        ]},
        "cutsceneComicsExp5End": {"lab": "coils", "panels": [
            {"text": "exp5EndFr1", 
             "props": [("ball_8", 560, 300, {"scaleX": 1.2, "scaleY": 1.2})],
             "actors": [("ball_8", 700, 300, "slide", {"dx": -150, "at": 14, "s": 1.2})]},
            {"text": "exp5EndFr2", "box": "speech", "bubble": (330, 30), "width": 400, "tail": (240, 230),
             "props": [("lp_bob", 200, 110)],
             "actors": [(H_(Z, "point", "determined"), 200, 360, "pop", {"at": 10})]},
            {"text": "exp5EndFr3", 
             "props": [("safe", 540, 250, {"scaleX": 1.1, "scaleY": 1.1}), ("flask_green", 680, 300, {"scaleX": 0.7, "scaleY": 0.7})],
             "actors": [("lp_smoke", 540, 170, "pop", {"at": 12}), (H_(V, "scared", "worried"), 220, 360, "shake", {"at": 18, "s": 0.85})]},
        ]},
        "cutsceneComicsExp6Start": {"lab": "flasks", "panels": [
            {"text": "exp6StartFr1", 
             "props": [("ball_poison", 240, 260, {"scaleX": 1.3, "scaleY": 1.3}), ("ball_poison", 560, 260, {"scaleX": 1.3, "scaleY": 1.3}), ("lp_smoke", 400, 240)],
             "actors": [("ball_poison", 400, 280, "drop", {"at": 12, "s": 1.5, "sound": "snd_alarm_1"})]},
            {"text": "exp6StartFr2", "box": "speech", "bubble": (340, 24), "width": 390, "tail": (240, 250),
             "props": [("flask_green", 620, 300)],
             "actors": [(H_(P, "point", "determined"), 190, 360, "slide", {"dx": -200}), ("gasmask", 190, 218, "drop", {"at": 30, "dy": -120})]},
            {"text": "exp6StartFr3", 
             "props": [("caltrop", 400, 260, {"scaleX": 1.5, "scaleY": 1.5})],
             "actors": [("ball_orange", 400, 260, "fly", {"fx": 120, "fy": 300, "at": 12, "sound": "snd_ballShot1_3"}), ("pop", 400, 260, "pop", {"at": 36, "s": 0.9})]},
        ]},
        "cutsceneComicsExp6End": {"lab": "flasks", "panels": [
            {"text": "exp6EndFr1", 
             "props": [("flask_pink", 260, 280), ("flask_green", 540, 280), ("lp_sparkle", 400, 200)],
             "actors": [("lp_bob", 400, 180, "pop", {"at": 16})]},
            {"text": "exp6EndFr2", "box": "speech", "bubble": (350, 30), "width": 380, "tail": (240, 210),
             "props": [("flask_green", 300, 290, {"scaleX": 0.7, "scaleY": 0.7})],
             "actors": [(H_(P, "stand", "happy"), 190, 360, "pop", {"at": 10}), ("exclaim", 320, 150, "pop", {"at": 34, "s": 0.7, "sound": "snd_btnIn01"})]},
            {"text": "exp6EndFr3", 
             "props": [("safe", 540, 250, {"scaleX": 1.1, "scaleY": 1.1}), ("lp_sparkle", 440, 160), ("lp_sparkle", 650, 170)],
             "actors": [(H_(Z, "point", "happy"), 220, 360, "slide", {"dx": -200, "s": 0.85})]},
        ]},
        "cutsceneComicsExp7Start": {"lab": "stars", "panels": [
            {"text": "exp7StartFr1", 
             "props": [("ball_shield", 300, 280, {"scaleX": 1.3, "scaleY": 1.3}), ("ball_shield", 500, 280, {"scaleX": 1.3, "scaleY": 1.3})],
             "actors": [("ball_red", 300, 280, "fly", {"fx": 400, "fy": 360, "at": 14, "dur": 14, "sound": "snd_ballShot1_1"}), ("pop", 300, 280, "pop", {"at": 28, "s": 0.7})]},
            {"text": "exp7StartFr2", "box": "speech", "bubble": (330, 30), "width": 400, "tail": (240, 230),
             "props": [("ball_grey", 560, 280, {"scaleX": 1.5, "scaleY": 1.5}), ("ball_blue", 480, 240, {"tint": {"color": "#808080", "amount": 0.7}}),
                       ("ball_green", 640, 240, {"tint": {"color": "#808080", "amount": 0.7}})],
             "actors": [(H_(V, "scared", "worried"), 200, 360, "slide", {"dx": -200})]},
            {"text": "exp7StartFr3", "box": "speech", "bubble": (340, 30), "width": 390, "tail": (260, 230),
             "props": [("telescope", 560, 270)],
             "actors": [(H_(Z, "point", "determined"), 220, 360, "pop", {"at": 10, "sound": "snd_btnIn01"})]},
        ]},
        "cutsceneComicsExp7End": {"lab": "stars", "panels": [
            {"text": "exp7EndFr1", 
             "props": [("ball_red", 240, 270), ("ball_green", 330, 250), ("ball_blue", 420, 270), ("ball_yellow", 510, 250), ("lp_sparkle", 380, 200)],
             "actors": [("pop", 600, 260, "pop", {"at": 14, "s": 0.7, "sound": "snd_ballShot1_1"})]},
            {"text": "exp7EndFr2", "box": "speech", "bubble": (330, 30), "width": 400, "tail": (240, 230),
             "props": [("telescope", 200, 270, {"scaleX": -0.8, "scaleY": 0.8})],
             "actors": [(H_(Z, "point", "surprised"), 200, 360, "pop", {"at": 10}), ("sparkle", 520, 220, "pop", {"at": 20}), ("sparkle", 600, 260, "pop", {"at": 24}),
                        ("sparkle", 680, 230, "pop", {"at": 28}), ("magnet", 600, 300, "pop", {"at": 34, "s": 0.5, "sound": "snd_btnIn02"})]},
            {"text": "exp7EndFr3", 
             "props": [("safe", 540, 250, {"scaleX": 1.1, "scaleY": 1.1}), ("key", 430, 200, {"rotation": -30}), ("ball_metal", 660, 170)],
             "actors": [("magnet", 540, 130, "drop", {"at": 12, "s": 0.5})]},
        ]},
        "cutsceneComicsExp8Start": {"lab": "magnets", "panels": [
            {"text": "exp8StartFr1", 
             "props": [("magnet", 130, 250, {"scaleX": 0.8, "scaleY": 0.8, "rotation": 90}), ("ball_metal", 300, 260), ("ball_metal", 380, 230), ("ball_metal", 460, 260)],
             "actors": [("ball_metal", 600, 300, "drop", {"at": 14, "s": 1.3, "sound": "snd_ballShot1_1"})]},
            {"text": "exp8StartFr2", "box": "speech", "bubble": (340, 30), "width": 390, "tail": (250, 230),
             "props": [("magnet", 190, 200, {"scaleX": 0.9, "scaleY": 0.9, "rotation": 180}), ("wheel", 190, 240, {"scaleX": 0.5, "scaleY": 0.5})],
             "actors": [(H_(R, "scared", "surprised"), 190, 360, "shake", {"at": 10, "s": 0.8, "sound": "snd_alarm_2"})]},
            {"text": "exp8StartFr3", 
             "props": [("ball_anchor", 400, 200, {"scaleX": 1.3, "scaleY": 1.3}), ("ball_yellow", 340, 260), ("ball_yellow", 460, 260), ("ball_green", 400, 310)],
             "actors": [("sparkle", 400, 200, "pop", {"at": 20})]},
        ]},
        "cutsceneComicsExp8End": {"lab": "magnets", "panels": [
            {"text": "exp8EndFr1", 
             "props": [("magnet", 600, 250, {"scaleX": 0.8, "scaleY": 0.8, "tint": {"color": "#606060", "amount": 0.6}})],
             "actors": [(H_(R, "cheer", "happy"), 300, 360, "hop", {"at": 12, "s": 0.9, "sound": "snd_btnIn01"})]},
            {"text": "exp8EndFr2", "box": "speech", "bubble": (330, 30), "width": 400, "tail": (230, 200),
             "actors": [(H_(R, "wave", "happy"), 190, 360, "pop", {"at": 10, "s": 0.9}), (H_(V, "stand", "happy"), 440, 360, "pop", {"at": 16, "s": 0.75}),
                        (H_(P, "stand", "happy"), 620, 360, "pop", {"at": 22, "s": 0.75})]},
            {"text": "exp8EndFr3", 
             "props": [("safe", 540, 250, {"scaleX": 1.1, "scaleY": 1.1, "tint": {"color": "#ff5a2a", "amount": 0.35}}), ("lp_smoke", 540, 140)],
             "actors": [("alarm_rays", 540, 250, "pop", {"at": 12, "s": 1.4, "sound": "snd_alarm_3"}), (H_(Z, "point", "determined"), 200, 360, "slide", {"dx": -200, "s": 0.85})]},
        ]},
        "cutsceneComicsExp9Start": {"lab": "furnace", "panels": [
            {"text": "exp9StartFr1", 
             "props": [("machine", 400, 230, {"scaleX": 0.85, "scaleY": 0.85}), ("lp_smoke", 400, 90)],
             "actors": [("alarm_rays", 400, 200, "pop", {"at": 10, "s": 1.4, "sound": "snd_alarm_1"}), ("ball_red", 150, 200, "fly", {"fx": 400, "fy": 220, "at": 18, "sound": "snd_ballShot1_1"}),
                        ("ball_blue", 650, 210, "fly", {"fx": 400, "fy": 220, "at": 24, "sound": "snd_ballShot2_1"}), ("ball_green", 200, 300, "fly", {"fx": 400, "fy": 220, "at": 30, "sound": "snd_ballShot3_1"})]},
            {"text": "exp9StartFr2", 
             "props": [("ball_stone", 140, 250), ("ball_ice", 240, 270), ("ball_poison", 340, 250), ("ball_shield", 440, 270), ("ball_metal", 540, 250), ("ball_spike", 650, 260)],
             "actors": [("exclaim", 400, 180, "pop", {"at": 20, "sound": "snd_btnIn01"})]},
            {"text": "exp9StartFr3", "box": "speech", "bubble": (380, 24), "width": 360, "tail": (200, 210),
             "actors": [(H_(V, "point", "determined"), 150, 360, "slide", {"dx": -200, "s": 0.8}), (H_(R, "stand", "determined"), 320, 360, "hop", {"at": 16, "s": 0.7}),
                        (H_(P, "stand", "determined"), 480, 360, "hop", {"at": 20, "s": 0.7}), (H_(Z, "stand", "determined"), 640, 360, "hop", {"at": 24, "s": 0.7, "sound": "snd_btnIn02"})]},
        ]},
        "cutsceneComicsExp9End": {"lab": "furnace", "panels": [
            {"text": "exp9EndFr1", 
             "props": [("machine_off", 400, 230, {"scaleX": 0.85, "scaleY": 0.85})],
             "actors": [("smoke", 400, 220, "pop", {"at": 12, "s": 1.0}), ("sparkle", 250, 200, "pop", {"at": 24}), ("sparkle", 560, 190, "pop", {"at": 28})]},
            {"text": "exp9EndFr2", "box": "speech", "bubble": (200, 24), "width": 400, "tail": (380, 200),
             "props": [("cheese", 400, 320, {"scaleX": 1.2, "scaleY": 1.2})],
             "actors": [(H_(V, "cheer", "happy"), 130, 360, "hop", {"at": 10, "s": 0.75}), (H_(R, "cheer", "happy"), 280, 360, "hop", {"at": 14, "s": 0.75}),
                        (H_(P, "cheer", "happy"), 520, 360, "hop", {"at": 18, "s": 0.75}), (H_(Z, "cheer", "happy"), 670, 360, "hop", {"at": 22, "s": 0.75}),
                        ("confetti", 400, 280, "pop", {"at": 28, "s": 1.1, "sound": "snd_ballShot1_2"})]},
            {"text": "exp9EndFr3", 
             "props": [("machine_off", 400, 240, {"scaleX": 0.85, "scaleY": 0.85})],
             "actors": [("ball_pink", 400, 300, "drop", {"at": 30, "dy": -60, "s": 0.8, "sound": "snd_ballShot2_3"}), ("question", 520, 200, "pop", {"at": 44})], "extra": 16},
        ]},
    }


# ---- The intro ---------------------------------------------------------------------------------------
LANGS = ["eng", "rus", "es", "ua", "pt"]
NAMES = {
    "runnerName": {"eng": "Runner", "rus": "Раннер", "es": "Runner", "ua": "Раннер", "pt": "Runner"},
    "wiseName": {"eng": "Dizeviruvizo", "rus": "Дизевирувизо", "es": "Dizeviruvizo", "ua": "Дізевірувізо", "pt": "Dizeviruvizo"},
    "psychoName": {"eng": "Psycho", "rus": "Психо", "es": "Psycho", "ua": "Психо", "pt": "Psycho"},
    "vozuvName": {"eng": "Vozuv", "rus": "Возув", "es": "Vozuv", "ua": "Возув", "pt": "Vozuv"},
    "starring": {"eng": "Starring", "rus": "В ролях", "es": "Reparto", "ua": "У ролях", "pt": "Estrelando"},
}
NAME_COLOURS = {"runnerName": ("#ffe066", "#e22a2a"), "wiseName": ("#c8f0ff", "#2f7fc0"),
                "psychoName": ("#fff36a", "#7a4ad8"), "vozuvName": ("#ffd08a", "#c07435"), "starring": ("#fff6d0", "#d8a020")}


def name_picture(lib, prefix, lang):
    word = NAMES[prefix][lang]
    top, edge = NAME_COLOURS[prefix]
    w, h = 540, 120
    size = min(84, int(500 / (0.7 * max(1, len(word)))))
    body = ("<defs>" + grad("t", [(0, "#ffffff"), (0.45, top), (1, edge)]) + "</defs>"
            f'<text x="{w / 2 + 4}" y="{h / 2 + size * 0.36 + 5:.0f}" font-family="DejaVu Sans" font-weight="bold" font-size="{size}" text-anchor="middle" fill="#1b1b2a" fill-opacity="0.5">{word}</text>'
            f'<text x="{w / 2}" y="{h / 2 + size * 0.36:.0f}" font-family="DejaVu Sans" font-weight="bold" font-size="{size}" text-anchor="middle" fill="url(#t)" stroke="#1b1b2a" stroke-width="5" paint-order="stroke" stroke-linejoin="round">{word}</text>')
    if prefix == "starring":
        body = ('<path d="M10 30 H530 L510 60 L530 90 H10 L30 60 Z" fill="#b8202a" stroke="#5a0a10" stroke-width="5" stroke-linejoin="round"/>' + body)
    lib.svg(f"{prefix}_{lang}", w, h, body)


def intro(lib):
    tl = Timeline()
    stage = lib.svg("in_stage", W, H, "<defs>" + grad("c", [(0, "#8a1020"), (1, "#3a0610")], x2=1, y2=0) +
                    rgrad("spot", [(0, "#fff6d0", 0.55), (0.6, "#fff6d0", 0.12), (1, "#fff6d0", 0)]) + grad("fl", [(0, "#3a2010"), (1, "#120804")]) + "</defs>"
                    f'<rect width="{W}" height="{H}" fill="#0a0610"/>'
                    '<ellipse cx="400" cy="560" rx="380" ry="620" fill="url(#spot)"/>'
                    f'<rect y="1050" width="{W}" height="230" fill="url(#fl)"/><path d="M0 1050 H800" stroke="#8a5a2a" stroke-width="6"/>'
                    + "".join(f'<path d="M{x} 0 Q{x + 30} 500 {x + 10} 1060 L{x + 60} 1060 Q{x + 80} 500 {x + 60} 0 Z" fill="url(#c)" opacity="0.95"/>' for x in (-20, 40, 660, 720)) +
                    '<path d="M0 0 H800 V90 Q700 130 600 90 Q500 130 400 90 Q300 130 200 90 Q100 130 0 90 Z" fill="#a01828" stroke="#5a0a10" stroke-width="5"/>'
                    + "".join(f'<circle cx="{x}" cy="{1040 + (x % 3) * 4}" r="10" fill="#ffe066" opacity="0.8"/>' for x in range(60, 800, 100)), reg=(0, 0))
    tl.children.append({"name": "hit", "shape": [{"rect": [0, 0, W, H], "fill": {"color": "#000000", "alpha": 0}}]})
    tl.children.append({"name": "stage", "class": stage, "keys": [{"frame": 1, "alpha": 0, "ease": "quadOut"}, {"frame": 20, "alpha": 1}]})
    # The name plate that a card's name picture sits on.
    lib.svg("in_namePlate", 560, 130, '<rect x="6" y="12" width="548" height="112" rx="30" fill="#000000" fill-opacity="0.35"/>'
            '<rect x="4" y="4" width="548" height="112" rx="30" fill="#2a1a3a" stroke="#ffe066" stroke-width="6"/>', reg=(280, 64))
    cards = [("runnerInfoClip", "runner", "runnerNameContainer", "runnerBio", "#e22a2a", "wheel"),
             ("wiseInfoClip", "wise", "wiseNameContainer", "wiseBio", "#2f7fc0", "helmet"),
             ("psychoInfoClip", "psycho", "psychoNameContainer", "psychoBio", "#7a4ad8", "tesla"),
             ("vozuvInfoClip", "vozuv", "vozuvNameContainer", "vozuvBio", "#c07435", "cannon")]
    for clipname, who, container, bio, colour, gadget in cards:
        card = lib.svg(f"in_card_{who}", 700, 840, "<defs>" + grad("g", [(0, "#fff6e0"), (1, "#f0d8a8")]) + rgrad("halo", [(0, colour, 0.7), (1, colour, 0)]) + "</defs>"
                       '<rect x="10" y="22" width="680" height="810" rx="40" fill="#000000" fill-opacity="0.4"/>'
                       '<rect x="6" y="6" width="680" height="810" rx="40" fill="url(#g)" stroke="#3b2a12" stroke-width="8"/>'
                       f'<rect x="30" y="30" width="632" height="400" rx="28" fill="{colour}" fill-opacity="0.25" stroke="{colour}" stroke-width="4"/>'
                       '<circle cx="346" cy="240" r="200" fill="url(#halo)"/>'
                       + "".join(f'<path d="M346 240 L{346 + 300 * math.cos(math.radians(a)):.0f} {240 + 300 * math.sin(math.radians(a)):.0f}" stroke="#ffffff" stroke-opacity="0.18" stroke-width="26"/>' for a in range(0, 360, 30)),
                       reg=(350, 420))
        kids = [child("card", card), child("gadget", "pr_" + gadget, 200, -110, scaleX=0.7, scaleY=0.7),
                child("portrait", hamster_cls(who, "wave", "happy"), -60, 20, scaleX=1.45, scaleY=1.45),
                child("plate", "in_namePlate", 0, 80),
                {"name": container, "x": 0, "y": 80, "children": []},
                text(bio, -300, 160, 600, 4 * 37 + 8, size=30, align="center")]
        HSPECS.add((who, "wave", "happy"))
        if who == "vozuv":
            lib.svg("in_note", 470, 110, '<path d="M6 10 L460 4 L466 100 L10 106 Z" fill="#fff36a" stroke="#b08a00" stroke-width="4" stroke-linejoin="round"/>'
                    '<path d="M20 54 H450" stroke="#e0c040" stroke-width="2"/>', reg=(235, 55))
            kids[-1] = text(bio, -300, 150, 600, 3 * LINE_H + 8, size=30, align="center")
            kids += [child("note", "in_note", 70, 334, rotation=-4),
                     text("vozuvCorrection", -140, 293, 420, 2 * LINE_H + 6, size=30, font="Fry Pro", color="#D0202A", rotation=-4)]
        lib.clip(f"in_{clipname}", kids)

    start = 1
    hint = [{"frame": 1, "alpha": 0}]
    # "Starring": the banner drops onto the stage.
    tl.children.append({"name": "starringContainer", "x": 400, "y": 150, "children": [], "keys": [
        {"frame": 1, "x": 400, "y": -120, "alpha": 0}, {"frame": 12, "x": 400, "y": -120, "alpha": 0, "ease": "bounceOut"},
        {"frame": 40, "x": 400, "y": 150, "alpha": 1}]})
    tl.label("snd_btnIn01", 12)
    cx, cy = 400, 620
    waits = []
    f = 40
    prev = None
    for i, (clipname, who, *_rest) in enumerate(cards, start=1):
        s = f + 4
        # Off the stage a card is also transparent, so only the card in view shows its texts.
        keys = [{"frame": 1, "x": cx + 800, "y": cy, "alpha": 0, "rotation": 8}, {"frame": s, "x": cx + 800, "y": cy, "alpha": 0, "rotation": 8, "ease": "backOut"},
                {"frame": s + 24, "x": cx, "y": cy, "alpha": 1, "rotation": 0}]
        tl.label(f"snd_swipe_{i}", s)
        wait = s + 24 + 36
        if who == "vozuv":
            wait += 24
        keys += [{"frame": wait + 1, "x": cx, "y": cy, "alpha": 1, "rotation": 0, "ease": "backIn"},
                 {"frame": wait + 22, "x": cx - 820, "y": cy, "alpha": 0, "rotation": -8}]
        tl.children.append({"name": clipname, "class": f"in_{clipname}", "keys": keys})
        waits.append(wait)
        tl.stop(wait)
        hint += [{"frame": wait - 10, "alpha": 0, "ease": "quadOut"}, {"frame": wait, "alpha": 1}, {"frame": wait + 1, "alpha": 0}]
        if who == "vozuv":
            # The correction is circled in red.
            scribble = lib.svg("in_scribble", 500, 140, '<path d="M40 80 Q30 20 250 14 Q480 10 470 70 Q460 126 240 124 Q40 120 30 70 Q32 40 120 26" fill="none" stroke="#e22a2a" stroke-width="8" stroke-linecap="round"/>')
            tl.children.append({"name": "scribble", "class": scribble, "from": s + 50, "to": wait, "keys": [
                {"frame": s + 50, "x": cx + 70, "y": cy + 334, "scaleX": 0.3, "scaleY": 0.3, "alpha": 0, "rotation": -4, "ease": "backOut"},
                {"frame": s + 62, "x": cx + 70, "y": cy + 334, "scaleX": 1.2, "scaleY": 1.45, "alpha": 1, "rotation": -4}]})
            tl.label("snd_btnIn03", s + 50)
        f = wait + 1
    # The curtain call: all four together, and the cannon's confetti.
    s = f + 10
    for k, (who, x) in enumerate([("runner", 130), ("wise", 310), ("psycho", 490), ("vozuv", 670)]):
        cls = hamster_cls(who, "cheer", "happy")
        HSPECS.add((who, "cheer", "happy"))
        tl.children.append({"name": f"bow_{who}", "class": cls, "from": s + k * 6, "keys": move_hop(s + k * 6, x, 1100, 0.95)})
    tl.label("snd_btnIn02", s + 18)
    for k, (x, y) in enumerate([(200, 520), (600, 480), (400, 380)]):
        tl.children.append({"name": f"confetti{k}", "class": "pr_confetti", "from": s + 30 + k * 8,
                            "keys": move_pop(s + 30 + k * 8, x, y, 1.6)})
        tl.label(f"snd_ballShot{k + 1}_1", s + 30 + k * 8)
    wait = s + 80
    tl.stop(wait)
    hint += [{"frame": wait - 10, "alpha": 0, "ease": "quadOut"}, {"frame": wait, "alpha": 1}, {"frame": wait + 1, "alpha": 0}]
    start = wait + 1
    last = start + OUTRO - 1
    tl.children.append({"name": "clickToProceedClip", "class": "cs_clickToProceed", "x": HINT_X, "y": HINT_Y,
                        "keys": [dict(k, x=HINT_X, y=HINT_Y) for k in hint]})
    tl.children.append(child("skipButton", "cs_skipButton", SKIP_X, HINT_Y))
    fade = lib.svg("in_black", W, H, f'<rect width="{W}" height="{H}" fill="#000000"/>', reg=(0, 0))
    tl.children.append({"name": "fade", "class": fade, "from": start, "keys": [{"frame": start, "alpha": 0, "ease": "quadIn"}, {"frame": last, "alpha": 1}]})
    tl.stop(last)
    lib.clip("cutsceneIntro", tl.children, frames=last, labels=tl.labels, actions=tl.actions)
    return ["clickToProceedClip.actionToProceed", "skipButton.btnName.skipIntroText", "runnerInfoClip.runnerBio",
            "wiseInfoClip.wiseBio", "psychoInfoClip.psychoBio", "vozuvInfoClip.vozuvCorrection", "vozuvInfoClip.vozuvBio"]


def write_list(name, paths):
    with open(os.path.join("assets/screens", name + ".json"), "w") as f:
        f.write("[\n" + ",\n".join(f'  {{"textField": "{p}"}}' for p in paths) + "\n]\n")


LISTS = {  # comics class to its text list
    **{f"cutsceneComicsExp{i}Start": f"cutComics{i}_clip_config" for i in range(1, 10)},
    **{f"cutsceneComicsExp{i}End": f"cutComics{i}end_clip_config" for i in range(1, 10)},
    "cutsceneComicsRunner": "cutComicsRunner_clip_config",
    "cutsceneComicsPsycho": "cutComicsPsycho_clip_config",
    "cutsceneComicsWise": "cutComicsWise_clip_config",
}


def main():
    for lib_name in ("intro", "cutscenes"):
        lib = Library(lib_name)
        for name, (w, h, body, reg) in PROPS.items():
            lib.svg("pr_" + name, w, h, body, reg)
        shared_parts(lib)
        loops(lib)
        if lib_name == "intro":
            for prefix in NAMES:
                for lang in LANGS:
                    name_picture(lib, prefix, lang)
            write_list("intro_screen_config", intro(lib))
        else:
            for cname, spec in story().items():
                write_list(LISTS[cname], build_comics(lib, cname, spec))
        used_hamsters(lib, HSPECS)
        # Hamster classes are defined before the clips that use them are created, which the
        # library does not need, so they simply follow.
        lib.write("ci_" if lib_name == "intro" else "cc_")
        HSPECS.clear()


if __name__ == "__main__":
    main()
