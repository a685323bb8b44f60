# Writes the art of Psycho's, Runner's and Dizeviruvizo's corners of the play screen, the glass
# crack and the Tesla tower: the SVG files under assets/libraries/level_screen/gadgets and their
# classes in that library's symbols.json (its own entries replaced, one a line), and places them
# in the play screen's clip. Run: python3 assets/artsource/gadgets_art.py assets/libraries/level_screen
import json, os, sys

LIB = sys.argv[1]
OUT = os.path.join(LIB, "gadgets")
os.makedirs(OUT, exist_ok=True)
classes = []
files = {}

def add(c):
    classes.append(c)
    return c

def svg(name, w, h, body, defs=""):
    files[name] = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
                   + (f"<defs>{defs}</defs>\n" if defs else "") + body.strip() + "\n</svg>\n")
    return "gadgets/" + name

def graphic(name, file, reg):
    return add({"name": name, "graphic": file, "registration": list(reg)})

def lin(id_, c1, c2, x2=0, y2=1):
    return (f'<linearGradient id="{id_}" x1="0" y1="0" x2="{x2}" y2="{y2}"><stop offset="0" stop-color="{c1}"/>'
            f'<stop offset="1" stop-color="{c2}"/></linearGradient>')

def rad(id_, c1, c2, o2=1):
    return (f'<radialGradient id="{id_}" cx="0.4" cy="0.35" r="0.7"><stop offset="0" stop-color="{c1}"/>'
            f'<stop offset="1" stop-color="{c2}" stop-opacity="{o2}"/></radialGradient>')

SHADE = '<radialGradient id="shade" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#000" stop-opacity="0.35"/><stop offset="1" stop-color="#000" stop-opacity="0"/></radialGradient>'
CHEEK = '<radialGradient id="cheek" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#ffa8a0" stop-opacity="0.9"/><stop offset="1" stop-color="#ffa8a0" stop-opacity="0"/></radialGradient>'

def hamster_body(fur1, fur2, belly1, extra_back="", extra_front="", ears=True, outline="#6b3a1c"):
    """A round hamster body 170x170, feet at (85, 166)."""
    defs = lin("fur", fur1, fur2) + lin("belly", belly1, "#f1d9b8") + SHADE + CHEEK
    ear = (f'<circle cx="38" cy="38" r="17" fill="url(#fur)" stroke="{outline}" stroke-width="2.5"/><circle cx="39" cy="39" r="9" fill="#f7a6a0"/>'
           f'<circle cx="132" cy="38" r="17" fill="url(#fur)" stroke="{outline}" stroke-width="2.5"/><circle cx="131" cy="39" r="9" fill="#f7a6a0"/>') if ears else ""
    body = f'''
<ellipse cx="85" cy="163" rx="60" ry="8" fill="url(#shade)"/>
{extra_back}
<ellipse cx="57" cy="157" rx="17" ry="9" fill="#f6c9a8" stroke="{outline}" stroke-width="2"/>
<ellipse cx="113" cy="157" rx="17" ry="9" fill="#f6c9a8" stroke="{outline}" stroke-width="2"/>
{ear}
<path d="M85 24 C136 24 156 62 154 104 C152 142 124 160 85 160 C46 160 18 142 16 104 C14 62 34 24 85 24 Z" fill="url(#fur)" stroke="{outline}" stroke-width="3"/>
<path d="M85 84 C116 84 128 106 126 128 C124 148 106 156 85 156 C64 156 46 148 44 128 C42 106 54 84 85 84 Z" fill="url(#belly)"/>
<circle cx="42" cy="90" r="17" fill="url(#cheek)"/>
<circle cx="128" cy="90" r="17" fill="url(#cheek)"/>
<ellipse cx="85" cy="88" rx="22" ry="15" fill="#fff6ea"/>
<path d="M79 80 Q85 76 91 80 Q85 87 79 80 Z" fill="#e8657a" stroke="#9a3347" stroke-width="1.4"/>
<path d="M85 85 L85 90 M85 90 Q79 96 74 91 M85 90 Q91 96 96 91" fill="none" stroke="#5a2c12" stroke-width="2.3" stroke-linecap="round"/>
<path d="M60 86 L32 80 M60 91 L30 94 M110 86 L138 80 M110 91 L140 94" stroke="#5a2c12" stroke-width="1.5" stroke-linecap="round" opacity="0.6"/>
{extra_front}'''
    return body, defs

def eyes_svg(name, kind, dx=0, dy=0, color="#2a1608", glasses=False, w=170, h=170):
    """Eyes over a 170x170 body: open (with pupils moved by dx, dy), closed, angry or calm."""
    lx, rx, y = 62, 108, 64
    if kind == "open":
        b = (f'<ellipse cx="{lx}" cy="{y}" rx="11" ry="13" fill="#fff"/><ellipse cx="{rx}" cy="{y}" rx="11" ry="13" fill="#fff"/>'
             f'<circle cx="{lx+dx}" cy="{y+1+dy}" r="7.5" fill="{color}"/><circle cx="{rx+dx}" cy="{y+1+dy}" r="7.5" fill="{color}"/>'
             f'<circle cx="{lx+dx+3}" cy="{y-2+dy}" r="2.6" fill="#fff"/><circle cx="{rx+dx+3}" cy="{y-2+dy}" r="2.6" fill="#fff"/>')
    elif kind == "closed":
        b = (f'<path d="M{lx-10} {y+2} Q{lx} {y+9} {lx+10} {y+2} M{rx-10} {y+2} Q{rx} {y+9} {rx+10} {y+2}" fill="none" stroke="{color}" stroke-width="3.2" stroke-linecap="round"/>')
    elif kind == "angry":
        b = (f'<ellipse cx="{lx}" cy="{y+3}" rx="10" ry="8" fill="#fff"/><ellipse cx="{rx}" cy="{y+3}" rx="10" ry="8" fill="#fff"/>'
             f'<circle cx="{lx+2}" cy="{y+4}" r="5.5" fill="{color}"/><circle cx="{rx-2}" cy="{y+4}" r="5.5" fill="{color}"/>')
    else:  # calm, thinking
        b = (f'<path d="M{lx-10} {y+4} Q{lx} {y-2} {lx+10} {y+4} M{rx-10} {y+4} Q{rx} {y-2} {rx+10} {y+4}" fill="none" stroke="{color}" stroke-width="3.2" stroke-linecap="round"/>')
    if glasses:
        b += (f'<circle cx="{lx}" cy="{y}" r="17" fill="#cfe8ff" fill-opacity="0.18" stroke="#c08a2a" stroke-width="3.5"/>'
              f'<circle cx="{rx}" cy="{y}" r="17" fill="#cfe8ff" fill-opacity="0.18" stroke="#c08a2a" stroke-width="3.5"/>'
              f'<path d="M{lx+17} {y-2} Q85 {y-8} {rx-17} {y-2}" fill="none" stroke="#c08a2a" stroke-width="3"/>')
    return svg(name, w, h, b)

# ============================ Psycho: the mad scientist with wild hair ===========================
back = '<path d="M40 40 L28 6 L56 28 L60 0 L78 26 L90 2 L100 26 L118 4 L116 32 L146 12 L132 44 Z" fill="#e9eef6" stroke="#8d98ac" stroke-width="2.5" stroke-linejoin="round"/>'
front = ('<path d="M46 150 L60 120 L85 140 L110 120 L124 150 Z" fill="#ffffff" stroke="#9aa6ba" stroke-width="2"/>'
         '<path d="M76 132 L85 142 L94 132 L90 128 L85 133 L80 128 Z" fill="#e0404a"/>')
b, d = hamster_body("#b7c0d0", "#727d94", "#f4f4fa", back, front, outline="#4a5366")
graphic("gfx_psy_body", svg("psycho_body.svg", 170, 170, b, d), (85, 166))
graphic("gfx_psy_eyes_open", eyes_svg("psycho_eyes_open.svg", "open", color="#1a2a4a"), (85, 166))
graphic("gfx_psy_eyes_look", eyes_svg("psycho_eyes_look.svg", "open", dx=4, dy=-3, color="#1a2a4a"), (85, 166))
graphic("gfx_psy_eyes_closed", eyes_svg("psycho_eyes_closed.svg", "closed", color="#1a2a4a"), (85, 166))
graphic("gfx_psy_eyes_angry", eyes_svg("psycho_eyes_angry.svg", "angry", color="#1a2a4a"), (85, 166))
graphic("gfx_psy_brow_l", svg("psycho_brow_l.svg", 170, 170, '<path d="M48 46 Q62 38 74 46" fill="none" stroke="#3a4256" stroke-width="4.5" stroke-linecap="round"/>'), (85, 166))
graphic("gfx_psy_brow_r", svg("psycho_brow_r.svg", 170, 170, '<path d="M96 46 Q108 38 122 46" fill="none" stroke="#3a4256" stroke-width="4.5" stroke-linecap="round"/>'), (85, 166))
graphic("gfx_psy_brows_frown", svg("psycho_brows_frown.svg", 170, 170, '<path d="M48 42 L74 52 M122 42 L96 52" fill="none" stroke="#3a4256" stroke-width="5.5" stroke-linecap="round"/>'), (85, 166))
graphic("gfx_psy_paws", svg("psycho_paws.svg", 170, 170, '<ellipse cx="56" cy="118" rx="13" ry="10" fill="#f6c9a8" stroke="#4a5366" stroke-width="2"/><ellipse cx="114" cy="118" rx="13" ry="10" fill="#f6c9a8" stroke="#4a5366" stroke-width="2"/>'), (85, 166))
graphic("gfx_psy_sweat", svg("psycho_sweat.svg", 170, 170, '<path d="M140 40 Q146 52 140 58 Q134 52 140 40 Z" fill="#8fd4ff" stroke="#3a8ac8" stroke-width="1.5"/><path d="M28 52 Q33 62 28 67 Q23 62 28 52 Z" fill="#8fd4ff" stroke="#3a8ac8" stroke-width="1.5"/>'), (85, 166))

add({"name": "psychoGadgetEyes", "frames": 170, "labels": {"blink": 2, "blink_end": 100, "negative": 101, "look": 131},
     "actions": {"130": ["gotoAndPlay 1"], "170": ["gotoAndPlay blink"]},
     "children": [
         {"name": "open", "class": "gfx_psy_eyes_open", "from": 1, "to": 3},
         {"name": "shut", "class": "gfx_psy_eyes_closed", "from": 4, "to": 8},
         {"name": "open2", "class": "gfx_psy_eyes_open", "from": 9, "to": 100},
         {"name": "angry", "class": "gfx_psy_eyes_angry", "from": 101, "to": 130,
          "keys": [{"frame": 101, "x": 0, "ease": "sineInOut"}, {"frame": 106, "x": -3, "ease": "sineInOut"}, {"frame": 112, "x": 3, "ease": "sineInOut"}, {"frame": 118, "x": -3, "ease": "sineInOut"}, {"frame": 124, "x": 0}]},
         {"name": "look", "class": "gfx_psy_eyes_look", "from": 131, "to": 160},
         {"name": "open3", "class": "gfx_psy_eyes_open", "from": 161, "to": 170}]})

def breathe(f0, f1, amp=0.025):
    m = (f0 + f1) // 2
    return [{"frame": f0, "scaleX": 1, "scaleY": 1, "ease": "sineInOut"}, {"frame": m, "scaleX": 1 + amp / 2, "scaleY": 1 - amp, "ease": "sineInOut"}, {"frame": f1, "scaleX": 1, "scaleY": 1}]

# idle2 1-40 (a glance about), idle1 41-80 (breathing), worried 81-96 (trembling), hit 97-112.
psy_keys = (
    [{"frame": 1, "rotation": 0, "ease": "sineInOut"}, {"frame": 12, "rotation": -5, "ease": "sineInOut"}, {"frame": 28, "rotation": 5, "ease": "sineInOut"}, {"frame": 40, "rotation": 0}]
    + [dict(k, rotation=0) for k in breathe(41, 80)]
    + [{"frame": 81, "x": 0, "y": 0}, {"frame": 83, "x": -3}, {"frame": 85, "x": 3}, {"frame": 87, "x": -3}, {"frame": 89, "x": 3}, {"frame": 91, "x": -3}, {"frame": 93, "x": 3}, {"frame": 96, "x": 0, "y": 0, "ease": "quadOut"}]
    + [{"frame": 97, "x": 0, "y": 0, "scaleX": 1, "scaleY": 1, "ease": "quadIn"}, {"frame": 100, "y": 6, "scaleX": 1.1, "scaleY": 0.88, "ease": "quadOut"}, {"frame": 105, "y": -70, "scaleX": 0.94, "scaleY": 1.08, "ease": "quadIn"}, {"frame": 110, "y": 0, "scaleX": 1.06, "scaleY": 0.94, "ease": "quadOut"}, {"frame": 112, "y": 0, "scaleX": 1, "scaleY": 1}])
def follow(extra=None):
    ks = [dict(k) for k in psy_keys]
    return ks
paw_keys = follow()
for k in paw_keys:
    if k["frame"] == 105: k["y"] = -96
add({"name": "psychoGadgetHamster", "frames": 112,
     "labels": {"idle2": 1, "idle1": 41, "idle": 41, "idle1_end": 80, "worried": 81, "hit": 97, "hit_end": 112},
     "actions": {"96": ["gotoAndPlay worried"], "112": ["stop"]},
     "children": [
         {"name": "body", "class": "gfx_psy_body", "keys": follow()},
         {"name": "psychoEyes", "class": "psychoGadgetEyes", "keys": follow()},
         {"name": "eyebrowL", "class": "gfx_psy_brow_l", "keys": follow()},
         {"name": "eyebrowR", "class": "gfx_psy_brow_r", "keys": follow()},
         {"name": "eyebrows", "class": "gfx_psy_brows_frown", "keys": follow()},
         {"name": "sweat", "class": "gfx_psy_sweat", "from": 81, "to": 96, "keys": follow()},
         {"name": "paws", "class": "gfx_psy_paws", "keys": paw_keys}]})

# The button housing: a pedestal on the wall with a red mushroom button; looks by charge upgrade.
def housing(level):
    lights = "".join(f'<circle cx="{22 + i * 14}" cy="62" r="4.5" fill="#7cff9a" stroke="#1f5a2c" stroke-width="1.2"/>' for i in range(level + 1))
    trim = ["#8c96a8", "#6fa8d8", "#d8b04a", "#e07ad8"][level]
    b = f'''<rect x="6" y="36" width="88" height="38" rx="12" fill="url(#steel)" stroke="#2a3344" stroke-width="3"/>
<rect x="10" y="40" width="80" height="8" rx="4" fill="{trim}" opacity="0.9"/>
<rect x="40" y="70" width="20" height="24" fill="#4a5366" stroke="#2a3344" stroke-width="2"/>{lights}'''
    return svg(f"psycho_housing{level}.svg", 100, 100, b, lin("steel", "#c9d2df", "#6d7789"))
for i in range(4):
    graphic(f"gfx_psy_housing{i}", housing(i), (50, 50))
    add({"name": f"psychoHousingLook{i}", "children": [{"name": "art", "class": f"gfx_psy_housing{i}"}]})
graphic("gfx_psy_dome_off", svg("psycho_dome_off.svg", 80, 60, '<path d="M8 44 Q8 6 40 6 Q72 6 72 44 Z" fill="url(#d)" stroke="#4a1a20" stroke-width="3"/><rect x="4" y="42" width="72" height="10" rx="4" fill="#3a404c"/>', rad("d", "#b07078", "#5a2a30")), (40, 48))
graphic("gfx_psy_dome_fill", svg("psycho_dome_fill.svg", 80, 60, '<path d="M8 44 Q8 6 40 6 Q72 6 72 44 Z" fill="url(#d)" opacity="0.85"/>', rad("d", "#ff8a8a", "#d0202c")), (40, 44))
graphic("gfx_psy_dome_on", svg("psycho_dome_on.svg", 80, 60, '<path d="M8 44 Q8 6 40 6 Q72 6 72 44 Z" fill="url(#d)" stroke="#7a0a14" stroke-width="3"/><ellipse cx="28" cy="20" rx="9" ry="5" fill="#fff" opacity="0.7"/><rect x="4" y="42" width="72" height="10" rx="4" fill="#3a404c"/>', rad("d", "#ffb0b0", "#e8101e")), (40, 48))
graphic("gfx_psy_dome_glow", svg("psycho_dome_glow.svg", 120, 100, '<ellipse cx="60" cy="54" rx="58" ry="46" fill="url(#g)"/>', rad("g", "#ff5060", "#ff5060", 0)), (60, 64))
add({"name": "psychoButtonInner", "frames": 104, "labels": {"inactive": 1, "charging": 2, "active": 102, "pressed": 103},
     "actions": {"1": ["stop"]},
     "children": [
         {"name": "dome", "class": "gfx_psy_dome_off", "from": 1, "to": 101},
         {"name": "fill", "class": "gfx_psy_dome_fill", "from": 2, "to": 101,
          "keys": [{"frame": 2, "scaleY": 0.02, "alpha": 0.5, "ease": "linear"}, {"frame": 101, "scaleY": 1, "alpha": 1}]},
         {"name": "glow", "class": "gfx_psy_dome_glow", "from": 102, "to": 102},
         {"name": "domeOn", "class": "gfx_psy_dome_on", "from": 102, "to": 102},
         {"name": "domePressed", "class": "gfx_psy_dome_off", "from": 103, "to": 104, "keys": [{"frame": 103, "scaleY": 0.7, "y": 4}]}]})
add({"name": "psychoButtonClip", "children": [
    *[{"name": f"upgrade{i}", "class": f"psychoHousingLook{i}", "y": -10} for i in range(4)],
    {"name": "button", "class": "psychoButtonInner", "y": -22}]})

# The tower-upgrade plaque: how many rows the lightning takes.
def bolts(n, gold=False):
    col = "#ffd84a" if not gold else "#ffb020"
    bs = "".join(f'<path d="M{16 + i * 20} 8 L{8 + i * 20} 26 L{15 + i * 20} 26 L{10 + i * 20} 40 L{24 + i * 20} 20 L{17 + i * 20} 20 L{22 + i * 20} 8 Z" fill="{col}" stroke="#6a4a00" stroke-width="1.5"/>' for i in range(n))
    return svg(f"psycho_rows{n}{'g' if gold else ''}.svg", 72, 48, f'<rect x="2" y="2" width="68" height="44" rx="10" fill="#24304a" stroke="#8c96a8" stroke-width="3"/>{bs}')
for i, (n, g) in enumerate([(1, False), (2, False), (3, False), (3, True)]):
    graphic(f"gfx_psy_rows{i}", bolts(n, g), (36, 24))
add({"name": "psychoRowsClip", "children": [{"name": f"upgrade{i}", "class": f"gfx_psy_rows{i}"} for i in range(4)]})

# The Tesla tower: a rail across the field with a coil at each end; the row's top edge is at y 0.
def tower_look(level):
    coil = ["#b87333", "#c9d2df", "#ffd84a", "#e07ad8"][level]
    rings = "".join(f'<rect x="{x - 12}" y="{-8 - j * 9}" width="24" height="6" rx="3" fill="{coil}" stroke="#3a2a10" stroke-width="1"/>' for x in (22, 668) for j in range(3 + level))
    top = -8 - (3 + level) * 9
    b = f'''<g transform="translate(0 80)">
<rect x="0" y="-6" width="690" height="10" rx="5" fill="url(#rail)" stroke="#1e2636" stroke-width="2"/>
<rect x="4" y="-2" width="36" height="10" rx="3" fill="#3a4256"/><rect x="650" y="-2" width="36" height="10" rx="3" fill="#3a4256"/>
{rings}
<circle cx="22" cy="{top - 6}" r="9" fill="url(#ball)" stroke="#1e2636" stroke-width="2"/><circle cx="668" cy="{top - 6}" r="9" fill="url(#ball)" stroke="#1e2636" stroke-width="2"/>
</g>'''
    return svg(f"tesla_look{level}.svg", 690, 92, b, lin("rail", "#aab4c6", "#4a5366") + rad("ball", "#ffffff", "#7ab8ff"))
graphic("gfx_tesla_spark", svg("tesla_spark.svg", 40, 40, '<path d="M20 0 L24 15 L40 20 L24 25 L20 40 L16 25 L0 20 L16 15 Z" fill="#bfe4ff"/><circle cx="20" cy="20" r="6" fill="#ffffff"/>'), (20, 20))
add({"name": "teslaSpark", "frames": 12, "children": [{"name": "spark", "class": "gfx_tesla_spark",
    "keys": [{"frame": 1, "rotation": 0, "scaleX": 0.7, "scaleY": 0.7, "ease": "linear"}, {"frame": 6, "rotation": 45, "scaleX": 1.2, "scaleY": 1.2, "ease": "linear"}, {"frame": 12, "rotation": 90, "scaleX": 0.7, "scaleY": 0.7}]}]})
for i in range(4):
    graphic(f"gfx_tesla_look{i}", tower_look(i), (0, 80))
    top = -8 - (3 + i) * 9 - 6
    add({"name": f"teslaLook{i}", "children": [{"name": "art", "class": f"gfx_tesla_look{i}"},
        {"name": "sparkle_left", "class": "teslaSpark", "x": 22, "y": top}, {"name": "sparkle_right", "class": "teslaSpark", "x": 668, "y": top}]})

def bolt_path(seed):
    import random
    r = random.Random(seed)
    pts = [(24, 26)]
    x = 24
    while x < 660:
        x += r.randint(30, 60)
        pts.append((min(x, 666), 26 + r.randint(-22, 22)))
    pts[-1] = (666, 26)
    return "M" + " L".join(f"{a} {b}" for a, b in pts)
for k in range(3):
    p = bolt_path(k + 3)
    graphic(f"gfx_tesla_bolt{k}", svg(f"tesla_bolt{k}.svg", 690, 52,
        f'<path d="{p}" fill="none" stroke="#7ab8ff" stroke-width="12" stroke-linejoin="round" opacity="0.45"/><path d="{p}" fill="none" stroke="#ffffff" stroke-width="4" stroke-linejoin="round"/>'), (0, 0))
graphic("gfx_tesla_flash", svg("tesla_flash.svg", 690, 60, '<rect x="0" y="0" width="690" height="60" rx="30" fill="url(#f)"/>', rad("f", "#dff0ff", "#7ab8ff", 0)), (0, 4))
add({"name": "teslaLightning", "frames": 24, "children": [
    {"name": "flash", "class": "gfx_tesla_flash", "keys": [{"frame": 1, "alpha": 0.2, "ease": "quadOut"}, {"frame": 6, "alpha": 1, "ease": "quadIn"}, {"frame": 24, "alpha": 0}]},
    *[{"name": f"bolt{k}", "class": f"gfx_tesla_bolt{k}", "from": f0, "to": f0 + 3} for k, f0 in [(0, 1), (1, 5), (2, 9), (0, 13), (1, 17), (2, 21)]]]})
add({"name": "teslaTowerClip", "children": [*[{"name": f"upgrade{i}", "class": f"teslaLook{i}"} for i in range(4)],
                                            {"name": "lightning", "class": "teslaLightning"}]})

# ============================ Runner: the sporty one in his wheel ================================
back = '<path d="M22 72 Q85 36 148 72" fill="none" stroke="#e0404a" stroke-width="12" stroke-linecap="round"/><path d="M146 70 L166 60 L160 80 Z" fill="#e0404a"/>'
front = '<path d="M78 96 Q85 104 92 96 L90 106 Q85 110 80 106 Z" fill="#ff7a8a" stroke="#9a3347" stroke-width="1.2"/>'
b, d = hamster_body("#f2a85a", "#b8662a", "#fff4e0", "", front, outline="#6b3a1c")
graphic("gfx_run_body", svg("runner_body.svg", 170, 170, b, d), (85, 166))
graphic("gfx_run_band", svg("runner_band.svg", 170, 170, '<path d="M24 54 Q85 26 146 54 L148 66 Q85 38 22 66 Z" fill="#e0404a" stroke="#8a1a22" stroke-width="2"/><path d="M144 56 L168 44 L166 60 L150 64 Z M146 62 L164 70 L150 74 Z" fill="#e0404a" stroke="#8a1a22" stroke-width="1.5"/>'), (85, 166))
graphic("gfx_run_eyes", eyes_svg("runner_eyes.svg", "open", dx=3, color="#2a1608"), (85, 166))
graphic("gfx_run_eyes_fierce", eyes_svg("runner_eyes_fierce.svg", "angry", color="#2a1608"), (85, 166))
graphic("gfx_run_legs", svg("runner_legs.svg", 170, 170, '<ellipse cx="60" cy="158" rx="16" ry="9" fill="#f6c9a8" stroke="#6b3a1c" stroke-width="2"/><ellipse cx="112" cy="158" rx="16" ry="9" fill="#f6c9a8" stroke="#6b3a1c" stroke-width="2"/>'), (85, 166))
def wheel_look(level):
    rim = ["#7d8798", "#3a8ac8", "#d8b04a", "#e07ad8"][level]
    spokes = "".join(f'<line x1="110" y1="110" x2="{110 + 96 * c:.1f}" y2="{110 + 96 * s:.1f}" stroke="#5a6478" stroke-width="4"/>'
                     for c, s in [(1, 0), (0.5, 0.866), (-0.5, 0.866), (-1, 0), (-0.5, -0.866), (0.5, -0.866)])
    stars = "".join(f'<circle cx="{110 + 103 * c:.1f}" cy="{110 + 103 * s:.1f}" r="5" fill="#ffffff" opacity="0.8"/>' for c, s in [(1, 0), (-0.5, 0.866), (-0.5, -0.866)]) if level >= 1 else ""
    b = f'<circle cx="110" cy="110" r="102" fill="#1c2436" fill-opacity="0.35" stroke="{rim}" stroke-width="12"/>{spokes}<circle cx="110" cy="110" r="14" fill="{rim}" stroke="#1e2636" stroke-width="3"/>{stars}'
    return svg(f"runner_wheel{level}.svg", 220, 220, b)
graphic("gfx_run_wheel_stand", svg("runner_wheel_stand.svg", 240, 60, '<path d="M120 4 L40 56 M120 4 L200 56" stroke="#4a5366" stroke-width="10" stroke-linecap="round"/><rect x="20" y="50" width="200" height="10" rx="5" fill="#3a4256"/>'), (120, 4))
for i in range(4):
    graphic(f"gfx_run_wheel{i}", wheel_look(i), (110, 110))
    add({"name": f"runnerWheelLook{i}", "frames": 24, "children": [
        {"name": "stand", "class": "gfx_run_wheel_stand", "y": 0},
        {"name": "spin", "class": f"gfx_run_wheel{i}", "keys": [{"frame": 1, "rotation": 0, "ease": "linear"}, {"frame": 24, "rotation": 345}]}]})
add({"name": "runnerWheelClip", "children": [{"name": f"upgrade{i}", "class": f"runnerWheelLook{i}"} for i in range(4)]})
graphic("gfx_run_sparkle_idle", svg("runner_sparkle_idle.svg", 40, 40, '<circle cx="20" cy="20" r="5" fill="#ffffff" opacity="0.7"/>'), (20, 20))
graphic("gfx_run_sparkle_fast", svg("runner_sparkle_fast.svg", 120, 60, '<path d="M0 14 L60 14 M10 30 L80 30 M0 46 L50 46" stroke="#9fe0ff" stroke-width="5" stroke-linecap="round" opacity="0.85"/>'), (120, 30))
graphic("gfx_run_sparkle_furious", svg("runner_sparkle_furious.svg", 160, 160, '<path d="M80 0 L92 50 L140 30 L104 70 L160 80 L104 92 L140 130 L92 110 L80 160 L68 110 L20 130 L56 92 L0 80 L56 70 L20 30 L68 50 Z" fill="#ffb020" opacity="0.75"/>'), (80, 80))
add({"name": "runnerSparklesIdle", "frames": 30, "children": [{"name": "s", "class": "gfx_run_sparkle_idle", "x": 60, "y": -140, "keys": [{"frame": 1, "alpha": 0, "ease": "sineInOut"}, {"frame": 15, "alpha": 1, "ease": "sineInOut"}, {"frame": 30, "alpha": 0}]}]})
add({"name": "runnerSparklesFast", "frames": 8, "children": [{"name": "s", "class": "gfx_run_sparkle_fast", "keys": [{"frame": 1, "x": -40, "y": -70, "alpha": 1, "ease": "linear"}, {"frame": 8, "x": -70, "y": -70, "alpha": 0.3}]}]})
add({"name": "runnerSparklesFurious", "frames": 10, "children": [{"name": "s", "class": "gfx_run_sparkle_furious", "y": -80, "keys": [{"frame": 1, "rotation": 0, "scaleX": 0.8, "scaleY": 0.8, "ease": "linear"}, {"frame": 10, "rotation": 36, "scaleX": 1.1, "scaleY": 1.1}]}]})
add({"name": "runnerSparklesClip", "children": [{"name": "sparklesIdle", "class": "runnerSparklesIdle"}, {"name": "sparklesFast", "class": "runnerSparklesFast"}, {"name": "sparklesFurious", "class": "runnerSparklesFurious"}]})

def run_cycle(f0, f1, amp):
    ks, n = [], f1 - f0
    for j, f in enumerate(range(f0, f1 + 1, max(1, n // 4))):
        ks.append({"frame": f, "y": -amp if j % 2 else 0, "rotation": 6 if amp > 8 else 3, "ease": "sineInOut"})
    ks[-1] = {"frame": f1, "y": 0, "rotation": 6 if amp > 8 else 3}
    return ks
run_keys = run_cycle(1, 24, 6) + run_cycle(25, 40, 10) + [
    {"frame": 41, "y": 0, "rotation": 10, "scaleX": 1, "scaleY": 1, "ease": "quadOut"}, {"frame": 46, "y": -18, "rotation": 14, "scaleX": 1.06, "scaleY": 0.94, "ease": "quadIn"},
    {"frame": 50, "y": 0, "ease": "quadOut"}, {"frame": 55, "y": -18, "ease": "quadIn"}, {"frame": 60, "y": 0, "ease": "quadOut"}, {"frame": 65, "y": -18, "ease": "quadIn"},
    {"frame": 70, "y": 0, "rotation": 3, "scaleX": 1, "scaleY": 1}]
add({"name": "runnerGadgetHamster", "frames": 70, "labels": {"idle": 1, "fast": 25, "furious": 41, "furious_end": 70},
     "actions": {"24": ["gotoAndPlay idle"], "40": ["gotoAndPlay fast"], "70": ["stop"]},
     "children": [
         {"name": "wheel", "class": "runnerWheelClip", "y": -100},
         {"name": "legs", "class": "gfx_run_legs", "keys": [dict(k, rotation=0) for k in run_keys]},
         {"name": "body", "class": "gfx_run_body", "keys": run_keys},
         {"name": "band", "class": "gfx_run_band", "keys": run_keys},
         {"name": "eyes", "class": "gfx_run_eyes", "from": 1, "to": 40, "keys": run_keys[:]},
         {"name": "eyesFierce", "class": "gfx_run_eyes_fierce", "from": 41, "to": 70, "keys": [k for k in run_keys if k["frame"] >= 41]},
         {"name": "sparkles", "class": "runnerSparklesClip"}]})

# The thought bubble with the wished ball and the number still wanted.
graphic("gfx_run_bubble", svg("runner_bubble.svg", 130, 120,
    '<circle cx="112" cy="112" r="6" fill="#fff" stroke="#6a7a9a" stroke-width="2"/><circle cx="100" cy="98" r="9" fill="#fff" stroke="#6a7a9a" stroke-width="2"/>'
    '<path d="M20 54 Q4 30 28 16 Q40 0 64 8 Q88 0 100 18 Q122 28 108 52 Q116 76 90 80 Q72 94 50 84 Q22 90 20 70 Q8 64 20 54 Z" fill="#ffffff" stroke="#6a7a9a" stroke-width="3"/>'), (60, 46))
add({"name": "runnerThoughtsText", "children": [{"name": "thinkBallsNumber", "x": -20, "y": -18, "text": {"text": "3", "font": "Fry Pro", "size": 30, "align": "center", "color": "#1e2a48", "width": 40, "height": 36}}]})
add({"name": "runnerThoughtsClip", "frames": 22, "labels": {"appear": 1, "remove": 13, "remove_end": 22},
     "actions": {"12": ["stop"], "22": ["stop"]},
     "children": [
         {"name": "bubble", "class": "gfx_run_bubble", "keys": [{"frame": 1, "scaleX": 0.2, "scaleY": 0.2, "alpha": 0, "ease": "backOut"}, {"frame": 12, "scaleX": 1, "scaleY": 1, "alpha": 1}, {"frame": 13, "scaleX": 1, "scaleY": 1, "alpha": 1, "ease": "quadIn"}, {"frame": 22, "scaleX": 0.3, "scaleY": 0.3, "alpha": 0}]},
         {"name": "ballContainer", "x": -14, "y": 0, "keys": [{"frame": 1, "x": -14, "scaleX": 0.1, "scaleY": 0.1, "alpha": 0, "ease": "backOut"}, {"frame": 12, "x": -14, "scaleX": 0.7, "scaleY": 0.7, "alpha": 1}, {"frame": 13, "x": -14, "scaleX": 0.7, "scaleY": 0.7, "alpha": 1, "ease": "quadIn"}, {"frame": 22, "x": -14, "scaleX": 0.2, "scaleY": 0.2, "alpha": 0}]},
         {"name": "thoughtsTextClip", "class": "runnerThoughtsText", "keys": [{"frame": 1, "x": 30, "y": 2, "alpha": 0, "ease": "quadOut"}, {"frame": 12, "x": 30, "y": 2, "alpha": 1}, {"frame": 13, "x": 30, "y": 2, "alpha": 1, "ease": "quadIn"}, {"frame": 22, "x": 30, "y": 2, "alpha": 0}]}]})

# The bomb store: a shelf with one to seven bombs, and the charge bar under it.
BOMB_AT = [(-30, 0), (0, 0), (30, 0), (-15, -22), (15, -22), (-30, -44), (30, -44)]
graphic("gfx_run_bomb", svg("runner_bomb.svg", 60, 60, open(os.path.join(LIB, "specials/bomb.svg")).read().split("\n", 1)[1].rsplit("</svg>", 1)[0]), (28, 33))
graphic("gfx_run_shelf", svg("runner_shelf.svg", 120, 30, '<rect x="2" y="2" width="116" height="14" rx="6" fill="#8a5a2a" stroke="#4a2a10" stroke-width="2.5"/><rect x="14" y="14" width="8" height="14" fill="#4a2a10"/><rect x="98" y="14" width="8" height="14" fill="#4a2a10"/>'), (60, 2))
graphic("gfx_run_pop", svg("runner_pop.svg", 120, 120, '<circle cx="60" cy="60" r="56" fill="url(#p)"/>', rad("p", "#fff6b0", "#ffb020", 0)), (60, 60))
for n in range(1, 8):
    kids = [{"name": f"b{j}", "class": "gfx_run_bomb", "x": BOMB_AT[j][0], "y": BOMB_AT[j][1] - 18, "scaleX": 0.5, "scaleY": 0.5} for j in range(n)]
    last = BOMB_AT[n - 1]
    kids.append({"name": "pop", "class": "gfx_run_pop", "from": 2, "to": 20, "keys": [{"frame": 2, "x": last[0], "y": last[1] - 18, "scaleX": 0.2, "scaleY": 0.2, "alpha": 1, "ease": "quadOut"}, {"frame": 20, "x": last[0], "y": last[1] - 18, "scaleX": 1.1, "scaleY": 1.1, "alpha": 0}]})
    add({"name": f"runnerBombsPicture{n}", "frames": 20, "labels": {"production_effect": 2}, "actions": {"1": ["stop"], "20": ["stop"]}, "children": kids})
graphic("gfx_run_bar_bg", svg("runner_bar_bg.svg", 100, 16, '<rect x="1" y="1" width="98" height="14" rx="7" fill="#1c2436" stroke="#8c96a8" stroke-width="2"/>'), (50, 8))
graphic("gfx_run_bar_fill", svg("runner_bar_fill.svg", 92, 8, '<rect x="0" y="0" width="92" height="8" rx="4" fill="url(#f)"/>', lin("f", "#ffd84a", "#ff8a20", 1, 0)), (0, 4))
add({"name": "runnerChargeBar", "frames": 100, "labels": {"chargeStart": 1, "bombProduction": 100}, "actions": {"1": ["stop"]},
     "children": [{"name": "bg", "class": "gfx_run_bar_bg"},
                  {"name": "fill", "class": "gfx_run_bar_fill", "keys": [{"frame": 1, "x": -46, "scaleX": 0.01, "ease": "linear"}, {"frame": 100, "x": -46, "scaleX": 1}]}]})
add({"name": "runnerBombsClip", "children": [{"name": "shelf", "class": "gfx_run_shelf", "y": 8},
    *[{"name": f"bomb{n}", "class": f"runnerBombsPicture{n}"} for n in range(1, 8)],
    {"name": "progressBar", "class": "runnerChargeBar", "y": 44}]})

# The cookie dispenser on the wall, and the cookies of the three cookie upgrades.
graphic("gfx_cookie_tube", svg("cookie_tube.svg", 50, 130, '<rect x="5" y="0" width="40" height="100" rx="8" fill="#cfe8ff" fill-opacity="0.35" stroke="#8c96a8" stroke-width="3"/><rect x="0" y="96" width="50" height="16" rx="5" fill="#4a5366" stroke="#1e2636" stroke-width="2"/><path d="M15 112 L35 112 L30 128 L20 128 Z" fill="#3a4256"/>'), (25, 0))
def cookie(level):
    chips = ["", "".join(f'<circle cx="{x}" cy="{y}" r="3.5" fill="#5a2c12"/>' for x, y in [(12, 12), (24, 10), (18, 22), (28, 24), (10, 24)]),
             "".join(f'<circle cx="{x}" cy="{y}" r="3.5" fill="#fff4e0"/>' for x, y in [(12, 12), (24, 10), (18, 22), (28, 24), (10, 24)])][level]
    base = ["#e8b060", "#e0a050", "#6a3a1a"][level]
    star = '<path d="M18 4 L21 13 L30 13 L23 18 L26 27 L18 22 L10 27 L13 18 L6 13 L15 13 Z" fill="#ffd84a" opacity="0.8"/>' if level == 2 else ""
    return svg(f"cookie{level}.svg", 36, 36, f'<circle cx="18" cy="18" r="16" fill="{base}" stroke="#5a2c12" stroke-width="2"/>{chips}{star}')
for i in range(3):
    graphic(f"cookie_upgrade{i}", cookie(i), (18, 18))
add({"name": "cookieDispenserClip", "frames": 30, "labels": {"cookieIn": 2, "cookieDrop": 16, "cookieDrop_end": 30},
     "actions": {"1": ["stop"], "15": ["stop"], "30": ["stop"]},
     "children": [{"name": "tube", "class": "gfx_cookie_tube"},
                  {"name": "cookieAnim", "keys": [{"frame": 1, "y": -10, "alpha": 0}, {"frame": 2, "y": -10, "alpha": 0, "ease": "bounceOut"}, {"frame": 15, "y": 76, "alpha": 1},
                                                  {"frame": 16, "y": 76, "alpha": 1, "ease": "quadIn"}, {"frame": 29, "y": 170, "alpha": 0.2}, {"frame": 30, "y": 170, "alpha": 0}]}]})

# ======================= Dizeviruvizo: the wise old one with beard and glasses ==================
front = '<path d="M58 96 Q85 150 112 96 Q104 118 85 122 Q66 118 58 96 Z" fill="#ffffff" stroke="#b0a890" stroke-width="2"/>'
b, d = hamster_body("#f0dcb0", "#b89a62", "#fffbef", "", front, outline="#6b4a22")
graphic("gfx_wise_gbody", svg("wise_body.svg", 170, 170, b, d), (85, 166))
graphic("gfx_wise_geyes_open", eyes_svg("wise_eyes_open.svg", "open", glasses=True), (85, 166))
graphic("gfx_wise_geyes_left", eyes_svg("wise_eyes_left.svg", "open", dx=-4, glasses=True), (85, 166))
graphic("gfx_wise_geyes_up", eyes_svg("wise_eyes_up.svg", "open", dx=3, dy=-4, glasses=True), (85, 166))
graphic("gfx_wise_geyes_closed", eyes_svg("wise_eyes_closed.svg", "closed", glasses=True), (85, 166))
graphic("gfx_wise_geyes_angry", eyes_svg("wise_eyes_angry.svg", "angry", glasses=True), (85, 166))
graphic("gfx_wise_geyes_calm", eyes_svg("wise_eyes_calm.svg", "calm", glasses=True), (85, 166))
graphic("gfx_wise_gpaws", svg("wise_paws.svg", 170, 170, '<ellipse cx="54" cy="120" rx="13" ry="10" fill="#f6c9a8" stroke="#6b4a22" stroke-width="2"/><ellipse cx="116" cy="120" rx="13" ry="10" fill="#f6c9a8" stroke="#6b4a22" stroke-width="2"/>'), (85, 166))
add({"name": "wiseGadgetEyes", "frames": 202, "labels": {"blink": 2, "blink_end": 120, "look": 121, "look2": 161, "negative": 201, "thinking": 202},
     "actions": {"160": ["gotoAndPlay blink"], "200": ["gotoAndPlay blink"], "201": ["stop"], "202": ["stop"]},
     "children": [
         {"name": "open", "class": "gfx_wise_geyes_open", "from": 1, "to": 3},
         {"name": "shut", "class": "gfx_wise_geyes_closed", "from": 4, "to": 9},
         {"name": "open2", "class": "gfx_wise_geyes_open", "from": 10, "to": 120},
         {"name": "left", "class": "gfx_wise_geyes_left", "from": 121, "to": 160},
         {"name": "up", "class": "gfx_wise_geyes_up", "from": 161, "to": 200},
         {"name": "angry", "class": "gfx_wise_geyes_angry", "from": 201, "to": 201},
         {"name": "calm", "class": "gfx_wise_geyes_calm", "from": 202, "to": 202}]})
wise_keys = (breathe(1, 40, 0.02)
    + [{"frame": 41, "rotation": 0, "ease": "sineInOut"}, {"frame": 45, "rotation": -8, "ease": "sineInOut"}, {"frame": 50, "rotation": 8, "ease": "sineInOut"}, {"frame": 55, "rotation": -8, "ease": "sineInOut"}, {"frame": 60, "rotation": 0}]
    + [{"frame": 61, "y": 0, "scaleX": 1, "scaleY": 1, "ease": "quadOut"}, {"frame": 75, "y": -6, "scaleX": 0.98, "scaleY": 1.03}]
    + [{"frame": 76, "y": -6, "ease": "sineInOut"}, {"frame": 88, "y": -10, "ease": "sineInOut"}, {"frame": 100, "y": -6}]
    + [{"frame": 101, "y": -6, "ease": "quadIn"}, {"frame": 115, "y": 0, "scaleX": 1, "scaleY": 1}])
paws = [dict(k) for k in wise_keys]
for k in paws:
    if 61 <= k["frame"] <= 101: k["y"] = k.get("y", 0) - 40
add({"name": "wiseGadgetHamster", "frames": 115, "labels": {"idle": 1, "negative": 41, "initiate": 61, "thinking": 76, "terminate": 101},
     "actions": {"40": ["gotoAndPlay idle"], "60": ["gotoAndPlay idle"], "100": ["gotoAndPlay thinking"], "115": ["gotoAndPlay idle"]},
     "children": [{"name": "body", "class": "gfx_wise_gbody", "keys": wise_keys},
                  {"name": "wiseEyes", "class": "wiseGadgetEyes", "keys": [dict(k) for k in wise_keys]},
                  {"name": "paws", "class": "gfx_wise_gpaws", "keys": paws}]})

# The helmet on his head: a brass dome with an antenna bulb that glows when charged.
graphic("gfx_helmet", svg("helmet.svg", 130, 90,
    '<path d="M10 80 Q10 18 65 18 Q120 18 120 80 Z" fill="url(#brass)" stroke="#5a3a10" stroke-width="3"/>'
    '<rect x="4" y="74" width="122" height="14" rx="6" fill="#8a6a2a" stroke="#5a3a10" stroke-width="2.5"/>'
    '<path d="M65 18 L65 4" stroke="#5a3a10" stroke-width="4"/>'
    '<circle cx="36" cy="58" r="6" fill="#5a3a10"/><circle cx="94" cy="58" r="6" fill="#5a3a10"/><path d="M30 40 Q65 26 100 40" fill="none" stroke="#fff6d0" stroke-width="4" opacity="0.5"/>',
    lin("brass", "#f0d070", "#a07020")), (65, 86))
graphic("gfx_helmet_bulb_off", svg("helmet_bulb_off.svg", 30, 30, '<circle cx="15" cy="15" r="11" fill="#7a8090" stroke="#3a4256" stroke-width="2"/>'), (15, 15))
graphic("gfx_helmet_bulb_on", svg("helmet_bulb_on.svg", 30, 30, '<circle cx="15" cy="15" r="12" fill="url(#b)" stroke="#7a5a00" stroke-width="2"/>', rad("b", "#ffffff", "#ffd020")), (15, 15))
graphic("gfx_helmet_glow", svg("helmet_glow.svg", 200, 200, '<circle cx="100" cy="100" r="98" fill="url(#g)"/>', rad("g", "#fff6a0", "#ffd020", 0)), (100, 100))
graphic("gfx_helmet_wave", svg("helmet_wave.svg", 160, 80, '<path d="M10 70 Q80 -10 150 70" fill="none" stroke="#9fe0ff" stroke-width="5" stroke-linecap="round"/>'), (80, 70))
add({"name": "wiseHelmetClip", "frames": 65, "labels": {"idle": 1, "activate": 2, "ready": 21, "initiate": 22, "terminate": 51},
     "actions": {"1": ["stop"], "21": ["stop"], "50": ["gotoAndPlay initiate"], "65": ["gotoAndStop idle"]},
     "children": [
         {"name": "glow", "class": "gfx_helmet_glow", "y": -100, "from": 2, "to": 65,
          "keys": [{"frame": 2, "alpha": 0, "scaleX": 0.4, "scaleY": 0.4, "ease": "quadOut"}, {"frame": 21, "alpha": 0.8, "scaleX": 0.7, "scaleY": 0.7},
                   {"frame": 22, "alpha": 0.8, "scaleX": 0.7, "scaleY": 0.7, "ease": "sineInOut"}, {"frame": 36, "alpha": 1, "scaleX": 0.9, "scaleY": 0.9, "ease": "sineInOut"}, {"frame": 50, "alpha": 0.8, "scaleX": 0.7, "scaleY": 0.7},
                   {"frame": 51, "alpha": 0.8, "ease": "quadIn"}, {"frame": 65, "alpha": 0, "scaleX": 0.4, "scaleY": 0.4}]},
         {"name": "wave1", "class": "gfx_helmet_wave", "from": 22, "to": 50, "keys": [{"frame": 22, "y": -96, "scaleX": 0.5, "scaleY": 0.5, "alpha": 1, "ease": "linear"}, {"frame": 36, "y": -150, "scaleX": 1.1, "scaleY": 1.1, "alpha": 0}, {"frame": 37, "y": -96, "scaleX": 0.5, "scaleY": 0.5, "alpha": 1, "ease": "linear"}, {"frame": 50, "y": -150, "scaleX": 1.1, "scaleY": 1.1, "alpha": 0}]},
         {"name": "helmet", "class": "gfx_helmet", "keys": [{"frame": 1, "rotation": 0}, {"frame": 22, "rotation": 0, "ease": "sineInOut"}, {"frame": 29, "rotation": -4, "ease": "sineInOut"}, {"frame": 43, "rotation": 4, "ease": "sineInOut"}, {"frame": 50, "rotation": 0}]},
         {"name": "bulbOff", "class": "gfx_helmet_bulb_off", "y": -88, "from": 1, "to": 1},
         {"name": "bulbOn", "class": "gfx_helmet_bulb_on", "y": -88, "from": 2, "to": 65,
          "keys": [{"frame": 2, "alpha": 0.2, "ease": "quadIn"}, {"frame": 21, "alpha": 1}, {"frame": 51, "alpha": 1, "ease": "quadIn"}, {"frame": 65, "alpha": 0.2}]},
         {"name": "bulbBase", "class": "gfx_helmet_bulb_off", "y": -88, "from": 1, "to": 1}]})

# The stand under him: its looks by charge upgrade, two decorations for the field upgrades, and
# the charge bar across its front.
def stand(level):
    col = ["#6d7789", "#3a8ac8", "#c09030", "#b05ab8"][level]
    rivets = "".join(f'<circle cx="{20 + i * 30}" cy="22" r="3" fill="#dfe6f0"/>' for i in range(level + 2))
    return svg(f"wise_stand{level}.svg", 180, 40, f'<path d="M10 38 L20 6 L160 6 L170 38 Z" fill="url(#s)" stroke="#1e2636" stroke-width="3"/><rect x="20" y="6" width="140" height="6" fill="{col}"/>{rivets}', lin("s", "#aab4c6", "#4a5366"))
for i in range(4):
    graphic(f"gfx_wise_stand{i}", stand(i), (90, 6))
graphic("gfx_wise_decor1", svg("wise_decor1.svg", 40, 40, '<circle cx="20" cy="20" r="14" fill="none" stroke="#c9d2df" stroke-width="7" stroke-dasharray="6 4"/><circle cx="20" cy="20" r="6" fill="#c9d2df"/>'), (20, 20))
graphic("gfx_wise_decor2", svg("wise_decor2.svg", 40, 40, '<path d="M20 2 L26 14 L38 16 L29 25 L31 38 L20 32 L9 38 L11 25 L2 16 L14 14 Z" fill="#ffd84a" stroke="#7a5a00" stroke-width="2"/>'), (20, 20))
graphic("gfx_wise_bar_bg", svg("wise_bar_bg.svg", 120, 14, '<rect x="1" y="1" width="118" height="12" rx="6" fill="#1c2436" stroke="#8c96a8" stroke-width="2"/>'), (60, 7))
graphic("gfx_wise_bar_fill", svg("wise_bar_fill.svg", 112, 6, '<rect x="0" y="0" width="112" height="6" rx="3" fill="url(#f)"/>', lin("f", "#9fe0ff", "#3a8ac8", 1, 0)), (0, 3))
graphic("gfx_wise_bar_full", svg("wise_bar_full.svg", 112, 6, '<rect x="0" y="0" width="112" height="6" rx="3" fill="#ffe060"/>'), (0, 3))
add({"name": "wiseChargeBar", "frames": 103, "labels": {"inactive": 1, "charging": 2, "active": 102, "pressed": 103}, "actions": {"1": ["stop"]},
     "children": [{"name": "bg", "class": "gfx_wise_bar_bg"},
                  {"name": "fill", "class": "gfx_wise_bar_fill", "from": 2, "to": 101, "keys": [{"frame": 2, "x": -56, "scaleX": 0.01, "ease": "linear"}, {"frame": 101, "x": -56, "scaleX": 1}]},
                  {"name": "full", "class": "gfx_wise_bar_full", "x": -56, "from": 102, "to": 103}]})
add({"name": "wiseBaseClip", "children": [*[{"name": f"upgrade{i}", "class": f"gfx_wise_stand{i}"} for i in range(4)],
    {"name": "helmetUpgrade1", "class": "gfx_wise_decor1", "x": -76, "y": 2},
    {"name": "helmetUpgrade2", "class": "gfx_wise_decor2", "x": 76, "y": 2},
    {"name": "progress", "class": "wiseChargeBar", "y": 26}]})

# ============================ The glass crack =====================================================
crack_lines = ('M150 150 L92 40 M150 150 L214 30 M150 150 L268 128 M150 150 L250 240 M150 150 L140 284 M150 150 L40 222 M150 150 L20 120 '
               'M120 92 L70 90 M186 80 L230 84 M220 140 L240 184 M194 206 L170 250 M96 196 L70 170 M60 140 L40 160')
ring = 'M118 130 L150 108 L188 128 L190 170 L150 194 L112 172 Z M92 112 L150 72 L214 104 L222 184 L150 230 L80 190 Z'
graphic("gfx_glass_crack", svg("glass_crack.svg", 300, 300,
    f'<path d="{crack_lines}" fill="none" stroke="#ffffff" stroke-width="3.2" stroke-linecap="round" opacity="0.85"/>'
    f'<path d="{ring}" fill="none" stroke="#e6f4ff" stroke-width="2" opacity="0.8"/>'
    '<circle cx="150" cy="150" r="14" fill="#ffffff" opacity="0.6"/>'
    f'<path d="{crack_lines}" fill="none" stroke="#7ab8ff" stroke-width="8" stroke-linecap="round" opacity="0.18"/>'), (150, 150))
graphic("gfx_glass_shard", svg("glass_shard.svg", 40, 40, '<path d="M4 4 L36 12 L22 36 Z" fill="#e6f4ff" fill-opacity="0.6" stroke="#ffffff" stroke-width="2"/>'), (20, 20))
shards = []
for j, (dx, dy, rot) in enumerate([(-60, -40, 90), (50, -60, -120), (70, 30, 160), (-40, 60, -80), (0, -10, 200)]):
    shards.append({"name": f"shard{j}", "class": "gfx_glass_shard", "from": 2, "to": 24,
                   "keys": [{"frame": 2, "x": dx, "y": dy, "rotation": 0, "alpha": 1, "ease": "quadIn"}, {"frame": 24, "x": dx * 1.3, "y": dy + 220, "rotation": rot, "alpha": 0}]})
add({"name": "glassBroken", "frames": 24, "labels": {"cracks_remove": 2}, "actions": {"1": ["stop"], "24": ["stop"]},
     "children": [{"name": "crack", "class": "gfx_glass_crack", "keys": [{"frame": 1, "alpha": 1, "scaleX": 1, "scaleY": 1}, {"frame": 2, "alpha": 1, "ease": "quadIn"}, {"frame": 24, "alpha": 0, "scaleX": 1.08, "scaleY": 1.08}]}, *shards]})

# ============================ Files, classes and the play screen's places ========================
for name, text in files.items():
    with open(os.path.join(OUT, name), "w") as f:
        f.write(text)

PLACES = {
    "hamster_psycho": {"class": "psychoGadgetHamster", "x": 74, "y": 1172, "scaleX": 0.72, "scaleY": 0.72},
    "psychoButton": {"class": "psychoButtonClip", "x": 74, "y": 1000, "scaleX": 0.9, "scaleY": 0.9},
    "psychoButtonUpgrades2": {"class": "psychoRowsClip", "x": 26, "y": 958, "scaleX": 0.7, "scaleY": 0.7},
    "tesla": {"class": "teslaTowerClip", "x": 55, "y": 112},
    "hamster_dizeviruvizo": {"class": "wiseGadgetHamster", "x": 602, "y": 1164, "scaleX": 0.62, "scaleY": 0.62},
    "wiseHelmet": {"class": "wiseHelmetClip", "x": 602, "y": 1084, "scaleX": 0.62, "scaleY": 0.62},
    "dizeviruvizoBase": {"class": "wiseBaseClip", "x": 602, "y": 1158, "scaleX": 0.62, "scaleY": 0.62},
    "runnerWheel": {"class": "runnerGadgetHamster", "x": 722, "y": 1164, "scaleX": 0.62, "scaleY": 0.62},
    "runnerThoughts": {"class": "runnerThoughtsClip", "x": 628, "y": 950, "scaleX": 0.8, "scaleY": 0.8},
    "runnerBombs": {"class": "runnerBombsClip", "x": 716, "y": 1000, "scaleX": 0.8, "scaleY": 0.8},
    "cookieDispenser": {"class": "cookieDispenserClip", "x": 776, "y": 950, "scaleX": 0.8, "scaleY": 0.8},
}
path = os.path.join(LIB, "symbols.json")
lines = open(path).read().rstrip().split("\n")
assert lines[0].startswith('{"classes": [') and lines[-1] == "]}"
mine = {c["name"] for c in classes}
body = []
for line in lines[1:-1]:
    raw = line.rstrip().rstrip(",")
    entry = json.loads(raw)
    if entry["name"] in mine:
        continue
    if entry["name"] == "LevelScreenClip":
        for child in entry["children"]:
            if child["name"] in PLACES:
                for k in ("class", "x", "y", "scaleX", "scaleY"):
                    child.pop(k, None)
                child.update(PLACES[child["name"]])
        raw = raw[: len(raw) - len(raw.lstrip())] + json.dumps(entry, ensure_ascii=False)
    body.append(raw)
body += [json.dumps(c, ensure_ascii=False) for c in classes]
with open(path, "w") as f:
    f.write(lines[0] + "\n" + ",\n".join(body) + "\n]}\n")
print(f"{len(classes)} classes, {len(files)} files")
