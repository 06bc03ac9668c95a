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
