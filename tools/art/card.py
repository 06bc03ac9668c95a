"""The card: its frame (paper border, ink edge, brass line, name plate, force gem), its back,
and the composition of a complete face from a backdrop and a portrait.

Card space is 660 x 1000; the picture window is 40, 40, 580, 840 with radius 24.
"""

from palette import (INK, PAPER, PAPER_SHADE, BRASS, BRASS_LIGHT, BRASS_DARK, DUSK, HARBOUR, NIGHT,
                     SLATE, FORCES, shade, tint)
from svg import Canvas, rounded_rect_path

W, H = 660, 1000
WIN = (40, 40, 580, 840)
WIN_R = 24
PLATE = (86, 896, 488, 62)


def paper_body(c):
    c.rect(4, 4, 652, 992, r=40, fill=c.linear([(0, PAPER), (1, PAPER_SHADE)]))


def frame_overlay(c, force=None):
    """Everything of the card that lies over the picture: the border with its window cut
    out, the ink and brass lines, the name plate and the force gem."""
    x, y, w, h = WIN
    border = rounded_rect_path(4, 4, 652, 992, 40) + " " + rounded_rect_path(x, y, w, h, WIN_R)
    c.path(border, fill=c.linear([(0, PAPER), (0.85, PAPER_SHADE), (1, shade(PAPER_SHADE, 0.06))]), evenodd=True)
    # Paper grain: faint horizontal strokes across the bottom band.
    for i in range(5):
        yy = 890 + i * 20
        c.line(30, yy, 630, yy, "#FFFFFF", 2, opacity=0.25, detail=True)
    c.rect(x - 3, y - 3, w + 6, h + 6, r=WIN_R + 3, stroke=INK, width=6)
    c.rect(x + 6, y + 6, w - 12, h - 12, r=WIN_R - 4, stroke="#FFFFFF", width=2, opacity=0.18)
    c.rect(18, 18, 624, 964, r=30, stroke=BRASS, width=3)
    c.rect(4, 4, 652, 992, r=40, stroke=INK, width=8)
    # Name plate.
    px, py, pw, ph = PLATE
    c.rect(px, py + 5, pw, ph, r=ph / 2, fill=shade(PAPER_SHADE, 0.25), opacity=0.6)
    c.rect(px, py, pw, ph, r=ph / 2, fill=c.linear([(0, tint(PAPER, 0.4)), (1, PAPER_SHADE)]), stroke=BRASS, width=3)
    for cx in (px - 26, px + pw + 26):
        c.polygon([(cx, py + ph / 2 - 12), (cx + 12, py + ph / 2), (cx, py + ph / 2 + 12), (cx - 12, py + ph / 2)], fill=BRASS)
    c.line(40, py + ph / 2, px - 44, py + ph / 2, BRASS, 3)
    c.line(px + pw + 44, py + ph / 2, 620, py + ph / 2, BRASS, 3)
    # Corner rivets at the four corners the card answers through.
    for cx, cy in ((40, 40), (620, 40), (620, 880), (40, 880)):
        c.circle(cx, cy, 13, fill=BRASS, stroke=INK, width=4)
        c.circle(cx - 3, cy - 3, 4, fill=BRASS_LIGHT)
    if force:
        col, dark, light = FORCES[force]
        c.circle(330, 40, 22, fill=BRASS, stroke=INK, width=5)
        c.circle(330, 40, 13, fill=c.radial([(0, light), (0.6, col), (1, dark)], cx=0.4, cy=0.35))
        c.circle(326, 35, 4, fill="#FFFFFF", opacity=0.8)


def window_backdrop(c, stops, cx=0.5, cy=0.38):
    """The picture window filled with a radial gradient (inner colour first)."""
    x, y, w, h = WIN
    c.rect(x, y, w, h, r=WIN_R, fill=c.radial(stops, cx=cx, cy=cy, r=0.75))


def face(draw_backdrop, draw_portrait, force):
    """A complete card face: paper, the character's backdrop and portrait, then the frame."""
    c = Canvas(W, H)
    paper_body(c)
    draw_backdrop(c)
    draw_portrait(c)
    frame_overlay(c, force)
    return c.svg()


def frame():
    c = Canvas(W, H)
    frame_overlay(c)
    return c.svg()


def emblem(c, cx, cy, r):
    """Kelo's emblem: a brass ring holding the three force lamps around a tower."""
    c.circle(cx, cy, r, fill=c.radial([(0, SLATE), (1, NIGHT)]), stroke=BRASS, width=r * 0.07)
    c.circle(cx, cy, r * 0.82, fill="none", stroke=BRASS_DARK, width=r * 0.02)
    import math
    for i, force in enumerate(("ex", "an", "ai")):
        a = math.radians(-90 + i * 120)
        col, dark, light = FORCES[force]
        x, y = cx + math.cos(a) * r * 0.55, cy + math.sin(a) * r * 0.55
        c.circle(x, y, r * 0.2, fill=c.radial([(0, light), (0.6, col), (1, dark)], cx=0.4, cy=0.35))
        c.circle(x - r * 0.05, y - r * 0.06, r * 0.05, fill="#FFFFFF", opacity=0.8)
    # A keyhole tower in the middle: the city's seat.
    c.path(f"M{cx - r * 0.12},{cy + r * 0.3} L{cx - r * 0.08},{cy - r * 0.05} A{r * 0.1},{r * 0.1} 0 1 1 {cx + r * 0.08},{cy - r * 0.05} "
           f"L{cx + r * 0.12},{cy + r * 0.3} Z", fill=BRASS_LIGHT)


def back():
    c = Canvas(W, H)
    c.rect(4, 4, 652, 992, r=40, fill=c.linear([(0, DUSK), (1, NIGHT)]))
    # A fan of brass rays from the centre, alternating two blues.
    import math
    for i in range(24):
        a0 = math.radians(i * 15)
        a1 = math.radians(i * 15 + 7.5)
        r = 290
        c.polygon([(330, 500), (330 + math.cos(a0) * r, 500 + math.sin(a0) * r), (330 + math.cos(a1) * r, 500 + math.sin(a1) * r)],
                  fill=HARBOUR if i % 2 else SLATE, opacity=0.35)
    c.rect(34, 34, 592, 932, r=26, stroke=BRASS, width=4)
    c.rect(48, 48, 564, 904, r=18, stroke=BRASS_DARK, width=2)
    for cx, cy in ((34, 34), (626, 34), (626, 966), (34, 966)):
        c.circle(cx, cy, 14, fill=BRASS, stroke=INK, width=4)
    emblem(c, 330, 500, 190)
    for yy in (230, 770):
        c.line(150, yy, 510, yy, BRASS, 3)
        c.polygon([(330, yy - 14), (344, yy), (330, yy + 14), (316, yy)], fill=BRASS)
    c.rect(4, 4, 652, 992, r=40, stroke=INK, width=8)
    return c.svg()
