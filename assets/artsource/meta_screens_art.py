#!/usr/bin/env python3
"""The upgrade screen, its cards, the spending popups, the tutorial popup, pages and overlays and
the guide: writes their SVG pictures under menu_screens/meta/ and their classes into
menu_screens/symbols.json (between the marker classes, one class a line). Run from the repo root."""
import json
import os

from menu_kit import BUTTON_FRAMES, BUTTON_KEYS, LIB, Block, child, grad, text

block = Block("meta", "ms_", "ms_meta_begin", "ms_meta_end")
svg, clip, button, pill = block.svg, block.clip, block.button, block.pill
classes = block.classes


def panel(name, w, h, top="#2f6fc0", bottom="#173a78", edge="#0c2148"):
    return svg(name, w, h, grad("g", top, bottom, h) +
               f'<rect x="6" y="14" width="{w-12}" height="{h-20}" rx="44" fill="#000" fill-opacity="0.3"/>'
               f'<rect x="6" y="6" width="{w-12}" height="{h-16}" rx="44" fill="url(#g)" stroke="{edge}" stroke-width="8"/>'
               f'<rect x="40" y="22" width="{w-80}" height="34" rx="17" fill="#ffffff" fill-opacity="0.16"/>')


# ---- Pictures ----
bg = svg("upgrades_background", 800, 1280, grad("g", "#1d4f88", "#0b1f4a", 1280) +
         '<rect width="800" height="1280" fill="url(#g)"/>'
         '<g fill="#ffffff" fill-opacity="0.05"><circle cx="120" cy="220" r="160"/><circle cx="700" cy="520" r="220"/>'
         '<circle cx="260" cy="1040" r="200"/></g>'
         '<rect x="0" y="0" width="800" height="150" fill="#081634" fill-opacity="0.6"/>', [0, 0])
tree_bg = svg("tree_panel", 740, 560, grad("g", "#24528f", "#132f5e", 560) +
              '<rect x="4" y="4" width="732" height="552" rx="36" fill="url(#g)" stroke="#0a1b3c" stroke-width="6"/>'
              '<path d="M370 40 L370 520" stroke="#5fa8ff" stroke-opacity="0.35" stroke-width="10" stroke-dasharray="18 14"/>')
tree_bg_single = svg("tree_panel_single", 740, 560, grad("g", "#24528f", "#132f5e", 560) +
                     '<rect x="4" y="4" width="732" height="552" rx="36" fill="url(#g)" stroke="#0a1b3c" stroke-width="6"/>')
card_bg = svg("card_plate", 168, 168, grad("g", "#fff4c4", "#f0c25a", 168) +
              '<rect x="4" y="8" width="160" height="158" rx="30" fill="#000" fill-opacity="0.3"/>'
              '<rect x="4" y="4" width="160" height="156" rx="30" fill="url(#g)" stroke="#8a5a12" stroke-width="6"/>')
card_bought = svg("card_plate_bought", 168, 168, grad("g", "#c8f59a", "#4fae2c", 168) +
                  '<rect x="4" y="4" width="160" height="156" rx="30" fill="url(#g)" stroke="#245a10" stroke-width="6"/>')
card_locked = svg("card_plate_locked", 168, 168, grad("g", "#8d97a8", "#4c5566", 168) +
                  '<rect x="4" y="4" width="160" height="156" rx="30" fill="url(#g)" stroke="#262b36" stroke-width="6"/>')
lock = svg("lock", 60, 72, '<rect x="6" y="30" width="48" height="38" rx="8" fill="#f3c640" stroke="#6b4a06" stroke-width="4"/>'
           '<path d="M16 30 V20 a14 14 0 0 1 28 0 V30" fill="none" stroke="#6b4a06" stroke-width="7"/>'
           '<circle cx="30" cy="48" r="6" fill="#6b4a06"/>')
check = svg("check", 64, 64, '<circle cx="32" cy="32" r="28" fill="#38b12a" stroke="#134d0c" stroke-width="4"/>'
            '<path d="M18 33 L28 43 L46 22" fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>')
ham_plate = svg("hamster_plate", 176, 196, grad("g", "#ffe8a8", "#e6a63a", 196) +
                '<rect x="4" y="4" width="168" height="188" rx="34" fill="url(#g)" stroke="#7a4c0c" stroke-width="6"/>')
ham_plate_sel = svg("hamster_plate_selected", 176, 196, grad("g", "#fff6d0", "#ffc640", 196) +
                    '<rect x="4" y="4" width="168" height="188" rx="34" fill="url(#g)" stroke="#ffffff" stroke-width="8"/>')
title_plate = svg("title_plate", 184, 88, '<rect x="2" y="2" width="180" height="84" rx="26" fill="#0c2148" fill-opacity="0.85"/>')
title_plate_sel = svg("title_plate_selected", 184, 88, '<rect x="2" y="2" width="180" height="84" rx="26" fill="#2d8a1a" stroke="#ffffff" stroke-width="3"/>')
arrow_down = svg("arrow_tree", 48, 36, '<path d="M4 4 L44 4 L24 32 Z" fill="#ffffff" stroke="#0c2148" stroke-width="4" stroke-linejoin="round"/>')
pointer = svg("pointer", 90, 110, '<path d="M45 106 L8 52 L30 52 L30 4 L60 4 L60 52 L82 52 Z" fill="#ffe04a" stroke="#7a4c0c" stroke-width="6" stroke-linejoin="round"/>', [45, 106])
heart = svg("heart", 120, 108, '<path d="M60 102 C10 66 2 40 14 20 C28 -2 54 6 60 26 C66 6 92 -2 106 20 C118 40 110 66 60 102 Z" fill="#ff4a5c" stroke="#7a0e1e" stroke-width="6"/>'
            '<ellipse cx="36" cy="32" rx="14" ry="9" fill="#ffffff" fill-opacity="0.5"/>')
heart_full = svg("heart_full", 200, 180, '<path d="M100 170 C16 110 4 66 24 34 C46 -2 90 10 100 44 C110 10 154 -2 176 34 C196 66 184 110 100 170 Z" fill="#ff3048" stroke="#7a0e1e" stroke-width="8"/>'
                 '<ellipse cx="60" cy="54" rx="22" ry="14" fill="#ffffff" fill-opacity="0.5"/>')
hud_plate = svg("hud_plate", 220, 76, '<rect x="4" y="4" width="212" height="68" rx="34" fill="#081634" fill-opacity="0.85" stroke="#5fa8ff" stroke-width="4"/>')
cheese_big = svg("cheese_big", 180, 140, '<path d="M10 120 L170 120 L170 50 L40 14 Z" fill="#ffd23f" stroke="#8a5a12" stroke-width="7" stroke-linejoin="round"/>'
                 '<path d="M10 120 L170 50" stroke="#e8a82a" stroke-width="5"/><circle cx="120" cy="92" r="12" fill="#e8a82a"/>'
                 '<circle cx="70" cy="102" r="8" fill="#e8a82a"/><circle cx="146" cy="70" r="7" fill="#e8a82a"/>')
shine = svg("bought_shine", 220, 220, '<g fill="#fff6a0" fill-opacity="0.8"><path d="M110 0 L124 90 L220 110 L124 130 L110 220 L96 130 L0 110 L96 90 Z"/></g>')
pic_disc = svg("picture_disc", 220, 220, grad("g", "#6fc0ff", "#1f5fb0", 220) +
               '<circle cx="110" cy="110" r="104" fill="url(#g)" stroke="#0c2148" stroke-width="6"/>')
nav = svg("nav_arrow", 90, 110, '<path d="M80 8 L14 55 L80 102 Z" fill="#ffe04a" stroke="#7a4c0c" stroke-width="7" stroke-linejoin="round"/>', [45, 55])
page_frame = svg("page_frame", 600, 720, grad("g", "#fdf7e6", "#e8dcba", 720) +
                 '<rect x="6" y="14" width="588" height="700" rx="40" fill="#000" fill-opacity="0.3"/>'
                 '<rect x="6" y="6" width="588" height="700" rx="40" fill="url(#g)" stroke="#6b4a1c" stroke-width="8"/>'
                 '<rect x="40" y="24" width="520" height="80" rx="30" fill="#2f6fc0"/>')
step_box = svg("step_box", 560, 200, '<rect x="4" y="4" width="552" height="192" rx="30" fill="#0c2148" fill-opacity="0.92" stroke="#ffe04a" stroke-width="5"/>')
hand = svg("hand", 100, 120, '<path d="M40 116 C20 100 8 80 10 62 L30 70 L30 12 a10 10 0 0 1 20 0 L50 50 L86 56 C96 58 98 70 94 84 L84 116 Z" fill="#ffd8b0" stroke="#6b3a1c" stroke-width="5" stroke-linejoin="round"/>', [40, 10])

panel_l = panel("popup_panel", 620, 760)
panel_s = panel("popup_panel_small", 620, 560)
pill_green = pill("pill_green", 480, 104, "#a8f060", "#3fa21f", "#1d5a0a")
pill_blue = pill("pill_blue", 480, 104, "#7ac8ff", "#2a6fd0", "#0c2a6a")
pill_orange = pill("pill_orange", 480, 104, "#ffd070", "#f08a1c", "#7a3a06")
pill_small = pill("pill_small", 150, 64, "#a8f060", "#3fa21f", "#1d5a0a")
# A price button holds four digits (the extra lives go up to 9999) and the cheese beside them.
pill_price = pill("pill_price", 190, 64, "#a8f060", "#3fa21f", "#1d5a0a")
# A purchase pill: the longest "Buy for" of the five languages, a four-digit price and the cheese.
pill_buy = pill("pill_buy", 520, 104, "#a8f060", "#3fa21f", "#1d5a0a")
pill_done = pill("pill_done", 260, 96, "#a8f060", "#3fa21f", "#1d5a0a")

# ---- Shared parts ----
cheese_icon = "lp_cheese"  # the level popups' cheese
badge = clip("ms_badge", [child("badge", "lp_counter", 0, 0, scaleX=0.8, scaleY=0.8),
                          text("counterText", -24, -20, 48, 40, 30)], actions={"1": ["mouseOff"]})
bought_anim = clip("ms_boughtAnim", [{"name": "shine", "class": shine,
                                      "keys": [{"frame": 1, "scaleX": 0.2, "scaleY": 0.2, "alpha": 1, "rotation": 0, "ease": "quadOut"},
                                               {"frame": 20, "scaleX": 1.3, "scaleY": 1.3, "alpha": 0, "rotation": 90}]}],
                   frames=20, actions={"1": ["mouseOff"]})
price_button = button("ms_btnPrice", pill_price, [text("boosterPriceText", -86, -24, 136, 44, 38, align="right")],
                      [child("cheese", cheese_icon, 62, 0, scaleX=0.32, scaleY=0.32)])
close_button = "popupBtnCloseClip"

# ---- Hamster pictures: the level screen's hamsters on a disc ----
HAMSTERS = [("vozuv", "gfx_vozuv_body"), ("runner", "gfx_runner_body"), ("psycho", "gfx_psycho_body"), ("wise", "gfx_wise_body")]
ICON_COLOURS = ["#ffe04a", "#ff7a3a", "#6fe0ff", "#c88aff"]


def hamster_picture(name, hamster_index, mark=None, scale=0.55):
    kids = [child("disc", pic_disc, 0, 0, scaleX=0.8, scaleY=0.8),
            child("hamster", HAMSTERS[hamster_index][1], 0, 6, scaleX=scale, scaleY=scale)]
    if mark:
        kids.append({"name": "mark", "shape": [{"circle": [52, -52, 26], "fill": ICON_COLOURS[hamster_index],
                                               "stroke": {"width": 4, "color": "#0c2148"}}]})
        kids.append(text("markText", 28, -72, 48, 40, 30, color="#0c2148", value=mark))
    return clip(name, kids)


UPGRADE_PICTURES = {
    "imgVozuv0": (0, None), "imgVozuvSwap": (0, "S"), "imgVozuvAim": (0, "1"), "imgVozuvAimCooldown": (0, "2"),
    "imgVozuvAimCooldown2": (0, "3"),
    "imgRunner0": (1, None), "imgRunnerThoughts": (1, "1"), "imgRunnerThoughtsCooldown": (1, "2"),
    "imgRunnerCookies": (1, "C"), "imgRunnerCookiesCombo": (1, "4"), "imgRunnerCookiesDouble": (1, "2x"),
    "imgPsycho0": (2, None), "imgPsychoCharge1": (2, "1"), "imgPsychoCharge2": (2, "2"), "imgPsychoCharge3": (2, "3"),
    "imgPsychoRow2": (2, "R2"), "imgPsychoRow3": (2, "R3"),
    "imgDizeviruvizo0": (3, None), "imgDizeviruvizoCharge1": (3, "1"), "imgDizeviruvizoCharge2": (3, "2"),
    "imgDizeviruvizoCharge3": (3, "3"), "imgDizeviruvizoStop": (3, "S"), "imgDizeviruvizoRewind": (3, "R"),
}
for pic, (h, mark) in UPGRADE_PICTURES.items():
    hamster_picture(pic, h, mark)

BOOSTER_PICTURES = {"boosterBomb_info": "gfx_booster_bomb", "boosterColorBomb_info": "gfx_booster_colorbomb",
                    "boosterRainbow_info": "gfx_booster_rainbow", "boosterSlowdown_info": "gfx_booster_slowdown",
                    "boosterPsychobutton_info": "gfx_booster_psychobutton", "boosterMovesBalls_info": "gfx_booster_moveballs",
                    "boostertimeballs_info": "gfx_booster_timeballs", "boosterAddballs5_info": "gfx_booster_addballs5",
                    "boosterAddtime15_info": "gfx_booster_addtime15", "boosterRollback_info": "gfx_booster_rollback",
                    "boosterAntidote_info": "gfx_booster_antidote"}
for pic, gfx in BOOSTER_PICTURES.items():
    clip(pic, [child("disc", pic_disc, 0, 0, scaleX=0.8, scaleY=0.8), child("booster", gfx, 0, 0, scaleX=1.3, scaleY=1.3)])
for pic, gfx in {"lvlUnlim_info": "lp_kind_unlim", "lvlPuzzle_info": "lp_kind_puzzle", "lvlTime_info": "lp_kind_time"}.items():
    clip(pic, [child("disc", pic_disc, 0, 0, scaleX=0.8, scaleY=0.8), child("kind", gfx, 0, 0, scaleX=1.6, scaleY=1.6)])

# The darkness page: the field with the lights out, a few balls still faintly seen, on a disc.
dark_disc = svg("picture_dark", 220, 220, grad("g", "#0a1230", "#01030a", 220) +
                '<circle cx="110" cy="110" r="104" fill="url(#g)" stroke="#0c2148" stroke-width="6"/>'
                '<path d="M150 40 a30 30 0 1 0 26 44 a24 24 0 1 1 -26 -44 Z" fill="#fff3b0" fill-opacity="0.9"/>'
                + "".join(f'<circle cx="{x}" cy="{y}" r="19" fill="{c}" fill-opacity="0.35" stroke="#ffffff" stroke-opacity="0.25" stroke-width="2"/>'
                          for x, y, c in [(52, 118, "#d8283a"), (92, 118, "#2a62d8"), (72, 152, "#e8c020"),
                                          (112, 152, "#d8283a"), (152, 152, "#2fb04a"), (92, 186, "#2a62d8"),
                                          (132, 186, "#e8c020")]))
clip("tutDark_picture", [child("disc", dark_disc, 0, 0, scaleX=0.8, scaleY=0.8)])

# ---- Upgrade cards ----
STATE_LABELS = {"locked": 1, "not_bought": 2, "bought": 3}


def state_clip(name, plate_child, picture):
    """Three frames: locked, not bought, bought."""
    return clip(name, [
        {"name": "plateLocked", "class": card_locked, "from": 1, "to": 1},
        {"name": "plate", "class": card_bg, "from": 2, "to": 2},
        {"name": "plateBought", "class": card_bought, "from": 3, "to": 3},
        child("picture", picture, 0, -4, scaleX=0.62, scaleY=0.62),
        {"name": "lock", "class": lock, "x": 50, "y": 46, "from": 1, "to": 1},
        {"name": "check", "class": check, "x": 52, "y": 50, "scaleX": 0.8, "scaleY": 0.8, "from": 3, "to": 3},
    ], frames=3, labels=STATE_LABELS, actions={"1": ["stop"]})


def upgrade_card(name, picture):
    state = state_clip("ms_" + name + "_state", card_bg, picture)
    return clip(name, [child("card", state, 0, 0),
                       child("buyButton", price_button, 0, 110),
                       child("newsCounterUpgrades", badge, 66, -66),
                       child("upgrBoughtAnim", bought_anim, 0, 0)])


ROWS = [  # card, tree, hamster, branch, level, picture
    ("vozuvCard", "vozuvUpgradesTree", 0, -1, -1, "imgVozuv0"),
    ("upgrVozuvSwap", None, 0, 0, 0, "imgVozuvSwap"), ("upgrVozuvAim", None, 0, 0, 1, "imgVozuvAim"),
    ("upgrVozuvAimCooldown", None, 0, 0, 2, "imgVozuvAimCooldown"), ("upgrVozuvAimCooldown2", None, 0, 0, 3, "imgVozuvAimCooldown2"),
    ("runnerCard", "runnerUpgradesTree", 1, -1, -1, "imgRunner0"),
    ("upgrRunnerThoughts", None, 1, 0, 0, "imgRunnerThoughts"), ("upgrRunnerThoughtsCooldown", None, 1, 0, 1, "imgRunnerThoughtsCooldown"),
    ("upgrRunnerCookies", None, 1, 1, 0, "imgRunnerCookies"), ("upgrRunnerCookiesCombo", None, 1, 1, 1, "imgRunnerCookiesCombo"),
    ("upgrRunnerCookiesDouble", None, 1, 1, 2, "imgRunnerCookiesDouble"),
    ("psychoCard", "psychoUpgradesTree", 2, -1, -1, "imgPsycho0"),
    ("upgrPsychoCooldown1", None, 2, 0, 0, "imgPsychoCharge1"), ("upgrPsychoCooldown2", None, 2, 0, 1, "imgPsychoCharge2"),
    ("upgrPsychoCooldown3", None, 2, 0, 2, "imgPsychoCharge3"), ("upgrPsycho2ndRow", None, 2, 1, 0, "imgPsychoRow2"),
    ("upgrPsycho3rdRow", None, 2, 1, 1, "imgPsychoRow3"),
    ("wiseCard", "wiseUpgradesTree", 3, -1, -1, "imgDizeviruvizo0"),
    ("upgrWiseClocks1", None, 3, 0, 0, "imgDizeviruvizoCharge1"), ("upgrWiseClocks2", None, 3, 0, 1, "imgDizeviruvizoCharge2"),
    ("upgrWiseClocks3", None, 3, 0, 2, "imgDizeviruvizoCharge3"), ("upgrWiseStop", None, 3, 1, 0, "imgDizeviruvizoStop"),
    ("upgrWiseRewind", None, 3, 1, 1, "imgDizeviruvizoRewind"),
]
TITLES = ["timmysCannonTitle", "runnersWheelTitle", "psychosButtonTitle", "wisesHelmetTitle"]

hamster_cards = []
trees = []
tree_children = {}
current_tree = None
for card, tree, h, branch, level, picture in ROWS:
    if branch < 0:
        photo = state_clip("ms_" + card + "_photo", ham_plate, picture)
        idle = clip("ms_" + card + "_titleIdle", [child("plate", title_plate, 0, 0), text(TITLES[h], -86, -42, 172, 84, 30, multiline=True)])
        selected = clip("ms_" + card + "_titleSelected", [child("plate", title_plate_sel, 0, 0), text(TITLES[h], -86, -42, 172, 84, 30, multiline=True)])
        arrow = clip("ms_" + card + "_arrow", [{"name": "arrow", "class": arrow_down, "x": 0, "y": 0,
                                                "keys": [{"frame": 1, "alpha": 0.5}, {"frame": 2, "alpha": 1}]}],
                     frames=2, labels={"idle": 1, "selected": 2}, actions={"1": ["stop"]})
        inner = clip("ms_" + card + "_card", [child("upgr0", photo, 0, 0), child("titleIdle", idle, 0, 116),
                                              child("titleSelected", selected, 0, 116), child("arrowTree", arrow, 0, 176),
                                              child("info", "lp_info", 62, -70, scaleX=0.6, scaleY=0.6),
                                              child("newsCounterUpgrades", badge, 66, -70)])
        kids = [child("card", inner, 0, 0)]
        if h > 0:
            kids.append(child("buyButton", price_button, 0, 150))
        kids.append(child("upgrBoughtAnim", bought_anim, 0, 0))
        clip(card, kids)
        hamster_cards.append((card, h))
        current_tree = tree
        tree_children[tree] = []
        trees.append(tree)
    else:
        upgrade_card(card, picture)
        tree_children[current_tree].append((card, branch, level))

# A tree is laid out from its branches: one branch runs across the panel, two branches stand
# side by side as columns, each card far enough from the next that its price stays in sight.
CARD_SCALE = 0.72
for tree in trees:
    cards = tree_children[tree]
    branches = sorted({b for _, b, _ in cards})
    single = len(branches) == 1
    kids = [child("panel", tree_bg_single if single else tree_bg, 370, 280)]
    for card, branch, level in cards:
        if single:
            x, y = 370 + (level - (len(cards) - 1) / 2) * 170, 260
        else:
            x, y = (190 if branch == branches[0] else 550), 84 + level * 172
        kids.append(child(card, card, x, y, scaleX=CARD_SCALE, scaleY=CARD_SCALE))
    clip(tree, kids)

# ---- The upgrade screen ----
hud_cheese = clip("ms_hudCheese", [child("plate", hud_plate, 0, 0), child("icon", cheese_icon, -78, 0, scaleX=0.45, scaleY=0.45),
                                   text("numberText", -40, -24, 140, 48, 40)])
hud_lives = clip("ms_hudLives", [child("plate", hud_plate, 0, 0), child("icon", heart, -78, 0, scaleX=0.5, scaleY=0.5),
                                 text("heartNumber", -100, -19, 44, 40, 30),
                                 text("nextLifeTimer", -40, -20, 140, 40, 30)])
done = button("ms_btnDone", pill_done, [text("btnTextDone", -110, -30, 220, 52, 40)])
life_button = button("ms_btnBuyLife", pill_price, [text("boosterPriceText", -86, -24, 136, 44, 38, align="right")],
                     [child("cheese", cheese_icon, 62, 0, scaleX=0.32, scaleY=0.32)])
life_panel = svg("life_panel", 720, 168, grad("g", "#24528f", "#132f5e", 168) +
                 '<rect x="4" y="4" width="712" height="160" rx="36" fill="url(#g)" stroke="#0a1b3c" stroke-width="6"/>')
buy_life = clip("ms_buyLife", [child("panel", life_panel, 0, 0),
                               child("heart", heart, -300, 0, scaleX=0.8, scaleY=0.8),
                               text("extraLifeHeader", -230, -74, 360, 48, 38, align="left"),
                               text("extraLifeText", -230, -26, 360, 96, 30, font="Tekton Pro", align="left", multiline=True),
                               child("buyButton", life_button, 250, 0),
                               child("upgrBoughtAnim", bought_anim, -300, 0)])
shade = {"rect": [0, 0, 800, 1280], "fill": {"color": "#000000", "alpha": 0.55}}
tut1 = clip("ms_tutorial1", [child("pointer", pointer, 0, 0)], frames=30,
            actions={"1": ["mouseOff"]})
def holed_shade(name, x0, y0, x1, y1, r=28):
    """A dimming layer over the screen with a rounded hole whose rim fades; it takes no taps."""
    def rounded(x0, y0, x1, y1, r):
        # Counter-clockwise, so that inside the outer rectangle it cuts a hole.
        return [["M", x0 + r, y0], ["Q", x0, y0, x0, y0 + r], ["L", x0, y1 - r], ["Q", x0, y1, x0 + r, y1],
                ["L", x1 - r, y1], ["Q", x1, y1, x1, y1 - r], ["L", x1, y0 + r], ["Q", x1, y0, x1 - r, y0], ["Z"]]
    outer = [["M", 0, 0], ["L", 800, 0], ["L", 800, 1280], ["L", 0, 1280], ["Z"]]
    items = [{"path": outer + rounded(x0, y0, x1, y1, r), "fill": {"color": "#000000", "alpha": 0.5}}]
    # The rim: thin rings, fainter towards the hole's middle.
    for k, alpha in enumerate([0.3, 0.18, 0.08]):
        d = 3 + 6 * k
        items.append({"roundRect": [x0 + d, y0 + d, x1 - x0 - 2 * d, y1 - y0 - 2 * d, 2 * max(4, r - d)],
                      "stroke": {"width": 6, "color": "#000000", "alpha": alpha}})
    return clip(name, [{"name": "shade", "shape": items}], actions={"1": ["mouseOff"]})


# The hole holds the swap's card with its price; the pointer comes from above, clear of its badge.
tut_shade = holed_shade("ms_tutorialShade", 68, 606, 222, 808)
tut_done_shade = holed_shade("ms_tutorialDoneShade", 262, 1152, 538, 1266)
# The pointer at Done comes from the right, clear of the extra-life panel above it.
tut_done = clip("ms_tutorialDone", [child("pointer", pointer, 0, 0, rotation=90, scaleX=0.8, scaleY=0.8)], frames=30,
                actions={"1": ["mouseOff"]})
notice = clip("ms_tutHamsterUnlocked", [child("panel", panel_s, 0, 0, scaleX=0.92, scaleY=0.7),
                                        text("tutHamsterUnlockedText", -250, -150, 500, 220, 38, multiline=True),
                                        text("actionToProceed", -250, 90, 500, 48, 30, font="Tekton Pro", color="#D6EAFF")],
                  actions={"1": ["mouseOff"]})
card_x = [110, 300, 490, 680]
screen_kids = [child("background", bg, 0, 0), child("HUDCheese", hud_cheese, 130, 70), child("HUDLives", hud_lives, 670, 70)]
for (card, h), x in zip(hamster_cards, card_x):
    screen_kids.append(child(card, card, x, 270, scaleX=0.9, scaleY=0.9))
for tree in trees:
    screen_kids.append(child(tree, tree, 30, 430))
screen_kids += [child("buyLife", buy_life, 400, 1075), child("btnDone", done, 400, 1210),
                child("tutorial1Shade", tut_shade, 0, 0),
                child("tutorial1", tut1, 112, 628),
                child("tutorialDoneShade", tut_done_shade, 0, 0),
                child("tutorialDone", tut_done, 536, 1210),
                child("tutHamsterUnlocked", notice, 400, 700),
                child("tutArrowRunner", pointer, 300, 420, rotation=180),
                child("tutArrowPsycho", pointer, 490, 420, rotation=180),
                child("tutArrowWise", pointer, 680, 420, rotation=180)]
clip("UpgradesScreen", screen_kids)

# ---- Spending popups ----
# "Buy for", a four-digit price and the cheese, within the pill.
buy_for = button("ms_btnBuyFor", pill_buy, [text("btnTextBuyFor", -250, -28, 268, 52, 40, align="right"),
                                            text("boosterPriceText", 16, -34, 156, 62, 50, align="left")],
                 [child("cheese", cheese_icon, 206, 0, scaleX=0.38, scaleY=0.38)])
clip("buyInfoScreenClip", [child("panel", panel_l, 0, 0), child("btnClose", close_button, 262, -336),
                           # The title stops short of the close button beside it.
                           text("titleText", -250, -330, 470, 60, 50, shrink=True),
                           child("imageContainer", "ms_meta_empty", 0, -150),
                           text("boosterNumber", 60, -90, 100, 48, 40),
                           text("descriptionText", -260, -20, 520, 190, 30, font="Tekton Pro", multiline=True),
                           child("buyButton", buy_for, 0, 270),
                           # Points up at the buy button from below it, clear of the description.
                           child("tutorial1", pointer, 150, 318, rotation=180, scaleX=0.55, scaleY=0.55)])
clip("ms_meta_empty", [])
clip("infoScreenClip", [child("panel", panel_s, 0, 0), text("titleText", -260, -230, 520, 60, 50, shrink=True),
                        text("descriptionText", -260, -140, 520, 320, 30, font="Tekton Pro", multiline=True),
                        child("buyButton", buy_for, 0, 190)])
get_cheese = button("ms_btnGetCheese", pill_orange, [text("btnTextGetCheese1", -224, -28, 448, 52, 40)])
clip("noPeanutsScreenClip", [child("panel", panel_s, 0, 0), child("btnClose", close_button, 262, -236),
                             text("oopsText", -260, -230, 520, 66, 50),
                             child("cheese", cheese_big, 0, -60),
                             text("noCheeseText", -260, 30, 520, 110, 30, font="Tekton Pro", multiline=True),
                             child("shopButton", get_cheese, 0, 190)])
refill = button("ms_btnRefill", pill_buy, [text("btnTextFullRefill", -250, -28, 268, 52, 40, align="right"),
                                           text("livesPriceText", 16, -34, 156, 62, 50, align="left")],
                [child("cheese", cheese_icon, 206, 0, scaleX=0.38, scaleY=0.38)])
ask = button("ms_btnAskFriends", pill_blue, [text("btnTextAskFriends", -224, -28, 448, 52, 40)])
video = button("ms_btnWatchVideo", pill_blue, [text("btnTextWatchVideo", -224, -28, 448, 52, 40)])
upgrade_btn = button("ms_btnUpgradeLives", pill_orange, [text("btnTextUpgrade", -224, -28, 448, 52, 40)])
clip("buyLivesScreenClip", [child("panel", panel_l, 0, 0), child("btnClose", close_button, 262, -336),
                            child("heartBack", heart_full, 0, -230, alpha=0.35),
                            child("fullHeart", heart_full, 0, -230),
                            text("heartNumber", -60, -266, 120, 72, 60),
                            text("noLivesText", -260, -150, 520, 110, 38, multiline=True),
                            text("fullText", -260, -150, 520, 110, 38, multiline=True),
                            text("refillLivesText", -260, -150, 520, 110, 38, multiline=True),
                            text("nextLifeText", -260, -44, 340, 44, 30, font="Tekton Pro", align="right"),
                            text("nextLifeTimer", 90, -44, 170, 44, 30, align="left"),
                            text("moreMaxLivesText", -260, -20, 520, 150, 30, font="Tekton Pro", multiline=True),
                            child("buyButton", refill, 0, 60),
                            text("orText", -100, 128, 200, 44, 30, font="Tekton Pro"),
                            child("askFriendsButton", ask, 0, 210),
                            child("viewVideoButton", video, 0, 320),
                            child("upgradeButton", upgrade_btn, 0, 210)])

# ---- The tutorial popup, its pages and shades ----
ok_button = button("ms_btnTutOk", pill_green, [text("ok", -150, -30, 300, 56, 40)])
clip("tutorailScreen", [child("item", "ms_meta_empty", 0, -60), child("okButton", ok_button, 0, 380)])


# ---- Picture sizes, for pages that show their subject large ----
import re
_known = {}
for lib in ("assets/libraries/level_screen", LIB):
    for entry in json.load(open(os.path.join(lib, "symbols.json")))["classes"]:
        _known.setdefault(entry["name"], (lib, entry))


def natural_box(cls):
    """The box (x0, y0, x1, y1) a class draws at scale 1, from its SVG sizes and child placements."""
    entry = next((c for c in classes if c["name"] == cls), None)
    lib = LIB
    if entry is None and cls in _known:
        lib, entry = _known[cls]
    if entry is None:
        return None
    if "graphic" in entry:
        head = open(os.path.join(lib, entry["graphic"])).read(400)
        w = float(re.search(r'width="([0-9.]+)', head).group(1))
        h = float(re.search(r'height="([0-9.]+)', head).group(1))
        rx, ry = entry.get("registration", [0, 0])
        return (-rx, -ry, w - rx, h - ry)
    box = None
    for kid in entry.get("children", []):
        if "class" not in kid:
            continue
        inner = natural_box(kid["class"])
        if not inner:
            continue
        place = dict(kid)
        place.update((kid.get("keys") or [{}])[0])
        x, y = place.get("x", 0), place.get("y", 0)
        sx, sy = place.get("scaleX", 1), place.get("scaleY", 1)
        b = (x + inner[0] * sx, y + inner[1] * sy, x + inner[2] * sx, y + inner[3] * sy)
        box = b if box is None else (min(box[0], b[0]), min(box[1], b[1]), max(box[2], b[2]), max(box[3], b[3]))
    return box


def page_picture(name, picture, size=250):
    """The page's subject, large: pictures on their own disc fill the place, others stand on one."""
    box = natural_box(picture)
    w, h = (box[2] - box[0], box[3] - box[1]) if box else (size, size)
    entry = next((c for c in classes if c["name"] == picture), None) or _known.get(picture, (None, {}))[1]
    has_disc = any(k.get("name") == "disc" for k in entry.get("children", []))
    if has_disc:
        scale = size / max(w, h)
        return clip(name, [child("subject", picture, -(box[0] + box[2]) / 2 * scale, -(box[1] + box[3]) / 2 * scale,
                                 scaleX=scale, scaleY=scale)])
    scale = size * 0.66 / max(w, h)
    return clip(name, [child("disc", pic_disc, 0, 0, scaleX=size / 220, scaleY=size / 220),
                       child("subject", picture, -(box[0] + box[2]) / 2 * scale, -(box[1] + box[3]) / 2 * scale,
                             scaleX=scale, scaleY=scale)])


def page(name, picture, text_id, ok=False, mouse_off=False, title_id=None, arrow=None):
    """A tutorial page: its title, its subject large in the upper half and the text below it; an
    arrow only where it points at something beside the page."""
    kids = [child("frame", page_frame, 0, 0)]
    if title_id:
        kids.append(text(title_id, -250, -334, 500, 60, 40, shrink=True))
    kids += [child("picture", page_picture("ms_" + name + "_picture", picture, 270), 0, -92),
             text(text_id, -260, 84, 520, 210, 30, font="Tekton Pro", color="#1C1C2A", multiline=True)]
    if arrow:
        kids.append(child("tut_arrow", pointer, arrow[0], arrow[1], rotation=arrow[2], scaleX=0.6, scaleY=0.6))
    if ok:
        kids.append(child("okButton", ok_button, 0, 300))
    extra = {"actions": {"1": ["mouseOff"]}} if mouse_off else {}
    return clip(name, kids, **extra)


# page class, id, picture, hamster page
PAGES = [
    ("tutBasic", 0, "imgVozuv0"), ("tutSwap", 1, "imgVozuvSwap"), ("tutChameleon", 2, "gfx_rainbow"),
    ("tutPuzzle", 3, "lvlPuzzle_info"), ("tutTask", 4, "lp_kind_unlim"), ("tutCombo", 400, "combo_x2_eng"),
    ("tutHardball", 5, "HardBallRed"), ("tutColorbomb", 6, "gfx_colorbomb"), ("tutLaser", 7, "gfx_laser_emitter"),
    ("tutKeys", 8, "gfx_icon_key"), ("tutFlies", 9, "gfx_icon_fly"), ("tutDeathball", 10, "gfx_stone"),
    ("tutBomb", 11, "imgRunner0"), ("tutDark", 12, "tutDark_picture"), ("tutTime", 13, "lvlTime_info"),
    ("tutSpike", 14, "gfx_spike"), ("tutSnowball", 15, "gfx_snowball"), ("tutIcicle", 16, "gfx_icicle"),
    ("tut8ball", 17, "gfx_ball8"), ("tutSpeedup", 18, "gfx_icon_speedup"), ("tutPoisonball", 19, "gfx_poison"),
    ("tutShuriken", 20, "gfx_caltrap"), ("tutSuperhard", 21, "ShieldBallBlue"), ("tutDesaturator", 22, "gfx_desaturator"),
    ("tutFixed", 23, "gfx_fixed"), ("tutMagnet", 24, "gfx_metal"), ("tutAim", 50, "imgVozuvAim"),
    ("tutPsycho", 51, "imgPsycho0"), ("tutWise", 52, "imgDizeviruvizo0"), ("tutRunner", 53, "imgRunner0"),
]
for name, id_, picture in PAGES:
    page(name, picture, "tutText" + name[3:], title_id="tutTitle" + name[3:])
for name, picture in [("tutCustomFirstBomb", "imgRunner0"), ("tutCustomFirstButton", "imgPsycho0"),
                      ("tutCustomFirstHelmet", "imgDizeviruvizo0")]:
    page(name, picture, "tutText" + name[3:], ok=True, title_id="tutTitle" + name[3:])
# Over the map: its arrow points at the map's upgrades button from the right, clear of the caption
# above the button.
page("tutUpgrade", "imgVozuvSwap", "tutTextUpgrade", mouse_off=True, title_id="tutTitleUpgrade", arrow=(-58, 620, 60))
for name, colour in [("tutShadeRestriction", "#1a0c30"), ("tutShadeTask", "#0c1f30"), ("tutShadeBomb", "#301a0c"),
                     ("tutShadePsycho", "#0c2830"), ("tutShadeWise", "#200c30")]:
    clip(name, [{"name": "shade", "shape": [{"rect": [-1200, -400, 3200, 2100], "fill": {"color": colour, "alpha": 0.75}}]}])
# The guided upgrade's shade lets taps through to the map's upgrades button.
clip("tutShadeUpgr", [{"name": "shade", "shape": [{"rect": [-1200, -400, 3200, 2100], "fill": {"color": "#000000", "alpha": 0.45}}]}],
     actions={"1": ["mouseOff"]})

# ---- Step-by-step overlays: per step "stepK_start" .. "stepK_shown", then "remove_start" .. "remove_end" ----


def overlay(name, steps, click_hole, texts, hand_at):
    frames_per = 10
    labels, actions = {}, {"1": ["stop"]}
    kids = []
    for k in range(1, steps + 1):
        start = (k - 1) * frames_per + 2
        labels[f"step{k}_start"] = start
        labels[f"step{k}_shown"] = start + frames_per - 2
        box = clip(f"ms_{name}_description{k}", [child("plate", step_box, 0, 0),
                                                  text(texts[k - 1], -260, -86, 520, 120, 30, font="Tekton Pro", multiline=True),
                                                  child("okButton", ok_button, 0, 62, scaleX=0.55, scaleY=0.55)])
        kids.append({"name": f"description{k}", "class": box, "x": 400, "y": 300, "from": 1,
                     "keys": [{"frame": 1, "x": 400, "y": 300, "alpha": 0}, {"frame": start, "alpha": 0, "ease": "quadOut"},
                              {"frame": start + frames_per - 2, "alpha": 1},
                              {"frame": start + frames_per - 1, "alpha": 0}] if k < steps else
                     [{"frame": 1, "x": 400, "y": 300, "alpha": 0}, {"frame": start, "alpha": 0, "ease": "quadOut"},
                      {"frame": start + frames_per - 2, "alpha": 1}]})
    remove = steps * frames_per + 2
    labels["remove_start"] = remove
    labels["remove_end"] = remove + 8
    last = kids[-1]
    last["keys"] += [{"frame": remove, "alpha": 1, "ease": "quadIn"}, {"frame": remove + 8, "alpha": 0}]
    turn = hand_at[2] if len(hand_at) > 2 else 0
    kids.append({"name": "hand1", "class": hand, "x": hand_at[0], "y": hand_at[1],
                 "keys": [{"frame": 1, "x": hand_at[0], "y": hand_at[1], "rotation": turn, "alpha": 0}, {"frame": 2, "alpha": 1},
                          {"frame": remove + 8, "alpha": 0}]})
    for k in range(1, steps + 1):
        actions[str(labels[f"step{k}_shown"])] = ["stop"]
    actions[str(remove + 8)] = ["stop"]
    # The boxes take the pointer only through their OK buttons: the level below gets the rest.
    return clip(name, kids, frames=remove + 8, labels=labels, actions=actions)


overlay("tutBasicCustom", 3, True, ["tutBasicStep1", "tutBasicStep2", "tutBasicStep3"], (400, 640))
overlay("tutSwapCustom", 1, True, ["tutSwapStep1"], (446, 1094, -60))
overlay("tutComboCustom", 1, False, ["tutComboStep1"], (400, 640))
overlay("tutBombCustom", 2, True, ["tutBombStep1", "tutBombStep2"], (664, 1004, 90))

# ---- The guide ----
arrow_l = button("ms_arrowLeft", nav)
arrow_r = clip("ms_arrowRight", [{"name": "bg", "class": nav, "rotation": 180, "keys": [dict(k, rotation=180) for k in BUTTON_KEYS]}], **BUTTON_FRAMES)
guide_done = button("ms_btnGuideDone", pill_done, [text("btnTextDone", -110, -30, 220, 52, 40)])
slots = [child(f"item{i}", "ms_meta_empty", 400 + (i - 2) * 640, 0, scaleX=0.92 if i == 2 else 0.7,
               scaleY=0.92 if i == 2 else 0.7) for i in range(5)]
container = clip("ms_infoContainer", [{"name": "hit", "shape": [{"rect": [0, -400, 800, 800], "fill": {"color": "#000000", "alpha": 0}}]}] + slots)
clip("infoScreen_new", [child("background", bg, 0, 0), text("btnTextGuide", 100, 40, 600, 66, 50),
                        child("infoContainer", container, 0, 600),
                        child("arrowLeft", arrow_l, 60, 600), child("arrowRight", arrow_r, 740, 600),
                        text("swipeHintText", 100, 1000, 600, 48, 30, font="Tekton Pro", color="#D6EAFF"),
                        # The guide before any page: one line that says so.
                        text("guideEmptyText", 80, 540, 640, 150, 30, font="Tekton Pro", color="#D6EAFF", multiline=True),
                        child("btnDone", guide_done, 400, 1170)])

block.write()
