"""The button bar and the menu: bar icons (white, tinted active / default by the bar), the
play button, the bar's background, the menu, language, restart and debug panels, slider,
toggle, text field, close button and tabs.

`pictures()` returns {path under content/scenes/art: svg text}.
"""

import glyphs
from palette import (ALARM, BRASS, BRASS_DARK, BRASS_LIGHT, DUSK, INK, LAMP, LEAF, LINE, MIST, MOON, NIGHT,
                     PAPER, SLATE, shade, tint)
from svg import Canvas

WHITE = "#FFFFFF"


# Bar icons ------------------------------------------------------------------------------------

def bar_icon(kind):
    """A white glyph on transparent (120 x 120), tinted by the bar."""
    c = Canvas(120, 120)
    with glyphs.place(c, 10, 10, 100):
        if kind == "roadmap":
            # A winding road between two milestone pins.
            c.path("M22,84 C40,84 34,60 52,58 C70,56 66,34 82,30", stroke=WHITE, width=9, cap="round")
            c.circle(22, 84, 9, fill=WHITE)
            c.path("M82,40 C72,28 72,14 82,12 C92,14 92,28 82,40 Z", fill=WHITE)
            c.circle(82, 22, 4, fill=NIGHT)
            c.circle(52, 58, 6, fill=WHITE)
        elif kind == "achievement":
            c.polygon([(34, 12), (48, 12), (56, 40), (42, 44)], fill=WHITE, opacity=0.75)
            c.polygon([(66, 12), (52, 12), (44, 40), (58, 44)], fill=WHITE)
            c.circle(50, 64, 26, fill=WHITE)
            c.path(glyphs.star_path(50, 64, 15, 7), fill=NIGHT, opacity=0.6)
        elif kind == "law":
            glyphs.balance(c, WHITE, width=8)
        elif kind == "menu":
            for y in (30, 50, 70):
                c.rect(22, y - 6, 56, 12, r=6, fill=WHITE)
    return c.svg()


def bar_play():
    """The play button (200 x 200): a Lamp coin holding a card, full colour."""
    c = Canvas(200, 200)
    c.circle(100, 110, 88, fill=NIGHT, opacity=0.45)
    c.circle(100, 100, 90, fill=INK)
    c.circle(100, 100, 86, fill=c.linear([(0, BRASS_LIGHT), (1, BRASS_DARK)]))
    c.circle(100, 100, 74, fill=c.linear([(0, "#FFC466"), (1, "#F29A2E")]))
    c.path("M44,72 A62,62 0 0 1 140,42", stroke=WHITE, width=8, cap="round", opacity=0.35)
    with c.group("rotate(-8 100 100)"):
        c.rect(70, 52, 64, 96, r=10, fill=NIGHT, opacity=0.35)
        c.rect(66, 46, 64, 96, r=10, fill=PAPER, stroke=INK, width=5)
        c.rect(74, 54, 48, 62, r=6, fill=DUSK)
        c.circle(98, 80, 12, fill=LAMP)
        c.rect(78, 124, 40, 8, r=4, fill=BRASS)
    return c.svg()


def bar_background():
    """The bar (1080 x 200): Dusk with a Line top edge and a raised cradle for the play button."""
    c = Canvas(1080, 200)
    cradle = "M0,40 H420 C450,40 452,8 540,8 C628,8 630,40 660,40 H1080 V200 H0 Z"
    c.path(cradle, fill=c.linear([(0, tint(DUSK, 0.06)), (1, shade(DUSK, 0.25))]))
    c.path("M0,40 H420 C450,40 452,8 540,8 C628,8 630,40 660,40 H1080", stroke=LINE, width=3)
    c.path("M0,44 H418 C448,44 452,14 540,14 C628,14 632,44 662,44 H1080", stroke=WHITE, width=2, opacity=0.08)
    return c.svg()


def bar_highlight():
    """Under the active tab (180 x 120): a white glow and a bar, tinted Lamp by the scene."""
    c = Canvas(180, 120)
    c.ellipse(90, 70, 86, 50, fill=c.radial([(0, WHITE, 0.28), (1, WHITE, 0)]))
    c.rect(50, 108, 80, 8, r=4, fill=WHITE)
    return c.svg()


# Panels ---------------------------------------------------------------------------------------

def _panel(c, w, h, accent):
    c.rect(4, 14, w - 8, h - 18, r=40, fill=NIGHT, opacity=0.45)
    c.rect(4, 4, w - 8, h - 18, r=40, fill=DUSK, stroke=INK, width=6)
    c.rect(20, 20, w - 40, h - 50, r=28, fill="none", stroke=BRASS, width=4)
    c.rect(60, 32, w - 120, 10, r=5, fill=accent)
    c.rect(60, 32, w - 120, 4, r=2, fill=WHITE, opacity=0.35)
    for (x, y) in ((20, 20), (w - 20, 20), (w - 20, h - 30), (20, h - 30)):
        c.circle(x, y, 11, fill=BRASS, stroke=INK, width=4)


def menu_panel():
    c = Canvas(900, 1400)
    _panel(c, 900, 1400, LAMP)
    return c.svg()


def flag(c, code, x, y, w, h):
    """A flag as plain shapes in the rectangle, with an ink edge."""
    if code == "it":
        for k, col in enumerate(("#2F9E5A", "#F6F1E6", "#D8343F")):
            c.rect(x + k * w / 3, y, w / 3 + 0.5, h, fill=col)
    elif code == "es":
        c.rect(x, y, w, h, fill="#C8243A")
        c.rect(x, y + h / 4, w, h / 2, fill="#F6C232")
    else:
        # Blue field with the white and red saltires and cross.
        c.rect(x, y, w, h, fill="#1E3A8A")
        # The diagonals as bands that stay inside the field.
        for d, col in ((w * 0.12, "#F6F1E6"), (w * 0.045, "#C8243A")):
            e = d * h / w
            c.polygon([(x, y), (x + d, y), (x + w, y + h - e), (x + w, y + h), (x + w - d, y + h), (x, y + e)], fill=col)
            c.polygon([(x + w, y), (x + w - d, y), (x, y + h - e), (x, y + h), (x + d, y + h), (x + w, y + e)], fill=col)
        c.rect(x + w / 2 - h * 0.17, y, h * 0.34, h, fill="#F6F1E6")
        c.rect(x, y + h / 2 - h * 0.17, w, h * 0.34, fill="#F6F1E6")
        c.rect(x + w / 2 - h * 0.1, y, h * 0.2, h, fill="#C8243A")
        c.rect(x, y + h / 2 - h * 0.1, w, h * 0.2, fill="#C8243A")
    c.rect(x, y, w, h, r=4, fill="none", stroke=INK, width=4)
    c.rect(x + 3, y + 3, w - 6, h * 0.25, r=2, fill=WHITE, opacity=0.18)


LANGUAGE_ROWS = ("it", "en", "es")


def language_panel():
    """900 x 1000; rows of 780 x 150 at x 60, y 230 + 180 i (it, en, es), flag 150 x 100 at the left."""
    c = Canvas(900, 1000)
    _panel(c, 900, 1000, tint(LAMP, 0.2))
    for i, code in enumerate(LANGUAGE_ROWS):
        y = 230 + 180 * i
        c.rect(60, y + 8, 780, 150, r=24, fill=NIGHT, opacity=0.45)
        c.rect(60, y, 780, 150, r=24, fill=c.linear([(0, tint(SLATE, 0.08)), (1, shade(SLATE, 0.12))]), stroke=LINE, width=3)
        flag(c, code, 100, y + 25, 150, 100)
    return c.svg()


def flag_file(code):
    c = Canvas(150, 100)
    flag(c, code, 2, 2, 146, 96)
    return c.svg()


def restart_panel():
    """900 x 760: an Alarm accent and the restart sign (a circle arrow) centred at 450, 126."""
    c = Canvas(900, 760)
    _panel(c, 900, 760, ALARM)
    c.circle(450, 126, 62, fill=shade(ALARM, 0.55))
    c.path("M450,84 A42,42 0 1 1 410,114", stroke=tint(ALARM, 0.3), width=13, cap="round")
    c.polygon([(448, 62), (478, 84), (448, 106)], fill=tint(ALARM, 0.3))
    return c.svg()


def debug_panel():
    """1000 x 1700: a darker console panel; input field row at the top, a scrolling report below."""
    c = Canvas(1000, 1700)
    c.rect(4, 14, 992, 1682, r=40, fill=NIGHT, opacity=0.45)
    c.rect(4, 4, 992, 1682, r=40, fill="#101826", stroke=INK, width=6)
    c.rect(20, 20, 960, 1650, r=28, fill="none", stroke="#3CCFE0", width=3, opacity=0.7)
    c.rect(40, 220, 920, 1420, r=20, fill="#0A101C", stroke=LINE, width=3)
    for y in range(250, 1620, 48):
        c.rect(60, y, 880, 2, fill="#3CCFE0", opacity=0.05)
    return c.svg()


def slider_track():
    """700 x 40; the filled part is the same track tinted Lamp, stretched from the left."""
    c = Canvas(700, 40)
    c.rect(0, 4, 700, 32, r=16, fill=INK)
    c.rect(3, 7, 694, 26, r=13, fill=c.linear([(0, shade(SLATE, 0.5)), (1, SLATE)]))
    c.rect(14, 10, 672, 4, r=2, fill=NIGHT, opacity=0.5)
    return c.svg()


def slider_fill():
    c = Canvas(700, 40)
    c.rect(3, 7, 694, 26, r=13, fill=c.linear([(0, WHITE), (1, "#CCCCCC")]))
    return c.svg()


def slider_handle():
    c = Canvas(80, 80)
    c.circle(40, 46, 34, fill=NIGHT, opacity=0.45)
    c.circle(40, 40, 34, fill=INK)
    c.circle(40, 40, 30, fill=c.linear([(0, "#FFF6E6"), (1, PAPER)]))
    c.circle(40, 40, 18, fill=c.radial([(0, "#FFE6B0"), (1, LAMP)], cx=0.4, cy=0.35), stroke=BRASS, width=3)
    c.ellipse(32, 28, 9, 5, fill=WHITE, opacity=0.7)
    return c.svg()


def toggle(on):
    c = Canvas(140, 80)
    c.rect(4, 10, 132, 66, r=33, fill=NIGHT, opacity=0.45)
    c.rect(4, 4, 132, 66, r=33, fill=(LEAF if on else shade(SLATE, 0.3)), stroke=INK, width=4)
    c.rect(20, 10, 100, 10, r=5, fill=WHITE, opacity=0.2)
    x = 100 if on else 40
    c.circle(x, 40, 26, fill=NIGHT, opacity=0.35)
    c.circle(x, 37, 26, fill=c.linear([(0, "#FFFFFF"), (1, PAPER)]), stroke=INK, width=3)
    if on:
        c.polyline([(30, 38), (40, 48), (56, 28)], WHITE, 7)
    else:
        c.circle(100, 37, 12, fill="none", stroke=MIST, width=5)
    return c.svg()


def input_field():
    c = Canvas(780, 110)
    c.rect(2, 8, 776, 100, r=24, fill=NIGHT, opacity=0.45)
    c.rect(2, 2, 776, 100, r=24, fill="#0A101C", stroke=BRASS, width=3)
    c.rect(12, 10, 756, 10, r=5, fill=NIGHT, opacity=0.8)
    c.rect(24, 28, 6, 48, r=3, fill=LAMP)
    return c.svg()


def close_button():
    c = Canvas(100, 100)
    c.circle(50, 56, 44, fill=NIGHT, opacity=0.45)
    c.circle(50, 50, 44, fill=INK)
    c.circle(50, 50, 40, fill=c.linear([(0, tint(SLATE, 0.2)), (1, shade(SLATE, 0.2))]), stroke=BRASS, width=3)
    c.line(34, 34, 66, 66, MOON, 9)
    c.line(66, 34, 34, 66, MOON, 9)
    return c.svg()


def tab(active):
    c = Canvas(400, 90)
    if active:
        c.path("M0,90 V28 A28,28 0 0 1 28,0 H372 A28,28 0 0 1 400,28 V90 Z", fill=c.linear([(0, tint(DUSK, 0.15)), (1, DUSK)]))
        c.path("M2,90 V28 A26,26 0 0 1 28,2 H372 A26,26 0 0 1 398,28 V90", stroke=BRASS, width=3)
        c.rect(120, 8, 160, 6, r=3, fill=LAMP)
    else:
        c.path("M6,90 V34 A24,24 0 0 1 30,10 H370 A24,24 0 0 1 394,34 V90 Z", fill=shade(SLATE, 0.15))
        c.path("M8,90 V34 A22,22 0 0 1 30,12 H370 A22,22 0 0 1 392,34 V90", stroke=LINE, width=3)
        c.rect(6, 84, 388, 6, fill=NIGHT, opacity=0.35)
    return c.svg()


def menu_row():
    """780 x 110: a menu entry with its chevron at the right."""
    c = Canvas(780, 110)
    c.rect(2, 8, 776, 100, r=24, fill=NIGHT, opacity=0.45)
    c.rect(2, 2, 776, 100, r=24, fill=c.linear([(0, tint(SLATE, 0.08)), (1, shade(SLATE, 0.12))]), stroke=LINE, width=3)
    c.rect(24, 6, 732, 4, r=2, fill=WHITE, opacity=0.12)
    c.polyline([(722, 34), (740, 52), (722, 70)], BRASS, 6)
    return c.svg()


def dot():
    """A page dot (32 x 32), white: tinted Lamp for the shown page, Line for the others."""
    c = Canvas(32, 32)
    c.circle(16, 16, 12, fill=WHITE)
    return c.svg()


def pictures():
    out = {}
    for kind in ("roadmap", "achievement", "law", "menu"):
        out[f"ui/bar_{kind}.svg"] = bar_icon(kind)
    out["ui/bar_play.svg"] = bar_play()
    out["ui/bar_bg.svg"] = bar_background()
    out["ui/bar_highlight.svg"] = bar_highlight()
    out["ui/menu_panel.svg"] = menu_panel()
    out["ui/menu_row.svg"] = menu_row()
    out["ui/language_panel.svg"] = language_panel()
    for code in LANGUAGE_ROWS:
        out[f"ui/flag_{code}.svg"] = flag_file(code)
    out["ui/restart_panel.svg"] = restart_panel()
    out["ui/debug_panel.svg"] = debug_panel()
    out["ui/slider_track.svg"] = slider_track()
    out["ui/slider_fill.svg"] = slider_fill()
    out["ui/slider_handle.svg"] = slider_handle()
    out["ui/toggle_on.svg"] = toggle(True)
    out["ui/toggle_off.svg"] = toggle(False)
    out["ui/input_field.svg"] = input_field()
    out["ui/close.svg"] = close_button()
    out["ui/dot.svg"] = dot()
    out["ui/tab_active.svg"] = tab(True)
    out["ui/tab_default.svg"] = tab(False)
    return out


