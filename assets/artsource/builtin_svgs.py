# The SVG sources of the built-in art, used by builtin_art.py.
import math

def svg(w, h, body, defs=""):
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n<defs>{defs}</defs>\n{body}\n</svg>\n'

def lin(id, x1, y1, x2, y2, stops):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a is not None else "") + "/>" for o, c, a in stops)
    return f'<linearGradient id="{id}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" gradientUnits="userSpaceOnUse">{s}</linearGradient>'

def rad(id, cx, cy, r, stops, fx=None, fy=None):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a is not None else "") + "/>" for o, c, a in stops)
    f = f' fx="{fx}" fy="{fy}"' if fx is not None else ""
    return f'<radialGradient id="{id}" cx="{cx}" cy="{cy}" r="{r}"{f} gradientUnits="userSpaceOnUse">{s}</radialGradient>'

FILES = {}

# ---- Start screen background: a night laboratory, 1600 wide so wide screens see more wall ----
def background():
    W, H, O = 1600, 1280, 400  # O: where build x 0 sits
    d = lin("wall", 0, 0, 0, 1280, [(0, "#131d47", None), (0.45, "#25448a", None), (1, "#182a5c", None)])
    d += rad("glow", O + 400, 300, 520, [(0, "#ffe38a", 0.42), (0.45, "#ffd060", 0.12), (1, "#ffd060", 0)])
    d += lin("counterTop", 0, 1040, 0, 1080, [(0, "#5d86d6", None), (1, "#33559e", None)])
    d += lin("counterFront", 0, 1080, 0, 1280, [(0, "#1d3170", None), (1, "#0d1738", None)])
    d += lin("bench", 0, 800, 0, 840, [(0, "#8a5a3a", None), (1, "#5c3a24", None)])
    d += lin("tube", 0, 0, 0, 40, [(0, "#bff7ff", 0.55), (0.5, "#5fd6e8", 0.25), (1, "#bff7ff", 0.5)])
    d += rad("liquidG", 0, 0, 60, [(0, "#b6ff8a", None), (1, "#3fae3a", None)])
    b = [f'<rect width="{W}" height="{H}" fill="url(#wall)"/>']
    # wall tiles
    for y in range(80, 1040, 96):
        b.append(f'<line x1="0" y1="{y}" x2="{W}" y2="{y}" stroke="#ffffff" stroke-opacity="0.035" stroke-width="3"/>')
    for i, x in enumerate(range(0, W, 96)):
        b.append(f'<line x1="{x}" y1="0" x2="{x}" y2="1040" stroke="#ffffff" stroke-opacity="0.03" stroke-width="3"/>')
    b.append(f'<rect width="{W}" height="{H}" fill="url(#glow)"/>')
    # pipes along the wall
    for y, op in ((640, 1), (700, 0.7)):
        b.append(f'<rect x="0" y="{y}" width="{W}" height="26" rx="13" fill="#7fe3f0" fill-opacity="{0.22*op}" stroke="#bff7ff" stroke-opacity="{0.35*op}" stroke-width="3"/>')
    for x in (O - 260, O + 190, O + 640, O + 1050):
        b.append(f'<rect x="{x}" y="628" width="34" height="50" rx="6" fill="#3b5aa6" stroke="#9fc0ff" stroke-opacity="0.5" stroke-width="3"/>')
    for x, y, r in ((O + 40, 653, 6), (O + 120, 650, 4), (O + 300, 655, 5), (O + 520, 652, 7), (O + 700, 713, 5), (O + 90, 712, 4), (O - 150, 652, 6), (O + 950, 712, 5)):
        b.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#e9ffff" fill-opacity="0.6"/>')
    # left shelf with flasks
    def shelf(x, y, w):
        return (f'<rect x="{x}" y="{y}" width="{w}" height="16" rx="4" fill="#6b4a34"/>'
                f'<rect x="{x}" y="{y+16}" width="{w}" height="6" fill="#000" fill-opacity="0.25"/>'
                f'<rect x="{x+14}" y="{y+16}" width="10" height="30" fill="#4c3424"/><rect x="{x+w-24}" y="{y+16}" width="10" height="30" fill="#4c3424"/>')
    def flask(cx, base, r, neck, colour, shine="#ffffff"):
        top = base - 2 * r - neck
        return (f'<path d="M{cx-8},{top} h16 v{neck} a{r},{r} 0 1,1 -16,0 z" fill="#dff6ff" fill-opacity="0.25" stroke="#e8fbff" stroke-opacity="0.8" stroke-width="3"/>'
                f'<circle cx="{cx}" cy="{base-r}" r="{r-5}" fill="{colour}" fill-opacity="0.85"/>'
                f'<ellipse cx="{cx-r*0.35}" cy="{base-r*1.3}" rx="{r*0.18}" ry="{r*0.3}" fill="{shine}" fill-opacity="0.7"/>'
                f'<rect x="{cx-11}" y="{top-6}" width="22" height="8" rx="3" fill="#c9a27a"/>')
    b.append(shelf(O - 300, 520, 560))
    b.append(flask(O + 40, 520, 30, 34, "#ff6fa8"))
    b.append(flask(O + 120, 520, 22, 40, "#6af0a0"))
    b.append(flask(O + 190, 520, 34, 26, "#7fc8ff"))
    b.append(flask(O - 60, 520, 26, 30, "#ffd84a"))
    b.append(flask(O - 180, 520, 32, 30, "#b38cff"))
    # right shelf: jars of cheese
    b.append(shelf(O + 560, 470, 600))
    def jar(x, base, w, h):
        s = f'<rect x="{x}" y="{base-h}" width="{w}" height="{h}" rx="10" fill="#dff6ff" fill-opacity="0.22" stroke="#e8fbff" stroke-opacity="0.75" stroke-width="3"/>'
        s += f'<rect x="{x-4}" y="{base-h-10}" width="{w+8}" height="12" rx="4" fill="#c9a27a"/>'
        for i in range(3):
            cx = x + 12 + i * (w - 24) / 2.5
            s += f'<path d="M{cx},{base-8} l22,-14 l18,10 l0,4 z" fill="#ffcf3f"/><path d="M{cx},{base-8} l40,0 l0,-4 l-18,-10 l-22,14 z" fill="#f5a623"/>'
        return s
    b.append(jar(O + 590, 470, 90, 70))
    b.append(jar(O + 700, 470, 70, 90))
    b.append(jar(O + 900, 470, 90, 70))
    b.append(flask(O + 810, 470, 24, 30, "#ff8a4a"))
    # hamster wheel on the left
    wx, wy, wr = O + 130, 900, 118
    b.append(f'<circle cx="{wx}" cy="{wy}" r="{wr}" fill="none" stroke="#9fb7e8" stroke-opacity="0.55" stroke-width="12"/>')
    b.append(f'<circle cx="{wx}" cy="{wy}" r="{wr-22}" fill="none" stroke="#9fb7e8" stroke-opacity="0.25" stroke-width="4"/>')
    for a in range(0, 360, 30):
        x2 = wx + (wr - 6) * math.cos(math.radians(a)); y2 = wy + (wr - 6) * math.sin(math.radians(a))
        b.append(f'<line x1="{wx}" y1="{wy}" x2="{x2:.1f}" y2="{y2:.1f}" stroke="#9fb7e8" stroke-opacity="0.3" stroke-width="4"/>')
    b.append(f'<circle cx="{wx}" cy="{wy}" r="14" fill="#9fb7e8" fill-opacity="0.7"/>')
    b.append(f'<path d="M{wx-20},{wy} L{wx-70},1045 M{wx+20},{wy} L{wx+70},1045" stroke="#7d93c6" stroke-opacity="0.6" stroke-width="10" stroke-linecap="round"/>')
    # the bench Psycho stands on
    b.append(f'<rect x="{O+380}" y="800" width="420" height="30" rx="8" fill="url(#bench)"/>')
    b.append(f'<rect x="{O+410}" y="828" width="18" height="215" fill="#4c3424"/><rect x="{O+752}" y="828" width="18" height="215" fill="#4c3424"/>')
    b.append(f'<rect x="{O+400}" y="930" width="380" height="12" fill="#4c3424"/>')
    b.append(flask(O + 720, 800, 26, 26, "#6af0a0"))
    # the counter
    b.append(f'<rect x="0" y="1040" width="{W}" height="40" fill="url(#counterTop)"/>')
    b.append(f'<rect x="0" y="1080" width="{W}" height="200" fill="url(#counterFront)"/>')
    b.append(f'<rect x="0" y="1040" width="{W}" height="5" fill="#9fc0ff" fill-opacity="0.6"/>')
    for x in range(60, W, 260):
        b.append(f'<rect x="{x}" y="1110" width="200" height="150" rx="12" fill="none" stroke="#000" stroke-opacity="0.2" stroke-width="4"/>')
        b.append(f'<rect x="{x+85}" y="1130" width="30" height="8" rx="4" fill="#9fb7e8" fill-opacity="0.4"/>')
    return svg(W, H, "\n".join(b), d)

FILES["startScreenBackground.svg"] = background()

# ---- The logo ----
def wordmark():
    W, H = 740, 250
    d = lin("fill", 0, 70, 0, 200, [(0, "#fff6b0", None), (0.45, "#ffcc33", None), (1, "#f0840a", None)])
    letters = [("P", 52, -5, 0), ("e", 156, 4, 6), ("l", 252, -3, -4), ("l", 302, 3, 2), ("o", 352, -4, 5), ("r", 450, 5, -2), ("i", 518, -3, 3), ("a", 568, 4, 0)]
    back, front, hi = [], [], []
    for ch, x, rot, dy in letters:
        t = f'transform="rotate({rot} {x+40} 150)"'
        attrs = f'x="{x}" y="{190+dy}" font-family="DejaVu Sans" font-weight="bold" font-size="150"'
        back.append(f'<text {attrs} {t} fill="#5a2600" stroke="#5a2600" stroke-width="26" stroke-linejoin="round">{ch}</text>')
        front.append(f'<text {attrs} {t} fill="url(#fill)" stroke="#fff2c2" stroke-width="3" stroke-linejoin="round">{ch}</text>')
    shadow = "".join(s.replace('fill="#5a2600" stroke="#5a2600"', 'fill="#000" fill-opacity="0.35" stroke="#000" stroke-opacity="0.35"').replace('y="', 'dy="10" y="', 1) for s in back)
    return svg(W, H, shadow + "".join(back) + "".join(front), d)

FILES["startLogoWordmark.svg"] = wordmark()

FILES["startLogoGlow.svg"] = svg(820, 380, '<ellipse cx="410" cy="190" rx="400" ry="180" fill="url(#g)"/>',
                                 '<radialGradient id="g" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fff6c8" stop-opacity="0.8"/>'
                                 '<stop offset="0.55" stop-color="#ffd24a" stop-opacity="0.3"/><stop offset="1" stop-color="#ffb020" stop-opacity="0"/></radialGradient>')

def sparkle():
    pts = []
    for i in range(8):
        r = 24 if i % 2 == 0 else 6
        a = math.radians(i * 45 - 90)
        pts.append(f"{24 + r*math.cos(a):.1f},{24 + r*math.sin(a):.1f}")
    return svg(48, 48, f'<polygon points="{" ".join(pts)}" fill="#fffbe0"/><circle cx="24" cy="24" r="5" fill="#ffffff"/>')

FILES["startSparkle.svg"] = sparkle()

# ---- The bomb, its spark and the blast ----
FILES["startBomb.svg"] = svg(120, 130, (
    '<path d="M62,32 C70,10 92,8 104,18" fill="none" stroke="#7a5230" stroke-width="7" stroke-linecap="round"/>'
    '<path d="M62,32 C70,10 92,8 104,18" fill="none" stroke="#c9a27a" stroke-width="3" stroke-linecap="round" stroke-dasharray="5 6"/>'
    '<rect x="44" y="26" width="30" height="18" rx="4" fill="#8a93a8" stroke="#2a2f3d" stroke-width="3"/>'
    '<circle cx="58" cy="80" r="44" fill="url(#b)" stroke="#0d0f18" stroke-width="4"/>'
    '<ellipse cx="42" cy="62" rx="13" ry="9" fill="#ffffff" fill-opacity="0.55" transform="rotate(-30 42 62)"/>'
    '<circle cx="72" cy="98" r="5" fill="#ffffff" fill-opacity="0.15"/>'),
    rad("b", 48, 68, 56, [(0, "#5d6378", None), (0.6, "#22263a", None), (1, "#0e1020", None)]))

def spark():
    pts = []
    for i in range(12):
        r = 22 if i % 2 == 0 else 9
        a = math.radians(i * 30)
        pts.append(f"{24 + r*math.cos(a):.1f},{24 + r*math.sin(a):.1f}")
    return svg(48, 48, f'<polygon points="{" ".join(pts)}" fill="url(#s)"/><circle cx="24" cy="24" r="6" fill="#ffffff"/>',
               rad("s", 24, 24, 22, [(0, "#ffffff", None), (0.4, "#ffe45a", None), (1, "#ff7a1a", None)]))

FILES["startSpark.svg"] = spark()

def blast():
    pts = []
    n = 18
    for i in range(n * 2):
        r = 160 if i % 2 == 0 else 88 + (i * 37 % 30)
        a = math.radians(i * 180 / n)
        pts.append(f"{170 + r*math.cos(a):.1f},{170 + r*math.sin(a):.1f}")
    inner = []
    for i in range(n * 2):
        r = 100 if i % 2 == 0 else 55
        a = math.radians(i * 180 / n + 5)
        inner.append(f"{170 + r*math.cos(a):.1f},{170 + r*math.sin(a):.1f}")
    return svg(340, 340, (f'<polygon points="{" ".join(pts)}" fill="url(#o)"/>'
                          f'<polygon points="{" ".join(inner)}" fill="#fff6a8"/><circle cx="170" cy="170" r="42" fill="#ffffff"/>'),
               rad("o", 170, 170, 160, [(0, "#ffe45a", None), (0.6, "#ff9a1a", None), (1, "#e8420f", None)]))

FILES["startBlast.svg"] = blast()

FILES["startSmoke.svg"] = svg(120, 100, (
    '<circle cx="40" cy="58" r="30" fill="#c7cbe0"/><circle cx="70" cy="45" r="34" fill="#dfe2f0"/>'
    '<circle cx="88" cy="66" r="24" fill="#b9bdd4"/><circle cx="58" cy="70" r="26" fill="#d2d6ea"/>'))

# ---- Psycho ----
def psycho_body():
    W, H = 280, 340
    d = lin("fur", 0, 60, 0, 320, [(0, "#f2b27a", None), (1, "#d9844a", None)])
    d += lin("coat", 0, 170, 0, 330, [(0, "#ffffff", None), (1, "#d6e0f5", None)])
    d += rad("lens", 0, 0, 26, [(0, "#bff4ff", None), (1, "#2e8fd1", None)])
    b = []
    # feet
    b.append('<ellipse cx="100" cy="328" rx="34" ry="13" fill="#e9a070" stroke="#6b3a1c" stroke-width="4"/>')
    b.append('<ellipse cx="180" cy="328" rx="34" ry="13" fill="#e9a070" stroke="#6b3a1c" stroke-width="4"/>')
    # body in its lab coat
    b.append('<path d="M60,318 C40,250 52,190 140,182 C228,190 240,250 220,318 Z" fill="url(#coat)" stroke="#4a5880" stroke-width="5"/>')
    b.append('<path d="M140,190 L118,250 L140,318 L162,250 Z" fill="#fbe3c4" stroke="#4a5880" stroke-width="3"/>')
    b.append('<path d="M104,192 L128,238 L140,200 Z M176,192 L152,238 L140,200 Z" fill="#ffffff" stroke="#4a5880" stroke-width="3"/>')
    b.append('<rect x="170" y="262" width="34" height="26" rx="5" fill="#e6ecfa" stroke="#4a5880" stroke-width="3"/>')
    b.append('<rect x="180" y="252" width="5" height="20" fill="#ff6f6f"/><rect x="189" y="250" width="5" height="22" fill="#4aa8ff"/>')
    # left arm resting
    b.append('<path d="M66,226 C44,250 44,282 62,296" fill="none" stroke="#4a5880" stroke-width="30" stroke-linecap="round"/>')
    b.append('<path d="M66,226 C44,250 44,282 62,296" fill="none" stroke="#f4f7ff" stroke-width="22" stroke-linecap="round"/>')
    b.append('<circle cx="64" cy="300" r="14" fill="#f2b27a" stroke="#6b3a1c" stroke-width="4"/>')
    # ears
    b.append('<circle cx="72" cy="62" r="26" fill="url(#fur)" stroke="#6b3a1c" stroke-width="5"/><circle cx="72" cy="62" r="13" fill="#ff9fb0"/>')
    b.append('<circle cx="208" cy="62" r="26" fill="url(#fur)" stroke="#6b3a1c" stroke-width="5"/><circle cx="208" cy="62" r="13" fill="#ff9fb0"/>')
    # wild white hair
    hair = "M70,90 "
    for i, (x, y) in enumerate([(52, 40), (86, 58), (92, 6), (120, 44), (140, -4), (160, 44), (188, 6), (194, 58), (228, 40), (210, 92)]):
        hair += f"L{x},{y + 8} "
    b.append(f'<path d="{hair} Z" fill="#ffffff" stroke="#8d99b8" stroke-width="4" stroke-linejoin="round"/>')
    # head
    b.append('<ellipse cx="140" cy="120" rx="90" ry="78" fill="url(#fur)" stroke="#6b3a1c" stroke-width="5"/>')
    b.append('<ellipse cx="140" cy="150" rx="58" ry="40" fill="#fbe3c4"/>')
    # goggles on the forehead
    b.append('<path d="M56,78 C90,60 190,60 224,78" fill="none" stroke="#3a3a48" stroke-width="8"/>')
    b.append('<circle cx="110" cy="72" r="24" fill="url(#lens)" stroke="#b8862c" stroke-width="7"/><circle cx="170" cy="72" r="24" fill="url(#lens)" stroke="#b8862c" stroke-width="7"/>')
    b.append('<ellipse cx="102" cy="64" rx="7" ry="5" fill="#ffffff" fill-opacity="0.8"/><ellipse cx="162" cy="64" rx="7" ry="5" fill="#ffffff" fill-opacity="0.8"/>')
    # cheeks, nose, grin and teeth
    b.append('<ellipse cx="84" cy="150" rx="17" ry="11" fill="#ff8fa0" fill-opacity="0.7"/><ellipse cx="196" cy="150" rx="17" ry="11" fill="#ff8fa0" fill-opacity="0.7"/>')
    b.append('<ellipse cx="140" cy="134" rx="11" ry="8" fill="#6b3a1c"/>')
    b.append('<path d="M106,154 C122,180 158,180 174,154" fill="#7a2a2a" stroke="#6b3a1c" stroke-width="5" stroke-linejoin="round"/>')
    b.append('<rect x="128" y="154" width="11" height="14" rx="2" fill="#ffffff" stroke="#6b3a1c" stroke-width="2"/><rect x="141" y="154" width="11" height="14" rx="2" fill="#ffffff" stroke="#6b3a1c" stroke-width="2"/>')
    b.append('<path d="M118,140 l-30,-4 M118,146 l-28,6 M162,140 l30,-4 M162,146 l28,6" stroke="#6b3a1c" stroke-width="3" stroke-linecap="round"/>')
    return svg(W, H, "\n".join(b), d)

FILES["startPsychoBody.svg"] = psycho_body()

FILES["startPsychoEyes.svg"] = svg(120, 56, (
    '<ellipse cx="30" cy="28" rx="22" ry="25" fill="#ffffff" stroke="#6b3a1c" stroke-width="4"/>'
    '<ellipse cx="90" cy="28" rx="22" ry="25" fill="#ffffff" stroke="#6b3a1c" stroke-width="4"/>'
    '<circle cx="36" cy="30" r="8" fill="#1a1a28"/><circle cx="84" cy="24" r="6" fill="#1a1a28"/>'
    '<circle cx="33" cy="27" r="3" fill="#ffffff"/><circle cx="82" cy="22" r="2" fill="#ffffff"/>'))

# The throwing arm: shoulder at (20, 20), paw at the end.
FILES["startPsychoArm.svg"] = svg(150, 50, (
    '<path d="M20,25 L118,25" stroke="#4a5880" stroke-width="32" stroke-linecap="round"/>'
    '<path d="M20,25 L118,25" stroke="#f4f7ff" stroke-width="24" stroke-linecap="round"/>'
    '<circle cx="128" cy="25" r="16" fill="#f2b27a" stroke="#6b3a1c" stroke-width="4"/>'))

FILES["startPsychoBubble.svg"] = svg(170, 150, (
    '<path d="M30,10 h110 a22,22 0 0 1 22,22 v56 a22,22 0 0 1 -22,22 h-60 l-52,34 l18,-34 h-16 a22,22 0 0 1 -22,-22 v-56 a22,22 0 0 1 22,-22 z" fill="#ffffff" stroke="#2a3a70" stroke-width="5" stroke-linejoin="round"/>'
    '<path d="M92,22 L64,66 L84,66 L70,100 L112,52 L90,52 L104,22 Z" fill="#ffd23a" stroke="#b86b00" stroke-width="4" stroke-linejoin="round"/>'
    '<path d="M126,26 l0,48" stroke="#e8420f" stroke-width="12" stroke-linecap="round"/><circle cx="126" cy="92" r="7" fill="#e8420f"/>'))

# ---- Loading bar: a glass tube of melted cheese ----
FILES["startTube.svg"] = svg(560, 80, (
    '<rect x="6" y="6" width="548" height="68" rx="34" fill="#0d1738" fill-opacity="0.65" stroke="#bfe9ff" stroke-width="6"/>'),
    "")
FILES["startTubeShine.svg"] = svg(560, 80, (
    '<rect x="30" y="16" width="500" height="12" rx="6" fill="#ffffff" fill-opacity="0.45"/>'
    '<rect x="6" y="6" width="548" height="68" rx="34" fill="none" stroke="#e8fbff" stroke-width="4" stroke-opacity="0.8"/>'))

def dots():
    s = []
    for i in range(8):
        a = math.radians(i * 45 - 90)
        s.append(f'<circle cx="{50 + 36*math.cos(a):.1f}" cy="{50 + 36*math.sin(a):.1f}" r="{5 + i*0.9:.1f}" fill="#ffd23a" fill-opacity="{0.25 + i*0.1:.2f}"/>')
    return svg(100, 100, "".join(s))

FILES["startConnecting.svg"] = dots()

# ---- Buttons ----
def pill(name, w, h, top, bottom, edge, hilite=0.45):
    d = lin("g", 0, 0, 0, h, [(0, top, None), (1, bottom, None)])
    r = h / 2
    body = (f'<rect x="4" y="10" width="{w-8}" height="{h-10}" rx="{r-4}" fill="#000" fill-opacity="0.3"/>'
            f'<rect x="4" y="4" width="{w-8}" height="{h-12}" rx="{r-6}" fill="url(#g)" stroke="{edge}" stroke-width="6"/>'
            f'<rect x="{r*0.7:.0f}" y="12" width="{w-r*1.4:.0f}" height="{(h-12)*0.28:.0f}" rx="{(h-12)*0.14:.0f}" fill="#ffffff" fill-opacity="{hilite}"/>')
    FILES[name] = svg(w, h, body, d)

pill("startBtnPlay.svg", 380, 140, "#ffe066", "#ff8a1a", "#8a3d00")
pill("startBtnConnect.svg", 400, 100, "#7cc8ff", "#2a6fe0", "#12357a")
pill("popupBtnGreen.svg", 280, 100, "#a8f060", "#3fa21f", "#1d5a0a")
pill("popupBtnRed.svg", 280, 100, "#ff9080", "#d83a2e", "#6e1410")
pill("popupBtnBlue.svg", 280, 100, "#7cc8ff", "#2a6fe0", "#12357a")
pill("popupBtnLang.svg", 470, 92, "#f4f8ff", "#b9cff5", "#3a5aa6", 0.6)
pill("popupBtnLangOn.svg", 470, 92, "#fff3a0", "#ffc23a", "#8a4d00", 0.6)

FILES["popupCheckmark.svg"] = svg(64, 64, (
    '<circle cx="32" cy="32" r="28" fill="#3fa21f" stroke="#1d5a0a" stroke-width="4"/>'
    '<path d="M18,33 L28,44 L47,22" fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>'))

FILES["popupBtnClose.svg"] = svg(88, 88, (
    '<circle cx="44" cy="48" r="38" fill="#000" fill-opacity="0.3"/>'
    '<circle cx="44" cy="42" r="38" fill="url(#c)" stroke="#6e1410" stroke-width="5"/>'
    '<path d="M30,28 L58,56 M58,28 L30,56" stroke="#ffffff" stroke-width="10" stroke-linecap="round"/>'),
    lin("c", 0, 4, 0, 80, [(0, "#ff9080", None), (1, "#d83a2e", None)]))

def gear():
    pts = []
    for i in range(16):
        r = 34 if i % 2 == 0 else 25
        a = math.radians(i * 22.5)
        pts.append(f"{56 + r*math.cos(a):.1f},{52 + r*math.sin(a):.1f}")
    return svg(112, 112, (
        '<circle cx="56" cy="60" r="50" fill="#000" fill-opacity="0.3"/>'
        '<circle cx="56" cy="54" r="50" fill="url(#o)" stroke="#26165e" stroke-width="5"/>'
        f'<polygon points="{" ".join(pts)}" fill="#ffffff" stroke="#3a2a80" stroke-width="3" stroke-linejoin="round"/>'
        '<circle cx="56" cy="52" r="11" fill="#6a4fd8"/>'),
        lin("o", 0, 4, 0, 104, [(0, "#a58cff", None), (1, "#5a3cc8", None)]))

FILES["startBtnOptions.svg"] = gear()

FILES["startBadge.svg"] = svg(56, 56, '<circle cx="28" cy="28" r="25" fill="#ff3b3b" stroke="#ffffff" stroke-width="4"/>')

# ---- Popup panels ----
def panel(name, w, h):
    d = lin("p", 0, 0, 0, h, [(0, "#4a82e6", None), (1, "#2a4ea8", None)])
    body = (f'<rect x="8" y="16" width="{w-16}" height="{h-18}" rx="46" fill="#000" fill-opacity="0.35"/>'
            f'<rect x="8" y="8" width="{w-16}" height="{h-20}" rx="46" fill="url(#p)" stroke="#0f2158" stroke-width="8"/>'
            f'<rect x="30" y="30" width="{w-60}" height="{h-64}" rx="32" fill="#ffffff" fill-opacity="0.07" stroke="#bfe0ff" stroke-opacity="0.5" stroke-width="3"/>'
            f'<rect x="60" y="26" width="{w-120}" height="14" rx="7" fill="#ffffff" fill-opacity="0.3"/>')
    FILES[name] = svg(w, h, body, d)

panel("popupPanelTall.svg", 620, 880)
panel("popupPanel.svg", 620, 580)

FILES["popupRibbon.svg"] = svg(560, 120, (
    '<path d="M10,40 L70,30 L70,100 L10,110 L36,72 Z" fill="#c9781a" stroke="#6b3a00" stroke-width="4" stroke-linejoin="round"/>'
    '<path d="M550,40 L490,30 L490,100 L550,110 L524,72 Z" fill="#c9781a" stroke="#6b3a00" stroke-width="4" stroke-linejoin="round"/>'
    '<path d="M60,14 Q280,-6 500,14 L500,92 Q280,72 60,92 Z" fill="url(#r)" stroke="#6b3a00" stroke-width="5" stroke-linejoin="round"/>'),
    lin("r", 0, 0, 0, 100, [(0, "#ffe066", None), (1, "#ff9a1a", None)]))

def quit_hamster():
    d = lin("fur", 0, 0, 0, 170, [(0, "#f2b27a", None), (1, "#d9844a", None)])
    return svg(220, 180, (
        '<circle cx="52" cy="40" r="22" fill="url(#fur)" stroke="#6b3a1c" stroke-width="5"/><circle cx="52" cy="40" r="11" fill="#ff9fb0"/>'
        '<circle cx="168" cy="40" r="22" fill="url(#fur)" stroke="#6b3a1c" stroke-width="5"/><circle cx="168" cy="40" r="11" fill="#ff9fb0"/>'
        '<ellipse cx="110" cy="100" rx="88" ry="74" fill="url(#fur)" stroke="#6b3a1c" stroke-width="5"/>'
        '<ellipse cx="110" cy="128" rx="56" ry="40" fill="#fbe3c4"/>'
        '<path d="M62,84 q18,0 32,-12" fill="none" stroke="#6b3a1c" stroke-width="6" stroke-linecap="round"/>'
        '<path d="M126,72 q14,12 32,12" fill="none" stroke="#6b3a1c" stroke-width="6" stroke-linecap="round"/>'
        '<ellipse cx="78" cy="96" rx="9" ry="11" fill="#1a1a28"/><ellipse cx="142" cy="96" rx="9" ry="11" fill="#1a1a28"/>'
        '<path d="M150,108 q10,18 0,26 q-10,-8 0,-26 z" fill="#6fd0ff" stroke="#2a7fc0" stroke-width="2"/>'
        '<ellipse cx="110" cy="118" rx="10" ry="7" fill="#6b3a1c"/>'
        '<path d="M90,146 q20,-14 40,0" fill="none" stroke="#6b3a1c" stroke-width="5" stroke-linecap="round"/>'),
        d)

FILES["popupQuitHamster.svg"] = quit_hamster()

FILES["popupGlobe.svg"] = svg(90, 90, (
    '<circle cx="45" cy="45" r="38" fill="#6fd0ff" stroke="#12357a" stroke-width="5"/>'
    '<path d="M22,30 q12,-6 20,4 q6,10 -4,16 q-10,4 -8,14 q-10,-8 -12,-20 z M54,20 q14,4 20,18 q-10,2 -14,12 q-8,-6 -10,-16 q4,-8 4,-14 z M52,62 q10,-4 18,2 q-4,10 -14,14 q-6,-8 -4,-16 z" fill="#6ed46a" stroke="#2a7a2a" stroke-width="2"/>'
    '<ellipse cx="45" cy="45" rx="38" ry="14" fill="none" stroke="#ffffff" stroke-opacity="0.5" stroke-width="2"/>'))

# ---- The splash ----
def cat(mouth_open=False):
    d = lin("fur", 0, 20, 0, 300, [(0, "#ffb35c", None), (1, "#ef7d24", None)])
    mouth = ('<path d="M132,206 q18,34 36,0 z" fill="#7a2a2a" stroke="#5a2a10" stroke-width="5" stroke-linejoin="round"/><ellipse cx="150" cy="222" rx="9" ry="6" fill="#ff7a8a"/>'
             if mouth_open else
             '<path d="M128,204 q11,12 22,0 q11,12 22,0" fill="none" stroke="#5a2a10" stroke-width="6" stroke-linecap="round"/>')
    eyes = ('<path d="M92,150 q16,-14 32,0" fill="none" stroke="#2a1a10" stroke-width="8" stroke-linecap="round"/><path d="M176,150 q16,-14 32,0" fill="none" stroke="#2a1a10" stroke-width="8" stroke-linecap="round"/>'
            if mouth_open else
            '<ellipse cx="108" cy="148" rx="18" ry="22" fill="#2a1a10"/><ellipse cx="192" cy="148" rx="18" ry="22" fill="#2a1a10"/><circle cx="114" cy="140" r="6" fill="#fff"/><circle cx="198" cy="140" r="6" fill="#fff"/>')
    return svg(300, 280, (
        '<path d="M40,120 L52,14 L126,70 Z" fill="url(#fur)" stroke="#5a2a10" stroke-width="7" stroke-linejoin="round"/>'
        '<path d="M260,120 L248,14 L174,70 Z" fill="url(#fur)" stroke="#5a2a10" stroke-width="7" stroke-linejoin="round"/>'
        '<path d="M62,96 L66,46 L104,74 Z M238,96 L234,46 L196,74 Z" fill="#ffb7c0"/>'
        '<ellipse cx="150" cy="160" rx="124" ry="108" fill="url(#fur)" stroke="#5a2a10" stroke-width="7"/>'
        '<path d="M150,62 l-10,30 l20,0 z M110,70 l-4,24 l14,-4 z M190,70 l4,24 l-14,-4 z" fill="#d9661a"/>'
        '<ellipse cx="150" cy="206" rx="64" ry="46" fill="#fff0dc"/>'
        + eyes +
        '<path d="M140,184 h20 l-10,12 z" fill="#ff7a8a" stroke="#5a2a10" stroke-width="3" stroke-linejoin="round"/>'
        + mouth +
        '<path d="M86,194 l-60,-8 M86,204 l-58,8 M214,194 l60,-8 M214,204 l58,8" stroke="#5a2a10" stroke-width="4" stroke-linecap="round"/>'), d)

FILES["splashCat.svg"] = cat(False)
FILES["splashCatMeow.svg"] = cat(True)

FILES["splashNotes.svg"] = svg(160, 120, (
    '<path d="M30,90 v-60 l40,-12 v58" fill="none" stroke="#ff7a1a" stroke-width="7" stroke-linejoin="round"/>'
    '<ellipse cx="22" cy="92" rx="13" ry="10" fill="#ff7a1a"/><ellipse cx="62" cy="78" rx="13" ry="10" fill="#ff7a1a"/>'
    '<path d="M118,70 v-52 q10,8 22,12" fill="none" stroke="#e8420f" stroke-width="7" stroke-linecap="round"/>'
    '<ellipse cx="110" cy="72" rx="13" ry="10" fill="#e8420f"/>'))

FILES["splashWordmark.svg"] = svg(640, 140, (
    '<text x="320" y="112" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" font-size="104" fill="#5a2a10" fill-opacity="0.25" dy="6">Orvantis</text>'
    '<text x="320" y="106" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" font-size="104" fill="url(#w)" stroke="#5a2a10" stroke-width="4" stroke-linejoin="round">Orvantis</text>'),
    lin("w", 0, 20, 0, 120, [(0, "#ff9a3a", None), (1, "#c9480f", None)]))

def rays():
    s = []
    for i in range(16):
        a0 = math.radians(i * 22.5 - 5); a1 = math.radians(i * 22.5 + 5)
        s.append(f'<path d="M500,500 L{500+700*math.cos(a0):.1f},{500+700*math.sin(a0):.1f} L{500+700*math.cos(a1):.1f},{500+700*math.sin(a1):.1f} Z" fill="#ffffff"/>')
    return svg(1000, 1000, "".join(s))

FILES["splashRays.svg"] = rays()

FILES["splashBackground.svg"] = svg(1600, 1280, '<rect width="1600" height="1280" fill="url(#b)"/>',
                                   rad("b", 800, 560, 900, [(0, "#FFF8EA", None), (1, "#FFC58A", None)]))
