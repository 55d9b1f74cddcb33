/*
 * Turns a card's record into the pictures on its object. AdjustCardSprite draws one of three faces
 * (character, special kind or plain card), showing the sprites that face uses and hiding the
 * others, because the same object may have shown another face before. Pictures come from the
 * configuration where there is one and from names built out of the kind otherwise. At the end
 * ShowFaceSide switches between front and back.
 */
#include "core/card_face.h"

#include <algorithm>
#include <cctype>

#include "core/card.h"
#include "core/card_art.h"
#include "core/card_parts.h"
#include "core/card_table_host.h"
#include "core/kind_rules.h"
#include "engine/gfx/sprite.h"

namespace lh {

using namespace card_parts;

std::string KindPictureName(CardType type) {
    if (std::string_view item = SpecialCardRuleOf(type).ItemPicture; !item.empty()) return std::string(item);
    // "RocketLeft" -> "rocket_left", the pictures' naming.
    std::string out;
    for (char c : CardTypeName(type)) {
        // The casts matter: passing a negative char to isupper or tolower is undefined.
        if (std::isupper(static_cast<unsigned char>(c)) && !out.empty()) out += '_';
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// Compares with the present state first, so SetActive is called only when the side really changes.
void Card::ShowFaceSide(bool back) {
    if (SpriteRenderer* f = FrontSprite.Get())
        if (f->Object()->ActiveSelf() == back) f->Object()->SetActive(!back);
    if (SpriteRenderer* k = BackSprite.Get())
        if (k->Object()->ActiveSelf() != back) k->Object()->SetActive(back);
    _showingBack = back;
}

void Card::AdjustCardSprite(bool, bool) {
    // Sets the turn at once, where FlipAnimating reaches the same y angles of 0 and 180 through a
    // tween.
    if (GameObject* body = Base.Get()) body->SetLocalEulerAngles(Info->Flipped ? Vec3{0, 0, 0} : Vec3{0, 180, 0});
    SpriteRenderer* front = FrontSprite.Get();
    if (front) front->Tint = Color::White();
    CardType type = Info->CardType;
    // The lookup is done once and a null result is remembered too. While _configLooked stays set,
    // a change of kind or character does not bring a new configuration.
    if (!_configLooked) {
        CardConfig = type == CardType::CharacterCard ? CardArt::GetSpecialCardConfig(Info->CharInCard)
                                                     : CardArt::GetSpecialCardConfig(type);
        _configLooked = true;
    }
    // Keeps the design within the four backs: 0 gives "backcard01" and 7 gives "backcard04".
    int deck = std::clamp(CardTableHost::Current().CardDeck(), 1, 4);
    if (SpriteRenderer* back = BackSprite.Get()) back->Sprite = "backcard0" + std::to_string(deck);

    SpriteRenderer* item = SpecialCardSprite.Get();
    SpriteRenderer* chr = CardChar.Get();
    if (type == CardType::CharacterCard) {
        _cardSprite = CardConfig ? CardConfig->CardItemSprite : CharacterConfigName(1);
        if (chr) {
            chr->VisibleInsideMask = true;
            chr->Sprite = _cardSprite;
            if (CardConfig) {
                chr->Object()->SetLocalScale(CardConfig->ScaleCharacterInCardWithoutNumber);
                chr->Object()->SetLocalPosition(CardConfig->PositionCharacterInCardWithOutNumber);
            }
            chr->Object()->SetActive(true);
        }
        Show(CardLetterSprite, false);
        Show(CardNaipeSprite, false);
        Show(SpecialCardSprite, false);
        if (front) front->Sprite = "plaincard";
    } else if (type != CardType::Card) {
        // An empty field in the configuration counts as missing. RocketLeft with no configuration
        // and no item picture in its rule gets the item "rocket_left" on the face
        // "card_rocket_left". The number is set to -1 because a special kind has none.
        std::string kind = KindPictureName(type);
        _cardSprite = CardConfig && !CardConfig->CardItemSprite.empty() ? CardConfig->CardItemSprite : kind;
        Info->CardNumber = -1;
        if (front) front->Sprite = CardConfig && !CardConfig->CardSprite.empty() ? CardConfig->CardSprite : "card_" + kind;
        if (item) {
            item->Sprite = _cardSprite;
            if (CardConfig) {
                item->Object()->SetLocalScale(CardConfig->Scale);
                item->Object()->SetLocalPosition(CardConfig->Position);
            }
            item->Object()->SetActive(true);
        }
        Show(CardLetterSprite, false);
        Show(CardNaipeSprite, false);
        Show(CardChar, false);
    } else {
        _cardSprite = CardArt::GetCardSprite(Info->CardNumber, Info->CardSuit);
        CardArt::UpdateLetterNaipeSprite(Info->CardNumber, Info->CardSuit, CardLetterSprite.Get(), CardNaipeSprite.Get());
        if (SpriteRenderer* letter = CardLetterSprite.Get()) CardArt::UpdateCardLetterPos(Info->CardNumber, letter->Object());
        Show(CardLetterSprite, true);
        Show(CardNaipeSprite, true);
        if (chr) {
            // The character follows from the card's number and has a configuration of its own,
            // looked up on each redraw; CardConfig is not used for plain cards. Without one, the
            // default place and scale apply.
            int character = CardArt::GetCardChar(Info->CardNumber);
            const SpecialCardConfig* charConfig = CardArt::GetSpecialCardConfig(CharacterConfigName(character));
            chr->VisibleInsideMask = false;
            chr->Sprite = charConfig && !charConfig->CardItemSprite.empty() ? charConfig->CardItemSprite
                                                                            : CharacterConfigName(character);
            chr->Object()->SetLocalPosition(charConfig ? charConfig->Position : kDefaultCharPosition);
            chr->Object()->SetLocalScale(charConfig ? charConfig->Scale : kDefaultCharScale);
            chr->Object()->SetActive(true);
        }
        Show(SpecialCardSprite, false);
        if (front) front->Sprite = "plaincard";
    }
    Object()->Name = _cardSprite;
    if (RulesOf(Obstacle()).FaceUp == ObstacleFaceUp::FromRedraw) Info->Flipped = true;
    // The side comes from how the front sprite is facing, not from Flipped. Without a front sprite
    // neither side is switched.
    if (front) ShowFaceSide(front->FacingBack());
}

void Card::UpdateGraphics() {
    for (Card* c : ListCards) c->AdjustCardSprite();
}

}  // namespace lh
