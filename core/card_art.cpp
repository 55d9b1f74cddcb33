/*
 * Turns a rank and a suit into picture names, a letter position and a character number. The naming
 * helpers in the unnamed namespace ask the table host for the game language and the four-colour
 * setting on each call, so a changed setting shows at the next redraw. Table sprites and interface
 * images share the same names; only images are also resized to their picture.
 */
#include "core/card_art.h"

#include "core/card_table_host.h"
#include "core/kind_configs.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/ui.h"

namespace lh {

bool CardArt::BoardInEditorMode = false;

namespace {
const char* SuitPart(Naipe n) {
    switch (n) {
        case Naipe::Club: return "_C";
        case Naipe::Diamond: return "_D";
        case Naipe::Heart: return "_H";
        case Naipe::Spade: return "_S";
    }
    return "";
}

// Which court letters the face pictures of a language use.
struct CourtParts {
    const char* jackQueen = "";
    const char* king = "";
};

CourtParts LanguageParts() {
    const std::string lang = CardTableHost::Current().GameLanguage();
    // German has its own jack and queen but keeps the plain king; French and Dutch mark all three.
    // The language is matched as part of the host's string, and no match means no suffix.
    if (lang.find("German") != std::string::npos) return {"_DE", ""};
    if (lang.find("French") != std::string::npos) return {"_FR", "_FR"};
    if (lang.find("Dutch") != std::string::npos) return {"_NL", "_NL"};
    return {};
}

// Returns false for an unknown suit and then leaves both outputs untouched. Four colours change
// only clubs, to green, and diamonds, to blue. Ace of clubs with four colours: "clubs_small_green"
// and, with the letter in front, "a_green_small".
bool SuitPictures(Naipe n, const char*& suit, const char*& colour) {
    const bool four = CardTableHost::Current().FourColourSuits();
    switch (n) {
        case Naipe::Club:
            if (four) return suit = "clubs_small_green", colour = "_green_small", true;
            suit = "clubs_small", colour = "_black_small";
            return true;
        case Naipe::Diamond:
            if (four) return suit = "diamonds_small_blue", colour = "_blue_small", true;
            suit = "diamonds_small", colour = "_red_small";
            return true;
        case Naipe::Heart: suit = "heart_small", colour = "_red_small"; return true;
        case Naipe::Spade: suit = "spades_small", colour = "_black_small"; return true;
    }
    return false;
}

// A picture missing from the atlas leaves the old size in place.
void NaturalSize(Image* image) {
    if (!image) return;
    if (const SpriteFrame* f = Atlas::Main().Find(image->Sprite))
        if (RectTransform* r = image->Transform()) r->SetSize(f->WorldSize());
}

// Indexed by rank minus one: rank 4 reads entry 3, which is 36.
constexpr int EditorCharacters[13] = {11, 1, 4, 36, 48, 7, 25, 46, 20, 16, 10, 35, 21};
}  // namespace

// Queen of hearts in German gives "Q" + "_H" + "_DE"; the king there stays "K_H". Ranks without a
// letter use their number, so 7 of spades is "7_S".
std::string CardArt::GetCardSprite(int cardNumber, Naipe cardNaipe) {
    std::string suit = SuitPart(cardNaipe);
    CourtParts court = LanguageParts();
    switch (cardNumber) {
        case 1: return "A" + suit;
        case 11: return "J" + suit + court.jackQueen;
        case 12: return "Q" + suit + court.jackQueen;
        case 13: return "K" + suit + court.king;
        default: return std::to_string(cardNumber) + suit;
    }
}

std::string CardArt::GetCardLetter(int cardNumber) {
    switch (cardNumber) {
        case 1: return "a";
        case 11: return "j";
        case 12: return "q";
        case 13: return "k";
        default: return std::to_string(cardNumber);
    }
}

void CardArt::UpdateLetterNaipeSprite(int cardNumber, Naipe cardNaipe, SpriteRenderer* letter, SpriteRenderer* naipe) {
    const char* suit = nullptr;
    const char* colour = nullptr;
    if (!SuitPictures(cardNaipe, suit, colour)) return;
    if (naipe) naipe->Sprite = suit;
    if (letter) letter->Sprite = GetCardLetter(cardNumber) + colour;
}

// Unlike the sprite version, an unknown suit does not return early: the names stay, but both
// images are still sized to the picture they have.
void CardArt::UpdateLetterNaipeSprite(int cardNumber, Naipe cardNaipe, Image* letter, Image* naipe) {
    const char* suit = nullptr;
    const char* colour = nullptr;
    if (SuitPictures(cardNaipe, suit, colour)) {
        if (naipe) naipe->Sprite = suit;
        if (letter) letter->Sprite = GetCardLetter(cardNumber) + colour;
    }
    NaturalSize(letter);
    NaturalSize(naipe);
}

void CardArt::UpdateCardLetterPos(int cardNumber, GameObject* letter) {
    // The offsets differ by rank to suit letters of different width, such as the two digits of 10.
    if (!letter || cardNumber < 1 || cardNumber > 13) return;
    Vec3 p;
    if (cardNumber <= 6) p = {-32.4f, 53.8f, 0};
    else if (cardNumber <= 9) p = {-32.4f, 51.8f, 0};
    else if (cardNumber == 10) p = {-25.84f, 51.08f, 0};
    else if (cardNumber == 11) p = {-32.84f, 47.6f, 0};
    else if (cardNumber == 12) p = {-29.2f, 50.18f, 0};
    else p = {-27.77f, 50.9f, 0};
    letter->SetLocalPosition(p);
}

int CardArt::GetCardChar(int CardNumber) {
    // The range check comes first because both later paths index the table with the rank minus
    // one.
    if (CardNumber < 1 || CardNumber > 13) return 1;
    if (BoardInEditorMode) return EditorCharacters[CardNumber - 1];
    // Without a profile the starting characters show.
    std::optional<int> chosen = CardTableHost::Current().CardChar(CardNumber);
    return chosen ? *chosen : EditorCharacters[CardNumber - 1];
}

const SpecialCardConfig* CardArt::GetSpecialCardConfig(const std::string& specialcard) {
    return FindSpecialCardConfig(specialcard);
}

const SpecialCardConfig* CardArt::GetSpecialCardConfig(CardType specialcardtype) {
    return FindSpecialCardConfig(specialcardtype);
}

}  // namespace lh
