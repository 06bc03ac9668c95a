"""The city of Kelo at each law level (-2 wokeopolis .. 2 fundamentalist), full frame
1080 x 1920, with its two skylight overlays: the lit windows and the sky glows, which the law
screen fades in when the view opens. The base picture is the city with its lights out, so the
three layers must share the same buildings: each level's city is built once as a list of
buildings and windows, then drawn three times.

`pictures()` returns {path under content/scenes/art: svg text}.
"""

import math
import random

import glyphs
from palette import BRASS, BRASS_LIGHT, INK, LAMP, LAW, NIGHT, PAPER, SLATE, mix, shade, tint
from svg import Canvas

W, H = 1080, 1920
HORIZON = 1300

# Per level: sky stops, far-city colour, building colours, window light colours, share of lit
# windows, water colours.
LOOK = {
    2: dict(sky=[(0, "#07050A"), (0.55, "#1E0A12"), (0.85, "#3E121E"), (1, "#6E1E2C")], far="#1A0C12",
            walls=["#2A1A20", "#30202A", "#24161C"], lit=["#E08A4A", "#C86A3A"], share=0.1,
            water=[(0, "#2A0E16"), (1, "#07050A")], stars=12),
    1: dict(sky=[(0, "#141428"), (0.5, "#2E2638"), (0.82, "#6A4432"), (1, "#C07838")], far="#3A2E34",
            walls=["#4A3A36", "#54423A", "#3E3230"], lit=["#FFD08A", "#FFC070"], share=0.3,
            water=[(0, "#3A3040"), (1, "#14141E")], stars=40),
    0: dict(sky=[(0, "#0E1424"), (0.5, "#1E2A50"), (0.85, "#3A3A6A"), (1, "#7A5A7A")], far="#2A2C54",
            walls=["#1E2240", "#242A4A", "#1A1C36"], lit=["#FFD98A", "#FFE6B0"], share=0.35,
            water=[(0, "#26284E"), (1, NIGHT)], stars=90),
    -1: dict(sky=[(0, "#0C1E30"), (0.5, "#134050"), (0.82, "#2A7070"), (1, "#8AD8A8")], far="#1A4A52",
             walls=["#1E3A48", "#24485A", "#2A5060", "#1A3440"], lit=["#E8FFF4", "#A6F2FA", "#FFE6B0"], share=0.55,
             water=[(0, "#1E5058"), (1, "#0A1A26")], stars=50),
    -2: dict(sky=[(0, "#160C38"), (0.45, "#3A1A66"), (0.78, "#8A3A8A"), (1, "#F08AB0")], far="#4A2A6A",
             walls=["#E86A8A", "#5FC79A", "#5AA8F0", "#F4C850", "#B77CF0", "#F08A5A"], lit=["#FFF6DA", "#FFE08A", "#FFB3C2",
                                                                                        "#A6F2FA", "#C8FFD8"],
             share=0.7, water=[(0, "#5A2A7A"), (1, "#160C38")], stars=70),
}

# Where each level's landmarks stand in front of the blocks: windows there are not lit, so
# the skylight layer never paints over a wall or a tower.
OCCLUDERS = {
    2: [(0, 1000, W, 320), (370, 560, 340, 760), (260, 500, 80, 820), (740, 500, 80, 820), (110, 640, 80, 680),
        (890, 640, 80, 680)],
    1: [(0, 1200, W, 120), (215, 590, 140, 730), (685, 650, 160, 670), (415, 800, 250, 520), (0, 1070, 160, 250),
        (860, 1070, 160, 250)],
    0: [(245, 640, 110, 680), (505, 740, 110, 580), (765, 580, 110, 740)],
    -1: [(0, 1140, W, 180), (235, 530, 140, 790), (635, 470, 160, 850)],
    -2: [(0, 1180, W, 140)],
}

RAINBOW = ["#FF5A5F", "#FFAE3E", "#F4E04A", "#5FD38D", "#3CCFE0", "#7A7AF0", "#B77CF0"]


class City:
    """Buildings and windows of one level, placed once and drawn by three layers."""

    def __init__(self, level):
        self.level = level
        self.look = LOOK[level]
        self.rnd = random.Random(7000 + level)
        self.buildings = []   # (x, top, w, colour, roof)
        self.windows = []     # (x, y, w, h, colour or None when dark)
        self.plan()

    def add(self, x, w, top, roof="flat", colour=None, win=(12, 16, 26, 32)):
        rnd = self.rnd
        colour = colour or rnd.choice(self.look["walls"])
        self.buildings.append((x, top, w, colour, roof))
        ww, wh, sx, sy = win
        for yy in range(int(top) + 26, HORIZON - 24, sy):
            for xx in range(int(x) + 12, int(x + w) - ww - 6, sx):
                lit = rnd.random() < self.look["share"]
                if any(ox - ww < xx < ox + ow and oy - wh < yy < oy + oh for ox, oy, ow, oh in OCCLUDERS[self.level]):
                    continue
                self.windows.append((xx, yy, ww, wh, rnd.choice(self.look["lit"]) if lit else None))

    def plan(self):
        rnd = self.rnd
        lv = self.level
        x = -20
        while x < W + 20:
            if lv == 2:
                w = rnd.randint(90, 150)
                top = HORIZON - rnd.randint(300, 560)
                self.add(x, w, top, roof=rnd.choice(["flat", "crenel"]), win=(10, 14, 34, 40))
            elif lv == 1:
                w = rnd.randint(80, 130)
                top = HORIZON - rnd.randint(220, 420)
                self.add(x, w, top, roof=rnd.choice(["pitched", "pitched", "flat"]), win=(12, 20, 28, 38))
            elif lv == 0:
                w = rnd.randint(70, 140)
                top = HORIZON - rnd.randint(120, 340)
                self.add(x, w, top, roof=rnd.choice(["flat", "flat", "pitched", "antenna"]))
            elif lv == -1:
                w = rnd.randint(90, 150)
                top = HORIZON - rnd.randint(260, 560)
                self.add(x, w, top, roof=rnd.choice(["garden", "glass", "flat"]), win=(18, 12, 28, 22))
            else:
                w = rnd.randint(80, 140)
                top = HORIZON - rnd.randint(160, 400)
                self.add(x, w, top, roof=rnd.choice(["garden", "garden", "dome", "glass"]), win=(16, 18, 28, 30))
            x += w + rnd.randint(4, 20)


# Drawing helpers -----------------------------------------------------------------------------

def _roof(c, x, top, w, colour, roof, level):
    dark = shade(colour, 0.25)
    if roof == "pitched":
        c.polygon([(x - 6, top), (x + w / 2, top - w * 0.35), (x + w + 6, top)], fill=shade(colour, 0.35))
    elif roof == "crenel":
        for k in range(int(w // 24) + 1):
            c.rect(x + k * 24, top - 18, 14, 20, fill=colour)
    elif roof == "antenna":
        c.line(x + w * 0.7, top, x + w * 0.7, top - 60, dark, 4)
        c.circle(x + w * 0.7, top - 62, 5, fill="#FF5A5F")
    elif roof == "garden":
        for k in range(int(w // 26) + 1):
            c.circle(x + 10 + k * 26, top - 4, 16, fill="#3FA66A" if level == -1 else "#4CC27A")
        if level == -2:
            for k in range(int(w // 30)):
                c.circle(x + 16 + k * 30, top - 14, 5, fill=["#FFB3C2", "#FFE08A", "#FFFFFF"][k % 3])
    elif roof == "glass":
        c.polygon([(x, top), (x + w, top - 40), (x + w, top)], fill=tint(colour, 0.25))
    elif roof == "dome":
        c.path(f"M{x},{top} A{w / 2},{w / 2.4} 0 0 1 {x + w},{top} Z", fill=tint(colour, 0.2))


def _sky(c, look):
    c.rect(0, 0, W, HORIZON + 10, fill=c.linear(look["sky"]))
    rnd = random.Random(99)
    for _ in range(look["stars"]):
        x, y = rnd.randint(0, W), rnd.randint(0, 900)
        c.circle(x, y, rnd.choice((1.5, 2, 2.5)), fill="#FFF6DA", opacity=0.3 + 0.6 * rnd.random() * (1 - y / 1000))


def _far(c, look, seed):
    rnd = random.Random(seed)
    x = -30
    while x < W + 30:
        w = rnd.randint(50, 110)
        top = HORIZON - rnd.randint(220, 460)
        c.rect(x, top, w, HORIZON - top, fill=look["far"])
        x += w - 6


def _water(c, look, city):
    c.rect(0, HORIZON, W, H - HORIZON, fill=c.linear(look["water"]))
    rnd = random.Random(5)
    for _ in range(34):
        y = HORIZON + 14 + rnd.randint(0, 560)
        c.rect(rnd.randint(-40, 1040), y, rnd.randint(40, 150), 3, r=1.5, fill="#FFFFFF", opacity=0.08)


def _buildings(c, city):
    for (x, top, w, colour, roof) in city.buildings:
        _roof(c, x, top, w, colour, roof, city.level)
        c.rect(x, top, w, HORIZON - top, fill=c.linear([(0, colour), (1, shade(colour, 0.35))]))
        c.rect(x, top, 6, HORIZON - top, fill="#FFFFFF", opacity=0.08)
    dark = "#000000"
    for (x, y, w, h, lit) in city.windows:
        c.rect(x, y, w, h, fill=dark, opacity=0.35)


def _lit_windows(c, city, reflect=True):
    for (x, y, w, h, lit) in city.windows:
        if lit:
            c.rect(x, y, w, h, fill=lit)
    if reflect:
        # Reflections of the lit blocks on the water as short broken strokes.
        rnd = random.Random(11 + city.level)
        for (x, top, w, colour, roof) in city.buildings:
            lit = [win for win in city.windows if win[4] and x <= win[0] < x + w]
            if not lit:
                continue
            col = lit[0][4]
            n = min(10, 2 + len(lit) // 3)
            for k in range(n):
                yy = HORIZON + 12 + k * 22
                ww = w * (0.6 - k * 0.04) + rnd.randint(-8, 8)
                c.rect(x + (w - ww) / 2 + rnd.randint(-6, 6), yy, ww, 5, r=2.5, fill=col, opacity=max(0.08, 0.4 - k * 0.035))


# Landmarks per level ---------------------------------------------------------------------------

def _spire(c, x, base, w, h, colour, flame):
    c.rect(x - w / 2, base - h, w, h, fill=colour)
    c.polygon([(x - w / 2 - 8, base - h), (x, base - h - w * 2.2), (x + w / 2 + 8, base - h)], fill=shade(colour, 0.2))
    # A pole with a ring: the sign of the Order, no real creed's.
    c.rect(x - 4, base - h - w * 2.2 - 40, 8, 44, fill=shade(colour, 0.2))
    c.circle(x, base - h - w * 2.2 - 48, 12, fill="none", stroke=shade(colour, 0.2), width=6)
    return (x, base - h - w * 2.2 - 56)


def fundamentalist(c, layer):
    stone, dark = "#2A1A20", "#1A0E14"
    tops = []
    if layer == "base":
        # The great temple: a dome between two towers of faith.
        c.rect(380, 820, 320, HORIZON - 820, fill=stone)
        c.path("M380,820 A160,150 0 0 1 700,820 Z", fill="#34202A")
        c.rect(534, 600, 12, 90, fill=dark)
        c.polygon([(520, 640), (540, 560), (560, 640)], fill=dark)
        for x in (420, 480, 600, 660):
            c.path(f"M{x - 18},{HORIZON} V900 A18,18 0 0 1 {x + 18},900 V{HORIZON} Z", fill=dark)
    for (x, h) in ((300, 560), (780, 560), (150, 420), (930, 420)):
        if layer == "base":
            tops.append(_spire(c, x, HORIZON, 56, h, stone, True))
        else:
            tops.append((x, HORIZON - h - 56 * 2.2 - 56))
    # The wall across the whole view, with crenellations and watchtowers.
    if layer == "base":
        c.rect(0, 1130, W, 180, fill="#3A2228")
        for k in range(0, W, 40):
            c.rect(k, 1106, 26, 26, fill="#3A2228")
        for k in range(0, W, 90):
            c.rect(k, 1180 + (k // 90 % 2) * 50, 80, 4, fill="#22141A")
        for x in (90, 540, 990):
            c.rect(x - 50, 1020, 100, 290, fill="#42262E")
            for k in range(4):
                c.rect(x - 50 + k * 28, 1000, 18, 22, fill="#42262E")
            c.rect(x - 12, 1060, 24, 30, fill="#140A0E")
        # Banners on the wall: oxblood with an eye.
        for x in (300, 780):
            c.rect(x - 36, 1140, 72, 130, fill=LAW[2])
            c.polygon([(x - 36, 1270), (x, 1250), (x + 36, 1270), (x + 36, 1290), (x - 36, 1290)], fill=LAW[2])
            c.path(f"M{x - 22},1195 Q{x},1172 {x + 22},1195 Q{x},1218 {x - 22},1195 Z", fill="#E0C090")
            c.circle(x, 1195, 7, fill="#1A0A10")
    elif layer == "sky":
        # Searchlights sweep from the watchtowers; the towers' flames burn.
        for (x, ang) in ((90, -62), (540, -98), (990, -122)):
            a = math.radians(ang)
            for spread, op in ((0.07, 0.18), (0.035, 0.22)):
                p1 = (x + math.cos(a - spread) * 1400, 1040 + math.sin(a - spread) * 1400)
                p2 = (x + math.cos(a + spread) * 1400, 1040 + math.sin(a + spread) * 1400)
                c.polygon([(x, 1040), p1, p2], fill="#FFE8C8", opacity=op)
            c.circle(x, 1040, 40, fill=c.radial([(0, "#FFF0D0", 0.9), (1, "#FFF0D0", 0)]))
        for (x, y) in tops:
            c.circle(x, y, 60, fill=c.radial([(0, "#FF8A3A", 0.8), (0.5, "#FF5A2A", 0.3), (1, "#FF5A2A", 0)]))
            c.path(f"M{x},{y + 16} C{x - 14},{y + 4} {x - 8},{y - 12} {x},{y - 26} C{x + 8},{y - 12} {x + 14},{y + 4} {x},{y + 16} Z",
                   fill="#FFB050")
        c.rect(0, 1000, W, 320, fill=c.linear([(0, "#FF3A3A", 0), (1, "#A02030", 0.35)]))


def conservative(c, layer):
    stone = "#5A463E"
    if layer == "back":
        # The sun setting behind the old town, and swallows going home.
        c.circle(540, 880, 340, fill=c.radial([(0, "#FFC070", 0.5), (1, "#FFC070", 0)]))
        c.circle(540, 880, 150, fill=c.linear([(0, "#FFD890"), (1, "#E08A40")]))
        for (x, y, k) in ((300, 420, 1.0), (360, 470, 0.8), (420, 400, 0.9), (700, 360, 0.7), (760, 400, 0.6)):
            c.path(f"M{x - 18 * k},{y - 6 * k} Q{x - 8 * k},{y - 10 * k} {x},{y} Q{x + 8 * k},{y - 10 * k} {x + 18 * k},{y - 6 * k}",
                   stroke="#B08A70", width=4, cap="round")
        return
    if layer == "base":
        # Bell tower and clock tower; a domed church; trimmed cypresses.
        c.rect(230, 700, 110, HORIZON - 700, fill=stone)
        c.polygon([(220, 700), (285, 600), (350, 700)], fill="#3E302E")
        c.path("M255,780 V740 A30,30 0 0 1 315,740 V780 Z", fill="#2A2028")
        c.rect(700, 760, 130, HORIZON - 760, fill=stone)
        c.polygon([(690, 760), (765, 660), (840, 760)], fill="#3E302E")
        c.circle(765, 830, 46, fill=PAPER)
        c.circle(765, 830, 46, fill="none", stroke=BRASS, width=6)
        c.line(765, 830, 765, 798, INK, 6)
        c.line(765, 830, 788, 842, INK, 5)
        c.rect(420, 920, 240, HORIZON - 920, fill="#62504A")
        c.path("M430,920 A110,110 0 0 1 650,920 Z", fill="#7A5E50")
        c.rect(535, 770, 10, 54, fill="#3E302E")
        c.circle(540, 760, 14, fill="none", stroke="#3E302E", width=6)
        for x in (40, 120, 900, 990):
            c.path(f"M{x},{HORIZON} C{x - 30},{HORIZON - 60} {x - 20},{HORIZON - 160} {x},{HORIZON - 220} "
                   f"C{x + 20},{HORIZON - 160} {x + 30},{HORIZON - 60} {x},{HORIZON} Z", fill="#2A3424")
        # Low ramparts with a gate.
        c.rect(0, 1220, W, 90, fill="#6A5448")
        for k in range(0, W, 60):
            c.rect(k, 1204, 36, 18, fill="#6A5448")
        c.path("M480,1310 V1260 A60,60 0 0 1 600,1260 V1310 Z", fill="#2A2028")
        for x in (160, 920):
            c.line(x, 1204, x, 1080, "#3E302E", 5)
            c.polygon([(x, 1080), (x + 70, 1098), (x, 1116)], fill=LAW[1])
    elif layer == "sky":
        c.circle(285, 650, 90, fill=c.radial([(0, "#FFD08A", 0.6), (1, "#FFD08A", 0)]))
        c.circle(765, 830, 110, fill=c.radial([(0, "#FFF0C0", 0.7), (1, "#FFF0C0", 0)]))
        c.rect(0, 900, W, 420, fill=c.linear([(0, "#FFB050", 0), (1, "#FFB050", 0.3)]))
        for x in range(30, W, 70):
            c.circle(x, 1196, 5, fill="#FFE6B0")
            c.circle(x, 1196, 22, fill=c.radial([(0, "#FFD08A", 0.7), (1, "#FFD08A", 0)]))


def neutral(c, layer):
    from palette import FORCES
    towers = (("ex", 300, 760), ("an", 560, 860), ("ai", 820, 700))
    if layer == "base":
        for force, x, top in towers:
            col, dark, light = FORCES[force]
            c.rect(x - 50, top, 100, HORIZON - top, fill=mix(dark, NIGHT, 0.65))
            c.polygon([(x - 50, top), (x, top - 110), (x + 50, top)], fill=mix(dark, NIGHT, 0.5))
            for yy in range(top + 30, HORIZON - 20, 40):
                c.rect(x - 38, yy, 76, 10, fill="#000000", opacity=0.3)
        for cx in (60, 160):
            c.rect(cx - 8, 1080, 16, HORIZON - 1080, fill="#141830")
            c.polygon([(cx - 8, 1080), (cx + 150, 1090), (cx + 150, 1104), (cx - 8, 1104)], fill="#141830")
        c.circle(880, 118, 56, fill=c.radial([(0, "#FFFBEE"), (1, BRASS_LIGHT)], cx=0.4, cy=0.4))
    elif layer == "sky":
        for force, x, top in towers:
            col, dark, light = FORCES[force]
            c.circle(x, top, 260, fill=c.radial([(0, col, 0.45), (1, col, 0)]))
            c.circle(x, top - 116, 14, fill=light)
            for yy in range(top + 30, HORIZON - 20, 40):
                c.rect(x - 38, yy, 76, 10, fill=col, opacity=0.85)
        c.circle(880, 118, 150, fill=c.radial([(0, "#FFE9C0", 0.35), (1, "#FFE9C0", 0)]))


def liberal(c, layer):
    if layer == "back":
        # Soft evening clouds.
        for (x, y, w) in ((200, 330, 260), (760, 560, 300), (420, 720, 220)):
            c.ellipse(x, y, w / 2, 34, fill="#8AD8C8", opacity=0.18)
            c.ellipse(x - w / 6, y - 22, w / 4, 30, fill="#8AD8C8", opacity=0.18)
        return
    if layer == "base":
        # Glass towers with a sky bridge, a hot-air balloon, a tram on its viaduct.
        for (x, w, top) in ((240, 130, 560), (640, 150, 500)):
            c.rect(x, top, w, HORIZON - top, fill=c.linear([(0, "#3A7A8A"), (1, "#1E3A48")]))
            for yy in range(top + 20, HORIZON, 36):
                c.rect(x + 6, yy, w - 12, 3, fill="#A6F2FA", opacity=0.35)
            for k in range(4):
                c.circle(x + 20 + k * 30, top - 6, 18, fill="#3FA66A")
        c.rect(370, 720, 270, 22, r=11, fill="#A6F2FA", opacity=0.8)
        c.rect(0, 1200, W, 24, fill="#2A4A50")
        for x in range(40, W, 160):
            c.rect(x, 1224, 16, 86, fill="#2A4A50")
        c.rect(300, 1150, 260, 52, r=14, fill=LAW[-1])
        for k in range(6):
            c.rect(314 + k * 40, 1162, 28, 20, r=4, fill="#E8FFF4")
        c.line(430, 1150, 430, 1120, "#2A4A50", 4)
        # Balloon.
        c.ellipse(860, 420, 70, 84, fill=c.linear([(0, "#FFE08A"), (1, "#F4B63F")]))
        for k in (-1, 0, 1):
            c.ellipse(860 + k * 28, 420, 14, 82, fill="#EE6A86" if k == 0 else "#5FC79A", opacity=0.9)
        c.line(820, 480, 844, 530, INK, 3)
        c.line(900, 480, 876, 530, INK, 3)
        c.rect(840, 528, 40, 28, r=6, fill="#8C5A3A")
        # Trees along the quay.
        for x in range(30, W, 110):
            c.rect(x - 4, 1250, 8, 56, fill="#2A3424")
            c.circle(x, 1240, 34, fill="#2E8A5A")
            c.circle(x - 10, 1230, 14, fill="#5FC79A", opacity=0.6)
    elif layer == "sky":
        c.rect(0, 700, W, 620, fill=c.linear([(0, "#8AF0C0", 0), (1, "#8AF0C0", 0.35)]))
        for x in range(20, W, 46):
            y = 1128 + 18 * math.sin(x / 90)
            c.circle(x, y, 6, fill=["#FFE08A", "#A6F2FA", "#FFB3C2"][x // 46 % 3])
        c.circle(860, 420, 130, fill=c.radial([(0, "#FFE08A", 0.4), (1, "#FFE08A", 0)]))
        c.rect(300, 1150, 260, 52, r=14, fill="#FFFFFF", opacity=0.12)
        c.circle(430, 1176, 160, fill=c.radial([(0, "#E8FFF4", 0.4), (1, "#E8FFF4", 0)]))


def wokeopolis(c, layer):
    wheel = (820, 900, 230)
    if layer == "base":
        # A rainbow bridge of light over the bay, a ferris wheel, heart balloons, turbines.
        x, y, r = wheel
        c.circle(x, y, r, fill="none", stroke="#F3EEE4", width=8)
        for k in range(12):
            a = math.radians(k * 30)
            c.line(x, y, x + math.cos(a) * r, y + math.sin(a) * r, "#F3EEE4", 3, opacity=0.7)
        for k in range(12):
            a = math.radians(k * 30 + 15)
            c.rect(x + math.cos(a) * r - 18, y + math.sin(a) * r - 12, 36, 30, r=8, fill=RAINBOW[k % 7])
        c.polygon([(x - 16, y), (x - 110, HORIZON), (x - 80, HORIZON), (x, y + 30)], fill="#F3EEE4")
        c.polygon([(x + 16, y), (x + 110, HORIZON), (x + 80, HORIZON), (x, y + 30)], fill="#F3EEE4")
        for (tx, ty) in ((120, 640), (230, 700)):
            c.line(tx, ty, tx, HORIZON - 300, "#F3EEE4", 7)
            for k in range(3):
                a = math.radians(-90 + k * 120 + 20)
                c.line(tx, ty, tx + math.cos(a) * 80, ty + math.sin(a) * 80, "#FFFFFF", 9)
            c.circle(tx, ty, 8, fill="#FFFFFF")
        for (hx, hy, col) in ((420, 420, "#FF7F9A"), (560, 330, "#FFE08A"), (330, 300, "#7BE0AE")):
            with glyphs.place(c, hx - 45, hy - 45, 90):
                c.path("M50,86 C20,66 10,50 14,34 C18,20 38,16 50,32 C62,16 82,20 86,34 C90,50 80,66 50,86 Z", fill=col)
            c.line(hx, hy + 34, hx, hy + 110, "#F3EEE4", 2)
        # Gardens and flowers on the quay: no wall, an open shore.
        c.rect(0, 1240, W, 70, fill="#3FA66A")
        rnd = random.Random(3)
        for k in range(60):
            fx = rnd.randint(0, W)
            c.circle(fx, 1250 + rnd.randint(0, 50), rnd.choice((5, 7, 9)), fill=rnd.choice(RAINBOW))
        for x in range(50, W, 140):
            c.circle(x, 1230, 40, fill="#4CC27A")
            c.circle(x + 14, 1214, 16, fill="#8AF0A8", opacity=0.7)
    elif layer == "sky":
        # Rainbow lights fanning up from the bay.
        for k, col in enumerate(RAINBOW):
            a = math.radians(-150 + k * 20)
            a2 = a + math.radians(7)
            p1 = (540 + math.cos(a) * 1500, 1300 + math.sin(a) * 1500)
            p2 = (540 + math.cos(a2) * 1500, 1300 + math.sin(a2) * 1500)
            c.polygon([(540, 1300), p1, p2], fill=col, opacity=0.22)
        x, y, r = wheel
        c.circle(x, y, r + 80, fill=c.radial([(0.6, "#FFB3C2", 0), (0.8, "#FFB3C2", 0.35), (1, "#FFB3C2", 0)]))
        for k in range(12):
            a = math.radians(k * 30 + 15)
            c.circle(x + math.cos(a) * r, y + math.sin(a) * r, 26, fill=c.radial([(0, "#FFFFFF", 0.8), (1, "#FFFFFF", 0)]))
        for x0 in range(0, W, 36):
            yy = 1180 + 30 * math.sin(x0 / 60)
            c.circle(x0, yy, 6, fill=RAINBOW[(x0 // 36) % 7])
        c.rect(0, 900, W, 420, fill=c.linear([(0, "#FF8AC0", 0), (1, "#FF8AC0", 0.3)]))


LANDMARKS = {2: fundamentalist, 1: conservative, 0: neutral, -1: liberal, -2: wokeopolis}


def city(level):
    cty = City(level)
    c = Canvas(W, H)
    look = cty.look
    _sky(c, look)
    if level == 2:
        # A cold, small moon behind the smoke.
        c.path("M860,184 A36,36 0 1 0 896,232 A30,30 0 1 1 860,184 Z", fill="#C8B8B0", opacity=0.6)
    if level in (1, -1):
        LANDMARKS[level](c, "back")
    _far(c, look, 40 + level)
    _buildings(c, cty)
    _water(c, look, cty)
    LANDMARKS[level](c, "base")
    # A darkening band at the bottom so panels over the shore read well.
    c.rect(0, 1500, W, 420, fill=c.linear([(0, NIGHT, 0), (1, NIGHT, 0.7)]))
    return c.svg()


def skylight_windows(level):
    cty = City(level)
    c = Canvas(W, H)
    _lit_windows(c, cty)
    return c.svg()


def skylight_sky(level):
    c = Canvas(W, H)
    LANDMARKS[level](c, "sky")
    return c.svg()


def year_pill():
    c = Canvas(280, 56)
    c.rect(2, 6, 276, 48, r=24, fill=NIGHT, opacity=0.45)
    c.rect(2, 2, 276, 48, r=24, fill=c.linear([(0, tint(SLATE, 0.1)), (1, shade(SLATE, 0.2))]), stroke=BRASS, width=3)
    c.rect(30, 7, 220, 6, r=3, fill="#FFFFFF", opacity=0.12)
    for x in (22, 258):
        c.circle(x, 26, 5, fill=LAMP)
    return c.svg()


def pictures():
    out = {}
    for level in (-2, -1, 0, 1, 2):
        out[f"city/city_{level}.svg"] = city(level)
        out[f"city/skylight_windows_{level}.svg"] = skylight_windows(level)
        out[f"city/skylight_sky_{level}.svg"] = skylight_sky(level)
    out["city/year_pill.svg"] = year_pill()
    return out


