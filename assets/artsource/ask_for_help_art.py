#!/usr/bin/env python3
"""The ask-for-help popup and its pictures (askHeart, askMoves, askTime: the thing asked for,
held out by two hands): writes the SVG pictures under menu_screens/askforhelp/ and the classes
into menu_screens/symbols.json (between the marker classes, one class a line). Run from the
repo root, after meta_screens_art.py and mailbox_art.py (it uses their panel, pills and the mail
pictures)."""
import json
import os

LIB = "assets/libraries/menu_screens"
SVG_DIR = os.path.join(LIB, "askforhelp")
FIRST, LAST = "afh_begin", "afh_end"

classes = []


def svg(name, w, h, body, reg=None):
    with open(os.path.join(SVG_DIR, name + ".svg"), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body}\n</svg>\n')
    cls = "afh_" + name
    classes.append({"name": cls, "graphic": f"askforhelp/{name}.svg", "registration": reg if reg else [w // 2, h // 2]})
    return cls


def text(name, x, y, w, h, size, font="Fry Pro", color="#FFFFFF", multiline=False):
    h = max(h, int(size * 1.4 + 0.999))
    t = {"text": "", "font": font, "size": size, "align": "center", "color": color, "width": w, "height": h}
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


BUTTON_KEYS = [{"frame": 1, "scaleX": 1, "scaleY": 1, "tint": {"color": "#000000", "amount": 0}},
               {"frame": 2, "scaleX": 1.05, "scaleY": 1.05, "tint": {"color": "#FFFFFF", "amount": 0.14}},
               {"frame": 3, "scaleX": 0.94, "scaleY": 0.94, "tint": {"color": "#000000", "amount": 0.12}},
               {"frame": 4, "scaleX": 1, "scaleY": 1, "tint": {"color": "#7F7F8F", "amount": 0.6}}]

classes.append({"name": FIRST, "children": []})
os.makedirs(SVG_DIR, exist_ok=True)

# ---- The pictures: a glowing disc, two open hands below, the thing asked for above them ----
glow = svg("glow", 240, 240, '<defs><radialGradient id="g" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fff6c4"/>'
           '<stop offset="0.6" stop-color="#ffd070" stop-opacity="0.6"/><stop offset="1" stop-color="#ffd070" stop-opacity="0"/></radialGradient></defs>'
           '<circle cx="120" cy="120" r="118" fill="url(#g)"/>')
hands = svg("hands", 220, 90, '<g fill="#ffe3c4" stroke="#6b3a1c" stroke-width="5" stroke-linejoin="round">'
            '<path d="M10 30 Q40 80 104 74 L104 52 Q70 54 44 26 Q30 12 18 18 Z"/>'
            '<path d="M210 30 Q180 80 116 74 L116 52 Q150 54 176 26 Q190 12 202 18 Z"/></g>'
            '<path d="M104 74 H116" stroke="#6b3a1c" stroke-width="5"/>')
question = svg("question", 60, 70, '<circle cx="30" cy="35" r="28" fill="#2a6fd0" stroke="#0c2148" stroke-width="5"/>'
               '<path d="M21 27 Q21 15 30 15 Q40 15 40 25 Q40 32 31 36 V42" fill="none" stroke="#ffffff" stroke-width="7" stroke-linecap="round"/>'
               '<circle cx="31" cy="53" r="4.5" fill="#ffffff"/>')
for name, picture in [("askHeart", "mb_heart"), ("askMoves", "mb_balls"), ("askTime", "mb_clock")]:
    clip(name, [child("glow", glow, 0, -10), child("picture", picture, 0, -30, scaleX=1.2, scaleY=1.2),
                child("hands", hands, 0, 60), child("question", question, 84, -80, scaleX=0.8, scaleY=0.8)])

# ---- The popup ----
ask_name = clip("afh_askFriendsName", [text("btnTextAskFriends", -200, -30, 400, 56, 40)])
ask = clip("afh_btnAskFriends", [{"name": "bg", "class": "ms_pill_green", "keys": BUTTON_KEYS},
                                 {"name": "btnName", "class": ask_name, "keys": BUTTON_KEYS}],
           frames=4, labels={"up": 1, "over": 2, "on": 3, "disabled": 4}, actions={"1": ["stop"]})
clip("askForHelpScreenClip", [
    child("panel", "ms_popup_panel", 0, 0),
    text("askForHelpTitle", -230, -340, 460, 60, 38),
    child("btnClose", "popupBtnCloseClip", 262, -336),
    {"name": "imageContainer", "x": 0, "y": -120},
    text("askForHelpText", -260, 30, 520, 130, 30, font="Tekton Pro", multiline=True),
    child("askFriendsButton", ask, 0, 262),
])

classes.append({"name": LAST, "children": []})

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
