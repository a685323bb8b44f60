#!/usr/bin/env python3
"""The ask-for-help popup and its pictures (askHeart, askMoves, askTime: the thing asked for,
held out by two hands): writes the SVG pictures under menu_screens/askforhelp/ and the classes
into menu_screens/symbols.json (between the marker classes, one class a line). Run from the
repo root, after meta_screens_art.py and mailbox_art.py (it uses their panel, pills and the mail
pictures)."""
from menu_kit import Block, child, text

block = Block("askforhelp", "afh_", "afh_begin", "afh_end")
svg, clip = block.svg, block.clip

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
ask = block.button("afh_btnAskFriends", "ms_pill_green", [text("btnTextAskFriends", -200, -30, 400, 56, 40)])
clip("askForHelpScreenClip", [
    child("panel", "ms_popup_panel", 0, 0),
    text("askForHelpTitle", -230, -340, 460, 60, 38),
    child("btnClose", "popupBtnCloseClip", 262, -336),
    {"name": "imageContainer", "x": 0, "y": -120},
    text("askForHelpText", -260, 30, 520, 130, 30, font="Tekton Pro", multiline=True),
    child("askFriendsButton", ask, 0, 262),
])

block.write()
