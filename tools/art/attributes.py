"""Held and worn attributes drawn over a bust: the megaphone, the ladle, the crystal ball...

Each takes the canvas and the person (for colours) and draws in card-face coordinates,
inside the picture window (40..620 x 40..880). They are what makes a character readable
at a glance, so most of them are solid shapes that also show in the silhouette.
"""

import math

from palette import BRASS, BRASS_LIGHT, BRASS_DARK, FORCES, INK, PAPER, shade, tint

HX = 330


def hand(c, p, x, y, r=30, angle=0):
    """A closed hand gripping something at (x, y): a fist with two knuckle lines."""
    skin = p["skin"]
    with c.group(f"rotate({angle} {x} {y})"):
        c.ellipse(x, y, r * 1.1, r, fill=c.radial([(0, tint(skin, 0.15)), (1, shade(skin, 0.15))], cx=0.4, cy=0.35))
        c.ellipse(x - r * 0.9, y - r * 0.2, r * 0.45, r * 0.6, fill=shade(skin, 0.05))
        for k in (-0.3, 0.25):
            c.path(f"M{x + r * k},{y - r * 0.8} Q{x + r * k + 6},{y} {x + r * k},{y + r * 0.6}", stroke=shade(skin, 0.35),
                   width=3, detail=True)


def megaphone(c, p):
    col = "#E8473F"
    c.polygon([(440, 700), (590, 610), (600, 790), (450, 760)], fill=col)
    c.ellipse(596, 700, 22, 92, fill=shade(col, 0.3))
    c.ellipse(596, 700, 12, 70, fill=shade(col, 0.55), detail=True)
    c.rect(400, 700, 60, 64, r=12, fill=PAPER)
    c.rect(430, 760, 30, 90, r=10, fill=INK)
    hand(c, p, 446, 800, 32)
    for i, r in enumerate((40, 70)):
        c.path(f"M{560 + r * 0.3},{600 - r} q{r * 0.6},{-r * 0.3} {r},{r * 0.1}", stroke=PAPER, width=6, opacity=0.8)
    c.polygon([(450, 710), (590, 626), (592, 650), (452, 726)], fill="#FFFFFF", opacity=0.25, detail=True)


def ladle(c, p):
    c.line(120, 860, 150, 520, "#B9BEC8", 16)
    hand(c, p, 128, 760, 34, angle=-5)
    c.ellipse(156, 480, 64, 52, fill="#C7CCD6")
    c.ellipse(156, 470, 48, 32, fill="#8E96A6", detail=True)
    c.ellipse(146, 462, 20, 10, fill="#FFFFFF", opacity=0.6, detail=True)
    c.path("M150,440 q10,-30 -4,-56 M176,440 q12,-26 0,-48", stroke="#FFFFFF", width=5, opacity=0.5)


def wrench(c, p):
    steel = "#AEB6C4"
    with c.group("rotate(-35 520 700)"):
        c.rect(505, 560, 30, 300, r=12, fill=steel)
        c.path("M470,560 A50,50 0 1 1 570,560 L548,560 L548,520 L492,520 L492,560 Z", fill=steel)
        c.rect(511, 600, 8, 220, r=4, fill="#FFFFFF", opacity=0.35, detail=True)
        hand(c, p, 520, 650, 34, angle=90)


def notepad(c, p):
    with c.group("rotate(-8 150 740)"):
        c.rect(90, 640, 140, 190, r=10, fill=PAPER)
        c.rect(90, 640, 140, 28, r=10, fill="#C8483E")
        for i in range(6):
            c.line(106, 690 + i * 22, 214 - (i % 2) * 30, 690 + i * 22, "#7A8AA6", 4, detail=True)
    c.line(250, 620, 190, 800, "#F2C14E", 14)
    c.polygon([(184, 800), (198, 802), (186, 830)], fill=INK)


def camera(c, p):
    c.rect(400, 660, 200, 130, r=18, fill="#2A2F3E")
    c.rect(430, 640, 60, 30, r=6, fill="#2A2F3E")
    c.circle(500, 726, 48, fill="#4A5268")
    c.circle(500, 726, 32, fill=c.radial([(0, "#A6F2FA"), (1, "#1A3A58")], cx=0.35, cy=0.35))
    c.circle(488, 714, 8, fill="#FFFFFF", opacity=0.7, detail=True)
    c.rect(560, 672, 26, 16, r=4, fill="#FFE08A")
    burst = []
    for i in range(16):
        a = math.radians(i * 22.5)
        r = 90 if i % 2 == 0 else 36
        burst.append((560 + math.cos(a) * r, 560 + math.sin(a) * r))
    c.polygon(burst, fill="#FFF6C8", opacity=0.9)


def coin(c, p, x=520, y=730, r=70):
    gold, dark, light = FORCES["ex"]
    c.circle(x, y + 8, r, fill=dark)
    c.circle(x, y, r, fill=c.radial([(0, light), (0.7, gold), (1, dark)], cx=0.38, cy=0.35))
    c.circle(x, y, r * 0.72, fill="none", stroke=dark, width=5, detail=True)
    # The Kelo coin's K.
    c.path(f"M{x - r * 0.25},{y - r * 0.4} L{x - r * 0.25},{y + r * 0.4} M{x - r * 0.2},{y} L{x + r * 0.3},{y - r * 0.4} "
           f"M{x - r * 0.1},{y - r * 0.08} L{x + r * 0.3},{y + r * 0.4}", stroke=dark, width=r * 0.13, cap="round", detail=True)


def coins_rain(c, p):
    for (x, y, r) in ((110, 180, 26), (560, 140, 30), (520, 330, 22), (90, 420, 20), (150, 600, 24)):
        coin(c, p, x, y, r)


def crystal_ball(c, p):
    c.path("M240,890 L266,830 L394,830 L420,890 Z", fill=BRASS_DARK)
    c.rect(250, 822, 160, 22, r=11, fill=BRASS)
    c.circle(330, 740, 96, fill=c.radial([(0, "#FFFFFF"), (0.3, "#E6D2FF"), (0.75, "#B77CF0"), (1, "#5A3A8A")], cx=0.38, cy=0.35))
    c.ellipse(300, 700, 30, 19, fill="#FFFFFF", opacity=0.55, detail=True)
    for (x, y) in ((360, 770), (300, 780), (350, 712)):
        c.circle(x, y, 5, fill="#FFFFFF", opacity=0.8, detail=True)


def sash(c, p):
    col = "#B77CF0"
    c.polygon([(140, 660), (200, 640), (520, 880), (440, 884)], fill=col)
    c.polygon([(150, 662), (170, 656), (490, 884), (466, 884)], fill=tint(col, 0.4), opacity=0.6, detail=True)
    c.circle(390, 800, 30, fill=BRASS)
    c.circle(390, 800, 18, fill=BRASS_LIGHT, detail=True)


def palette_brush(c, p):
    c.path("M80,760 C80,660 220,640 270,700 C300,740 260,760 240,770 C220,780 240,820 200,840 C140,870 80,840 80,760 Z", fill="#E6C9A0")
    for (x, y, col) in ((120, 730, "#EE6A86"), (160, 700, "#3CCFE0"), (205, 705, "#F4B63F"), (120, 790, "#7BE0AE")):
        c.circle(x, y, 16, fill=col)
    c.line(540, 860, 600, 560, "#8A5A3A", 12)
    c.path("M592,570 q8,-50 24,-60 q0,40 -8,64 Z", fill="#EE6A86")


def sparkles(c, p, colour="#FFF2B0"):
    for (x, y, r) in ((110, 130, 30), (560, 200, 24), (520, 520, 18), (100, 520, 20), (590, 640, 14)):
        c.path(f"M{x},{y - r} Q{x + r * 0.2},{y - r * 0.2} {x + r},{y} Q{x + r * 0.2},{y + r * 0.2} {x},{y + r} "
               f"Q{x - r * 0.2},{y + r * 0.2} {x - r},{y} Q{x - r * 0.2},{y - r * 0.2} {x},{y - r} Z", fill=colour)


def basket(c, p):
    c.circle(240, 700, 40, fill="#E8473F")
    c.circle(300, 690, 44, fill="#F4B63F")
    c.circle(360, 700, 40, fill="#7DBF6A")
    c.ellipse(420, 690, 36, 50, fill="#9B59B6")
    c.path("M300,650 q10,-40 40,-50", stroke="#4C9458", width=8)
    c.path("M180,720 L480,720 L440,880 L220,880 Z", fill="#B07A3A")
    for i in range(5):
        c.line(190 + i * 8, 740 + i * 28, 470 - i * 8, 740 + i * 28, "#8A5A2A", 5, detail=True)


def wheat(c, p):
    c.line(HX + 40, 486, HX + 190, 400, "#D9B45A", 5)
    for i in range(5):
        x, y = HX + 150 + i * 10, 420 - i * 6
        c.ellipse(x, y - 10, 6, 12, fill="#E8C46C")
        c.ellipse(x + 4, y + 6, 6, 12, fill="#E8C46C")


def book(c, p):
    c.rect(90, 690, 190, 150, r=8, fill="#7A2E3A")
    c.rect(96, 696, 178, 12, fill=BRASS, detail=True)
    c.rect(100, 720, 14, 110, fill=shade("#7A2E3A", 0.3), detail=True)
    c.rect(270, 700, 14, 136, fill=PAPER)


def mug(c, p):
    c.rect(460, 720, 100, 120, r=14, fill="#F3EEE4")
    c.path("M560,750 q40,0 40,30 q0,30 -40,30", stroke="#F3EEE4", width=12)
    c.rect(470, 760, 80, 30, fill="#3CCFE0", detail=True)
    for x in (485, 510, 535):
        c.path(f"M{x},700 q-12,-20 0,-40 q12,-20 0,-40", stroke="#FFFFFF", width=5, opacity=0.6)


def bars(c, p):
    for x in range(70, 620, 80):
        c.rect(x, 40, 24, 840, fill="#5A6272")
        c.rect(x + 4, 40, 6, 840, fill="#FFFFFF", opacity=0.25, detail=True)
    c.rect(40, 150, 580, 26, fill="#4A5262")
    c.rect(40, 760, 580, 26, fill="#4A5262")


def stripes(c, p):
    for i in range(7):
        c.rect(40, 660 + i * 36, 580, 16, fill=INK, opacity=0.75)


def rosary(c, p):
    for i in range(15):
        t = i / 14
        x = HX - 90 + t * 180
        y = 650 + 110 * (1 - (2 * t - 1) ** 2)
        c.circle(x, y, 8, fill=BRASS_LIGHT)
    c.rect(HX - 6, 770, 12, 70, fill=BRASS)
    c.rect(HX - 26, 790, 52, 12, fill=BRASS)


def bouquet(c, p):
    cols = ["#EE6A86", "#FFE08A", "#FF7F9A", "#B77CF0", "#FFFFFF"]
    c.polygon([(140, 880), (100, 720), (240, 720)], fill="#7DBF6A")
    for i, (x, y) in enumerate(((110, 700), (160, 670), (210, 700), (140, 730), (190, 735), (170, 700))):
        col = cols[i % 5]
        for k in range(5):
            a = math.radians(k * 72)
            c.circle(x + math.cos(a) * 14, y + math.sin(a) * 14, 12, fill=col)
        c.circle(x, y, 9, fill=BRASS_LIGHT)


def confetti(c, p):
    cols = ["#EE6A86", "#FFE08A", "#3CCFE0", "#7BE0AE", "#B77CF0"]
    for i in range(30):
        x = 60 + (i * 97) % 540
        y = 60 + (i * 61) % 300 + (i % 3) * 40
        with c.group(f"rotate({(i * 37) % 180} {x} {y})"):
            c.rect(x - 8, y - 4, 16, 8, fill=cols[i % 5])


def cracks(c, p):
    dark = INK
    for pts in (((40, 200), (120, 240), (110, 310), (180, 360)), ((620, 120), (560, 180), (580, 240), (500, 300), (520, 360)),
                ((40, 600), (90, 580), (130, 640))):
        c.polyline(list(pts), dark, 6, opacity=0.8)
    c.polyline([(80, 120), (200, 260), (300, 220), (440, 440), (560, 560)], "#FF5A5F", 12, opacity=0.9)
    c.polygon([(560, 600), (520, 540), (590, 530)], fill="#FF5A5F", opacity=0.9)


def stethoscope(c, p):
    c.path("M250,640 C230,760 300,800 330,800 C360,800 430,760 410,640", stroke="#4A5268", width=10)
    c.line(330, 800, 330, 830, "#4A5268", 10)
    c.circle(330, 846, 24, fill="#AEB6C4", stroke="#4A5268", width=6)


def badge(c, p, colour=None):
    col = colour or "#3C7FA8"
    c.rect(410, 730, 110, 70, r=8, fill=PAPER)
    c.rect(410, 730, 110, 22, r=8, fill=col)
    c.circle(440, 778, 12, fill=col, opacity=0.8, detail=True)
    c.line(462, 772, 505, 772, "#7A8AA6", 4, detail=True)
    c.line(462, 786, 495, 786, "#7A8AA6", 4, detail=True)
    c.line(465, 700, 465, 730, INK, 4)


def paper_plane(c, p):
    c.polygon([(470, 180), (600, 130), (540, 250)], fill=PAPER)
    c.polygon([(470, 180), (600, 130), (520, 200)], fill="#DCCFB8")
    c.path("M460,190 q-60,40 -120,10 q-60,-30 -110,20", stroke=PAPER, width=4, opacity=0.6)


def phone(c, p):
    hand(c, p, 486, 820, 40)
    c.rect(440, 680, 90, 160, r=16, fill=INK)
    c.rect(450, 694, 70, 130, r=8, fill=c.linear([(0, "#A6F2FA"), (1, "#3CCFE0")]))
    c.circle(470, 730, 10, fill="#FFFFFF", opacity=0.8, detail=True)
    c.rect(462, 760, 46, 8, r=4, fill="#FFFFFF", opacity=0.8, detail=True)


def medal(c, p):
    c.polygon([(400, 640), (430, 640), (450, 720), (420, 720)], fill="#3C7FA8")
    c.polygon([(470, 640), (440, 640), (420, 720), (450, 720)], fill="#E8473F")
    c.circle(435, 750, 34, fill=c.radial([(0, "#FFE08A"), (1, BRASS)], cx=0.4, cy=0.35), stroke=BRASS_DARK, width=4)
    c.polygon([(435, 728), (442, 745), (460, 746), (446, 757), (451, 775), (435, 765), (419, 775), (424, 757), (410, 746), (428, 745)],
              fill=BRASS_DARK, detail=True)


def pointer(c, p):
    c.line(100, 860, 200, 560, "#8A5A3A", 10)
    c.circle(200, 560, 8, fill=PAPER)
    hand(c, p, 140, 760, 32)


def rain_cloud(c, p):
    for dx, dy, r in ((0, 0, 40), (40, -14, 48), (86, 0, 38)):
        c.circle(470 + dx, 160 + dy, r, fill="#8E96A6")
    for i in range(5):
        c.line(470 + i * 22, 210, 460 + i * 22, 250, "#A6E4F5", 5)


def halo(c, p):
    c.ellipse(HX, 236, 120, 28, fill="none", stroke=BRASS_LIGHT, width=10)


def augment_arm(c, p):
    c.path("M500,660 L600,700 L600,880 L520,880 Z", fill="#AEB6C4")
    for y in (720, 770, 820):
        c.line(520, y, 596, y + 10, "#3CCFE0", 4, detail=True)
    c.circle(550, 690, 16, fill="#3CCFE0")


def dog(c, p):
    # The robot dog the kid wants: a small boxy pup with an antenna.
    with c.group("translate(-70,0)"):
        c.rect(430, 740, 130, 80, r=20, fill="#AEB6C4")
        c.rect(520, 690, 80, 70, r=18, fill="#C7CCD6")
        c.circle(560, 720, 8, fill="#3CCFE0", detail=True)
        c.circle(584, 720, 8, fill="#3CCFE0", detail=True)
        c.rect(450, 810, 20, 60, r=8, fill="#8E96A6")
        c.rect(520, 810, 20, 60, r=8, fill="#8E96A6")
        c.line(580, 690, 590, 650, "#8E96A6", 5)
        c.circle(590, 646, 8, fill="#EE6A86")
        c.path("M430,760 q-30,-10 -36,-40", stroke="#8E96A6", width=8)


ITEMS = {
    "megaphone": megaphone, "ladle": ladle, "wrench": wrench, "notepad": notepad, "camera": camera,
    "coin": coin, "coins_rain": coins_rain, "crystal_ball": crystal_ball, "sash": sash,
    "palette": palette_brush, "sparkles": sparkles, "basket": basket, "wheat": wheat, "book": book,
    "mug": mug, "bars": bars, "stripes": stripes, "rosary": rosary, "bouquet": bouquet,
    "confetti": confetti, "cracks": cracks, "stethoscope": stethoscope, "badge": badge,
    "paper_plane": paper_plane, "phone": phone, "medal": medal, "pointer": pointer,
    "rain_cloud": rain_cloud, "halo": halo, "augment_arm": augment_arm, "dog": dog,
}

# Items drawn before the bust (behind it) rather than over it.
BEHIND = {"coins_rain", "sparkles", "confetti", "cracks", "paper_plane", "rain_cloud"}
# Items drawn with the bust but behind it (a halo over the head).
BEHIND_BUST = {"halo"}
# Items drawn after everything, even over the head (bars of a cell).
FRONT = {"bars"}
