#pragma once
// Card-face naming and layout: the picture names of faces, rank letters and suits, where the
// letter sits, and which character a rank shows. The table's cards and the deck screens share it.
#include <string>
#include <vector>

#include "core/card_types.h"

namespace lh {

class GameObject;
class SpriteRenderer;
class Image;

struct CardArt {
    // Face picture name: rank part + suit part (+ language part for court cards), e.g. "Q_C_FR".
    static std::string GetCardSprite(int cardNumber, Naipe cardNaipe);
    // "a", "j", "q", "k" or the number.
    static std::string GetCardLetter(int cardNumber);
    // Letter and suit pictures by suit ("q_red_small" and "heart_small").
    static void UpdateLetterNaipeSprite(int cardNumber, Naipe cardNaipe, SpriteRenderer* letter, SpriteRenderer* naipe);
    static void UpdateLetterNaipeSprite(int cardNumber, Naipe cardNaipe, Image* letter, Image* naipe);
    // The letter's place on the face for ranks 1 to 13; other ranks leave it where it is.
    static void UpdateCardLetterPos(int cardNumber, GameObject* letter);
    // The character number shown on a rank: the fixed table while the board is in editor mode,
    // else the current profile's choice; 1 outside 1 to 13.
    static int GetCardChar(int CardNumber);
    static const SpecialCardConfig* GetSpecialCardConfig(const std::string& specialcard);
    static const SpecialCardConfig* GetSpecialCardConfig(CardType specialcardtype);

    // The card board keeps this in step with its editor mode.
    static bool BoardInEditorMode;
};

}  // namespace lh

