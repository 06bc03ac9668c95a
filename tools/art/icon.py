"""The game's desktop icon: the card back's emblem on a card tilted towards a corner, with the
four beacons' colours at its corners, on a Night tile. Square 256 x 256 (packaging/kelo.svg)."""

from card import emblem
from palette import BEACONS, BRASS, BRASS_DARK, DUSK, HARBOUR, INK, NIGHT, SLATE
from svg import Canvas

SIZE = 256


def icon():
    c = Canvas(SIZE, SIZE)
    c.rect(8, 8, 240, 240, r=44, fill=c.linear([(0, HARBOUR), (1, NIGHT)]))
    c.rect(8, 8, 240, 240, r=44, stroke=SLATE, width=4)
    # The beacons, one per corner, in the order of the answers: upper left first, clockwise.
    for (x, y), colour in zip(((50, 50), (206, 50), (206, 206), (50, 206)), BEACONS):
        c.circle(x, y, 17, fill=c.radial([(0, "#FFFFFF"), (0.35, colour), (1, colour, 0)]))
    # The card, pulled a little towards its upper right answer.
    with c.group("translate(128,128) rotate(12) translate(-128,-128)"):
        c.rect(72, 40, 112, 172, r=14, fill=c.linear([(0, DUSK), (1, NIGHT)]))
        c.rect(80, 48, 96, 156, r=9, stroke=BRASS_DARK, width=2)
        emblem(c, 128, 126, 36)
        c.rect(72, 40, 112, 172, r=14, stroke=BRASS, width=5)
        c.rect(72, 40, 112, 172, r=14, stroke=INK, width=1.5, opacity=0.6)
    return c.svg()
