// The card actor: its pile, its life as a pooled object, its fixed step and the overlap reports.
#include "core/card.h"

#include <algorithm>

#include "core/card_board.h"
#include "core/card_parts.h"
#include "core/card_rules.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/physics.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

namespace lh {

using namespace card_parts;

// Runs one card as an engine actor: it keeps the card in the right pile, tracks the cards that
// overlap it and resets it between lives in the pool. Trigger reports fill the overlap lists; the
// fixed step prunes them and then decides what shows, shakes, rises or turns over by itself. The
// board holds cards as plain pointers, so SetCardPosition must keep the piles in step with
// _cardPosition. A pooled card goes through OnSpawned, then joins a pile, then gets Init, which
// fills the record that OnSpawned made.
std::vector<Card*> Card::ListCards;

Card::Card() = default;
// The list must never hold a dead actor, whatever way it went.
Card::~Card() { Erase(ListCards, this); }

CardBoard* Card::Board() const { return CardBoard::instance; }

// ---- properties ----

void Card::SetCardPosition(lh::CardPosition position) {
    CardBoard* b = Board();
    // The card leaves its old pile before the field changes, because the field is what names that
    // pile. Setting the same position again moves the card to the end of the pile; without a board
    // only the field is stored.
    if (b) Erase(b->Pile(_cardPosition), this);
    _cardPosition = position;
    if (!b) return;
    auto& pile = b->Pile(position);
    if (std::find(pile.begin(), pile.end(), this) == pile.end()) pile.push_back(this);
    if (GameObject* parent = b->PileParent(position)) Object()->SetParent(parent, true);
}

void Card::SetCardNumber(int number) {
    Info->CardNumber = number;
    AdjustCardSprite();
}

void Card::SetCardSuit(Naipe suit) {
    Info->CardSuit = suit;
    AdjustCardSprite();
}

// ---- engine callbacks ----

void Card::Awake() {
    if (!Collider) Collider = Object()->GetComponent<BoxCollider2D>();
    Show(ObstacleSprite, false);
}

void Card::Start() { AdjustCardSprite(true, true); }

void Card::OnEnable() {
    if (std::find(ListCards.begin(), ListCards.end(), this) == ListCards.end()) ListCards.push_back(this);
}

void Card::OnDisable() {
    Erase(ListCards, this);
    LiberaCarta();
}

void Card::OnDestroy() {
    Erase(ListCards, this);
    // A stock card can be in CrystallBallCards as well as in its pile, so each list is tried
    // rather than just the one _cardPosition names.
    if (CardBoard* b = Board()) {
        Erase(b->Mesa, this);
        Erase(b->Deck, this);
        Erase(b->DeckVirado, this);
        Erase(b->DeckPowerUps, this);
        Erase(b->CrystallBallCards, this);
    }
}

// Step order matters: step 4 refreshes HasCardOnTop before step 7 reads it, so a card uncovered
// since the last step can turn in this one.
void Card::FixedUpdate() {
    CardBoard* b = Board();
    if (!b) return;
    GameObject* body = Base.Get();

    // 1. Deep in the face-up pile nothing shows.
    if (body) {
        bool shown = true;
        if (_cardPosition == lh::CardPosition::DeckActive) {
            auto it = std::find(b->DeckVirado.begin(), b->DeckVirado.end(), this);
            // Counts the cards lying after this one; up to two may, so the last three show. In a
            // pile of five, index 2 has 5 - 2 - 1 = 2 and shows, index 1 has 3 and is hidden.
            if (it != b->DeckVirado.end()) shown = (b->DeckVirado.end() - it) - 1 <= 2;
        }
        if (body->ActiveSelf() != shown) body->SetActive(shown);
    }

    // 2. Highlight shake.
    HighlightShakeStep();

    // 3. The flame burns once play has settled.
    if (!b->NeedFinishFlyAnimation)
        Show(FireAnimation, RulesOf(Obstacle()).Appearance == ObstacleAppearance::Burning &&
                                (b->EditorMode || b->PlayingForMoreThanOneSecond()));

    // 4.
    Prune(CardsOnTop);
    HasCardOnTop = !CardsOnTop.empty();

    // 5. Editor markers.
    if (b->EditorMode) UpdateEditorMarks();

    // 6. Booster pile cards rise under the pointer.
    if (_cardPosition == lh::CardPosition::DeckPowerUps && !Tween::IsTweening(Object())) {
        float step = 100 * Time::DeltaTime();
        Vec3 p = Object()->LocalPosition();
        float was = p.y;
        // Moves 100 units a second between 0 and 30, so a full rise takes 0.3 s. Running tweens
        // own the position, which is why this step waits for them.
        p.y = b->FocusedCard.Get() == this ? std::min(p.y + step, 30.0f) : std::max(p.y - step, 0.0f);
        Object()->SetLocalPosition(p);
        if (p.y != was) World::KeepAwake();  // a rise outside tweens: the window draws it frame by frame
    }

    // 7. The automatic face-up turn.
    if (b->Playing && b->PlayingTickCount >= kPlaySettledSeconds && !b->NeedFinishFlyAnimation &&
        !CardBoard::InputBlocked() && !b->AnimatingPowerUp && _cardPosition == lh::CardPosition::Table &&
        !HasCardOnTop && !Info->Flipped && PodeVirar())
        FlipAnimating();
}

void Card::HighlightShakeStep() {
    CardBoard* b = Board();
    bool focused = b->FocusedCard.Get() == this;
    bool should = (b->UsingKey && focused && Info->IsLockedNeedKey()) || (b->UsingHammer && focused && HasRockObstacle());
    // A key or hammer waiting for the player's pick: every card it may go to shakes.
    should = should || ((b->UsingKey || b->UsingHammer) && Holds(b->KeyOrHammerTargets, this));
    should = should && _cardPosition == lh::CardPosition::Table;
    if (should && !ShakeTween.IsActive()) {
        ShakeTween = Tween::ShakeScale(Object(), 1.0f, {0.05f, 0.05f, 0}, 30, 90, true).SetLoops(-1);
    } else if (!should && ShakeTween.Id() != 0) {
        // Emptying the handle makes the Id test fail from now on, so the settling tween starts
        // once and not on each step. It is needed because a killed shake may leave the card at an
        // odd scale.
        ShakeTween.Kill();
        ShakeTween = {};
        Tween::Scale(Object(), Vec3{1, 1, 1}, 0.2f);
    }
}

void Card::LateUpdate() {
    // The drawn side follows how the front sprite is turned, not Info->Flipped, so it changes
    // partway through a turning animation.
    if (SpriteRenderer* front = FrontSprite.Get()) ShowFaceSide(front->FacingBack());
}

void Card::OnTriggerEnter2D(BoxCollider2D& other) {
    Card* b = CardOf(other);
    if (!b || b == this) return;
    if (_cardPosition == lh::CardPosition::Deck) return;
    CardsInCollision.push_back(b);
    // The contact is noted on both cards, but the above and below lists are filled on this one
    // alone. At equal depth neither list gets an entry.
    if (!Holds(b->CardsInCollision, this)) b->CardsInCollision.push_back(this);
    float za = Object()->LocalPosition().z;
    float zb = b->Object()->LocalPosition().z;
    if (LiesOnTop(za, zb)) {
        CardsBellow.push_back(b);
    } else if (LiesOnTop(zb, za)) {
        CardsOnTop.push_back(b);
        HasCardOnTop = true;
    }
    HasCardOnTopWithSameZ = _cardPosition != lh::CardPosition::DeckPowerUps && SameDepth(za, zb);
}

void Card::OnTriggerExit2D(BoxCollider2D& other) {
    if (Card* b = CardOf(other); b && b != this) EndOverlapWith(*b);
}

// Clears the link in both directions, so one call is enough whichever card reports it, and a
// repeat finds nothing to drop. Only this card's HasCardOnTop is recomputed here; the other's
// follows in its own next FixedUpdate.
void Card::EndOverlapWith(Card& b) {
    Drop(b.CardsInCollision, this);
    Drop(b.CardsOnTop, this);
    Drop(b.CardsBellow, this);
    Drop(CardsInCollision, &b);
    Drop(CardsOnTop, &b);
    Drop(CardsBellow, &b);
    HasCardOnTop = !CardsOnTop.empty();
    if (SameDepth(Object()->LocalPosition().z, b.Object()->LocalPosition().z)) HasCardOnTopWithSameZ = false;
}

bool Card::OnPointerDown(PointerEvent&) {
    PointerDown();
    return true;
}

bool Card::OnPointerUp(PointerEvent&) {
    if (CardBoard* b = Board(); b && b->EditorMode) b->SetDraggingCard(nullptr);
    return true;
}

bool Card::OnPointerEnter(PointerEvent&) {
    if (CardBoard* b = Board()) b->FocusedCard = this;
    return false;
}

bool Card::OnPointerExit(PointerEvent&) {
    // Another card may already have taken the focus, so it is cleared only while it still points
    // here.
    if (CardBoard* b = Board(); b && b->FocusedCard.Get() == this) b->FocusedCard = Handle<Card>();
    return false;
}

void Card::OnSpawned() {
    if (GameObject* c = CardChar ? CardChar->Object() : nullptr) SetLayerRecursive(c, kDefaultLayer, nullptr, 0);
    if (SpriteRenderer* o = ObstacleSprite.Get()) o->Tint = Color::White();
    ShakeTween = {};
    Tremidinha = {};
    Object()->SetLocalScale({1, 1, 1});
    Object()->SetLocalEulerAngles({0, 0, 0});
    // A reused actor starts a new life: no links, no undo, a fresh record.
    CardsBellow.clear();
    CardsOnTop.clear();
    CardsInCollision.clear();
    HasCardOnTop = HasCardOnTopWithSameZ = false;
    RootBeingCut = false;
    UndoInfo = CardUndo{};
    // A new record, not a wiped one: the old one is shared by pointer, and resetting it in place
    // would change it for its other holders.
    Info = std::make_shared<CardSave>();
    _configLooked = false;
    // Written straight to the field, so the card joins no pile until SetCardPosition is called.
    _cardPosition = lh::CardPosition::Deck;
    AlreadyWasCollectedBefore = false;
    _leaving = false;
    if (GameObject* body = Base.Get()) {
        // FixedUpdate may have hidden the body while the card lay deep in the face-up pile.
        body->SetActive(true);
        body->SetLocalScale({1, 1, 1});
    }
    if (Collider) Collider->SetEnabled(true);
}

// The highlight shake loops without end, so it must be killed here or it would go on scaling an
// actor that waits in the pool.
void Card::OnDespawned() {
    ShakeTween.Kill();
    Tremidinha.Kill();
    ShakeTween = {};
    Tremidinha = {};
}

// ---- operations ----

void Card::Init(CardType cardtype, int cardNumber, Naipe cardnaipe, bool flipped, const std::string& obstacle,
                bool _Fixed, const std::string& _charInCard) {
    Info->CardType = cardtype;
    Info->CardNumber = cardNumber;
    Info->CardSuit = cardnaipe;
    Info->Flipped = flipped;
    Info->FixedCard = _Fixed;
    Info->CharInCard = _charInCard;
    _configLooked = false;
    SetObstacle(obstacle);
    // Local zero is the origin of the pile's parent, so the card should already be in its pile. A
    // caller with its own place for the card sets it after Init.
    Object()->SetLocalPosition({0, 0, 0});
    AdjustCardSprite();
    JoinSpecialStatistics();
}

}  // namespace lh
