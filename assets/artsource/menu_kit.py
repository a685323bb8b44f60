"""What the menu_screens art scripts share: a script's own block of classes (SVG pictures in its
folder under the library, clips, buttons), put into menu_screens/symbols.json between its marker
classes, one class a line. Scripts run from the repo root."""
import json
import os

LIB = "assets/libraries/menu_screens"

BUTTON_FRAMES = {"frames": 4, "labels": {"up": 1, "over": 2, "on": 3, "disabled": 4}, "actions": {"1": ["stop"]}}


def button_keys(over=1.05, on=0.94):
    """The keys of a button part over the up, over, on and disabled frames."""
    return [{"frame": 1, "scaleX": 1, "scaleY": 1, "tint": {"color": "#000000", "amount": 0}},
            {"frame": 2, "scaleX": over, "scaleY": over, "tint": {"color": "#FFFFFF", "amount": 0.14}},
            {"frame": 3, "scaleX": on, "scaleY": on, "tint": {"color": "#000000", "amount": 0.12}},
            {"frame": 4, "scaleX": 1, "scaleY": 1, "tint": {"color": "#7F7F8F", "amount": 0.6}}]


BUTTON_KEYS = button_keys()


def grad(id_, top, bottom, h):
    return (f'<defs><linearGradient id="{id_}" x1="0" y1="0" x2="0" y2="{h}" gradientUnits="userSpaceOnUse">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient></defs>')


def text(name, x, y, w, h, size, font="Fry Pro", align="center", color="#FFFFFF", multiline=False, value="", shrink=False):
    h = max(h, int(size * 1.4 + 0.999))
    t = {"text": value, "font": font, "size": size, "align": align, "color": color, "width": w, "height": h}
    if shrink:
        t["shrinkToFit"] = True  # a title: drawn whole, scaled down when a language is long
    if multiline:
        t["multiline"] = True
        t["wordWrap"] = True
    return {"name": name, "x": x, "y": y, "text": t}


def child(name, cls, x=0, y=0, **kw):
    c = {"name": name, "class": cls, "x": x, "y": y}
    c.update(kw)
    return c


class Block:
    """The classes one script writes: its pictures go to LIB/<folder>/ as classes <prefix><name>,
    and all sit between the markers first and last."""

    def __init__(self, folder, prefix, first, last):
        self.folder, self.prefix, self.first, self.last = folder, prefix, first, last
        self.svg_dir = os.path.join(LIB, folder)
        self.classes = []
        self.marker(first)
        os.makedirs(self.svg_dir, exist_ok=True)

    def svg(self, name, w, h, body, reg=None):
        with open(os.path.join(self.svg_dir, name + ".svg"), "w") as f:
            f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body}\n</svg>\n')
        cls = self.prefix + name
        self.classes.append({"name": cls, "graphic": f"{self.folder}/{name}.svg",
                             "registration": reg if reg else [w // 2, h // 2]})
        return cls

    def clip(self, name, children, **kw):
        c = {"name": name}
        c.update(kw)
        c["children"] = children
        self.classes.append(c)
        return name

    def scaled_text(self, name, x, y, w, h, scale, font="Fry Pro", align="center", color="#FFFFFF", multiline=False):
        """A text at the fonts' smallest size, in a clip of its name drawn at `scale`: the box is
        (x, y, w, h) as it shows."""
        inner = text(name, -w / 2 / scale, -h / 2 / scale, w / scale, h / scale, 30, font, align, color, multiline)
        cls = self.clip(self.prefix + "t_" + name, [inner])
        return child(name, cls, x + w / 2, y + h / 2, scaleX=scale, scaleY=scale)

    def marker(self, name):
        self.classes.append({"name": name, "children": []})

    def pill(self, name, w, h, top, bottom, edge):
        return self.svg(name, w, h, grad("g", top, bottom, h) +
                        f'<rect x="4" y="{h*0.1:.0f}" width="{w-8}" height="{h*0.9-4:.0f}" rx="{h/2:.0f}" fill="#000" fill-opacity="0.3"/>'
                        f'<rect x="4" y="4" width="{w-8}" height="{h-12}" rx="{h/2-6:.0f}" fill="url(#g)" stroke="{edge}" stroke-width="6"/>'
                        f'<rect x="{w*0.12:.0f}" y="12" width="{w*0.76:.0f}" height="{h*0.22:.0f}" rx="{h*0.11:.0f}" fill="#ffffff" fill-opacity="0.4"/>')

    def states(self, name, parts, keys=BUTTON_KEYS):
        """A button clip over four states; parts are (child name, class) pairs, each keyed alike."""
        return self.clip(name, [{"name": n, "class": c, "keys": keys} for n, c in parts], **BUTTON_FRAMES)

    def button(self, name, bg, texts=(), extra=()):
        """A button: "bg" and, with texts or pictures, "btnName" (the texts, then the pictures)."""
        parts = [("bg", bg)]
        if texts or extra:
            parts.append(("btnName", self.clip(name + "_name", list(texts) + list(extra))))
        return self.states(name, parts)

    def write(self):
        """Closes the block with its last marker and puts it into the library in place of the
        block an earlier run wrote (the block goes last)."""
        self.marker(self.last)
        path = os.path.join(LIB, "symbols.json")
        with open(path) as f:
            lines = f.read().rstrip().split("\n")
        entries = [json.loads(l.rstrip(",")) for l in lines[1:-1]]
        names = [e["name"] for e in entries]
        if self.first in names:
            a, b = names.index(self.first), names.index(self.last)
            entries = entries[:a] + entries[b + 1:]
        entries += self.classes
        with open(path, "w") as f:
            f.write('{"classes": [\n')
            f.write(",\n".join("  " + json.dumps(e, ensure_ascii=False) for e in entries))
            f.write("\n]}\n")
        print(len(self.classes), "classes")
