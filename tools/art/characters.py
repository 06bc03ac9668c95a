"""Kelo's citizens: per character, the force it speaks for, its backdrop and its bust, and
per style the changes that make the variant (clothes, mood, attributes).

A style is the character's base parameters updated by the style's own; "items" lists
attributes (attributes.ITEMS), "bg" replaces the backdrop (base colour, motif).
"""

S1, S2, S3, S4, S5 = "#F2C9A0", "#E8B48A", "#C98E62", "#9C6644", "#6E4430"

CHARACTERS = {
    "broker": {
        "force": "ex",
        "bg": ("#2F4C7A", "market"),
        "base": dict(skin=S1, hair="#1E1A22", hair_style="bob", cloth="#2C3350", cloth2="#F3EEE4", collar="suit",
                     tie="#F4B63F", face=["earrings"], brows="smug", mouth="smirk", eyes="narrow", iris="#3A5A8A"),
        "styles": {
            "default": {},
            "gold": dict(cloth="#C8962E", tie="#2C3350", face=["earrings", "sunglasses"], shades="#3A2A10", mouth="grin",
                         items=["coins_rain", "coin"], bg=("#7A5A1A", "market")),
            "ruined": dict(hair_style="messy", cloth="#4A4E5E", tie=None, eyes="tired", brows="sad", mouth="frown",
                           face=["sweat", "eyebags"], items=["cracks"], bg=("#3A3E4E", "market")),
        },
    },
    "union": {
        "force": "an",
        "bg": ("#3C5A7A", "harbour"),
        "base": dict(skin=S3, hair="#2A1E18", hair_style="short", face=["beard"], headwear="beanie", headwear_colour="#C8483E",
                     collar="hivis", cloth="#E06A2A", cloth2="#2A2F3E", shoulder=270, mouth="smile", iris="#3A2A20"),
        "styles": {
            "default": {},
            "angry": dict(brows="angry", mouth="shout", eyes="wide", face=["beard", "sweat"], bg=("#7A3A3A", "harbour")),
            "retired": dict(hair="#B8B8B8", face=["beard"], beard_colour="#C8C8C8", headwear="flatcap",
                            headwear_colour="#6B5A4A", collar="crew", cloth="#7A6A5A", age=2, eyes="happy",
                            items=["medal"], bg=("#A86A4A", "harbour")),
        },
    },
    "engineer": {
        "force": "ai",
        "bg": ("#1E4A5A", "grid"),
        "base": dict(skin=S4, hair="#1A1A1A", hair_style="ponytail", headwear="goggles", collar="overalls",
                     cloth="#D9772F", cloth2="#F3EEE4", bib="#3E5E7E", mouth="smile", iris="#2A1A10", items=["wrench"]),
        "styles": {
            "default": {},
            "tired": dict(eyes="tired", face=["eyebags"], mouth="flat", brows="sad", items=["mug"], bg=("#1A3440", "grid")),
            "augmented": dict(face=["cyber_eye"], mouth="smirk", items=["augment_arm"], bg=("#1A5A6A", "grid")),
        },
    },
    "abbess": {
        "force": "an",
        "bg": ("#5A3A5A", "chapel"),
        "base": dict(skin=S1, hair="#2A2C48", hair_style="none", headwear="wimple", headwear_colour="#2A2C48",
                     collar="habit", cloth="#2A2C48", cloth2="#F7F3EC", age=2, brows="neutral", mouth="flat",
                     items=["rosary"], iris="#5A7A9A", brow="#8A8070"),
        "styles": {
            "default": {},
            "stern": dict(brows="stern", eyes="narrow", mouth="frown", bg=("#3A2A44", "chapel")),
            "smiling": dict(eyes="happy", mouth="smile", items=["halo", "rosary"], bg=("#7A4A6A", "chapel")),
        },
    },
    "activist": {
        "force": "an",
        "bg": ("#6A3A6A", "posters"),
        "base": dict(skin=S4, hair="#2A1A14", hair_style="curly", collar="hoodie", cloth="#4E9A6A", cloth2="#F3EEE4",
                     face=["earrings"], mouth="grin", brows="raised", iris="#2A1A10"),
        "styles": {
            "default": {},
            "megaphone": dict(mouth="shout", brows="angry", items=["megaphone"], bg=("#8A3A4A", "posters")),
            "councillor": dict(collar="blazer", cloth="#5A3A8A", cloth2="#F3EEE4", face=["earrings", "glasses"],
                               mouth="smile", brows="neutral", items=["sash"], bg=("#4A3A6A", "chamber")),
        },
    },
    "reporter": {
        "force": "misc",
        "bg": ("#4A5A6A", "newsprint"),
        "base": dict(skin=S2, hair="#8A5A2A", hair_style="short", headwear="fedora", headwear_colour="#6B5A4A",
                     collar="suit", cloth="#8A7A60", cloth2="#F3EEE4", tie="#3C7FA8", mouth="smile", iris="#4A6A3A",
                     items=["notepad", "badge"]),
        "styles": {
            "default": {},
            "scoop": dict(eyes="wide", mouth="grin", brows="raised", items=["camera"], bg=("#5A6A3A", "newsprint")),
            "bandaged": dict(face=["bandage", "bruise"], mouth="flat", brows="sad", eyes="tired", bg=("#5A4A5A", "newsprint")),
        },
    },
    "kid": {
        "force": "an",
        "bg": ("#4A8AC0", "park"),
        "base": dict(skin=S3, hair="#C0602A", hair_style="curly", face=["freckles"], head_y=470, head_scale=1.04,
                     shoulder=170, shoulder_y=700, collar="crew", cloth="#F4B63F", eyes="wide", mouth="grin",
                     iris="#4A3A20", items=["paper_plane", "dog"]),
        "styles": {
            "default": {},
            "teen": dict(head_y=430, head_scale=0.96, shoulder=220, shoulder_y=660, hair_style="spiky", headwear="headphones",
                         headwear_colour="#2A2F3E", collar="hoodie", cloth="#6A4A9A", eyes="narrow", mouth="smirk",
                         items=["phone"], bg=("#3A3A7A", "skyline")),
        },
    },
    "nonna": {
        "force": "an",
        "bg": ("#5A7A9A", "oldport"),
        "base": dict(skin=S2, hair="#D8D8D8", hair_style="bun", age=2, face=["half_glasses"], collar="crew",
                     cloth="#8A3A5A", mouth="smile", iris="#4A3A2A", items=["ladle"], shoulder=240),
        "styles": {
            "default": {},
            "festive": dict(headwear="party", headwear_colour="#EE6A86", eyes="happy", mouth="grin",
                            items=["confetti", "bouquet"], bg=("#8A4A6A", "oldport")),
        },
    },
    "rival": {
        "force": "misc",
        "bg": ("#5A2A34", "chamber"),
        "base": dict(skin=S1, hair="#2A2A30", hair_style="slick", face=["moustache"], collar="suit", cloth="#3A3A48",
                     cloth2="#F3EEE4", tie="#B0343E", brows="stern", mouth="flat", iris="#3A3A3A"),
        "styles": {
            "default": {},
            "smug": dict(brows="smug", eyes="narrow", mouth="smirk", items=["medal"], bg=("#6A2A3A", "chamber")),
            "jailed": dict(hair_style="messy", collar="crew", cloth="#E8E0D0", tie=None, face=["moustache", "stubble"],
                           brows="sad", mouth="frown", items=["stripes", "bars"], bg=("#3A3E4E", "none")),
        },
    },
    "doctor": {
        "force": "an",
        "bg": ("#3A7A8A", "clinic"),
        "base": dict(skin=S5, hair="#1A1414", hair_style="afro", collar="coat", cloth="#EEF3F6", shirt="#7FA7C9",
                     mouth="smile", iris="#2A1A10", items=["stethoscope"]),
        "styles": {
            "default": {},
            "mask": dict(face=["mask"], brows="raised", bg=("#2A6A7A", "clinic")),
        },
    },
    "farmer": {
        "force": "an",
        "bg": ("#5A9AC8", "fields"),
        "base": dict(skin=S3, hair="#6A6A6A", hair_style="short", face=["moustache"], beard_colour="#8A8A8A",
                     headwear="straw", collar="overalls", cloth="#C8483E", cloth2="#F3EEE4", bib="#4E6E9E", age=1,
                     mouth="smile", iris="#3A4A2A", items=["wheat"]),
        "styles": {
            "default": {},
            "harvest": dict(eyes="happy", mouth="grin", items=["basket"], bg=("#C89A4A", "fields")),
        },
    },
    "artist": {
        "force": "ex",
        "bg": ("#3A2A5A", "studio"),
        "base": dict(skin=S1, hair="#EE6A86", hair_style="long", headwear="beret", headwear_colour="#2A2F3E",
                     collar="turtleneck", cloth="#2A2F3E", face=["earrings"], mouth="smile", iris="#3A6A5A",
                     items=["palette"]),
        "styles": {
            "default": {},
            "famous": dict(face=["earrings", "sunglasses"], shades="#5A2A6A", mouth="grin", items=["sparkles"],
                           bg=("#5A2A6A", "studio")),
        },
    },
    "oracle": {
        "force": "an",
        "bg": ("#2A2A5A", "stars"),
        "base": dict(skin=S4, hair="#1A1414", hair_style="none", headwear="scarf", headwear_colour="#7A3A8A",
                     collar="robe", cloth="#3A2A5A", cloth2="#B77CF0", face=["earrings"], eyes="narrow", mouth="smile",
                     iris="#6A3A8A", items=["crystal_ball"]),
        "styles": {
            "default": {},
            "veiled": dict(face=["earrings", "veil"], eyes="wide", bg=("#1A1A44", "stars")),
        },
    },
    "professor": {
        "force": "ai",
        "bg": ("#3A4A5A", "blackboard"),
        "base": dict(skin=S2, hair="#E8E8E8", hair_style="bald", age=2, face=["round_glasses", "moustache"],
                     beard_colour="#E8E8E8", collar="suit", cloth="#6A5A48", cloth2="#F3EEE4", tie="#3C7FA8",
                     mouth="smile", iris="#3A5A7A", items=["pointer"]),
        "styles": {
            "default": {},
            "proud": dict(eyes="happy", mouth="grin", items=["book", "medal"], bg=("#4A5A3A", "blackboard")),
            "disappointed": dict(brows="sad", mouth="frown", eyes="tired", items=["book"], bg=("#3A3A4A", "blackboard")),
        },
    },
}

def style_params(name, style):
    """(person parameters, items, backdrop) of one style of a character."""
    look = CHARACTERS[name]
    params = dict(look["base"])
    items = list(params.pop("items", []))
    over = dict(look["styles"][style])
    bg = over.pop("bg", look["bg"])
    if "items" in over:
        items = list(over.pop("items"))
    params.update(over)
    return params, items, bg
