#!/usr/bin/env python3
"""The shop, its cards and package pictures, and the sale popup: writes their SVG pictures under
menu_screens/shop/ and their classes into menu_screens/symbols.json (between the marker classes,
one class a line). Run from the repo root, after meta_screens_art.py (it uses that script's
background, counters, arrows, panels and pills)."""
from menu_kit import Block, child, grad, text

SLOTS = 10

block = Block("shop", "ms_shop_", "ms_shop_begin", "ms_shop_end")
svg, clip, button, pill = block.svg, block.clip, block.button, block.pill

# ---- Cheese pictures ----
WEDGE = ('<g transform="translate({x} {y}) scale({s})"><path d="M-80 50 L80 50 L80 -10 L-50 -50 Z" fill="#ffd23f" stroke="#8a5a12" '
         'stroke-width="8" stroke-linejoin="round"/><path d="M-80 50 L80 -10" stroke="#e8a82a" stroke-width="6"/>'
         '<circle cx="30" cy="26" r="11" fill="#e8a82a"/><circle cx="-20" cy="36" r="7" fill="#e8a82a"/>'
         '<circle cx="58" cy="8" r="6" fill="#e8a82a"/></g>')
WHEEL = ('<g transform="translate({x} {y}) scale({s})"><ellipse cx="0" cy="34" rx="96" ry="30" fill="#e8a82a" stroke="#8a5a12" stroke-width="8"/>'
         '<rect x="-96" y="-20" width="192" height="54" fill="#ffc928"/><path d="M-96 -20 V34 M96 -20 V34" stroke="#8a5a12" stroke-width="8"/>'
         '<ellipse cx="0" cy="-20" rx="96" ry="30" fill="#ffe066" stroke="#8a5a12" stroke-width="8"/>'
         '<circle cx="-40" cy="-22" r="9" fill="#e8a82a"/><circle cx="26" cy="-14" r="12" fill="#e8a82a"/>'
         '<circle cx="50" cy="-30" r="6" fill="#e8a82a"/><circle cx="-60" cy="10" r="8" fill="#e8a82a"/></g>')
SPARK = '<path d="M{x} {y0} L{x1} {y1} L{x2} {y} L{x1} {y3} L{x} {y4} L{x5} {y3} L{x6} {y} L{x5} {y1} Z" fill="#fff6a0"/>'


def wedge(x, y, s=1.0):
    return WEDGE.format(x=x, y=y, s=s)


def wheel(x, y, s=1.0):
    return WHEEL.format(x=x, y=y, s=s)


def spark(x, y, r):
    return SPARK.format(x=x, y0=y - r, x1=x + r * 0.25, y1=y - r * 0.25, x2=x + r, y=y, y3=y + r * 0.25, y4=y + r,
                        x5=x - r * 0.25, x6=x - r)


GLOW = ('<defs><radialGradient id="glow"><stop offset="0" stop-color="#fff3a0" stop-opacity="0.8"/>'
        '<stop offset="1" stop-color="#fff3a0" stop-opacity="0"/></radialGradient></defs>'
        '<circle cx="110" cy="100" r="100" fill="url(#glow)"/>')


def icon(name, body):
    return clip(name, [child("picture", svg("icon_" + name, 220, 200, GLOW + body), 0, 0)])


BADGE = ('<circle cx="{x}" cy="{y}" r="34" fill="{fill}" stroke="#0c2148" stroke-width="6"/>{mark}')
icon("cheeseTwitter", wedge(100, 110, 0.95) + BADGE.format(
    x=168, y=52, fill="#4fb4f0",
    mark='<path d="M148 58 C160 60 170 54 174 44 C178 46 182 44 186 40 C182 60 168 72 148 70 Z" fill="#ffffff"/>'
         '<circle cx="178" cy="40" r="6" fill="#ffffff"/>'))
icon("cheeseYoutube", wedge(100, 110, 0.95) + BADGE.format(
    x=168, y=52, fill="#e2483c", mark='<path d="M158 36 L184 52 L158 68 Z" fill="#ffffff"/>'))
icon("cheeseFacebook", wedge(100, 110, 0.95) + BADGE.format(
    x=168, y=52, fill="#2a6fd0",
    mark='<path d="M152 50 H162 V72 H152 Z M166 48 C166 40 170 34 178 34 C184 34 182 42 180 48 H186 C190 48 190 54 188 56 '
         'L184 70 C183 72 180 72 178 72 H166 Z" fill="#ffffff"/>'))
icon("cheeseEasterEgg",
     '<ellipse cx="110" cy="106" rx="66" ry="84" fill="#ffd23f" stroke="#8a5a12" stroke-width="8"/>'
     '<path d="M50 92 Q80 72 110 92 T170 92" fill="none" stroke="#ff6fa0" stroke-width="10" stroke-linecap="round"/>'
     '<path d="M48 128 Q80 148 110 128 T172 128" fill="none" stroke="#6fc0ff" stroke-width="10" stroke-linecap="round"/>'
     '<circle cx="88" cy="60" r="9" fill="#e8a82a"/><circle cx="132" cy="160" r="8" fill="#e8a82a"/>'
     '<circle cx="140" cy="70" r="6" fill="#a8f060"/>' + spark(42, 40, 16))
icon("cheeseEasterBunny",
     '<ellipse cx="80" cy="52" rx="16" ry="46" fill="#ffe066" stroke="#8a5a12" stroke-width="7" transform="rotate(-14 80 52)"/>'
     '<ellipse cx="80" cy="52" rx="6" ry="30" fill="#ff9fbf" transform="rotate(-14 80 52)"/>'
     '<ellipse cx="140" cy="52" rx="16" ry="46" fill="#ffe066" stroke="#8a5a12" stroke-width="7" transform="rotate(14 140 52)"/>'
     '<ellipse cx="140" cy="52" rx="6" ry="30" fill="#ff9fbf" transform="rotate(14 140 52)"/>'
     + wheel(110, 128, 0.82) +
     '<circle cx="88" cy="112" r="9" fill="#2e1a06"/><circle cx="132" cy="112" r="9" fill="#2e1a06"/>'
     '<circle cx="91" cy="109" r="3" fill="#ffffff"/><circle cx="135" cy="109" r="3" fill="#ffffff"/>'
     '<ellipse cx="110" cy="126" rx="8" ry="6" fill="#ff6f8f"/>')
icon("cheeseTiny", wedge(110, 110, 0.9))
icon("cheeseSmall", wedge(80, 124, 0.75) + wedge(138, 96, 0.75) + spark(186, 40, 14))
icon("cheeseHalf", wedge(66, 132, 0.7) + wedge(154, 132, 0.7) + wedge(110, 80, 0.75) + spark(36, 42, 16) + spark(190, 34, 12))
icon("cheeseOne", wheel(110, 120, 0.95) + wedge(170, 150, 0.45) + spark(40, 40, 18) + spark(184, 30, 14))
icon("cheeseOneHalf", wheel(110, 136, 0.9) + wheel(110, 82, 0.72) + wedge(36, 164, 0.42) + wedge(186, 164, 0.42)
     + spark(34, 40, 18) + spark(188, 26, 16) + spark(110, 14, 12))

# ---- The card ----
CARD_W, CARD_H = 330, 430
card_plate = svg("card_plate", CARD_W, CARD_H, grad("g", "#2f6fc0", "#173a78", CARD_H) +
                 f'<rect x="6" y="14" width="{CARD_W-12}" height="{CARD_H-20}" rx="34" fill="#000" fill-opacity="0.3"/>'
                 f'<rect x="6" y="6" width="{CARD_W-12}" height="{CARD_H-16}" rx="34" fill="url(#g)" stroke="#0c2148" stroke-width="7"/>'
                 f'<rect x="30" y="18" width="{CARD_W-60}" height="26" rx="13" fill="#ffffff" fill-opacity="0.16"/>'
                 f'<rect x="26" y="140" width="{CARD_W-52}" height="134" rx="26" fill="#0c2148" fill-opacity="0.35"/>')
# The shade over an offer a guest cannot claim yet: translucent, the card shows through.
shade = {"name": "shade", "x": 0, "y": 0,
         "shape": [{"roundRect": [-159, -209, 318, 410, 68], "fill": {"color": "#081634", "alpha": 0.6}}]}
ribbon = svg("best_ribbon", 170, 60, '<path d="M6 10 H164 L150 30 L164 50 H6 L20 30 Z" fill="#ff4a5c" stroke="#7a0e1e" stroke-width="5" stroke-linejoin="round"/>'
             '<rect x="26" y="16" width="118" height="8" rx="4" fill="#ffffff" fill-opacity="0.35"/>')
tag = svg("free_tag", 120, 64, '<path d="M6 6 H98 L116 32 L98 58 H6 Z" fill="#38b12a" stroke="#134d0c" stroke-width="5" stroke-linejoin="round"/>'
          '<circle cx="96" cy="32" r="6" fill="#134d0c"/>')
pill_price = pill("pill_price", 250, 78, "#a8f060", "#3fa21f", "#1d5a0a")
pill_connect = pill("pill_connect", 250, 78, "#7ac8ff", "#2a6fd0", "#0c2a6a")
pill_video = pill("pill_video", 120, 70, "#ffd070", "#f08a1c", "#7a3a06")
play = svg("play", 40, 40, '<path d="M8 4 L36 20 L8 36 Z" fill="#ffffff" stroke="#7a3a06" stroke-width="4" stroke-linejoin="round"/>')
empty = clip("ms_shop_empty", [])

buy = button("ms_shop_btnBuy", pill_price, [text("boosterPriceText", -110, -30, 220, 52, 40, shrink=True)])
connect = button("ms_shop_btnConnect", pill_connect, [text("btnTextConnect", -110, -30, 220, 54, 38, shrink=True)])
video = button("ms_shop_btnVideo", pill_video, [], [child("play", play, 0, -4)])
best = clip("ms_shop_bestChoice", [child("ribbon", ribbon, 0, 0), text("bestChoiceText", -70, -21, 140, 42, 30, shrink=True)])
free_tag = clip("ms_shop_freeTag", [child("tag", tag, 0, 0), text("freeTagText", -52, -21, 100, 42, 30, shrink=True)])
CHEESE_COLOR = "#FFE066"
card = clip("ms_shop_card", [
    child("plate", card_plate, 0, 0),
    child("freeTag", free_tag, -96, -176),
    child("bestChoice", best, 78, -176),
    text("cheeseNumber", -150, -146, 300, 70, 50, color=CHEESE_COLOR),
    text("cheeseText1", -150, -84, 300, 42, 30),
    child("cheeseContainer", empty, 0, -16, scaleX=0.36, scaleY=0.36),
    text("freeCheeseText", -150, 18, 300, 120, 30, font="Tekton Pro", multiline=True),
    text("bonusCheeseText", -150, 56, 170, 42, 30, align="right"),
    text("bonusCheeseNumber", 28, 50, 120, 54, 38, align="left", color=CHEESE_COLOR),
    text("bonusCheeseText1", -150, 96, 300, 42, 30, font="Tekton Pro", shrink=True),
    child("buyButton", buy, 0, 178),
    child("viewVideoButton", video, 0, 178),
    shade,
    text("benefitText", -150, 18, 300, 120, 30, font="Tekton Pro", multiline=True),
    child("connectButton", connect, 0, 178),
])

# ---- The shop ----
back_arrow = svg("back", 100, 100, grad("g", "#ffd070", "#f08a1c", 100) +
                 '<circle cx="50" cy="52" r="44" fill="#000" fill-opacity="0.3"/>'
                 '<circle cx="50" cy="48" r="44" fill="url(#g)" stroke="#7a3a06" stroke-width="6"/>'
                 '<path d="M60 26 L34 48 L60 70" fill="none" stroke="#ffffff" stroke-width="12" stroke-linecap="round" stroke-linejoin="round"/>')
back = button("ms_shop_btnBack", back_arrow)
title_plate = svg("title_plate", 520, 80, '<rect x="4" y="4" width="512" height="72" rx="36" fill="#0c2148" fill-opacity="0.85" stroke="#ffe04a" stroke-width="4"/>')
# Columns of two cards: the container slides one column (two cards) per move; the first column
# and those past the fourth wait out of sight.
COL0, COL_STEP, ROW0, ROW_STEP = -155, 370, 215, 440
slots = [child(f"item{i}", card, COL0 + (i // 2) * COL_STEP, ROW0 + (i % 2) * ROW_STEP) for i in range(SLOTS)]
container = clip("ms_shop_itemsContainer",
                 [{"name": "hit", "shape": [{"rect": [0, 0, 800, 880], "fill": {"color": "#000000", "alpha": 0}}]}] + slots)
clip("shopScreen", [
    child("background", "ms_upgrades_background", 0, 0),
    child("backButton", back, 68, 72),
    child("HUDLives", "ms_hudLives", 300, 72),
    child("HUDCheese", "ms_hudCheese", 620, 72),
    child("titlePlate", title_plate, 400, 176),
    text("shopTitleText", 160, 142, 480, 70, 50, shrink=True),
    child("itemsContainer", container, 0, 220),
    child("arrowLeft", "ms_arrowLeft", 24, 660, scaleX=0.5, scaleY=0.5),
    child("arrowRight", "ms_arrowRight", 776, 660, scaleX=0.5, scaleY=0.5),
    text("swipeHintText", 40, 1130, 720, 42, 30, font="Tekton Pro", color="#D6EAFF", shrink=True),
    text("removeAdsText", 40, 1180, 720, 42, 30, font="Tekton Pro", color="#FFE066", shrink=True),
])

# ---- The sale popup ----
sale_back = svg("sale_glow", 420, 240, '<defs><radialGradient id="g" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fff3a0"/>'
                '<stop offset="1" stop-color="#fff3a0" stop-opacity="0"/></radialGradient></defs>'
                '<ellipse cx="210" cy="120" rx="208" ry="118" fill="url(#g)"/>')
clock = svg("clock", 56, 56, '<circle cx="28" cy="28" r="24" fill="#ffffff" stroke="#0c2148" stroke-width="5"/>'
            '<path d="M28 14 V28 L38 34" fill="none" stroke="#0c2148" stroke-width="5" stroke-linecap="round"/>')
get_cheese = button("ms_shop_btnSale", "ms_pill_orange", [text("btnTextGetCheese1", -224, -28, 448, 52, 40, shrink=True)])
clip("saleScreenClip", [
    child("panel", "ms_popup_panel_small", 0, 0),
    child("btnClose", "popupBtnCloseClip", 262, -236),
    text("saleTitleText", -230, -236, 460, 70, 50, shrink=True),
    child("glow", sale_back, 0, -70),
    child("egg", "cheeseEasterEgg", -90, -70, scaleX=0.8, scaleY=0.8),
    child("bunny", "cheeseEasterBunny", 90, -70, scaleX=0.8, scaleY=0.8),
    child("ribbon", ribbon, 0, 30, scaleX=2.5),
    text("bestChoiceText", -180, 9, 360, 42, 30, shrink=True),
    child("clock", clock, -200, 98),
    text("timeLeftText", -166, 76, 180, 44, 30, align="left", font="Tekton Pro", shrink=True),
    text("timeLeftCounter", 20, 70, 240, 54, 38, align="left", color="#FFE066", shrink=True),
    child("buyButton", get_cheese, 0, 190),
])

block.write()
