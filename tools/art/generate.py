#!/usr/bin/env python3
"""Rewrites the game's generated art under content/scenes/art/ and the developer contact
sheets content/scenes/art_sheet*.json.

    python3 tools/art/generate.py

Deterministic: the same sources give byte-identical files. Every character and style of
content/db/characters.json gets a card face, and every character a silhouette and a death
picture; a character without a drawing here is an error, so new characters are not missed.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)

import attributes  # noqa: E402
import backdrops  # noqa: E402
import board_art  # noqa: E402
import card  # noqa: E402
import city_art  # noqa: E402
import events  # noqa: E402
import icon  # noqa: E402
import machines  # noqa: E402
import menu_art  # noqa: E402
import mockups  # noqa: E402
import people  # noqa: E402
import progress_art  # noqa: E402
import sheets  # noqa: E402
import ui_art  # noqa: E402
from characters import CHARACTERS, style_params  # noqa: E402
from palette import DUSK, SILHOUETTE, BRASS, INK, FORCES, NIGHT, shade, tint  # noqa: E402
from svg import Canvas, circle_path, rounded_rect_path  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
CONTENT = os.path.join(ROOT, "content")
ART = os.path.join(CONTENT, "scenes", "art")


def write(relative, text):
    path = os.path.join(ART, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def seed_of(name):
    return sum((i + 1) * ord(ch) for i, ch in enumerate(name))


# What each kind of character draws: (force, backdrop(c), figure(c), silhouette figure(c)).

def person_parts(name, style, death=False):
    params, items, (base, motif) = style_params(name, style)
    if death:
        params.update(eyes="closed", mouth="flat", brows="neutral")
        items = [i for i in items if i not in attributes.BEHIND and i not in attributes.FRONT]
    p = people.person(**params)

    def backdrop(c):
        backdrops.draw(c, base, motif, seed_of(name + style))

    def figure(c):
        # Scene attributes (sparkles, bars) are placed in the window; the bust and what it
        # holds are drawn large, standing on the window's lower edge, so the face reads at
        # a glance on a phone.
        for item in items:
            if item in attributes.BEHIND:
                attributes.ITEMS[item](c, p)
        with c.group("translate(330,884) scale(1.2) translate(-330,-884)"):
            for item in items:
                if item in attributes.BEHIND_BUST:
                    attributes.ITEMS[item](c, p)
            people.draw(c, p)
            for item in items:
                if item not in attributes.BEHIND and item not in attributes.FRONT and item not in attributes.BEHIND_BUST:
                    attributes.ITEMS[item](c, p)
        for item in items:
            if item in attributes.FRONT:
                attributes.ITEMS[item](c, p)

    return CHARACTERS[name]["force"], base, backdrop, figure


def robot_parts(style, death=False):
    base, motif = machines.ROBOT_STYLES[style]["bg"]
    return ("ai", base, lambda c: backdrops.draw(c, base, motif, seed_of("robot" + style)),
            lambda c: machines.robot(c, style, closed_eyes=death))


def voice_parts(style, death=False):
    base, motif = machines.VOICE_STYLES[style]["bg"]
    return ("ai", base, lambda c: backdrops.draw(c, base, motif, seed_of("voice" + style)),
            lambda c: machines.voice(c, "serene" if death else style))


def event_parts(name):
    force, bg, sym = events.EVENTS[name]
    return force, DUSK, bg, sym


def parts(name, style, death=False):
    if name in CHARACTERS:
        return person_parts(name, style, death)
    if name == "robot":
        return robot_parts(style, death)
    if name == "voice":
        return voice_parts(style, death)
    if name in events.EVENTS:
        return event_parts(name)
    raise SystemExit(f"no drawing for character '{name}': add it to tools/art")


def styles_of(name):
    if name in CHARACTERS:
        return list(CHARACTERS[name]["styles"])
    if name == "robot":
        return list(machines.ROBOT_STYLES)
    if name == "voice":
        return list(machines.VOICE_STYLES)
    return ["default"]


def silhouette(name):
    c = Canvas(400, 400, silhouette=SILHOUETTE)
    _, _, _, figure = parts(name, "default")
    if name in events.EVENTS:
        with c.group("translate(200,200) scale(0.5) translate(-330,-460)"):
            figure(c)
    else:
        with c.group("translate(200,225) scale(0.52) translate(-330,-500)"):
            figure(c)
    return c.svg()


def death(name):
    """A round medallion of the character's fate, on the panel's Dusk."""
    force, base, backdrop, figure = parts(name, "default", death=True)
    col, dark, light = FORCES[force]
    c = Canvas(800, 800)
    c.circle(400, 400, 372, fill=c.radial([(0, tint(shade(base, 0.3), 0.1)), (0.7, shade(base, 0.55)), (1, NIGHT)], cy=0.4))
    if name in events.EVENTS:
        with c.group("translate(400,400) scale(1.3) translate(-330,-440)"):
            backdrop(c)
            figure(c)
    else:
        c.circle(400, 330, 250, fill=c.radial([(0, light, 0.55), (1, col, 0)]))
        for i in range(16):
            x = 120 + (i * 149) % 560
            y = 150 + (i * 233) % 520
            c.circle(x, y, 4 + i % 3 * 2, fill=light, opacity=0.75)
        with c.group("translate(400,330) scale(1.2) translate(-330,-400)"):
            figure(c)
    c.path("M0,0 H800 V800 H0 Z " + circle_path(400, 400, 372), fill=DUSK, evenodd=True)
    c.circle(400, 400, 372, fill="none", stroke=BRASS, width=12)
    c.circle(400, 400, 386, fill="none", stroke=INK, width=6)
    c.circle(400, 400, 356, fill="none", stroke="#FFFFFF", width=3, opacity=0.2)
    return c.svg()


def main():
    with open(os.path.join(CONTENT, "db", "characters.json"), encoding="utf-8") as f:
        db = json.load(f)["characters"]
    faces = []
    for entry in db:
        name = entry["name"]
        for style in entry["styles"]:
            if style not in styles_of(name):
                raise SystemExit(f"no drawing for style '{style}' of '{name}': add it to tools/art")
            force, _, backdrop, figure = parts(name, style)
            write(f"characters/{name}/{style}.svg", card.face(backdrop, figure, force))
            faces.append(f"characters/{name}/{style}.svg")
        write(f"characters/{name}/silhouette.svg", silhouette(name))
        write(f"characters/{name}/death.svg", death(name))
    write("card/frame.svg", card.frame())
    write("card/back.svg", card.back())
    with open(os.path.join(ROOT, "packaging", "kelo.svg"), "w", encoding="utf-8", newline="\n") as f:
        f.write(icon.icon())
    others = ui_art.write_all(write)
    with open(os.path.join(CONTENT, "db", "achievements.json"), encoding="utf-8") as f:
        achievement_ids = [a["id"] for a in json.load(f)["achievements"]]
    screens = {}
    screens.update(board_art.pictures())
    screens.update(city_art.pictures())
    screens.update(menu_art.pictures())
    screens.update(progress_art.pictures(achievement_ids))
    for path, text in screens.items():
        write(path, text)
    others += mockups.contact_sheets(screens)
    scenes = os.path.join(CONTENT, "scenes")
    sheets.write_all(scenes, db, others)
    mockups.write_all(scenes, db, achievement_ids)
    print(f"{len(faces)} card faces, {len(db)} characters, {len(screens)} screen pictures")


if __name__ == "__main__":
    main()
