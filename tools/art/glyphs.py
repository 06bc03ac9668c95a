"""Small symbols shared by the board, the button bar and the badges, drawn in a unit box of
100 x 100 centred on (50, 50); callers place them with a group transform.

Each glyph takes the canvas and its colours, so the same drawing serves a white tintable
icon and a full-colour badge.
"""

import math

from svg import circle_path, num


def place(c, x, y, size):
    """A group that maps the 100 x 100 glyph box onto the square x, y, size, size."""
    return c.group(f"translate({num(x)},{num(y)}) scale({num(size / 100)})")


def coin_chart(c, fill, ink, light):
    """Exchange: a coin with a rising market line."""
    c.circle(50, 54, 38, fill=ink)
    c.circle(50, 50, 38, fill=fill)
    c.circle(50, 50, 29, fill="none", stroke=light, width=4, opacity=0.8)
    c.polyline([(28, 64), (42, 50), (52, 58), (70, 36)], ink, 8)
    c.polygon([(62, 32), (76, 30), (74, 44)], fill=ink)


def heart_flame(c, fill, ink, light):
    """Anima: a heart holding a small flame of spirit."""
    heart = "M50,86 C20,66 10,50 14,34 C18,20 38,16 50,32 C62,16 82,20 86,34 C90,50 80,66 50,86 Z"
    with c.group("translate(0,4)"):
        c.path(heart, fill=ink)
    c.path(heart, fill=fill)
    c.path("M50,70 C40,62 38,52 46,42 C46,50 52,50 50,38 C60,46 62,60 50,70 Z", fill=light)
    c.ellipse(30, 36, 7, 4, fill="#FFFFFF", opacity=0.5)


def gear_eye(c, fill, ink, light):
    """Automata: a gear with a watching lens."""
    teeth = []
    for k in range(8):
        a = math.radians(k * 45)
        ca, sa = math.cos(a), math.sin(a)
        px, py = -sa, ca
        x, y = 50 + ca * 34, 50 + sa * 34
        teeth.append([(x + px * 9, y + py * 9), (x + ca * 12 + px * 7, y + sa * 12 + py * 7),
                      (x + ca * 12 - px * 7, y + sa * 12 - py * 7), (x - px * 9, y - py * 9)])
    for t in teeth:
        c.polygon([(x, y + 4) for x, y in t], fill=ink)
    c.circle(50, 54, 36, fill=ink)
    for t in teeth:
        c.polygon(t, fill=fill)
    c.circle(50, 50, 36, fill=fill)
    c.circle(50, 50, 20, fill=ink)
    c.circle(50, 50, 13, fill=light)
    c.circle(50, 50, 6, fill=ink)
    c.circle(46, 46, 3, fill="#FFFFFF", opacity=0.9)


FORCE_GLYPHS = {"ex": coin_chart, "an": heart_flame, "ai": gear_eye}


def chevrons(c, colour, up=True, width=11):
    """Two stacked chevrons pointing up (or down)."""
    for y in (38, 64):
        if up:
            c.polyline([(26, y + 11), (50, y - 11), (74, y + 11)], colour, width)
        else:
            c.polyline([(26, 100 - y - 11), (50, 100 - y + 11), (74, 100 - y - 11)], colour, width)


def arrow(c, colour, up=True):
    """A thick arrow; points up or down."""
    if up:
        c.polygon([(50, 16), (82, 52), (62, 52), (62, 84), (38, 84), (38, 52), (18, 52)], fill=colour)
    else:
        c.polygon([(50, 84), (82, 48), (62, 48), (62, 16), (38, 16), (38, 48), (18, 48)], fill=colour)


def snowflake(c, colour, width=7):
    for k in range(3):
        a = math.radians(90 + k * 60)
        dx, dy = math.cos(a) * 34, math.sin(a) * 34
        c.line(50 - dx, 50 - dy, 50 + dx, 50 + dy, colour, width)
        for sgn in (-1, 1):
            ex, ey = 50 + sgn * dx * 0.62, 50 + sgn * dy * 0.62
            b = math.atan2(sgn * dy, sgn * dx)
            for turn in (-0.7, 0.7):
                c.line(ex, ey, ex + math.cos(b + turn) * 12, ey + math.sin(b + turn) * 12, colour, width - 2)
    c.circle(50, 50, 7, fill=colour)


def shield(c, fill, mark=None):
    d = "M50,12 L82,24 C82,54 72,74 50,88 C28,74 18,54 18,24 Z"
    c.path(d, fill=fill)
    if mark:
        c.polyline([(34, 50), (46, 62), (68, 38)], mark, 8)


def balance(c, colour, width=6, tilt=0.0):
    """A balance scale; tilt > 0 lowers the right pan."""
    c.line(50, 20, 50, 78, colour, width)
    c.polygon([(34, 84), (66, 84), (58, 76), (42, 76)], fill=colour)
    dy = tilt * 10
    c.line(20, 32 - dy, 80, 32 + dy, colour, width)
    c.circle(50, 20, 5, fill=colour)
    for x, y in ((20, 32 - dy), (80, 32 + dy)):
        c.line(x, y, x - 10, y + 24, colour, 3)
        c.line(x, y, x + 10, y + 24, colour, 3)
        c.path(f"M{num(x - 16)},{num(y + 24)} A16,10 0 0 0 {num(x + 16)},{num(y + 24)} Z", fill=colour)


def star_path(cx, cy, r_out, r_in, points=5, rot=-90):
    out = []
    for k in range(points * 2):
        r = r_out if k % 2 == 0 else r_in
        a = math.radians(rot + k * 180 / points)
        out.append(f"{num(cx + math.cos(a) * r)},{num(cy + math.sin(a) * r)}")
    return "M" + " L".join(out) + " Z"


def ring_path(cx, cy, r_out, r_in):
    return circle_path(cx, cy, r_out) + " " + circle_path(cx, cy, r_in)
