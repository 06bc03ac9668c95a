"""The two machine characters, drawn in card-face coordinates: Ottie the robot (unit U-7)
and the Voice, the city's own operating system, seen as a watching lens."""

import math

from palette import BRASS, BRASS_LIGHT, FORCES, INK, PAPER, shade, tint

HX = 330

ROBOT_STYLES = {
    "default": dict(body="#9AA7BD", trim="#5E6B82", eye="#5FE0EE", bg=("#24506A", "factory")),
    "painted": dict(body="#EE6A86", trim="#F4B63F", eye="#FFE08A", bg=("#6A3A5A", "factory"), flowers=True),
    "upgraded": dict(body="#D5DCE8", trim="#C8A15A", eye="#A6F2FA", bg=("#1A3A5A", "grid"), upgraded=True),
}


def robot(c, style, closed_eyes=False):
    s = ROBOT_STYLES[style]
    body, trim, eye = s["body"], s["trim"], s["eye"]
    metal = c.linear([(0, tint(body, 0.35)), (1, shade(body, 0.3))])
    # Torso: a rounded barrel with a chest panel.
    c.rect(150, 640, 360, 300, r=70, fill=metal)
    c.rect(170, 650, 60, 220, r=30, fill="#FFFFFF", opacity=0.18, detail=True)
    c.rect(250, 700, 160, 110, r=18, fill=shade(body, 0.55))
    for i, col in enumerate(("#FF5A5F", "#FFE08A", "#7BE0AE")):
        c.circle(285 + i * 45, 735, 13, fill=col, detail=True)
    c.rect(275, 770, 110, 14, r=7, fill=eye, opacity=0.8, detail=True)
    c.rect(300, 580, 60, 80, fill=shade(body, 0.35))
    for y in (598, 622, 646):
        c.rect(292, y, 76, 10, r=5, fill=shade(body, 0.5))
    if s.get("upgraded"):
        for sx in (-1, 1):
            c.path(f"M{HX + sx * 180},{660} C{HX + sx * 260},{650} {HX + sx * 290},{720} {HX + sx * 280},{800} L{HX + sx * 170},{780} Z",
                   fill=trim)
        c.circle(HX, 755, 36, fill=c.radial([(0, "#FFFFFF"), (0.4, FORCES["ai"][2]), (1, FORCES["ai"][1])]))
    # Head.
    c.line(HX, 250, HX, 190, trim, 10)
    c.circle(HX, 180, 22, fill=c.radial([(0, "#FFFFFF"), (0.5, eye), (1, shade(eye, 0.3))]))
    if s.get("upgraded"):
        c.line(HX - 80, 270, HX - 110, 200, trim, 8)
        c.circle(HX - 110, 196, 14, fill=eye)
    c.rect(190, 250, 280, 330, r=70, fill=metal)
    c.rect(205, 262, 90, 140, r=40, fill="#FFFFFF", opacity=0.2, detail=True)
    for sx in (-1, 1):
        c.rect(HX + sx * 150 - 20, 360, 40, 110, r=16, fill=trim)
        c.circle(HX + sx * 150, 415, 10, fill=shade(trim, 0.4), detail=True)
    c.rect(220, 320, 220, 190, r=44, fill="#1E2A3C")
    if s.get("upgraded"):
        c.rect(214, 350, 232, 70, r=30, fill=c.linear([(0, tint(eye, 0.4)), (1, FORCES["ai"][1])], x2=1, y2=0), opacity=0.85)
    for sx in (-1, 1):
        x = HX + sx * 52
        if closed_eyes:
            c.path(f"M{x - 26},385 Q{x},405 {x + 26},385", stroke=eye, width=9, cap="round", detail=True)
            continue
        c.circle(x, 385, 36, fill=eye, opacity=0.3, detail=True)
        c.circle(x, 385, 26, fill=c.radial([(0, "#FFFFFF"), (0.45, eye), (1, shade(eye, 0.35))]), detail=True)
        c.circle(x - 8, 376, 7, fill="#FFFFFF", detail=True)
    c.path("M280,455 Q330,490 380,455", stroke=eye, width=9, cap="round", detail=True)
    if s.get("flowers"):
        for (x, y, col) in ((215, 700, "#FFE08A"), (440, 860, "#7BE0AE"), (420, 300, "#FFE08A"), (240, 540, "#A6F2FA"),
                            (470, 690, "#FFFFFF")):
            for k in range(5):
                a = math.radians(k * 72 + 18)
                c.circle(x + math.cos(a) * 15, y + math.sin(a) * 15, 12, fill=col, detail=True)
            c.circle(x, y, 9, fill="#F4B63F" if col != "#F4B63F" else "#EE6A86", detail=True)
        for i in range(4):
            c.rect(160, 820 + i * 22, 340, 8, fill=trim, opacity=0.8, detail=True)


VOICE_STYLES = {
    "default": dict(iris="#3CCFE0", dark="#1A8797", bg=("#12304A", "rings")),
    "glitch": dict(iris="#FF5A5F", dark="#8A2030", bg=("#2A1A3A", "rings"), glitch=True),
    "serene": dict(iris="#7BE0AE", dark="#2A7A5A", bg=("#2A4A5A", "rings"), serene=True),
}


def _lens(c, cx, cy, iris, dark, closed=False):
    c.circle(cx, cy, 170, fill=c.radial([(0, "#3A4A6A"), (1, "#141C30")]), stroke=BRASS, width=10)
    c.circle(cx, cy, 150, fill="none", stroke=shade(BRASS, 0.4), width=4)
    for i in range(24):
        a = math.radians(i * 15)
        c.line(cx + math.cos(a) * 156, cy + math.sin(a) * 156, cx + math.cos(a) * 166, cy + math.sin(a) * 166,
               BRASS_LIGHT, 4, opacity=0.8, detail=True)
    if closed:
        c.path(f"M{cx - 110},{cy} Q{cx},{cy + 70} {cx + 110},{cy}", stroke=iris, width=14, cap="round")
        for k in (-60, 0, 60):
            c.line(cx + k, cy + 34 - abs(k) * 0.2, cx + k * 1.2, cy + 64 - abs(k) * 0.2, iris, 8, opacity=0.8)
        return
    c.circle(cx, cy, 120, fill=c.radial([(0, "#FFFFFF"), (0.25, tint(iris, 0.4)), (0.7, iris), (1, dark)]))
    for i in range(16):
        a = math.radians(i * 22.5)
        c.line(cx + math.cos(a) * 60, cy + math.sin(a) * 60, cx + math.cos(a) * 110, cy + math.sin(a) * 110,
               dark, 5, opacity=0.6, detail=True)
    c.circle(cx, cy, 52, fill="#0E1424")
    c.circle(cx - 30, cy - 34, 20, fill="#FFFFFF", opacity=0.85)
    c.circle(cx + 26, cy + 24, 8, fill="#FFFFFF", opacity=0.6, detail=True)


def voice(c, style):
    s = VOICE_STYLES[style]
    cx, cy = HX, 420
    if s.get("serene"):
        for k in range(8):
            a = math.radians(k * 45 + 22.5)
            x, y = cx + math.cos(a) * 200, cy + math.sin(a) * 200
            c.ellipse(x, y, 50, 24, fill="#CFF6F0", opacity=0.7, detail=True)
        c.circle(cx, cy, 230, fill="none", stroke="#CFF6F0", width=6, opacity=0.6)
    # Orbit rings in front of and behind the lens.
    c.ellipse(cx, cy, 250, 70, fill="none", stroke=tint(s["iris"], 0.3), width=8, opacity=0.7)
    if s.get("glitch"):
        with c.group(f"translate(-18 0)"):
            _lens(c, cx, cy, "#3CCFE0", "#1A8797")
        with c.group(f"translate(18 6)", opacity=0.75):
            _lens(c, cx, cy, "#EE6A86", "#A8344F")
    _lens(c, cx, cy, s["iris"], s["dark"], closed=s.get("serene", False))
    c.path(f"M{cx - 250},{cy} A250,70 0 0 0 {cx + 250},{cy}", stroke=tint(s["iris"], 0.5), width=8)
    # The Voice speaks: a waveform under the lens.
    heights = [20, 44, 70, 52, 96, 130, 90, 120, 64, 40, 80, 30, 18]
    for i, h in enumerate(heights):
        x = 130 + i * 33
        if s.get("serene"):
            h = 16 + 10 * math.sin(i * 0.8)
        c.rect(x, 760 - h / 2, 18, h, r=9, fill=s["iris"], opacity=0.9)
    if s.get("glitch"):
        for (x, y, w, h, col) in ((60, 220, 220, 26, "#3CCFE0"), (380, 300, 240, 18, "#EE6A86"), (120, 560, 300, 22, "#FFFFFF"),
                                  (420, 620, 160, 30, "#3CCFE0"), (60, 680, 140, 14, "#EE6A86"), (250, 160, 200, 12, "#FFFFFF")):
            c.rect(x, y, w, h, fill=col, opacity=0.7)
        for (x, y) in ((90, 120), (520, 480), (160, 820), (560, 180)):
            c.rect(x, y, 40, 40, fill="#FF5A5F", opacity=0.8)
            c.rect(x + 10, y + 10, 20, 20, fill="#0E1424", detail=True)
