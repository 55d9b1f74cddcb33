#include "core/card.h"

#include <algorithm>
#include <cctype>

#include "core/card_art.h"
#include "core/card_board.h"
#include "core/card_rules.h"
#include "core/card_table_host.h"
#include "engine/base/log.h"
#include "engine/scene/physics.h"
#include "engine/audio/sound.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/gfx/world_text.h"

namespace lh {

std::vector<Card*> Card::ListCards;

namespace {

bool Holds(const CardList& list, const Card* card) {
    return std::any_of(list.begin(), list.end(), [&](const Handle<Card>& h) { return h.Get() == card; });
}

void Drop(CardList& list, const Card* card) {
    std::erase_if(list, [&](const Handle<Card>& h) { return h.Get() == card; });
}

void Prune(CardList& list) {
    std::erase_if(list, [](const Handle<Card>& h) { return !h.Get(); });
}

void Erase(std::vector<Card*>& list, const Card* card) { std::erase(list, card); }

Card* CardOf(BoxCollider2D& area) {
    GameObject* o = area.Object();
    if (!o || o->Tag != "Card") return nullptr;
    return o->GetComponent<Card>();
}

void Show(const Handle<SpriteRenderer>& r, bool shown) {
    if (SpriteRenderer* s = r.Get()) s->Object()->SetActive(shown);
}

void Show(ObjectRef ref, bool shown) {
    if (GameObject* o = ref.Get()) o->SetActive(shown);
}

std::string KindPictureName(CardType type) {
    if (type == CardType::CoinCard) return "coin";
    // "RocketLeft" -> "rocket_left", the pictures' naming.
    std::string out;
    for (char c : CardTypeName(type)) {
        if (std::isupper(static_cast<unsigned char>(c)) && !out.empty()) out += '_';
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// Where a plain card's character sits when no configuration says.
constexpr Vec3 kDefaultCharPosition{10, -22, 0};
constexpr Vec3 kDefaultCharScale{0.72f, 0.72f, 1};

}  // namespace

Card::Card() = default;
// The list must never hold a dead actor, whatever way it went.
Card::~Card() { Erase(ListCards, this); }

CardBoard* Card::Board() const { return CardBoard::instance; }

// ---- properties ----

void Card::SetCardPosition(lh::CardPosition position) {
    CardBoard* b = Board();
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

void Card::SetObstacle(const std::string& obstacle) {
    Info->Obstacle = obstacle;
    SpriteRenderer* picture = ObstacleSprite.Get();
    if (!picture) return;
    // The flame is its own picture; every other obstacle covers the face.
    bool overlay = !obstacle.empty() && obstacle != "fire";
    picture->Sprite = overlay ? obstacle : "";
    picture->Object()->SetActive(overlay);
    if (GameObject* fire = FireAnimation.Get()) fire->SetActive(obstacle == "fire");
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
    if (CardBoard* b = Board()) {
        Erase(b->Mesa, this);
        Erase(b->Deck, this);
        Erase(b->DeckVirado, this);
        Erase(b->DeckPowerUps, this);
        Erase(b->CrystallBallCards, this);
    }
}

void Card::FixedUpdate() {
    CardBoard* b = Board();
    if (!b) return;
    GameObject* body = Base.Get();

    // 1. Deep in the face-up pile nothing shows.
    if (body) {
        bool shown = true;
        if (_cardPosition == lh::CardPosition::DeckActive) {
            auto it = std::find(b->DeckVirado.begin(), b->DeckVirado.end(), this);
            if (it != b->DeckVirado.end()) shown = (b->DeckVirado.end() - it) - 1 <= 2;
        }
        if (body->ActiveSelf() != shown) body->SetActive(shown);
    }

    // 2. Highlight shake.
    HighlightShakeStep();

    // 3. The flame burns once play has settled.
    if (!b->NeedFinishFlyAnimation)
        Show(FireAnimation, Obstacle() == "fire" && (b->EditorMode || b->PlayingForMoreThanOneSecond()));

    // 4.
    Prune(CardsOnTop);
    HasCardOnTop = !CardsOnTop.empty();

    // 5. Editor markers.
    if (b->EditorMode) {
        if (HasCardOnTopWithSameZ) HasCardOnTopWithSameZ = OtherCardIntersectsWithSameZ();
        auto makeLabel = [&](Handle<TextRenderer>& label, const char* name, Vec3 at) {
            if (label) return;
            GameObject* o = Object()->GetWorld().CreateObject(name, Object());
            o->SetLocalPosition(at);
            TextStyle style;
            style.FontSize = 28;
            style.Bold = true;
            style.Horizontal = HAlign::Center;
            style.Vertical = VAlign::Middle;
            style.OutlineWidth = 3;
            label = o->AddComponent<TextRenderer>(style);
        };
        makeLabel(LabelZ, "CardlabelZ", {0, -60, -0.01f});
        makeLabel(LabelFixed, "CardlabelFixed", {0, 60, -0.01f});
        LabelZ->Object()->SetActive(_cardPosition == lh::CardPosition::Table);
        LabelZ->SetText(std::to_string(static_cast<int>(-Object()->LocalPosition().z)));
        LabelFixed->Object()->SetActive(Info->FixedCard);
        LabelFixed->SetText("F");
        Show(Selection, InEditorSelection);
        Show(RedSelection, HasCardOnTopWithSameZ);
    }

    // 6. Booster pile cards rise under the pointer.
    if (_cardPosition == lh::CardPosition::DeckPowerUps && !Tween::IsTweening(Object())) {
        float step = 100 * Time::DeltaTime();
        Vec3 p = Object()->LocalPosition();
        p.y = b->FocusedCard.Get() == this ? std::min(p.y + step, 30.0f) : std::max(p.y - step, 0.0f);
        Object()->SetLocalPosition(p);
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
    bool should = (b->UsingKey && focused && Obstacle() == "lock") || (b->UsingHammer && focused && HasRockObstacle());
    should = should && _cardPosition == lh::CardPosition::Table;
    if (should && !ShakeTween.IsActive()) {
        ShakeTween = Tween::ShakeScale(Object(), 1.0f, {0.05f, 0.05f, 0}, 30, 90, true).SetLoops(-1);
    } else if (!should && ShakeTween.Id() != 0) {
        ShakeTween.Kill();
        ShakeTween = {};
        Tween::Scale(Object(), Vec3{1, 1, 1}, 0.2f);
    }
}

void Card::LateUpdate() {
    if (SpriteRenderer* front = FrontSprite.Get()) ShowFaceSide(front->FacingBack());
}

void Card::ShowFaceSide(bool back) {
    if (SpriteRenderer* f = FrontSprite.Get())
        if (f->Object()->ActiveSelf() == back) f->Object()->SetActive(!back);
    if (SpriteRenderer* k = BackSprite.Get())
        if (k->Object()->ActiveSelf() != back) k->Object()->SetActive(back);
    _showingBack = back;
}

void Card::OnTriggerEnter2D(BoxCollider2D& other) {
    Card* b = CardOf(other);
    if (!b || b == this) return;
    if (_cardPosition == lh::CardPosition::Deck) return;
    CardsInCollision.push_back(b);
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

void Card::OnTriggerStay2D(BoxCollider2D& other) {
    CardBoard* board = Board();
    if (!board || !board->EditorMode) return;
    Card* b = CardOf(other);
    if (!b || b == this) return;
    float za = Object()->LocalPosition().z;
    float zb = b->Object()->LocalPosition().z;
    bool notBooster = _cardPosition != lh::CardPosition::DeckPowerUps;
    if (LiesOnTop(zb, za)) HasCardOnTop = notBooster;
    if (SameDepth(za, zb)) HasCardOnTopWithSameZ = notBooster;
}

void Card::OnTriggerExit2D(BoxCollider2D& other) {
    if (Card* b = CardOf(other); b && b != this) EndOverlapWith(*b);
}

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
    UndoInfo = CardUndo{};
    Info = std::make_shared<CardSave>();
    _configLooked = false;
    _cardPosition = lh::CardPosition::Deck;
    if (GameObject* body = Base.Get()) {
        body->SetActive(true);
        body->SetLocalScale({1, 1, 1});
    }
    if (Collider) Collider->SetEnabled(true);
}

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
    Object()->SetLocalPosition({0, 0, 0});
    AdjustCardSprite();
    CardBoard* b = Board();
    if (!b) return;
    if (cardtype == CardType::Dynamite) b->Stats.TemCardDynamite = this;
    if (IsRocket(cardtype)) b->Stats.TemCardRocket = this;
    if (cardtype == CardType::Tesla) b->Stats.TemCardTesla = this;
    if (cardtype == CardType::Key) b->Stats.TemCardKeyLock->push_back(this);
    if (cardtype == CardType::Hammer) b->Stats.TemHammerRock->push_back(this);
}

void Card::AdjustCardSprite(bool, bool) {
    if (GameObject* body = Base.Get()) body->SetLocalEulerAngles(Info->Flipped ? Vec3{0, 0, 0} : Vec3{0, 180, 0});
    SpriteRenderer* front = FrontSprite.Get();
    if (front) front->Tint = Color::White();
    CardType type = Info->CardType;
    if (!_configLooked) {
        CardConfig = type == CardType::CharacterCard ? CardArt::GetSpecialCardConfig(Info->CharInCard)
                                                     : CardArt::GetSpecialCardConfig(type);
        _configLooked = true;
    }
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
    if (Obstacle() == "root" || Obstacle() == "water") Info->Flipped = true;
    if (front) ShowFaceSide(front->FacingBack());
}

void Card::UpdateGraphics() {
    for (Card* c : ListCards) c->AdjustCardSprite();
}

void Card::PointerDown() {
    if (!CanClickCardNow()) return;
    CardBoard* b = Board();
    if (!b) return;
    if (b->EditorMode && !b->DraggingCard()) {
        b->SetDraggingCard(this, InEditorSelection);
        if (_cardPosition == lh::CardPosition::Deck) {
            // It stays where it lies on screen, under the pointer that drags it, in front.
            SetCardPosition(lh::CardPosition::Table);
            Vec3 p = Object()->LocalPosition();
            Object()->SetLocalPosition({p.x, p.y, -1});
        }
        return;
    }
    auto candidates = [&](auto wanted) {
        std::vector<Card*> out;
        for (Card* c : b->Mesa)
            if (c != this && wanted(*c) && !c->HasCardOnTop) out.push_back(c);
        return out;
    };
    if (!HasCardOnTop && Info->CardType == CardType::Hammer) {
        auto rock = [](const Card& c) { return c.HasRockObstacle(); };
        auto found = candidates(rock);
        if (found.size() == 1) {
            // The hammer's flight is an effect actor of its own; it is not built yet.
            Debug::Log("Hammer used on " + found[0]->Object()->Name);
            b->SetCanUseUndowNow(false);
            Kill();
        } else if (found.empty()) {
            ScaleDownAndKill();
        } else {
            // The player picks the rock; the booster bar's shake of every rock card is not built
            // yet, the focused rock shakes on its own. The statistics lists stay as they are.
            b->UsingHammer = this;
            Show(SpecialCardSprite, false);
        }
        return;
    }
    if (!HasCardOnTop && Info->CardType == CardType::Key) {
        auto lock = [](const Card& c) { return c.Obstacle() == "lock"; };
        auto found = candidates(lock);
        if (found.size() == 1) {
            Debug::Log("Key used on " + found[0]->Object()->Name);
            b->SetCanUseUndowNow(false);
            Kill();
        } else if (found.empty()) {
            Debug::Log("Key without a lock: 50 gold");
            ScaleDownAndKill();
        } else {
            b->UsingKey = this;
            Show(SpecialCardSprite, false);
        }
        return;
    }
    Click();
}

bool Card::CanClickCardNow() const {
    if (CardBoard::InputBlocked()) return false;
    if (Object()->Layer == kCanvasMainLayer) return true;
    CardBoard* b = Board();
    if (b && b->EditorMode) return true;
    if (CardTableHost::Current().IsThereAnyVisible()) return false;
    return b ? b->CanClickOnCardNow : true;
}

void Card::Click() {
    CardBoard* b = Board();
    if (!b || b->EditorMode || CardBoard::InputBlocked()) return;
    if (Info->CardType == CardType::Hammer || Info->CardType == CardType::Key) return;
    if (CheckHasCardsOnTop()) return;
    if (Obstacle() == "lock") {
        if (SpriteRenderer* o = ObstacleSprite.Get(); o && !Tween::IsTweening(o->Object()))
            Tween::ShakeRotation(o->Object(), 0.3f, {0, 0, 5}, 10, 90, true);
        Sound::Play("sfx_locked");
    }
    if (CheckSpecialCards()) return;
    if (_cardPosition == lh::CardPosition::Table && (CheckCardMesa_UseJusticeSword() || CheckCardMesa_UsingMagicWand()))
        return;
    if (!PodeCombinar()) return;
    CheckCardDeck();
    CheckCardOnTable();
}

bool Card::PodeVirar() const { return lh::PodeVirar(Obstacle()); }
bool Card::PodeCombinar() const { return lh::PodeCombinar(Obstacle()); }
bool Card::CombinaCom(const Card& card) const { return lh::CombinaCom(*Info, *card.Info); }

void Card::CheckCardDeck() {
    if (_cardPosition != lh::CardPosition::Deck) return;
    CardBoard* b = Board();
    if (Card* top = b->CartaDeckVirado()) {
        for (Card* c : b->Mesa) {
            if (!c->HasCardOnTop && c->PodeCombinar() && c->CombinaCom(*top)) {
                c->Treme();
                ++b->Stats.Mistakes;
                Sound::Play("sfx_miss");
                b->TotalViradasSemUtilidade = 0;
                break;
            }
        }
    }
    b->ViraCartaSeTiverNoDeck();
}

void Card::CheckCardOnTable() {
    if (_cardPosition != lh::CardPosition::Table) return;
    CardBoard* b = Board();
    Card* top = b->CartaDeckVirado();
    if (!top || !top->CombinaCom(*this)) {
        ++b->Stats.Mistakes;
        Treme();
        return;
    }
    if (Obstacle() == "root") {
        // Cutting the root is the obstacle's business; the card stays.
        Debug::Log("Root on " + Object()->Name + " is not cut yet");
        return;
    }
    b->Stats.SetCardsCombo(b->Stats.CardsCombo() + 1);
    Sound::Play("match1");
    FlipToDeckVirado();
    int points = TablePlayScore(b->Stats.CardsCombo());
    if (b->ScoreTextSink)
        b->ScoreTextSink(points, Object()->Position());
    else
        Debug::Log("Score text +" + std::to_string(points) + " (no score counter in this scene)");
    LiberaCarta();
    b->TotalViradasSemUtilidade = 0;
    b->UndoState().SetLastCard(Info);
}

bool Card::CheckHasCardsOnTop() {
    if (!HasCardOnTop) return false;
    for (int i = static_cast<int>(CardsOnTop.size()) - 1; i >= 0; --i) {
        Card* c = CardsOnTop[static_cast<size_t>(i)].Get();
        if (!c || c->_cardPosition != _cardPosition) {
            CardsOnTop.erase(CardsOnTop.begin() + i);
            if (c) Drop(c->CardsBellow, this);
        }
    }
    return !CardsOnTop.empty();
}

bool Card::FirtCardOnDeck() const {
    CardBoard* b = Board();
    return b && !b->Deck.empty() && b->Deck.back() == this;
}

bool Card::OtherCardIntersectsWithSameZ() const {
    CardBoard* b = Board();
    if (!b || !Collider) return false;
    float z = Object()->Position().z;
    for (Card* c : b->Mesa) {
        if (c == this || !c->Collider) continue;
        if (SameDepth(z, c->Object()->Position().z) && Physics2D::Overlaps(*Collider.Get(), *c->Collider.Get()))
            return true;
    }
    return false;
}

// ---- moves ----

void Card::FlipAnimating() {
    Info->Flipped = !Info->Flipped;
    GameObject* body = Base.Get();
    if (body) {
        Vec3 e = body->LocalEulerAngles();
        Vec3 to{e.x, Info->Flipped ? 0.0f : 180.0f, -e.z};
        Tween::LocalRotate(body, to, 0.2f).SetEase(Info->Flipped ? Ease::OutSine : Ease::InSine);
    }
    Sound::Play("card_flip");
}

void Card::FlipToDeckVirado() {
    CardBoard* b = Board();
    if (!b) return;
    Erase(b->CrystallBallCards, this);
    bool fromTable = _cardPosition == lh::CardPosition::Table;
    Card* previousTop = b->CartaDeckVirado();
    if (!fromTable && Info->CardType != CardType::Joker) b->Stats.CardsInARow = 0;
    GameObject* obj = Object();
    b->UndoState().MovedOntoFaceUpPile(UndoInfo, previousTop ? &previousTop->UndoInfo : nullptr, fromTable,
                                       obj->Position(), obj->LocalEulerAngles(), _cardPosition, Info->Flipped);
    if (SpriteRenderer* front = FrontSprite.Get()) front->Object()->SetLocalEulerAngles({0, 0, 0});
    if (SpriteRenderer* back = BackSprite.Get()) back->Tint = Color::White();
    Info->Flipped = true;
    SetCardPosition(lh::CardPosition::DeckActive);

    Vec3 p = obj->LocalPosition();
    obj->SetLocalPosition({p.x, p.y, p.z - 150});
    float n = static_cast<float>(b->DeckVirado.size());
    Handle<CardBoard> board(b);
    Tween::LocalMove(obj, {0, 0, -(n + 1)}, 0.4f).SetEase(Ease::InOutSine).OnComplete([board] {
        if (CardBoard* bb = board.Get()) bb->UpdateDeckViradoZOrder();
    });
    if (GameObject* body = Base.Get()) {
        Tween::Kill(body);
        if (fromTable) {
            Tween::LocalRotate(body, {0, 0, 360}, 0.3f, RotateMode::FastBeyond360).SetEase(Ease::OutBack);
            Tween::Scale(body, 1.3f, 0.15f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::InOutBack);
        } else {
            Tween::LocalRotate(body, {0, 0, 0}, 0.3f).SetEase(Ease::OutSine);
            Tween::Scale(body, 1.3f, 0.15f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::InOutSine);
        }
    }
    if (!fromTable && b->IsFirstLevel() && b->DeckVirado.size() > 1) {
        // The first level's stock never runs dry: a new card at the bottom, the old bottom on top.
        if (b->AddRandomCardCard() && b->Deck.size() > 1) std::swap(b->Deck.front(), b->Deck.back());
        b->AlignCardsDeck(false);
    }
}

void Card::FlyFromDeck(float _delay) {
    CardBoard* b = Board();
    GameObject* obj = Object();
    if (Collider) Collider->SetEnabled(false);
    Vec3 p = obj->LocalPosition();
    Vec3 r = obj->LocalEulerAngles();
    obj->SetLocalEulerAngles({0, 0, 0});
    Vec3 stock = b && b->DeckParent.Get() ? b->DeckParent.Get()->Position() : kStockParentPosition;
    obj->SetPosition({stock.x - 50, stock.y, 0});
    Handle<Card> self(this);
    Tween::Move(obj, p, 0.5f).SetDelay(_delay + 0.5f).SetEase(Ease::InOutSine).OnComplete([self] {
        if (Card* c = self.Get()) c->EnableCollider();
    });
    Tween::Rotate(obj, {r.x, r.y, r.z + 360}, 0.5f, RotateMode::FastBeyond360)
        .SetDelay(_delay + 0.7f)
        .SetEase(Ease::OutElastic);
    CardBoard::BlockInput(_delay + 1.2f);
    const std::string& o = Obstacle();
    if (o == "rock_2" || o == "water" || o == "root" || o == "lock") Show(ObstacleSprite, false);
    if (o == "fire") Show(FireAnimation, false);
}

void Card::FinishFlyAnimation() {
    const std::string& o = Obstacle();
    if (!o.empty() && o != "fire") Show(ObstacleSprite, true);
    CardBoard* b = Board();
    if (!b) return;
    if (o == "lock") b->Stats.TemCardKeyLock->push_back(this);
    if (o == "rock_2") b->Stats.TemHammerRock->push_back(this);
    if (o == "root") b->Stats.TemVine->push_back(this);
}

void Card::FlipBackFromDeckVirado() {
    CardBoard* b = Board();
    if (!b) return;
    Vec3 target{-58, 0, -2};
    if (!b->Deck.empty()) {
        Vec3 t = b->Deck.back()->Object()->LocalPosition();
        target = {t.x + 2, 0, t.z - 1};
    }
    Info->Flipped = false;
    SetCardPosition(lh::CardPosition::Deck);
    GameObject* obj = Object();
    Vec3 p = obj->LocalPosition();
    obj->SetLocalPosition({p.x, p.y, p.z - 50});
    if (GameObject* body = Base.Get()) Tween::LocalRotate(body, {0, 180, 0}, 0.3f).SetEase(Ease::OutSine);
    Handle<CardBoard> board(b);
    Tween::LocalMove(obj, target, 0.5f).SetEase(Ease::InOutSine).OnComplete([board] {
        if (CardBoard* bb = board.Get()) bb->AlignCardsDeck(false);
    });
    Erase(b->Deck, this);
    b->Deck.insert(b->Deck.begin(), this);
}

void Card::Treme() {
    if (Tremidinha.IsActive()) Tremidinha.Complete();
    Tremidinha = {};
    OldRotation = Object()->LocalEulerAngles();
    Handle<Card> self(this);
    Tremidinha = Tween::ShakeRotation(Object(), 0.3f, {0, 0, 15}, 30, 90, true).OnComplete([self] {
        if (Card* c = self.Get()) c->ActiveCollider();
    });
    Sound::Play("sfx_wrongcard");
}

void Card::ActiveCollider() {
    EnableCollider();
    Object()->SetLocalEulerAngles(OldRotation);
}

void Card::EnableCollider() {
    if (Collider) Collider->SetEnabled(true);
}

void Card::LiberaCarta() {
    for (auto& h : CardsBellow)
        if (Card* c = h.Get()) Drop(c->CardsOnTop, this);
    for (auto& h : CardsOnTop)
        if (Card* c = h.Get()) Drop(c->CardsBellow, this);
}

void Card::LiberaCartasEmBaixo() {
    CardList below = CardsBellow;
    for (int i = static_cast<int>(below.size()) - 1; i >= 0; --i)
        if (Card* c = below[static_cast<size_t>(i)].Get()) c->EndOverlapWith(*this);
}

void Card::Kill() {
    if (CardBoard* b = Board()) b->TotalViradasSemUtilidade = 0;
    Kill(true);
}

void Card::Kill(bool freeCardsBellow) {
    if (CardBoard* b = Board()) Erase(b->Mesa, this);
    Vec3 p = Object()->Position();
    Object()->SetPosition({p.x, p.y - 1000, p.z});
    Object()->SetActive(false);
    if (freeCardsBellow) LiberaCartasEmBaixo();
}

void Card::ScaleDownAndKill() {
    Sound::Play("match1");
    GameObject* obj = Object();
    Tween::LocalRotate(obj, {0, 0, 720}, 0.5f, RotateMode::FastBeyond360).SetEase(Ease::InSine);
    Handle<Card> self(this);
    Tween::Scale(obj, Vec3{0, 0, 1}, 0.5f).SetEase(Ease::InBack).OnComplete([self] {
        Card* c = self.Get();
        if (!c) return;
        if (CardBoard* b = c->Board()) Erase(b->Mesa, c);
        c->Object()->SetActive(false);
    });
}

void Card::MoveBackToDeck() {
    CardBoard* b = Board();
    if (!b) return;
    b->SetDraggingCard(nullptr);
    SetCardPosition(lh::CardPosition::Deck);
    Object()->SetLocalEulerAngles({0, 0, 0});
    InEditorSelection = false;
    b->AlignCardsDeck(false);
}

void Card::SetLayerRecursive(GameObject* obj, int layer, const char* sortingLayer, int order) {
    obj->Layer = layer;
    if (sortingLayer) {
        for (auto& c : obj->Components())
            if (auto* d = dynamic_cast<Drawable*>(c.get())) {
                d->SetSortingLayer(sortingLayer);
                d->SortingOrder = order;
            }
    }
    for (GameObject* child : obj->Children()) SetLayerRecursive(child, layer, sortingLayer, order);
}

void Card::BringToFrontLayer() { SetLayerRecursive(Object(), kCanvasMainLayer, "CanvasMain", 100); }

void Card::MoveBackToDefaultLayer() { SetLayerRecursive(Object(), kDefaultLayer, "Default", 0); }

// ---- undo ----

bool Card::Undo(Vec3 pos) {
    if (!UndoInfo.CanUndo) return false;
    StartSequence(UndoNow(pos));
    return true;
}

Task Card::UndoNow(Vec3 originPos) {
    // The sparkle that carries the card back is an effect actor of its own; the timing stays.
    (void)originPos;
    Sound::Play("sfx_magic");
    co_await WaitSeconds(0.3f);
    co_await WaitSeconds(1.0f);
    SetCardPosition(UndoInfo.CardPosition);
    GameObject* obj = Object();
    if (GameObject* body = Base.Get()) body->SetActive(true);
    Tween::Kill(obj);
    Tween::LocalRotate(obj, UndoInfo.Rotation, 0.3f).SetEase(Ease::OutSine);
    Vec3 to = UndoInfo.Position;
    Handle<Card> self(this);
    Tween::Move(obj, {to.x, to.y, -1000}, 0.3f).SetEase(Ease::OutSine).OnComplete([self] {
        Card* c = self.Get();
        if (!c) return;
        Vec3 p = c->Object()->Position();
        c->Object()->SetPosition({p.x, p.y, c->UndoInfo.Position.z});
        if (c->Info->Flipped != c->UndoInfo.Flipped) c->FlipAnimating();
    });
}

// ---- the actor template ----

GameObject* BuildCardActor(World& world, GameObject* parent) {
    GameObject* root = world.CreateObject("Card", parent);
    root->Tag = "Card";
    auto* collider = root->AddComponent<BoxCollider2D>(Vec2{kCardWidth, kCardHeight});
    Card* card = root->AddComponent<Card>();
    card->Collider = collider;

    auto picture = [&](const char* name, GameObject* under, const std::string& sprite, Vec3 at) {
        GameObject* o = world.CreateObject(name, under);
        o->SetLocalPosition(at);
        return o->AddComponent<SpriteRenderer>(sprite);
    };
    GameObject* body = world.CreateObject("Base", root);
    card->Base = body->Ref();
    auto* shadow = picture("Shadow", body, "card_shadow", {5, -7, 0});
    shadow->Tint = Color{1, 1, 1, 0.55f};
    auto* front = picture("Front", body, "plaincard", {});
    front->Size = {kCardWidth, kCardHeight};
    card->FrontSprite = front;
    // The character is clipped to the card's shape.
    front->Object()->AddComponent<SpriteMask>("plaincard")->Size = {kCardWidth, kCardHeight};
    card->CardChar = picture("Char", front->Object(), "char_01", kDefaultCharPosition);
    card->SpecialCardSprite = picture("Item", front->Object(), "", {});
    card->SpecialCardSprite->Object()->SetActive(false);
    auto* letter = picture("Letter", front->Object(), "", {-32.4f, 53.8f, 0});
    card->CardLetterSprite = letter;
    card->CardNaipeSprite = picture("Naipe", letter->Object(), "", {0, -42, 0});
    auto* obstacle = picture("Obstacle", front->Object(), "", {});
    obstacle->Size = {kCardWidth, kCardHeight};
    card->ObstacleSprite = obstacle;
    obstacle->Object()->SetActive(false);
    auto* fire = picture("Fire", front->Object(), "fire", {0, -60, 0});
    card->FireAnimation = fire->Object()->Ref();
    fire->Object()->SetActive(false);
    auto* back = picture("Back", body, "backcard01", {});
    back->Size = {kCardWidth, kCardHeight};
    card->BackSprite = back;
    back->Object()->SetActive(false);

    auto* selection = picture("Selection", root, "card_select", {});
    card->Selection = selection->Object()->Ref();
    selection->Object()->SetActive(false);
    auto* red = picture("RedSelection", root, "card_select", {});
    red->Tint = Color{1, 0.2f, 0.2f, 1};
    card->RedSelection = red->Object()->Ref();
    red->Object()->SetActive(false);
    GameObject* smoke = world.CreateObject("Smoke", root);
    smoke->SetActive(false);
    card->Smoke = smoke->Ref();
    return root;
}

void RegisterCardTemplate() {
    Templates::Register(kCardTemplate, [](World& w, GameObject* parent) { return BuildCardActor(w, parent); });
    Templates::Register(kCardPoolItem, [](World& w, GameObject* parent) { return BuildCardActor(w, parent); });
}

}  // namespace lh
