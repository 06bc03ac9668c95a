"""The named colours of content/scenes/STYLE.md, and small colour helpers."""

NIGHT = "#0E1424"
HARBOUR = "#17213A"
DUSK = "#22304A"
SLATE = "#2E3D5C"
LINE = "#3B4D70"
PAPER = "#F6EBD9"
PAPER_SHADE = "#E3D1B4"
INK = "#1E2233"
BRASS = "#C8A15A"
BRASS_LIGHT = "#F1D493"
BRASS_DARK = "#8C6A2E"
MOON = "#F3EEE4"
MIST = "#A9B4C8"
LAMP = "#FFAE3E"

FORCES = {
    "ex": ("#F4B63F", "#B07A16", "#FFE08A"),
    "an": ("#EE6A86", "#A8344F", "#FFB3C2"),
    "ai": ("#3CCFE0", "#1A8797", "#A6F2FA"),
    "misc": ("#9AA7BD", "#5E6B82", "#D5DCE8"),
}

# Law levels as the game counts them: -2 wokeopolis (Orchid) .. 2 fundamentalist (Oxblood).
LAW = {-2: "#B77CF0", -1: "#5FC79A", 0: "#9AA7BD", 1: "#D08A45", 2: "#9E3B4B"}

LEAF = "#5FD38D"
ALARM = "#FF5A5F"
PEWTER = "#9AA7BD"

BEACONS = ["#FFC757", "#5FE0EE", "#FF7F9A", "#7BE0AE"]

SILHOUETTE = "#26324C"


def _rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def _hex(rgb):
    return "#" + "".join(f"{max(0, min(255, round(c))):02X}" for c in rgb)


def mix(a, b, t):
    """The colour t of the way from a to b."""
    ra, rb = _rgb(a), _rgb(b)
    return _hex(tuple(x + (y - x) * t for x, y in zip(ra, rb)))


def shade(c, t):
    """Darker by t (0..1), towards Night rather than black, so shadows stay blue."""
    return mix(c, NIGHT, t)


def tint(c, t):
    """Lighter by t (0..1), towards white."""
    return mix(c, "#FFFFFF", t)
