#!/usr/bin/env python3
"""The social connect prompt and the connecting popup: writes their SVG pictures under
menu_screens/social/ and their classes into menu_screens/symbols.json (between the marker
classes, one class a line). Run from the repo root, after meta_screens_art.py (it uses that
script's panels and pills)."""
from menu_kit import Block, child, text

block = Block("social", "ms_social_", "ms_social_begin", "ms_social_end")
svg, clip, button = block.svg, block.clip, block.button

# ---- Pictures ----
PERSON = ('<circle cx="{x}" cy="{y}" r="{r}" fill="{bg}" stroke="#0c2148" stroke-width="5"/>'
          '<circle cx="{x}" cy="{hy}" r="{hr}" fill="#ffe3c4" stroke="#6b3a1c" stroke-width="3"/>'
          '<path d="M{sx} {sy} a{br} {br} 0 0 1 {bw} 0 Z" fill="{shirt}" stroke="#0c2148" stroke-width="3"/>')


def person(x, y, r, bg, shirt):
    return PERSON.format(x=x, y=y, r=r, bg=bg, hy=y - r * 0.22, hr=r * 0.3, sx=x - r * 0.55, sy=y + r * 0.62,
                         br=r * 0.55, bw=r * 1.1, shirt=shirt)


friends_back = svg("friends_back", 500, 250,
                   '<defs><radialGradient id="g" cx="0.5" cy="0.6" r="0.6"><stop offset="0" stop-color="#bfe6ff"/>'
                   '<stop offset="1" stop-color="#5fa8ff" stop-opacity="0"/></radialGradient></defs>'
                   '<ellipse cx="250" cy="140" rx="248" ry="108" fill="url(#g)"/>'
                   '<g stroke="#ffffff" stroke-opacity="0.55" stroke-width="6" stroke-dasharray="4 14" stroke-linecap="round" fill="none">'
                   '<path d="M80 90 Q160 20 230 96"/><path d="M420 90 Q340 20 270 96"/></g>')
friend_left = svg("friend_left", 120, 120, person(60, 60, 54, "#ffd070", "#e2483c"))
friend_right = svg("friend_right", 120, 120, person(60, 60, 54, "#a8f060", "#2a6fd0"))
heart = svg("heart", 64, 58, '<path d="M32 54 C6 36 2 22 8 12 C15 0 29 4 32 14 C35 4 49 0 56 12 C62 22 58 36 32 54 Z" '
            'fill="#ff4a5c" stroke="#7a0e1e" stroke-width="4"/><ellipse cx="20" cy="17" rx="7" ry="4" fill="#ffffff" fill-opacity="0.55"/>')
friends = clip("ms_social_friends", [
    child("back", friends_back, 0, 0),
    child("friendLeft", friend_left, -190, -40),
    child("friendRight", friend_right, 190, -40),
    child("vozuv", "gfx_vozuv_body", -56, 100, scaleX=0.78, scaleY=0.78),
    child("runner", "gfx_runner_body", 60, 100, scaleX=0.72, scaleY=0.72),
    child("heartLeft", heart, -120, -86, scaleX=0.7, scaleY=0.7, rotation=-14),
    child("heartRight", heart, 122, -86, scaleX=0.7, scaleY=0.7, rotation=14),
])

# The connecting picture: the hamster's disc and the friends' disc, linked by dots that light up.
link_disc = svg("disc", 140, 140, '<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="140" gradientUnits="userSpaceOnUse">'
                '<stop offset="0" stop-color="#6fc0ff"/><stop offset="1" stop-color="#1f5fb0"/></linearGradient></defs>'
                '<circle cx="70" cy="70" r="64" fill="url(#g)" stroke="#0c2148" stroke-width="6"/>')
two_friends = svg("two_friends", 120, 120, person(42, 66, 36, "#ffd070", "#e2483c") + person(80, 52, 34, "#a8f060", "#2a6fd0"))
dot = svg("dot", 30, 30, '<circle cx="15" cy="15" r="11" fill="#ffffff" stroke="#0c2148" stroke-width="4"/>')
link = svg("link", 200, 34, '<rect x="4" y="6" width="192" height="22" rx="11" fill="#38b12a" stroke="#134d0c" stroke-width="4"/>'
           '<rect x="20" y="10" width="160" height="6" rx="3" fill="#ffffff" fill-opacity="0.5"/>')
LOOP_START, LOOP_END = 2, 31
DONE = LOOP_END + 1
anim_kids = [child("discLeft", link_disc, -150, 0), child("hamster", "gfx_vozuv_body", -150, 54, scaleX=0.62, scaleY=0.62),
             child("discRight", link_disc, 150, 0), child("friends", two_friends, 150, 0)]
for k, x in enumerate((-50, 0, 50)):
    lit = LOOP_START + k * 6
    anim_kids.append({"name": f"dot{k + 1}", "class": dot, "from": 1, "to": LOOP_END, "keys": [
        {"frame": 1, "x": x, "y": 0, "alpha": 0.35, "scaleX": 0.8, "scaleY": 0.8},
        {"frame": lit, "alpha": 0.35, "scaleX": 0.8, "scaleY": 0.8, "ease": "quadOut"},
        {"frame": lit + 5, "alpha": 1, "scaleX": 1.25, "scaleY": 1.25, "ease": "quadIn"},
        {"frame": lit + 12, "alpha": 0.35, "scaleX": 0.8, "scaleY": 0.8}]})
anim_kids.append({"name": "link", "class": link, "x": 0, "y": 0, "from": DONE, "to": DONE})
connection_anim = clip("ms_social_connectionAnim", anim_kids, frames=DONE,
                       labels={"start": LOOP_START, "done": DONE},
                       actions={"1": ["stop"], str(LOOP_END): [f"gotoAndPlay start"], str(DONE): ["stop"]})

check = svg("check", 150, 150, '<circle cx="75" cy="75" r="68" fill="#38b12a" stroke="#134d0c" stroke-width="7"/>'
            '<circle cx="75" cy="75" r="56" fill="none" stroke="#ffffff" stroke-opacity="0.35" stroke-width="5"/>'
            '<path d="M40 78 L65 103 L110 50" fill="none" stroke="#ffffff" stroke-width="16" stroke-linecap="round" stroke-linejoin="round"/>')
cross = svg("cross", 150, 150, '<circle cx="75" cy="75" r="68" fill="#e2483c" stroke="#6a1410" stroke-width="7"/>'
            '<circle cx="75" cy="75" r="56" fill="none" stroke="#ffffff" stroke-opacity="0.35" stroke-width="5"/>'
            '<path d="M50 50 L100 100 M100 50 L50 100" fill="none" stroke="#ffffff" stroke-width="16" stroke-linecap="round"/>')
checkmark = clip("ms_social_checkmarkClip", [child("picture", check, 0, 0)])
cross_mark = clip("ms_social_crossClip", [child("picture", cross, 0, 0)])

# ---- The prompt ----
connect = button("ms_social_btnConnect", "ms_pill_blue", [text("btnTextConnect", -224, -32, 448, 60, 40)])
clip("connectToFacebookScreenClip", [
    child("panel", "ms_popup_panel", 0, 0),
    child("btnClose", "popupBtnCloseClip", 262, -336),
    text("btnTextAskFriends", -250, -304, 500, 62, 40),
    text("tellFriendsText", -250, -304, 500, 62, 40),
    child("friendsPicture", friends, 0, -100),
    text("livesHelpText", -260, 40, 520, 170, 30, font="Tekton Pro", multiline=True),
    text("picklocksHelpText", -260, 40, 520, 170, 30, font="Tekton Pro", multiline=True),
    text("trophiesBoastText", -260, 40, 520, 170, 30, font="Tekton Pro", multiline=True),
    child("connectButton", connect, 0, 270),
])

# ---- The connecting popup ----
ok = button("ms_social_btnOk", "ms_pill_green", [text("ok", -150, -32, 300, 60, 40)])
clip("connectingPopupClip", [
    child("panel", "ms_popup_panel_small", 0, 0),
    text("connectingPopupTitle", -260, -236, 520, 70, 50),
    text("successPopupTitle", -260, -236, 520, 70, 50),
    child("connectionAnim", connection_anim, 0, -80),
    child("checkmark", checkmark, 0, -80),
    child("cross", cross_mark, 0, -80),
    text("connectedToFBDescription", -260, 4, 520, 160, 30, font="Tekton Pro", multiline=True),
    text("notconnectedToFBDescription", -260, 4, 520, 160, 30, font="Tekton Pro", multiline=True),
    child("okButton", ok, 0, 216),
])

block.write()
