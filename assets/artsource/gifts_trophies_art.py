#!/usr/bin/env python3
"""The daily gift, the trophy popup and the trophies screen: writes their SVG pictures under
menu_screens/gifts/ and their classes into menu_screens/symbols.json (between the marker classes,
one class a line). Run from the repo root."""
import math

from menu_kit import BUTTON_FRAMES, BUTTON_KEYS, Block, child as place, grad, text

CHEESE = "lp_cheese"            # the level popups' cheese
CLOSE = "popupBtnCloseClip"     # the popups' close button

block = Block("gifts", "ms_gift_", "ms_gifts_begin", "ms_gifts_end")
picture, clip, pill = block.svg, block.clip, block.pill


def vgrad(top, bottom, h, id_="g"):
    return grad(id_, top, bottom, h)


def field(name, x, y, w, h, size, font="Fry Pro", align="center", color="#FFFFFF", lines=1, value=""):
    return text(name, x, y, w, max(h, int(size * 1.4 * lines + 0.999)), size, font, align, color, lines > 1, value)


def button(name, plate, texts):
    return block.states(name, [("bg", plate), ("btnName", clip(name + "_label", texts))])


def star_path(cx, cy, outer, inner, points=5, turn=-90):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180 / points)
        pts.append(f"{cx + r * math.cos(a):.1f} {cy + r * math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"



# ---- Shared pictures ----
pill_blue = pill("pill_blue", 420, 100, "#7ac8ff", "#2a6fd0", "#0c2a6a")
pill_green = pill("pill_green", 420, 100, "#a8f060", "#3fa21f", "#1d5a0a")
check = picture("check", 64, 64, '<circle cx="32" cy="32" r="28" fill="#38b12a" stroke="#134d0c" stroke-width="4"/>'
                '<path d="M18 33 L28 43 L46 22" fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>')
burst = picture("burst", 280, 280,
                '<defs><radialGradient id="r"><stop offset="0" stop-color="#FFFFFF" stop-opacity="0.95"/>'
                '<stop offset="0.4" stop-color="#FFE27A" stop-opacity="0.8"/><stop offset="1" stop-color="#FFB020" stop-opacity="0"/></radialGradient></defs>'
                f'<path d="{star_path(140, 140, 138, 46, 12)}" fill="url(#r)"/>')
sparkle = picture("sparkle", 40, 40, f'<path d="{star_path(20, 20, 19, 5, 4, -90)}" fill="#FFF6C0"/>')

# ---- The daily gift ----
dg_panel = picture("daily_panel", 700, 940, vgrad("#6a4fd8", "#2a1c78", 940) +
                   '<rect x="6" y="18" width="688" height="916" rx="50" fill="#000" fill-opacity="0.3"/>'
                   '<rect x="6" y="6" width="688" height="916" rx="50" fill="url(#g)" stroke="#160c48" stroke-width="8"/>'
                   '<rect x="44" y="24" width="612" height="36" rx="18" fill="#ffffff" fill-opacity="0.16"/>'
                   '<g fill="#ffffff" fill-opacity="0.06"><circle cx="120" cy="300" r="110"/><circle cx="600" cy="620" r="150"/></g>'
                   '<path d="M0 118 L700 118 L700 196 L0 196 Z" fill="#f0b429"/><path d="M0 118 L700 118 L700 134 L0 134 Z" fill="#ffd96a"/>'
                   '<path d="M318 110 C 280 60 230 70 246 110 C 256 132 300 124 340 122 Z M382 110 C 420 60 470 70 454 110 C 444 132 400 124 360 122 Z" '
                   'fill="#ff5a6e" stroke="#8a1428" stroke-width="5"/><circle cx="350" cy="118" r="20" fill="#ff5a6e" stroke="#8a1428" stroke-width="5"/>',
                   (350, 470))
plate_off = picture("card_inactive", 180, 224, vgrad("#8ea0c8", "#4d5c86", 224) +
                    '<rect x="4" y="10" width="172" height="212" rx="28" fill="#000" fill-opacity="0.3"/>'
                    '<rect x="4" y="4" width="172" height="210" rx="28" fill="url(#g)" stroke="#232c4a" stroke-width="6"/>'
                    '<rect x="16" y="14" width="148" height="44" rx="20" fill="#232c4a" fill-opacity="0.55"/>')
plate_on = picture("card_received", 180, 224, vgrad("#fff2b0", "#f2a72a", 224) +
                   '<rect x="4" y="10" width="172" height="212" rx="28" fill="#000" fill-opacity="0.3"/>'
                   '<rect x="4" y="4" width="172" height="210" rx="28" fill="url(#g)" stroke="#8a4e08" stroke-width="6"/>'
                   '<rect x="16" y="14" width="148" height="44" rx="20" fill="#8a4e08" fill-opacity="0.55"/>')
gift_box = picture("gift_box", 130, 130,
                   '<rect x="12" y="50" width="106" height="74" rx="8" fill="#4fb8ff" stroke="#0c3a6a" stroke-width="5"/>'
                   '<rect x="6" y="34" width="118" height="28" rx="8" fill="#7ad0ff" stroke="#0c3a6a" stroke-width="5"/>'
                   '<rect x="56" y="34" width="18" height="90" fill="#ff5a6e" stroke="#8a1428" stroke-width="3"/>'
                   '<path d="M64 34 C 40 6 16 14 30 32 Z M66 34 C 90 6 114 14 100 32 Z" fill="#ff5a6e" stroke="#8a1428" stroke-width="4"/>'
                   '<text x="65" y="106" font-family="sans-serif" font-weight="bold" font-size="40" text-anchor="middle" fill="#ffffff" stroke="#0c3a6a" stroke-width="2">?</text>')
dot = picture("wait_dot", 24, 24, '<circle cx="12" cy="12" r="10" fill="#ffffff"/>')
booster_ring = picture("booster_ring", 180, 180,
                       '<defs><radialGradient id="r"><stop offset="0" stop-color="#FFF8D0"/><stop offset="1" stop-color="#F2B23A"/></radialGradient></defs>'
                       '<circle cx="90" cy="90" r="84" fill="url(#r)" stroke="#8a4e08" stroke-width="6"/>'
                       '<circle cx="90" cy="90" r="66" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="4" stroke-dasharray="10 8"/>')

# The gift's animation: a burst that grows and fades, sparkles flying out.
gift_anim_kids = [{"name": "burst", "class": burst,
                   "keys": [{"frame": 1, "scaleX": 0.2, "scaleY": 0.2, "alpha": 1, "rotation": 0, "ease": "quadOut"},
                            {"frame": 12, "scaleX": 1.1, "scaleY": 1.1, "alpha": 0.9, "rotation": 45, "ease": "quadIn"},
                            {"frame": 24, "scaleX": 1.4, "scaleY": 1.4, "alpha": 0, "rotation": 80}]}]
for i in range(6):
    a = math.radians(i * 60 + 30)
    gift_anim_kids.append({"name": f"sparkle{i}", "class": sparkle,
                           "keys": [{"frame": 1, "x": 0, "y": 0, "scaleX": 0.4, "scaleY": 0.4, "alpha": 0, "ease": "quadOut"},
                                    {"frame": 6, "alpha": 1},
                                    {"frame": 24, "x": round(120 * math.cos(a)), "y": round(120 * math.sin(a)),
                                     "scaleX": 1.2, "scaleY": 1.2, "alpha": 0}]})
gift_anim = clip("ms_gift_receivedAnim", gift_anim_kids, frames=24, actions={"1": ["mouseOff"], "24": ["stop"]})

# The wait: eight dots turning.
spinner_kids = []
for i in range(8):
    a = math.radians(i * 45)
    spinner_kids.append(place(f"dot{i}", dot, round(34 * math.cos(a)), round(34 * math.sin(a)),
                              alpha=round(0.25 + 0.75 * i / 7, 2), scaleX=0.6 + 0.05 * i, scaleY=0.6 + 0.05 * i))
spinner = clip("ms_gift_spinnerDots", spinner_kids)
clip("ms_gift_waitAnim", [{"name": "dots", "class": spinner,
                           "keys": [{"frame": 1, "rotation": 0, "ease": "linear"}, {"frame": 24, "rotation": 345}]}], frames=24)


def card_state(name, plate, day, cheese, received):
    kids = [place("plate", plate, 0, 0), field("dayNumber", -84, -102, 168, 44, 30, font="Tekton Pro", color="#FFFFFF")]
    if cheese:
        kids += [place("cheese", CHEESE, -26, 26, scaleX=0.62, scaleY=0.62, alpha=1 if received else 0.7),
                 field("cheeseNumber", 8, 2, 70, 56, 40, align="left", color="#5a2e02" if received else "#FFFFFF")]
    else:
        kids.append(place("gift", gift_box, 0, 22, alpha=1 if received else 0.75))
    if received:
        kids.append(place("check", check, 56, 80, scaleX=0.8, scaleY=0.8))
    return clip(name, kids)


cards = []
for d in range(1, 6):
    kids = [place("inactive", card_state(f"ms_gift_day{d}_inactive", plate_off, d, d < 5, False)),
            place("received", card_state(f"ms_gift_day{d}_received", plate_on, d, d < 5, True))]
    if d == 5:
        kids.append({"name": "boosterContainer", "x": 0, "y": 22, "scaleX": 0.7, "scaleY": 0.7, "children": []})
    kids.append(place("upgrBoughtAnim", gift_anim, 0, 0))
    cards.append(clip(f"ms_gift_card{d}", kids))

connect = button("ms_gift_btnConnect", pill_blue, [field("btnTextConnect", -190, -30, 380, 56, 40)])
ok = button("ms_gift_btnOk", pill_green, [field("ok", -190, -30, 380, 56, 40)])
CARD_AT = [(-210, -90), (0, -90), (210, -90), (-110, 160), (110, 160)]
clip("dailyBonusScreenClip", [place("panel", dg_panel, 0, 0), place("btnClose", CLOSE, 300, -420),
                              field("dailyBonusTitle", -255, -438, 510, 56, 38),
                              field("stayLoggedText", -300, -318, 600, 90, 30, font="Tekton Pro", lines=2),
                              field("comeBackText", -300, -318, 600, 90, 30, font="Tekton Pro", lines=2)] +
     [place(f"bonus{i}", cards[i], x, y) for i, (x, y) in enumerate(CARD_AT)] +
     [place("waitAnim", "ms_gift_waitAnim", 0, 364), place("connectButton", connect, 0, 364), place("okButton", ok, 0, 364)])

# The day-5 booster pictures: the level's booster on a gold ring.
for cls, gfx in [("bonusBoosterBomb", "gfx_booster_bomb"), ("bonusBoosterColorbomb", "gfx_booster_colorbomb"),
                 ("bonusBoosterRainbow", "gfx_booster_rainbow"), ("bonusBoosterSlowdown", "gfx_booster_slowdown"),
                 ("bonusBoosterPsychobutton", "gfx_booster_psychobutton"), ("bonusBoosterAddballs", "gfx_booster_moveballs"),
                 ("bonusBoostertimeballs", "gfx_booster_timeballs")]:
    clip(cls, [place("ring", booster_ring, 0, 0), place("booster", gfx, 0, 0, scaleX=1.05, scaleY=1.05),
               place("sparkle", sparkle, 56, -58)])

# ---- The trophy popup ----
tr_panel = picture("trophy_panel", 640, 860, vgrad("#2f6fc0", "#173a78", 860) +
                   '<rect x="6" y="18" width="628" height="836" rx="48" fill="#000" fill-opacity="0.3"/>'
                   '<rect x="6" y="6" width="628" height="836" rx="48" fill="url(#g)" stroke="#0c2148" stroke-width="8"/>'
                   '<rect x="40" y="24" width="560" height="34" rx="17" fill="#ffffff" fill-opacity="0.16"/>'
                   '<rect x="40" y="372" width="560" height="80" rx="30" fill="#0c2148" fill-opacity="0.55"/>'
                   '<rect x="40" y="470" width="560" height="190" rx="36" fill="#ffffff" fill-opacity="0.1"/>',
                   (320, 430))
cup = picture("trophy_cup", 240, 240,
              vgrad("#fff3a8", "#e89a1a", 240) +
              '<path d="M64 36 C 20 36 14 100 70 116 M176 36 C 220 36 226 100 170 116" fill="none" stroke="#b8700c" stroke-width="12"/>'
              '<path d="M60 24 L180 24 L172 100 C 166 140 138 156 120 158 C 102 156 74 140 68 100 Z" fill="url(#g)" stroke="#8a4e08" stroke-width="6"/>'
              '<rect x="104" y="156" width="32" height="34" fill="#e8a82a" stroke="#8a4e08" stroke-width="5"/>'
              '<rect x="70" y="188" width="100" height="34" rx="8" fill="#7a3a06" stroke="#3a1a02" stroke-width="5"/>'
              f'<path d="{star_path(120, 78, 30, 12)}" fill="#ffffff" fill-opacity="0.85"/>'
              '<ellipse cx="88" cy="50" rx="10" ry="18" fill="#ffffff" fill-opacity="0.5"/>')
rays = picture("trophy_rays", 420, 420,
               '<defs><radialGradient id="r"><stop offset="0" stop-color="#FFF3A0" stop-opacity="0.75"/>'
               '<stop offset="1" stop-color="#FFD23A" stop-opacity="0"/></radialGradient></defs>'
               f'<path d="{star_path(210, 210, 208, 70, 16)}" fill="url(#r)"/>')
clip("ms_gift_trophyGlow", [{"name": "rays", "class": rays, "keys": [{"frame": 1, "rotation": 0, "ease": "linear"},
                                                                     {"frame": 120, "rotation": 357}]}], frames=120)
cheese_reward = clip("ms_gift_cheeseReward", [place("cheese", CHEESE, 0, 0, scaleX=0.8, scaleY=0.8)])
tell = button("ms_gift_btnTell", pill_blue, [field("btnTextTell", -190, -30, 380, 56, 40)])
clip("trophyWonScreenClip", [place("panel", tr_panel, 0, 0), place("btnClose", CLOSE, 284, -404),
                             field("congratulationsTitle", -230, -404, 460, 60, 40),
                             field("wonATrophy", -280, -336, 560, 50, 30, font="Tekton Pro", color="#D6EAFF"),
                             place("glow", "ms_gift_trophyGlow", 0, -160), place("cup", cup, 0, -160),
                             field("trophyNameTitle", -270, -72, 540, 108, 38, color="#FFE04A", lines=2),
                             field("rewardText", -270, 52, 540, 48, 30, font="Tekton Pro"),
                             place("cheeseReward", cheese_reward, -110, 160),
                             field("cheeseNumberText", -50, 120, 110, 84, 60, align="left", color="#FFE04A"),
                             field("cheeseText", 30, 134, 284, 54, 38, align="left"),
                             place("tellFriendsButton", tell, 0, 322)])

# ---- The trophies screen ----
bg = picture("trophies_background", 800, 1280, vgrad("#2c2a7a", "#0d0b34", 1280) +
             '<rect width="800" height="1280" fill="url(#g)"/>'
             '<g fill="#ffd23a" fill-opacity="0.05"><circle cx="140" cy="260" r="170"/><circle cx="690" cy="720" r="230"/>'
             '<circle cx="240" cy="1080" r="190"/></g>'
             '<rect x="0" y="0" width="800" height="150" fill="#07061e" fill-opacity="0.6"/>', (0, 0))
tr_card = picture("trophy_card", 370, 384, vgrad("#fdf7e6", "#e8dcba", 384) +
                  '<rect x="4" y="10" width="362" height="370" rx="30" fill="#000" fill-opacity="0.3"/>'
                  '<rect x="4" y="4" width="362" height="370" rx="30" fill="url(#g)" stroke="#6b4a1c" stroke-width="6"/>'
                  '<rect x="14" y="12" width="342" height="90" rx="26" fill="#2f6fc0"/>', (0, 0))
reward_plate = picture("reward_plate", 300, 96, '<rect x="2" y="2" width="296" height="92" rx="30" fill="#0c2148" fill-opacity="0.85"/>')
medal = picture("medal", 90, 110,
                '<path d="M24 4 L44 46 L34 52 Z M66 4 L46 46 L56 52 Z" fill="#ff5a6e" stroke="#8a1428" stroke-width="3"/>'
                '<circle cx="45" cy="72" r="32" fill="#ffd23f" stroke="#8a5a12" stroke-width="6"/>'
                f'<path d="{star_path(45, 72, 18, 7)}" fill="#fff6c0"/>')
won_mark = picture("won_ribbon", 190, 60,
                   '<path d="M4 8 L186 8 L172 30 L186 52 L4 52 L18 30 Z" fill="#38b12a" stroke="#134d0c" stroke-width="4"/>'
                   '<path d="M74 30 L88 42 L114 18" fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>')
reward = clip("ms_gift_rewardPromice", [place("plate", reward_plate, 0, 0),
                                        field("rewardText", -146, -48, 292, 44, 30, font="Tekton Pro"),
                                        field("cheeseNumberText", -80, -10, 84, 54, 38, align="right", color="#FFE04A"),
                                        place("cheese", CHEESE, 40, 18, scaleX=0.3, scaleY=0.3)])
card = clip("ms_gift_trophyCard", [place("plate", tr_card, 0, 0),
                                   field("trophyNameTitle", 15, 14, 340, 84, 30, font="Tekton Pro", lines=2),
                                   field("trophyDescription", 15, 108, 340, 168, 30, font="Tekton Pro", color="#3a2a10", lines=4),
                                   place("rewardPromice", reward, 185, 326),
                                   place("trophyWon", won_mark, 135, 330),
                                   place("trophyMedal", medal, 305, 318)])
# Two rows; a column of two slots per scroll; the outer columns are the hidden slots.
slots = [place(f"item{i}", card, 20 + (i // 2 - 1) * 390, 150 if i % 2 == 0 else 550) for i in range(8)]
container = clip("ms_gift_trophiesContainer",
                 [{"name": "hit", "shape": [{"rect": [0, 150, 800, 770], "fill": {"color": "#000000", "alpha": 0}}]}] + slots)
nav = picture("nav_arrow", 90, 110, '<path d="M80 8 L14 55 L80 102 Z" fill="#ffe04a" stroke="#7a4c0c" stroke-width="7" stroke-linejoin="round"/>')
arrow_left = clip("ms_gift_arrowLeft", [{"name": "bg", "class": nav, "keys": BUTTON_KEYS}], **BUTTON_FRAMES)
arrow_right = clip("ms_gift_arrowRight", [{"name": "bg", "class": nav, "rotation": 180,
                                           "keys": [dict(k, rotation=180) for k in BUTTON_KEYS]}],
                   **BUTTON_FRAMES)
back_plate = picture("back_button", 130, 130, vgrad("#ffd070", "#f08a1c", 130) +
                     '<circle cx="65" cy="69" r="58" fill="#000" fill-opacity="0.3"/>'
                     '<circle cx="65" cy="63" r="58" fill="url(#g)" stroke="#7a3a06" stroke-width="6"/>'
                     '<path d="M84 40 L48 63 L84 86" fill="none" stroke="#ffffff" stroke-width="14" stroke-linecap="round" stroke-linejoin="round"/>')
back = clip("ms_gift_btnBack", [{"name": "bg", "class": back_plate, "keys": BUTTON_KEYS}], **BUTTON_FRAMES)
clip("achievementsScreen", [place("background", bg, 0, 0), place("cup", cup, 130, 78, scaleX=0.4, scaleY=0.4),
                            field("btnTextTrophies", 180, 40, 440, 66, 50),
                            place("trophiesContainer", container, 0, 0),
                            place("arrowLeft", arrow_left, 80, 1010), place("arrowRight", arrow_right, 720, 1010),
                            field("swipeHintText", 150, 986, 500, 48, 30, font="Tekton Pro", color="#D6EAFF"),
                            place("btnBack", back, 400, 1170)])

block.write()
