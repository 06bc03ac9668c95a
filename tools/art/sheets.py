"""Developer contact sheets: scenes that lay the art out in grids, to look at it in the game's
own renderer (`kelo --scene art_sheet_faces1 --screenshot sheet.png`). They are not shipped.

Each sheet is a 1080 x 1920 canvas; cells hold an image at its aspect and a caption.
"""

import json
import os

from palette import HARBOUR, MIST


def _camera():
    return {"name": "Main Camera", "transform": {"position": [0, 0, -10]},
            "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": HARBOUR}]}


def _rect(x, y, w, h):
    """A rect placed by its top-left corner in reference pixels (y down)."""
    return {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0.5, 0.5], "size": [w, h],
            "position": [x + w / 2, -(y + h / 2)]}


def _image(name, sprite, x, y, w, h, colour=None):
    comp = {"type": "Image", "preserveAspect": True, "raycastTarget": False}
    if sprite:
        comp["sprite"] = "scenes/art/" + sprite
    if colour:
        comp["color"] = colour
    return {"name": name, "rect": _rect(x, y, w, h), "components": [comp]}


def _label(text, x, y, w, h, size=22):
    return {"name": "Label " + text, "rect": _rect(x, y, w, h),
            "components": [{"type": "Text", "text": text, "font": "Lato", "bold": True, "fontSize": size,
                            "color": MIST, "alignment": "center", "wrap": False}]}


def _scene(children):
    return {"objects": [_camera(), {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}],
                                    "children": children}]}


def grid(items, cols, cell_w, cell_h, top=20, caption=28, backdrop=None):
    """Children for a grid of (sprite, caption) items; the image fills the cell above its caption."""
    children = []
    left = (1080 - cols * cell_w) / 2
    for i, (sprite, text) in enumerate(items):
        x = left + (i % cols) * cell_w
        y = top + (i // cols) * cell_h
        if backdrop:
            children.append(_image("Cell", None, x + 4, y + 4, cell_w - 8, cell_h - caption - 8, backdrop))
        children.append(_image(text, sprite, x + 6, y + 6, cell_w - 12, cell_h - caption - 12))
        children.append(_label(text, x, y + cell_h - caption - 4, cell_w, caption))
    return children


def write_scene(folder, name, children):
    with open(os.path.join(folder, name + ".json"), "w", encoding="utf-8", newline="\n") as f:
        json.dump(_scene(children), f, indent=1)
        f.write("\n")


def write_all(scenes_folder, db, others):
    faces = [(f"characters/{c['name']}/{s}.svg", f"{c['name']} {s}") for c in db for s in c["styles"]]
    per = 12
    for k in range(0, len(faces), per):
        write_scene(scenes_folder, f"art_sheet_faces{k // per + 1}", grid(faces[k:k + per], 4, 265, 470, top=60))
    sil = [(f"characters/{c['name']}/silhouette.svg", c["name"]) for c in db]
    write_scene(scenes_folder, "art_sheet_silhouettes", grid(sil, 5, 210, 250, top=40, backdrop="#3B4D70"))
    deaths = [(f"characters/{c['name']}/death.svg", c["name"]) for c in db]
    write_scene(scenes_folder, "art_sheet_deaths", grid(deaths, 5, 210, 250, top=40, backdrop="#22304A"))
    for name, items, cols, w, h in others:
        write_scene(scenes_folder, name, grid(items, cols, w, h, top=40, backdrop="#2E3D5C"))
    write_mockups(scenes_folder)


# Screen mock-ups: the art placed by the layouts of STYLE.md, with sample texts, to judge
# the whole screen as a player would see it.

def _img(sprite, x, y, w, h, colour=None, aspect=False):
    comp = {"type": "Image", "raycastTarget": False}
    if sprite:
        comp["sprite"] = "scenes/art/" + sprite
    if colour:
        comp["color"] = colour
    if aspect:
        comp["preserveAspect"] = True
    return {"name": sprite or "Fill", "rect": _rect(x, y, w, h), "components": [comp]}


def _txt(text, x, y, w, h, size, colour, bold=False, align="center", valign="middle"):
    return {"name": "Text", "rect": _rect(x, y, w, h),
            "components": [{"type": "Text", "text": text, "font": "Lato", "bold": bold, "fontSize": size,
                            "color": colour, "alignment": align, "verticalAlignment": valign, "lineSpacing": 1.1}]}


def _card(face, question, name, active=(True, True, False, None)):
    import mockups  # the board and the bar of the card screen, drawn as their own mock-ups do
    out = [_img("city/city_0.svg", 0, 0, 1080, 1920, "#FFFFFF30")]
    out += mockups.board(effects=("inc", None, None), oracle=False)
    out.append(_txt(question, 80, 262, 920, 208, 48, "#F3EEE4"))
    out.append(_img(face, 150, 514, 780, 1180, "#0E142473"))
    out.append(_img(face, 150, 500, 780, 1180))
    out.append(_txt(name, 252, 1557, 576, 73, 44, "#1E2233", bold=True))
    centres = ((150, 500), (930, 500), (930, 1680), (150, 1680))
    colours = ("#FFC757", "#5FE0EE", "#FF7F9A", "#7BE0AE")
    for k, state in enumerate(active):
        cx, cy = centres[k]
        if state is True and k == 0:
            out.append(_img("effects/glow.svg", cx - 180, cy - 180, 360, 360, colours[k] + "AA"))
        if state is None:
            out.append(_img("beacons/lock.svg", cx - 54, cy - 54, 108, 108, "#FFFFFFB0"))
        else:
            out.append(_img(f"beacons/beacon_{k}.svg", cx - 60, cy - 60, 120, 120, None if state else "#FFFFFF59"))
    out += mockups.bar("play")
    return out


def _dice_card():
    out = _card("characters/oracle/default.svg", "Madame Oro rolls the die of the city's fortune. Heaven help us.",
                "Madame Oro", active=(None, None, None, None))
    out.append(_img("dice/die.svg", 380, 930, 320, 320))
    out.append(_img("dice/roll_button.svg", 290, 1290, 500, 140))
    out.append(_txt("Roll the die", 430, 1296, 330, 118, 40, "#1E2233", bold=True))
    return out


def _loading():
    return [_img("loading/loading.svg", 0, 0, 1080, 1920), _img("loading/title.svg", 140, 250, 800, 320),
            _txt("A city that runs on three lamps", 140, 580, 800, 56, 32, "#A9B4C8", bold=True),
            _txt("Loading...", 240, 1560, 600, 56, 32, "#F3EEE4", bold=True),
            _img("loading/tap.svg", 460, 1620, 160, 160), _txt("Tap to continue", 240, 1790, 600, 50, 32, "#A9B4C8", bold=True)]


def _rows(rows, x, y0, step, w=780, h=96):
    out = []
    for i, (label, value, colour) in enumerate(rows):
        y = y0 + i * step
        out.append(_img("death/row.svg", x, y, w, h))
        out.append(_txt(label, x + 30, y, 500, h - 8, 36 if h < 90 else 40, "#F3EEE4", bold=True, align="left"))
        out.append(_txt(value, x + w - 240, y, 210, h - 8, 40, colour, bold=True, align="right"))
    return out


def _reboot():
    out = _card("characters/broker/ruined.svg", "", "Ottavia Lenz")
    out.append(_img(None, 0, 0, 1080, 1920, "#0E1424D9"))
    out.append(_img("death/reboot_panel.svg", 90, 180, 900, 1560))
    out.append(_txt("Steward rebooted", 130, 220, 820, 90, 64, "#F3EEE4", bold=True))
    out.append(_img("characters/rb_crash/death.svg", 240, 330, 600, 600))
    out.append(_txt("Bankrupt. The city sold its last streetlamp to pay the streetlamp bill. Rebooting the Steward.",
                    150, 950, 780, 240, 40, "#F3EEE4"))
    out += _rows((("Years on this version", "7", "#FFAE3E"), ("Prevailing law", "Liberal", "#5FC79A"),
                  ("Law changes", "3", "#FFAE3E")), 150, 1210, 112)
    out.append(_img("death/button.svg", 290, 1570, 500, 130))
    out.append(_txt("Power on", 290, 1570, 500, 120, 40, "#1E2233", bold=True))
    return out


def _gameover(page):
    out = [_img(None, 0, 0, 1080, 1920, "#0E1424")]
    out.append(_img("death/gameover_panel.svg", 90, 140, 900, 1640))
    if page == 1:
        out.append(_txt("Game over", 130, 180, 820, 100, 84, "#FFD6D7", bold=True))
        out.append(_img("characters/go_council/death.svg", 190, 300, 700, 700))
        out.append(_txt("The Council has seen enough: too many disasters, one button too many. The Steward programme is "
                        "shut down for good.", 150, 1030, 780, 300, 40, "#F3EEE4"))
        label = "Statistics"
    else:
        out.append(_txt("Statistics", 130, 180, 820, 90, 64, "#F3EEE4", bold=True))
        out += _rows((("Total reboots", "6", "#FFAE3E"),), 150, 300, 112)
        reasons = (("Exchange", "3", "#F4B63F"), ("Automata", "2", "#3CCFE0"), ("Other", "1", "#9AA7BD"))
        for i, (label, value, colour) in enumerate(reasons):
            y = 406 + i * 86
            out.append(_img("death/row.svg", 200, y, 730, 76))
            out.append(_img(None, 216, y + 14, 12, 48, colour))
            out.append(_txt(label, 250, y, 440, 70, 36, "#A9B4C8", bold=True, align="left"))
            out.append(_txt(value, 700, y, 200, 70, 40, "#FFAE3E", bold=True, align="right"))
        out += _rows((("Missions accomplished", "12", "#FFAE3E"), ("Achievements earned", "5", "#FFAE3E"),
                      ("Years in office", "31", "#FFAE3E"), ("Prevailing law", "Neutral", "#9AA7BD"),
                      ("Law changes", "9", "#FFAE3E"), ("Characters discovered", "19", "#FFAE3E")), 150, 760, 112)
        label = "Next"
    out.append(_img("death/button.svg", 290, 1610, 500, 130))
    out.append(_txt(label, 290, 1610, 500, 120, 40, "#1E2233", bold=True))
    return out


def write_mockups(scenes_folder):
    write_scene(scenes_folder, "art_sheet_screen_card",
                _card("characters/broker/default.svg",
                      "Ottavia Lenz, Exchange. I'll be blunt: the city is broke. Shall we sell the old tram depot?",
                      "Ottavia Lenz"))
    write_scene(scenes_folder, "art_sheet_screen_dice", _dice_card())
    write_scene(scenes_folder, "art_sheet_screen_loading", _loading())
    write_scene(scenes_folder, "art_sheet_screen_reboot", _reboot())
    write_scene(scenes_folder, "art_sheet_screen_gameover1", _gameover(1))
    write_scene(scenes_folder, "art_sheet_screen_gameover2", _gameover(2))
