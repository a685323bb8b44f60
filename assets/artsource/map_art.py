#!/usr/bin/env python3
"""The map screen, its ten pages (nine laboratories and the plan of the next one), level cards,
pins, safes, photos and the experiment unlock popup: writes their SVG pictures under
menu_screens/map/ and their classes into menu_screens/symbols.json (replacing the classes of the
same names, one class a line). Run from the repo root."""
import json, os, math, shutil
LIB = 'assets/libraries/menu_screens'
OUT = os.path.join(LIB, 'map')
shutil.rmtree(OUT, ignore_errors=True)
os.makedirs(OUT)
classes = []
def svg(name, w, h, body, reg=(0, 0)):
    path = os.path.join(OUT, name + '.svg')
    with open(path, 'w') as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{body}</svg>\n')
    return 'map/' + name + '.svg'
def graphic(cls, file, reg):
    classes.append({"name": cls, "graphic": file, "registration": list(reg)})
def clip(cls, children, **kw):
    c = {"name": cls}
    c.update(kw)
    c["children"] = children
    classes.append(c)
def text(name, x, y, w, h, size=38, align="center", color="#FFFFFF", font="Fry Pro", shrink=False):
    t = {"text": "", "font": font, "size": size, "align": align, "color": color, "width": w, "height": h}
    if shrink:
        t["shrinkToFit"] = True  # a title: drawn whole, scaled down when a language is long
    return {"name": name, "x": x, "y": y, "text": t}
def child(name, cls, x=0, y=0, **kw):
    d = {"name": name, "class": cls, "x": x, "y": y}
    d.update(kw)
    return d
BTN_KEYS = [{"frame": 1, "scaleX": 1, "scaleY": 1, "tint": {"color": "#000000", "amount": 0}},
            {"frame": 2, "scaleX": 1.06, "scaleY": 1.06, "tint": {"color": "#FFFFFF", "amount": 0.15}},
            {"frame": 3, "scaleX": 0.94, "scaleY": 0.94, "tint": {"color": "#000000", "amount": 0.12}},
            {"frame": 4, "scaleX": 1, "scaleY": 1, "tint": {"color": "#7F7F8F", "amount": 0.6}}]
def button(cls, parts):
    kids = []
    for p in parts:
        p = dict(p)
        p["keys"] = BTN_KEYS
        kids.append(p)
    clip(cls, kids, frames=4, labels={"up": 1, "over": 2, "on": 3, "disabled": 4}, actions={"1": ["stop"]})

# ---- Shared pieces --------------------------------------------------------------------------
def star_path(cx, cy, r1, r2, n=5):
    pts = []
    for i in range(n * 2):
        a = -math.pi / 2 + i * math.pi / n
        r = r1 if i % 2 == 0 else r2
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"

graphic("map_star", svg("star", 44, 44, f'<path d="{star_path(22,23,20,9)}" fill="#FFD23A" stroke="#B07800" stroke-width="2.5" stroke-linejoin="round"/>'), (22, 22))
graphic("map_keyIcon", svg("key", 40, 40, '<circle cx="12" cy="20" r="9" fill="none" stroke="#F2C230" stroke-width="5"/><path d="M20 20 H36 M30 20 V28 M35 20 V26" stroke="#F2C230" stroke-width="5" stroke-linecap="round"/>'), (20, 20))
graphic("map_keysAll", svg("keys_all", 56, 40, '<g stroke="#F2C230" stroke-width="4" stroke-linecap="round" fill="none"><circle cx="12" cy="14" r="8"/><path d="M19 14 H34 M29 14 V21"/></g><g stroke="#FFE27A" stroke-width="4" stroke-linecap="round" fill="none"><circle cx="24" cy="26" r="8"/><path d="M31 26 H50 M44 26 V33 M49 26 V31"/></g>'), (28, 20))
graphic("map_keysSome", svg("keys_some", 40, 40, '<g stroke="#C9A23A" stroke-width="4" stroke-linecap="round" fill="none" opacity="0.85"><circle cx="12" cy="20" r="8"/><path d="M19 20 H34 M29 20 V27"/></g>'), (20, 20))
graphic("map_keyNail", svg("key_nail", 14, 14, '<circle cx="7" cy="7" r="5" fill="#8A8F99" stroke="#4A4E55" stroke-width="2"/>'), (7, 7))
graphic("map_keyBg", svg("key_bg", 116, 36, '<rect x="2" y="2" width="112" height="32" rx="16" fill="#2B2F45" opacity="0.8" stroke="#6B7090" stroke-width="2"/>'), (58, 18))
# The current card's glow: soft, and within the card's own space so the neighbours' counts show.
graphic("map_highlight", svg("highlight", 150, 150, '<defs><radialGradient id="g"><stop offset="0.6" stop-color="#FFF3A0" stop-opacity="0.9"/><stop offset="1" stop-color="#FFD23A" stop-opacity="0"/></radialGradient></defs><circle cx="75" cy="75" r="74" fill="url(#g)"/>'), (75, 75))
graphic("map_gift", svg("gift", 46, 46, '<rect x="5" y="18" width="36" height="24" rx="3" fill="#E2457A" stroke="#8A1E44" stroke-width="2"/><rect x="3" y="12" width="40" height="9" rx="2" fill="#F06A95" stroke="#8A1E44" stroke-width="2"/><rect x="20" y="12" width="6" height="30" fill="#FFD23A"/><path d="M23 12 C15 2 6 8 14 12 M23 12 C31 2 40 8 32 12" stroke="#FFD23A" stroke-width="3" fill="none"/>'), (23, 23))
KIND = {"unlim": ("#3E8EF0", "#1B4F99"), "puzzle": ("#43C26A", "#1D7A3A"), "time": ("#F09A2E", "#9A5A10")}
for k, (c1, c2) in KIND.items():
    graphic(f"map_cardBg_{k}", svg(f"card_{k}", 124, 124,
        f'<defs><radialGradient id="g" cx="0.4" cy="0.35" r="0.7"><stop offset="0" stop-color="#FFFFFF" stop-opacity="0.55"/><stop offset="0.35" stop-color="{c1}"/><stop offset="1" stop-color="{c2}"/></radialGradient></defs>'
        f'<circle cx="62" cy="62" r="56" fill="url(#g)" stroke="#FFFFFF" stroke-width="6"/><circle cx="62" cy="62" r="59" fill="none" stroke="{c2}" stroke-width="2"/>'), (62, 62))
    # The background follows the card's button states.
    clip(f"map_cardBack_{k}", [child("art", f"map_cardBg_{k}", keys=[
        {"frame": 1, "tint": {"color": "#000000", "amount": 0}}, {"frame": 2, "tint": {"color": "#FFFFFF", "amount": 0.18}},
        {"frame": 3, "tint": {"color": "#000000", "amount": 0.15}}, {"frame": 4, "tint": {"color": "#7F7F8F", "amount": 0.6}}])],
        frames=4, labels={"up": 1, "over": 2, "on": 3, "disabled": 4}, actions={"1": ["stop"]})
graphic("map_cardLockedArt", svg("card_locked", 110, 110, '<circle cx="55" cy="55" r="48" fill="#8B8F9E" stroke="#5E6270" stroke-width="5"/><circle cx="55" cy="55" r="40" fill="none" stroke="#A9ADBA" stroke-width="2" stroke-dasharray="6 5"/>'), (55, 55))
clip("map_levelNumberClip", [text("levelNumber", -50, -34, 100, 68, size=50)])
clip("map_levelNumberClipLocked", [text("levelNumber", -50, -28, 100, 56, size=40, color="#E6E8EE")])
clip("mapLevelCard", [
    child("lvlHighliht", "map_highlight"),
    {"name": "levelNumber_bg_unlim", "class": "map_cardBack_unlim", "x": 0, "y": 0, "keys": BTN_KEYS[:1]},
    {"name": "levelNumber_bg_puzzle", "class": "map_cardBack_puzzle", "x": 0, "y": 0, "keys": BTN_KEYS[:1]},
    {"name": "levelNumber_bg_time", "class": "map_cardBack_time", "x": 0, "y": 0, "keys": BTN_KEYS[:1]},
    child("levelNumberClip", "map_levelNumberClip"),
    child("star1", "map_star", -40, -52, rotation=-18), child("star2", "map_star", 0, -66), child("star3", "map_star", 40, -52, rotation=18),
    # The keys' plate: the nail, the key icon and then the count, each in its own place.
    child("key_bg", "map_keyBg", 0, 74), child("key_nail", "map_keyNail", -48, 74),
    child("someKeys", "map_keysSome", -26, 74),
    text("keysNumber", -8, 52, 64, 44, size=30, align="left"),
    child("allKeys", "map_keysAll", 8, 74)],
    frames=4, labels={"up": 1, "over": 2, "on": 3, "disabled": 4}, actions={"1": ["stop"]})
clip("mapLevelLocked", [child("art", "map_cardLockedArt"), child("levelNumberClip", "map_levelNumberClipLocked")])

# The pin: the kind of limit, with a lock that falls away.
graphic("map_pinBase", svg("pin_base", 50, 50, '<circle cx="25" cy="25" r="22" fill="#FFFFFF" stroke="#2B2F45" stroke-width="3"/>'), (25, 25))
graphic("map_pinUnlim", svg("pin_unlim", 36, 36, '<path d="M4 18 H32" stroke="#E8352E" stroke-width="5" stroke-linecap="round"/><circle cx="18" cy="18" r="6" fill="#FF7A6E"/>'), (18, 18))
graphic("map_pinPuzzle", svg("pin_puzzle", 36, 36, '<circle cx="11" cy="22" r="8" fill="#43C26A"/><circle cx="25" cy="22" r="8" fill="#3E8EF0"/><circle cx="18" cy="10" r="8" fill="#F2C230"/>'), (18, 18))
graphic("map_pinTime", svg("pin_time", 36, 36, '<circle cx="18" cy="19" r="13" fill="#FFF6E0" stroke="#F09A2E" stroke-width="4"/><path d="M18 19 V11 M18 19 L24 22" stroke="#2B2F45" stroke-width="3" stroke-linecap="round"/>'), (18, 18))
graphic("map_pinLock", svg("pin_lock", 40, 44, '<path d="M11 20 V14 A9 9 0 0 1 29 14 V20" stroke="#5E6270" stroke-width="5" fill="none"/><rect x="6" y="19" width="28" height="21" rx="4" fill="#C7CBD6" stroke="#5E6270" stroke-width="3"/><circle cx="20" cy="29" r="3" fill="#5E6270"/>'), (20, 24))
clip("mapPin", [child("base", "map_pinBase"), child("unlim", "map_pinUnlim"), child("puzzle", "map_pinPuzzle"), child("time", "map_pinTime"),
    {"name": "locked", "class": "map_pinLock", "keys": [{"frame": 1, "x": 0, "y": 0}, {"frame": 2, "x": 0, "y": 0, "ease": "quadIn"},
        {"frame": 11, "x": 0, "y": 30, "rotation": 40, "alpha": 0}]}],
    frames=12, labels={"locked": 1, "change": 2, "done": 12}, actions={"1": ["stop"], "12": ["stop"]})
# Photos.
graphic("map_photoRing", svg("photo_ring", 76, 76, '<circle cx="38" cy="38" r="34" fill="#FFFFFF" stroke="#F2C230" stroke-width="5"/>'), (38, 38))
graphic("map_photoRingSmall", svg("photo_ring_small", 52, 52, '<circle cx="26" cy="26" r="23" fill="#FFFFFF" stroke="#7FB8FF" stroke-width="4"/>'), (26, 26))
clip("PlayerIcon", [child("frame", "map_photoRing"), {"name": "friendIconClip", "x": 0, "y": 0, "scaleX": 0.6, "scaleY": 0.6}])
clip("FriendIconClip", [child("frame", "map_photoRingSmall"), {"name": "friendIconClip", "x": 0, "y": 0, "scaleX": 0.42, "scaleY": 0.42}])
# The paper a newly opened card unfolds from, and the pop around a new star.
graphic("map_paper", svg("paper", 140, 140, '<path d="M10 14 L128 6 L134 126 L8 132 Z" fill="#F4EBD0" stroke="#C9B98A" stroke-width="3"/><path d="M10 70 L134 66 M70 6 L70 132" stroke="#D9CCA4" stroke-width="2"/>'), (70, 70))
clip("lvl_paper_anim", [
    {"name": "paper", "class": "map_paper", "keys": [{"frame": 1, "alpha": 1, "scaleX": 1, "scaleY": 1, "ease": "quadIn"}, {"frame": 8, "alpha": 0, "scaleX": 1.3, "scaleY": 1.3}]},
    {"name": "paperContainer", "keys": [{"frame": 1, "scaleX": 0.05, "scaleY": 0.6, "ease": "backOut"}, {"frame": 14, "scaleX": 1, "scaleY": 1}]}],
    frames=14, actions={"14": ["stop"]})
graphic("map_popFlash", svg("pop_flash", 90, 90, '<defs><radialGradient id="g"><stop offset="0" stop-color="#FFFFFF" stop-opacity="0.95"/><stop offset="1" stop-color="#FFE27A" stop-opacity="0"/></radialGradient></defs><circle cx="45" cy="45" r="44" fill="url(#g)"/>'), (45, 45))
# Frame 1 holds the part hidden (a popup's parts wait there to appear); the pop plays from 2.
clip("popupImgAnim", [
    {"name": "flash", "class": "map_popFlash", "keys": [{"frame": 1, "alpha": 0, "scaleX": 0.3, "scaleY": 0.3}, {"frame": 2, "alpha": 0, "scaleX": 0.3, "scaleY": 0.3, "ease": "quadOut"}, {"frame": 6, "alpha": 1, "scaleX": 1.2, "scaleY": 1.2, "ease": "quadIn"}, {"frame": 13, "alpha": 0, "scaleX": 1.5, "scaleY": 1.5}]},
    {"name": "popupImgClip", "keys": [{"frame": 1, "scaleX": 0, "scaleY": 0, "alpha": 0}, {"frame": 2, "scaleX": 0.2, "scaleY": 0.2, "alpha": 1, "ease": "quadOut"}, {"frame": 7, "scaleX": 1.45, "scaleY": 1.45, "ease": "quadInOut"}, {"frame": 13, "scaleX": 1, "scaleY": 1}]}],
    frames=13, labels={"appear_start": 2, "appear_end": 13}, actions={"13": ["stop"]})

# ---- The safe ----------------------------------------------------------------------------------
graphic("map_safeBody", svg("safe_body", 150, 150, '<rect x="8" y="10" width="134" height="126" rx="14" fill="#6C7486" stroke="#2E3340" stroke-width="5"/><rect x="20" y="22" width="110" height="102" rx="8" fill="#858EA3" stroke="#3E4452" stroke-width="3"/><rect x="18" y="136" width="24" height="10" rx="3" fill="#2E3340"/><rect x="108" y="136" width="24" height="10" rx="3" fill="#2E3340"/>'), (75, 75))
graphic("map_safeDoor", svg("safe_door", 110, 102, '<rect x="2" y="2" width="106" height="98" rx="8" fill="#A3ACBF" stroke="#3E4452" stroke-width="4"/><circle cx="55" cy="51" r="24" fill="#C9CFDB" stroke="#3E4452" stroke-width="4"/><path d="M55 27 V75 M31 51 H79 M38 34 L72 68 M72 34 L38 68" stroke="#3E4452" stroke-width="3"/><circle cx="55" cy="51" r="8" fill="#3E4452"/><rect x="92" y="36" width="10" height="30" rx="4" fill="#3E4452"/>'), (0, 51))
graphic("map_safeInside", svg("safe_inside", 110, 102, '<rect x="2" y="2" width="106" height="98" rx="8" fill="#242833"/><path d="M20 80 L55 30 L90 80 Z" fill="#F2C230" opacity="0.85"/><circle cx="55" cy="62" r="12" fill="#FFE27A"/>'), (55, 51))
graphic("map_safeEyes", svg("safe_eyes", 60, 30, '<ellipse cx="16" cy="15" rx="10" ry="12" fill="#FFFFFF"/><ellipse cx="44" cy="15" rx="10" ry="12" fill="#FFFFFF"/><circle cx="19" cy="17" r="5" fill="#1B1E27"/><circle cx="47" cy="17" r="5" fill="#1B1E27"/>'), (30, 15))
graphic("map_safeKeysPlate", svg("safe_keys_plate", 150, 50, '<rect x="3" y="3" width="144" height="44" rx="22" fill="#2B2F45" stroke="#F2C230" stroke-width="3"/>'), (75, 25))
graphic("map_attention", svg("attention", 200, 200, '<defs><radialGradient id="g"><stop offset="0.45" stop-color="#FFF3A0" stop-opacity="0.8"/><stop offset="1" stop-color="#FFD23A" stop-opacity="0"/></radialGradient></defs><circle cx="100" cy="100" r="99" fill="url(#g)"/>'), (100, 100))
clip("map_attentionAnim", [{"name": "glow", "class": "map_attention", "keys": [
    {"frame": 1, "scaleX": 0.85, "scaleY": 0.85, "alpha": 0.6, "ease": "sineInOut"}, {"frame": 20, "scaleX": 1.1, "scaleY": 1.1, "alpha": 1, "ease": "sineInOut"}, {"frame": 40, "scaleX": 0.85, "scaleY": 0.85, "alpha": 0.6}]}], frames=40)
graphic("map_sparkle", svg("sparkle", 40, 40, f'<path d="{star_path(20,20,19,5,4)}" fill="#FFF6C0"/>'), (20, 20))
clip("map_safeOpening", [
    {"name": "s1", "class": "map_sparkle", "keys": [{"frame": 1, "x": 0, "y": 0, "alpha": 1, "ease": "quadOut"}, {"frame": 24, "x": -70, "y": -90, "alpha": 0, "rotation": 180}]},
    {"name": "s2", "class": "map_sparkle", "keys": [{"frame": 1, "x": 0, "y": 0, "alpha": 1, "ease": "quadOut"}, {"frame": 24, "x": 80, "y": -70, "alpha": 0, "rotation": -180}]},
    {"name": "s3", "class": "map_sparkle", "keys": [{"frame": 1, "x": 0, "y": 0, "alpha": 1, "ease": "quadOut"}, {"frame": 24, "x": 10, "y": -120, "alpha": 0, "rotation": 90}]},
    {"name": "flash", "class": "map_popFlash", "keys": [{"frame": 1, "scaleX": 0.5, "scaleY": 0.5, "alpha": 1, "ease": "quadOut"}, {"frame": 24, "scaleX": 2.5, "scaleY": 2.5, "alpha": 0}]}],
    frames=24, actions={"24": ["stop"]})
# The keys read "collected/needed" in one row, above the safe, clear of the page's first card.
# A right-aligned text ends a blank (13 px) and a margin before its box's right edge.
clip("map_safeTexts", [child("keyIcon", "map_keyIcon", -88, 0),
                       text("keysTotal_text", -74, -27, 80, 54, size=38, align="right"),
                       {"name": "slash", "shape": [{"path": [["M", -2, 15], ["L", 6, -15]], "stroke": {"width": 6, "color": "#FFFFFF"}}]},
                       text("keysTotalTarget_text", 10, -27, 70, 54, size=38, align="left")])
# Frames: "open" 1, the refusal "sneak" 2 to "sneak_open" 8 and back to "closed" 14.
door_keys = [{"frame": 1, "x": -55, "scaleX": -0.25}, {"frame": 2, "x": -55, "scaleX": 1, "ease": "quadOut"}, {"frame": 8, "x": -55, "scaleX": 0.55, "ease": "quadIn"}, {"frame": 14, "x": -55, "scaleX": 1}]
clip("mapSafe", [
    child("attentionAnim", "map_attentionAnim"),
    child("body", "map_safeBody"),
    child("inside", "map_safeInside"),
    {"name": "eyes", "class": "map_safeEyes", "from": 3, "to": 13, "x": 0, "y": -10},
    {"name": "door", "class": "map_safeDoor", "keys": door_keys},
    child("txtClip", "map_safeTexts", 10, -118),
    child("upgrBoughtAnim", "map_safeOpening")],
    frames=14, labels={"open": 1, "sneak": 2, "sneak_open": 8, "closed": 14}, actions={"1": ["stop"], "14": ["stop"]})

# ---- Title cards and pictures -------------------------------------------------------------------
graphic("map_expCardBg", svg("exp_card", 440, 130, '<rect x="4" y="4" width="432" height="122" rx="26" fill="#FFF3D6" stroke="#7A4E1E" stroke-width="6"/><rect x="14" y="14" width="112" height="102" rx="18" fill="#E8D3A8"/>'), (220, 65))
graphic("map_expCardLocked", svg("exp_card_locked", 440, 130, '<rect x="4" y="4" width="432" height="122" rx="26" fill="#9CA1AE" stroke="#4E5260" stroke-width="6"/><path d="M48 52 V42 A16 16 0 0 1 80 42 V52" stroke="#4E5260" stroke-width="6" fill="none"/><rect x="38" y="50" width="52" height="42" rx="6" fill="#C7CBD6" stroke="#4E5260" stroke-width="4"/>'), (220, 65))
LABS = [  # name, wall top, wall bottom, floor, accent, prop
    ("tubes", "#1E3A5F", "#2F5E8C", "#1A2A40", "#6FE0FF"),
    ("gears", "#4A3422", "#7A5A3A", "#2E2016", "#FFB347"),
    ("greenhouse", "#1F4A2C", "#3F8A52", "#183322", "#B7F27A"),
    ("cryo", "#2C4E6E", "#8FC3E6", "#1E3347", "#E8F8FF"),
    ("coils", "#2B1F4A", "#4E3A8A", "#1A1230", "#FFE45C"),
    ("flasks", "#4A1F3A", "#8A3A6C", "#2E1224", "#FF8AD8"),
    ("stars", "#0E1030", "#23306A", "#0A0B20", "#FFFFFF"),
    ("magnets", "#3A3F46", "#6B737E", "#22262B", "#FF5A4E"),
    ("furnace", "#4A1A10", "#A0401E", "#2A0E08", "#FFC23A"),
]
def prop(kind, accent):
    # Props drawn along the page's back wall, one look per laboratory.
    s = []
    if kind == "tubes":
        for i, x in enumerate(range(60, 800, 120)):
            s.append(f'<rect x="{x}" y="120" width="26" height="130" rx="13" fill="none" stroke="#CFE8FF" stroke-width="4"/><rect x="{x+3}" y="{180+i%3*15}" width="20" height="{67-i%3*15}" rx="10" fill="{accent}" opacity="0.8"/>')
    elif kind == "gears":
        for x, y, r in [(120, 200, 60), (230, 150, 40), (620, 190, 70), (720, 120, 36), (420, 130, 30)]:
            teeth = "".join(f'<rect x="{x-8}" y="{y-r-14}" width="16" height="22" fill="#B98A4A" transform="rotate({a} {x} {y})"/>' for a in range(0, 360, 30))
            s.append(teeth + f'<circle cx="{x}" cy="{y}" r="{r}" fill="#B98A4A"/><circle cx="{x}" cy="{y}" r="{r*0.4:.0f}" fill="#4A3422"/>')
    elif kind == "greenhouse":
        for x in range(40, 800, 110):
            s.append(f'<path d="M{x+30} 260 C{x} 200 {x+10} 150 {x+30} 120 C{x+50} 150 {x+60} 200 {x+30} 260 Z" fill="{accent}" opacity="0.8"/><rect x="{x+10}" y="250" width="40" height="30" rx="5" fill="#A0522D"/>')
        s.append('<path d="M0 100 L400 20 L800 100" stroke="#CFEFD8" stroke-width="6" fill="none" opacity="0.6"/>')
    elif kind == "cryo":
        for x in range(60, 800, 140):
            s.append(f'<g stroke="{accent}" stroke-width="5" stroke-linecap="round" opacity="0.9"><path d="M{x} 130 V230 M{x-43} 155 L{x+43} 205 M{x-43} 205 L{x+43} 155"/></g>')
        s.append('<rect x="0" y="280" width="800" height="30" fill="#E8F8FF" opacity="0.4"/>')
    elif kind == "coils":
        for x in range(80, 800, 160):
            rings = "".join(f'<ellipse cx="{x}" cy="{140+j*22}" rx="34" ry="10" fill="none" stroke="#D08A3A" stroke-width="6"/>' for j in range(6))
            s.append(rings + f'<path d="M{x} 120 L{x+20} 80 L{x-5} 90 L{x+15} 40" stroke="{accent}" stroke-width="5" fill="none"/>')
    elif kind == "flasks":
        for i, x in enumerate(range(70, 800, 130)):
            s.append(f'<path d="M{x} 120 V170 L{x-35} 250 H{x+55} L{x+20} 170 V120 Z" fill="none" stroke="#FFE0F2" stroke-width="4"/><path d="M{x-28} 236 L{x-14} 205 H{x+34} L{x+48} 236 Z" fill="{accent}" opacity="{0.6+0.1*(i%3):.1f}"/>')
    elif kind == "stars":
        import random
        rnd = random.Random(7)
        for _ in range(60):
            s.append(f'<circle cx="{rnd.randint(0,800)}" cy="{rnd.randint(0,1280)}" r="{rnd.choice([1.5,2,3])}" fill="#FFFFFF" opacity="{rnd.choice([0.5,0.8,1])}"/>')
        s.append('<circle cx="640" cy="170" r="70" fill="#F2E6B8"/><circle cx="615" cy="150" r="14" fill="#D9CB98"/><circle cx="665" cy="200" r="10" fill="#D9CB98"/>')
        s.append('<path d="M80 270 L160 150 L200 180 L130 290 Z" fill="#8A95B8"/><rect x="150" y="280" width="16" height="90" fill="#5A6488"/>')
    elif kind == "magnets":
        for x in range(70, 800, 170):
            s.append(f'<path d="M{x} 120 V200 A45 45 0 0 0 {x+90} 200 V120 H{x+62} V200 A17 17 0 0 1 {x+28} 200 V120 Z" fill="{accent}"/><rect x="{x}" y="120" width="28" height="22" fill="#D8DCE2"/><rect x="{x+62}" y="120" width="28" height="22" fill="#D8DCE2"/>')
    elif kind == "furnace":
        s.append('<rect x="250" y="90" width="300" height="220" rx="20" fill="#3A1A12" stroke="#1E0C08" stroke-width="8"/><rect x="300" y="180" width="200" height="110" rx="50" fill="#FF7A1E"/>')
        for x in range(320, 500, 45):
            s.append(f'<path d="M{x} 280 C{x-15} 240 {x+5} 215 {x+12} 190 C{x+25} 225 {x+35} 250 {x+22} 280 Z" fill="{accent}"/>')
    return "".join(s)
for i, (kind, top, bottom, floor, accent) in enumerate(LABS):
    body = (f'<defs><linearGradient id="w" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient></defs>'
            f'<rect width="800" height="1280" fill="url(#w)"/>'
            + "".join(f'<rect x="0" y="{y}" width="800" height="2" fill="#FFFFFF" opacity="0.05"/>' for y in range(340, 1280, 120))
            + prop(kind, accent)
            + f'<rect x="0" y="1150" width="800" height="130" fill="{floor}"/><rect x="0" y="1146" width="800" height="8" fill="{accent}" opacity="0.35"/>')
    graphic(f"map_lab{i+1}", svg(f"lab{i+1}", 800, 1280, body), (0, 0))
    # The experiment's picture on its title card.
    graphic(f"experimentImage_{i+1}", svg(f"experiment_image_{i+1}", 100, 90,
        f'<rect width="100" height="90" rx="14" fill="{bottom}"/><g transform="translate(50 45) scale(0.12) translate(-400 -200)">{prop(kind, accent)}</g>'), (50, 45))
graphic("map_labNext", svg("lab_next", 800, 1280,
    '<rect width="800" height="1280" fill="#2D5B9A"/>'
    + "".join(f'<path d="M{x} 0 V1280" stroke="#FFFFFF" stroke-width="1" opacity="0.18"/>' for x in range(0, 800, 40))
    + "".join(f'<path d="M0 {y} H800" stroke="#FFFFFF" stroke-width="1" opacity="0.18"/>' for y in range(0, 1280, 40))
    + '<g stroke="#DDEBFF" stroke-width="4" fill="none" opacity="0.6"><rect x="160" y="420" width="480" height="360"/><path d="M160 420 L400 300 L640 420 M280 780 V600 H380 V780 M470 520 H580 V620 H470 Z"/></g>'
    + '<rect x="0" y="1150" width="800" height="130" fill="#1E3F6E"/>'), (0, 0))
clip("map_experimentNumber", [text("t", 0, 0, 1, 1)])
clip("map_expLockedLook", [child("bg", "map_expCardLocked")])
clip("mapExperimentItem", [
    child("bg", "map_expCardBg"),
    child("experimentLocked", "map_expLockedLook"),
    {"name": "experimentImageContainer", "x": -150, "y": 0},
    text("experimentNumber", -90, -22, 300, 44, size=30, color="#7A4E1E"),
    text("experimentNumber_locked", -90, -22, 300, 44, size=30, color="#FFFFFF")])
classes[:] = [c for c in classes if c["name"] != "map_experimentNumber"]

# Pictures with words.
NOTES = {"safeNote": {"eng": "Collect keys to open the safe!", "rus": "Собери ключи, чтобы открыть сейф!", "es": "¡Reúne llaves para abrir la caja fuerte!",
                      "ua": "Збери ключі, щоб відкрити сейф!", "pt": "Junte chaves para abrir o cofre!"},
         "planNote": {"eng": "New experiments are on the way!", "rus": "Новые эксперименты уже в пути!", "es": "¡Nuevos experimentos en camino!",
                      "ua": "Нові експерименти вже в дорозі!", "pt": "Novos experimentos a caminho!"}}
# Two balanced lines on a note that fits the band between a page's title card and its cards,
# beside the safe and within the screen while the map stands centred on the safe.
for prefix, texts in NOTES.items():
    for lang, words in texts.items():
        w, h = 300, 84
        split = words.split()
        best = None
        for k in range(1, len(split)):
            first, second = " ".join(split[:k]), " ".join(split[k:])
            worst = max(len(first), len(second))
            if best is None or worst < best[0]:
                best = (worst, [first, second])
        lines = best[1] if best else [words]
        tspans = "".join(f'<text x="{w/2}" y="{34 + 30*k}" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" font-size="19" fill="#3A2A10">{l.replace("&","&amp;")}</text>' for k, l in enumerate(lines))
        graphic(f"{prefix}_{lang}", svg(f"{prefix}_{lang}", w, h, f'<path d="M6 8 L{w-4} 4 L{w-8} {h-6} L4 {h-2} Z" fill="#FFF6C8" stroke="#B8A060" stroke-width="3"/>' + tspans), (w / 2, h / 2))

# ---- Pages ---------------------------------------------------------------------------------------
SPOTS = []
ROWS = [430, 580, 730, 880, 1030]
COLS = [200, 400, 600]
for r, y in enumerate(ROWS):
    cols = COLS if r % 2 == 0 else COLS[::-1]
    for x in cols:
        SPOTS.append((x, y))
CHEST = (100, 330)
def path_svg(name, points):
    d = f"M{points[0][0]} {points[0][1]}"
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        mx, my = (x0 + x1) / 2, (y0 + y1) / 2
        d += f" Q{mx + (y1 - y0) * 0.15:.0f} {my - (x1 - x0) * 0.15:.0f} {x1} {y1}"
    return svg(name, 800, 1280, f'<path d="{d}" stroke="#000000" stroke-opacity="0.25" stroke-width="22" fill="none" stroke-linecap="round"/>'
               f'<path d="{d}" stroke="#FFF2C8" stroke-width="10" fill="none" stroke-dasharray="18 16" stroke-linecap="round"/>')
def page(cls, levels, lab, chest, extra=None, path_name=None):
    kids = [child("bg", lab)]
    pts = ([CHEST] if chest else []) + SPOTS[:levels] + ([(905, 330)] if levels else [])
    if levels or chest:
        pts_ = pts if levels else [CHEST, (400, 700)]
        graphic(f"map_path_{path_name}", path_svg(f"path_{path_name}", pts_), (0, 0))
        kids.append(child("path", f"map_path_{path_name}"))
    kids.append(child("experimentItem", "mapExperimentItem", 440, 215))
    for n in range(1, levels + 1):
        x, y = SPOTS[n - 1]
        kids += [child(f"lvl{n}_locked", "mapLevelLocked", x, y), child(f"lvl{n}", "mapLevelCard", x, y),
                 child(f"pin{n}", "mapPin", x + 52, y + 36), child(f"gift{n}", "map_gift", x - 62, y + 40),
                 child(f"friendIcon_{n}", "FriendIconClip", x + 76, y - 22), child(f"playerIcon_{n}", "PlayerIcon", x - 88, y - 22)]
    if chest:
        kids += [child("chest", "mapSafe", CHEST[0], CHEST[1]), child("friendIcon_chest", "FriendIconClip", CHEST[0] + 70, CHEST[1] + 60),
                 child("playerIcon_chest", "PlayerIcon", CHEST[0] + 72, CHEST[1] - 50)]
    if extra:
        kids += extra
    clip(cls, kids)
counts = [10, 10, 15, 15, 15, 15, 15, 15, 15]
for i in range(9):
    extra = [{"name": "safeNoteContainer", "x": 345, "y": 326}] if i == 1 else None
    page(f"mapExp{i+1}", counts[i], f"map_lab{i+1}", i > 0, extra, path_name=str(i + 1))
page("mapExpNext", 0, "map_labNext", True, [{"name": "planNoteContainer", "x": 420, "y": 640}], path_name="next")

# ---- The map screen --------------------------------------------------------------------------------
graphic("map_hudBar", svg("hud_bar", 800, 120, '<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#14182A" stop-opacity="0.85"/><stop offset="1" stop-color="#14182A" stop-opacity="0"/></linearGradient></defs><rect width="800" height="120" fill="url(#g)"/>'), (0, 0))
graphic("map_hudPill", svg("hud_pill", 230, 72, '<rect x="3" y="3" width="224" height="66" rx="33" fill="#2B2F45" stroke="#FFFFFF" stroke-width="4"/>'), (0, 36))
graphic("map_heart", svg("heart", 80, 74, '<path d="M40 70 C10 48 2 32 6 20 C10 6 30 2 40 18 C50 2 70 6 74 20 C78 32 70 48 40 70 Z" fill="#E8354A" stroke="#FFFFFF" stroke-width="4"/>'), (40, 37))
graphic("map_cheese", svg("cheese", 84, 70, '<path d="M4 30 L70 6 L80 28 V64 H4 Z" fill="#FFC93A" stroke="#B07800" stroke-width="4" stroke-linejoin="round"/><path d="M4 30 H80" stroke="#B07800" stroke-width="3"/><circle cx="24" cy="46" r="7" fill="#E0A020"/><circle cx="56" cy="52" r="5" fill="#E0A020"/><circle cx="62" cy="38" r="4" fill="#E0A020"/>'), (42, 35))
graphic("map_plus", svg("plus", 40, 40, '<circle cx="20" cy="20" r="18" fill="#43C26A" stroke="#FFFFFF" stroke-width="3"/><path d="M20 10 V30 M10 20 H30" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"/>'), (20, 20))
clip("mapHUDLives", [child("pill", "map_hudPill", 20, 0), child("heart", "map_heart", 20, 0),
                     text("heartNumber", -10, -27, 60, 54, size=38), text("nextLifeTimer", 66, -27, 150, 54, size=38)])
clip("mapHUDCheese", [child("pill", "map_hudPill", -200, 0), child("cheese", "map_cheese", 0, 0),
                      text("numberText", -180, -27, 140, 54, size=38, align="right"), child("plus", "map_plus", -200, 0)])
graphic("map_roundBtn", svg("round_btn", 110, 110, '<circle cx="55" cy="55" r="50" fill="#3E8EF0" stroke="#FFFFFF" stroke-width="6"/><circle cx="55" cy="55" r="53" fill="none" stroke="#1B4F99" stroke-width="2"/>'), (55, 55))
graphic("map_iconMail", svg("icon_mail", 60, 44, '<rect x="3" y="3" width="54" height="38" rx="5" fill="#FFFFFF" stroke="#1B4F99" stroke-width="3"/><path d="M4 6 L30 26 L56 6" stroke="#1B4F99" stroke-width="3" fill="none"/>'), (30, 22))
graphic("map_iconGear", svg("icon_gear", 60, 60, "".join(f'<rect x="25" y="2" width="10" height="16" rx="2" fill="#FFFFFF" transform="rotate({a} 30 30)"/>' for a in range(0, 360, 45)) + '<circle cx="30" cy="30" r="17" fill="#FFFFFF"/><circle cx="30" cy="30" r="7" fill="#3E8EF0"/>'), (30, 30))
graphic("map_iconGames", svg("icon_games", 60, 60, '<rect x="4" y="4" width="22" height="22" rx="5" fill="#FFFFFF"/><rect x="34" y="4" width="22" height="22" rx="5" fill="#FFD23A"/><rect x="4" y="34" width="22" height="22" rx="5" fill="#FFD23A"/><rect x="34" y="34" width="22" height="22" rx="5" fill="#FFFFFF"/>'), (30, 30))
graphic("map_upgradesBtn", svg("upgrades_btn", 320, 100, '<rect x="4" y="4" width="312" height="92" rx="46" fill="#43C26A" stroke="#FFFFFF" stroke-width="6"/><path d="M48 70 V36 M34 48 L48 30 L62 48" stroke="#FFFFFF" stroke-width="8" stroke-linecap="round" stroke-linejoin="round" fill="none"/>'), (160, 50))
clip("map_btnUpgradesName", [text("btnTextUpgrade", -80, -22, 230, 44, size=30)])
clip("map_btnMoreGamesName", [text("btnTextMoreGames", -110, 52, 220, 44, size=30)])
button("map_btnMailbox", [child("bg", "map_roundBtn"), child("icon", "map_iconMail")])
button("map_btnOptions", [child("bg", "map_roundBtn"), child("icon", "map_iconGear")])
button("map_btnUpgrades", [child("bg", "map_upgradesBtn"), child("btnName", "map_btnUpgradesName")])
button("map_btnMoreGames", [child("bg", "map_roundBtn"), child("icon", "map_iconGames"), child("btnName", "map_btnMoreGamesName")])
clip("MapScreenClip", [
    {"name": "mapClip", "children": [], "x": 0, "y": 0},
    child("hudBar", "map_hudBar"),
    child("HUDLives", "mapHUDLives", 70, 60),
    child("HUDCheese", "mapHUDCheese", 720, 60),
    child("btnUpgrades", "map_btnUpgrades", 180, 1200),
    child("btnMoreGames", "map_btnMoreGames", 450, 1190),
    child("mailboxButton", "map_btnMailbox", 580, 1200),
    child("btnOptions", "map_btnOptions", 710, 1200),
    child("newsCounterUpgrades", "op_newsBadge", 320, 1160),
    child("newsCounterMail", "op_newsBadge", 620, 1158),
    child("newsCounterOptions", "op_newsBadge", 750, 1158),
    {"name": "tutUpgradeText", "x": 20, "y": 1040, "text": {"text": "", "font": "Fry Pro", "size": 30, "align": "left", "color": "#FFFFFF", "width": 440, "height": 100, "multiline": True, "wordWrap": True}}])
# mapClip holds the placeholder of the first page.
for c in classes:
    if c["name"] == "MapScreenClip":
        c["children"][0] = {"name": "mapClip", "class": "map_strip"}
clip("map_strip", [{"name": "item0", "shape": [{"rect": [0, 0, 800, 1280], "fill": {"color": "#000000", "alpha": 0}}]}])

# ---- The unlock popup ---------------------------------------------------------------------------------
# The unlock popup wears the look of the game's other popups: a blue panel with a gloss band, white
# texts and glossy pills.
PANEL_GRAD = '<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="860" gradientUnits="userSpaceOnUse"><stop offset="0" stop-color="#2f6fc0"/><stop offset="1" stop-color="#173a78"/></linearGradient></defs>'
graphic("eu_panel", svg("unlock_panel", 640, 860, PANEL_GRAD + '<rect x="6" y="14" width="628" height="840" rx="44" fill="#000" fill-opacity="0.3"/><rect x="6" y="6" width="628" height="840" rx="44" fill="url(#g)" stroke="#0c2148" stroke-width="8"/><rect x="40" y="22" width="560" height="34" rx="17" fill="#ffffff" fill-opacity="0.16"/><rect x="30" y="150" width="580" height="240" rx="24" fill="#ffffff" fill-opacity="0.08"/>'), (320, 430))
graphic("eu_safeBig", svg("unlock_safe", 160, 160, '<rect x="8" y="8" width="144" height="144" rx="16" fill="#6C7486" stroke="#2E3340" stroke-width="6"/><circle cx="80" cy="80" r="36" fill="#C9CFDB" stroke="#3E4452" stroke-width="5"/><circle cx="80" cy="80" r="10" fill="#3E4452"/>'), (80, 80))
graphic("eu_friendBg", svg("unlock_friend_bg", 420, 130, '<rect x="3" y="3" width="414" height="124" rx="20" fill="#ffffff" fill-opacity="0.1" stroke="#bfe0ff" stroke-opacity="0.5" stroke-width="3"/>'), (210, 65))
graphic("eu_check", svg("unlock_check", 46, 46, '<circle cx="23" cy="23" r="20" fill="#43C26A" stroke="#FFFFFF" stroke-width="4"/><path d="M13 24 L20 31 L33 16" stroke="#FFFFFF" stroke-width="5" fill="none" stroke-linecap="round" stroke-linejoin="round"/>'), (23, 23))
graphic("eu_pill", svg("unlock_pill", 460, 100, '<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="100" gradientUnits="userSpaceOnUse"><stop offset="0" stop-color="#a8f060"/><stop offset="1" stop-color="#3fa21f"/></linearGradient></defs><rect x="4" y="10" width="452" height="86" rx="46" fill="#000" fill-opacity="0.3"/><rect x="4" y="4" width="452" height="88" rx="44" fill="url(#g)" stroke="#1d5a0a" stroke-width="6"/><rect x="55" y="12" width="350" height="22" rx="11" fill="#ffffff" fill-opacity="0.4"/>'), (230, 50))
graphic("eu_pillBlue", svg("unlock_pill_blue", 460, 100, '<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="100" gradientUnits="userSpaceOnUse"><stop offset="0" stop-color="#7ac8ff"/><stop offset="1" stop-color="#2a6fd0"/></linearGradient></defs><rect x="4" y="10" width="452" height="86" rx="46" fill="#000" fill-opacity="0.3"/><rect x="4" y="4" width="452" height="88" rx="44" fill="url(#g)" stroke="#0c2a6a" stroke-width="6"/><rect x="55" y="12" width="350" height="22" rx="11" fill="#ffffff" fill-opacity="0.4"/>'), (230, 50))
graphic("eu_pillOrange", svg("unlock_pill_orange", 460, 100, '<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="100" gradientUnits="userSpaceOnUse"><stop offset="0" stop-color="#ffd070"/><stop offset="1" stop-color="#f08a1c"/></linearGradient></defs><rect x="4" y="10" width="452" height="86" rx="46" fill="#000" fill-opacity="0.3"/><rect x="4" y="4" width="452" height="88" rx="44" fill="url(#g)" stroke="#7a3a06" stroke-width="6"/><rect x="55" y="12" width="350" height="22" rx="11" fill="#ffffff" fill-opacity="0.4"/>'), (230, 50))
# "Open", a four-digit price and the cheese, within the pill.
clip("eu_buyName", [text("btnTextUnlock", -222, -27, 244, 54, size=38, align="right"), text("boosterPriceText", 30, -27, 120, 54, size=38, align="left"), child("cheese", "map_cheese", 190, 0, scaleX=0.5, scaleY=0.5)])
clip("eu_unlockName", [text("btnTextUnlock", -190, -28, 380, 56, size=38)])
clip("eu_askName", [text("btnTextAskFriends", -190, -22, 380, 44, size=30)])
button("eu_btnBuy", [child("bg", "eu_pillOrange"), child("btnName", "eu_buyName")])
button("eu_btnUnlock", [child("bg", "eu_pill"), child("btnName", "eu_unlockName")])
button("eu_btnAsk", [child("bg", "eu_pillBlue"), child("btnName", "eu_askName")])
clip("eu_keysImg", [child("key", "map_keysAll", 0, 0, scaleX=1.6, scaleY=1.6)])
clip("eu_ticketsImg", [child("ring", "map_photoRing", -40, 0, scaleX=0.6, scaleY=0.6), child("ring2", "map_photoRing", 0, 0, scaleX=0.6, scaleY=0.6), child("ring3", "map_photoRing", 40, 0, scaleX=0.6, scaleY=0.6)])
clip("eu_keysNumberHolder", [text("keysNumber", -100, -30, 200, 60, size=50)])
eu = [child("panel", "eu_panel"), child("safe", "eu_safeBig", 0, -264, scaleX=0.85, scaleY=0.85),
      text("experimentLocked", -240, -394, 480, 54, size=38, shrink=True),
      text("experimentUnLocked", -240, -394, 480, 54, size=38, color="#B7F27A", shrink=True),
      child("keyIcon", "map_keyIcon", -110, -160, scaleX=1.4, scaleY=1.4),
      text("keysNumber", -70, -194, 200, 68, size=50),
      text("collectKeys", -280, -118, 560, 44, size=30, color="#D6EAFF", font="Tekton Pro"),
      child("keysCollected", "eu_keysImg", 0, -80),
      text("keysCollectedText", -280, -30, 560, 44, size=30, color="#D6EAFF", font="Tekton Pro"),
      child("ticketsCollected", "eu_ticketsImg", 0, -80),
      text("ticketsCollectedText", -280, -30, 560, 44, size=30, color="#D6EAFF", font="Tekton Pro"),
      {"name": "getHelp", "x": -280, "y": -4, "text": {"text": "", "font": "Tekton Pro", "size": 30, "align": "center", "color": "#D6EAFF", "width": 560, "height": 80, "multiline": True, "wordWrap": True}},
      child("friendiconBgs", "eu_friendBg", 0, 150)]
for k, x in enumerate([-130, 0, 130], start=1):
    eu += [child(f"friendIcon{k}", "PlayerIcon", x, 150), child(f"checkmark{k}", "eu_check", x + 28, 175)]
eu += [child("buyButton", "eu_btnBuy", 0, 270), child("askFriendsButton", "eu_btnAsk", 0, 380), child("unlockButton", "eu_btnUnlock", 0, 300),
       child("btnClose", "popupBtnCloseClip", 280, -400)]
clip("experimentUnlockScreenClip", eu)

symbols = os.path.join(LIB, 'symbols.json')
names = {c["name"] for c in classes}
lines = open(symbols).read().rstrip().split('\n')
assert lines[0] == '{"classes": [' and lines[-1] == ']}'
kept = [l.rstrip(',') for l in lines[1:-1] if json.loads(l.strip().rstrip(','))['name'] not in names]
out = '{"classes": [\n' + ',\n'.join(kept + ['  ' + json.dumps(c, ensure_ascii=False) for c in classes]) + '\n]}\n'
json.loads(out)
open(symbols, 'w').write(out)
