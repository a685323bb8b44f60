#!/usr/bin/env python3
"""The friends' high scores under the level popups: the strip, its five card slots, the arrows,
the send-a-life button and its marks. Writes the SVG pictures under menu_screens/highscores/
and the classes into menu_screens/symbols.json (between the marker classes, one class a line).
Run from the repo root, after meta_screens_art.py (it uses that script's pills)."""
from menu_kit import BUTTON_FRAMES, Block, button_keys, child, grad, text

block = Block("highscores", "hs_", "hs_begin", "hs_end")
svg, clip, states, scaled_text = block.svg, block.clip, block.states, block.scaled_text
BUTTON_KEYS = button_keys(1.08, 0.92)  # the strip's buttons are small: they grow and sink more


# ---- The strip under the level popup ----
STRIP_W, STRIP_H = 800, 150
strip = svg("strip", STRIP_W, STRIP_H, grad("g", "#2f6fc0", "#173a78", STRIP_H) +
            f'<rect x="4" y="4" width="{STRIP_W-8}" height="{STRIP_H+30}" rx="34" fill="url(#g)" stroke="#0c2148" stroke-width="7"/>'
            f'<rect x="40" y="14" width="{STRIP_W-80}" height="16" rx="8" fill="#ffffff" fill-opacity="0.14"/>')
title_tab = svg("title_tab", 300, 34, grad("g", "#ffd070", "#f08a1c", 34) +
                '<rect x="3" y="3" width="294" height="28" rx="14" fill="url(#g)" stroke="#7a3a06" stroke-width="4"/>')

# ---- A card ----
CARD_W, CARD_H = 200, 100
card_back = svg("card", CARD_W, CARD_H, grad("g", "#fdf7e6", "#e8dcba", CARD_H) +
                f'<rect x="3" y="7" width="{CARD_W-6}" height="{CARD_H-9}" rx="20" fill="#000" fill-opacity="0.25"/>'
                f'<rect x="3" y="3" width="{CARD_W-6}" height="{CARD_H-9}" rx="20" fill="url(#g)" stroke="#6b4a1c" stroke-width="4"/>')
ring = svg("photo_ring", 78, 78, '<circle cx="39" cy="39" r="35" fill="#ffffff" stroke="#2a6fd0" stroke-width="5"/>')
player_ring = svg("player_ring", 78, 78, '<circle cx="39" cy="39" r="35" fill="#ffffff" stroke="#3fa21f" stroke-width="5"/>')
friend_photo = clip("hs_friendPhoto", [child("ring", ring), {"name": "friendIconClip", "x": 0, "y": 0, "scaleX": 0.48, "scaleY": 0.48}])
player_photo = clip("hs_playerPhoto", [child("ring", player_ring), {"name": "friendIconClip", "x": 0, "y": 0, "scaleX": 0.48, "scaleY": 0.48}])

medal = svg("medal", 44, 52, '<path d="M10 0 L18 20 L26 20 L34 0 Z" fill="#e2483c" stroke="#6a1410" stroke-width="2"/>'
            '<circle cx="22" cy="30" r="19" fill="#ffd23f" stroke="#7a4c0c" stroke-width="4"/>'
            '<circle cx="22" cy="30" r="13" fill="none" stroke="#fff3a8" stroke-width="2"/>', reg=[22, 30])
place_disc = svg("place_disc", 40, 40, '<circle cx="20" cy="20" r="17" fill="#2a6fd0" stroke="#0c2148" stroke-width="4"/>')
player_disc = svg("player_disc", 40, 40, '<circle cx="20" cy="20" r="17" fill="#3fa21f" stroke="#134d0c" stroke-width="4"/>')


def place(name, picture, color="#FFFFFF"):
    return clip("hs_" + name, [child("back", picture), text(name, -42, -21, 84, 42, 30, color=color)], **{})


heart = svg("heart", 48, 44, '<path d="M24 40 C6 28 2 18 6 10 C11 1 21 3 24 11 C27 3 37 1 42 10 C46 18 42 28 24 40 Z" '
            'fill="#ff3b55" stroke="#7a0e1e" stroke-width="4"/><ellipse cx="15" cy="13" rx="5" ry="3" fill="#ffffff" fill-opacity="0.6"/>')
send_back = svg("send_back", 54, 54, grad("g", "#a8f060", "#3fa21f", 54) +
                '<circle cx="27" cy="27" r="24" fill="url(#g)" stroke="#1d5a0a" stroke-width="4"/>')
plus = svg("plus", 20, 20, '<path d="M10 2 V18 M2 10 H18" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>')
send_label = clip("hs_sendLifeLabel", [child("heart", heart, 0, 1, scaleX=0.62, scaleY=0.62), child("plus", plus, 13, -12, scaleX=0.8, scaleY=0.8)])
send_button = states("hs_btnSendLife", [("bg", send_back), ("btnName", send_label)], BUTTON_KEYS)
done = svg("done", 54, 54, '<circle cx="27" cy="27" r="24" fill="#d8d2bd" stroke="#8c8066" stroke-width="4"/>'
           '<path d="M15 28 L24 37 L40 18" fill="none" stroke="#3fa21f" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>')
cross = svg("cross", 30, 30, '<circle cx="15" cy="15" r="13" fill="#e2483c" stroke="#6a1410" stroke-width="3"/>'
            '<path d="M10 10 L20 20 M20 10 L10 20" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>')
dot = svg("dot", 14, 14, '<circle cx="7" cy="7" r="5" fill="#2a6fd0" stroke="#ffffff" stroke-width="2"/>')
# Eight dots round a ring, lit one after another.
spinner_kids = []
for k in range(8):
    import math
    a = k * math.pi / 4
    x, y = round(18 * math.sin(a), 1), round(-18 * math.cos(a), 1)
    lit = 1 + k * 2
    spinner_kids.append({"name": f"dot{k}", "class": dot, "keys": [
        {"frame": 1, "x": x, "y": y, "alpha": 0.3},
        {"frame": lit, "x": x, "y": y, "alpha": 0.3},
        {"frame": lit + 1, "x": x, "y": y, "alpha": 1},
        {"frame": lit + 5, "x": x, "y": y, "alpha": 0.3}]})
spinner = clip("hs_connectionAnim", spinner_kids, frames=16, actions={"16": ["gotoAndPlay 1"]})

TEXT_DARK = "#2b2f45"
card = clip("hs_highScoreCard", [
    child("back", card_back),
    child("playerIcon", player_photo, -60, 4),
    child("friendIcon", friend_photo, -60, 4),
    child("playerPlaceNumber1", place("playerPlaceNumber1", medal, "#7a4c0c"), -80, -22),
    child("friendPlaceNumber1", place("friendPlaceNumber1", medal, "#7a4c0c"), -80, -22),
    child("playerPlaceNumber", place("playerPlaceNumber", player_disc), -80, -24),
    child("friendPlaceNumber", place("friendPlaceNumber", place_disc), -80, -24),
    scaled_text("playerName", -18, -44, 110, 28, 0.47, align="left", color="#1d5a0a"),
    scaled_text("friendName", -18, -44, 110, 28, 0.47, align="left", color="#1f3a78"),
    scaled_text("score", -18, -16, 110, 32, 0.62, align="left", color=TEXT_DARK),
    child("sendLifeButton", send_button, 74, 26, scaleX=0.85, scaleY=0.85),
    child("sendLifeDone", done, 74, 26, scaleX=0.85, scaleY=0.85),
    child("connectionAnim", spinner, 74, 26, scaleX=0.85, scaleY=0.85),
    child("cross", cross, 90, 8),
])

# ---- The popup ----
arrow = svg("arrow", 52, 52, '<circle cx="26" cy="26" r="23" fill="#ffe04a" stroke="#7a4c0c" stroke-width="4"/>'
            '<path d="M31 14 L17 26 L31 38 Z" fill="#7a4c0c" stroke="#7a4c0c" stroke-width="3" stroke-linejoin="round"/>')


def arrow_button(name, rotation):
    keys = [dict(k, rotation=rotation) for k in BUTTON_KEYS]
    return clip(name, [{"name": "bg", "class": arrow, "rotation": rotation, "keys": keys}], **BUTTON_FRAMES)


connect_label = clip("hs_connectName", [scaled_text("btnTextConnect", -92, -20, 184, 40, 0.86)])
connect = clip("hs_btnConnect", [{"name": "bg", "class": "ms_pill_blue", "scaleX": 0.5, "scaleY": 0.62, "keys": [dict(k, scaleX=k["scaleX"] * 0.5, scaleY=k["scaleY"] * 0.62) for k in BUTTON_KEYS]},
                                 {"name": "btnName", "class": connect_label, "keys": BUTTON_KEYS}], **BUTTON_FRAMES)

# The strip's cards: slot k stands at (k - 2) * STEP, so 1 to 3 are in view and 0 and 4 wait
# under the mask on either side.
STEP, ROW_Y = 215, 588
slots = [child(f"highScoreItem{k}", card, (k - 2) * STEP, 0) for k in range(5)]
container = clip("hs_highScoresContainer", [{"name": "hit", "shape": [{"rect": [-540, -50, 1080, 100], "fill": {"color": "#000000", "alpha": 0}}]}] + slots)
clip("highScoresScreenClip", [
    child("strip", strip, 0, 496 + STRIP_H // 2),
    child("titleTab", title_tab, 0, 516),
    scaled_text("highScoresTitle", -146, 502, 292, 28, 0.66),
    child("highScoresContainer", container, 0, ROW_Y),
    {"name": "highScoresMask", "shape": [{"rect": [-326, ROW_Y - 54, 652, 110], "fill": "#ffffff"}]},
    scaled_text("seeFriendsText", -112, ROW_Y - 45, 210, 90, 0.66, font="Tekton Pro", multiline=True),
    child("connectButton", connect, 222, ROW_Y),
    child("arrowLeft", arrow_button("hs_arrowLeft", 0), -368, ROW_Y),
    child("arrowRight", arrow_button("hs_arrowRight", 180), 368, ROW_Y),
])

block.write()
