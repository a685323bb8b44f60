#!/usr/bin/env python3
"""The friend picker: its panel, the eight card slots (a friend's photo, name and ask button, or
the invitation entry), the arrows and the back button. Writes the SVG pictures under
menu_screens/friends/ and the classes into menu_screens/symbols.json (between the marker
classes, one class a line). Run from the repo root, after mailbox_art.py (it uses its letter
picture)."""
from menu_kit import BUTTON_FRAMES, Block, button_keys, child, grad, text

block = Block("friends", "fr_", "fr_begin", "fr_end")
svg, clip, states, scaled_text = block.svg, block.clip, block.states, block.scaled_text
BUTTON_KEYS = button_keys(1.06, 0.93)


def button(name, parts):
    """A button clip over four states; parts are (child name, class) pairs."""
    return states(name, parts, BUTTON_KEYS)


# ---- A card: 112 wide, the photo over the name over the ask button ----
CARD_W, CARD_H = 112, 244
card_back = svg("card", CARD_W, CARD_H, grad("g", "#fdf7e6", "#e8dcba", CARD_H) +
                f'<rect x="3" y="8" width="{CARD_W-6}" height="{CARD_H-10}" rx="22" fill="#000" fill-opacity="0.25"/>'
                f'<rect x="3" y="3" width="{CARD_W-6}" height="{CARD_H-10}" rx="22" fill="url(#g)" stroke="#6b4a1c" stroke-width="4"/>')
invite_back = svg("card_invite", CARD_W, CARD_H, grad("g", "#e6f2ff", "#9cc8f5", CARD_H) +
                  f'<rect x="3" y="8" width="{CARD_W-6}" height="{CARD_H-10}" rx="22" fill="#000" fill-opacity="0.25"/>'
                  f'<rect x="3" y="3" width="{CARD_W-6}" height="{CARD_H-10}" rx="22" fill="url(#g)" stroke="#1f4f9a" stroke-width="4"/>')
ring = svg("photo_ring", 92, 92, '<circle cx="46" cy="46" r="42" fill="#ffffff" stroke="#2a6fd0" stroke-width="6"/>')
photo = clip("fr_friendPhoto", [child("ring", ring), {"name": "friendIconClip", "x": 0, "y": 0, "scaleX": 0.56, "scaleY": 0.56}])
ask_back = svg("pill_ask", 104, 52, grad("g", "#a8f060", "#3fa21f", 52) +
               '<rect x="3" y="6" width="98" height="44" rx="22" fill="#000" fill-opacity="0.3"/>'
               '<rect x="3" y="3" width="98" height="42" rx="21" fill="url(#g)" stroke="#1d5a0a" stroke-width="4"/>'
               '<rect x="16" y="8" width="72" height="10" rx="5" fill="#ffffff" fill-opacity="0.4"/>')
ask_name = clip("fr_askName", [scaled_text("btnTextAsk", -46, -17, 92, 34, 0.56)])
ask = button("fr_btnAsk", [("bg", ask_back), ("btnName", ask_name)])
# The invitation: a friend's outline with a plus, the label beneath it.
invite_icon = svg("invite", 84, 84, '<circle cx="42" cy="42" r="39" fill="#2a6fd0" stroke="#0c2148" stroke-width="5"/>'
                  '<circle cx="36" cy="32" r="12" fill="#ffffff"/><path d="M14 66 Q16 46 36 46 Q56 46 58 66 Z" fill="#ffffff"/>'
                  '<circle cx="62" cy="58" r="13" fill="#3fa21f" stroke="#ffffff" stroke-width="3"/>'
                  '<path d="M62 51 V65 M55 58 H69" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>')
invite_name = clip("fr_inviteName", [scaled_text("inviteFriendsTitle", -52, 44, 104, 64, 0.44, color="#1f3a78", multiline=True)])
invite = button("fr_btnInvite", [("bg", invite_icon), ("btnName", invite_name)])
card = clip("fr_friendCard", [
    child("back", card_back),
    child("inviteBack", invite_back),
    child("friendIcon", photo, 0, -66),
    scaled_text("friendName", -52, -12, 104, 30, 0.5, color="#1f3a78"),
    child("askButton", ask, 0, 66),
    scaled_text("needHelpQ", -52, -118, 104, 64, 0.5, color="#1f3a78", multiline=True),
    child("btnInvite", invite, 0, -4),
])

# ---- The popup ----
PANEL_W, PANEL_H = 780, 660
panel = svg("panel", PANEL_W, PANEL_H, grad("g", "#2f6fc0", "#173a78", PANEL_H) +
            f'<rect x="6" y="16" width="{PANEL_W-12}" height="{PANEL_H-20}" rx="48" fill="#000" fill-opacity="0.3"/>'
            f'<rect x="6" y="6" width="{PANEL_W-12}" height="{PANEL_H-20}" rx="48" fill="url(#g)" stroke="#0c2148" stroke-width="8"/>'
            f'<rect x="40" y="24" width="{PANEL_W-80}" height="30" rx="15" fill="#ffffff" fill-opacity="0.16"/>')
well = svg("list_well", 716, 276, '<rect x="2" y="2" width="712" height="272" rx="30" fill="#0c2148" fill-opacity="0.45"/>')
message_plate = svg("message_plate", 560, 110, grad("g", "#fdf7e6", "#e8dcba", 110) +
                    '<rect x="4" y="4" width="552" height="102" rx="30" fill="url(#g)" stroke="#6b4a1c" stroke-width="5"/>')
arrow = svg("arrow", 60, 60, '<circle cx="30" cy="30" r="26" fill="#ffe04a" stroke="#7a4c0c" stroke-width="5"/>'
            '<path d="M36 16 L19 30 L36 44 Z" fill="#7a4c0c" stroke="#7a4c0c" stroke-width="3" stroke-linejoin="round"/>')
back = svg("back", 76, 76, grad("g", "#ffd070", "#f08a1c", 76) +
           '<circle cx="38" cy="38" r="33" fill="url(#g)" stroke="#7a3a06" stroke-width="6"/>'
           '<path d="M50 52 Q56 30 36 28 L36 20 L20 32 L36 44 L36 36 Q48 36 50 52 Z" fill="#ffffff" stroke="#7a3a06" stroke-width="3" stroke-linejoin="round"/>')


def arrow_button(name, rotation):
    keys = [dict(k, rotation=rotation) for k in BUTTON_KEYS]
    return clip(name, [{"name": "bg", "class": arrow, "rotation": rotation, "keys": keys}],
                **BUTTON_FRAMES)


# The slots stand side by side, STEP apart: slot 0 waits left of the view under the mask, 1 to 6
# are in it, 7 waits on the right.
STEP, ROW_Y = 116, 110
slots = [child(f"item{k}", card, (k - 3.5) * STEP, 0) for k in range(8)]
container = clip("fr_friendsContainerAll", [{"name": "hit", "shape": [{"rect": [-480, -125, 960, 250], "fill": {"color": "#000000", "alpha": 0}}]}] + slots)
clip("FriendsScreenClip", [
    child("panel", panel, 0, 0),
    {"name": "giftContainer", "x": 0, "y": -206, "scaleX": 0.9, "scaleY": 0.9},
    child("messagePlate", message_plate, 0, -74),
    text("messageText", -260, -122, 520, 96, 30, font="Tekton Pro", color="#2b2f45", multiline=True),
    child("well", well, 0, ROW_Y),
    child("friendsContainerAll", container, 0, ROW_Y),
    {"name": "friendsMaskAll", "shape": [{"rect": [-3 * STEP, ROW_Y - 130, 6 * STEP, 260], "fill": "#ffffff"}]},
    child("arrowLeftAll", arrow_button("fr_arrowLeft", 0), -362, ROW_Y),
    child("arrowRightAll", arrow_button("fr_arrowRight", 180), 362, ROW_Y),
    child("backButton", button("fr_btnBack", [("bg", back)]), 330, -272),
])

block.write()
