# Writes the built-in art (assets/builtin: symbols.json and the SVG files): python3 assets/artsource/builtin_art.py assets/builtin
import json, math, os, sys
sys.path.insert(0, os.path.dirname(__file__))
import builtin_svgs as svgs

OUT = sys.argv[1]
classes = []

def add(c):
    classes.append(c)
    return c

def graphic(name, file, reg):
    return add({"name": name, "graphic": file, "registration": list(reg)})

def wrap(name, gname, reg=None):
    """A clip holding one graphic (parts of the logo must be containers)."""
    return add({"name": name, "children": [{"name": "art", "class": gname}]})

def text(name, font, size, w, h, x, y, color="#FFFFFF", align="center", multiline=False, bold=False, value=""):
    t = {"text": value, "font": font, "size": size, "align": align, "color": color, "width": w, "height": h}
    if bold: t["bold"] = True
    if multiline: t.update({"multiline": True, "wordWrap": True})
    return {"name": name, "x": x, "y": y, "text": t}

def label_clip(name, field, font, size, w, h, dy=0, color="#FFFFFF"):
    return add({"name": name, "children": [text(field, font, size, w, h, -w / 2, -h / 2 + dy, color=color)]})

NOTINT = {"color": "#000000", "amount": 0}
BUTTON_KEYS = [
    {"frame": 1, "scaleX": 1, "scaleY": 1, "tint": NOTINT},
    {"frame": 2, "scaleX": 1.05, "scaleY": 1.05, "tint": {"color": "#FFFFFF", "amount": 0.14}},
    {"frame": 3, "scaleX": 0.94, "scaleY": 0.94, "tint": {"color": "#000000", "amount": 0.12}},
    {"frame": 4, "scaleX": 1, "scaleY": 1, "tint": {"color": "#7F7F8F", "amount": 0.6}},
]
STATES = {"up": 1, "over": 2, "on": 3, "disabled": 4}

def button(name, bg, label=None, extra=()):
    children = [{"name": "bg", "class": bg, "keys": BUTTON_KEYS}]
    if label:
        children.append({"name": "btnName", "class": label, "keys": [dict(k) for k in BUTTON_KEYS]})
    children.extend(extra)
    return add({"name": name, "frames": 4, "labels": STATES, "actions": {"1": ["stop"]}, "children": children})

# ---- Graphics ----
G = {
    "startScreenBackground": ("startScreenBackground.svg", (400, 0)),
    "startLogoWordmark": ("startLogoWordmark.svg", (370, 125)),
    "startLogoGlow": ("startLogoGlow.svg", (410, 190)),
    "startSparkle": ("startSparkle.svg", (24, 24)),
    "startBomb": ("startBomb.svg", (58, 80)),
    "startSpark": ("startSpark.svg", (24, 24)),
    "startBlast": ("startBlast.svg", (170, 170)),
    "startSmoke": ("startSmoke.svg", (60, 50)),
    "startPsychoBody": ("startPsychoBody.svg", (140, 340)),
    "startPsychoEyes": ("startPsychoEyes.svg", (60, 28)),
    "startPsychoArm": ("startPsychoArm.svg", (20, 25)),
    "startPsychoBubble": ("startPsychoBubble.svg", (28, 144)),
    "startTube": ("startTube.svg", (280, 40)),
    "startTubeShine": ("startTubeShine.svg", (280, 40)),
    "startConnecting": ("startConnecting.svg", (50, 50)),
    "startBtnPlay": ("startBtnPlay.svg", (190, 70)),
    "startBtnConnect": ("startBtnConnect.svg", (200, 50)),
    "startBtnOptions": ("startBtnOptions.svg", (56, 56)),
    "startBadge": ("startBadge.svg", (28, 28)),
    "popupBtnGreen": ("popupBtnGreen.svg", (140, 50)),
    "popupBtnRed": ("popupBtnRed.svg", (140, 50)),
    "popupBtnBlue": ("popupBtnBlue.svg", (140, 50)),
    "popupBtnLang": ("popupBtnLang.svg", (235, 46)),
    "popupBtnLangOn": ("popupBtnLangOn.svg", (235, 46)),
    "popupCheckmark": ("popupCheckmark.svg", (32, 32)),
    "popupBtnClose": ("popupBtnClose.svg", (44, 44)),
    "popupPanelTall": ("popupPanelTall.svg", (310, 440)),
    "popupPanel": ("popupPanel.svg", (310, 290)),
    "popupRibbon": ("popupRibbon.svg", (280, 60)),
    "popupQuitHamster": ("popupQuitHamster.svg", (110, 90)),
    "splashCat": ("splashCat.svg", (150, 160)),
    "splashCatMeow": ("splashCatMeow.svg", (150, 160)),
    "splashNotes": ("splashNotes.svg", (80, 60)),
    "splashWordmark": ("splashWordmark.svg", (320, 70)),
    "splashRays": ("splashRays.svg", (500, 500)),
    "splashBackground": ("splashBackground.svg", (400, 0)),
}
for name, (file, reg) in G.items():
    graphic(name, file, reg)

# ---- Sounds compiled into the game ----
for s in ["sfx_btnTapped01", "musicMenu", "splashMusic", "soundSplashShort", "sfx_fuseBurn", "sfx_ballBlast"]:
    add({"name": s, "sound": s + ".wav"})

# ---- Popup animations and the appear animation ----
WIDE = [-1200, -400, 3200, 2100]

def popup_anim(name, start, end):
    add({"name": name, "frames": 24, "labels": {"start": 1, "shown": 12, "hide": 13},
         "actions": {"12": ["stop"], "24": ["stop"]},
         "children": [
             {"name": "shade", "shape": [{"rect": WIDE, "fill": "#070b1f"}],
              "keys": [{"frame": 1, "alpha": 0, "ease": "quadOut"}, {"frame": 10, "alpha": 0.7},
                       {"frame": 13, "alpha": 0.7, "ease": "quadIn"}, {"frame": 24, "alpha": 0}]},
             {"name": "popupScreenContainer", "keys": start + end},
             {"name": "blocker", "shape": [{"rect": WIDE, "fill": {"color": "#000000", "alpha": 0}}]}]})

popup_anim("popupScreenAnim_center",
           [{"frame": 1, "x": 400, "y": 640, "scaleX": 0.4, "scaleY": 0.4, "alpha": 0, "ease": "backOut"},
            {"frame": 12, "scaleX": 1, "scaleY": 1, "alpha": 1}],
           [{"frame": 13, "ease": "quadIn"}, {"frame": 22, "scaleX": 0.55, "scaleY": 0.55, "alpha": 0}])
popup_anim("popupScreenAnim_top",
           [{"frame": 1, "x": 400, "y": -700, "ease": "backOut"}, {"frame": 12, "y": 640}],
           [{"frame": 13, "ease": "quadIn"}, {"frame": 24, "y": -700}])
popup_anim("popupScreenAnim_bottom",
           [{"frame": 1, "x": 400, "y": 2000, "ease": "backOut"}, {"frame": 12, "y": 640}],
           [{"frame": 13, "ease": "quadIn"}, {"frame": 24, "y": 2000}])

add({"name": "btnContainer_anim", "frames": 14, "labels": {"appear_start": 2, "appear_end": 14},
     "actions": {"1": ["stop"], "14": ["stop"]},
     "children": [{"name": "btnContainer", "keys": [
         {"frame": 1, "scaleX": 0, "scaleY": 0, "alpha": 0},
         {"frame": 2, "scaleX": 0.2, "scaleY": 0.2, "alpha": 0, "ease": "quadOut"},
         {"frame": 10, "scaleX": 1.12, "scaleY": 1.12, "alpha": 1, "ease": "quadInOut"},
         {"frame": 14, "scaleX": 1, "scaleY": 1}]}]})

# ---- Buttons ----
label_clip("startBtnNamePlay", "btnTextPlay", "Fry Pro", 66, 340, 84, -4)
label_clip("startBtnNameConnect", "btnTextConnect", "Fry Pro", 50, 360, 64, -4)
label_clip("popupBtnNameOk", "ok", "Fry Pro", 50, 264, 64, -4)
label_clip("popupBtnNameQuit", "btnTextQuit", "Fry Pro", 50, 240, 64, -4)
label_clip("popupBtnNameNotNow", "btnTextNotNow", "Fry Pro", 38, 250, 52, -4)
label_clip("popupBtnNameRetry", "btnTextRetry", "Fry Pro", 38, 250, 52, -4)
button("startBtnPlayClip", "startBtnPlay", "startBtnNamePlay")
button("startBtnConnectClip", "startBtnConnect", "startBtnNameConnect")
button("startBtnOptionsClip", "startBtnOptions")
button("popupBtnOkClip", "popupBtnGreen", "popupBtnNameOk")
button("popupBtnQuitClip", "popupBtnRed", "popupBtnNameQuit")
button("popupBtnNotNowClip", "popupBtnGreen", "popupBtnNameNotNow")
button("popupBtnRetryClip", "popupBtnBlue", "popupBtnNameRetry")
button("popupBtnCloseClip", "popupBtnClose")
wrap("popupCheckmarkClip", "popupCheckmark")

# Both backgrounds span every frame (parts that come and go would cover the text put in later).
LANG_KEYS_UP = [dict(k, alpha=1) for k in BUTTON_KEYS[:4]] + [dict(k, frame=k["frame"] + 4, alpha=0) for k in BUTTON_KEYS[:3]]
LANG_KEYS_ON = [dict(k, alpha=0) for k in BUTTON_KEYS[:4]] + [dict(k, frame=k["frame"] + 4, alpha=1) for k in BUTTON_KEYS[:3]]
def lang_button(code, field):
    add({"name": "popupBtnLang_" + code, "frames": 7,
         "labels": {"up": 1, "over": 2, "on": 3, "disabled": 4, "off_up": 5, "off_over": 6, "off_on": 7},
         "actions": {"1": ["stop"]},
         "children": [
             {"name": "bg", "class": "popupBtnLang", "keys": LANG_KEYS_UP},
             {"name": "bgOn", "class": "popupBtnLangOn", "keys": LANG_KEYS_ON},
             # Centred on the button: a line keeps its trailing blank, so the box sits half a blank right.
             text(field, "Fry Pro", 40, 330, 56, -158, -30, color="#1D3570", align="center"),
             {"name": "checkmark", "class": "popupCheckmarkClip", "x": 180, "y": 0}]})

for code, field in [("eng", "langEnglish"), ("pt", "langPortugues"), ("es", "langEspanol"), ("ua", "langUkrainian"), ("rus", "langRussian")]:
    lang_button(code, field)

# ---- The language popup ----
add({"name": "languageSelectScreenClip", "children": [
    {"name": "panel", "class": "popupPanelTall"},
    {"name": "ribbon", "class": "popupRibbon", "x": 0, "y": -392},
    text("titleTextLanguage", "Fry Pro", 50, 400, 64, -200, -426),
    {"name": "btnEng", "class": "popupBtnLang_eng", "x": 0, "y": -250},
    {"name": "btnPt", "class": "popupBtnLang_pt", "x": 0, "y": -135},
    {"name": "btnEs", "class": "popupBtnLang_es", "x": 0, "y": -20},
    {"name": "btnUa", "class": "popupBtnLang_ua", "x": 0, "y": 95},
    {"name": "btnRus", "class": "popupBtnLang_rus", "x": 0, "y": 210},
    {"name": "okButton", "class": "popupBtnOkClip", "x": 0, "y": 340},
    {"name": "btnClose", "class": "popupBtnCloseClip", "x": 262, "y": -402}]})

# ---- The quit confirmation ----
add({"name": "confirmExitScreenClip", "children": [
    {"name": "panel", "class": "popupPanel"},
    {"name": "hamster", "class": "popupQuitHamster", "x": 0, "y": -168},
    text("confirmExitPopupTitle", "Fry Pro", 50, 520, 140, -260, -66, multiline=True),
    {"name": "okButton", "class": "popupBtnQuitClip", "x": -140, "y": 172},
    {"name": "noButton", "class": "popupBtnNotNowClip", "x": 140, "y": 172}]})

# ---- The start screen's error panel ----
add({"name": "startErrorPanel", "children": [
    {"name": "dim", "shape": [{"rect": [-1200, -900, 2400, 1800], "fill": {"color": "#070b1f", "alpha": 0.6}}]},
    {"name": "panel", "class": "popupPanel"},
    text("loadErrorTitle", "Fry Pro", 66, 520, 84, -260, -252, color="#FFE066"),
    text("loadErrorText", "Tekton Pro", 40, 500, 200, -250, -140, multiline=True),
    text("initErrorText", "Tekton Pro", 40, 500, 200, -250, -140, multiline=True),
    {"name": "btnRetry", "class": "popupBtnRetryClip", "x": -140, "y": 172},
    {"name": "btnQuit", "class": "popupBtnQuitClip", "x": 140, "y": 172}]})

# ---- Loading bar and the connecting animation ----
label_clip("startLoadingTextClip", "loadingText", "Fry Pro", 38, 500, 52)
add({"name": "startLoadingBar", "frames": 101, "labels": {"start": 1, "end": 101}, "actions": {"1": ["stop"]},
     "children": [
         {"name": "tube", "class": "startTube"},
         {"name": "fill", "shape": [{"roundRect": [0, -24, 528, 48, 46],
                                      "fill": {"linear": [0, -24, 0, 24], "stops": [[0, "#FFF0A0"], [0.5, "#FFC83A"], [1, "#F08A0A"]]}}],
          "keys": [{"frame": 1, "x": -264, "scaleX": 0.03, "ease": "linear"}, {"frame": 101, "x": -264, "scaleX": 1}]},
         {"name": "shine", "class": "startTubeShine"},
         {"name": "loadingTextClip", "class": "startLoadingTextClip", "x": 0, "y": -74}]})

add({"name": "startConnectionAnim", "frames": 48, "children": [
    {"name": "dots", "class": "startConnecting", "keys": [{"frame": 1 + i * 6, "rotation": i * 45} for i in range(8)]}]})

add({"name": "startCounterBadge", "children": [
    {"name": "badge", "class": "startBadge"},
    text("counterText", "Fry Pro", 30, 50, 40, -25, -21)]})

# ---- Psycho ----
def ease_out(t): return 1 - (1 - t) * (1 - t)
def ease_in(t): return t * t
def ease_io(t): return 2 * t * t if t < 0.5 else 1 - 2 * (1 - t) * (1 - t)
def seg(f, a, b, va, vb, e=lambda t: t):
    t = (f - a) / (b - a)
    return va + (vb - va) * e(min(1, max(0, t)))

PSYCHO_FRAMES = 150
SHOULDER = (74, -135)
ARM = 135  # shoulder to the bomb in the paw

def figure_dy(f):
    if f <= 1: return 170
    if f <= 12: return seg(f, 2, 12, 170, -24, ease_out)
    if f <= 16: return seg(f, 12, 16, -24, 0, ease_io)
    if f < 35: return 0
    if f <= 95: return -7 * math.sin(math.pi * (f - 35) / 60)
    if f <= 104: return seg(f, 95, 104, 0, -30, ease_out)
    if f <= 112: return seg(f, 104, 112, -30, 0, ease_in)
    if f <= 118: return seg(f, 112, 118, 0, -14, ease_out)
    if f <= 124: return seg(f, 118, 124, -14, 0, ease_in)
    return 0

def figure_alpha(f):
    if f <= 1: return 0
    return min(1, (f - 1) / 5)

def arm_angle(f):
    if f <= 16: return -60
    if f <= 26: return seg(f, 16, 26, -60, 18, ease_io)
    if f <= 29: return seg(f, 26, 29, 18, -150, ease_in)
    if f <= 37: return seg(f, 29, 37, -150, 70, ease_out)
    if f < 96: return 70 + 4 * math.sin(math.pi * (f - 37) / 30)
    if f <= 102: return seg(f, 96, 102, 70, -30, ease_out)
    if f <= 138: return -30 + 18 * math.sin(math.pi * (f - 102) / 6)
    if f <= 146: return seg(f, 138, 146, -30, 70, ease_io)
    return 70

def paw(f):
    a = math.radians(arm_angle(f))
    return SHOULDER[0] + ARM * math.cos(a), SHOULDER[1] + figure_dy(f) + ARM * math.sin(a)

def bubble_state(f):
    if f < 96 or f > 148: return 0, 0.3
    if f <= 103: return seg(f, 96, 103, 0, 1), seg(f, 96, 103, 0.3, 1, lambda t: 1 + 2.7 * (t - 1) ** 3 + 1.7 * (t - 1) ** 2)
    if f <= 140: return 1, 1
    return seg(f, 140, 148, 1, 0), 1

def r(v): return round(v, 2)

keys = {n: [] for n in ("shadow", "body", "eyes", "arm", "handBomb", "bubble")}
for f in range(1, PSYCHO_FRAMES + 1):
    dy, al = figure_dy(f), figure_alpha(f)
    keys["shadow"].append({"frame": f, "x": 0, "y": -2, "alpha": r(al * 0.3), "scaleX": r(1 - max(0, -dy) / 120), "scaleY": 1})
    keys["body"].append({"frame": f, "x": 0, "y": r(dy), "alpha": r(al)})
    keys["eyes"].append({"frame": f, "x": 0, "y": r(-222 + dy), "alpha": r(al)})
    keys["arm"].append({"frame": f, "x": SHOULDER[0], "y": r(SHOULDER[1] + dy), "rotation": r(arm_angle(f)), "alpha": r(al)})
    px, py = paw(f)
    keys["handBomb"].append({"frame": f, "x": r(px), "y": r(py), "rotation": r(arm_angle(f) + 60), "scaleX": 0.9, "scaleY": 0.9,
                             "alpha": r(al if f < 28 else 0)})
    ba, bs = bubble_state(f)
    keys["bubble"].append({"frame": f, "x": 56, "y": r(-330 + dy), "alpha": r(ba), "scaleX": r(bs), "scaleY": r(bs)})

add({"name": "startPsychoEyesClip", "frames": 150, "children": [
    {"name": "eyes", "class": "startPsychoEyes", "keys": [
        {"frame": 1, "scaleY": 1}, {"frame": 138, "scaleY": 1, "ease": "quadIn"}, {"frame": 141, "scaleY": 0.1, "ease": "quadOut"},
        {"frame": 144, "scaleY": 1}]}]})

add({"name": "startPsycho", "frames": PSYCHO_FRAMES,
     "labels": {"appear": 2, "bomb_out": 28, "idle": 35, "idle_end": 95, "phrase0": 96},
     "actions": {"1": ["stop"], str(PSYCHO_FRAMES): ["gotoAndPlay idle_end"]},
     "children": [
         {"name": "shadow", "shape": [{"ellipse": [-110, -14, 220, 28], "fill": "#000000"}], "keys": keys["shadow"]},
         {"name": "arm", "class": "startPsychoArm", "keys": keys["arm"]},
         {"name": "body", "class": "startPsychoBody", "keys": keys["body"]},
         {"name": "eyes", "class": "startPsychoEyesClip", "keys": keys["eyes"]},
         {"name": "handBomb", "class": "startBomb", "keys": keys["handBomb"]},
         {"name": "bubble", "class": "startPsychoBubble", "keys": keys["bubble"]}]})

# ---- The logo ----
PSYCHO_AT = (160, 500)
REST = (40, -72)

add({"name": "startSparkClip", "frames": 12, "children": [
    {"name": "spark", "class": "startSpark", "keys": [
        {"frame": 1, "scaleX": 0.7, "scaleY": 0.7, "rotation": 0, "ease": "sineInOut"},
        {"frame": 6, "scaleX": 1.25, "scaleY": 1.25, "rotation": 20, "ease": "sineInOut"},
        {"frame": 12, "scaleX": 0.7, "scaleY": 0.7, "rotation": 0}]}]})
add({"name": "startBombClip", "children": [
    {"name": "body", "class": "startBomb"},
    {"name": "spark", "class": "startSparkClip", "x": 46, "y": -62}]})
for n in ("startLogoGlow", "startLogoWordmark", "startSparkle", "startBlast", "startSmoke"):
    wrap(n + "Clip", n)

LOGO_FRAMES = 120
px, py = paw(28)
start = (PSYCHO_AT[0] + px, PSYCHO_AT[1] + py)
bomb = [{"frame": 1, "x": r(start[0]), "y": r(start[1]), "alpha": 0}]
for f in range(46, 71):
    t = (f - 46) / 24
    x = start[0] + (REST[0] - start[0]) * t
    y = start[1] + (REST[1] - start[1]) * t - 300 * 4 * t * (1 - t)
    bomb.append({"frame": f, "x": r(x), "y": r(y), "rotation": r(-360 * ease_out(t)), "alpha": 1, "scaleX": 1, "scaleY": 1})
bomb += [
    {"frame": 71, "x": REST[0], "y": REST[1] + 8, "scaleX": 1.18, "scaleY": 0.8, "rotation": 0, "ease": "quadOut"},
    {"frame": 78, "y": REST[1], "scaleX": 1, "scaleY": 1},
    {"frame": 81, "scaleX": 1, "scaleY": 1, "tint": NOTINT},
    {"frame": 82, "scaleX": 1.12, "scaleY": 1.12, "tint": {"color": "#FFFFFF", "amount": 0.18}},
    {"frame": 83, "scaleX": 0.92, "scaleY": 0.92, "tint": NOTINT},
    {"frame": 84, "scaleX": 1, "scaleY": 1},
    {"frame": 85, "scaleX": 1.15, "scaleY": 1.15, "tint": {"color": "#FF6A00", "amount": 0.4}, "ease": "quadOut"},
    {"frame": 88, "scaleX": 1.5, "scaleY": 1.5, "alpha": 0},
    {"frame": 120, "alpha": 0, "tint": NOTINT}]

wordmark = [
    {"frame": 1, "scaleX": 0.2, "scaleY": 0.2, "alpha": 0, "ease": "backOut"},
    {"frame": 26, "scaleX": 1, "scaleY": 1, "alpha": 1},
    {"frame": 70, "ease": "quadOut"},
    {"frame": 72, "scaleX": 1.03, "scaleY": 0.95, "ease": "quadOut"},
    {"frame": 78, "scaleX": 1, "scaleY": 1},
    {"frame": 85, "x": -14, "ease": "linear"}, {"frame": 87, "x": 14, "ease": "linear"},
    {"frame": 89, "x": -10, "ease": "linear"}, {"frame": 91, "x": 8, "ease": "linear"},
    {"frame": 93, "x": -4, "ease": "linear"}, {"frame": 96, "x": 0}]
glow = [
    {"frame": 1, "alpha": 0, "scaleX": 0.4, "scaleY": 0.4, "ease": "quadOut"},
    {"frame": 24, "alpha": 1, "scaleX": 1, "scaleY": 1},
    {"frame": 85, "scaleX": 1.3, "scaleY": 1.3, "tint": {"color": "#FFFFFF", "amount": 0.6}, "ease": "quadOut"},
    {"frame": 104, "scaleX": 1, "scaleY": 1, "tint": NOTINT}]

def sparkle(name, x, y, f0):
    return {"name": name, "class": "startSparkleClip", "keys": [
        {"frame": 1, "x": x, "y": y, "alpha": 0, "scaleX": 0.3, "scaleY": 0.3},
        {"frame": f0, "alpha": 0, "scaleX": 0.3, "scaleY": 0.3, "ease": "quadOut"},
        {"frame": f0 + 7, "alpha": 1, "scaleX": 1.3, "scaleY": 1.3, "rotation": 45, "ease": "quadIn"},
        {"frame": f0 + 16, "alpha": 0, "scaleX": 0.4, "scaleY": 0.4, "rotation": 90}]}

def smoke(name, dx, dy, s):
    return {"name": name, "class": "startSmokeClip", "keys": [
        {"frame": 1, "x": REST[0] + dx, "y": REST[1] + dy, "alpha": 0},
        {"frame": 87, "alpha": 0, "scaleX": 0.4 * s, "scaleY": 0.4 * s, "ease": "quadOut"},
        {"frame": 92, "alpha": 0.9, "scaleX": 0.9 * s, "scaleY": 0.9 * s, "ease": "sineInOut"},
        {"frame": 118, "y": REST[1] + dy - 90, "alpha": 0, "scaleX": 1.4 * s, "scaleY": 1.4 * s}]}

add({"name": "startLogoAnim", "frames": LOGO_FRAMES,
     "labels": {"logo_end": 45, "Bomb_flight": 46, "snd_fuseBurn": 72, "up": 81, "over": 82, "on": 83, "disabled": 84,
                "blast": 85, "snd_ballBlast": 86, "blast_end": 120},
     "actions": {"45": ["stop"], "81": ["stop"], "82": ["stop"], "83": ["stop"], "84": ["stop"], "120": ["stop"]},
     "children": [
         {"name": "glow", "class": "startLogoGlowClip", "keys": glow},
         {"name": "wordmark", "class": "startLogoWordmarkClip", "keys": wordmark},
         sparkle("sparkle1", -300, -70, 22), sparkle("sparkle2", 318, -40, 27), sparkle("sparkle3", -150, 96, 31),
         sparkle("sparkle4", 210, 92, 24),
         {"name": "logoPsycho", "class": "startPsycho", "x": PSYCHO_AT[0], "y": PSYCHO_AT[1]},
         smoke("smoke1", -60, -10, 1.0), smoke("smoke2", 50, -30, 0.8), smoke("smoke3", 0, 30, 1.1),
         {"name": "blast", "class": "startBlastClip", "keys": [
             {"frame": 1, "x": REST[0], "y": REST[1], "alpha": 0, "scaleX": 0.2, "scaleY": 0.2},
             {"frame": 85, "alpha": 1, "scaleX": 0.3, "scaleY": 0.3, "ease": "quadOut"},
             {"frame": 95, "alpha": 0.95, "scaleX": 1.5, "scaleY": 1.5, "rotation": 12, "ease": "quadIn"},
             {"frame": 108, "alpha": 0, "scaleX": 1.9, "scaleY": 1.9, "rotation": 20}]},
         {"name": "logoBomb", "class": "startBombClip", "keys": bomb}]})

# ---- The start screen ----
add({"name": "mainMenuScreen", "children": [
    {"name": "bg", "class": "startScreenBackground"},
    {"name": "logoAnim", "class": "startLogoAnim", "x": 400, "y": 300},
    {"name": "hitBomb", "shape": [{"circle": [400 + REST[0], 300 + REST[1] + 4, 78], "fill": {"color": "#FFFFFF", "alpha": 0}}]},
    {"name": "loadingBar", "class": "startLoadingBar", "x": 400, "y": 972},
    {"name": "connectionAnim", "class": "startConnectionAnim", "x": 400, "y": 960},
    {"name": "startButton", "class": "startBtnPlayClip", "x": 400, "y": 952},
    {"name": "connectButton", "class": "startBtnConnectClip", "x": 400, "y": 1128},
    {"name": "btnOptions", "class": "startBtnOptionsClip", "x": 690, "y": 1190},
    {"name": "newsCounterOptions", "class": "startCounterBadge", "x": 730, "y": 1148},
    text("betaText", "Tekton Pro", 30, 240, 40, 60, 1222, color="#9FB4E0", align="left"),
    {"name": "errorPanel", "class": "startErrorPanel", "x": 400, "y": 640}]})

# ---- The splash ----
def splash(name, frames, meow, intro):
    fade_from = frames - 18
    c0 = 1 if intro else 1
    cat_keys = ([{"frame": 1, "x": 400, "y": 560, "scaleX": 0, "scaleY": 0, "ease": "backOut"},
                 {"frame": 22, "scaleX": 1, "scaleY": 1}] if intro else
                [{"frame": 1, "x": 400, "y": 560, "scaleX": 0.8, "scaleY": 0.8, "ease": "backOut"},
                 {"frame": 10, "scaleX": 1, "scaleY": 1}])
    tilt = [{"frame": meow, "rotation": 0, "ease": "quadOut"}, {"frame": meow + 6, "rotation": -8, "ease": "quadInOut"},
            {"frame": meow + 20, "rotation": 0}]
    cat = [dict(k, alpha=1) for k in cat_keys] + [dict(k, alpha=0) for k in tilt[:2]] + [dict(tilt[2], alpha=0), {"frame": meow + 22, "alpha": 1}]
    meowk = [dict(k, alpha=0) for k in cat_keys] + [dict(k, alpha=1) for k in tilt[:2]] + [dict(tilt[2], alpha=1), {"frame": meow + 22, "alpha": 0}]
    wm0 = 50 if intro else 2
    add({"name": name, "frames": frames, "labels": {"start": 1, "meow": meow, "BKDSplash_end": frames},
         "actions": {str(frames): ["stop"]},
         "children": [
             {"name": "bg", "class": "splashBackground"},
             {"name": "rays", "class": "splashRays", "x": 400, "y": 560, "alpha": 0.28},
             {"name": "cat", "class": "splashCat", "keys": cat},
             {"name": "catMeow", "class": "splashCatMeow", "keys": meowk},
             {"name": "notes", "class": "splashNotes", "keys": [
                 {"frame": 1, "x": 590, "y": 400, "alpha": 0},
                 {"frame": meow, "alpha": 0, "scaleX": 0.4, "scaleY": 0.4, "ease": "backOut"},
                 {"frame": meow + 8, "alpha": 1, "scaleX": 1, "scaleY": 1, "y": 380, "ease": "sineIn"},
                 {"frame": meow + 40, "alpha": 0, "y": 320}]},
             {"name": "wordmark", "class": "splashWordmark", "keys": [
                 {"frame": 1, "x": 400, "y": 820, "alpha": 0},
                 {"frame": wm0, "y": 850, "alpha": 0, "ease": "quadOut"},
                 {"frame": wm0 + 18, "y": 820, "alpha": 1}]},
             {"name": "fade", "shape": [{"rect": WIDE, "fill": "#131D47"}], "keys": [
                 {"frame": 1, "alpha": 0}, {"frame": fade_from, "alpha": 0, "ease": "quadIn"}, {"frame": frames, "alpha": 1}]}]})

splash("spalshBKD", 180, 40, True)
splash("spalshBKDShort", 80, 14, False)

os.makedirs(OUT, exist_ok=True)
for name, content in svgs.FILES.items():
    with open(os.path.join(OUT, name), "w") as f:
        f.write(content)
with open(os.path.join(OUT, "symbols.json"), "w") as f:
    f.write('{"classes": [\n')
    f.write(",\n".join("  " + json.dumps(c, ensure_ascii=False, separators=(", ", ": ")) for c in classes))
    f.write("\n]}\n")
print(len(classes), "classes,", len(svgs.FILES), "graphics")
