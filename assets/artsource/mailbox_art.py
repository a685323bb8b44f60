#!/usr/bin/env python3
"""The mailbox popup, its six card slots, its buttons and the mail pictures (giftHeart, giftKey,
giftMoves, giftTime, giftInvite): writes their SVG pictures under menu_screens/mailbox/ and their
classes into menu_screens/symbols.json (between the marker classes, one class a line). Run from
the repo root."""
import json
import os

LIB = "assets/libraries/menu_screens"
SVG_DIR = os.path.join(LIB, "mailbox")
FIRST, LAST = "mb_begin", "mb_end"

classes = []


def svg(name, w, h, body, reg=None):
    with open(os.path.join(SVG_DIR, name + ".svg"), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body}\n</svg>\n')
    cls = "mb_" + name
    classes.append({"name": cls, "graphic": f"mailbox/{name}.svg", "registration": reg if reg else [w // 2, h // 2]})
    return cls


def grad(id_, top, bottom, h):
    return (f'<defs><linearGradient id="{id_}" x1="0" y1="0" x2="0" y2="{h}" gradientUnits="userSpaceOnUse">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient></defs>')


def text(name, x, y, w, h, size, font="Fry Pro", align="center", color="#FFFFFF", multiline=False):
    h = max(h, int(size * 1.4 + 0.999))
    t = {"text": "", "font": font, "size": size, "align": align, "color": color, "width": w, "height": h}
    if multiline:
        t["multiline"] = True
        t["wordWrap"] = True
    return {"name": name, "x": x, "y": y, "text": t}


def child(name, cls, x=0, y=0, **kw):
    c = {"name": name, "class": cls, "x": x, "y": y}
    c.update(kw)
    return c


def clip(name, children, **kw):
    c = {"name": name}
    c.update(kw)
    c["children"] = children
    classes.append(c)
    return name


def marker(name):
    classes.append({"name": name, "children": []})


BUTTON_KEYS = [{"frame": 1, "scaleX": 1, "scaleY": 1, "tint": {"color": "#000000", "amount": 0}},
               {"frame": 2, "scaleX": 1.05, "scaleY": 1.05, "tint": {"color": "#FFFFFF", "amount": 0.14}},
               {"frame": 3, "scaleX": 0.94, "scaleY": 0.94, "tint": {"color": "#000000", "amount": 0.12}}]


def button(name, bg, label):
    return clip(name, [{"name": "bg", "class": bg, "keys": BUTTON_KEYS + [{"frame": 4, "scaleX": 1, "scaleY": 1, "tint": {"color": "#7F7F8F", "amount": 0.6}}]},
                       {"name": "btnName", "class": label, "keys": BUTTON_KEYS + [{"frame": 4, "scaleX": 1, "scaleY": 1, "tint": {"color": "#7F7F8F", "amount": 0.6}}]}],
                frames=4, labels={"up": 1, "over": 2, "on": 3, "disabled": 4}, actions={"1": ["stop"]})


def toggle(name, bg, bg_on, label, label_off):
    """A toggle: "btnName" over the up, over and on frames, "btnNameOff" over the three off frames;
    both span every frame (their texts are put in once), the one not in use faded out."""
    keys, keys_on, name_keys, off_keys = [], [], [], []
    for k, state in enumerate(BUTTON_KEYS * 2):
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


def pill(name, w, h, top, bottom, edge):
    return svg(name, w, h, grad("g", top, bottom, h) +
               f'<rect x="4" y="{h*0.1:.0f}" width="{w-8}" height="{h*0.9-4:.0f}" rx="{h/2:.0f}" fill="#000" fill-opacity="0.3"/>'
               f'<rect x="4" y="4" width="{w-8}" height="{h-12}" rx="{h/2-6:.0f}" fill="url(#g)" stroke="{edge}" stroke-width="6"/>'
               f'<rect x="{w*0.12:.0f}" y="12" width="{w*0.76:.0f}" height="{h*0.22:.0f}" rx="{h*0.11:.0f}" fill="#ffffff" fill-opacity="0.4"/>')


marker(FIRST)
os.makedirs(SVG_DIR, exist_ok=True)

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
    return clip(name, [{"name": "bg", "class": arrow, "rotation": rotation, "keys": [dict(k, rotation=rotation) for k in BUTTON_KEYS]
                        + [{"frame": 4, "rotation": rotation, "scaleX": 1, "scaleY": 1, "tint": {"color": "#7F7F8F", "amount": 0.6}}]}],
                frames=4, labels={"up": 1, "over": 2, "on": 3, "disabled": 4}, actions={"1": ["stop"]})


select_name = clip("mb_selectAllName", [text("btnTextSelectAll", -200, -28, 400, 52, 38)])
deselect_name = clip("mb_deselectAllName", [text("btnTextDeselectAll", -200, -28, 400, 52, 38)])
select_all = toggle("mb_btnSelectAll", pill_blue, pill_orange, select_name, deselect_name)
accept = button("mb_btnAccept", pill_green, clip("mb_acceptName", [text("btnTextAccept", -200, -30, 400, 56, 40)]))
connect = button("mb_btnConnect", pill_blue, clip("mb_connectName", [text("btnTextConnect", -200, -30, 400, 56, 40)]))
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

marker(LAST)

# ---- Into the library, between the markers ----
path = os.path.join(LIB, "symbols.json")
with open(path) as f:
    lines = f.read().rstrip().split("\n")
entries = [json.loads(l.rstrip(",")) for l in lines[1:-1]]
names = [e["name"] for e in entries]
if FIRST in names:
    a, b = names.index(FIRST), names.index(LAST)
    entries = entries[:a] + entries[b + 1:]
entries += classes
with open(path, "w") as f:
    f.write('{"classes": [\n')
    f.write(",\n".join("  " + json.dumps(e, ensure_ascii=False) for e in entries))
    f.write("\n]}\n")
print(len(classes), "classes")
