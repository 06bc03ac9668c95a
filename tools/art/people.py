"""Busts of Kelo's citizens, composed from parts: torso and collar, neck, head, face, hair,
headwear, face accessories and held attributes.

Everything is drawn in card-face coordinates (660 x 1000, picture window 40..620 x 40..880);
the head is drawn around (HX, HY) and moved and scaled as a whole by the person's `head_y`
and `head_scale`. A person is a dict of parameters (see DEFAULTS); parts that the card
needs to read at a glance (hair, hats, held things) are drawn solid so they survive in the
silhouette, small features are marked as details.
"""

from palette import INK, PAPER, BRASS, BRASS_LIGHT, mix, shade, tint
import math

from svg import ellipse_path, circle_path

HX, HY = 330, 400
RX, RY = 112, 132

DEFAULTS = {
    "skin": "#E8B48A",
    "hair": "#3A2A22",
    "hair_style": "short",
    "brow": None,
    "iris": "#4A3528",
    "eyes": "open",
    "brows": "neutral",
    "mouth": "smile",
    "cloth": "#3F5E8C",
    "cloth2": "#F3EEE4",
    "collar": "crew",
    "tie": None,
    "headwear": None,
    "headwear_colour": "#3A3A48",
    "face": [],
    "items": [],
    "head_y": 400,
    "head_scale": 1.0,
    "shoulder": 250,
    "shoulder_y": 640,
    "blush": True,
    "age": 0,
}


def person(**kw):
    p = dict(DEFAULTS)
    p.update(kw)
    if p["brow"] is None:
        p["brow"] = shade(p["hair"], 0.15)
    return p


# Torso ------------------------------------------------------------------------------------

def torso(c, p):
    sw, t = p["shoulder"], p["shoulder_y"]
    L, R = HX - sw, HX + sw
    cloth = p["cloth"]
    d = (f"M{L - 30},884 L{L - 22},{t + 150} C{L - 14},{t + 55} {L + 60},{t + 8} {HX - 74},{t} "
         f"L{HX + 74},{t} C{R - 60},{t + 8} {R + 14},{t + 55} {R + 22},{t + 150} L{R + 30},884 Z")
    c.path(d, fill=c.linear([(0, tint(cloth, 0.12)), (1, shade(cloth, 0.35))]))
    # Light from the upper left: a soft sheen on the left shoulder, a fold on the right.
    c.path(f"M{L - 6},{t + 150} C{L + 2},{t + 70} {L + 60},{t + 26} {HX - 110},{t + 14} "
           f"C{L + 70},{t + 60} {L + 30},{t + 110} {L + 24},{t + 190} Z",
           fill="#FFFFFF", opacity=0.1, detail=True)
    c.path(f"M{R - 40},{t + 120} C{R - 20},{t + 200} {R - 10},{t + 260} {R - 14},884 L{R + 30},884 "
           f"L{R + 22},{t + 150} Z", fill=shade(cloth, 0.5), opacity=0.35, detail=True)


def neck(c, p):
    skin = p["skin"]
    t = p["shoulder_y"]
    hy = p["head_y"]
    top = hy + 70 * p["head_scale"]
    w = 46 * min(1.0, p["head_scale"] + 0.1)
    c.path(f"M{HX - w},{top} L{HX - w - 4},{t + 20} Q{HX},{t + 50} {HX + w + 4},{t + 20} L{HX + w},{top} Z",
           fill=shade(skin, 0.12))
    c.path(f"M{HX - w},{top} L{HX + w},{top} L{HX + w},{top + 36} Q{HX},{top + 62} {HX - w},{top + 36} Z",
           fill=shade(skin, 0.3), opacity=0.6, detail=True)


def collar(c, p):
    kind = p["collar"]
    t = p["shoulder_y"]
    cloth, cloth2 = p["cloth"], p["cloth2"]
    dark = shade(cloth, 0.3)
    if kind == "crew":
        c.path(f"M{HX - 80},{t - 2} Q{HX},{t + 70} {HX + 80},{t - 2} L{HX + 64},{t - 6} Q{HX},{t + 44} {HX - 64},{t - 6} Z",
               fill=shade(cloth, 0.18))
    elif kind == "turtleneck":
        c.path(f"M{HX - 58},{t - 50} L{HX + 58},{t - 50} L{HX + 70},{t + 16} Q{HX},{t + 40} {HX - 70},{t + 16} Z",
               fill=tint(cloth, 0.08))
        for i in range(3):
            y = t - 36 + i * 16
            c.line(HX - 54, y, HX + 54, y, shade(cloth, 0.25), 4, detail=True)
    elif kind in ("suit", "coat", "blazer"):
        shirt = cloth2 if kind != "coat" else p.get("shirt", "#7FA7C9")
        c.polygon([(HX - 70, t - 2), (HX, t + 150), (HX + 70, t - 2)], fill=shirt)
        c.polygon([(HX - 34, t - 14), (HX, t + 26), (HX + 34, t - 14), (HX + 40, t + 8), (HX, t + 44), (HX - 40, t + 8)],
                  fill=tint(shirt, 0.2) if kind != "coat" else shade(shirt, 0.1))
        lapel = shade(cloth, 0.2) if kind != "coat" else shade(cloth, 0.08)
        c.polygon([(HX - 76, t - 4), (HX - 8, t + 200), (HX - 60, t + 120), (HX - 110, t + 60), (HX - 84, t + 40)],
                  fill=lapel)
        c.polygon([(HX + 76, t - 4), (HX + 8, t + 200), (HX + 60, t + 120), (HX + 110, t + 60), (HX + 84, t + 40)],
                  fill=lapel)
        if kind == "coat":
            c.line(HX - 4, t + 200, HX - 4, 884, shade(cloth, 0.2), 4, detail=True)
            c.rect(HX + 110, t + 150, 70, 12, r=6, fill=shade(cloth, 0.15), detail=True)
            c.rect(HX + 132, t + 128, 8, 40, r=4, fill="#3C6FD1", detail=True)
            c.rect(HX + 146, t + 132, 8, 36, r=4, fill="#D14C4C", detail=True)
    elif kind == "hoodie":
        c.path(f"M{HX - 130},{t + 10} C{HX - 130},{t - 40} {HX - 60},{t - 50} {HX},{t - 40} "
               f"C{HX + 60},{t - 50} {HX + 130},{t - 40} {HX + 130},{t + 10} C{HX + 80},{t + 70} {HX - 80},{t + 70} {HX - 130},{t + 10} Z",
               fill=shade(cloth, 0.2))
        c.path(f"M{HX - 80},{t + 4} Q{HX},{t + 56} {HX + 80},{t + 4} Q{HX},{t + 30} {HX - 80},{t + 4} Z", fill=shade(cloth, 0.45))
        c.line(HX - 36, t + 40, HX - 42, t + 150, cloth2, 6)
        c.line(HX + 36, t + 40, HX + 42, t + 150, cloth2, 6)
        c.circle(HX - 42, t + 156, 8, fill=cloth2)
        c.circle(HX + 42, t + 156, 8, fill=cloth2)
        c.rect(HX - 110, t + 170, 220, 90, r=30, fill=shade(cloth, 0.15), detail=True)
    elif kind == "overalls":
        c.path(f"M{HX - 80},{t - 2} Q{HX},{t + 60} {HX + 80},{t - 2}", fill="none", stroke=shade(cloth2, 0.2), width=8)
        bib = p.get("bib", "#3E6E8E")
        c.rect(HX - 120, t + 110, 240, 300, r=26, fill=bib)
        c.rect(HX - 70, t + 150, 140, 80, r=14, fill=shade(bib, 0.2), detail=True)
        for sx in (-1, 1):
            c.path(f"M{HX + sx * 150},{t + 10} L{HX + sx * 90},{t + 120} L{HX + sx * 118},{t + 120} L{HX + sx * 180},{t + 20} Z", fill=bib)
            c.circle(HX + sx * 100, t + 124, 10, fill=BRASS)
    elif kind == "habit":
        c.path(f"M{HX - 150},{t + 20} Q{HX},{t + 190} {HX + 150},{t + 20} Q{HX},{t - 30} {HX - 150},{t + 20} Z", fill=cloth2)
        c.path(f"M{HX - 150},{t + 20} Q{HX},{t + 190} {HX + 150},{t + 20}", stroke=shade(cloth2, 0.2), width=4, detail=True)
    elif kind == "hivis":
        stripe = "#FFD23F"
        for sx in (-1, 1):
            c.path(f"M{HX + sx * 60},{t} L{HX + sx * 100},{t} L{HX + sx * 150},884 L{HX + sx * 110},884 Z", fill=stripe)
            c.path(f"M{HX + sx * 72},{t} L{HX + sx * 84},{t} L{HX + sx * 134},884 L{HX + sx * 122},884 Z",
                   fill="#F3EEE4", opacity=0.8, detail=True)
        c.path(f"M{HX - 70},{t - 4} Q{HX},{t + 54} {HX + 70},{t - 4} L{HX + 56},{t - 8} Q{HX},{t + 30} {HX - 56},{t - 8} Z", fill=cloth2)
    elif kind == "robe":
        c.path(f"M{HX - 90},{t - 4} L{HX},{t + 170} L{HX + 90},{t - 4} L{HX + 60},{t - 10} L{HX},{t + 120} L{HX - 60},{t - 10} Z", fill=cloth2)
        c.circle(HX, t + 176, 20, fill=BRASS)
        c.circle(HX, t + 176, 10, fill=p.get("gem", "#EE6A86"), detail=True)
    if p["tie"]:
        tie = p["tie"]
        c.polygon([(HX - 16, t + 30), (HX + 16, t + 30), (HX + 10, t + 52), (HX - 10, t + 52)], fill=shade(tie, 0.15))
        c.polygon([(HX - 10, t + 50), (HX + 10, t + 50), (HX + 26, t + 190), (HX, t + 224), (HX - 26, t + 190)], fill=tie)
        c.polygon([(HX - 4, t + 70), (HX + 6, t + 70), (HX + 16, t + 170), (HX + 2, t + 186)], fill=tint(tie, 0.25),
                  opacity=0.4, detail=True)


# Head -------------------------------------------------------------------------------------

def ears(c, p):
    skin = p["skin"]
    for sx in (-1, 1):
        c.ellipse(HX + sx * (RX - 4), HY + 14, 22, 32, fill=shade(skin, 0.08))
        c.ellipse(HX + sx * (RX - 2), HY + 14, 10, 18, fill=shade(skin, 0.25), opacity=0.7, detail=True)


def head(c, p):
    skin = p["skin"]
    c.ellipse(HX, HY, RX, RY, fill=c.radial([(0, tint(skin, 0.18)), (0.7, skin), (1, shade(skin, 0.12))],
                                            cx=0.42, cy=0.38, r=0.7))
    # Form shadow down the right side of the face.
    c.path(f"M{HX + 40},{HY - RY + 8} C{HX + RX + 20},{HY - 60} {HX + RX + 10},{HY + 80} {HX + 20},{HY + RY - 2} "
           f"C{HX + 84},{HY + 80} {HX + 96},{HY - 40} {HX + 40},{HY - RY + 8} Z",
           fill=shade(skin, 0.35), opacity=0.28, detail=True)


def eyes(c, p):
    kind = p["eyes"]
    y = HY + 6
    skin = p["skin"]
    for sx in (-1, 1):
        x = HX + sx * 44
        if kind in ("happy",):
            c.path(f"M{x - 18},{y + 6} Q{x},{y - 16} {x + 18},{y + 6}", stroke=INK, width=7, cap="round", detail=True)
            continue
        if kind in ("closed",):
            c.path(f"M{x - 18},{y} Q{x},{y + 14} {x + 18},{y}", stroke=INK, width=6, cap="round", detail=True)
            continue
        big = 1.25 if kind == "wide" else 1.0
        c.ellipse(x, y, 20 * big, 15 * big, fill="#FFFFFF", detail=True)
        c.circle(x + 2, y + 1, 11 * big, fill=p["iris"], detail=True)
        c.circle(x + 2, y + 1, 5.5 * big, fill=INK, detail=True)
        c.circle(x - 3, y - 4, 3.2, fill="#FFFFFF", detail=True)
        if kind in ("tired", "narrow"):
            lid = 0.55 if kind == "tired" else 0.45
            top = y - 16
            c.path(f"M{x - 23},{y - 1} Q{x},{top - 6} {x + 23},{y - 1} L{x + 23},{top - 6} L{x - 23},{top - 6} Z",
                   fill=shade(skin, 0.1), detail=True)
            c.path(f"M{x - 22},{y - 16 * (1 - lid) + 2} Q{x},{y - 16 * (1 - lid) - 4} {x + 22},{y - 16 * (1 - lid) + 2}",
                   stroke=INK, width=4, detail=True)
            c.ellipse(x, y - 10, 24, 10 * lid + 6, fill=shade(skin, 0.05), detail=True)
            c.path(f"M{x - 22},{y - 4} Q{x},{y - 12} {x + 22},{y - 4}", stroke=INK, width=4, detail=True)
        else:
            c.path(f"M{x - 22},{y - 2} Q{x},{y - 22} {x + 22},{y - 2}", stroke=INK, width=4, detail=True)
        if kind == "tired" or p["age"] >= 2:
            c.path(f"M{x - 16},{y + 20} Q{x},{y + 28} {x + 16},{y + 20}", stroke=shade(skin, 0.4), width=3, detail=True)


BROWS = {
    # (inner dy, outer dy) relative to the brow line; negative is up.
    "neutral": (0, 0), "angry": (14, -8), "raised": (-14, -12), "sad": (-10, 8), "stern": (6, -2),
    "smug": (-2, -14),
}


def brows(c, p):
    inner, outer = BROWS[p["brows"]]
    y = HY - 34
    for sx in (-1, 1):
        xi, xo = HX + sx * 20, HX + sx * 68
        ox = outer if not (p["brows"] == "smug" and sx > 0) else 2
        c.path(f"M{xi},{y + inner} Q{(xi + xo) / 2},{y - 10 + (inner + ox) / 2} {xo},{y + ox}",
               stroke=p["brow"], width=10, cap="round", detail=True)


def nose(c, p):
    skin = p["skin"]
    c.path(f"M{HX - 2},{HY + 22} Q{HX + 16},{HY + 50} {HX - 6},{HY + 56}", stroke=shade(skin, 0.35), width=5,
           cap="round", detail=True)


def mouth(c, p):
    kind = p["mouth"]
    y = HY + 86
    lip = "#8E3A3A"
    if kind == "smile":
        c.path(f"M{HX - 34},{y - 6} Q{HX},{y + 24} {HX + 34},{y - 6}", stroke=lip, width=7, cap="round", detail=True)
    elif kind == "grin":
        c.path(f"M{HX - 40},{y - 8} Q{HX},{y - 2} {HX + 40},{y - 8} Q{HX + 30},{y + 36} {HX},{y + 36} Q{HX - 30},{y + 36} {HX - 40},{y - 8} Z",
               fill="#6B2230", detail=True)
        c.path(f"M{HX - 34},{y - 5} Q{HX},{y} {HX + 34},{y - 5} L{HX + 30},{y + 6} Q{HX},{y + 10} {HX - 30},{y + 6} Z",
               fill="#FFFFFF", detail=True)
    elif kind == "flat":
        c.path(f"M{HX - 26},{y + 2} Q{HX},{y + 6} {HX + 26},{y + 2}", stroke=lip, width=7, cap="round", detail=True)
    elif kind == "frown":
        c.path(f"M{HX - 30},{y + 12} Q{HX},{y - 10} {HX + 30},{y + 12}", stroke=lip, width=7, cap="round", detail=True)
    elif kind == "open":
        c.ellipse(HX, y + 6, 26, 22, fill="#6B2230", detail=True)
        c.ellipse(HX, y + 16, 16, 9, fill="#E06A7A", detail=True)
    elif kind == "shout":
        c.path(f"M{HX - 30},{y - 10} Q{HX},{y - 18} {HX + 30},{y - 10} Q{HX + 26},{y + 40} {HX},{y + 40} Q{HX - 26},{y + 40} {HX - 30},{y - 10} Z",
               fill="#5A1C28", detail=True)
        c.rect(HX - 22, y - 12, 44, 9, r=4, fill="#FFFFFF", detail=True)
    elif kind == "smirk":
        c.path(f"M{HX - 30},{y + 4} Q{HX + 6},{y + 14} {HX + 34},{y - 12}", stroke=lip, width=7, cap="round", detail=True)
    elif kind == "o":
        c.ellipse(HX, y + 4, 12, 14, fill="#6B2230", detail=True)
    if p["blush"] and kind not in ("frown",):
        for sx in (-1, 1):
            c.ellipse(HX + sx * 66, HY + 50, 22, 13, fill="#F0707A", opacity=0.28, detail=True)


def wrinkles(c, p):
    if p["age"] < 2:
        return
    skin = shade(p["skin"], 0.35)
    for sx in (-1, 1):
        x = HX + sx * 74
        c.path(f"M{x},{HY + 2} L{x + sx * 14},{HY - 4} M{x},{HY + 10} L{x + sx * 14},{HY + 14}", stroke=skin, width=3,
               detail=True)
        c.path(f"M{HX + sx * 40},{HY + 64} Q{HX + sx * 54},{HY + 84} {HX + sx * 46},{HY + 104}", stroke=skin, width=3,
               detail=True)
    c.path(f"M{HX - 40},{HY - 66} Q{HX},{HY - 74} {HX + 40},{HY - 66}", stroke=skin, width=3, detail=True)


# Hair -------------------------------------------------------------------------------------

def _sheen(c, d):
    c.path(d, stroke="#FFFFFF", width=8, opacity=0.22, cap="round", detail=True)


def hair_back(c, p):
    s, h = p["hair_style"], p["hair"]
    dark = shade(h, 0.2)
    if s == "bob":
        c.path(f"M{HX - RX - 26},{HY - 40} C{HX - RX - 30},{HY - RY - 50} {HX + RX + 30},{HY - RY - 50} {HX + RX + 26},{HY - 40} "
               f"L{HX + RX + 32},{HY + 110} Q{HX + RX},{HY + 130} {HX + RX - 30},{HY + 112} L{HX - RX + 30},{HY + 112} "
               f"Q{HX - RX},{HY + 130} {HX - RX - 32},{HY + 110} Z", fill=dark)
    elif s == "long":
        c.path(f"M{HX - RX - 30},{HY - 30} C{HX - RX - 40},{HY - RY - 60} {HX + RX + 40},{HY - RY - 60} {HX + RX + 30},{HY - 30} "
               f"C{HX + RX + 50},{HY + 100} {HX + RX + 70},{HY + 220} {HX + RX + 40},{HY + 300} L{HX - RX - 40},{HY + 300} "
               f"C{HX - RX - 70},{HY + 220} {HX - RX - 50},{HY + 100} {HX - RX - 30},{HY - 30} Z", fill=dark)
    elif s == "curly":
        for i in range(13):
            a = 200 + i * (140 / 12)
            r = RX + 18
            x = HX + math.cos(math.radians(a)) * r * 1.05
            y = HY - 10 + math.sin(math.radians(a)) * (RY + 10)
            c.circle(x, y, 44, fill=dark)
        c.circle(HX - RX - 6, HY + 30, 40, fill=dark)
        c.circle(HX + RX + 6, HY + 30, 40, fill=dark)
    elif s == "afro":
        c.circle(HX, HY - 50, 196, fill=dark)
    elif s == "ponytail":
        c.path(f"M{HX + RX - 20},{HY - 90} C{HX + RX + 90},{HY - 80} {HX + RX + 70},{HY + 140} {HX + RX + 20},{HY + 220} "
               f"C{HX + RX + 20},{HY + 120} {HX + RX + 10},{HY - 20} {HX + RX - 40},{HY - 40} Z", fill=dark)
    elif s == "bun":
        c.circle(HX, HY - RY - 24, 50, fill=dark)
        c.path(f"M{HX - 40},{HY - RY - 40} Q{HX},{HY - RY - 80} {HX + 40},{HY - RY - 40}", stroke=tint(h, 0.3), width=6,
               opacity=0.4, detail=True)


def hair_front(c, p):
    s, h = p["hair_style"], p["hair"]
    if s in ("none", "bald_none"):
        return
    if s == "bald":
        for sx in (-1, 1):
            c.path(f"M{HX + sx * (RX + 6)},{HY - 50} C{HX + sx * (RX + 24)},{HY - 20} {HX + sx * (RX + 18)},{HY + 30} {HX + sx * (RX - 2)},{HY + 40} "
                   f"L{HX + sx * (RX - 12)},{HY - 30} Z", fill=h)
        _sheen(c, f"M{HX - 50},{HY - RY + 26} Q{HX - 20},{HY - RY + 10} {HX + 10},{HY - RY + 14}")
        return
    if s in ("short", "messy", "slick", "spiky", "curly", "afro", "ponytail", "bun"):
        if s == "spiky":
            spikes = [(HX - RX - 8, HY - 10)]
            for i in range(9):
                x = HX - RX + i * (2 * RX / 8)
                spikes.append((x - 8, HY - RY - 30 - (22 if i % 2 else 0)))
                spikes.append((x + 14, HY - RY + 6))
            spikes += [(HX + RX + 8, HY - 10), (HX + RX - 20, HY - 70), (HX, HY - 84), (HX - RX + 20, HY - 70)]
            c.polygon(spikes, fill=h)
        elif s in ("curly", "afro"):
            for i in range(9):
                a = 195 + i * (150 / 8)
                x = HX + math.cos(math.radians(a)) * (RX - 6)
                y = HY - 30 + math.sin(math.radians(a)) * (RY - 10)
                c.circle(x, y, 40, fill=h)
            c.circle(HX, HY - RY + 10, 46, fill=h)
            c.circle(HX - 50, HY - RY + 20, 38, fill=h)
            c.circle(HX + 50, HY - RY + 20, 38, fill=h)
            for (x, y) in ((HX - 40, HY - RY + 4), (HX + 30, HY - RY - 4), (HX - 90, HY - RY + 40)):
                c.path(f"M{x},{y} q14,-18 28,0", stroke=tint(h, 0.25), width=5, opacity=0.45, detail=True)
        else:
            part = 30 if s == "slick" else -20
            c.path(f"M{HX - RX - 6},{HY + 4} C{HX - RX - 14},{HY - RY - 46} {HX + RX + 14},{HY - RY - 46} {HX + RX + 6},{HY + 4} "
                   f"C{HX + RX - 8},{HY - 60} {HX + 60},{HY - 88} {HX + part},{HY - 78} "
                   f"C{HX - 40},{HY - 70} {HX - RX + 14},{HY - 64} {HX - RX - 6},{HY + 4} Z", fill=h)
            if s == "slick":
                _sheen(c, f"M{HX - 60},{HY - RY + 2} Q{HX},{HY - RY - 22} {HX + 70},{HY - RY + 6}")
                c.path(f"M{HX + part},{HY - 78} Q{HX + 40},{HY - 120} {HX + 30},{HY - RY - 20}", stroke=shade(h, 0.4),
                       width=4, detail=True)
            else:
                _sheen(c, f"M{HX - 70},{HY - RY + 20} Q{HX - 30},{HY - RY - 6} {HX + 20},{HY - RY - 6}")
            if s == "messy":
                for dx, dy, ex, ey in ((-30, -RY - 20, -50, -RY - 56), (10, -RY - 22, 24, -RY - 60), (50, -RY - 10, 84, -RY - 40)):
                    c.path(f"M{HX + dx},{HY + dy} Q{HX + (dx + ex) / 2 + 12},{HY + (dy + ey) / 2} {HX + ex},{HY + ey}",
                           stroke=h, width=9, cap="round")
        return
    if s == "bob":
        c.path(f"M{HX - RX - 14},{HY + 10} C{HX - RX - 20},{HY - RY - 44} {HX + RX + 20},{HY - RY - 44} {HX + RX + 14},{HY + 10} "
               f"L{HX + RX - 8},{HY - 56} L{HX - RX + 8},{HY - 56} Z", fill=h)
        _sheen(c, f"M{HX - 70},{HY - RY + 16} Q{HX - 20},{HY - RY - 10} {HX + 40},{HY - RY - 6}")
        return
    if s == "long":
        c.path(f"M{HX - RX - 16},{HY + 60} C{HX - RX - 24},{HY - RY - 50} {HX + RX + 24},{HY - RY - 50} {HX + RX + 16},{HY + 60} "
               f"C{HX + RX - 6},{HY - 20} {HX + 40},{HY - 80} {HX},{HY - RY + 10} "
               f"C{HX - 40},{HY - 80} {HX - RX + 6},{HY - 20} {HX - RX - 16},{HY + 60} Z", fill=h)
        _sheen(c, f"M{HX - 80},{HY - RY + 30} Q{HX - 40},{HY - RY} {HX - 10},{HY - RY + 6}")
        return


# Headwear ---------------------------------------------------------------------------------

def headwear(c, p):
    kind = p["headwear"]
    col = p["headwear_colour"]
    if not kind:
        return
    if kind == "beanie":
        c.path(f"M{HX - RX - 10},{HY - 50} C{HX - RX - 10},{HY - RY - 80} {HX + RX + 10},{HY - RY - 80} {HX + RX + 10},{HY - 50} Z",
               fill=col)
        c.rect(HX - RX - 18, HY - 80, 2 * RX + 36, 46, r=18, fill=shade(col, 0.2))
        for i in range(9):
            x = HX - RX + 4 + i * 26
            c.line(x, HY - 74, x, HY - 40, shade(col, 0.4), 4, detail=True)
        c.circle(HX, HY - RY - 62, 28, fill=tint(col, 0.2))
    elif kind == "flatcap":
        c.path(f"M{HX - RX - 12},{HY - 40} C{HX - RX - 16},{HY - RY - 60} {HX + RX + 20},{HY - RY - 70} {HX + RX + 14},{HY - 40} Z", fill=col)
        c.path(f"M{HX - RX - 20},{HY - 40} Q{HX - 40},{HY - 74} {HX + 90},{HY - 46} Q{HX + 40},{HY - 10} {HX - RX - 20},{HY - 40} Z",
               fill=shade(col, 0.2))
        c.path(f"M{HX - 60},{HY - RY - 20} Q{HX},{HY - RY - 36} {HX + 60},{HY - RY - 16}", stroke=tint(col, 0.25), width=5,
               opacity=0.6, detail=True)
    elif kind == "fedora":
        c.ellipse(HX, HY - 72, RX + 86, 34, fill=shade(col, 0.15))
        c.path(f"M{HX - RX + 2},{HY - 74} C{HX - RX},{HY - RY - 90} {HX - 30},{HY - RY - 70} {HX},{HY - RY - 56} "
               f"C{HX + 30},{HY - RY - 70} {HX + RX},{HY - RY - 90} {HX + RX - 2},{HY - 74} Z", fill=col)
        c.rect(HX - RX + 2, HY - 112, 2 * RX - 4, 30, fill=p.get("band", INK))
        c.rect(HX + 24, HY - 150, 54, 40, r=4, fill=PAPER, detail=False)
        c.line(HX + 32, HY - 138, HX + 70, HY - 138, INK, 3, detail=True)
        c.line(HX + 32, HY - 126, HX + 62, HY - 126, INK, 3, detail=True)
    elif kind == "straw":
        c.ellipse(HX, HY - 76, RX + 130, 44, fill="#E2BC62")
        c.ellipse(HX, HY - 84, RX + 110, 30, fill="#EFCE7A", opacity=0.8, detail=True)
        c.path(f"M{HX - RX + 8},{HY - 80} C{HX - RX + 4},{HY - RY - 80} {HX + RX - 4},{HY - RY - 80} {HX + RX - 8},{HY - 80} Z", fill="#E8C46C")
        c.rect(HX - RX + 6, HY - 110, 2 * RX - 12, 26, fill=p.get("band", "#C8483E"))
        for i in range(7):
            x = HX - 90 + i * 30
            c.line(x, HY - RY - 40, x + 6, HY - 116, "#C9A04A", 3, detail=True)
    elif kind == "beret":
        c.path(f"M{HX - RX - 30},{HY - 64} C{HX - RX - 40},{HY - RY - 70} {HX + RX + 60},{HY - RY - 60} {HX + RX + 20},{HY - 64} "
               f"Q{HX},{HY - 40} {HX - RX - 30},{HY - 64} Z", fill=col)
        c.line(HX + 10, HY - RY - 40, HX + 16, HY - RY - 62, col, 10)
    elif kind == "wimple":
        c.path(ellipse_path(HX, HY + 6, RX + 34, RY + 40) + " " + ellipse_path(HX, HY + 16, RX - 18, RY - 22),
               fill="#F7F3EC", evenodd=True)
        c.path(f"M{HX - RX - 34},{HY - 20} C{HX - RX - 40},{HY - RY - 80} {HX + RX + 40},{HY - RY - 80} {HX + RX + 34},{HY - 20} "
               f"C{HX + RX},{HY - 90} {HX - RX},{HY - 90} {HX - RX - 34},{HY - 20} Z", fill=col)
        c.rect(HX - RX + 4, HY - 104, 2 * RX - 8, 16, r=8, fill="#F7F3EC")
    elif kind == "scarf":
        c.path(f"M{HX - RX - 24},{HY + 10} C{HX - RX - 34},{HY - RY - 70} {HX + RX + 34},{HY - RY - 70} {HX + RX + 24},{HY + 10} "
               f"C{HX + RX},{HY - 70} {HX + 50},{HY - 96} {HX},{HY - 96} C{HX - 50},{HY - 96} {HX - RX},{HY - 70} {HX - RX - 24},{HY + 10} Z", fill=col)
        c.path(f"M{HX - RX},{HY - 70} Q{HX},{HY - 108} {HX + RX},{HY - 70}", stroke=BRASS, width=6)
        for i in range(9):
            t = i / 8
            x = HX - RX + 10 + t * (2 * RX - 20)
            y = HY - 70 - 34 * (1 - (2 * t - 1) ** 2) + 14
            c.circle(x, y, 8, fill=BRASS_LIGHT)
        c.path(f"M{HX + RX + 10},{HY - 20} q40,10 50,60 q-30,-6 -50,10 Z", fill=shade(col, 0.2))
        c.circle(HX + RX + 12, HY - 16, 16, fill=shade(col, 0.1))
    elif kind == "goggles":
        c.path(f"M{HX - RX - 4},{HY - 70} Q{HX},{HY - 110} {HX + RX + 4},{HY - 70}", stroke="#3A3A48", width=18)
        for sx in (-1, 1):
            c.circle(HX + sx * 44, HY - 92, 32, fill="#5C4A3A")
            c.circle(HX + sx * 44, HY - 92, 22, fill=c.radial([(0, "#CFF8FF"), (1, "#3CCFE0")], cx=0.35, cy=0.35))
    elif kind == "headset":
        c.path(f"M{HX - RX - 10},{HY + 10} C{HX - RX - 10},{HY - RY - 60} {HX + RX + 10},{HY - RY - 60} {HX + RX + 10},{HY + 10}",
               stroke=col, width=14)
        c.rect(HX - RX - 26, HY - 16, 30, 60, r=12, fill=col)
        c.rect(HX + RX - 4, HY - 16, 30, 60, r=12, fill=col)
        c.path(f"M{HX - RX - 14},{HY + 40} Q{HX - RX},{HY + 110} {HX - 40},{HY + 100}", stroke=col, width=6)
        c.circle(HX - 40, HY + 100, 10, fill=col)
    elif kind == "party":
        c.polygon([(HX - 60, HY - RY + 10), (HX + 40, HY - RY - 150), (HX + 80, HY - RY + 30)], fill=col)
        c.polygon([(HX - 30, HY - RY - 10), (HX + 50, HY - RY - 90), (HX + 60, HY - RY - 50), (HX - 10, HY - RY + 20)],
                  fill="#FFE08A", detail=True)
        c.circle(HX + 40, HY - RY - 150, 18, fill="#FFE08A")
    elif kind == "headphones":
        c.path(f"M{HX - RX - 10},{HY} C{HX - RX - 10},{HY - RY - 54} {HX + RX + 10},{HY - RY - 54} {HX + RX + 10},{HY}",
               stroke=col, width=18)
        for sx in (-1, 1):
            c.rect(HX + sx * (RX + 6) - 22, HY - 30, 44, 80, r=20, fill=col)
            c.rect(HX + sx * (RX + 6) - 12, HY - 18, 24, 56, r=10, fill="#FF7F9A", detail=True)


def face_items(c, p):
    skin = p["skin"]
    for item in p["face"]:
        if item == "glasses":
            for sx in (-1, 1):
                c.rect(HX + sx * 46 - 32, HY - 14, 64, 42, r=10, fill="#FFFFFF", opacity=0.12, stroke=p.get("frames", INK),
                       width=6, detail=True)
            c.line(HX - 14, HY, HX + 14, HY, p.get("frames", INK), 6, detail=True)
        elif item == "round_glasses":
            for sx in (-1, 1):
                c.circle(HX + sx * 46, HY + 6, 30, fill="#FFFFFF", opacity=0.12, stroke=p.get("frames", BRASS), width=6, detail=True)
            c.path(f"M{HX - 16},{HY + 4} Q{HX},{HY - 6} {HX + 16},{HY + 4}", stroke=p.get("frames", BRASS), width=5, detail=True)
        elif item == "half_glasses":
            for sx in (-1, 1):
                c.path(f"M{HX + sx * 46 - 28},{HY + 16} L{HX + sx * 46 + 28},{HY + 16} Q{HX + sx * 46 + 26},{HY + 40} {HX + sx * 46},{HY + 40} "
                       f"Q{HX + sx * 46 - 26},{HY + 40} {HX + sx * 46 - 28},{HY + 16} Z", fill="#FFFFFF", opacity=0.15,
                       stroke="#7A5A3A", width=5, detail=True)
        elif item == "sunglasses":
            col = p.get("shades", INK)
            for sx in (-1, 1):
                c.path(f"M{HX + sx * 46 - 36},{HY - 12} L{HX + sx * 46 + 36},{HY - 12} Q{HX + sx * 46 + 34},{HY + 34} {HX + sx * 46},{HY + 32} "
                       f"Q{HX + sx * 46 - 34},{HY + 34} {HX + sx * 46 - 36},{HY - 12} Z", fill=col)
                c.path(f"M{HX + sx * 46 - 22},{HY - 4} L{HX + sx * 46 - 6},{HY - 4} L{HX + sx * 46 - 20},{HY + 18} Z",
                       fill="#FFFFFF", opacity=0.45, detail=True)
            c.line(HX - 12, HY - 6, HX + 12, HY - 6, col, 7)
        elif item == "mask":
            c.path(f"M{HX - 86},{HY + 30} Q{HX},{HY + 14} {HX + 86},{HY + 30} L{HX + 76},{HY + 112} Q{HX},{HY + 150} {HX - 76},{HY + 112} Z",
                   fill="#BFE6EE")
            for i in range(3):
                y = HY + 56 + i * 24
                c.path(f"M{HX - 70},{y} Q{HX},{y - 8} {HX + 70},{y}", stroke="#8CC3CF", width=4, detail=True)
            for sx in (-1, 1):
                c.line(HX + sx * 86, HY + 34, HX + sx * (RX - 2), HY + 10, "#DDEFF3", 4)
        elif item == "veil":
            c.path(f"M{HX - 100},{HY + 30} Q{HX},{HY + 16} {HX + 100},{HY + 30} L{HX + 90},{HY + 190} Q{HX},{HY + 230} {HX - 90},{HY + 190} Z",
                   fill=p.get("veil", "#B77CF0"), opacity=0.88)
            for i in range(9):
                x = HX - 84 + i * 21
                c.circle(x, HY + 200 + 10 * (1 - ((i - 4) / 4) ** 2), 7, fill=BRASS_LIGHT)
        elif item == "beard":
            col = p.get("beard_colour", p["hair"])
            c.path(f"M{HX - RX + 6},{HY + 10} C{HX - RX + 10},{HY + 150} {HX - 40},{HY + 190} {HX},{HY + 192} "
                   f"C{HX + 40},{HY + 190} {HX + RX - 10},{HY + 150} {HX + RX - 6},{HY + 10} "
                   f"C{HX + 80},{HY + 60} {HX + 50},{HY + 70} {HX},{HY + 66} C{HX - 50},{HY + 70} {HX - 80},{HY + 60} {HX - RX + 6},{HY + 10} Z",
                   fill=col)
            c.path(f"M{HX - 26},{HY + 100} Q{HX},{HY + 112} {HX + 26},{HY + 100}", stroke="#6B2A2A", width=6, detail=True)
        elif item == "moustache":
            col = p.get("beard_colour", p["hair"])
            c.path(f"M{HX},{HY + 64} C{HX + 30},{HY + 52} {HX + 60},{HY + 60} {HX + 72},{HY + 84} C{HX + 50},{HY + 76} {HX + 26},{HY + 82} {HX},{HY + 76} "
                   f"C{HX - 26},{HY + 82} {HX - 50},{HY + 76} {HX - 72},{HY + 84} C{HX - 60},{HY + 60} {HX - 30},{HY + 52} {HX},{HY + 64} Z",
                   fill=col)
        elif item == "stubble":
            for i in range(22):
                x = HX - 70 + (i * 37) % 140
                y = HY + 70 + (i * 23) % 60
                c.circle(x, y, 2.6, fill=shade(skin, 0.45), opacity=0.7, detail=True)
        elif item == "earrings":
            for sx in (-1, 1):
                c.circle(HX + sx * (RX - 2), HY + 58, 12, fill="none", stroke=BRASS_LIGHT, width=5, detail=True)
        elif item == "bandage":
            c.path(f"M{HX - RX - 4},{HY - 70} L{HX + RX + 4},{HY - 100} L{HX + RX + 4},{HY - 64} L{HX - RX - 4},{HY - 34} Z", fill="#F7F3EC")
            c.path(f"M{HX - 40},{HY - 56} L{HX - 20},{HY - 62}", stroke="#D8CFC0", width=3, detail=True)
            c.circle(HX + 60, HY - 84, 8, fill="#D0505A", opacity=0.7, detail=True)
            c.rect(HX + 50, HY + 40, 46, 20, r=6, fill="#F2C9A0", detail=True)
            c.line(HX + 58, HY + 50, HX + 88, HY + 50, "#D9A87C", 3, detail=True)
        elif item == "cyber_eye":
            c.circle(HX + 44, HY + 6, 30, fill="#2A2F3E", detail=True)
            c.circle(HX + 44, HY + 6, 20, fill=c.radial([(0, "#FFFFFF"), (0.35, "#A6F2FA"), (1, "#1A8797")]), detail=True)
            c.circle(HX + 44, HY + 6, 6, fill="#FFFFFF", detail=True)
            c.polyline([(HX + 74, HY + 6), (HX + 96, HY + 6), (HX + 96, HY + 50), (HX + 80, HY + 66)], "#3CCFE0", 4, detail=True)
            c.circle(HX + 80, HY + 66, 5, fill="#3CCFE0", detail=True)
            c.polyline([(HX + 44, HY - 24), (HX + 44, HY - 60), (HX + 80, HY - 80)], "#3CCFE0", 4, detail=True)
        elif item == "sweat":
            c.path(f"M{HX + RX - 20},{HY - 60} q-14,24 0,30 q14,-6 0,-30 Z", fill="#A6E4F5", detail=True)
        elif item == "tear":
            c.path(f"M{HX - 50},{HY + 24} q-12,22 0,28 q12,-6 0,-28 Z", fill="#A6E4F5", detail=True)
        elif item == "freckles":
            for i, (dx, dy) in enumerate(((-70, 36), (-56, 46), (-80, 50), (58, 38), (72, 48), (50, 52))):
                c.circle(HX + dx, HY + dy, 3.2, fill=shade(skin, 0.4), detail=True)
        elif item == "eyebags":
            for sx in (-1, 1):
                c.path(f"M{HX + sx * 44 - 18},{HY + 24} Q{HX + sx * 44},{HY + 36} {HX + sx * 44 + 18},{HY + 24}",
                       stroke="#8A6F9A", width=5, opacity=0.7, detail=True)
        elif item == "bruise":
            c.ellipse(HX - 46, HY + 10, 34, 28, fill="#7A5A9A", opacity=0.45, detail=True)


def _head_transform(p):
    s = p["head_scale"]
    return f"translate({HX},{p['head_y']}) scale({s}) translate({-HX},{-HY})"


def draw_head_back(c, p):
    """What hangs behind the shoulders: long hair, veils and scarves."""
    with c.group(_head_transform(p)):
        if p["headwear"] in ("wimple",):
            c.path(f"M{HX - RX - 40},{HY - 30} C{HX - RX - 60},{HY + 200} {HX - RX - 90},{HY + 320} {HX - RX - 120},{HY + 500} "
                   f"L{HX + RX + 120},{HY + 500} C{HX + RX + 90},{HY + 320} {HX + RX + 60},{HY + 200} {HX + RX + 40},{HY - 30} Z",
                   fill=p["headwear_colour"])
        if p["headwear"] == "scarf":
            c.path(f"M{HX - RX - 24},{HY} C{HX - RX - 40},{HY + 150} {HX - RX - 30},{HY + 240} {HX - RX - 60},{HY + 300} "
                   f"L{HX + RX + 60},{HY + 300} C{HX + RX + 30},{HY + 240} {HX + RX + 40},{HY + 150} {HX + RX + 24},{HY} Z",
                   fill=shade(p["headwear_colour"], 0.25))
        hair_back(c, p)


def draw_head(c, p):
    """Ears, head, face, hair and headwear, in order, moved into place as one group."""
    with c.group(_head_transform(p)):
        if p["headwear"] not in ("wimple", "scarf"):
            ears(c, p)
        head(c, p)
        wrinkles(c, p)
        eyes(c, p)
        brows(c, p)
        nose(c, p)
        if "mask" not in p["face"] and "veil" not in p["face"]:
            mouth(c, p)
        if p["headwear"] not in ("wimple", "scarf", "beanie", "fedora", "straw", "flatcap", "beret"):
            hair_front(c, p)
        elif p["headwear"] in ("fedora", "flatcap", "beanie", "straw"):
            # Hair shows below the brim only at the sides.
            if p["hair_style"] not in ("bald", "none"):
                for sx in (-1, 1):
                    c.path(f"M{HX + sx * (RX + 4)},{HY - 56} C{HX + sx * (RX + 14)},{HY - 10} {HX + sx * (RX + 6)},{HY + 20} {HX + sx * (RX - 8)},{HY + 30} "
                           f"L{HX + sx * (RX - 18)},{HY - 50} Z", fill=p["hair"])
        elif p["headwear"] == "beret":
            hair_front(c, p)
        face_items(c, p)
        headwear(c, p)


def draw(c, p, items_fn=None):
    """The whole bust: what hangs behind, the torso, the head over it, then held attributes."""
    draw_head_back(c, p)
    torso(c, p)
    neck(c, p)
    collar(c, p)
    draw_head(c, p)
    if items_fn:
        items_fn(c, p)
