"""Contact sheets of the board, city, menu and progress art, and mock-ups of their screens:
the art placed by the layouts of STYLE.md with sample texts, to judge each screen as a player
would see it. Like the other sheets they are for looking, not shipping.
"""

from sheets import _img, _txt, write_scene

MOON, MIST, LAMP, INK = "#F3EEE4", "#A9B4C8", "#FFAE3E", "#1E2233"
FORCE_COLOURS = {"ex": "#F4B63F", "an": "#EE6A86", "ai": "#3CCFE0"}
FORCE_NAMES = {"ex": "Exchange", "an": "Anima", "ai": "Automata"}
LAW_COLOURS = {-2: "#B77CF0", -1: "#5FC79A", 0: "#9AA7BD", 1: "#D08A45", 2: "#9E3B4B"}
LAW_NAMES = {-2: "Wokeopolis", -1: "Liberal", 0: "Neutral", 1: "Conservative", 2: "Fundamentalist"}
LEAF, ALARM, SKY = "#5FD38D", "#FF5A5F", "#8FD8FF"
BAR_ACTIVE, BAR_DEFAULT = LAMP, MIST


def contact_sheets(pictures):
    """(sheet name, [(sprite, caption)], columns, cell width, cell height) for the new art."""
    def items(prefix, exclude=()):
        return [(p, p.split("/")[-1][:-4]) for p in pictures if p.startswith(prefix) and not any(e in p for e in exclude)]
    board = items("board/", exclude=("panel",))
    ui_small = items("ui/", exclude=("panel", "bar_bg", "slider_track", "slider_fill", "input_field", "menu_row"))
    ui_wide = [(p, p.split("/")[-1][:-4]) for p in ("ui/bar_bg.svg", "board/panel.svg", "ui/slider_track.svg",
                                                        "ui/slider_fill.svg", "ui/input_field.svg", "ui/menu_row.svg",
                                                        "progress/milestone_card.svg", "progress/milestone_card_selected.svg",
                                                        "progress/element_row.svg", "city/year_pill.svg")]
    panels = [(p, p.split("/")[-1][:-4]) for p in ("ui/menu_panel.svg", "ui/language_panel.svg", "ui/restart_panel.svg",
                                                       "ui/debug_panel.svg", "progress/info_panel.svg",
                                                       "progress/info_border.svg")]
    progress = items("progress/", exclude=("badges/", "card", "row", "info"))
    badges = items("progress/badges/")
    return [("art_sheet_board", board, 4, 260, 250), ("art_sheet_ui_bar", ui_small, 5, 210, 230),
            ("art_sheet_ui_wide", ui_wide, 2, 520, 300), ("art_sheet_panels", panels, 3, 350, 560),
            ("art_sheet_progress", progress, 4, 260, 300), ("art_sheet_badges", badges, 5, 210, 240)]


# Shared pieces ---------------------------------------------------------------------------------

def _dim():
    return _img(None, 0, 0, 1080, 1920, "#0E1424D9")


def _title(text, y=50):
    return _txt(text, 140, y, 800, 90, 64, MOON, bold=True)


def board(rates=(62, 40, 78), effects=(None, None, None), safe=(False, False, False), preview=None, oracle=True,
          law=0, notify=False, year="2031", fade=None):
    """The indicator board at 40, 30, 1000, 160 with the year and the law chip under it.
    preview: per force "up", "down", "unknown" or None; fade: per force alpha of the effect icon."""
    out = [_img("board/panel.svg", 40, 30, 1000, 160)]
    for i, force in enumerate(("ex", "an", "ai")):
        x0 = 60 + 320 * i
        out.append(_img(f"board/force_{force}.svg", x0, 42, 80, 80))
        out.append(_txt(FORCE_NAMES[force], x0 + 92, 46, 150, 34, 30, MIST, bold=True, align="left"))
        if effects[i]:
            colour = {"inc": LEAF, "dec": ALARM, "freeze": SKY}[effects[i]]
            alpha = "FF" if not fade or fade[i] is None else f"{round(fade[i] * 255):02X}"
            out.append(_img(f"board/effect_{effects[i]}.svg", x0 + 92, 86, 44, 44, colour + alpha))
        if safe[i]:
            out.append(_img("board/effect_safe.svg", x0 + 142, 86, 44, 44, SKY))
        out.append(_img("board/gauge_frame.svg", x0, 136, 300, 40))
        out.append(_img("board/gauge_fill.svg", x0 + 6, 142, 288 * rates[i] / 100, 28, FORCE_COLOURS[force]))
        if preview and preview[i]:
            out.append(_img(f"board/preview_{preview[i]}.svg", x0 + 240, 46, 64, 64))
    out.append(_img("board/oracle.svg" if oracle else "board/oracle_off.svg", 100, 190, 72, 72))
    out.append(_img("city/year_pill.svg", 400, 197, 280, 56))
    out.append(_txt(year, 400, 197, 280, 50, 32, LAMP, bold=True))
    out.append(_img("board/law_chip.svg", 780, 194, 240, 64))
    k = law + 2
    out.append(_img("board/law_ring.svg", 780 + 90 + 32 * k - 18, 194 + 30 - 18, 36, 36, LAW_COLOURS[law]))
    if notify:
        out.append(_img("board/notify.svg", 996, 180, 40, 40))
    return out


BAR_SLOTS = {"roadmap": 140, "achievement": 340, "play": 540, "law": 740, "menu": 940}


def bar(active="play", landed=True, notify=()):
    """The button bar: background at 0, 1720, 1080, 200; icons 100 x 100 centred at y 1840."""
    out = [_img("ui/bar_bg.svg", 0, 1720, 1080, 200)]
    for name, cx in BAR_SLOTS.items():
        if name == "play":
            continue
        if active == "law" and name in ("achievement", "menu"):
            continue
        if name == active:
            out.append(_img("ui/bar_highlight.svg", cx - 90, 1780, 180, 120, BAR_ACTIVE))
        out.append(_img(f"ui/bar_{name}.svg", cx - 50, 1790, 100, 100, BAR_ACTIVE if name == active else BAR_DEFAULT))
        if name in notify:
            out.append(_img("board/notify.svg", cx + 22, 1782, 40, 40))
    if landed:
        out.append(_img("ui/bar_play.svg", 450, 1740, 180, 180))
    else:
        out.append(_img("ui/bar_play.svg", 465, 1690, 150, 150))
    return out


def _card_screen(face, text, name, preview=None, answer=False, **board_args):
    out = [_img("city/city_0.svg", 0, 0, 1080, 1920, "#FFFFFF30")]
    out += board(preview=preview, **board_args)
    out.append(_txt(text, 80, 262, 920, 208, 48, LAMP if answer else MOON, bold=answer))
    offset = (0, 0)
    out.append(_img(face, 150 + offset[0], 514 + offset[1], 780, 1180, "#0E142473"))
    out.append(_img(face, 150 + offset[0], 500 + offset[1], 780, 1180))
    out.append(_txt(name, 252 + offset[0], 1557 + offset[1], 576, 73, 44, INK, bold=True))
    if answer:
        out.append(_img("effects/glow.svg", -30, 320, 360, 360, "#FFC757AA"))
    for k, (cx, cy) in enumerate(((150, 500), (930, 500), (930, 1680), (150, 1680))):
        out.append(_img(f"beacons/beacon_{k}.svg", cx - 60, cy - 60, 120, 120, None if (answer and k == 0) or not answer else "#FFFFFF59"))
    out += bar("play")
    return out


# The screens -----------------------------------------------------------------------------------

def law_screen(level, lights=1.0):
    alpha = f"{round(lights * 255):02X}"
    out = [_img(f"city/city_{level}.svg", 0, 0, 1080, 1920),
           _img(f"city/skylight_sky_{level}.svg", 0, 0, 1080, 1920, "#FFFFFF" + alpha),
           _img(f"city/skylight_windows_{level}.svg", 0, 0, 1080, 1920, "#FFFFFF" + alpha)]
    out.append(_img("city/year_pill.svg", 400, 197, 280, 56))
    out.append(_txt("2047", 400, 197, 280, 50, 32, LAMP, bold=True))
    out.append(_img("ui/panel.svg", 90, 1270, 900, 400))
    out.append(_txt(LAW_NAMES[level], 130, 1308, 820, 80, 64, LAW_COLOURS[level], bold=True))
    out.append(_img("board/law_chip.svg", 420, 1392, 240, 64))
    out.append(_img("board/law_ring.svg", 420 + 90 + 32 * (level + 2) - 18, 1392 + 12, 36, 36, LAW_COLOURS[level]))
    descriptions = {
        -2: "Everything is allowed, provided it is inclusive, sustainable and approved by three assemblies.",
        -1: "Plenty of debate, very few bans. Scooters have more rights than pedestrians.",
        0: "Neither one thing nor the other: the city works, more or less, and nobody grumbles more than usual.",
        1: "Order, work and bells at dawn. New ideas get through, but in a queue and with the right form.",
        2: "Silence is compulsory, music is suspect and cheerfulness requires a permit.",
    }
    out.append(_txt(descriptions[level], 140, 1470, 800, 170, 40, MOON))
    out += bar("law", landed=False)
    return out


def menu_screen():
    out = _card_screen("characters/broker/default.svg", "", "Ottavia Lenz")
    out.append(_dim())
    out.append(_img("ui/menu_panel.svg", 90, 200, 900, 1400))
    out.append(_title("Menu", 250))
    out.append(_img("ui/close.svg", 880, 170, 100, 100))
    for i, label in enumerate(("Language", "Credits", "Start again", "Privacy policy")):
        y = 380 + 130 * i
        out.append(_img("ui/menu_row.svg", 150, y, 780, 110))
        out.append(_txt(label, 190, y, 600, 104, 40, MOON, bold=True, align="left"))
    for i, (label, value) in enumerate((("Music", 0.7), ("Effects", 0.45))):
        y = 920 + 150 * i
        out.append(_txt(label, 150, y, 400, 50, 40, MOON, bold=True, align="left"))
        out.append(_img("ui/slider_track.svg", 190, y + 70, 700, 40))
        out.append(_img("ui/slider_fill.svg", 190, y + 70, 700 * value, 40, LAMP))
        out.append(_img("ui/slider_handle.svg", 190 + 700 * value - 40, y + 50, 80, 80))
    out.append(_img("ui/menu_row.svg", 150, 1230, 780, 110))
    out.append(_txt("Debug panel", 190, 1230, 500, 104, 40, MOON, bold=True, align="left"))
    out.append(_img("ui/toggle_off.svg", 760, 1243, 140, 80))
    out.append(_txt("v. 0.9.0", 150, 1500, 780, 40, 26, MIST))
    return out


def language_screen():
    out = menu_screen()
    out.append(_img("ui/language_panel.svg", 90, 460, 900, 1000))
    out.append(_title("Lingua", 510))
    out.append(_img("ui/close.svg", 880, 430, 100, 100))
    for i, label in enumerate(("Italiano", "English", "Español")):
        y = 460 + 230 + 180 * i
        out.append(_txt(label, 380, y, 420, 150, 40, MOON, bold=True, align="left"))
        if i == 0:
            out.append(_img("progress/mission_done.svg", 830, y + 43, 64, 64))
    return out


def restart_screen():
    out = menu_screen()
    out.append(_dim())
    out.append(_img("ui/restart_panel.svg", 90, 580, 900, 760))
    out.append(_txt("Start again?", 130, 790, 820, 80, 64, MOON, bold=True))
    out.append(_txt("Your city, its years and this term's history will be lost. What you achieved stays.", 150, 890,
                    780, 200, 40, MOON))
    out.append(_img("ui/button.svg", 150, 1140, 340, 120))
    out.append(_txt("Cancel", 150, 1140, 340, 112, 40, MOON, bold=True))
    out.append(_img("death/button.svg", 590, 1140, 340, 120))
    out.append(_txt("Start again", 590, 1140, 340, 112, 40, INK, bold=True))
    return out


def debug_screen():
    out = _card_screen("characters/engineer/default.svg", "", "Mira Kade")
    out.append(_dim())
    out.append(_img("ui/debug_panel.svg", 40, 100, 1000, 1700))
    out.append(_txt("Debug", 100, 124, 700, 70, 40, LAMP, bold=True, align="left"))
    out.append(_img("ui/close.svg", 920, 110, 100, 100))
    out.append(_img("ui/input_field.svg", 80, 200, 780, 110))
    out.append(_txt("m_port_2", 130, 200, 700, 104, 40, MOON, align="left"))
    report = ("Past Global Stats:\n  Start: day 0 (year 2031) - End: day 4015 (year 2042) - Duration: 4015 days (11 years)\n"
              " Reboot Count: 2\n    ex: 1 (over: 1 - under: 0)\n    an: 0 (over: 0 - under: 0)\n"
              "    ai: 1 (over: 0 - under: 1)\n    misc: 0\n Indicator Changes: 148\n    ex: 52\n    an: 47\n"
              "    ai: 49\n    law: 9\n\nCurrent Global Stats:\n  Start: day 4015 (year 2042) - End: day 4380 (year 2043)\n"
              " Reboot Count: 0\n Missions: m_mascot, m_lights (2)\n Characters: broker, union, engineer (3)\n\n"
              "Blocked responses: none\nPredictions: ex {1: 58, 2: -1}\nEffects: an.inc (3 rounds)\n\n"
              "Round 41, act 1, card engineer:default")
    out.append(_txt(report, 100, 340, 880, 1380, 26, MOON, align="left", valign="top"))
    return out


def roadmap_screen():
    out = [_img(None, 0, 0, 1080, 1920, "#17213A")]
    out.append(_title("Roadmap"))
    out.append(_txt("Mission detector", 560, 160, 320, 80, 30, MIST, bold=True, align="right"))
    out.append(_img("ui/toggle_on.svg", 900, 160, 140, 80))
    # Act 0 and act 1 collapsed, act 2 (the current one, fresh) selected and open.
    acts = (("2031", "Boot", "3/3", False), ("2036", "Boom", "2/3", False), ("2041", "Divide", "1/3", True))
    ys = [270, 420, 570]
    out.append(_img(None, 126, ys[0] + 60, 8, ys[2] - ys[0], "#C8A15A"))
    out.append(_img(None, 126, ys[2] + 60, 8, 960, "#3B4D70"))
    out.append(_img("progress/milestone_locked.svg", 70, 1530, 120, 120))
    out.append(_img("progress/milestone_card.svg", 210, 1530, 820, 120, "#FFFFFF99"))
    out.append(_img("progress/milestone_border.svg", 210, 1530, 820, 120, "#3B4D70"))
    out.append(_txt("Act 3: ???", 420, 1530, 400, 110, 40, MIST, bold=True, align="left"))
    for i, ((year, name, count, current), y) in enumerate(zip(acts, ys)):
        out.append(_img("progress/milestone_fresh.svg" if current else "progress/milestone.svg", 70, y, 120, 120))
        out.append(_img("progress/milestone_card_selected.svg" if current else "progress/milestone_card.svg", 210, y, 820, 120))
        out.append(_img("progress/milestone_border.svg", 210, y, 820, 120, LAMP if current else "#3B4D70"))
        out.append(_txt(year, 240, y, 180, 110, 44 if current else 32, LAMP if current else MIST, bold=True, align="left"))
        out.append(_txt(f"Act {i}: {name}", 420, y, 400, 110, 40, MOON, bold=True, align="left"))
        out.append(_img("progress/mission_done.svg", 850, y + 26, 56, 56))
        out.append(_txt(count, 910, y, 100, 110, 36, LAMP, bold=True, align="left"))
    y = ys[2]
    out.append(_img("ui/tab_active.svg", 210, y + 130, 410, 90))
    out.append(_txt("Missions", 230, y + 130, 300, 90, 36, MOON, bold=True))
    out.append(_img("progress/fresh_mark.svg", 540, y + 142, 64, 64))
    out.append(_img("ui/tab_default.svg", 620, y + 130, 410, 90))
    out.append(_txt("Achievements", 640, y + 130, 300, 90, 36, MIST, bold=True))
    out.append(_txt("1", 940, y + 130, 70, 90, 36, LAMP, bold=True))
    rows = (("The Referendum", "The city has voted on its values. Half are happy; the other half are appealing.", "fresh"),
            ("The Purple Fever", "Someone in the Old Port is coughing purple.", "blink"),
            ("The Marr Files", "Pim has found something.", "open"))
    for k, (title, text, state) in enumerate(rows):
        ry = y + 236 + 150 * k
        out.append(_img("progress/element_row.svg", 210, ry, 820, 140))
        out.append(_img("progress/mission_done.svg" if state == "fresh" else "progress/mission_open.svg", 226, ry + 38, 64, 64))
        colour = LAMP if state == "fresh" else ("#FFE6B0" if state == "blink" else MOON)
        out.append(_txt(title, 310, ry + 10, 680, 50, 40, colour, bold=True, align="left"))
        out.append(_txt(text, 310, ry + 64, 690, 64, 26, MIST, align="left", valign="top"))
    sy = y + 236 + 450 + 4
    out.append(_img(None, 210, sy, 820, 3, "#3B4D70"))
    stats = (("Reboots", "1", LAMP), ("Years", "6", LAMP), ("Prevailing law", "Liberal", LAW_COLOURS[-1]),
             ("Law changes", "4", LAMP), ("Characters met", "11", LAMP))
    for k, (label, value, colour) in enumerate(stats):
        sx, syy = 210 + (k % 2) * 410, sy + 20 + (k // 2) * 80
        out.append(_txt(label, sx + 20, syy, 260, 70, 30, MIST, bold=True, align="left"))
        out.append(_txt(value, sx + 250, syy, 140, 70, 40, colour, bold=True, align="right"))
    out += bar("roadmap", landed=False)
    return out


def achievements_screen(ids):
    out = [_img(None, 0, 0, 1080, 1920, "#17213A")]
    out.append(_title("Achievements"))
    out += _section_tabs(0)
    rows = ((ids[0], "Version 2.0", "You were rebooted for the first time. Welcome to your new version.", "fresh"),
            ("ach_lucky_six", "Six!", "You rolled a six on Madame Oro's die.", "done"),
            ("ach_founders_0", "The Three Pillars", "You met Ottavia, Bruno and Mira.", "done"),
            ("ach_quiz_0", "Top of the Class", "Professor Quill has a few questions.", "open"),
            ("ach_chapter_0", "Boot Complete", "Three missions await you in the early years.", "open"),
            ("ach_golden_age_0", "Golden Age", "A happy people, for a long time.", "open"),
            ("ach_steady_hand_0", "Steady Hand", "Neither too much nor too little.", "open"),
            ("ach_phoenix_0", "Phoenix", "Fall, rise, fall again.", "open"))
    for k, (aid, title, text, state) in enumerate(rows[:7]):
        y = 280 + 185 * k
        out.append(_img("progress/badge_row.svg", 40, y, 1000, 170))
        border = {"fresh": LAMP, "done": "#C8A15A", "open": "#3B4D70"}[state]
        out.append(_img("progress/badge_row_border.svg", 40, y, 1000, 170, border))
        out.append(_img(f"progress/badges/{aid}.svg", 60, y + 8, 150, 150, None if state != "open" else "#5E6B82"))
        out.append(_txt(title, 240, y + 18, 680, 50, 40, MOON if state != "open" else MIST, bold=True, align="left"))
        out.append(_txt(text, 240, y + 72, 720, 84, 32, MIST, align="left", valign="top"))
        if state == "fresh":
            out.append(_img("progress/fresh_mark.svg", 960, y + 10, 64, 64))
    out += _dots(0)
    out += bar("achievement", landed=False)
    return out


def _section_tabs(active):
    out = []
    for i, label in enumerate(("Badges", "Characters")):
        x = 140 + 400 * i
        out.append(_img("ui/tab_active.svg" if i == active else "ui/tab_default.svg", x, 160, 400, 90))
        out.append(_txt(label, x, 160, 400, 90, 40, MOON if i == active else MIST, bold=True))
    out.append(_img(None, 40, 248, 1000, 3, "#C8A15A"))
    return out


def _dots(active, n=2, y=1636):
    out = []
    left = 540 - (n * 40) / 2
    for k in range(n):
        out.append(_img("ui/dot.svg", left + 40 * k + 4, y, 32, 32, LAMP if k == active else "#3B4D70"))
    return out


def stamps_screen(db):
    out = [_img(None, 0, 0, 1080, 1920, "#17213A")]
    out.append(_title("Achievements"))
    out += _section_tabs(1)
    people = [c["name"] for c in db if c.get("category") == "Character"][:12]
    out.append(_txt("Citizens", 60, 266, 960, 56, 40, LAMP, bold=True, align="left"))
    states = ["discovered", "fresh", "past", "discovered", "undiscovered", "past", "discovered", "undiscovered",
              "fresh", "discovered", "past", "undiscovered"]
    for k, name in enumerate(people):
        x, y = 40 + 250 * (k % 4), 330 + 360 * (k // 4)
        state = states[k]
        frame = {"discovered": "#F6EBD9", "fresh": LAMP, "past": MIST, "undiscovered": "#2E3D5C"}[state]
        out.append(_img("progress/stamp_frame.svg", x, y, 240, 330, frame))
        if state == "undiscovered":
            out.append(_img(f"characters/{name}/silhouette.svg", x + 24, y + 60, 192, 192))
        else:
            out.append(_img(f"characters/{name}/default.svg", x + 24, y + 24, 192, 276, "#8C9098" if state == "past" else None,
                            aspect=True))
        if state == "fresh":
            out.append(_img("progress/stamp_fresh.svg", x, y, 240, 330))
    out += _dots(1)
    out += bar("achievement", landed=False, notify=())
    return out


def info_screen():
    out = stamps_screen_cache[0][:]
    out.append(_dim())
    out.append(_img("progress/info_panel.svg", 90, 180, 900, 1560))
    out.append(_img("progress/info_border.svg", 90, 180, 900, 1560, LAMP))
    out.append(_img("ui/close.svg", 870, 150, 100, 100))
    out.append(_txt("Ottavia Lenz", 130, 230, 820, 80, 64, MOON, bold=True))
    out.append(_txt("Human, financier", 130, 312, 820, 44, 32, MIST, bold=True))
    out.append(_txt("KL-0001-EX", 130, 358, 820, 44, 32, LAMP, bold=True))
    out.append(_img("characters/broker/default.svg", 290, 530, 500, 758, aspect=True))
    # The page draws the name on the face's plate as the card screen does (plate 86, 896, 488, 62 of 660 x 1000).
    out.append(_txt("Ottavia Lenz", 290 + 86 * 500 / 660, 530 + 896 * 758 / 1000, 488 * 500 / 660, 62 * 758 / 1000, 34, INK, bold=True))
    out += _dots(0, n=3, y=1322)
    out.append(_txt("Bought her first share at six. Sold it at seven, at a profit.", 150, 1430, 780, 260, 40, MOON))
    return out


stamps_screen_cache = []


def write_all(folder, db, achievement_ids):
    write_scene(folder, "art_sheet_screen_board",
                _card_screen("characters/broker/default.svg", "Ottavia Lenz, Exchange. I'll be blunt: the city is broke. "
                             "Shall we sell the old tram depot?", "Ottavia Lenz",
                             effects=("inc", None, "freeze"), safe=(False, True, False), oracle=False, law=-1))
    write_scene(folder, "art_sheet_screen_board_preview",
                _card_screen("characters/broker/default.svg", "Sell it to the highest bidder.", "Ottavia Lenz",
                             preview=("up", "down", None), answer=True, effects=("dec", None, None), fade=(0.27, None, None),
                             law=-1, notify=True))
    for level in (-2, -1, 0, 1, 2):
        write_scene(folder, f"art_sheet_screen_city_{level}", law_screen(level))
    write_scene(folder, "art_sheet_screen_city_dark", law_screen(2, lights=0.0))
    write_scene(folder, "art_sheet_screen_menu", menu_screen())
    write_scene(folder, "art_sheet_screen_language", language_screen())
    write_scene(folder, "art_sheet_screen_restart", restart_screen())
    write_scene(folder, "art_sheet_screen_debug", debug_screen())
    write_scene(folder, "art_sheet_screen_roadmap", roadmap_screen())
    write_scene(folder, "art_sheet_screen_badges", achievements_screen(achievement_ids))
    stamps = stamps_screen(db)
    stamps_screen_cache[:] = [stamps]
    write_scene(folder, "art_sheet_screen_stamps", stamps)
    write_scene(folder, "art_sheet_screen_info", info_screen())
