#!/usr/bin/env python3
"""The mailbox popup, its six card slots, its buttons and the mail pictures (giftHeart, giftKey,
giftMoves, giftTime, giftInvite): writes their SVG pictures under menu_screens/mailbox/ and their
classes into menu_screens/symbols.json (between the marker classes, one class a line). Run from
the repo root."""
from menu_kit import BUTTON_FRAMES, BUTTON_KEYS, Block, child, grad, text

block = Block("mailbox", "mb_", "mb_begin", "mb_end")
svg, clip, states, pill = block.svg, block.clip, block.states, block.pill
UP_KEYS = BUTTON_KEYS[:3]  # the up, over and on frames


def toggle(name, bg, bg_on, label, label_off):
    """A toggle: "btnName" over the up, over and on frames, "btnNameOff" over the three off frames;
    both span every frame (their texts are put in once), the one not in use faded out."""
    keys, keys_on, name_keys, off_keys = [], [], [], []
    for k, state in enumerate(UP_KEYS * 2):
        frame = k + 1
        off = frame > 3
        keys.append(dict(state, frame=frame, alpha=0 if off else 1))
        keys_on.append(dict(state, frame=frame, alpha=1 if off else 0))
        name_keys.append(dict(state, frame=frame, alpha=0 if off else 1))
        off_keys.append(dict(state, frame=frame, alpha=1 if off else 0))
    disabled = {"frame": 7, "scaleX": 1, "scaleY": 1, "tint": {"color": "#7F7F8F", "amount": 0.6}}
    return clip(name, [{"name": "bg", "class": bg, "keys": keys + [dict(disabled, alpha=1)]},
                       {"name": "bgOn", "class": bg_on, "keys": keys_on + [dict(disabled, alpha=0)]},
                       {"name": "btnName", "class": label, "keys": name_keys + [dict(disabled, alpha=1)]},
                       {"name": "btnNameOff", "class": label_off, "keys": off_keys + [dict(disabled, alpha=0)]}],
                frames=7, labels={"up": 1, "over": 2, "on": 3, "off_up": 4, "off_over": 5, "off_on": 6, "disabled": 7},
                actions={"1": ["stop"]})


# ---- The mail pictures ----
HEART = ('<path d="M50 88 C12 60 4 40 14 22 C25 4 45 8 50 24 C55 8 75 4 86 22 C96 40 88 60 50 88 Z" fill="#ff3b55" stroke="#7a0e1e" stroke-width="6"/>'
         '<ellipse cx="32" cy="30" rx="11" ry="7" fill="#ffffff" fill-opacity="0.55"/>')
heart = svg("heart", 100, 96, HEART)
key = svg("key", 100, 100, '<circle cx="32" cy="34" r="22" fill="#ffd23f" stroke="#7a4c0c" stroke-width="6"/>'
          '<circle cx="32" cy="34" r="8" fill="#7a4c0c"/>'
          '<path d="M48 48 L86 86 M70 70 L80 60 M78 78 L88 68" stroke="#7a4c0c" stroke-width="14" stroke-linecap="round"/>'
          '<path d="M48 48 L86 86 M70 70 L80 60 M78 78 L88 68" stroke="#ffd23f" stroke-width="6" stroke-linecap="round"/>')
balls = svg("balls", 100, 100, '<circle cx="34" cy="62" r="22" fill="#3a8fe0" stroke="#0c2a6a" stroke-width="5"/>'
            '<circle cx="66" cy="62" r="22" fill="#ff7a3a" stroke="#7a3006" stroke-width="5"/>'
            '<circle cx="50" cy="34" r="22" fill="#6fe04a" stroke="#1d5a0a" stroke-width="5"/>'
            '<g fill="#ffffff" fill-opacity="0.5"><circle cx="26" cy="54" r="6"/><circle cx="58" cy="54" r="6"/><circle cx="42" cy="26" r="6"/></g>'
            '<path d="M78 10 V34 M66 22 H90" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>')
clock = svg("clock", 100, 100, '<circle cx="50" cy="54" r="38" fill="#fff6e0" stroke="#f09a2e" stroke-width="8"/>'
            '<rect x="42" y="6" width="16" height="12" rx="4" fill="#f09a2e"/>'
            '<path d="M50 54 V30 M50 54 L66 62" stroke="#2b2f45" stroke-width="7" stroke-linecap="round"/>'
            '<path d="M80 12 V32 M70 22 H90" stroke="#3fa21f" stroke-width="7" stroke-linecap="round"/>')
letter = svg("letter", 100, 80, '<rect x="6" y="8" width="88" height="64" rx="8" fill="#ffffff" stroke="#2a6fd0" stroke-width="6"/>'
             '<path d="M10 14 L50 46 L90 14" fill="none" stroke="#2a6fd0" stroke-width="6" stroke-linejoin="round"/>'
             '<circle cx="78" cy="20" r="14" fill="#ff3b55" stroke="#ffffff" stroke-width="4"/>')
disc = svg("picture_disc", 120, 120, grad("g", "#ffffff", "#d8e8ff", 120) +
           '<circle cx="60" cy="60" r="56" fill="url(#g)" stroke="#2a6fd0" stroke-width="5"/>')
for name, picture in [("giftHeart", heart), ("giftKey", key), ("giftMoves", balls), ("giftTime", clock), ("giftInvite", letter)]:
    clip(name, [child("disc", disc, 0, 0), child("picture", picture, 0, 2, scaleX=0.8, scaleY=0.8)])

# ---- The cards ----
CARD_W, CARD_H = 580, 204
gift_bg = svg("card_gift", CARD_W, CARD_H, grad("g", "#fff4c4", "#f3c95c", CARD_H) +
              f'<rect x="4" y="10" width="{CARD_W-8}" height="{CARD_H-12}" rx="30" fill="#000" fill-opacity="0.25"/>'
              f'<rect x="4" y="4" width="{CARD_W-8}" height="{CARD_H-12}" rx="30" fill="url(#g)" stroke="#8a5a12" stroke-width="5"/>')
request_bg = svg("card_request", CARD_W, CARD_H, grad("g", "#e6f2ff", "#9cc8f5", CARD_H) +
                 f'<rect x="4" y="10" width="{CARD_W-8}" height="{CARD_H-12}" rx="30" fill="#000" fill-opacity="0.25"/>'
                 f'<rect x="4" y="4" width="{CARD_W-8}" height="{CARD_H-12}" rx="30" fill="url(#g)" stroke="#1f4f9a" stroke-width="5"/>')
shade = svg("card_shade", CARD_W, CARD_H, f'<rect x="4" y="4" width="{CARD_W-8}" height="{CARD_H-12}" rx="30" fill="#24283a" fill-opacity="0.55"/>')
ring = svg("photo_ring", 124, 124, '<circle cx="62" cy="62" r="57" fill="#ffffff" stroke="#f2c230" stroke-width="7"/>')
tick_box = svg("tick_box", 72, 72, '<rect x="4" y="4" width="64" height="64" rx="16" fill="#ffffff" stroke="#1f4f9a" stroke-width="5"/>')
tick = svg("tick", 80, 72, '<path d="M10 38 L32 60 L72 10" fill="none" stroke="#2d8a1a" stroke-width="14" stroke-linecap="round" stroke-linejoin="round"/>')
photo = clip("mb_friendPhoto", [child("ring", ring, 0, 0), {"name": "friendIconClip", "x": 0, "y": 0, "scaleX": 0.8, "scaleY": 0.8}])
TEXT_DARK = "#2b2f45"
card = clip("mb_mailCard", [
    child("giftBackground", gift_bg, 0, 0),
    child("requestBackground", request_bg, 0, 0),
    child("friendIcon", photo, -236, -4, scaleX=0.82, scaleY=0.82),
    text("friendName", -178, -96, 336, 42, 30, align="left", color="#1f3a78"),
    text("messageText", -178, -56, 336, 146, 30, font="Tekton Pro", align="left", color=TEXT_DARK, multiline=True),
    {"name": "giftContainer", "x": 198, "y": -4, "scaleX": 0.6, "scaleY": 0.6},
    child("box", tick_box, 262, -4, scaleX=0.75, scaleY=0.75),
    child("shadeMailbox", shade, 0, 0),
    child("checkmark", tick, 266, -10, scaleX=0.75, scaleY=0.75),
])

# ---- The popup ----
panel = svg("panel", 740, 1080, grad("g", "#2f6fc0", "#173a78", 1080) +
            '<rect x="6" y="16" width="728" height="1060" rx="48" fill="#000" fill-opacity="0.3"/>'
            '<rect x="6" y="6" width="728" height="1060" rx="48" fill="url(#g)" stroke="#0c2148" stroke-width="8"/>'
            '<rect x="40" y="24" width="660" height="36" rx="18" fill="#ffffff" fill-opacity="0.16"/>')
well = svg("list_well", 640, 650, '<rect x="2" y="2" width="636" height="646" rx="30" fill="#0c2148" fill-opacity="0.45"/>')
title_plate = svg("title_plate", 560, 96, grad("g", "#ffd070", "#f08a1c", 96) +
                  '<rect x="4" y="4" width="552" height="86" rx="40" fill="url(#g)" stroke="#7a3a06" stroke-width="6"/>')
nofb_plate = svg("nofb_plate", 600, 340, grad("g", "#fdf7e6", "#e8dcba", 340) +
                 '<rect x="4" y="4" width="592" height="332" rx="36" fill="url(#g)" stroke="#6b4a1c" stroke-width="6"/>')
arrow = svg("arrow", 76, 76, '<circle cx="38" cy="38" r="34" fill="#ffe04a" stroke="#7a4c0c" stroke-width="6"/>'
            '<path d="M20 46 L38 24 L56 46 Z" fill="#7a4c0c" stroke="#7a4c0c" stroke-width="4" stroke-linejoin="round"/>')
pill_green = pill("pill_green", 440, 100, "#a8f060", "#3fa21f", "#1d5a0a")
pill_blue = pill("pill_blue", 440, 100, "#7ac8ff", "#2a6fd0", "#0c2a6a")
pill_orange = pill("pill_orange", 440, 100, "#ffd070", "#f08a1c", "#7a3a06")


def arrow_button(name, rotation):
    return clip(name, [{"name": "bg", "class": arrow, "rotation": rotation, "keys": [dict(k, rotation=rotation) for k in UP_KEYS]
                        + [{"frame": 4, "rotation": rotation, "scaleX": 1, "scaleY": 1, "tint": {"color": "#7F7F8F", "amount": 0.6}}]}], **BUTTON_FRAMES)


select_name = clip("mb_selectAllName", [text("btnTextSelectAll", -200, -28, 400, 52, 38)])
deselect_name = clip("mb_deselectAllName", [text("btnTextDeselectAll", -200, -28, 400, 52, 38)])
select_all = toggle("mb_btnSelectAll", pill_blue, pill_orange, select_name, deselect_name)
accept = states("mb_btnAccept", [("bg", pill_green), ("btnName", clip("mb_acceptName", [text("btnTextAccept", -200, -30, 400, 56, 40)]))])
connect = states("mb_btnConnect", [("bg", pill_blue), ("btnName", clip("mb_connectName", [text("btnTextConnect", -200, -30, 400, 56, 40)]))])
no_fb = clip("mb_noFB", [child("plate", nofb_plate, 0, 0), child("letter", letter, 0, -92, scaleX=1.2, scaleY=1.2),
                         text("sendHelpMessage", -270, -30, 540, 170, 30, font="Tekton Pro", color=TEXT_DARK, multiline=True)],
             actions={"1": ["mouseOff"]})

# The view of the list: three rows of 210 from y -400; the container's slot k stands at
# (k - 1) * 210 + 105 below its top, so slot 0 waits above the view and 4 and 5 below it.
ROW = 210
slots = [child(f"mailMessage{k}", card, 0, (k - 1) * ROW + ROW // 2) for k in range(6)]
container = clip("mb_mailContainer", [{"name": "hit", "shape": [{"rect": [-300, -ROW, 600, 8 * ROW], "fill": {"color": "#000000", "alpha": 0}}]}] + slots)
clip("mailboxScreenClip", [
    child("panel", panel, 0, -10),
    child("titlePlate", title_plate, 0, -500),
    text("mailboxTitle", -270, -528, 540, 60, 40),
    text("helpFriendsTitle", -270, -528, 540, 60, 40),
    text("inviteFriendsTitle", -270, -528, 540, 60, 40),
    child("well", well, -30, -85),
    child("mailContainer", container, -40, -400),
    {"name": "mailMask", "shape": [{"rect": [-340, -404, 620, 3 * ROW + 8], "fill": "#ffffff"}]},
    text("noMail", -260, -150, 460, 120, 38, multiline=True),
    child("mailboxNoFB", no_fb, -30, -100),
    child("arrowUp", arrow_button("mb_arrowUp", 0), 322, -350),
    child("arrowDown", arrow_button("mb_arrowDown", 180), 322, 180),
    child("selectAllButton", select_all, 0, 300),
    child("acceptButton", accept, 0, 424),
    child("connectButton", connect, 0, 424),
    child("btnClose", "popupBtnCloseClip", 318, -505),
])

block.write()
