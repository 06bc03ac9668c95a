"""The omens that end a round (rb_*: the city reboots) or the match (go_*), drawn as scenes
rather than people. Each event is a backdrop (sky and city) and a symbol (what happened);
the silhouette shows the symbol alone.

Card-face coordinates: picture window 40..620 x 40..880.
"""

import math
import random

from card import window_backdrop
from palette import (ALARM, BRASS, BRASS_DARK, BRASS_LIGHT, FORCES, INK, NIGHT, PAPER, mix, shade, tint)

X0, Y0, X1, Y1 = 40, 40, 620, 880


def _sky(c, top, bottom, glow=None, glow_at=(0.5, 0.4)):
    window_backdrop(c, [(0, glow or tint(bottom, 0.3)), (0.6, bottom), (1, top)], cx=glow_at[0], cy=glow_at[1])


def _city(c, seed, colour, lit, lit_share=0.5, base=880, height=260):
    rnd = random.Random(seed)
    x = X0 - 10
    while x < X1:
        w = rnd.randint(50, 100)
        h = rnd.randint(height // 3, height)
        c.rect(x, base - h, w, h, fill=colour, detail=True)
        if rnd.random() < 0.3:
            c.polygon([(x, base - h), (x + w / 2, base - h - 40), (x + w, base - h)], fill=colour, detail=True)
        for yy in range(int(base - h) + 16, base - 14, 28):
            for xx in range(int(x) + 10, int(x + w) - 14, 22):
                if rnd.random() < lit_share:
                    c.rect(xx, yy, 9, 13, fill=lit, opacity=0.9, detail=True)
        x += w + rnd.randint(2, 8)


def _stars(c, seed, n=40, area=(50, 50, 610, 500)):
    rnd = random.Random(seed)
    for _ in range(n):
        c.circle(rnd.randint(area[0], area[2]), rnd.randint(area[1], area[3]), rnd.choice((2, 2, 3)), fill="#FFF6DA",
                 opacity=0.7, detail=True)


def _coin(c, x, y, r, tilt=1.0):
    gold, dark, light = FORCES["ex"]
    c.ellipse(x, y + 6, r * tilt, r, fill=dark)
    c.ellipse(x, y, r * tilt, r, fill=c.radial([(0, light), (0.7, gold), (1, dark)], cx=0.38, cy=0.35))
    c.ellipse(x, y, r * 0.68 * tilt, r * 0.68, fill="none", stroke=dark, width=max(2, r * 0.08), detail=True)


# The Exchange overheats: a golden bubble swells over the city.
def bubble_bg(c):
    _sky(c, "#1A1430", "#5A3A1A", glow="#FFD98A", glow_at=(0.5, 0.42))
    _stars(c, 11)
    _city(c, 12, "#2A1E22", "#FFD98A", 0.7)


def bubble_sym(c):
    gold, dark, light = FORCES["ex"]
    c.circle(330, 400, 230, fill=c.radial([(0, gold, 0.05), (0.75, gold, 0.25), (0.95, light, 0.9), (1, gold, 0.6)]))
    c.circle(330, 400, 230, fill="none", stroke=light, width=8)
    c.path("M200,280 A170,170 0 0 1 300,215", stroke="#FFFFFF", width=18, cap="round", opacity=0.8)
    c.circle(470, 300, 14, fill="#FFFFFF", opacity=0.6)
    for (x, y, r, t) in ((330, 400, 80, 1.0), (230, 480, 36, 0.5), (440, 470, 30, 0.8), (300, 270, 26, 0.3), (420, 330, 22, 1.0)):
        _coin(c, x, y, r, t)
    c.path("M330,360 L330,440 M336,400 L372,360 M346,392 L372,440", stroke=dark, width=12, cap="round", detail=True)
    c.polyline([(90, 780), (180, 700), (240, 730), (330, 640), (420, 660), (540, 520)], "#FFE08A", 10)
    c.polygon([(560, 490), (570, 550), (520, 530)], fill="#FFE08A")


# The Exchange collapses: the chart falls through the city.
def crash_bg(c):
    _sky(c, "#140E1A", "#4A1E28", glow="#C8484E", glow_at=(0.5, 0.3))
    _city(c, 21, "#1E1418", "#6A3A3A", 0.15, height=300)


def crash_sym(c):
    c.polyline([(60, 160), (150, 210), (210, 180), (300, 320), (360, 290), (440, 520), (500, 480), (560, 700)], ALARM, 20)
    c.polygon([(600, 780), (520, 720), (590, 680)], fill=ALARM)
    # Broken coins tumbling.
    for (x, y, r, a) in ((160, 430, 44, 20), (420, 200, 36, -30), (250, 640, 30, 50)):
        gold, dark, light = FORCES["ex"]
        with c.group(f"rotate({a} {x} {y})"):
            c.path(f"M{x - r},{y} A{r},{r} 0 0 1 {x + r},{y} L{x + r * 0.2},{y - r * 0.1} L{x - r * 0.2},{y + r * 0.15} Z", fill=gold)
            c.path(f"M{x - r},{y + 14} A{r},{r} 0 0 0 {x + r},{y + 14} L{x + r * 0.2},{y + 4} L{x - r * 0.2},{y + 26} Z", fill=dark)
    c.path("M40,820 L140,800 L180,840 L260,790 L320,850 L420,800 L480,846 L620,800 L620,880 L40,880 Z", fill=NIGHT)


# Anima overflows: the city builds statues and sings to its Steward.
def frenzy_bg(c):
    _sky(c, "#2A0E24", "#8A2E4E", glow="#FFC2D0", glow_at=(0.5, 0.35))
    rose = FORCES["an"][2]
    for i in range(18):
        a0 = math.radians(-180 + i * 10)
        a1 = math.radians(-180 + i * 10 + 5)
        c.polygon([(330, 360), (330 + math.cos(a0) * 420, 360 + math.sin(a0) * 420),
                   (330 + math.cos(a1) * 420, 360 + math.sin(a1) * 420)], fill=rose, opacity=0.2)
    c.rect(X0, 560, 580, 320, fill="#5A1E3A", detail=True)


def frenzy_sym(c):
    stone = "#E8D8C8"
    # The statue of the Steward: a lamp-headed figure with open arms on a plinth.
    c.rect(230, 560, 200, 60, r=8, fill=shade(stone, 0.2))
    c.rect(250, 520, 160, 46, r=8, fill=stone)
    c.path("M270,520 L290,380 L370,380 L390,520 Z", fill=stone)
    c.path("M290,400 L180,300 L200,280 L300,370 Z", fill=stone)
    c.path("M370,400 L480,300 L460,280 L360,370 Z", fill=stone)
    c.rect(272, 240, 116, 130, r=36, fill=stone)
    c.rect(292, 270, 76, 60, r=20, fill=shade(stone, 0.35))
    c.circle(312, 300, 10, fill=FORCES["an"][2])
    c.circle(348, 300, 10, fill=FORCES["an"][2])
    c.circle(330, 220, 16, fill=BRASS_LIGHT)
    c.ellipse(330, 214, 80, 18, fill="none", stroke=BRASS_LIGHT, width=8)
    # The adoring crowd.
    rnd = random.Random(31)
    for row in range(3):
        for i in range(9):
            x = 60 + i * 66 + (33 if row % 2 else 0) + rnd.randint(-8, 8)
            y = 700 + row * 70
            col = mix("#3A1428", "#8A3A5A", row / 3)
            c.circle(x, y, 26, fill=col)
            c.path(f"M{x - 34},{y + 90} Q{x - 34},{y + 24} {x},{y + 24} Q{x + 34},{y + 24} {x + 34},{y + 90} Z", fill=col)
            if (i + row) % 3 == 0:
                c.line(x + 20, y + 30, x + 34, y - 30, col, 10)
    for (x, y, s) in ((120, 180, 1.0), (540, 220, 0.8), (480, 120, 0.6), (160, 420, 0.7)):
        c.path(f"M{x},{y + 22 * s} C{x - 40 * s},{y - 8 * s} {x - 20 * s},{y - 40 * s} {x},{y - 18 * s} "
               f"C{x + 20 * s},{y - 40 * s} {x + 40 * s},{y - 8 * s} {x},{y + 22 * s} Z", fill=FORCES["an"][0])


# Anima runs dry: everyone leaves; one window stays lit.
def exodus_bg(c):
    _sky(c, "#1A1A30", "#C87A5A", glow="#FFD0A0", glow_at=(0.5, 0.62))
    c.circle(330, 540, 110, fill="#FFE0B0", opacity=0.9)
    c.circle(330, 540, 150, fill="#FFE0B0", opacity=0.25)
    _city(c, 41, "#2A2234", "#FFD98A", 0.0, base=600, height=150)
    c.rect(262, 520, 10, 14, fill="#FFD98A", detail=True)
    c.path("M40,600 L620,600 L620,880 L40,880 Z", fill="#4A3A4A", detail=True)
    c.path("M300,600 L360,600 L560,880 L100,880 Z", fill="#8A6A6A", detail=True)


def exodus_sym(c):
    # Figures with suitcases walking down the road, away from the city.
    for (x, y, s) in ((310, 650, 0.7), (372, 676, 0.85), (236, 730, 1.1), (430, 780, 1.35), (170, 850, 1.6)):
        col = "#1E1A26"
        c.circle(x, y - 92 * s, 15 * s, fill=col)
        c.path(f"M{x - 22 * s},{y} L{x - 18 * s},{y - 62 * s} Q{x},{y - 78 * s} {x + 18 * s},{y - 62 * s} L{x + 22 * s},{y} Z", fill=col)
        c.rect(x + 22 * s, y - 40 * s, 30 * s, 26 * s, r=4, fill="#B0343E" if s > 1 else "#4A2A34")
        c.line(x + 18 * s, y - 50 * s, x + 30 * s, y - 40 * s, col, 4 * s)
    # A forgotten suitcase in front, with a sticker of the city.
    c.rect(440, 800, 150, 70, r=10, fill="#D08A45")
    c.rect(490, 784, 50, 18, r=6, fill="none", stroke=INK, width=5)
    c.circle(480, 835, 14, fill=PAPER, detail=True)
    c.rect(510, 826, 60, 8, r=4, fill="#8A5A2A", detail=True)


# The machines take over: a cold eye rises, wires wrap the towers.
def singularity_bg(c):
    _sky(c, "#06141E", "#0E3A4A", glow="#A6F2FA", glow_at=(0.5, 0.33))
    cyan = FORCES["ai"][0]
    for i in range(9):
        y = 620 + i * i * 4
        c.line(X0, y, X1, y, cyan, 2, opacity=0.5)
    for i in range(-6, 7):
        c.line(330 + i * 20, 620, 330 + i * 110, 880, cyan, 2, opacity=0.5)
    _city(c, 51, "#0A1E28", "#3CCFE0", 0.55, base=620, height=240)


def singularity_sym(c):
    cyan, dark, light = FORCES["ai"]
    for k, r in enumerate((260, 210, 165)):
        c.circle(330, 300, r, fill="none", stroke=light, width=6 - k, opacity=0.35 + 0.2 * k)
    c.ellipse(330, 300, 170, 100, fill=c.radial([(0, "#FFFFFF"), (0.3, light), (0.8, cyan), (1, dark)]))
    c.circle(330, 300, 52, fill=NIGHT)
    c.circle(312, 282, 14, fill="#FFFFFF", opacity=0.9)
    rnd = random.Random(53)
    for i in range(10):
        x0 = 330 + (i - 4.5) * 30
        pts = [(x0, 390)]
        x, y = x0, 390
        while y < 640:
            y += rnd.randint(40, 70)
            x += rnd.choice((-1, 1)) * rnd.randint(10, 50)
            pts.append((x, y))
        c.polyline(pts, cyan, 5, opacity=0.85)
        c.circle(pts[-1][0], pts[-1][1], 8, fill=light)


# The grid dies: every light out, one bulb broken.
def blackout_bg(c):
    _sky(c, "#05070E", "#121A2A", glow="#2A3448", glow_at=(0.5, 0.35))
    _stars(c, 61, 70, (50, 50, 610, 560))
    _city(c, 62, "#070A12", "#2A3448", 0.05, height=320)


def blackout_sym(c):
    glass = "#3A4660"
    c.path("M330,120 C450,120 500,220 470,300 C450,350 410,380 400,440 L260,440 C250,380 210,350 190,300 C160,220 210,120 330,120 Z",
           fill=c.radial([(0, "#4A5878"), (1, "#1A2234")], cx=0.4, cy=0.35), stroke=glass, width=6)
    c.path("M290,440 L300,330 L320,370 L340,330 L360,370 L370,440", stroke="#6A7898", width=6, cap="round", join="round")
    c.polyline([(330, 150), (300, 210), (350, 240), (310, 300)], "#8A98B8", 4, opacity=0.9)
    c.rect(262, 440, 136, 30, r=6, fill="#6A7088")
    c.rect(268, 470, 124, 26, r=6, fill="#5A6078")
    c.rect(276, 496, 108, 24, r=6, fill="#4A5068")
    c.path("M330,520 C330,600 220,600 210,680 C200,760 300,760 290,820", stroke="#2A3040", width=10)
    c.rect(260, 810, 60, 40, r=6, fill="#2A3040")
    c.rect(270, 850, 10, 24, fill="#8A98B8")
    c.rect(300, 850, 10, 24, fill="#8A98B8")
    # One candle in a window below: someone is still awake.
    c.rect(500, 720, 10, 30, fill=PAPER)
    c.path("M505,700 q-8,12 0,20 q8,-8 0,-20 Z", fill="#FFC757")
    c.circle(505, 712, 26, fill="#FFC757", opacity=0.25, detail=True)


# Someone pressed the button: the city's picture tears.
def glitch_bg(c):
    _sky(c, "#0E0E1A", "#2A2240", glow="#5A4A7A", glow_at=(0.5, 0.5))
    rnd = random.Random(71)
    for i in range(22):
        y = rnd.randint(50, 860)
        h = rnd.randint(6, 30)
        c.rect(40, y, 580, h, fill=rnd.choice(("#3CCFE0", "#EE6A86", "#FFFFFF", "#7BE0AE")), opacity=0.18, detail=True)


def glitch_sym(c):
    # The big red button on its plinth, pressed.
    c.ellipse(330, 640, 210, 70, fill="#2A2F3E")
    c.rect(120, 560, 420, 80, fill="#3A4052")
    c.ellipse(330, 560, 210, 70, fill="#5A6072")
    c.ellipse(330, 560, 160, 50, fill="#7A1E26")
    c.ellipse(330, 545, 150, 46, fill=c.radial([(0, "#FF9A9A"), (0.6, ALARM), (1, "#A8202A")], cx=0.4, cy=0.35))
    c.ellipse(290, 530, 50, 12, fill="#FFFFFF", opacity=0.6)
    # A hand-shaped pointer pressing it: a plain arrow cursor.
    c.polygon([(360, 300), (360, 470), (398, 434), (424, 494), (448, 484), (422, 424), (474, 424)], fill=PAPER, stroke=INK, width=6,
              join="round")
    rnd = random.Random(72)
    for i in range(9):
        x = rnd.randint(60, 520)
        y = rnd.randint(80, 380)
        w = rnd.randint(40, 140)
        c.rect(x, y, w, rnd.randint(12, 40), fill=rnd.choice(("#3CCFE0", "#EE6A86")), opacity=0.85)
    for (x, y) in ((150, 720), (460, 760), (260, 800)):
        c.rect(x, y, 56, 56, fill=ALARM, opacity=0.85)
        c.polygon([(x + 28, y + 8), (x + 50, y + 48), (x + 6, y + 48)], fill=INK, detail=True)


# The term ends: the clock strikes, the keys of Kelo change hands.
def clock_bg(c):
    _sky(c, "#141A30", "#3A3A5A", glow="#E8D8B8", glow_at=(0.5, 0.38))
    _stars(c, 81, 30)
    c.rect(X0, 700, 580, 180, fill="#2A2440", detail=True)


def clock_sym(c):
    c.circle(330, 360, 230, fill=BRASS_DARK)
    c.circle(330, 350, 230, fill=c.linear([(0, BRASS_LIGHT), (1, BRASS)]))
    c.circle(330, 350, 196, fill=c.radial([(0, "#FFFBF0"), (1, "#EADCC0")], cx=0.45, cy=0.4))
    for i in range(12):
        a = math.radians(i * 30 - 90)
        r0 = 160 if i % 3 else 140
        c.line(330 + math.cos(a) * r0, 350 + math.sin(a) * r0, 330 + math.cos(a) * 182, 350 + math.sin(a) * 182, INK,
               10 if i % 3 == 0 else 5)
    c.line(330, 350, 330, 200, INK, 14)
    c.line(330, 350, 330, 250, INK, 22)
    c.circle(330, 350, 18, fill=BRASS)
    c.circle(330, 110, 26, fill=BRASS)
    # The keys to the city on a ring.
    c.circle(330, 690, 40, fill="none", stroke=BRASS_LIGHT, width=10)
    for a, col in ((-30, BRASS_LIGHT), (25, "#D5DCE8"), (70, BRASS)):
        with c.group(f"rotate({a} 330 690)"):
            c.circle(330, 760, 26, fill=col)
            c.circle(330, 760, 10, fill="#2A2440", detail=True)
            c.rect(322, 784, 16, 80, fill=col)
            c.rect(338, 830, 20, 10, fill=col)
            c.rect(338, 850, 14, 10, fill=col)


# The Council unplugs the Steward for good.
def council_bg(c):
    _sky(c, "#100A14", "#3A1A24", glow="#8A3A44", glow_at=(0.5, 0.3))
    for x in (90, 200, 460, 570):
        c.rect(x - 26, 200, 52, 680, fill="#2A1218", detail=True)
        c.rect(x - 34, 200, 68, 22, fill="#3A1A22", detail=True)
    c.polygon([(50, 200), (330, 70), (610, 200)], fill="#2A1218", detail=True)


def council_sym(c):
    # The socket on the wall and the plug pulled out of it, sparks between.
    c.rect(140, 330, 200, 260, r=30, fill="#E8E0D0")
    c.rect(160, 350, 160, 220, r=22, fill="#D0C6B4")
    c.rect(205, 420, 18, 50, r=8, fill=INK)
    c.rect(257, 420, 18, 50, r=8, fill=INK)
    with c.group("rotate(-18 470 440)"):
        c.rect(390, 380, 150, 130, r=24, fill="#2A2F3E")
        c.rect(358, 410, 36, 18, r=4, fill="#AEB6C4")
        c.rect(358, 462, 36, 18, r=4, fill="#AEB6C4")
        c.path("M540,445 C620,450 600,620 520,700 C460,760 520,830 600,860", stroke="#2A2F3E", width=18)
    for (x, y, r) in ((330, 380, 30), (350, 480, 22), (310, 560, 18)):
        pts = []
        for i in range(10):
            a = math.radians(i * 36)
            rr = r if i % 2 == 0 else r * 0.4
            pts.append((x + math.cos(a) * rr, y + math.sin(a) * rr))
        c.polygon(pts, fill="#FFE08A")
    # The gavel that decided it.
    with c.group("rotate(30 220 760)"):
        c.rect(130, 720, 180, 70, r=16, fill="#7A4A2A")
        c.rect(150, 720, 24, 70, fill=BRASS)
        c.rect(266, 720, 24, 70, fill=BRASS)
        c.rect(208, 790, 24, 150, r=10, fill="#8A5A3A")


EVENTS = {
    "rb_bubble": ("ex", bubble_bg, bubble_sym),
    "rb_crash": ("ex", crash_bg, crash_sym),
    "rb_frenzy": ("an", frenzy_bg, frenzy_sym),
    "rb_exodus": ("an", exodus_bg, exodus_sym),
    "rb_singularity": ("ai", singularity_bg, singularity_sym),
    "rb_blackout": ("ai", blackout_bg, blackout_sym),
    "rb_glitch": ("misc", glitch_bg, glitch_sym),
    "go_clock": ("misc", clock_bg, clock_sym),
    "go_council": ("misc", council_bg, council_sym),
}
