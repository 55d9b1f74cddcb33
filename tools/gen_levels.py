#!/usr/bin/env python3
"""Designs the story's levels and writes them to content/levels/ in the game's level formats.

Each level is a list of rounds; each round is a layout built from a few shapes (pyramids, peaks,
arches, fans), with obstacles put on some of its cards and special cards added beside or beneath
them. The star thresholds follow the editor's rule: 100, 120 and 135 points per plain card over all
rounds. Run from anywhere; the output is committed.

Levels 1-10 teach with special cards that never lie on top of a plain card (a round ends only when
its plain and booster cards are gone, so nothing there may wait on a mechanic); from level 11 on the
obstacles and the collectable cards come in one or two at a time.
"""
import json
import math
import pathlib

CARD_W, CARD_H = 120, 168
STEP_X, STEP_Y = 132, 74   # spacing between neighbours; rows overlap by more than half a card
ROW_DEPTH = 0.5            # each lower row lies on top of the one above it


def card(x, y, row, flipped=False, rotation=0.0):
    return {
        "CardType": 0,
        "CardNumber": 1,
        "Flipped": flipped,
        "Position": {"x": round(x, 2), "y": round(y, 2), "z": round(-row * ROW_DEPTH, 2)},
        "Rotation": {"x": 0, "y": 0, "z": round(rotation, 2)},
        "Obstacle": "",
        "FixedCard": False,
        "CharInCard": "",
    }


def rows_to_cards(rows, top_y, tilt=0.0):
    """rows: list of (count, x_offset). The last row is the front one and starts face up."""
    cards = []
    last = len(rows) - 1
    for r, (count, offset) in enumerate(rows):
        y = top_y - r * STEP_Y
        width = (count - 1) * STEP_X
        for i in range(count):
            x = -width / 2 + i * STEP_X + offset
            rot = tilt * (i - (count - 1) / 2) if tilt else 0.0
            cards.append(card(x, y, r, flipped=(r == last), rotation=rot))
    return cards


def pyramid(base, top_y=230):
    return rows_to_cards([(n, 0) for n in range(1, base + 1)], top_y)


def peaks(count, height, top_y=250):
    """Classic peaks: each peak narrows to one card; the base row joins them."""
    cards = []
    rows = height + 1
    base = count * height + 1
    last = rows - 1
    for r in range(rows):
        y = top_y - r * STEP_Y
        if r == last:
            width = (base - 1) * STEP_X
            for i in range(base):
                cards.append(card(-width / 2 + i * STEP_X, y, r, flipped=True))
            continue
        per_peak = r + 1
        peak_span = height * STEP_X
        for p in range(count):
            centre = (p - (count - 1) / 2) * peak_span
            width = (per_peak - 1) * STEP_X
            for i in range(per_peak):
                cards.append(card(centre - width / 2 + i * STEP_X, y, r))
    return cards


def arch(width_cards, legs, top_y=240):
    """A gateway: a top row with two legs hanging from its ends, front cards at the bottom."""
    cards = []
    span = (width_cards - 1) * STEP_X
    for i in range(width_cards):
        cards.append(card(-span / 2 + i * STEP_X, top_y, 0))
    for r in range(1, legs + 1):
        y = top_y - r * STEP_Y
        face = r == legs
        cards.append(card(-span / 2 + STEP_X * 0.5, y, r, flipped=face))
        cards.append(card(span / 2 - STEP_X * 0.5, y, r, flipped=face))
        if r >= 2:
            cards.append(card(-span / 2 + STEP_X * 1.5, y, r, flipped=face))
            cards.append(card(span / 2 - STEP_X * 1.5, y, r, flipped=face))
    return cards


def fan(count, radius=520, spread=70, top_y=-120):
    """Cards on an arc, each a little turned, over a short front row."""
    cards = []
    for i in range(count):
        a = math.radians(-spread / 2 + spread * i / (count - 1))
        x = radius * math.sin(a)
        y = top_y + radius * math.cos(a) - radius * 0.55
        cards.append(card(x, y, 0, rotation=-math.degrees(a)))
    front = 4
    width = (front - 1) * STEP_X
    for i in range(front):
        cards.append(card(-width / 2 + i * STEP_X, top_y - 10, 1, flipped=True))
    return cards


def diamond(half, top_y=260):
    rows = [(n, 0) for n in range(1, half + 1)] + [(n, 0) for n in range(half - 1, 0, -1)]
    return rows_to_cards(rows, top_y)


# Kinds of card, as the level files number them.
DYNAMITE, JOKER, KEY, HAMMER = 1, 2, 3, 4
ROCKET_LEFT, ROCKET_RIGHT, ROCKET_UP, ROCKET_DOWN = 5, 6, 7, 8
COIN, SHUFFLE, EXTRA_CARDS, UNDO, CRYSTAL_BALL = 9, 10, 11, 13, 14
SWORD, CANNON, TESLA, CARD_TWIST, COLOR_SWITCH, MAGIC_WAND, CHARACTER = 15, 16, 17, 19, 20, 21, 22


def special(kind, x, y, row=0, char=""):
    """A face-up special card; row sets its depth like the rows of the shapes (0 lies beneath).
    No rank, not even on a character card (which keeps the stored one): it never matches a pile."""
    c = card(x, y, row, flipped=True)
    c["CardType"] = kind
    c["CardNumber"] = -1
    c["CharInCard"] = char
    return c


def front(cards):
    """Indices of the front row: the cards that start face up."""
    return [i for i, c in enumerate(cards) if c["Flipped"]]


def back(cards):
    """Indices of the back row (the deepest cards, uncovered last)."""
    deepest = max(c["Position"]["z"] for c in cards)
    return [i for i, c in enumerate(cards) if c["Position"]["z"] == deepest]


def obstacles(cards, placed):
    """placed: {index: obstacle}; returns the cards with those obstacles put on."""
    for i, o in placed.items():
        cards[i]["Obstacle"] = o
    return cards


def side(cards, right=True, gap=170):
    """A point beside the layout's front row, clear of every card."""
    row = [cards[i] for i in front(cards)]
    xs = [c["Position"]["x"] for c in cards]
    x = (max(xs) if right else min(xs)) + (gap if right else -gap)
    return x, row[0]["Position"]["y"]


def without(cards, indices):
    return [c for i, c in enumerate(cards) if i not in set(indices)]


def level2():
    # The tesla hint points at a free tesla; the apex it replaces covered nothing.
    cards = pyramid(5)[1:]
    x, y = side(cards)
    return cards + [special(TESLA, x, y + 150)]


def level4():
    # The dynamite lies free in the arch's gateway, its blast reaching the legs.
    return arch(6, 2) + [special(DYNAMITE, 0, 60)]


def level9():
    # A rocket beside the base row flies along it.
    cards = peaks(3, 2)
    x, y = side(cards, right=False)
    return cards + [special(ROCKET_RIGHT, x, y)]


def level11():
    # The first key and the first lock: the lock on a front card, the key free beside the layout.
    cards = pyramid(5)
    cards = obstacles(cards, {front(cards)[2]: "lock"})
    x, y = side(cards)
    return cards + [special(KEY, x, y + 150)]


def level11b():
    cards = peaks(2, 3)
    f = front(cards)
    cards = obstacles(cards, {f[1]: "lock", 2: "lock"})
    x, y = side(cards)
    return cards + [special(KEY, x, y + 150), special(KEY, -x, y + 150)]


def level12():
    # One hammer and two double rocks, so the hint lifts the hammer and a double rock. The rocks lie
    # on a dynamite and a rocket: the round never waits on them.
    cards = arch(6, 2)
    x, y = side(cards)
    dynamite = special(DYNAMITE, -x, y + 150)
    dynamite["Obstacle"] = "rock_2"
    rocket = special(ROCKET_UP, 0, 60)
    rocket["Obstacle"] = "rock_2"
    return cards + [special(HAMMER, x, y + 150), dynamite, rocket]


def level12b():
    # Two hammers break one double rock; a third waits for the single rock beneath.
    cards = pyramid(5)
    cards = obstacles(cards, {front(cards)[1]: "rock_2", 4: "rock_1"})
    x, y = side(cards)
    return cards + [special(HAMMER, x, y + 150), special(HAMMER, -x, y + 150), special(HAMMER, x, y - 60)]


def level13():
    # Coins: one free, two beneath the back row.
    cards = peaks(2, 3)
    x, y = side(cards)
    return cards + [special(COIN, x, y + 150), special(COIN, -198, 330, row=-1), special(COIN, 198, 330, row=-1)]


def level14():
    # Water and fire: a rocket along the front row bursts the water there and puts the fire out.
    cards = pyramid(5)
    f = front(cards)
    cards = obstacles(cards, {f[1]: "water", f[3]: "water", 4: "fire"})
    x, y = side(cards, right=False)
    return cards + [special(ROCKET_RIGHT, x, y)]


def level15():
    # Roots on front cards: a matching click cuts one.
    cards = peaks(3, 2)
    f = front(cards)
    return obstacles(cards, {f[1]: "root", f[5]: "root"})


def level16():
    # The joker and the shuffle, collected from the table.
    cards = diamond(4)
    x, y = side(cards)
    return cards + [special(JOKER, x, y + 150), special(SHUFFLE, -x, y + 150)]


def level17():
    # Character cards join the collection.
    cards = peaks(2, 3)
    x, y = side(cards)
    return cards + [special(CHARACTER, x, y + 150, char="char_02"), special(CHARACTER, -x, y + 150, char="char_03")]


def level18():
    # A single rock and its hammer; extra cards and the undo lie on the table. The ice holds a
    # dynamite, not a plain card: only bought boosters break ice, and the round must not wait on it.
    cards = arch(7, 2)
    cards = obstacles(cards, {6: "rock_1"})
    x, y = side(cards)
    frozen = special(DYNAMITE, -264, 330, row=-1)
    frozen["Obstacle"] = "ice"
    return cards + [special(EXTRA_CARDS, x, y + 150), special(UNDO, -x, y + 150), special(HAMMER, x, y - 60), frozen]


def level19():
    # The crystal ball and the colour switch; a tesla to start.
    cards = pyramid(6)
    x, y = side(cards)
    return cards + [special(CRYSTAL_BALL, x, y + 150), special(COLOR_SWITCH, -x, y + 150), special(TESLA, x, y - 60)]


def level20():
    # Everything so far, a little of each.
    cards = peaks(3, 2)
    f = front(cards)
    cards = obstacles(cards, {f[0]: "lock", f[6]: "water", 3: "fire", f[3]: "root"})
    x, y = side(cards)
    return cards + [special(KEY, x, y + 150), special(COIN, -x, y + 150), special(ROCKET_LEFT, x, y)]


def level21():
    # The sword, found beside three peaks with a lock among them.
    cards = peaks(3, 2)
    f = front(cards)
    cards = obstacles(cards, {f[4]: "lock"})
    x, y = side(cards)
    return cards + [special(SWORD, x, y + 150), special(KEY, -x, y + 150)]


def level22():
    # Water on the front of an arch; a rocket beneath it bursts the row.
    cards = arch(7, 2)
    f = front(cards)
    cards = obstacles(cards, {f[0]: "water", f[-1]: "water", 2: "fire"})
    x, y = side(cards, right=False)
    return cards + [special(ROCKET_RIGHT, x, y), special(COIN, -x, y + 150)]


def level23():
    # The cannon, on a wide pyramid with a rock to break.
    cards = pyramid(6)
    f = front(cards)
    cards = obstacles(cards, {f[2]: "rock_1"})
    x, y = side(cards)
    return cards + [special(CANNON, x, y + 150), special(HAMMER, -x, y + 150)]


def level24():
    # Roots and rocks on a diamond; two hammers.
    cards = diamond(4)
    f = front(cards)
    cards = obstacles(cards, {f[0]: "root", 3: "rock_2"})
    x, y = side(cards)
    return cards + [special(HAMMER, x, y + 150), special(HAMMER, -x, y + 150)]


def level25():
    # The card twist, among peaks whose back row stays face down long.
    cards = peaks(2, 3)
    x, y = side(cards)
    return cards + [special(CARD_TWIST, x, y + 150), special(TESLA, -x, y + 150)]


def level26():
    # Fire behind a front row of water; the rocket beside the row bursts the water and puts the fire
    # out, and a dynamite lies free on the other side.
    cards = peaks(3, 2)
    f = front(cards)
    cards = obstacles(cards, {f[2]: "water", f[4]: "water", 3: "fire"})
    x, y = side(cards, right=False)
    return cards + [special(ROCKET_RIGHT, x, y), special(DYNAMITE, -x, y + 150)]


def level27():
    # The magic wand; the ice holds a rocket, so the round never waits on it.
    cards = pyramid(5)
    f = front(cards)
    cards = obstacles(cards, {f[1]: "lock", 6: "root"})
    x, y = side(cards)
    frozen = special(ROCKET_UP, -x, y - 60)
    frozen["Obstacle"] = "ice"
    return cards + [special(MAGIC_WAND, x, y + 150), special(KEY, -x, y + 150), frozen]


def level28():
    # Locks and keys over two peaks.
    cards = peaks(2, 3)
    f = front(cards)
    cards = obstacles(cards, {f[0]: "lock", f[5]: "lock", 2: "rock_1"})
    x, y = side(cards)
    return cards + [special(KEY, x, y + 150), special(KEY, -x, y + 150), special(HAMMER, x, y - 60)]


def level29():
    # A tesla, two rockets and coins on an arch.
    cards = arch(7, 2)
    x, y = side(cards)
    return cards + [special(TESLA, x, y + 150), special(ROCKET_LEFT, -x, y), special(COIN, -x, y + 150),
                    special(COIN, x, y - 60)]


def level30():
    # A little of everything, and a character to find.
    cards = peaks(3, 2)
    f = front(cards)
    cards = obstacles(cards, {f[1]: "water", f[5]: "lock", 4: "fire", f[3]: "root"})
    x, y = side(cards)
    return cards + [special(KEY, x, y + 150), special(ROCKET_RIGHT, -x, y),
                    special(CHARACTER, -x, y + 150, char="char_04")]


# level: (rounds (suffix, background, cards), objectives)
LEVELS = {
    1: ([("", 1, pyramid(3)), ("b", 1, pyramid(4))], {}),
    2: ([("", 2, level2())], {}),
    3: ([("", 3, peaks(2, 2)), ("b", 3, pyramid(4))], {}),
    4: ([("", 4, level4())], {}),
    5: ([("", 5, peaks(2, 3)), ("b", 5, pyramid(4))], {"MinScore": 1200}),
    6: ([("", 6, diamond(4)), ("b", 6, fan(7))], {}),
    7: ([("", 7, peaks(3, 2))], {"NoErrors": True}),
    8: ([("", 8, fan(9)), ("b", 8, arch(7, 2))], {"CardsInARow": 3}),
    9: ([("", 9, level9()), ("b", 9, pyramid(3)), ("c", 9, pyramid(3))], {}),
    10: ([("", 10, peaks(3, 2)), ("b", 10, fan(9))], {"RedCardsInaRow": 2}),
    11: ([("", 1, level11()), ("b", 1, level11b())], {}),
    12: ([("", 2, level12()), ("b", 2, level12b())], {}),
    13: ([("", 3, level13()), ("b", 3, pyramid(4))], {"MinScore": 2000}),
    14: ([("", 4, level14()), ("b", 4, fan(7))], {}),
    15: ([("", 5, level15()), ("b", 5, diamond(3))], {"CardsInARow": 3}),
    16: ([("", 6, level16()), ("b", 6, peaks(2, 2))], {"BlackCardsInaRow": 2}),
    17: ([("", 7, level17()), ("b", 7, arch(6, 2))], {"NoErrors": True}),
    18: ([("", 8, level18()), ("b", 8, pyramid(4))], {"CardsInARow": 3}),
    19: ([("", 9, level19()), ("b", 9, fan(9))], {"MinScore": 3500}),
    20: ([("", 10, level20()), ("b", 10, peaks(2, 2)), ("c", 10, pyramid(3))], {"AlterningColorsInaRow": 2}),
    21: ([("", 1, level21()), ("b", 1, diamond(4))], {"CardsInARow": 4}),
    22: ([("", 2, level22()), ("b", 2, pyramid(5))], {}),
    23: ([("", 3, level23()), ("b", 3, peaks(2, 2))], {"MinScore": 3000}),
    24: ([("", 4, level24()), ("b", 4, fan(9))], {"CardsInARow": 3}),
    25: ([("", 5, level25()), ("b", 5, pyramid(4))], {"MinScore": 3000}),
    26: ([("", 6, level26()), ("b", 6, diamond(3))], {"RedCardsInaRow": 2}),
    27: ([("", 7, level27()), ("b", 7, peaks(3, 2))], {"NoErrors": True}),
    28: ([("", 8, level28()), ("b", 8, pyramid(5))], {"BlackCardsInaRow": 3}),
    29: ([("", 9, level29()), ("b", 9, fan(9)), ("c", 9, peaks(2, 2))], {"CardsInARow": 4}),
    30: ([("", 10, level30()), ("b", 10, pyramid(5))], {"AlterningColorsInaRow": 3}),
}


def plain_cards(cards):
    return sum(1 for c in cards if c["CardType"] == 0)

TASK_KEYS = ["NoErrors", "ClearAllCards", "MinScore", "CardsInARow", "CardsInARowAscending",
             "CardsInARowDescending", "ClubsInaRow", "HeartsInaRow", "SpadesInaRow", "DiamondsInaRow",
             "RedCardsInaRow", "BlackCardsInaRow", "NoClubsInaRow", "NoHeartsInaRow", "NoSpadesInaRow",
             "NoDiamondsInaRow", "NoFacedCardsInaRow", "FacedCardsInaRow", "AlterningColorsInaRow"]


def tasks(extra):
    t = {k: 0 for k in TASK_KEYS}
    t["NoErrors"] = False
    t["ClearAllCards"] = True
    t.update(extra)
    return t


def stem(level):
    return "00%d" % level if level < 10 else ("0%d" % level if level < 100 else str(level))


def main():
    out = pathlib.Path(__file__).resolve().parent.parent / "content" / "levels"
    out.mkdir(parents=True, exist_ok=True)
    for old in out.glob("*.txt"):
        old.unlink()
    for level, (rounds, objectives) in LEVELS.items():
        infos = []
        for suffix, background, cards in rounds:
            layout = {"Background": background, "Mesa": cards}
            (out / (stem(level) + suffix + ".txt")).write_text(json.dumps(layout, separators=(",", ":")) + "\n")
            infos.append({"Level": "%d%s" % (level, suffix), "Cards": plain_cards(cards)})
        total = sum(i["Cards"] for i in infos)
        config = {
            "Level": level,
            "TotalCards": total,
            "Score1Star": int(total * 100),
            "Score2Star": int(total * 100 * 1.2),
            "Score3Star": int(total * 100 * 1.35),
            "Tasks": tasks(objectives),
            "Levels": infos,
            "CanCalculateScore": True,
        }
        (out / (stem(level) + ".cfg.txt")).write_text(json.dumps(config, separators=(",", ":")) + "\n")
        print("level %2d: %d rounds, %d cards" % (level, len(rounds), total))


if __name__ == "__main__":
    main()
