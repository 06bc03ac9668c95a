"""One-off pictures: beacons and the lock, the swipe effects, the die, the loading screen with
its title, the death panels and rows, and the generic button and panel.

`write_all(write)` writes them and returns the contact sheets that show them.
"""

import math
import random

from card import emblem
from palette import (ALARM, BEACONS, BRASS, BRASS_DARK, BRASS_LIGHT, DUSK, FORCES, HARBOUR, INK, LAMP, LINE,
                     MOON, NIGHT, PAPER, PAPER_SHADE, SLATE, mix, shade, tint)
from svg import Canvas, circle_path, rounded_rect_path


# Beacons ----------------------------------------------------------------------------------

# Outward direction of each corner: 0 upper left, 1 upper right, 2 lower right, 3 lower left.
CORNER_DIRS = [(-1, -1), (1, -1), (1, 1), (-1, 1)]


def beacon(corner):
    col = BEACONS[corner]
    c = Canvas(120, 120)
    c.circle(60, 60, 58, fill=c.radial([(0, col, 0.55), (0.55, col, 0.2), (1, col, 0)]))
    dx, dy = CORNER_DIRS[corner]
    # A chevron on the outer side points to the corner the beacon answers.
    ax, ay = 60 + dx * 40, 60 + dy * 40
    c.polygon([(ax, ay), (ax - dx * 26, ay), (ax - dx * 26, ay - dy * 8), (ax - dx * 8, ay - dy * 8), (ax - dx * 8, ay - dy * 26),
               (ax, ay - dy * 26)], fill=col)
    c.circle(60, 60, 34, fill=INK)
    c.circle(60, 60, 30, fill=c.linear([(0, BRASS_LIGHT), (1, BRASS_DARK)]))
    c.circle(60, 60, 22, fill=c.radial([(0, "#FFFFFF"), (0.35, tint(col, 0.4)), (0.8, col), (1, shade(col, 0.35))], cx=0.42, cy=0.4))
    c.ellipse(53, 51, 8, 5, fill="#FFFFFF", opacity=0.85)
    return c.svg()


def lock():
    c = Canvas(120, 120)
    c.circle(60, 62, 50, fill=NIGHT, opacity=0.55)
    c.path("M40,56 L40,42 A20,20 0 0 1 80,42 L80,56", stroke=BRASS_LIGHT, width=10, cap="round")
    c.rect(28, 52, 64, 50, r=12, fill=INK)
    c.rect(31, 55, 58, 44, r=10, fill=c.linear([(0, tint(SLATE, 0.2)), (1, shade(SLATE, 0.3))]))
    c.rect(34, 57, 52, 8, r=4, fill="#FFFFFF", opacity=0.2)
    c.circle(60, 73, 8, fill=BRASS_LIGHT)
    c.polygon([(56, 76), (64, 76), (66, 90), (54, 90)], fill=BRASS_LIGHT)
    return c.svg()


# Effects ----------------------------------------------------------------------------------

def glow():
    c = Canvas(256, 256)
    c.circle(128, 128, 128, fill=c.radial([(0, "#FFFFFF", 1), (0.25, "#FFFFFF", 0.7), (0.55, "#FFFFFF", 0.25), (1, "#FFFFFF", 0)]))
    return c.svg()


def spark():
    c = Canvas(64, 64)
    with c.group("scale(2)"):
        _spark(c)
    return c.svg()


def _spark(c):
    c.circle(16, 16, 15, fill=c.radial([(0, "#FFFFFF", 0.7), (1, "#FFFFFF", 0)]))
    c.path("M16,1 Q18,14 31,16 Q18,18 16,31 Q14,18 1,16 Q14,14 16,1 Z", fill="#FFFFFF")


def shard():
    c = Canvas(64, 64)
    with c.group("scale(2)"):
        c.polygon([(6, 4), (28, 12), (18, 30), (3, 20)], fill="#FFFFFF", opacity=0.75)
        c.polygon([(6, 4), (28, 12), (14, 16)], fill="#FFFFFF")
    return c.svg()


def blackhole():
    c = Canvas(300, 300)
    c.circle(150, 150, 150, fill=c.radial([(0, "#000000", 1), (0.32, NIGHT, 1), (0.5, "#2A1E4A", 0.85), (0.72, "#3A2A6A", 0.35),
                                           (1, "#3A2A6A", 0)]))
    # Spiral arms falling inwards.
    for k in range(5):
        a0 = k * 72
        pts = []
        for i in range(24):
            t = i / 23
            a = math.radians(a0 + t * 220)
            r = 140 - t * 100
            pts.append((150 + math.cos(a) * r, 150 + math.sin(a) * r))
        c.polyline(pts, "#8A7AD0", 6 - k % 2 * 2, opacity=0.35)
    c.circle(150, 150, 52, fill="none", stroke="#B7A8FF", width=3, opacity=0.5)
    c.circle(150, 150, 44, fill="#000000")
    return c.svg()


# Dice -------------------------------------------------------------------------------------

PIPS = {
    1: [(0, 0)], 2: [(-1, -1), (1, 1)], 3: [(-1, -1), (0, 0), (1, 1)], 4: [(-1, -1), (1, -1), (-1, 1), (1, 1)],
    5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)], 6: [(-1, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (1, 1)],
}


def die_face(n):
    c = Canvas(320, 320)
    c.rect(30, 44, 260, 260, r=54, fill=NIGHT, opacity=0.45)
    c.rect(30, 30, 260, 260, r=54, fill=shade(PAPER_SHADE, 0.15))
    c.rect(30, 22, 260, 252, r=54, fill=c.linear([(0, "#FFFDF8"), (1, PAPER)]))
    c.rect(30, 22, 260, 252, r=54, fill="none", stroke=INK, width=6)
    c.path("M70,40 Q160,30 250,40", stroke="#FFFFFF", width=10, cap="round", opacity=0.8)
    for (dx, dy) in PIPS[n]:
        x, y = 160 + dx * 66, 148 + dy * 66
        r = 34 if n == 1 else 24
        colour = ALARM if n == 1 else INK
        c.circle(x, y + 3, r, fill=shade(PAPER_SHADE, 0.3))
        c.circle(x, y, r, fill=c.radial([(0, tint(colour, 0.25)), (1, colour)], cx=0.4, cy=0.35))
    return c.svg()


def die():
    """The die at rest, seen from above a corner: the 1 on top, 2 and 3 on the sides."""
    c = Canvas(320, 320)
    top = [(160, 30), (290, 100), (160, 170), (30, 100)]
    left = [(30, 100), (160, 170), (160, 300), (30, 230)]
    right = [(160, 170), (290, 100), (290, 230), (160, 300)]
    c.ellipse(160, 296, 130, 20, fill=NIGHT, opacity=0.45)
    c.polygon(top, fill=c.linear([(0, "#FFFDF8"), (1, PAPER)]), stroke=INK, width=6, join="round")
    c.polygon(left, fill=PAPER_SHADE, stroke=INK, width=6, join="round")
    c.polygon(right, fill=shade(PAPER_SHADE, 0.18), stroke=INK, width=6, join="round")
    c.ellipse(160, 100, 30, 17, fill=ALARM)
    # Pips placed in each side face's own coordinates (u along the top edge, v downwards).
    for (u, v) in ((0.28, 0.28), (0.72, 0.72)):
        c.ellipse(30 + 130 * u, 100 + 70 * u + 130 * v, 12, 15, fill=INK)
    for (u, v) in ((0.25, 0.25), (0.5, 0.5), (0.75, 0.75)):
        c.ellipse(160 + 130 * u, 170 - 70 * u + 130 * v, 12, 15, fill=INK)
    return c.svg()


def roll_button():
    c = Canvas(500, 140)
    c.rect(6, 18, 488, 118, r=59, fill=NIGHT, opacity=0.45)
    c.rect(6, 6, 488, 118, r=59, fill=c.linear([(0, "#FFC466"), (1, "#F29A2E")]), stroke=INK, width=4)
    c.rect(40, 14, 420, 26, r=13, fill="#FFFFFF", opacity=0.3)
    # A small die on the left third; the label sits to its right.
    c.rect(44, 28, 76, 76, r=16, fill=PAPER, stroke=INK, width=4)
    for (x, y) in ((64, 48), (82, 66), (100, 84)):
        c.circle(x, y, 7, fill=INK)
    return c.svg()


# Loading screen ---------------------------------------------------------------------------

def _building(c, rnd, x, w, top, base, colour, lit, share):
    c.rect(x, top, w, base - top, fill=colour)
    for yy in range(int(top) + 18, int(base) - 12, 30):
        for xx in range(int(x) + 10, int(x + w) - 14, 24):
            if rnd.random() < share:
                c.rect(xx, yy, 10, 15, fill=lit, opacity=0.6 + 0.4 * rnd.random())


def loading():
    c = Canvas(1080, 1920)
    rnd = random.Random(2031)
    horizon = 1330
    c.rect(0, 0, 1080, horizon, fill=c.linear([(0, NIGHT), (0.45, "#1E2A50"), (0.8, "#4A3A6A"), (1, "#B8606A")]))
    for _ in range(140):
        x, y = rnd.randint(0, 1080), rnd.randint(0, 1000)
        c.circle(x, y, rnd.choice((1.5, 2, 2, 3)), fill="#FFF6DA", opacity=0.35 + 0.6 * rnd.random() * (1 - y / 1300))
    c.circle(940, 640, 130, fill=c.radial([(0, "#FFE9C0", 0.35), (1, "#FFE9C0", 0)]))
    c.circle(940, 640, 56, fill=c.radial([(0, "#FFFBEE"), (1, "#F1D493")], cx=0.4, cy=0.4))
    c.circle(922, 628, 11, fill="#E8D49A", opacity=0.7)
    c.circle(956, 660, 7, fill="#E8D49A", opacity=0.7)
    # Far city.
    x = -20
    while x < 1100:
        w = rnd.randint(60, 120)
        top = horizon - rnd.randint(80, 260)
        _building(c, rnd, x, w, top, horizon, "#2E2A54", "#8A7AB0", 0.15)
        x += w - 4
    # The three towers of the forces, each lit in its colour.
    gold, gdark, glight = FORCES["ex"]
    c.circle(300, 880, 220, fill=c.radial([(0, gold, 0.4), (1, gold, 0)]))
    c.rect(250, 900, 100, horizon - 900, fill="#3A2E2A")
    c.rect(268, 850, 64, 60, fill="#3A2E2A")
    c.polygon([(280, 850), (300, 720), (320, 850)], fill="#3A2E2A")
    c.circle(300, 710, 18, fill=glight)
    for yy in range(920, horizon - 20, 34):
        c.rect(262, yy, 76, 12, fill=gold, opacity=0.85)
    rose, rdark, rlight = FORCES["an"]
    c.circle(560, 1060, 240, fill=c.radial([(0, rose, 0.4), (1, rose, 0)]))
    c.rect(470, 1100, 180, horizon - 1100, fill="#3A2436")
    c.path("M480,1100 A80,90 0 0 1 640,1100 Z", fill="#4A2C44")
    c.rect(552, 980, 16, 36, fill="#4A2C44")
    c.path("M540,990 L560,950 L580,990 Z", fill=rlight)
    for xx in range(490, 640, 40):
        c.path(f"M{xx},{horizon - 20} L{xx},{1150} A12,12 0 0 1 {xx + 24},{1150} L{xx + 24},{horizon - 20} Z", fill=rose, opacity=0.8)
    c.rect(660, 1000, 60, horizon - 1000, fill="#3A2436")
    c.path("M660,1000 L690,940 L720,1000 Z", fill="#4A2C44")
    c.circle(690, 1030, 14, fill=rlight)
    cyan, cdark, clight = FORCES["ai"]
    c.circle(830, 820, 230, fill=c.radial([(0, cyan, 0.35), (1, cyan, 0)]))
    c.polygon([(790, horizon), (820, 820), (840, 820), (870, horizon)], fill="#1E3040")
    for yy in range(860, horizon, 50):
        t = (yy - 820) / (horizon - 820)
        half = 10 + t * 40
        c.line(830 - half, yy, 830 + half, yy + 40, cyan, 3, opacity=0.7)
        c.line(830 + half, yy, 830 - half, yy + 40, cyan, 3, opacity=0.7)
    for k, yy in enumerate((900, 990, 1080)):
        c.ellipse(830, yy, 70 - k * 10, 12, fill="none", stroke=clight, width=4, opacity=0.8)
    c.line(830, 820, 830, 740, clight, 5)
    c.circle(830, 734, 12, fill="#FFFFFF")
    c.circle(830, 734, 40, fill=c.radial([(0, clight, 0.8), (1, clight, 0)]))
    # Near city with warm windows.
    x = -10
    while x < 1100:
        w = rnd.randint(70, 140)
        top = horizon - rnd.randint(40, 150)
        if 230 < x < 360 or 450 < x < 740 or 780 < x < 880:
            x += 30
            continue
        _building(c, rnd, x, w, top, horizon, "#1A1C36", "#FFD98A", 0.35)
        x += w + 4
    # Cranes at the docks.
    for cx in (90, 190):
        c.rect(cx - 8, 1080, 16, horizon - 1080, fill="#141830")
        c.polygon([(cx - 8, 1080), (cx + 150, 1090), (cx + 150, 1104), (cx - 8, 1104)], fill="#141830")
        c.line(cx, 1030, cx + 140, 1092, "#141830", 4)
        c.line(cx, 1030, cx, 1080, "#141830", 8)
    # Water: a darkening gradient, the towers' reflections, wave lines.
    c.rect(0, horizon, 1080, 1920 - horizon, fill=c.linear([(0, "#2A2A52"), (0.3, "#16203C"), (1, NIGHT)]))
    for (x, col) in ((300, gold), (560, rose), (690, rose), (830, cyan)):
        for k in range(14):
            y = horizon + 16 + k * 26
            w = 60 - k * 3 + rnd.randint(-10, 10)
            c.rect(x - w / 2 + rnd.randint(-8, 8), y, w, 6, r=3, fill=col, opacity=0.55 - k * 0.035)
    for k in range(40):
        y = horizon + 10 + rnd.randint(0, 560)
        x = rnd.randint(-40, 1040)
        c.rect(x, y, rnd.randint(40, 140), 3, r=1.5, fill="#8A9AC8", opacity=0.18)
    # Boats with lamps.
    for (x, y, s) in ((420, 1420, 1.0), (960, 1480, 0.8)):
        c.path(f"M{x - 60 * s},{y} L{x + 60 * s},{y} L{x + 44 * s},{y + 22 * s} L{x - 44 * s},{y + 22 * s} Z", fill="#0E1424")
        c.line(x, y, x, y - 70 * s, "#0E1424", 4)
        c.polygon([(x + 4, y - 66 * s), (x + 46 * s, y - 10), (x + 4, y - 10)], fill="#2A3050")
        c.circle(x - 40 * s, y - 6, 6, fill=LAMP)
        c.circle(x - 40 * s, y - 6, 30, fill=c.radial([(0, LAMP, 0.6), (1, LAMP, 0)]))
    # The pier in front, with two lamp posts.
    c.path("M0,1840 L1080,1800 L1080,1920 L0,1920 Z", fill="#0A0E1A")
    for k in range(12):
        x = 40 + k * 92
        c.rect(x, 1812 - k * 3.4, 14, 120, fill="#141A2C")
    for x, top in ((140, 1630), (940, 1600)):
        c.rect(x - 6, top, 12, 1840 - top, fill="#141A2C")
        c.circle(x, top - 10, 110, fill=c.radial([(0, LAMP, 0.5), (0.4, LAMP, 0.2), (1, LAMP, 0)]))
        c.circle(x, top - 10, 14, fill="#FFE6B0")
    return c.svg()


def _letters():
    """KELO as compound paths in an 800 x 320 box: K, E, L as block strokes; O as a ring."""
    k = "M25,40 H83 V124 L170,40 H240 L140,136 L245,260 H172 L98,168 L83,182 V260 H25 Z"
    e = ("M270,40 H430 V90 H328 V126 H412 V174 H328 V210 H432 V260 H270 Z")
    l = "M462,40 H520 V210 H612 V260 H462 Z"
    o = circle_path(748, 150, 112) + " " + circle_path(748, 150, 56)
    return [k, e, l, o]


def title():
    c = Canvas(800, 320)
    paths = _letters()
    with c.group("translate(400,150) scale(0.9) translate(-442,-150)"):
        for d in paths:
            c.path(d, fill=NIGHT, opacity=0.6, evenodd=True)
    # The letters span 25..860: scaled to fit the 800 box with a margin.
    fit = "translate(400,150) scale(0.9) translate(-442,-150)"
    with c.group(fit + " translate(0,-12)"):
        for d in paths:
            c.path(d, fill=shade(BRASS, 0.2), evenodd=True)
    with c.group(fit + " translate(0,-20)"):
        for d in paths:
            c.path(d, fill=c.linear([(0, "#FFFBF0"), (0.55, PAPER), (1, BRASS_LIGHT)]), stroke=INK, width=8, join="round",
                   evenodd=True)
        # The O holds the city's three lamps.
        for i, force in enumerate(("ex", "an", "ai")):
            col, dark, light = FORCES[force]
            a = math.radians(-90 + i * 120)
            x, y = 748 + math.cos(a) * 26, 150 + math.sin(a) * 26
            c.circle(x, y, 17, fill=c.radial([(0, "#FFFFFF"), (0.4, light), (1, col)], cx=0.4, cy=0.35), stroke=INK, width=3)
        c.path("M40,52 H70 M282,52 H420 M474,52 H508", stroke="#FFFFFF", width=6, cap="round", opacity=0.7)
    c.line(140, 300, 660, 300, BRASS, 4)
    for x in (140, 400, 660):
        c.polygon([(x, 288), (x + 12, 300), (x, 312), (x - 12, 300)], fill=BRASS_LIGHT, stroke=INK, width=2)
    return c.svg()


def tap():
    c = Canvas(160, 160)
    c.circle(80, 80, 76, fill="none", stroke=MOON, width=4, opacity=0.35)
    c.circle(80, 80, 56, fill="none", stroke=MOON, width=6, opacity=0.7)
    c.circle(80, 80, 34, fill=c.radial([(0, "#FFE6B0"), (1, LAMP)], cx=0.4, cy=0.35), stroke=INK, width=4)
    c.circle(72, 72, 8, fill="#FFFFFF", opacity=0.8)
    return c.svg()


# Panels, rows and buttons -----------------------------------------------------------------

def panel(w, h, accent):
    """A Dusk panel: offset shadow, brass trim, an accent band at the top. The body is flat
    Dusk so that a death medallion (Dusk outside its ring) blends into it anywhere."""
    c = Canvas(w, h)
    c.rect(4, 14, w - 8, h - 18, r=40, fill=NIGHT, opacity=0.45)
    c.rect(4, 4, w - 8, h - 18, r=40, fill=DUSK, stroke=INK, width=6)
    c.rect(20, 20, w - 40, h - 50, r=28, fill="none", stroke=BRASS, width=4)
    c.rect(32, 32, w - 64, h - 74, r=20, fill="none", stroke=LINE, width=2)
    c.rect(60, 32, w - 120, 10, r=5, fill=accent)
    c.rect(60, 32, w - 120, 4, r=2, fill="#FFFFFF", opacity=0.35)
    for (x, y) in ((20, 20), (w - 20, 20), (w - 20, h - 30), (20, h - 30)):
        c.circle(x, y, 11, fill=BRASS, stroke=INK, width=4)
    return c.svg()


def row():
    c = Canvas(780, 96)
    c.rect(2, 8, 776, 86, r=24, fill=NIGHT, opacity=0.45)
    c.rect(2, 2, 776, 86, r=24, fill=c.linear([(0, tint(SLATE, 0.08)), (1, shade(SLATE, 0.12))]), stroke=LINE, width=3)
    c.rect(24, 6, 732, 4, r=2, fill="#FFFFFF", opacity=0.12)
    c.rect(14, 30, 6, 30, r=3, fill=BRASS)
    return c.svg()


def button(primary=True):
    c = Canvas(500, 130)
    c.rect(4, 12, 492, 114, r=57, fill=NIGHT, opacity=0.45)
    if primary:
        fill = c.linear([(0, "#FFC466"), (1, "#F29A2E")])
    else:
        fill = c.linear([(0, tint(SLATE, 0.12)), (1, shade(SLATE, 0.2))])
    c.rect(4, 4, 492, 114, r=57, fill=fill, stroke=INK if primary else BRASS, width=4)
    c.rect(44, 12, 412, 24, r=12, fill="#FFFFFF", opacity=0.3 if primary else 0.12)
    return c.svg()


def ui_panel():
    c = Canvas(900, 600)
    c.rect(4, 14, 892, 582, r=40, fill=NIGHT, opacity=0.45)
    c.rect(4, 4, 892, 582, r=40, fill=c.linear([(0, tint(DUSK, 0.05)), (1, shade(DUSK, 0.1))]), stroke=INK, width=6)
    c.rect(20, 20, 860, 550, r=28, fill="none", stroke=BRASS, width=3)
    c.rect(40, 26, 820, 6, r=3, fill="#FFFFFF", opacity=0.12)
    return c.svg()


def write_all(write):
    pictures = {}
    for k in range(4):
        pictures[f"beacons/beacon_{k}.svg"] = beacon(k)
    pictures["beacons/lock.svg"] = lock()
    pictures["effects/glow.svg"] = glow()
    pictures["effects/particle_spark.svg"] = spark()
    pictures["effects/particle_shard.svg"] = shard()
    pictures["effects/blackhole.svg"] = blackhole()
    pictures["dice/die.svg"] = die()
    for n in range(1, 7):
        pictures[f"dice/face_{n}.svg"] = die_face(n)
    pictures["dice/roll_button.svg"] = roll_button()
    pictures["loading/loading.svg"] = loading()
    pictures["loading/title.svg"] = title()
    pictures["loading/tap.svg"] = tap()
    pictures["death/reboot_panel.svg"] = panel(900, 1560, FORCES["ai"][0])
    pictures["death/gameover_panel.svg"] = panel(900, 1640, ALARM)
    pictures["death/row.svg"] = row()
    pictures["death/button.svg"] = button(primary=True)
    pictures["ui/button.svg"] = button(primary=False)
    pictures["ui/panel.svg"] = ui_panel()
    for path, text in pictures.items():
        write(path, text)
    small = [p for p in pictures if p.split("/")[0] in ("beacons", "effects", "dice")]
    wide = ["loading/title.svg", "loading/tap.svg", "death/row.svg", "death/button.svg", "ui/button.svg", "ui/panel.svg",
            "card/frame.svg", "card/back.svg"]
    return [("art_sheet_ui", [(p, p.split("/")[-1][:-4]) for p in small], 4, 260, 250),
            ("art_sheet_wide", [(p, p.split("/")[-1][:-4]) for p in wide], 2, 520, 440)]
