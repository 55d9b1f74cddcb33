#!/usr/bin/env python3
"""Writes content/cards/cardconfigs.txt: the look and prices of every special kind and character.

Run from the top of the tree after changing the tables below; the output is committed.
"""
import json
import pathlib

# kind name, card type number, picture stem, (price, price for 2, price for 5) in diamonds
KINDS = [
    ("Dynamite", 1, "dynamite", (0, 0, 0)),
    ("Joker", 2, "joker", (12, 20, 45)),
    ("Key", 3, "key", (8, 14, 30)),
    ("Hammer", 4, "hammer", (8, 14, 30)),
    ("RocketLeft", 5, "rocket_left", (0, 0, 0)),
    ("RocketRight", 6, "rocket_right", (0, 0, 0)),
    ("RocketUp", 7, "rocket_up", (0, 0, 0)),
    ("RocketDown", 8, "rocket_down", (0, 0, 0)),
    ("CoinCard", 9, "coin", (0, 0, 0)),
    ("Shuffle", 10, "shuffle", (10, 18, 40)),
    ("ExtraCards", 11, "extra_cards", (15, 26, 60)),
    ("Undo", 13, "undo", (6, 10, 22)),
    ("CrystalBall", 14, "crystal_ball", (10, 18, 40)),
    ("Sword", 15, "sword", (12, 20, 45)),
    ("Cannon", 16, "cannon", (14, 24, 55)),
    ("Tesla", 17, "tesla", (0, 0, 0)),
    ("CardTwist", 19, "card_twist", (12, 20, 45)),
    ("ColorSwitch", 20, "color_switch", (10, 18, 40)),
    ("MagicWand", 21, "magic_wand", (15, 26, 60)),
    ("CharacterCard", 22, "character_card", (0, 0, 0)),
]
CHARACTERS = 100


def vec(x, y, z):
    return {"x": x, "y": y, "z": z}


def record(card_type, face, item, scale, position, char_scale, char_position, prices, unlock=0):
    return {
        "CardType": card_type,
        "CardSprite": face,
        "CardItemSprite": item,
        "Scale": scale,
        "Position": position,
        "ScaleCharacterInCardWithoutNumber": char_scale,
        "PositionCharacterInCardWithOutNumber": char_position,
        "UnlockOnLevel": unlock,
        "Price": prices[0],
        "Price2X": prices[1],
        "Price5X": prices[2],
    }


def main():
    out = {}
    for name, number, stem, prices in KINDS:
        out[name] = record(number, "card_" + stem, stem, vec(0.8, 0.8, 1), vec(0, -8, 0), vec(1, 1, 1),
                           vec(0, 0, 0), prices)
    for n in range(1, CHARACTERS + 1):
        name = "char_%02d" % n
        # On a rank the face keeps room for the letter; on a character card the portrait fills it.
        out[name] = record(22, "plaincard", name, vec(0.9, 0.9, 1), vec(4, -10, 0), vec(1.02, 1.02, 1),
                           vec(0, -2, 0), (0, 0, 0))
    path = pathlib.Path(__file__).resolve().parent.parent / "content" / "cards" / "cardconfigs.txt"
    lines = ['%s: %s' % (json.dumps(k), json.dumps(v, separators=(",", ":"))) for k, v in out.items()]
    path.write_text("{\n" + ",\n".join(lines) + "\n}\n")


if __name__ == "__main__":
    main()
