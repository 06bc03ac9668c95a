"""Backdrops behind the portraits: a radial wash in the character's colour and a motif that
says where the character belongs (the exchange, the docks, the grid, the chapel...).

All motifs stay inside the picture window (40..620 x 40..880); the frame covers its edges.
A backdrop is (base colour, motif name); `draw(c, base, motif, seed)` paints it.
"""

import math
import random

from card import window_backdrop, WIN
from palette import (BRASS, BRASS_LIGHT, FORCES, INK, NIGHT, PAPER, mix, shade, tint)

X0, Y0, X1, Y1 = 40, 40, 620, 880


def _windows(c, rnd, x, y, w, h, lit, dark, step=26):
    for yy in range(int(y) + 14, int(y + h) - 10, step):
        for xx in range(int(x) + 10, int(x + w) - 14, 22):
            if rnd.random() < 0.45:
                c.rect(xx, yy, 10, 14, fill=lit if rnd.random() < 0.7 else dark, opacity=0.9, detail=True)


def skyline(c, base, rnd, height=340, lit="#FFD98A"):
    far = shade(base, 0.45)
    near = shade(base, 0.62)
    x = X0
    while x < X1:
        w = rnd.randint(50, 90)
        h = rnd.randint(height // 2, height)
        c.rect(x, Y1 - h - 60, w, h + 60, fill=far)
        x += w - 6
    x = X0 - 20
    while x < X1:
        w = rnd.randint(60, 110)
        h = rnd.randint(height // 3, int(height * 0.8))
        c.rect(x, Y1 - h, w, h, fill=near)
        _windows(c, rnd, x, Y1 - h, w, h, lit, shade(base, 0.5))
        x += w + 4


def market(c, base, rnd):
    gold = FORCES["ex"][0]
    for i in range(7):
        h = 90 + i * 60 + rnd.randint(-30, 30)
        c.rect(70 + i * 78, Y1 - h, 50, h, r=6, fill=shade(base, 0.35), opacity=0.8)
        c.rect(70 + i * 78, Y1 - h, 50, 14, r=6, fill=tint(base, 0.3), opacity=0.6, detail=True)
    pts = [(60, 700), (140, 640), (210, 670), (300, 520), (380, 560), (470, 380), (560, 250)]
    c.polyline(pts, gold, 10, opacity=0.9)
    c.polygon([(560, 210), (600, 262), (540, 272)], fill=gold, opacity=0.9)
    for (x, y, r) in ((100, 150, 26), (540, 560, 20), (150, 420, 16), (590, 120, 14)):
        c.circle(x, y, r, fill=gold, opacity=0.75)
        c.circle(x, y, r * 0.62, fill="none", stroke=shade(gold, 0.3), width=3, opacity=0.75, detail=True)


def harbour(c, base, rnd):
    steel = shade(base, 0.5)
    c.rect(X0, 700, 580, 180, fill=shade(base, 0.3))
    for i in range(10):
        c.rect(X0, 712 + i * 16, 580, 4, fill=tint(base, 0.2), opacity=0.2, detail=True)
    for cx, h, flip in ((110, 520, 1), (520, 460, -1)):
        c.rect(cx - 14, 880 - h, 28, h, fill=steel)
        c.polygon([(cx - 14, 880 - h), (cx + flip * 180, 880 - h + 6), (cx + flip * 180, 880 - h + 30), (cx - 14, 880 - h + 40)], fill=steel)
        c.line(cx, 880 - h - 60, cx + flip * 170, 880 - h + 8, steel, 5)
        c.line(cx, 880 - h - 60, cx, 880 - h, steel, 8)
        c.line(cx + flip * 150, 880 - h + 30, cx + flip * 150, 880 - h + 170, steel, 3)
        c.rect(cx + flip * 150 - 30, 880 - h + 170, 60, 36, fill="#D0603E")
    cols = ["#D0603E", "#3C7FA8", "#E0A83A", "#4E9A6A"]
    for i in range(8):
        c.rect(60 + i * 70, 640 + (i % 2) * 30, 66, 60, fill=cols[i % 4], opacity=0.85)
        for k in range(5):
            c.line(68 + i * 70 + k * 12, 646 + (i % 2) * 30, 68 + i * 70 + k * 12, 694 + (i % 2) * 30, shade(cols[i % 4], 0.3), 3, detail=True)


def grid(c, base, rnd):
    line = tint(base, 0.35)
    for i in range(14):
        x = rnd.randint(50, 610)
        y = rnd.randint(60, 860)
        pts = [(x, y)]
        for _ in range(3):
            if rnd.random() < 0.5:
                x = max(50, min(610, x + rnd.choice((-1, 1)) * rnd.randint(40, 140)))
            else:
                y = max(50, min(870, y + rnd.choice((-1, 1)) * rnd.randint(40, 140)))
            pts.append((x, y))
        c.polyline(pts, line, 5, opacity=0.45)
        c.circle(pts[-1][0], pts[-1][1], 9, fill=line, opacity=0.7)
        c.circle(pts[0][0], pts[0][1], 6, fill=FORCES["ai"][2], opacity=0.8)


def chapel(c, base, rnd):
    rose = FORCES["an"]
    cx, top = 330, 90
    c.path(f"M150,880 L150,330 A180,180 0 0 1 510,330 L510,880 Z", fill=shade(base, 0.35))
    c.path(f"M180,880 L180,330 A150,150 0 0 1 480,330 L480,880 Z", fill=c.radial([(0, "#FFF2D6"), (0.5, tint(base, 0.35)), (1, base)], cy=0.3))
    cols = [rose[0], FORCES["ex"][0], FORCES["ai"][0], "#7BE0AE", rose[2]]
    for i in range(10):
        a0 = math.radians(180 + i * 18)
        a1 = math.radians(180 + (i + 1) * 18)
        r = 140
        c.polygon([(cx, 330), (cx + math.cos(a0) * r, 330 + math.sin(a0) * r), (cx + math.cos(a1) * r, 330 + math.sin(a1) * r)],
                  fill=cols[i % 5], opacity=0.55, stroke=shade(base, 0.5), width=4)
    for x in (230, 330, 430):
        c.line(x, 340, x, 880, shade(base, 0.5), 6, opacity=0.8)
    for sx in (60, 560):
        c.circle(sx, 160, 16, fill=BRASS_LIGHT, opacity=0.85)
        c.polygon([(sx - 6, 176), (sx + 6, 176), (sx + 12, 260), (sx - 12, 260)], fill=PAPER, opacity=0.85)


def posters(c, base, rnd):
    cols = [FORCES["an"][0], "#7BE0AE", FORCES["ex"][0], "#B77CF0", PAPER]
    for i in range(9):
        x = 50 + (i % 3) * 190 + rnd.randint(-20, 20)
        y = 70 + (i // 3) * 230 + rnd.randint(-20, 20)
        col = cols[(i * 2) % 5]
        ang = rnd.randint(-8, 8)
        with c.group(f"rotate({ang} {x + 75} {y + 100})"):
            c.rect(x, y, 150, 200, fill=col, opacity=0.85)
            c.circle(x + 75, y + 70, 34, fill=shade(col, 0.35), opacity=0.7, detail=True)
            c.rect(x + 20, y + 130, 110, 14, r=7, fill=shade(col, 0.4), opacity=0.7, detail=True)
            c.rect(x + 20, y + 156, 80, 14, r=7, fill=shade(col, 0.4), opacity=0.7, detail=True)
    c.path("M520,120 q60,0 60,50 q0,50 -60,50 l-30,30 l4,-34 q-34,-14 -34,-46 q0,-50 60,-50 Z", fill=PAPER, opacity=0.9)


def newsprint(c, base, rnd):
    paper = mix(PAPER, base, 0.35)
    c.rect(70, 80, 520, 760, fill=paper, opacity=0.5)
    c.rect(100, 110, 460, 56, fill=shade(base, 0.5), opacity=0.85)
    for col in range(3):
        for row in range(24):
            if rnd.random() < 0.9:
                w = 130 if rnd.random() < 0.8 else 80
                c.rect(100 + col * 158, 200 + row * 26, w, 10, r=5, fill=shade(base, 0.4), opacity=0.55, detail=True)
    c.rect(100 + 158, 200, 140, 150, fill=shade(base, 0.3), opacity=0.5)


def park(c, base, rnd):
    c.path("M40,700 Q200,600 360,680 Q500,740 620,660 L620,880 L40,880 Z", fill="#5FA86A")
    c.path("M40,780 Q240,700 420,770 Q540,820 620,780 L620,880 L40,880 Z", fill="#4C9458")
    for (x, y, s) in ((140, 170, 1.0), (470, 260, 0.8)):
        for dx, dy, r in ((0, 0, 40), (40, -14, 48), (86, 0, 38), (44, 16, 40)):
            c.circle(x + dx * s, y + dy * s, r * s, fill="#FFFFFF", opacity=0.85)
    c.polygon([(520, 90), (570, 140), (520, 200), (470, 140)], fill=FORCES["an"][0])
    c.line(520, 90, 520, 200, shade(FORCES["an"][0], 0.3), 3)
    c.line(470, 140, 570, 140, shade(FORCES["an"][0], 0.3), 3)
    c.path("M520,200 q-30,60 10,110 q40,50 -10,120", stroke=PAPER, width=3)
    for x in (90, 580):
        c.rect(x - 8, 600, 16, 120, fill="#6B4A32")
        c.circle(x, 580, 56, fill="#4C9458")
        c.circle(x - 20, 560, 30, fill="#6CC07A", opacity=0.7, detail=True)


def factory(c, base, rnd):
    line = shade(base, 0.3)
    for row in range(9):
        for col in range(6):
            x = 60 + col * 100 + (50 if row % 2 else 0)
            y = 80 + row * 88
            pts = [(x + 40 * math.cos(math.radians(a)), y + 40 * math.sin(math.radians(a))) for a in range(30, 390, 60)]
            c.polygon(pts, fill="none", stroke=line, width=4, opacity=0.6)
    for (x, y, r) in ((120, 720, 80), (540, 200, 60)):
        teeth = []
        for i in range(24):
            a = math.radians(i * 15)
            rr = r if i % 2 == 0 else r * 0.8
            teeth.append((x + math.cos(a) * rr, y + math.sin(a) * rr))
        c.polygon(teeth, fill=shade(base, 0.4), opacity=0.8)
        c.circle(x, y, r * 0.35, fill=tint(base, 0.2), opacity=0.8)


def oldport(c, base, rnd):
    cols = ["#E8A87C", "#F2D479", "#D97B6C", "#9FC9C1", "#E7C3A0", "#C98BA8"]
    x = X0
    i = 0
    while x < X1:
        w = rnd.randint(80, 120)
        h = rnd.randint(260, 420)
        col = cols[i % len(cols)]
        c.rect(x, Y1 - h, w, h, fill=shade(col, 0.25))
        c.polygon([(x - 6, Y1 - h), (x + w / 2, Y1 - h - 50), (x + w + 6, Y1 - h)], fill="#A8503E")
        for yy in range(int(Y1 - h + 30), int(Y1 - 40), 70):
            c.rect(x + 18, yy, 22, 34, r=10, fill="#3A3050", opacity=0.7, detail=True)
            c.rect(x + w - 40, yy, 22, 34, r=10, fill="#3A3050", opacity=0.7, detail=True)
        x += w
        i += 1
    c.path("M40,300 Q330,380 620,290", stroke=INK, width=3, opacity=0.6)
    for j, t in enumerate((0.15, 0.3, 0.45, 0.62, 0.8)):
        xx = 40 + t * 580
        yy = 300 + 80 * (1 - (2 * t - 1) ** 2) * 0.9
        col = ["#FFFFFF", "#EE6A86", "#7BE0AE", "#FFE08A", "#A6F2FA"][j]
        c.path(f"M{xx - 26},{yy - 6} L{xx + 26},{yy - 6} L{xx + 30},{yy + 50} L{xx - 30},{yy + 50} Z", fill=col, opacity=0.9)


def chamber(c, base, rnd):
    col = tint(base, 0.15)
    c.polygon([(60, 220), (330, 80), (600, 220)], fill=shade(base, 0.3))
    c.rect(60, 220, 540, 30, fill=shade(base, 0.2))
    for x in (90, 200, 460, 570):
        c.rect(x - 26, 250, 52, 630, fill=shade(base, 0.25))
        c.rect(x - 16, 250, 10, 630, fill=col, opacity=0.25, detail=True)
        c.rect(x - 34, 250, 68, 20, fill=shade(base, 0.15))
    c.circle(330, 170, 34, fill=BRASS, opacity=0.9)
    c.circle(330, 170, 22, fill=shade(base, 0.3), opacity=0.9)


def clinic(c, base, rnd):
    for row in range(15):
        for col in range(10):
            c.rect(40 + col * 60, 40 + row * 60, 58, 58, fill=tint(base, 0.18 if (row + col) % 2 else 0.08), opacity=0.8)
    c.rect(556, 56, 28, 84, r=6, fill="#E25A5F")
    c.rect(528, 84, 84, 28, r=6, fill="#E25A5F")


def fields(c, base, rnd):
    c.circle(480, 190, 80, fill=c.radial([(0, "#FFF3C4"), (0.6, "#FFD66B"), (1, "#F4B63F")]))
    c.path("M40,620 L620,560 L620,880 L40,880 Z", fill="#7DBF6A")
    for i in range(8):
        y = 640 + i * 30
        c.path(f"M40,{y + 10} L620,{y - 40 + i * 4}", stroke="#5E9E50", width=8)
    for x, h in ((100, 380), (560, 320)):
        c.rect(x - 40, 880 - h, 80, h, fill=shade(base, 0.25))
        for k in range(int(h / 50)):
            c.rect(x - 46, 880 - h + 20 + k * 50, 92, 14, r=7, fill="#6CC07A")


def studio(c, base, rnd):
    c.polygon([(330, 40), (120, 880), (540, 880)], fill="#FFFFFF", opacity=0.12)
    cols = [FORCES["an"][0], FORCES["ai"][0], FORCES["ex"][0], "#B77CF0", "#7BE0AE"]
    for i in range(12):
        x, y = rnd.randint(60, 600), rnd.randint(60, 860)
        r = rnd.randint(20, 60)
        col = cols[i % 5]
        blob = []
        for k in range(10):
            a = math.radians(k * 36)
            rr = r * (0.7 + 0.5 * rnd.random())
            blob.append((x + math.cos(a) * rr, y + math.sin(a) * rr))
        c.polygon(blob, fill=col, opacity=0.75)
        c.circle(x + r * 1.3, y + r * 0.4, r * 0.2, fill=col, opacity=0.75)


def stars(c, base, rnd):
    for i in range(60):
        x, y = rnd.randint(50, 610), rnd.randint(50, 860)
        r = rnd.choice((2, 2, 3, 4))
        c.circle(x, y, r, fill="#FFF6DA", opacity=0.65 + 0.35 * rnd.random(), detail=True)
    c.path("M530,90 A70,70 0 1 0 590,200 A56,56 0 1 1 530,90 Z", fill="#FFE9A8")
    c.circle(330, 420, 270, fill="none", stroke=BRASS_LIGHT, width=3, opacity=0.5)
    c.circle(330, 420, 240, fill="none", stroke=BRASS_LIGHT, width=2, opacity=0.35)
    for i in range(12):
        a = math.radians(i * 30)
        c.circle(330 + math.cos(a) * 255, 420 + math.sin(a) * 255, 8, fill=BRASS_LIGHT, opacity=0.7)


def blackboard(c, base, rnd):
    c.rect(60, 70, 540, 420, r=10, fill="#2F4A3C", stroke="#8A6A44", width=14)
    chalk = "#E8EEE6"
    c.path("M100,140 q20,-30 40,0 t40,0", stroke=chalk, width=4, opacity=0.8)
    c.path("M200,130 l30,0 m-15,-15 l0,30", stroke=chalk, width=4, opacity=0.8)
    c.path("M260,150 q30,-40 60,0 q30,40 60,0", stroke=chalk, width=4, opacity=0.8)
    c.circle(480, 140, 30, stroke=chalk, width=4, opacity=0.8)
    c.line(450, 140, 510, 140, chalk, 3, opacity=0.8)
    c.path("M100,230 l50,0 m-50,14 l50,0", stroke=chalk, width=4, opacity=0.8)
    c.path("M180,250 q40,-60 80,0", stroke=chalk, width=4, opacity=0.8)
    c.path("M420,230 l40,60 l40,-60 Z", stroke=chalk, width=4, opacity=0.8)
    c.line(90, 430, 570, 430, "#8A6A44", 10)
    c.rect(140, 420, 40, 10, fill=chalk)


def rings(c, base, rnd):
    light = FORCES["ai"][2]
    for i, r in enumerate((120, 180, 240, 300, 360)):
        c.circle(330, 420, r, fill="none", stroke=light, width=3 if i % 2 else 5, opacity=0.28 + 0.06 * (5 - i))
    for i in range(36):
        a = math.radians(i * 10)
        r = 390 + (i % 3) * 20
        c.circle(330 + math.cos(a) * r, 420 + math.sin(a) * r, 5, fill=light, opacity=0.6, detail=True)


MOTIFS = {
    "skyline": skyline, "market": market, "harbour": harbour, "grid": grid, "chapel": chapel,
    "posters": posters, "newsprint": newsprint, "park": park, "factory": factory, "oldport": oldport,
    "chamber": chamber, "clinic": clinic, "fields": fields, "studio": studio, "stars": stars,
    "blackboard": blackboard, "rings": rings, "none": lambda c, base, rnd: None,
}


def draw(c, base, motif, seed, glow=None):
    """Paints the window: a radial wash lighter behind the head, then the motif."""
    inner = glow or tint(base, 0.35)
    window_backdrop(c, [(0, inner), (0.55, base), (1, shade(base, 0.35))])
    MOTIFS[motif](c, base, random.Random(seed))
