"""What the player has achieved: the roadmap's milestones and mission marks, the fresh mark,
a badge for every achievement of content/db/achievements.json, the locked badge, the stamp
frame and its fresh overlay, and the character info panel.

`pictures(achievement_ids)` returns {path under content/scenes/art: svg text}; an
achievement without a drawing here stops the generator.
"""

import math

import glyphs
from palette import (ALARM, BRASS, BRASS_DARK, BRASS_LIGHT, DUSK, FORCES, INK, LAMP, LAW, LEAF, LINE, MIST,
                     NIGHT, PAPER, PAPER_SHADE, PEWTER, SLATE, shade, tint)
from svg import Canvas, circle_path

WHITE = "#FFFFFF"
GOLD, ROSE, CYAN = FORCES["ex"][0], FORCES["an"][0], FORCES["ai"][0]
# One colour per act, shared by its quiz and chapter badges: boot, boom, divide, awakening.
ACT = {0: CYAN, 1: GOLD, 2: ROSE, 3: "#B77CF0"}


# Roadmap ---------------------------------------------------------------------------------------

def milestone(state):
    """The act's node on the column (120 x 120): lit brass (reached), glowing Lamp (fresh),
    grey with a lock (not reached yet)."""
    c = Canvas(120, 120)
    if state == "fresh":
        c.circle(60, 60, 60, fill=c.radial([(0, LAMP, 0.7), (0.6, LAMP, 0.25), (1, LAMP, 0)]))
    c.circle(60, 64, 44, fill=NIGHT, opacity=0.5)
    c.circle(60, 60, 44, fill=INK)
    ring = c.linear([(0, BRASS_LIGHT), (1, BRASS_DARK)]) if state != "locked" else c.linear([(0, MIST), (1, shade(MIST, 0.4))])
    c.circle(60, 60, 40, fill=ring)
    core = {"reached": c.radial([(0, tint(DUSK, 0.3)), (1, shade(DUSK, 0.3))], cy=0.35),
            "fresh": c.radial([(0, "#FFF2D0"), (0.5, LAMP), (1, shade(LAMP, 0.3))], cx=0.4, cy=0.35),
            "locked": c.radial([(0, SLATE), (1, shade(SLATE, 0.4))])}[state]
    c.circle(60, 60, 30, fill=core)
    if state == "locked":
        c.path("M50,58 V50 A10,10 0 0 1 70,50 V58", stroke=tint(PEWTER, 0.3), width=5, cap="round")
        c.rect(45, 56, 30, 22, r=5, fill=tint(PEWTER, 0.3))
        c.circle(60, 66, 3.5, fill=SLATE)
    else:
        c.path(glyphs.star_path(60, 60, 17, 7), fill=LAMP if state == "reached" else WHITE)
    c.ellipse(48, 40, 10, 5, fill=WHITE, opacity=0.35)
    return c.svg()


def milestone_card(selected):
    """The milestone's header (820 x 120): Slate (or the selected teal) with a brass edge."""
    c = Canvas(820, 120)
    c.rect(2, 10, 816, 108, r=24, fill=NIGHT, opacity=0.45)
    # The roadmap's fixed header colours: selected #064043, unselected #172A31.
    fill = c.linear([(0, "#0A5A5C"), (1, "#064043")]) if selected else c.linear([(0, "#22383F"), (1, "#172A31")])
    c.rect(2, 2, 816, 108, r=24, fill=fill)
    c.rect(24, 6, 772, 4, r=2, fill=WHITE, opacity=0.14)
    return c.svg()


def milestone_card_plain():
    """The milestone's header (820 x 120) in white with a light fall-off, tinted by the scene
    with the header's colour of its state."""
    c = Canvas(820, 120)
    c.rect(2, 10, 816, 108, r=24, fill=NIGHT, opacity=0.45)
    c.rect(2, 2, 816, 108, r=24, fill=c.linear([(0, "#FFFFFF"), (1, "#D9D9D9")]))
    c.rect(24, 6, 772, 4, r=2, fill=WHITE, opacity=0.35)
    return c.svg()


def milestone_border():
    """White edge of the milestone header (820 x 120), tinted by its state."""
    c = Canvas(820, 120)
    c.rect(2, 2, 816, 108, r=24, fill="none", stroke=WHITE, width=4)
    return c.svg()


def element_row():
    """A mission or achievement element (820 x 140)."""
    c = Canvas(820, 140)
    c.rect(2, 6, 816, 132, r=20, fill=NIGHT, opacity=0.35)
    c.rect(2, 2, 816, 130, r=20, fill=shade(DUSK, 0.1), stroke=LINE, width=2)
    return c.svg()


def mission_mark(done):
    c = Canvas(64, 64)
    if done:
        c.circle(32, 34, 28, fill=NIGHT, opacity=0.4)
        c.circle(32, 32, 28, fill=c.radial([(0, tint(LEAF, 0.3)), (1, shade(LEAF, 0.25))], cx=0.4, cy=0.35))
        c.polyline([(18, 33), (28, 43), (46, 22)], WHITE, 7)
    else:
        c.circle(32, 32, 25, fill=shade(SLATE, 0.3), stroke=MIST, width=4)
        c.circle(32, 32, 6, fill=MIST)
    return c.svg()


def fresh_mark():
    """The beacon of fresh content (64 x 64): a Lamp star with a soft glow."""
    c = Canvas(64, 64)
    c.circle(32, 32, 32, fill=c.radial([(0, LAMP, 0.7), (1, LAMP, 0)]))
    c.path(glyphs.star_path(32, 33, 20, 9), fill=INK)
    c.path(glyphs.star_path(32, 31, 18, 8), fill=c.radial([(0, "#FFF2D0"), (1, LAMP)], cx=0.4, cy=0.35))
    return c.svg()


# Badges ----------------------------------------------------------------------------------------

def _medal(c, core, rim=None):
    rim = rim or BRASS
    c.circle(128, 136, 112, fill=NIGHT, opacity=0.45)
    # Ribbon tails behind the medal.
    c.polygon([(78, 190), (58, 250), (84, 238), (98, 256), (112, 204)], fill=shade(core, 0.25))
    c.polygon([(178, 190), (198, 250), (172, 238), (158, 256), (144, 204)], fill=shade(core, 0.1))
    c.circle(128, 124, 108, fill=INK)
    c.circle(128, 124, 103, fill=c.linear([(0, tint(rim, 0.45)), (1, shade(rim, 0.35))]))
    for k in range(24):
        a = math.radians(k * 15)
        c.circle(128 + math.cos(a) * 94, 124 + math.sin(a) * 94, 3, fill=shade(rim, 0.45), opacity=0.7)
    c.circle(128, 124, 84, fill=INK)
    c.circle(128, 124, 80, fill=c.radial([(0, tint(core, 0.25)), (0.7, core), (1, shade(core, 0.45))], cy=0.35))


def _gloss(c):
    c.path("M62,92 A72,72 0 0 1 150,50", stroke=WHITE, width=8, cap="round", opacity=0.3)


def _glyph(c):
    return glyphs.place(c, 56, 52, 144)


def _mortarboard(c, col):
    c.polygon([(50, 22), (92, 38), (50, 54), (8, 38)], fill=INK)
    c.polygon([(50, 18), (92, 34), (50, 50), (8, 34)], fill=col)
    c.path("M26,42 V58 C38,66 62,66 74,58 V42 L50,51 Z", fill=shade(col, 0.3))
    c.line(84, 36, 84, 60, LAMP, 3)
    c.circle(84, 62, 4, fill=LAMP)


def _pips(c, n, y=84, col=WHITE):
    for k in range(n):
        x = 50 + (k - (n - 1) / 2) * 14
        c.path(glyphs.star_path(x, y, 8, 3.4), fill=col)


def b_first_reboot(c):
    _medal(c, CYAN)
    with _glyph(c):
        c.path("M50,18 V48", stroke=WHITE, width=9, cap="round")
        c.path("M32,28 A28,28 0 1 0 68,28", stroke=WHITE, width=9, cap="round")
        c.circle(74, 74, 14, fill=LEAF, stroke=INK, width=3)
        c.path("M68,74 H80 M74,68 V80", stroke=WHITE, width=4, cap="round")


def b_founders(c):
    _medal(c, tint(DUSK, 0.2))
    with _glyph(c):
        c.rect(14, 80, 72, 8, r=2, fill=PAPER)
        c.polygon([(10, 26), (50, 8), (90, 26)], fill=PAPER)
        for k, f in enumerate(("ex", "an", "ai")):
            x = 24 + k * 26
            c.rect(x - 8, 28, 16, 52, fill=FORCES[f][0])
            c.rect(x - 10, 26, 20, 6, fill=FORCES[f][2])
            c.rect(x - 4, 32, 3, 44, fill=WHITE, opacity=0.35)


def b_welcome_back(c):
    _medal(c, LEAF)
    with _glyph(c):
        c.path("M70,24 A30,30 0 1 0 78,58", stroke=WHITE, width=9, cap="round")
        c.polygon([(60, 12), (82, 22), (66, 38)], fill=WHITE)
        c.polygon([(38, 50), (50, 40), (62, 50), (62, 64), (38, 64)], fill=INK)
        c.rect(46, 54, 8, 10, fill=LAMP)


def quiz(act):
    def draw(c):
        _medal(c, ACT[act])
        with _glyph(c):
            if act == 3:
                # Honorary degree: the diploma under the cap.
                c.rect(18, 54, 64, 22, r=11, fill=PAPER, stroke=INK, width=3)
                c.rect(46, 50, 8, 30, fill=ALARM)
            _mortarboard(c, NIGHT if act != 3 else INK)
            _pips(c, act + 1, y=88 if act != 3 else 90)
    return draw


def chapter(act):
    def draw(c):
        _medal(c, ACT[act], rim=BRASS_LIGHT)
        with _glyph(c):
            if act == 0:
                # Boot complete: a full loading bar with its tick.
                c.rect(8, 58, 84, 24, r=12, fill=INK)
                c.rect(13, 63, 74, 14, r=7, fill=LEAF)
                c.circle(50, 30, 20, fill=WHITE)
                c.polyline([(40, 30), (48, 38), (62, 22)], shade(CYAN, 0.4), 7)
            elif act == 1:
                # Full boom: a firework over a rising bar chart.
                for k, h in enumerate((18, 30, 44)):
                    c.rect(22 + k * 20, 84 - h, 14, h, r=3, fill=WHITE)
                for k in range(8):
                    a = math.radians(k * 45)
                    c.line(70 + math.cos(a) * 6, 24 + math.sin(a) * 6, 70 + math.cos(a) * 18, 24 + math.sin(a) * 18, LAMP, 4)
            elif act == 2:
                # Mender: a crack stitched shut.
                c.polyline([(50, 10), (40, 30), (58, 48), (42, 68), (50, 90)], INK, 8)
                for y in (22, 40, 58, 76):
                    c.line(32, y, 68, y + 6, WHITE, 5)
            else:
                # Final chapter: an open book with a star rising.
                c.path("M50,40 C38,32 22,32 12,36 V80 C22,76 38,76 50,84 Z", fill=PAPER)
                c.path("M50,40 C62,32 78,32 88,36 V80 C78,76 62,76 50,84 Z", fill=PAPER_SHADE)
                c.line(50, 40, 50, 84, INK, 3)
                c.path(glyphs.star_path(50, 20, 14, 6), fill=LAMP)
    return draw


def b_survivor(c):
    _medal(c, ROSE)
    with _glyph(c):
        c.polygon([(0, 60), (40, 60), (34, 92), (0, 92)], fill=INK)
        c.polygon([(100, 60), (60, 60), (66, 92), (100, 92)], fill=INK)
        c.path("M6,56 Q50,20 94,56", stroke=WHITE, width=7)
        c.line(6, 58, 94, 58, WHITE, 6)
        for x in (22, 36, 50, 64, 78):
            y = 56 - (1 - ((x - 50) / 44) ** 2) * 36 * 0.95
            c.line(x, y, x, 58, WHITE, 3)


def b_secret_ending(c):
    _medal(c, "#3A2A6A", rim="#B7A8FF")
    with _glyph(c):
        c.circle(30, 40, 20, fill=CYAN)
        c.circle(30, 40, 9, fill="#3A2A6A")
        c.rect(46, 36, 46, 10, r=3, fill=CYAN)
        c.rect(72, 46, 8, 14, fill=CYAN)
        c.rect(84, 46, 8, 10, fill=CYAN)
        for (x, y) in ((20, 70), (40, 80), (60, 72)):
            c.circle(x, y, 4, fill=tint(CYAN, 0.4))
        c.polyline([(20, 70), (40, 80), (60, 72), (80, 82)], tint(CYAN, 0.4), 3)


def b_red_button(c):
    _medal(c, "#2A2A36", rim=LAMP)
    with _glyph(c):
        for k in range(5):
            c.polygon([(4 + k * 20, 88), (14 + k * 20, 88), (24 + k * 20, 70), (14 + k * 20, 70)], fill=LAMP)
        c.ellipse(50, 62, 36, 14, fill=INK)
        c.ellipse(50, 50, 30, 14, fill=shade(ALARM, 0.3))
        c.rect(20, 40, 60, 12, fill=shade(ALARM, 0.3))
        c.ellipse(50, 40, 30, 14, fill=ALARM)
        c.ellipse(42, 36, 10, 4, fill=WHITE, opacity=0.6)
        c.polyline([(70, 10), (60, 22)], WHITE, 4)
        c.polyline([(84, 20), (70, 28)], WHITE, 4)


def b_lucky_six(c):
    _medal(c, LAMP)
    with _glyph(c):
        with c.group("rotate(-10 50 50)"):
            c.rect(18, 20, 64, 64, r=14, fill=INK)
            c.rect(18, 16, 64, 64, r=14, fill=PAPER)
            for (x, y) in ((36, 32), (64, 32), (36, 48), (64, 48), (36, 64), (64, 64)):
                c.circle(x, y, 6, fill=INK)
        c.path(glyphs.star_path(86, 14, 12, 4, 4), fill=WHITE)


def b_census(c):
    _medal(c, tint(PEWTER, 0.1))
    cols = [GOLD, ROSE, CYAN, "#7BE0AE"]
    with _glyph(c):
        for i in range(16):
            x, y = 17 + (i % 4) * 22, 16 + (i // 4) * 22
            col = cols[(i + i // 4) % 4]
            c.circle(x, y - 3, 6, fill=col)
            c.path(f"M{x - 9},{y + 9} A9,8 0 0 1 {x + 9},{y + 9} Z", fill=col)


def b_golden_age(c):
    _medal(c, ROSE, rim=BRASS_LIGHT)
    with _glyph(c):
        for k in range(12):
            a = math.radians(k * 30)
            c.line(50 + math.cos(a) * 32, 44 + math.sin(a) * 32, 50 + math.cos(a) * 44, 44 + math.sin(a) * 44, GOLD, 6)
        c.circle(50, 44, 28, fill=GOLD)
        with glyphs.place(c, 30, 26, 40):
            c.path("M50,86 C20,66 10,50 14,34 C18,20 38,16 50,32 C62,16 82,20 86,34 C90,50 80,66 50,86 Z", fill=ROSE)
        c.rect(20, 82, 60, 8, r=4, fill=WHITE, opacity=0.8)


def b_steady_hand(c):
    _medal(c, PEWTER)
    with _glyph(c):
        glyphs.balance(c, WHITE, width=7)
        c.circle(50, 20, 7, fill=LAMP)


def b_hive_mind(c):
    _medal(c, CYAN, rim=tint(CYAN, 0.3))
    with _glyph(c):
        for (x, y) in ((50, 50), (30, 38), (70, 38), (30, 62), (70, 62), (50, 26), (50, 74)):
            pts = [(x + math.cos(math.radians(a)) * 12, y + math.sin(math.radians(a)) * 12) for a in range(0, 360, 60)]
            c.polygon(pts, fill=WHITE if (x, y) == (50, 50) else tint(CYAN, 0.6), stroke=shade(CYAN, 0.5), width=2)
        c.circle(50, 50, 5, fill=shade(CYAN, 0.5))


def b_stone_age(c):
    _medal(c, "#3A3230", rim=PEWTER)
    with _glyph(c):
        c.circle(38, 26, 22, fill=c.radial([(0, LAMP, 0.6), (1, LAMP, 0)]))
        c.rect(30, 40, 16, 44, r=3, fill=PAPER)
        c.path("M38,40 C30,30 34,22 38,12 C42,22 46,30 38,40 Z", fill=LAMP)
        c.line(72, 30, 62, 86, "#8C6A4A", 7)
        c.polygon([(60, 20), (86, 18), (80, 42), (64, 40)], fill=PEWTER)


def b_phoenix(c):
    _medal(c, "#E0583A", rim=BRASS_LIGHT)
    with _glyph(c):
        c.path("M50,30 C36,10 12,14 6,28 C22,26 30,34 44,44 Z", fill=LAMP)
        c.path("M50,30 C64,10 88,14 94,28 C78,26 70,34 56,44 Z", fill=LAMP)
        c.path("M50,22 C58,30 58,52 50,66 C42,52 42,30 50,22 Z", fill="#FFE08A")
        c.circle(50, 22, 7, fill="#FFE08A")
        c.path("M40,66 C44,80 40,88 50,94 C60,88 56,80 60,66 Z", fill=ALARM)
        for x in (30, 70):
            c.path(f"M{x},92 C{x - 8},80 {x - 2},72 {x},64 C{x + 4},74 {x + 8},80 {x},92 Z", fill=ALARM)


def b_scholar(c):
    _medal(c, "#5A7A5A")
    with _glyph(c):
        for k, col in enumerate((ROSE, CYAN, GOLD)):
            y = 76 - k * 16
            c.rect(18 + k * 4, y, 60, 14, r=3, fill=col)
            c.rect(22 + k * 4, y + 3, 52, 2, fill=WHITE, opacity=0.6)
        c.path("M72,10 C86,18 86,34 70,44 L66,40 C72,30 72,20 72,10 Z", fill=PAPER)
        c.line(66, 40, 58, 50, INK, 3)


def b_weathervane(c):
    _medal(c, "#3A6A9A")
    with _glyph(c):
        c.line(50, 30, 50, 92, WHITE, 5)
        c.line(34, 78, 66, 78, WHITE, 4)
        c.polygon([(14, 30), (30, 20), (30, 26), (86, 26), (86, 34), (30, 34), (30, 40)], fill=WHITE)
        c.polygon([(70, 18), (86, 26), (86, 34), (70, 42)], fill=LAW[-2])
        c.circle(50, 30, 6, fill=LAMP)
        c.path("M20,60 A34,14 0 0 0 80,60", stroke=LAMP, width=4, cap="round")


def b_chaos(c):
    _medal(c, "#5A2A6A", rim=ALARM)
    with _glyph(c):
        c.path("M50,50 m-30,0 a30,30 0 1,0 60,0 a22,22 0 1,0 -44,0 a14,14 0 1,0 28,0", stroke="#B77CF0", width=5, cap="round")
        c.rect(8, 8, 28, 28, r=6, fill=PAPER)
        c.circle(16, 16, 3, fill=INK)
        c.circle(28, 28, 3, fill=INK)
        c.circle(16, 28, 3, fill=INK)
        c.circle(28, 16, 3, fill=INK)
        c.circle(80, 20, 12, fill=ALARM, stroke=INK, width=3)
        c.path("M70,92 C62,80 70,70 72,62 C78,72 86,80 80,92 Z", fill=LAMP)


BADGES = {
    "ach_first_reboot": b_first_reboot, "ach_founders_0": b_founders, "ach_welcome_back": b_welcome_back,
    "ach_quiz_0": quiz(0), "ach_chapter_0": chapter(0), "ach_quiz_1": quiz(1), "ach_chapter_1": chapter(1),
    "ach_quiz_2": quiz(2), "ach_chapter_2": chapter(2), "ach_survivor": b_survivor, "ach_quiz_3": quiz(3),
    "ach_chapter_3": chapter(3), "ach_secret_ending": b_secret_ending, "ach_red_button": b_red_button,
    "ach_lucky_six": b_lucky_six, "ach_census_0": b_census, "ach_golden_age_0": b_golden_age,
    "ach_steady_hand_0": b_steady_hand, "ach_edge_0": b_hive_mind, "ach_edge_1": b_stone_age, "ach_phoenix_0": b_phoenix,
    "ach_scholar_0": b_scholar, "ach_flipflop_0": b_weathervane, "ach_chaos_0": b_chaos,
}


def badge(achievement_id):
    c = Canvas(256, 256)
    BADGES[achievement_id](c)
    _gloss(c)
    return c.svg()


def locked_badge():
    c = Canvas(256, 256)
    c.circle(128, 132, 106, fill=NIGHT, opacity=0.45)
    c.circle(128, 124, 104, fill=shade(SLATE, 0.2), stroke=LINE, width=6)
    c.circle(128, 124, 80, fill="none", stroke=LINE, width=4)
    c.path("M104,118 V100 A24,24 0 0 1 152,100 V118", stroke=MIST, width=12, cap="round")
    c.rect(92, 112, 72, 56, r=12, fill=MIST)
    c.circle(128, 134, 9, fill=shade(SLATE, 0.2))
    c.rect(124, 138, 8, 18, r=3, fill=shade(SLATE, 0.2))
    return c.svg()


# Stamps and the info panel ---------------------------------------------------------------------

STAMP_W, STAMP_H = 240, 330
STAMP_WINDOW = (24, 24, 192, 282)


def _perforated(w, h, r=9, step=24):
    """A rectangle with round bites along its edges, as one evenodd path."""
    d = f"M0,0 H{w} V{h} H0 Z"
    for x in range(step // 2, w, step):
        d += " " + circle_path(x, 0, r) + " " + circle_path(x, h, r)
    for y in range(step // 2 + step, h - step // 2, step):
        d += " " + circle_path(0, y, r) + " " + circle_path(w, y, r)
    return d


def badge_row(border=False):
    """A badge row (1000 x 170); the border is a second, white image tinted by the row's state."""
    c = Canvas(1000, 170)
    if border:
        c.rect(3, 3, 994, 160, r=24, fill="none", stroke=WHITE, width=5)
        return c.svg()
    c.rect(2, 10, 996, 158, r=24, fill=NIGHT, opacity=0.45)
    c.rect(2, 2, 996, 160, r=24, fill=c.linear([(0, tint(SLATE, 0.06)), (1, shade(SLATE, 0.18))]))
    c.rect(24, 8, 952, 4, r=2, fill=WHITE, opacity=0.12)
    return c.svg()


def stamp_frame():
    """240 x 330, white (the scene tints it per state); the face shows in 24, 24, 192, 282."""
    c = Canvas(STAMP_W, STAMP_H)
    with c.group("translate(0,6)"):
        c.path(_perforated(STAMP_W, STAMP_H - 6), fill=NIGHT, opacity=0.35, evenodd=True)
    c.path(_perforated(STAMP_W, STAMP_H - 6), fill=c.linear([(0, WHITE), (1, "#E6E6E6")]), evenodd=True)
    x, y, w, h = STAMP_WINDOW
    c.rect(x - 4, y - 4, w + 8, h + 8 - 6, r=6, fill=NIGHT, opacity=0.6)
    c.rect(x, y, w, h - 6, r=4, fill=DUSK)
    return c.svg()


def stamp_fresh():
    """Over a fresh stamp (240 x 330): a Lamp rim and a star seal at the top right."""
    c = Canvas(STAMP_W, STAMP_H)
    c.rect(6, 6, STAMP_W - 12, STAMP_H - 18, r=10, fill="none", stroke=LAMP, width=6)
    c.circle(206, 34, 34, fill=c.radial([(0, LAMP, 0.7), (1, LAMP, 0)]))
    c.path(glyphs.star_path(206, 36, 26, 12, 8), fill=INK)
    c.path(glyphs.star_path(206, 34, 24, 11, 8), fill=c.radial([(0, "#FFF2D0"), (1, LAMP)], cx=0.4, cy=0.35))
    c.circle(206, 34, 8, fill=WHITE)
    return c.svg()


def info_panel():
    """900 x 1560: the character's panel; its border is tinted like the stamp by a second
    image, `info_border.svg`, of the same size."""
    c = Canvas(900, 1560)
    c.rect(4, 14, 892, 1542, r=40, fill=NIGHT, opacity=0.45)
    c.rect(4, 4, 892, 1542, r=40, fill=DUSK, stroke=INK, width=6)
    c.rect(60, 330, 780, 880, r=28, fill=shade(DUSK, 0.3))
    c.rect(60, 1230, 780, 4, r=2, fill=LINE)
    return c.svg()


def info_border():
    c = Canvas(900, 1560)
    c.rect(20, 20, 860, 1510, r=28, fill="none", stroke=WHITE, width=6)
    c.rect(60, 32, 780, 10, r=5, fill=WHITE)
    for (x, y) in ((20, 20), (880, 20), (880, 1530), (20, 1530)):
        c.circle(x, y, 12, fill=WHITE, stroke=INK, width=4)
    return c.svg()


def pictures(achievement_ids):
    out = {}
    for state in ("reached", "fresh", "locked"):
        name = "milestone" if state == "reached" else f"milestone_{state}"
        out[f"progress/{name}.svg"] = milestone(state)
    out["progress/milestone_card.svg"] = milestone_card(False)
    out["progress/milestone_card_selected.svg"] = milestone_card(True)
    out["progress/milestone_card_plain.svg"] = milestone_card_plain()
    out["progress/milestone_border.svg"] = milestone_border()
    out["progress/element_row.svg"] = element_row()
    out["progress/mission_done.svg"] = mission_mark(True)
    out["progress/mission_open.svg"] = mission_mark(False)
    out["progress/fresh_mark.svg"] = fresh_mark()
    for aid in achievement_ids:
        if aid not in BADGES:
            raise SystemExit(f"no badge for achievement '{aid}': add it to tools/art/progress_art.py")
        out[f"progress/badges/{aid}.svg"] = badge(aid)
    out["progress/badges/locked.svg"] = locked_badge()
    out["progress/badge_row.svg"] = badge_row()
    out["progress/badge_row_border.svg"] = badge_row(border=True)
    out["progress/stamp_frame.svg"] = stamp_frame()
    out["progress/stamp_fresh.svg"] = stamp_fresh()
    out["progress/info_panel.svg"] = info_panel()
    out["progress/info_border.svg"] = info_border()
    return out


