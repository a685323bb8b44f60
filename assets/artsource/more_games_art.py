#!/usr/bin/env python3
"""The games catalogue screen with its card slots, and the rate-the-game popup: writes their SVG
pictures under menu_screens/moregames/ and their classes into menu_screens/symbols.json (between
the marker classes, one class a line). Run from the repo root."""
from menu_kit import Block, child, grad, text

block = Block("moregames", "mg_", "ms_moregames_begin", "ms_moregames_end")
svg, clip, button, pill = block.svg, block.clip, block.button, block.pill

# ---- The games screen: a lab-blue room, a header and a footer the cards slide under ----
background = svg("background", 800, 1280, grad("g", "#1d4f88", "#0b1f4a", 1280) +
                 '<rect width="800" height="1280" fill="url(#g)"/>'
                 '<g fill="#ffffff" fill-opacity="0.05"><circle cx="660" cy="300" r="190"/><circle cx="110" cy="720" r="230"/>'
                 '<circle cx="620" cy="1000" r="150"/></g>', [0, 0])
header = svg("header", 800, 176, grad("g", "#123a70", "#081634", 176) +
             '<rect width="800" height="168" fill="url(#g)"/>'
             '<rect y="164" width="800" height="12" fill="#000000" fill-opacity="0.25"/>'
             '<rect y="160" width="800" height="6" fill="#5fa8ff" fill-opacity="0.7"/>'
             '<g fill="#ffe04a"><circle cx="60" cy="62" r="10"/><circle cx="740" cy="62" r="10"/></g>'
             '<g fill="#ffffff" fill-opacity="0.25"><circle cx="96" cy="92" r="6"/><circle cx="704" cy="92" r="6"/></g>', [0, 0])
footer = svg("footer", 800, 276, grad("g", "#081634", "#0b1f4a", 276) +
             '<rect y="12" width="800" height="264" fill="url(#g)"/>'
             '<rect y="0" width="800" height="12" fill="#000000" fill-opacity="0.25"/>'
             '<rect y="10" width="800" height="6" fill="#5fa8ff" fill-opacity="0.7"/>', [0, 0])
card_plate = svg("card_plate", 720, 256, grad("g", "#fdf7e6", "#e8dcba", 256) +
                 '<rect x="6" y="14" width="708" height="238" rx="36" fill="#000" fill-opacity="0.3"/>'
                 '<rect x="6" y="6" width="708" height="238" rx="36" fill="url(#g)" stroke="#6b4a1c" stroke-width="7"/>'
                 '<rect x="40" y="16" width="640" height="18" rx="9" fill="#ffffff" fill-opacity="0.55"/>')
picture_frame = svg("picture_frame", 186, 186, grad("g", "#6fc0ff", "#1f5fb0", 186) +
                    '<rect x="4" y="4" width="178" height="178" rx="30" fill="url(#g)" stroke="#0c2148" stroke-width="6"/>'
                    '<rect x="14" y="14" width="158" height="158" rx="20" fill="#0c2148" fill-opacity="0.35"/>')
download_pill = pill("pill_download", 290, 76, "#a8f060", "#3fa21f", "#1d5a0a")
download_icon = svg("download_icon", 40, 44,
                    '<path d="M20 4 V28 M8 18 L20 30 L32 18" fill="none" stroke="#ffffff" stroke-width="7" '
                    'stroke-linecap="round" stroke-linejoin="round"/><rect x="4" y="34" width="32" height="7" rx="3.5" fill="#ffffff"/>')


def arrow(name, tip, base, inner_tip, inner_base):
    """A bold yellow triangle, its tip at the height given, with a soft shadow and a light inside."""
    shape = f"M60 {tip} L112 {base} L8 {base} Z"
    return svg(name, 120, 84, f'<path d="{shape}" fill="#000" fill-opacity="0.3" transform="translate(0 6)"/>'
               f'<path d="{shape}" fill="#ffe04a" stroke="#7a4c0c" stroke-width="7" stroke-linejoin="round"/>'
               f'<path d="M60 {inner_tip} L84 {inner_base} L36 {inner_base} Z" fill="#fff6b0" fill-opacity="0.6"/>')


arrow_up = arrow("arrow_up", 8, 70, 26, 56)
arrow_down = arrow("arrow_down", 76, 14, 58, 28)
done_pill = pill("pill_done", 260, 96, "#a8f060", "#3fa21f", "#1d5a0a")
done_check = svg("done_check", 70, 56, '<path d="M8 30 L26 48 L62 10" fill="none" stroke="#1d5a0a" stroke-width="16" '
                 'stroke-linecap="round" stroke-linejoin="round"/><path d="M8 30 L26 48 L62 10" fill="none" stroke="#ffffff" '
                 'stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>')

download = button("mg_btnDownload", download_pill, [text("btnDownload", -92, -27, 236, 46, 30)],
                  [child("icon", download_icon, -114, -4, scaleX=0.7, scaleY=0.7)])
up = button("mg_arrowUp", arrow_up)
down = button("mg_arrowDown", arrow_down)
done = button("mg_btnDone", done_pill, extra=[child("check", done_check, 0, -4)])

# The picture is drawn from minus half its size, 1.3 times larger, from that corner: a 128-pixel
# picture, as the catalogue's are, sits in the middle of the frame from this holder (19 pixels
# up and left of the frame's centre).
card = clip("mg_card", [child("plate", card_plate, 0, 0),
                        child("frame", picture_frame, -252, -4),
                        {"name": "gameImgContainer", "x": -271, "y": -23, "children": []},
                        text("gameTitleText", -146, -108, 490, 56, 40, color="#1C3A70", align="left"),
                        text("gameDescriptionText", -146, -52, 490, 84, 30, font="Tekton Pro", color="#3A2A12",
                             align="left", multiline=True),
                        child("downloadButton", download, 192, 82)])

CARD_STEP = 280
FIRST_CARD = 170 + CARD_STEP // 2 - CARD_STEP  # the hidden slot above the three in view
slots = [child(f"item{i}", card, 400, FIRST_CARD + i * CARD_STEP) for i in range(5)]
container = clip("mg_itemsContainer", slots)
clip("moreGamesScreen", [child("background", background, 0, 0),
                         child("itemsContainer", container, 0, 0),
                         child("header", header, 0, 0),
                         text("titleTextMoreGames", 100, 26, 600, 72, 50),
                         child("footer", footer, 0, 1004),
                         text("swipeHintText", 100, 1082, 600, 44, 30, font="Tekton Pro", color="#D6EAFF"),
                         child("arrowUp", up, 400, 132),
                         child("arrowDown", down, 400, 1040),
                         child("btnDone", done, 400, 1190)])

# ---- The rate popup: five stars over the panel of the other small popups ----
panel = svg("rate_panel", 620, 600, grad("g", "#2f6fc0", "#173a78", 600) +
            '<rect x="6" y="14" width="608" height="580" rx="44" fill="#000" fill-opacity="0.3"/>'
            '<rect x="6" y="6" width="608" height="584" rx="44" fill="url(#g)" stroke="#0c2148" stroke-width="8"/>'
            '<rect x="40" y="22" width="540" height="34" rx="17" fill="#ffffff" fill-opacity="0.16"/>')
STAR = "M0 -50 L14.7 -20.2 L47.6 -15.5 L23.8 7.7 L29.4 40.5 L0 25 L-29.4 40.5 L-23.8 7.7 L-47.6 -15.5 L-14.7 -20.2 Z"
star = svg("star", 110, 110, '<defs><radialGradient id="s" cx="0.4" cy="0.35" r="0.7"><stop offset="0" stop-color="#fff6a0"/>'
           '<stop offset="1" stop-color="#f5b800"/></radialGradient></defs>'
           f'<path d="{STAR}" transform="translate(55 60)" fill="#000" fill-opacity="0.3"/>'
           f'<path d="{STAR}" transform="translate(55 55)" fill="url(#s)" stroke="#8a5a12" stroke-width="6" stroke-linejoin="round"/>')
rate_pill = pill("pill_rate", 440, 104, "#ffd070", "#f08a1c", "#7a3a06")
rate_button = button("mg_btnRate", rate_pill, [text("btnTextRate", -200, -32, 400, 56, 40)])
stars = clip("mg_stars", [child(f"star{i}", star, (i - 2) * 104, -abs(i - 2) * -14 - 20, scaleX=1.0 if i == 2 else 0.82,
                                scaleY=1.0 if i == 2 else 0.82) for i in range(5)])
clip("rateUsScreenClip", [child("panel", panel, 0, 0),
                          child("btnClose", "popupBtnCloseClip", 262, -256),
                          text("titleTextRate", -236, -246, 472, 60, 40),
                          child("stars", stars, 0, -110),
                          text("descriptionTextRate", -260, -20, 520, 150, 30, font="Tekton Pro", multiline=True),
                          child("buyButton", rate_button, 0, 200)])

block.write()
