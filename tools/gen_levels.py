#!/usr/bin/env python3
"""Designs the story's levels and writes them to content/levels/ in the game's level formats.

Each level is a list of rounds; each round is a layout of plain cards built from a few shapes
(pyramids, peaks, arches, fans). The star thresholds follow the editor's rule: 100, 120 and 135
points per plain card over all rounds. Run from anywhere; the output is committed.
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


# level: (rounds (suffix, background, cards), objectives)
LEVELS = {
    1: ([("", 1, pyramid(3)), ("b", 1, pyramid(4))], {}),
    2: ([("", 2, pyramid(5))], {}),
    3: ([("", 3, peaks(2, 2)), ("b", 3, pyramid(4))], {}),
    4: ([("", 4, arch(6, 2))], {}),
    5: ([("", 5, peaks(2, 3)), ("b", 5, pyramid(4))], {"MinScore": 1200}),
    6: ([("", 6, diamond(4)), ("b", 6, fan(7))], {}),
    7: ([("", 7, peaks(3, 2))], {"NoErrors": True}),
    8: ([("", 8, fan(9)), ("b", 8, arch(7, 2))], {"CardsInARow": 3}),
    9: ([("", 9, peaks(3, 2)), ("b", 9, diamond(3)), ("c", 9, pyramid(4))], {}),
    10: ([("", 10, peaks(3, 2)), ("b", 10, fan(9))], {"RedCardsInaRow": 2}),
}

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
            infos.append({"Level": "%d%s" % (level, suffix), "Cards": len(cards)})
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
