"""The indicator board: force icons, effect icons (white, tinted by the board), the oracle,
the preview markers of a held response, the gauge, the law chip and the notification dot.

`pictures()` returns {path under content/scenes/art: svg text}.
"""

import glyphs
from palette import (ALARM, BRASS, BRASS_DARK, BRASS_LIGHT, DUSK, FORCES, INK, LAW, LEAF, LINE, NIGHT, PEWTER,
                     SLATE, shade, tint)
from svg import Canvas

ORACLE = "#9C7BFF"


def force_icon(force):
    """A brass-rimmed lamp token in the force's colour with its glyph (128 x 128)."""
    col, dark, light = FORCES[force]
    c = Canvas(128, 128)
    c.circle(64, 70, 58, fill=NIGHT, opacity=0.45)
    c.circle(64, 64, 60, fill=c.radial([(0, col, 0.35), (1, col, 0)]))
    c.circle(64, 64, 50, fill=INK)
    c.circle(64, 64, 46, fill=c.linear([(0, BRASS_LIGHT), (1, BRASS_DARK)]))
    c.circle(64, 64, 40, fill=c.radial([(0, tint(dark, 0.15)), (1, shade(dark, 0.45))], cy=0.35))
    with glyphs.place(c, 26, 26, 76):
        glyphs.FORCE_GLYPHS[force](c, col, shade(dark, 0.5), light)
    c.path("M30,44 A40,40 0 0 1 80,24", stroke="#FFFFFF", width=4, cap="round", opacity=0.35)
    return c.svg()


def _icon_disc(c):
    # A dark backing keeps the tinted glyph readable over any gauge or city colour.
    c.circle(48, 50, 44, fill=NIGHT, opacity=0.55)
    c.circle(48, 48, 44, fill=NIGHT, opacity=0.6)
    c.circle(48, 48, 40, fill="none", stroke="#FFFFFF", width=4)


def effect_icon(kind):
    """White glyphs on a dark disc (96 x 96); the board tints them per effect."""
    c = Canvas(96, 96)
    _icon_disc(c)
    with glyphs.place(c, 12, 12, 72):
        if kind == "inc":
            glyphs.chevrons(c, "#FFFFFF", up=True)
        elif kind == "dec":
            glyphs.chevrons(c, "#FFFFFF", up=False)
        elif kind == "freeze":
            glyphs.snowflake(c, "#FFFFFF")
        else:
            glyphs.shield(c, "#FFFFFF", mark=NIGHT)
    return c.svg()


def oracle(lit=True):
    """The oracle's crystal ball (128 x 128): violet and open-eyed while predictions run."""
    c = Canvas(128, 128)
    glow = ORACLE if lit else PEWTER
    if lit:
        c.circle(64, 58, 62, fill=c.radial([(0, glow, 0.6), (0.6, glow, 0.2), (1, glow, 0)]))
    # Stand.
    c.path("M30,112 L98,112 L88,92 L40,92 Z", fill=INK)
    c.path("M34,108 L94,108 L86,94 L42,94 Z", fill=c.linear([(0, BRASS_LIGHT), (1, BRASS_DARK)]))
    core = c.radial([(0, tint(glow, 0.7)), (0.5, glow), (1, shade(glow, 0.55))], cx=0.4, cy=0.35) if lit else \
        c.radial([(0, tint(SLATE, 0.35)), (1, shade(SLATE, 0.4))], cx=0.4, cy=0.35)
    c.circle(64, 58, 40, fill=INK)
    c.circle(64, 58, 36, fill=core)
    if lit:
        c.path("M38,58 Q64,36 90,58 Q64,80 38,58 Z", fill="#FFFFFF", opacity=0.95)
        c.circle(64, 58, 11, fill=shade(ORACLE, 0.4))
        c.circle(64, 58, 5, fill=NIGHT)
        c.circle(61, 55, 2.5, fill="#FFFFFF")
        for (x, y, r) in ((30, 20, 4), (100, 26, 3), (104, 80, 3.5), (22, 76, 3)):
            c.path(glyphs.star_path(x, y, r * 2, r * 0.7, 4), fill="#FFFFFF", opacity=0.9)
    else:
        c.path("M40,60 Q64,72 88,60", stroke=tint(PEWTER, 0.3), width=4, cap="round")
        for x in (48, 58, 70, 80):
            c.line(x, 64 + (3 if x in (58, 70) else 0), x - 2, 71, tint(PEWTER, 0.3), 3)
    c.ellipse(50, 42, 12, 7, fill="#FFFFFF", opacity=0.45 if lit else 0.2)
    return c.svg()


def preview(kind):
    """The marker over a force's icon while a response is held (64 x 64)."""
    c = Canvas(64, 64)
    col = {"up": LEAF, "down": ALARM, "unknown": PEWTER}[kind]
    c.circle(32, 35, 29, fill=NIGHT, opacity=0.5)
    c.circle(32, 32, 29, fill=INK)
    c.circle(32, 32, 26, fill=c.radial([(0, tint(col, 0.35)), (1, shade(col, 0.2))], cx=0.4, cy=0.35))
    with glyphs.place(c, 12, 12, 40):
        if kind == "unknown":
            # Moves, direction hidden: a double-headed arrow.
            c.polygon([(50, 6), (76, 34), (60, 34), (60, 66), (76, 66), (50, 94), (24, 66), (40, 66), (40, 34), (24, 34)],
                      fill="#FFFFFF")
        else:
            glyphs.arrow(c, "#FFFFFF", up=kind == "up")
    c.ellipse(25, 20, 8, 4, fill="#FFFFFF", opacity=0.4)
    return c.svg()


def gauge_frame():
    """The gauge's groove (300 x 40): the white fill sits inside at 6, 6, 288, 28."""
    c = Canvas(300, 40)
    c.rect(0, 0, 300, 40, r=20, fill=INK)
    c.rect(3, 3, 294, 34, r=17, fill=c.linear([(0, shade(SLATE, 0.45)), (1, SLATE)]))
    for x in (75, 150, 225):
        c.rect(x - 1.5, 8, 3, 24, r=1.5, fill=LINE)
    c.rect(1.5, 1.5, 297, 37, r=18.5, fill="none", stroke=BRASS, width=3)
    return c.svg()


def gauge_fill():
    """White, tinted by the force colour; stretched in width from its left edge (288 x 28)."""
    c = Canvas(288, 28)
    c.rect(0, 0, 288, 28, r=14, fill=c.linear([(0, "#FFFFFF"), (0.6, "#E8E8E8"), (1, "#B8B8B8")]))
    c.rect(10, 5, 268, 5, r=2.5, fill="#FFFFFF")
    return c.svg()


def law_chip():
    """The law chip under the board (240 x 64): a balance and the five levels as pips; the
    level in force is ringed by `law_ring.svg` over its pip."""
    c = Canvas(240, 64)
    c.rect(2, 6, 236, 56, r=28, fill=NIGHT, opacity=0.45)
    c.rect(2, 2, 236, 56, r=28, fill=c.linear([(0, tint(SLATE, 0.1)), (1, shade(SLATE, 0.2))]), stroke=BRASS, width=3)
    with glyphs.place(c, 14, 6, 48):
        glyphs.balance(c, BRASS_LIGHT, width=7)
    for i, level in enumerate((-2, -1, 0, 1, 2)):
        x = 90 + i * 32
        c.circle(x, 30, 11, fill=INK)
        c.circle(x, 30, 9, fill=LAW[level])
        c.circle(x - 3, 27, 3, fill="#FFFFFF", opacity=0.5)
    return c.svg()


def law_ring():
    c = Canvas(36, 36)
    c.circle(18, 18, 15, fill="none", stroke="#FFFFFF", width=4)
    c.circle(18, 18, 17.5, fill="none", stroke=INK, width=1.5, opacity=0.7)
    return c.svg()


def notify():
    """The notification dot (40 x 40), Alarm with a white ring."""
    c = Canvas(40, 40)
    c.circle(20, 22, 17, fill=NIGHT, opacity=0.5)
    c.circle(20, 20, 17, fill="#FFFFFF")
    c.circle(20, 20, 13, fill=c.radial([(0, tint(ALARM, 0.3)), (1, shade(ALARM, 0.15))], cx=0.4, cy=0.35))
    c.ellipse(16, 15, 5, 3, fill="#FFFFFF", opacity=0.6)
    return c.svg()


def board_panel():
    """The board's own panel (1000 x 160): Dusk, brass trim, separators between the forces."""
    c = Canvas(1000, 160)
    c.rect(4, 12, 992, 146, r=40, fill=NIGHT, opacity=0.45)
    c.rect(4, 4, 992, 146, r=40, fill=c.linear([(0, tint(DUSK, 0.06)), (1, shade(DUSK, 0.12))]), stroke=INK, width=6)
    c.rect(16, 16, 968, 122, r=28, fill="none", stroke=BRASS, width=3)
    c.rect(44, 20, 912, 5, r=2.5, fill="#FFFFFF", opacity=0.1)
    for i in range(1, 3):
        x = 20 + i * 320
        c.rect(x - 1.5, 30, 3, 96, r=1.5, fill=LINE)
    return c.svg()


def pictures():
    out = {}
    for force in ("ex", "an", "ai"):
        out[f"board/force_{force}.svg"] = force_icon(force)
    for kind in ("inc", "dec", "freeze", "safe"):
        out[f"board/effect_{kind}.svg"] = effect_icon(kind)
    out["board/oracle.svg"] = oracle(True)
    out["board/oracle_off.svg"] = oracle(False)
    for kind in ("up", "down", "unknown"):
        out[f"board/preview_{kind}.svg"] = preview(kind)
    out["board/gauge_frame.svg"] = gauge_frame()
    out["board/gauge_fill.svg"] = gauge_fill()
    out["board/law_chip.svg"] = law_chip()
    out["board/law_ring.svg"] = law_ring()
    out["board/notify.svg"] = notify()
    out["board/panel.svg"] = board_panel()
    return out
