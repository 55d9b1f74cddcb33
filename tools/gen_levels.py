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
import argparse
import concurrent.futures
import json
import math
import os
import pathlib
import random
import subprocess
import sys
import tempfile
import threading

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


# ---------------------------------------------------------------------------------------------
# Shapes of the later levels. Every shape takes a size index; bigger indices hold more cards.

MAX_HALF_SPAN = 594         # the widest row's outer card centre: ten cards across
SIDE_GAP = 170


def covers(top, under):
    """Whether card top lies on card under (a lower row lies on the rows above it)."""
    a, b = top["Position"], under["Position"]
    return a["z"] < b["z"] and abs(a["x"] - b["x"]) < CARD_W and abs(a["y"] - b["y"]) < CARD_H


def face_up_uncovered(cards):
    for c in cards:
        c["Flipped"] = not any(covers(o, c) for o in cards if o is not c)
    return cards


def grid(rows, top_y=None, col=STEP_X / 2):
    """rows: strings, back row first; an 'X' puts a card at that half-card column."""
    if top_y is None:
        top_y = 280 if len(rows) >= 7 else 260
    width = max(len(r) for r in rows)
    cards = []
    for r, row in enumerate(rows):
        for c, ch in enumerate(row):
            if ch == "X":
                cards.append(card((c - (width - 1) / 2) * col, top_y - r * STEP_Y, r))
    return face_up_uncovered(cards)


def brick(rows, cols, top_y=260):
    """A wall: rows of cols and cols-1 cards in turn, each row lying on the one above."""
    lines = []
    for r in range(rows):
        n = cols if r % 2 == 0 else cols - 1
        lines.append((" " if r % 2 else "") + " ".join("X" * n))
    return grid(lines, top_y)


def lantern(width):
    body = []
    for r in range(4):
        n = width if r % 2 == 0 else width - 1
        body.append((" " if r % 2 == 0 else "  ") + " ".join("X" * n))
    span = 2 * width + 1
    cap = " ".join("XX").center(span)
    tassel = "X".center(span)
    return grid([cap] + body + [" ".join("X" * 2).center(span), tassel])


def heart(size):
    if size == 0:
        rows = [" X X   X X ",
                "X X X X X X",
                " X X X X X ",
                "  X X X X  ",
                "   X X X   ",
                "    X X    "]
    else:
        rows = [" X X     X X ",
                "X X X   X X X",
                " X X X X X X ",
                "  X X X X X  ",
                "   X X X X   ",
                "    X X X    ",
                "     X X     "]
    return grid(rows)


def skull(size):
    rows = ["   X X X X   ",
            "  X X X X X  ",
            " X X X X X X ",
            "  X X   X X  ",
            "   X X X X   ",
            "  X X X X X  " if size else "   X  X  X   "]
    return grid(rows)


def crown(points):
    """A row of small peaks on a band of cards."""
    span = 4 * points - 1
    tips = "".join("X   " for _ in range(points))[:span]
    mids = "".join("X X " for _ in range(points)).rstrip()
    mids = " " + mids
    band = " ".join("X" * (2 * points))
    band2 = " " + " ".join("X" * (2 * points - 1))
    return grid([" " + tips, mids, band, band2])


def candles(count, height):
    """Tall candles: columns of cards, each lying on the one above it."""
    cards = []
    spacing = 198
    for i in range(count):
        x = (i - (count - 1) / 2) * spacing
        h = height - (1 if i % 2 else 0)
        for r in range(h):
            cards.append(card(x, 250 - r * STEP_Y, r))
    return face_up_uncovered(cards)


def stairs(steps, mirrored):
    rows = []
    for r in range(steps):
        line = "  " * r + " ".join("X" * (steps - r + 1))
        rows.append(line)
    width = max(len(r) for r in rows)
    rows = [r.ljust(width) for r in rows]
    if mirrored:
        rows = [r[::-1] for r in rows]
    return grid(rows)


def pinwheel(length, mirrored, arms=3):
    """Arms turning out from the middle, each card lying on the one before it and turned along the arm."""
    cards = []
    turn = -1 if mirrored else 1
    for a in range(arms):
        for i in range(length):
            angle = 2 * math.pi * a / arms + turn * 0.42 * i
            radius = 90 + 86 * i
            x, y = radius * math.cos(angle), 60 + 0.5 * radius * math.sin(angle)
            c = card(x, y, i, rotation=math.degrees(angle) * 0.35)
            cards.append(c)
    return face_up_uncovered(cards)


def twin(base):
    left, right = pyramid(base), pyramid(base)
    shift = (base + 0.5) * STEP_X / 2
    for c in left:
        c["Position"]["x"] = round(c["Position"]["x"] - shift, 2)
    for c in right:
        c["Position"]["x"] = round(c["Position"]["x"] + shift, 2)
    return face_up_uncovered(left + right)


def bridge(span, piers):
    """A deck of cards on piers; the piers lie on the deck, and a walkway runs along the front."""
    deck = " ".join("X" * span)
    width = len(deck)
    pier = [" "] * width
    for p in range(piers):
        c = round(p * (width - 1) / (piers - 1))
        c = max(1, min(width - 2, c + (1 if c % 2 == 0 else 0)))
        pier[c] = "X"
    pier = "".join(pier)
    walk = " ".join("X" * span)
    return grid([deck, pier, pier, walk])


# name: (English name of the level, sizes); a size is a function giving the round's cards.
SHAPES = {
    "peaks": ("The Three Peaks", [lambda: peaks(2, 2), lambda: peaks(3, 2), lambda: peaks(2, 3),
                                   lambda: peaks(4, 2), lambda: peaks(3, 3)]),
    "pyramid": ("The Pyramid", [lambda: pyramid(4), lambda: pyramid(5), lambda: pyramid(6),
                                lambda: face_up_uncovered(pyramid(7, 280))]),
    "diamond": ("The Diamond", [lambda: diamond(3), lambda: diamond(4)]),
    "gateway": ("The Gateway", [lambda: arch(6, 2), lambda: arch(7, 2), lambda: arch(8, 2)]),
    "fan": ("The Fan", [lambda: fan(7), lambda: fan(9), lambda: fan(11)]),
    "wall": ("The Old Wall", [lambda: brick(3, 6), lambda: brick(3, 8), lambda: brick(4, 8),
                              lambda: brick(5, 8)]),
    "heart": ("The Heart", [lambda: heart(0), lambda: heart(1)]),
    "lantern": ("The Lantern", [lambda: lantern(5), lambda: lantern(6)]),
    "skull": ("The Sugar Skull", [lambda: skull(0), lambda: skull(1)]),
    "crown": ("The Crown", [lambda: crown(3), lambda: crown(4)]),
    "candles": ("The Candles", [lambda: candles(5, 3), lambda: candles(5, 4), lambda: candles(6, 5)]),
    "stairs": ("The Stairway", [lambda: stairs(4, False), lambda: stairs(5, False), lambda: stairs(6, False)]),
    "stairs_m": ("The Stairway", [lambda: stairs(4, True), lambda: stairs(5, True), lambda: stairs(6, True)]),
    "spiral": ("The Spiral", [lambda: pinwheel(3, False), lambda: pinwheel(4, False), lambda: pinwheel(5, False)]),
    "spiral_m": ("The Spiral", [lambda: pinwheel(3, True), lambda: pinwheel(4, True), lambda: pinwheel(5, True)]),
    "twin": ("The Twin Pyramids", [lambda: twin(3), lambda: twin(4), lambda: twin(5)]),
    "bridge": ("The Bridge", [lambda: bridge(7, 3), lambda: bridge(9, 3), lambda: bridge(10, 4)]),
}

# The names of the hand-made levels, by the shape of their first round.
FIRST_LEVEL_SHAPES = {1: "pyramid", 2: "pyramid", 3: "peaks", 4: "gateway", 5: "peaks", 6: "diamond", 7: "peaks",
                      8: "fan", 9: "peaks", 10: "peaks", 11: "pyramid", 12: "gateway", 13: "peaks", 14: "pyramid",
                      15: "peaks", 16: "diamond", 17: "peaks", 18: "gateway", 19: "pyramid", 20: "peaks",
                      21: "peaks", 22: "gateway", 23: "pyramid", 24: "diamond", 25: "peaks", 26: "peaks",
                      27: "pyramid", 28: "peaks", 29: "gateway", 30: "peaks"}

# The level names in every language of the game.
SHAPE_NAMES = {
    # English, French, German, Spanish, Dutch, Italian, Portuguese
    "The Three Peaks": ("Les Trois Pics", "Die drei Gipfel", "Los Tres Picos", "De Drie Toppen", "Le Tre Vette", "Os Três Picos"),
    "The Pyramid": ("La Pyramide", "Die Pyramide", "La Pirámide", "De Piramide", "La Piramide", "A Pirâmide"),
    "The Diamond": ("Le Losange", "Die Raute", "El Rombo", "De Ruit", "Il Rombo", "O Losango"),
    "The Gateway": ("Le Portail", "Das Tor", "El Portal", "De Poort", "Il Portale", "O Portal"),
    "The Fan": ("L'Éventail", "Der Fächer", "El Abanico", "De Waaier", "Il Ventaglio", "O Leque"),
    "The Old Wall": ("Le Vieux Mur", "Die alte Mauer", "El Muro Viejo", "De Oude Muur", "Il Vecchio Muro", "O Muro Antigo"),
    "The Heart": ("Le Cœur", "Das Herz", "El Corazón", "Het Hart", "Il Cuore", "O Coração"),
    "The Lantern": ("La Lanterne", "Die Laterne", "El Farol", "De Lantaarn", "La Lanterna", "A Lanterna"),
    "The Sugar Skull": ("Le Crâne en sucre", "Der Zuckerschädel", "La Calaverita", "De Suikerschedel", "Il Teschio di zucchero", "A Caveira de açúcar"),
    "The Crown": ("La Couronne", "Die Krone", "La Corona", "De Kroon", "La Corona", "A Coroa"),
    "The Candles": ("Les Bougies", "Die Kerzen", "Las Velas", "De Kaarsen", "Le Candele", "As Velas"),
    "The Stairway": ("L'Escalier", "Die Treppe", "La Escalera", "De Trap", "La Scalinata", "A Escadaria"),
    "The Spiral": ("La Spirale", "Die Spirale", "La Espiral", "De Spiraal", "La Spirale", "A Espiral"),
    "The Twin Pyramids": ("Les Pyramides jumelles", "Die Zwillingspyramiden", "Las Pirámides gemelas", "De Tweelingpiramides", "Le Piramidi gemelle", "As Pirâmides gêmeas"),
    "The Bridge": ("Le Pont", "Die Brücke", "El Puente", "De Brug", "Il Ponte", "A Ponte"),
}
LANGUAGES = ["English", "French", "German", "Spanish", "Dutch", "Italian", "Portuguese"]


# ---------------------------------------------------------------------------------------------
# Features: obstacles and special cards put on a round, each with what clears or uses it.

class Slots:
    """Free places beside a round's layout, and places beneath its back row."""

    def __init__(self, cards, rng):
        far = max(abs(c["Position"]["x"]) for c in cards) + SIDE_GAP
        self.front_y = min(c["Position"]["y"] for c in cards)
        heights = [self.front_y + k * 185 for k in range(4) if self.front_y + k * 185 <= 220]
        heights += [self.front_y - 185] if self.front_y - 185 >= -190 else []
        self.side = []
        if far + CARD_W / 2 <= 900:
            for y in heights:
                self.side += [(-far, y), (far, y)]
        deepest = max(c["Position"]["z"] for c in cards)
        self.hidden = [(c["Position"]["x"], c["Position"]["y"]) for c in cards if c["Position"]["z"] == deepest]
        rng.shuffle(self.hidden)
        self.rng = rng

    def take_front_left(self):
        for s in self.side:
            if s[0] < 0 and s[1] == self.front_y:
                self.side.remove(s)
                return s
        return None

    def take_side(self):
        if not self.side:
            return None
        return self.side.pop(self.rng.randrange(len(self.side)))

    def take_hidden(self):
        return self.hidden.pop() if self.hidden else None


def free_special(kind, slots, cards, char=""):
    at = slots.take_side()
    if at is None:
        return False
    cards.append(special(kind, at[0], at[1], char=char))
    return True


def hidden_special(kind, slots, cards, char="", obstacle=""):
    at = slots.take_hidden() or slots.take_side()
    if at is None:
        return False
    c = special(kind, at[0], at[1], row=-1, char=char)
    c["Obstacle"] = obstacle
    cards.append(c)
    return True


def plain_indices(cards, used, front_only=False, not_front=False, not_back=False):
    deepest = max(c["Position"]["z"] for c in cards)
    out = []
    for i, c in enumerate(cards):
        if c["CardType"] != 0 or i in used or c["Obstacle"]:
            continue
        if front_only and not c["Flipped"]:
            continue
        if not_front and c["Flipped"]:
            continue
        if not_back and c["Position"]["z"] == deepest:
            continue
        out.append(i)
    return out


def add_feature(feature, cards, slots, rng, used):
    """Puts one feature on the round; False when the round has no room for it."""
    def pick(**kw):
        choices = plain_indices(cards, used, **kw)
        if not choices:
            return None
        i = rng.choice(choices)
        used.add(i)
        return i

    if feature == "lock":
        i = pick(not_back=True)
        if i is None or not free_special(KEY, slots, cards):
            return False
        cards[i]["Obstacle"] = "lock"
    elif feature in ("rock1", "rock2"):
        hammers = 1 if feature == "rock1" else 2
        if len(slots.side) < hammers:
            return False
        i = pick(not_back=True)
        if i is None:
            return False
        for _ in range(hammers):
            free_special(HAMMER, slots, cards)
        cards[i]["Obstacle"] = "rock_1" if hammers == 1 else "rock_2"
    elif feature in ("water", "fire"):
        at = slots.take_front_left()
        if at is None:
            return False
        wet = [pick(front_only=True) for _ in range(2)]
        wet = [i for i in wet if i is not None]
        if not wet:
            return False
        for i in wet:
            cards[i]["Obstacle"] = "water"
        cards.append(special(ROCKET_RIGHT, at[0], at[1]))
        if feature == "fire":
            i = pick(not_front=True)
            if i is not None:
                cards[i]["Obstacle"] = "fire"
    elif feature == "root":
        for _ in range(rng.choice((1, 2))):
            i = pick(front_only=True)
            if i is not None:
                cards[i]["Obstacle"] = "root"
    elif feature == "ice":
        return hidden_special(rng.choice((DYNAMITE, ROCKET_UP)), slots, cards, obstacle="ice")
    elif feature == "coin":
        return hidden_special(COIN, slots, cards) if rng.random() < 0.5 else free_special(COIN, slots, cards)
    elif feature == "rocket":
        return free_special(rng.choice((ROCKET_LEFT, ROCKET_RIGHT, ROCKET_UP, ROCKET_DOWN)), slots, cards)
    elif feature in KIND_OF:
        return free_special(KIND_OF[feature], slots, cards)
    else:
        raise ValueError(feature)
    return True


KIND_OF = {"tesla": TESLA, "dynamite": DYNAMITE, "joker": JOKER, "shuffle": SHUFFLE, "extra": EXTRA_CARDS,
           "undo": UNDO, "crystal": CRYSTAL_BALL, "sword": SWORD, "cannon": CANNON, "twist": CARD_TWIST,
           "colour": COLOR_SWITCH, "wand": MAGIC_WAND}
OBSTACLE_FEATURES = ["lock", "rock1", "rock2", "water", "fire", "root", "ice"]
SPECIAL_FEATURES = ["tesla", "dynamite", "rocket"]
BOOSTER_FEATURES = ["joker", "shuffle", "extra", "undo", "crystal", "sword", "cannon", "twist", "colour", "wand"]

# Characters every profile starts with, and those the hand-made levels hold.
STARTING_CHARACTERS = {11, 1, 4, 36, 48, 7, 25, 46, 20, 16, 10, 35, 21}
HAND_PLACED_CHARACTERS = {2, 3, 4}


def char_name(n):
    return "char_%02d" % n


def characters_by_level():
    """Level -> character found there: every character not owned from the start, one a level from 11."""
    left = [n for n in range(1, 101) if n not in STARTING_CHARACTERS and n not in HAND_PLACED_CHARACTERS]
    out = {}
    level = 11
    for n in left:
        while level in (17, 30):
            level += 1
        out[level] = n
        level += 1
    return out


# ---------------------------------------------------------------------------------------------
# Objectives of the later levels: every kind, its target growing with the level.

def objective_for(level, rng):
    kinds = ["CardsInARow", "RedCardsInaRow", "NoErrors", "CardsInARowAscending", "NoClubsInaRow",
             "BlackCardsInaRow", "MinScore", "HeartsInaRow", "AlterningColorsInaRow", "NoFacedCardsInaRow",
             "CardsInARowDescending", "SpadesInaRow", "NoHeartsInaRow", "FacedCardsInaRow", "ClubsInaRow",
             "NoSpadesInaRow", "DiamondsInaRow", "NoDiamondsInaRow", None]
    kind = kinds[(level - 31) % len(kinds)]
    if kind is None:
        return {}
    step = (level - 31) / 69  # 0 at level 31, 1 at level 100
    if kind == "NoErrors":
        return {"NoErrors": True}
    if kind == "MinScore":
        return {"MinScore": 0}  # filled from the round sizes
    target = {
        "CardsInARow": 4 + round(2 * step),
        "CardsInARowAscending": 3 + round(step),
        "CardsInARowDescending": 3 + round(step),
        "RedCardsInaRow": 3 + round(step),
        "BlackCardsInaRow": 3 + round(step),
        "AlterningColorsInaRow": 3 + round(step),
        "HeartsInaRow": 2,
        "SpadesInaRow": 2,
        "ClubsInaRow": 2,
        "DiamondsInaRow": 2,
        "FacedCardsInaRow": 2,
        "NoClubsInaRow": 5 + round(3 * step),
        "NoHeartsInaRow": 5 + round(3 * step),
        "NoSpadesInaRow": 5 + round(3 * step),
        "NoDiamondsInaRow": 5 + round(3 * step),
        "NoFacedCardsInaRow": 5 + round(3 * step),
    }[kind]
    return {kind: target}


# ---------------------------------------------------------------------------------------------
# The plan of each level, and the sizes the tuner chooses among.

SEED = 1802
FEATURE_INTRO = {"tesla": 2, "dynamite": 4, "rocket": 9, "lock": 11, "rock1": 12, "rock2": 12, "coin": 13,
                 "water": 14, "fire": 14, "root": 15, "joker": 16, "shuffle": 16, "extra": 18, "undo": 18,
                 "ice": 18, "crystal": 19, "colour": 19, "sword": 21, "cannon": 23, "twist": 25, "wand": 27}


def target_rate(level):
    """The designed share of deals the bot wins: a gentle start, then a slow fall with breathers."""
    if level <= 10:
        return 0.97
    rate = 0.95 - 0.37 * ((level - 10) / 90) ** 0.85
    if level % 10 in (8, 9):
        rate -= 0.05
    elif level % 10 == 0:
        rate += 0.06
    return round(rate, 3)


def max_rounds(level):
    return 3 if level <= 50 else (4 if level <= 75 else 5)


class Deck:
    """Deals features in turn, so every one keeps coming back."""

    def __init__(self, items, rng):
        self.items, self.rng, self.pile = list(items), rng, []

    def deal(self, level, avoid=()):
        for _ in range(3 * len(self.items)):
            if not self.pile:
                self.pile = list(self.items)
                self.rng.shuffle(self.pile)
            f = self.pile.pop()
            if FEATURE_INTRO.get(f, 0) <= level and f not in avoid:
                return f
        return None


def plans(variants=None):
    """Level -> its plan: the shape and features of every round it may have, its objective. A level's
    variant above 0 (a retry of a level that could not fit the curve) turns its shapes on and deals
    its rounds' hazards again from a stream of its own."""
    rng = random.Random(SEED)
    cycle = list(SHAPES)
    rng.shuffle(cycle)
    hazards = Deck(OBSTACLE_FEATURES + SPECIAL_FEATURES, rng)
    boosters = Deck(BOOSTER_FEATURES, rng)
    chars = characters_by_level()
    big = [k for k, (_, sizes) in SHAPES.items() if len(sizes[-1]()) >= 27]
    rng.shuffle(big)
    out = {}
    turn = 0
    for level in range(11, 101):
        lrng = random.Random(SEED * 1000 + level)
        rounds = []
        count = max_rounds(level)
        for r in range(count):
            if r == 0 and level > 30:
                shape = big[level % len(big)]
            else:
                shape = cycle[turn % len(cycle)]
                turn += 1
            if r == 0 and level > 30:
                n = 2 + (level - 31) // 23
                features = []
                for _ in range(n):
                    f = hazards.deal(level, avoid=features)
                    if f:
                        features.append(f)
                if level % 3 == 0:
                    features.append(boosters.deal(level))
                if level % 2 == 0:
                    features.append("coin")
            else:
                features = [hazards.deal(level)] if lrng.random() < 0.7 else []
                if level <= 30 and lrng.random() < 0.3:
                    features.append(boosters.deal(level))
            rounds.append({"shape": shape, "features": [f for f in features if f]})
        variant = (variants or {}).get(level, 0)
        if variant:
            vrng = random.Random(SEED * 1000 + level + 7919 * variant)
            pool = [f for f in OBSTACLE_FEATURES + SPECIAL_FEATURES if FEATURE_INTRO.get(f, 0) <= level]
            for r, plan_round in enumerate(rounds):
                if r == 0 and level > 30:
                    plan_round["shape"] = big[(level + variant) % len(big)]
                    keep = [f for f in plan_round["features"] if f not in pool]
                    plan_round["features"] = vrng.sample(pool, min(len(pool), len(plan_round["features"]) -
                                                                len(keep))) + keep
                else:
                    plan_round["shape"] = cycle[(cycle.index(plan_round["shape"]) + 3 * variant) % len(cycle)]
                    plan_round["features"] = [vrng.choice(pool)] if vrng.random() < 0.6 else []
        objective = objective_for(level, lrng) if level > 30 else None
        out[level] = {"rounds": rounds, "objective": objective, "character": chars.get(level),
                      "name": SHAPES[rounds[0]["shape"]][0] if level > 30 else SHAPES[FIRST_LEVEL_SHAPES[level]][0]}
    return out


MINIS = [lambda: face_up_uncovered(pyramid(3)), lambda: brick(2, 5)]


def trimmed(cards, trim):
    """The layout without `trim` cards of its front row, taken from its ends in turn."""
    if trim <= 0:
        return cards
    front = sorted((c for c in cards if c["Flipped"]), key=lambda c: c["Position"]["x"])
    gone = []
    while front and len(gone) < trim and len(cards) - len(gone) > 6:
        gone.append(front.pop(0 if len(gone) % 2 == 0 else -1))
    return face_up_uncovered([c for c in cards if not any(c is g for g in gone)])


def build_round(level, index, shape, size, features, character=None, trim=0):
    """A round's cards: the shape at that size with its features, the same for the same arguments."""
    sizes = SHAPES[shape][1]
    # Size -1: a little table, so that a level can have many rounds on one stock; -2 a tiny one.
    if size == -2:
        cards = face_up_uncovered(pyramid(2))
    elif size < 0:
        cards = MINIS[index % 2]()
    else:
        cards = sizes[min(size, len(sizes) - 1)]()
    cards = trimmed(cards, trim)
    rng = random.Random((SEED * 1000 + level) * 10 + index)
    slots = Slots(cards, rng)
    used = set()
    if character:
        free_special(CHARACTER, slots, cards, char=char_name(character)) or \
            hidden_special(CHARACTER, slots, cards, char=char_name(character))
    for f in features:
        add_feature(f, cards, slots, rng, used)
    return cards


def configs(level, plan):
    """The tuner's choices for a level, easiest first: (main size, extra rounds, extra size)."""
    out = []
    main_sizes = len(SHAPES[plan["rounds"][0]["shape"]][1])
    extra_sizes = min([len(SHAPES[r["shape"]][1]) for r in plan["rounds"][1:]] or [1])
    if level <= 30:
        mains = [0]
        extras = range(1, len(plan["rounds"]))
    else:
        top = main_sizes - 1
        mains = sorted({max(0, top - 1), top}) if level % 10 != 0 else sorted({max(0, top - 2), max(0, top - 1)})
        extras = range(0, len(plan["rounds"]))
    for m in mains:
        for r in extras:
            for s in (range(-2 if r >= 3 else -1, extra_sizes) if r else [0]):
                out.append((m, r, s))
    return out


def eased_objective(objective, ease):
    objective = dict(objective or {})
    if ease >= 1:
        for k, v in list(objective.items()):
            if isinstance(v, bool) or k == "MinScore":
                continue
            objective[k] = max(2, v - (2 if k.startswith("No") else 1))
    if ease >= 2:
        objective = {}
    return objective


def with_min_score(objectives, rounds, ease):
    """A score objective asks for a share of what the level's cards pay."""
    if "MinScore" in objectives:
        cards = sum(plain_cards(c) for _, _, c in rounds)
        objectives["MinScore"] = int(cards * (90 if ease == 0 else 60) // 100 * 100)
    return objectives


def eased(plan, ease):
    """The plan made gentler: a lower objective target, then no objective, then fewer hazards."""
    rounds = [dict(r) for r in plan["rounds"]]
    objective = eased_objective(plan["objective"], ease)
    if ease >= 1:
        main = rounds[0]["features"]
        hazards = [f for f in main if f in OBSTACLE_FEATURES + SPECIAL_FEATURES]
        if len(hazards) > 1:
            main = list(main)
            main.remove(hazards[-1])
            rounds[0] = dict(rounds[0], features=main)
    if ease >= 3:
        rounds = [dict(r, features=[f for f in r["features"] if f not in OBSTACLE_FEATURES]) for r in rounds]
    return rounds, objective


# Objectives kept on a level whatever its easing, so that every kind is met somewhere in the story:
# the bot rarely plays runs up or down or of one suit by chance, and the tuner would ease them away.
KEPT_OBJECTIVES = {84: {"CardsInARowDescending": 2}, 87: {"DiamondsInaRow": 2}, 91: {"CardsInARowAscending": 2}}


def level_rounds(level, plan, config):
    """[(suffix, background, cards)] and the objectives for one configuration."""
    m, r, s = config[:3]
    ease = config[3] if len(config) > 3 else 0
    trim = config[4] if len(config) > 4 else 0
    background = (level - 1) % 10 + 1
    suffixes = ["", "b", "c", "d", "e"]
    plan_rounds, plan_objective = eased(plan, ease)
    rounds = []
    if level <= 30:
        intro, objectives = HAND_MADE[level]
        rounds.append(("", background, intro()))
        for i in range(r):
            p = plan_rounds[i + 1]
            ch = plan["character"] if i == 0 else None
            rounds.append((suffixes[i + 1], background, build_round(level, i + 1, p["shape"], s, p["features"], ch,
                                                                    trim if i == 0 else 0)))
        return rounds, with_min_score(eased_objective(objectives, ease), rounds, ease)
    p = plan_rounds[0]
    rounds.append(("", background, build_round(level, 0, p["shape"], m, p["features"], plan["character"], trim)))
    for i in range(r):
        p = plan_rounds[i + 1]
        rounds.append((suffixes[i + 1], background, build_round(level, i + 1, p["shape"], s, p["features"])))
    return rounds, with_min_score(dict(plan_objective, **KEPT_OBJECTIVES.get(level, {})), rounds, ease)


def plain_cards(cards):
    return sum(1 for c in cards if c["CardType"] == 0)


def total_cards(level, plan, config):
    rounds, _ = level_rounds(level, plan, config)
    return sum(plain_cards(c) for _, _, c in rounds)


# The hand-made levels: the first round and the objectives; later rounds of levels 11 to 30 are
# chosen by the tuner, levels 1 to 10 keep all their rounds.
HAND_MADE = {
    11: (level11, {}),
    12: (level12, {}),
    13: (level13, {"MinScore": 2000}),
    14: (level14, {}),
    15: (level15, {"CardsInARow": 3}),
    16: (level16, {"BlackCardsInaRow": 2}),
    17: (level17, {"NoErrors": True}),
    18: (level18, {"CardsInARow": 3}),
    19: (level19, {"MinScore": 3500}),
    20: (level20, {"AlterningColorsInaRow": 2}),
    21: (level21, {"CardsInARow": 4}),
    22: (level22, {}),
    23: (level23, {"MinScore": 3000}),
    24: (level24, {"CardsInARow": 3}),
    25: (level25, {"MinScore": 3000}),
    26: (level26, {"RedCardsInaRow": 2}),
    27: (level27, {"NoErrors": True}),
    28: (level28, {"BlackCardsInaRow": 3}),
    29: (level29, {"CardsInARow": 4}),
    30: (level30, {"AlterningColorsInaRow": 3}),
}

TUTORIAL = {
    1: ([("", 1, pyramid(3)), ("b", 1, pyramid(4))], {}),
    2: ([("", 2, level2())], {}),
    3: ([("", 3, peaks(2, 2)), ("b", 3, pyramid(4))], {}),
    4: ([("", 4, level4())], {}),
    5: ([("", 5, peaks(2, 3)), ("b", 5, pyramid(3))], {"MinScore": 1200}),
    6: ([("", 6, diamond(3)), ("b", 6, fan(7))], {}),
    7: ([("", 7, peaks(3, 2))], {"NoErrors": True}),
    8: ([("", 8, fan(9)), ("b", 8, arch(7, 2))], {"CardsInARow": 3}),
    9: ([("", 9, level9()), ("b", 9, pyramid(3)), ("c", 9, pyramid(3))], {}),
    10: ([("", 10, peaks(3, 2)), ("b", 10, fan(9))], {"RedCardsInaRow": 2}),
}


# ---------------------------------------------------------------------------------------------
# Writing the files, measuring them, and fitting each level to its place on the curve.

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
    return "%03d" % level


def write_level(out, level, rounds, objectives, thresholds=None):
    for old in out.glob(stem(level) + "*.txt"):
        old.unlink()
    infos = []
    for suffix, background, cards in rounds:
        layout = {"Background": background, "Mesa": cards}
        (out / (stem(level) + suffix + ".txt")).write_text(json.dumps(layout, separators=(",", ":")) + "\n")
        infos.append({"Level": "%d%s" % (level, suffix), "Cards": plain_cards(cards)})
    total = sum(i["Cards"] for i in infos)
    stars = thresholds or [total * 100, int(total * 120), int(total * 135)]
    if thresholds:
        # Every win should earn a star: the first lies well under the bot's worst win, whose deals
        # were a sample; the second and third stay the bot's better half and best quarter.
        stars = [max(100, stars[0] // 2 // 10 * 10), stars[1], stars[2]]
    config = {
        "Level": level,
        "TotalCards": total,
        "Score1Star": int(stars[0]),
        "Score2Star": int(stars[1]),
        "Score3Star": int(stars[2]),
        "Tasks": tasks(objectives),
        "Levels": infos,
        "CanCalculateScore": True,
    }
    (out / (stem(level) + ".cfg.txt")).write_text(json.dumps(config, separators=(",", ":")) + "\n")
    return total


def level_content(level, plan_list, config):
    if level <= 10:
        return TUTORIAL[level]
    return level_rounds(level, plan_list[level], tuple(config))


def analyze(level, rounds, objectives, deals, thresholds=None, seed=None):
    """The level analyzer's JSON for one candidate of a level, written to a scratch folder."""
    with tempfile.TemporaryDirectory() as scratch:
        write_level(pathlib.Path(scratch), level, rounds, objectives, thresholds)
        # The rounds the candidate lacks are marked absent: the game would take them from the
        # packaged level otherwise, and measure another level than the candidate.
        for suffix in ["", "b", "c", "d", "e"][len(rounds):]:
            (pathlib.Path(scratch) / (stem(level) + suffix + ".txt")).write_text('{"Background":-1,"Mesa":[]}\n')
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
        out = subprocess.run([str(GAME), "--analyze", "--json", "--deals", str(deals), "--seed", str(seed or SEED),
                              "--levels", scratch, str(level)], capture_output=True, text=True, env=env,
                             timeout=3600).stdout
    for line in out.splitlines():
        if line.startswith("{"):
            return json.loads(line)
    raise RuntimeError("no analysis for level %d: %s" % (level, out[-400:]))


def feasible(analysis):
    return analysis["found"] and all(r["clearable"] is not False for r in analysis["rounds"])


SEARCH_SEEDS = 4


def search_seed(level, rounds, objectives):
    """The first deal seed from SEED on whose deal the exact search clears every round (or cannot
    tell); none when it proves a round impossible on each of the first few deals. A single deal
    can be a hopeless one, so a round is judged on the first deals until one clears."""
    for k in range(SEARCH_SEEDS):
        if feasible(analyze(level, rounds, objectives, 0, seed=SEED + k)):
            return SEED + k
    return None


TRIMS = range(0, 6)
ROUND_WEIGHT = 10


def tools_for(level, plan, log):
    """The measure and ladder of one level, as the tuner uses them."""
    target = target_rate(level)

    def measure(config, n):
        rounds, objectives = level_rounds(level, plan, config)
        # The exact search alone first: it is quick, and a round it cannot clear rules the size out.
        if search_seed(level, rounds, objectives) is None:
            rate, a = -1.0, None
        else:
            a = analyze(level, rounds, objectives, n)
            rate = a["winRate"]
        log("level %3d: %s cards %3d, %3d deals: win %5.1f%% (target %4.1f%%)" %
            (level, tuple(config), total_cards(level, plan, config), n, 100 * rate, 100 * target))
        return rate, a

    def ladder(ease):
        out = [c + (ease, t) for c in configs(level, plan) for t in TRIMS]
        # Another round on the one stock weighs about as much as ten more cards.
        return sorted(set(out), key=lambda c: (total_cards(level, plan, c) + ROUND_WEIGHT * c[1], c[1], -c[4]))
    return measure, ladder


def tune(level, plan_list, deals, final_deals, log):
    """For each easing in turn: the smallest table first; when it is too hard a gentler plan, else a
    binary search over the bigger tables (fewest cards first) for the designed win rate. The choice
    is then measured over the final deals and moved a step at a time while a neighbour fits better.
    Returns the configuration and its final analysis."""
    target = target_rate(level)
    plan = plan_list[level]
    best = None

    measure, ladder = tools_for(level, plan, log)

    for ease in ((0, 1, 2) if level <= 30 else (0, 1, 2, 3)):
        choices = ladder(ease)
        # The easiest table of this easing that the exact search can clear.
        first, rate = None, -1.0
        for i in range(min(len(choices), 16)):
            rate, _ = measure(choices[i], deals)
            if rate >= 0:
                first = i
                break
        if first is None:
            continue
        if best is None or abs(rate - target) < abs(best[1] - target):
            best = (choices[first], rate, choices)
        if rate < target - 0.05:
            continue  # too hard even at its smallest: a gentler plan
        lo, hi = first + 1, len(choices) - 1
        while lo <= hi and abs(rate - target) > 0.04:
            mid = (lo + hi) // 2
            rate, _ = measure(choices[mid], deals)
            if rate < 0:
                # A round the exact search cannot clear: this size is out, the search goes on.
                del choices[mid]
                hi -= 1
                continue
            if abs(rate - target) < abs(best[1] - target):
                best = (choices[mid], rate, choices)
            if rate > target:
                lo = mid + 1
            else:
                hi = mid - 1
        break
    if best is None:
        choices = ladder(0)
        return list(choices[0]), measure(choices[0], final_deals)[1]
    config, _, choices = best
    rate, analysis = measure(config, final_deals)
    return refine(level, plan, config, rate, analysis, final_deals, measure, ladder)


def refine(level, plan, config, rate, analysis, deals, measure, ladder, steps=4, close=0.04):
    """Moves a choice along its ladder, measured over the final deals, while a neighbour fits better."""
    target = target_rate(level)
    choices = ladder(config[3])
    index = choices.index(tuple(config))
    for _ in range(steps):
        if rate >= 0 and abs(rate - target) <= close:
            break
        step = 1 if rate > target else -1
        nxt = index + step
        r2 = -1.0
        while 0 <= nxt < len(choices):
            r2, a2 = measure(choices[nxt], deals)
            if r2 >= 0:
                break
            nxt += step  # a size the exact search cannot clear is passed over
        if r2 < 0 or abs(r2 - target) >= abs(rate - target):
            break
        index, rate, analysis = nxt, r2, a2
    return list(choices[index]), analysis


def main():
    p = argparse.ArgumentParser(description="Designs the levels and writes content/levels/.")
    p.add_argument("--tune", action="store_true", help="fit the levels to the curve again (slow)")
    p.add_argument("--refine", action="store_true", help="move the tuned levels that miss the curve a step")
    p.add_argument("--misfits", action="store_true", help="with --tune: only the levels that miss the curve")
    p.add_argument("--replan", action="store_true",
                   help="retry the levels that miss the curve with other shapes and hazards")
    p.add_argument("--tolerance", type=float, default=0.05,
                   help="with --refine: how far from the curve a level may lie before it is moved")
    p.add_argument("--remeasure", action="store_true",
                   help="measure the tuned levels again over the final deals, keeping their choices")
    p.add_argument("--only", help="these levels (comma separated) instead of --from/--to, misfits or not")
    p.add_argument("--from", dest="first", type=int, default=1)
    p.add_argument("--to", dest="last", type=int, default=100)
    p.add_argument("--deals", type=int, default=50, help="deals per candidate while tuning")
    p.add_argument("--final-deals", type=int, default=200, help="deals of the final measure")
    p.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) - 1))
    args = p.parse_args()

    tuning = json.loads(TUNING.read_text()) if TUNING.exists() else {}
    variants = {int(l): e.get("variant", 0) for l, e in tuning.items()}
    plan_list = plans(variants)
    out = ROOT / "content" / "levels"
    out.mkdir(parents=True, exist_ok=True)
    levels = [int(l) for l in args.only.split(",")] if args.only else range(args.first, args.last + 1)

    def save_tuning():
        with LOCK:
            TUNING.write_text(json.dumps(dict(sorted(tuning.items(), key=lambda kv: int(kv[0]))), indent=1) + "\n")

    if args.remeasure:
        # After a change to the game's rules or to the bot: the same levels, their rates and
        # thresholds as they now play.
        def remeasure(level):
            entry = dict(tuning[str(level)])
            rounds, objectives = level_content(level, plan_list, entry["config"])
            a = analyze(level, rounds, objectives, args.final_deals)
            log("level %3d: win %.1f%% (was %.1f%%, target %.1f%%)" % (
                level, 100 * a["winRate"], 100 * entry["winRate"], 100 * target_rate(level)))
            entry.update(winRate=a["winRate"], thresholds=a["proposedThresholds"],
                         searchSeed=search_seed(level, rounds, objectives))
            return level, entry

        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            for done in concurrent.futures.as_completed(
                    [pool.submit(remeasure, l) for l in reversed(levels) if str(l) in tuning]):
                level, entry = done.result()
                tuning[str(level)] = entry
                save_tuning()

    if args.replan:
        def retry(level):
            entry = tuning[str(level)]
            best = entry
            for variant in (1, 2, 3):
                trial = plans({**variants, level: variant})
                config, analysis = tune(level, trial, args.deals, args.final_deals, log)
                if analysis is None:
                    continue
                if abs(analysis["winRate"] - target_rate(level)) < abs(best["winRate"] - target_rate(level)):
                    rounds, objectives = level_rounds(level, trial[level], tuple(config))
                    best = {"config": config, "thresholds": analysis["proposedThresholds"],
                            "winRate": analysis["winRate"], "variant": variant,
                            "searchSeed": search_seed(level, rounds, objectives)}
                if abs(best["winRate"] - target_rate(level)) <= 0.05:
                    break
            log("level %3d: replanned to variant %d, win %.1f%%" % (level, best.get("variant", 0),
                                                                    100 * best["winRate"]))
            return level, best

        todo = [l for l in levels if l > 10 and str(l) in tuning and
                (args.only or abs(tuning[str(l)]["winRate"] - target_rate(l)) > 0.06)]
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            for done in concurrent.futures.as_completed([pool.submit(retry, l) for l in todo]):
                level, entry = done.result()
                tuning[str(level)] = entry
                save_tuning()
        variants = {int(l): e.get("variant", 0) for l, e in tuning.items()}
        plan_list = plans(variants)

    if args.refine:
        def again(level):
            entry = tuning[str(level)]
            if level <= 10 or abs(entry["winRate"] - target_rate(level)) <= args.tolerance:
                return level, entry
            plan = plan_list[level]
            measure, ladder = tools_for(level, plan, log)
            config, analysis = refine(level, plan, tuple(entry["config"]), entry["winRate"], None,
                                      args.final_deals, measure, ladder, steps=6, close=min(0.04, args.tolerance))
            if analysis is None:
                return level, entry
            log("level %3d: refined to %s, win %.1f%%" % (level, config, 100 * analysis["winRate"]))
            rounds, objectives = level_rounds(level, plan, tuple(config))
            return level, {**entry, "config": config, "thresholds": analysis["proposedThresholds"],
                           "winRate": analysis["winRate"], "searchSeed": search_seed(level, rounds, objectives)}

        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            for level, entry in pool.map(again, [l for l in levels if str(l) in tuning]):
                tuning[str(level)] = entry
        save_tuning()

    if args.tune:
        if not GAME.exists():
            sys.exit("build the game first (./test or ./play)")
        def one(level):
            if level > 10:
                config, analysis = tune(level, plan_list, args.deals, args.final_deals, log)
            else:
                config = [0, 0, 0]
                rounds, objectives = level_content(level, plan_list, config)
                analysis = analyze(level, rounds, objectives, args.final_deals)
            thresholds = analysis["proposedThresholds"] if analysis else None
            rounds, objectives = level_content(level, plan_list, config)
            seed = search_seed(level, rounds, objectives)
            if analysis is None:
                analysis = analyze(level, rounds, objectives, args.final_deals)
                thresholds = analysis["proposedThresholds"]
            log("level %3d: chosen %s, %d deals: win %.1f%%" % (level, config, analysis["deals"],
                                                                100 * analysis["winRate"]))
            return level, {"config": config, "thresholds": thresholds, "winRate": analysis["winRate"],
                           "searchSeed": seed, "variant": variants.get(level, 0)}

        todo = list(levels)
        if args.misfits:
            todo = [l for l in todo if str(l) not in tuning or
                    abs(tuning[str(l)]["winRate"] - target_rate(l)) > 0.06]
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            for done in concurrent.futures.as_completed([pool.submit(one, l) for l in reversed(todo)]):
                level, entry = done.result()
                tuning[str(level)] = entry
                save_tuning()

    names = []
    for level in range(1, 101):
        entry = tuning.get(str(level))
        if entry is None:
            continue
        rounds, objectives = level_content(level, plan_list, entry["config"])
        total = write_level(out, level, rounds, objectives, entry.get("thresholds"))
        name = plan_list[level]["name"] if level > 10 else SHAPES[FIRST_LEVEL_SHAPES[level]][0]
        names.append((level, name))
        print("level %3d: %d rounds, %3d cards, %s" % (level, len(rounds), total, name))
    write_names(names)


def write_names(names):
    lines = ["Term\t" + "\t".join(LANGUAGES)]
    for level, name in names:
        lines.append("levelname_%d\t%s\t%s" % (level, name, "\t".join(SHAPE_NAMES[name])))
    (ROOT / "content" / "lang" / "level_names.tsv").write_text("\n".join(lines) + "\n")


# The tuner's workers share the terminal and the tuning file.
LOCK = threading.Lock()


def log(text):
    with LOCK:
        print(text, flush=True)


ROOT = pathlib.Path(__file__).resolve().parent.parent
GAME = pathlib.Path(os.environ.get("LH_GAME", ROOT / "build" / "lantern-hollow"))
TUNING = ROOT / "tools" / "level_tuning.json"

if __name__ == "__main__":
    main()
