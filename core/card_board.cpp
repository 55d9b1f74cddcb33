/*
 * Owns the piles of a card level and runs its play: it loads rounds, makes and removes card
 * actors, turns stock cards, scores plays and hands out extra cards. Load has a builder work on
 * shared records and then makes actors from the result, so records outlive the actors.
 * PlayingTickCount paces the start: FlyCardsFromDeck sets it, Update advances it, and FixedUpdate
 * uses it to end the fly-in and then turn the first stock card. The last card of Deck is the next
 * to be turned, and the code here relies on that order.
 */
#include "core/card_board.h"

#include "core/obstacles.h"

#include <algorithm>
#include <cmath>

#include "core/card.h"
#include "core/card_art.h"
#include "core/card_table_host.h"
#include "core/card_template.h"
#include "engine/scene/camera.h"
#include "engine/scene/input.h"
#include "engine/base/localization.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/audio/sound.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/time.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"
#include "engine/gfx/world_text.h"

namespace lh {

CardBoard* CardBoard::instance = nullptr;
bool CardBoard::TestingFromEditor = false;

// These public names are references into the _undo and _help members, so the board and its helpers
// read and write the same values.
CardBoard::CardBoard()
    : StatsBeforeUndo(_undo.StatsBeforeUndo),
      Stats(_undo.Stats),
      TotalViradasSemUtilidade(_help.TotalViradasSemUtilidade),
      CartasSemUtilidadeAVerificar(_help.CartasSemUtilidadeAVerificar),
      CartasSemUtilizadaAVerificarLista(_help.CartasSemUtilizadaAVerificarLista) {
    // Cards built in the same batch as the board find it before its Awake runs.
    instance = this;
}

CardBoard::~CardBoard() {
    // A newer board may have registered itself already, and its pointer must survive the end of
    // this one.
    if (instance == this) instance = nullptr;
}

void CardBoard::BlockInput(float seconds) { CardTableHost::Current().SetBlockedUITickCount(seconds); }

bool CardBoard::InputBlocked() { return CardTableHost::Current().IsUiBlocked(); }

bool CardBoard::IsFirstLevel() const {
    // The host's active level wins; the board's own Level counts only when the host has none.
    std::optional<int> active = CardTableHost::Current().ActiveLevel();
    return active ? *active == 1 : Level == 1;
}

GameObject* CardBoard::EnsurePileParent(ObjectRef& ref, const char* name, Vec3 position) {
    // A parent that exists is returned as it is, so repeated calls are harmless and do not move it
    // back to the given position.
    if (GameObject* o = ref.Get()) return o;
    GameObject* o = Object()->GetWorld().CreateObject(name, Object());
    o->SetLocalPosition(position);
    ref = o->Ref();
    return o;
}

void CardBoard::Awake() {
    instance = this;
    CanClickOnCardNow = true;
    CardArt::BoardInEditorMode = EditorMode;
    EnsurePileParents();
}

void CardBoard::EnsurePileParents() {
    EnsurePileParent(BackgroundParent, "Background", {0, 0, 0});
    EnsurePileParent(MesaParent, "Mesa", {0, 0, 0});
    EnsurePileParent(DeckParent, "Deck", kStockParentPosition);
    EnsurePileParent(DeckViradoParent, "DeckVirado", kFaceUpParentPosition);
    EnsurePileParent(DeckPowerUpsParent, "DeckPowerUps", kBoosterParentPosition);
}

void CardBoard::OnDestroy() {
    if (instance == this) instance = nullptr;
}

GameObject* CardBoard::PileParent(CardPosition position) const {
    switch (position) {
        case CardPosition::Table: return MesaParent.Get();
        case CardPosition::DeckActive: return DeckViradoParent.Get();
        case CardPosition::DeckPowerUps: return DeckPowerUpsParent.Get();
        case CardPosition::Deck:
        default: return DeckParent.Get();
    }
}

// Hands out the pile itself, so callers change it in place. The cases must match PileParent, or a
// card would be listed in one pile and hang under another's parent.
std::vector<Card*>& CardBoard::Pile(CardPosition position) {
    switch (position) {
        case CardPosition::Table: return Mesa;
        case CardPosition::DeckActive: return DeckVirado;
        case CardPosition::DeckPowerUps: return DeckPowerUps;
        case CardPosition::Deck:
        default: return Deck;
    }
}

// ---- loading ----

namespace {
// Copies the pointers, not the records, so changes made through this list reach the cards' own
// Info.
std::vector<std::shared_ptr<CardSave>> RecordsOf(const std::vector<Card*>& pile) {
    std::vector<std::shared_ptr<CardSave>> out;
    out.reserve(pile.size());
    for (Card* c : pile) out.push_back(c->Info);
    return out;
}
}  // namespace

// Only decides and changes nothing. An empty face-up pile counts as a mistake, and a root is cut
// only by a card that would match it.
CardBoard::TablePlay CardBoard::DecideTablePlay(const Card& card) const {
    Card* top = CartaDeckVirado();
    if (!top || !top->CombinaCom(card)) return TablePlay::Mistake;
    return ObstacleOf(card.Obstacle()) == ObstacleKind::Root ? TablePlay::CutRoot : TablePlay::Play;
}

void CardBoard::CountTablePlay(Card& card) {
    // The combo goes up before scoring, so the first play after a reset scores as combo 1, not 0.
    Stats.SetCardsCombo(Stats.CardsCombo() + 1);
    int points = TablePlayScore(Stats.CardsCombo());
    if (ScoreTextSink)
        ScoreTextSink(points, card.Object()->Position());
    else
        Debug::Log("Score text +" + std::to_string(points) + " (no score counter in this scene)");
    TotalViradasSemUtilidade = 0;
    _undo.SetLastCard(card.Info);
}

// Stops at the first unused round: with A and B set, C at -1 and D set, the answer is 2. An empty
// level still counts as one round.
int CardBoard::TotalRounds() const {
    int count = 0;
    for (const CardBoardSave* round : {&LevelA, &LevelB, &LevelC, &LevelD, &LevelE}) {
        if (round->Background == -1) break;
        ++count;
    }
    return std::max(count, 1);
}

// Loads one round of a level; an empty subLevel means the first, "b" to "e" the others. On false
// the old cards stay in place, but Config, the rounds, Level and SubLevel have already changed.
// Without resetDeck the stock, the face-up and booster piles, the undo state and the play time
// carry over.
bool CardBoard::Load(int level, const std::string& subLevel, bool resetDeck) {
    if (level < 1) level = 1;
    LevelRounds rounds;
    // The editor and its test play read the editor's own folder first.
    PreLoadLevel(level, rounds, kLevelEditorBuild || EditorMode || TestingFromEditor);
    Config = rounds.Config;
    LevelA = rounds.LevelA;
    LevelB = rounds.LevelB;
    LevelC = rounds.LevelC;
    LevelD = rounds.LevelD;
    LevelE = rounds.LevelE;
    SubLevel = subLevel;
    Level = level;
    LoadedLevelTickCount = 0;
    if (resetDeck) {
        _undo.NewLevel();
        LevelPlayingSeconds = 0;
    }
    // Listeners run before the round is chosen and built: they see the new Config and rounds, but
    // still the old cards.
    if (OnLevelLoaded) OnLevelLoaded();

    CardBoardSave* slot = nullptr;
    if (subLevel.empty()) slot = &LevelA;
    else if (subLevel == "b") slot = &LevelB;
    else if (subLevel == "c") slot = &LevelC;
    else if (subLevel == "d") slot = &LevelD;
    else if (subLevel == "e") slot = &LevelE;
    if (!slot || slot->Background == -1) return false;

    // The builder works on records; the actors are made from its result.
    BoardPiles piles;
    piles.Background = Background;
    // The records are gathered while the actors still exist. Being shared, they stay valid after
    // RemoveAllCards destroys the actors that held them.
    piles.Mesa = RecordsOf(Mesa);
    piles.Deck = RecordsOf(Deck);
    piles.DeckVirado = RecordsOf(DeckVirado);
    piles.DeckPowerUps = RecordsOf(DeckPowerUps);
    LevelLoadContext context;
    context.Level = level;
    context.SceneName = EditorMode ? "editor" : "level";
    context.Playing = Playing;
    const CardTableHost& host = CardTableHost::Current();
    context.PowerUps = host.PowerUps();
    context.AlreadyCollected = host.AlreadyCollectedSpecialCard;
    // Building comes before any removal, so a failure here leaves the actors on the table.
    if (!FinishLevelLoading(*slot, piles, context, resetDeck)) return false;

    Background = piles.Background;
    RemoveAllCards(resetDeck);
    MakeCardActors(piles.Mesa, CardPosition::Table);
    // A coin card found in an earlier play pays less; the profile remembers it by its place.
    for (Card* c : Mesa)
        c->AlreadyWasCollectedBefore = IsSpecialCardOrCoinCard(c->Info->CardType) && host.AlreadyCollectedSpecialCard(*c->Info);
    // Must follow the same flag as RemoveAllCards above: making these piles without clearing them
    // first would double their cards.
    if (resetDeck) {
        MakeCardActors(piles.Deck, CardPosition::Deck);
        MakeCardActors(piles.DeckVirado, CardPosition::DeckActive);
        MakeCardActors(piles.DeckPowerUps, CardPosition::DeckPowerUps);
    }
    return true;
}

void CardBoard::MakeCardActors(const std::vector<std::shared_ptr<CardSave>>& records, CardPosition position) {
    for (const auto& record : records) {
        if (!record) continue;
        Card* card = AddCard(position, record->CardType, record->CardNumber, record->CardSuit, record->Flipped,
                             record->Obstacle, record->FixedCard, record->CharInCard);
        if (!card) continue;
        // The actor shares the builder's record, so the piles and the statistics see one card.
        card->Info = record;
        // AddCard ends in Init, which puts the actor at local zero, so the record's place can only
        // be applied afterwards. The sprite is redrawn because Init drew it from the record that
        // has just been replaced.
        card->Object()->SetLocalPosition(record->Position);
        card->Object()->SetLocalEulerAngles(record->Rotation);
        card->AdjustCardSprite();
    }
}

void CardBoard::RemoveAllCards(bool ResetDeck) {
    auto destroyAll = [](std::vector<Card*>& pile) {
        // The pile is swapped out first because a dying card erases itself from the board's piles,
        // which would otherwise change the vector this loop walks.
        std::vector<Card*> doomed;
        doomed.swap(pile);
        for (Card* c : doomed) c->Object()->GetWorld().Destroy(c->Object());
    };
    destroyAll(Mesa);
    if (!ResetDeck) return;
    destroyAll(Deck);
    destroyAll(DeckVirado);
    destroyAll(DeckPowerUps);
}

Card* CardBoard::AddCard(CardPosition positon, CardType cardtype, int cardNumber, Naipe naipe, bool fliped,
                         const std::string& obstacle, bool _Fixed, const std::string& charInCard) {
    World& world = Object()->GetWorld();
    // The editor makes a new actor from the template, while play reuses pooled ones, whose
    // OnSpawned has already reset them.
    GameObject* obj = EditorMode ? Templates::Instantiate(kCardTemplate) : world.GetPool(kCardPoolName).Spawn(kCardPoolItem);
    Card* card = obj ? obj->GetComponent<Card>() : nullptr;
    if (!card) {
        Debug::LogError("The card actor could not be made");
        return nullptr;
    }
    std::vector<Card*>& pile = Pile(positon);
    // SetCardPosition finds this entry and adds no second one. For the stock it removes the card
    // and pushes it again, so either way the new card ends up last, which ExtraCardsSequence
    // depends on.
    pile.push_back(card);
    card->SetCardPosition(positon);
    // Some obstacles force the card face up whatever the caller asked for.
    card->Init(cardtype, cardNumber, naipe, fliped || RulesOf(obstacle).FaceUp == ObstacleFaceUp::FromCreation, obstacle,
               _Fixed, charInCard);
    return card;
}

Card* CardBoard::AddRandomCardCard() {
    // The upper bound is exclusive: k runs from 1 to 4 and gives suits 0 to 3, and ranks run from
    // 1 to 13. The shuffle needs the same rule for its index.
    int k = Random::Range(1, 5);
    int rank = Random::Range(1, 14);
    return AddCard(CardPosition::Deck, CardType::Card, rank, static_cast<Naipe>(k - 1), false, "", false, "");
}

// ---- stock and face-up pile ----

void CardBoard::ShuffleStock() {
    // Walks down from the last card and swaps each with one at or below its index, so every order
    // can come up. The places must be realigned afterwards, since they follow the index in Deck.
    for (int i = static_cast<int>(Deck.size()) - 1; i > 0; --i)
        std::swap(Deck[static_cast<size_t>(i)], Deck[static_cast<size_t>(Random::Range(0, i + 1))]);
    AlignCardsDeck(false);
}

void CardBoard::AlignCardsDeck(bool animating) {
    for (int i = static_cast<int>(Deck.size()) - 1; i >= 0; --i) {
        Card* card = Deck[static_cast<size_t>(i)];
        GameObject* o = card->Object();
        Vec3 target = DeckCardPosition(i + 1);
        // Cards in CrystallBallCards lie away from the stock, so they keep their x and y and take
        // only the depth of their index.
        if (std::find(CrystallBallCards.begin(), CrystallBallCards.end(), card) != CrystallBallCards.end()) {
            Vec3 now = o->LocalPosition();
            target.x = now.x;
            target.y = now.y;
        }
        Vec3 now = o->LocalPosition();
        bool there = Approximately(now.x, target.x) && Approximately(now.y, target.y) && Approximately(now.z, target.z);
        if (!animating || there)
            o->SetLocalPosition(target);
        else
            Tween::LocalMove(o, target, 0.5f).SetEase(Ease::OutSine);
    }
}

void CardBoard::UpdateDeckViradoZOrder() {
    // The first card keeps its depth and each later one lies 1 lower: from -3 the pile runs -3,
    // -4, -5. The last card, the one in play, thus gets the lowest z.
    float b = DeckVirado.empty() ? 0.0f : DeckVirado.front()->Object()->LocalPosition().z;
    for (Card* card : DeckVirado) {
        GameObject* o = card->Object();
        o->SetLocalEulerAngles({0, 0, 0});
        if (GameObject* body = card->Base.Get()) body->SetLocalEulerAngles({0, 0, 0});
        Vec3 p = o->LocalPosition();
        o->SetLocalPosition({p.x, p.y, b});
        b -= 1;
    }
}

// ---- play ----

void CardBoard::ViraCartaSeTiverNoDeck() {
    // The undo flag is read here before it is set below, so the count sees the state left by the
    // previous turn. A true answer needs a stock that is not empty, because the next lines read
    // Deck.back().
    if (_help.CountStockTurn(_undo.CanUseUndowNow(), Deck.empty())) {
        int r = CardNumberQuePrecisa();
        // With crystal ball cards out and at least two cards in stock, the top card keeps its rank
        // and the one beneath it is changed.
        Card* rigged = (!CrystallBallCards.empty() && Deck.size() >= 2) ? Deck[Deck.size() - 2] : Deck.back();
        rigged->SetCardNumber(r);
    }
    _undo.SetCanUseUndowNow(true);
    if (Deck.empty()) return;
    Deck.back()->FlipToDeckVirado();
    Sound::Play("flip+place");
    // The reward is worked out from the combo that this turn ends, so it has to come before the
    // reset to 0.
    int extra = ComboRewardCards(Stats.CardsCombo());
    if (extra > 0) PlusCardsBonus(extra);
    Stats.SetCardsCombo(0);
}

int CardBoard::CardNumberQuePrecisa() const {
    // Collects the ranks of uncovered plain cards whose obstacle allows a match; the list may be
    // empty. The lh:: below is needed because this method hides the free function of the same
    // name.
    std::vector<int> ranks;
    for (Card* c : Mesa)
        if (c->Info->CardType == CardType::Card && !c->HasCardOnTop && lh::PodeCombinar(c->Obstacle()))
            ranks.push_back(c->CardNumber());
    return lh::CardNumberQuePrecisa(ranks);
}

void CardBoard::FlyCardsFromDeck() {
    NeedFinishFlyAnimation = true;
    for (size_t i = 0; i < Mesa.size(); ++i) {
        Mesa[i]->Object()->SetActive(true);
        Mesa[i]->FlyFromDeck(FlyInDelay(static_cast<int>(i)));
    }
    // FixedUpdate ends the fly-in at the first step where this count is 0 or more, so a start
    // below zero gives the cards time to land.
    PlayingTickCount = FlyInPlayingTickCount(static_cast<int>(Mesa.size()));
    Sound::Play("sfx_flycards", 1.0f, {}, 0.1f);
}

void CardBoard::ShowLevelStartMessage() {
    GameObject* banner = Object()->FindChild("RoundBanner");
    TextRenderer* text = nullptr;
    if (!banner) {
        banner = Object()->GetWorld().CreateObject("RoundBanner", Object());
        banner->SetLocalPosition({0, 60, -900});
        TextStyle style;
        style.FontSize = 120;
        style.Bold = true;
        style.Horizontal = HAlign::Center;
        style.Vertical = VAlign::Middle;
        style.OutlineWidth = 6;
        style.OutlineColor = Color{0.25f, 0.1f, 0.02f, 1};
        style.GradientTop = Color{1, 0.95f, 0.6f, 1};
        style.GradientBottom = Color{1, 0.7f, 0.2f, 1};
        style.ShadowOffset = {4, 6};
        text = banner->AddComponent<TextRenderer>(style);
        text->SetSortingLayer("CanvasMain");
        text->SortingOrder = 200;
    } else {
        text = banner->GetComponent<TextRenderer>();
    }
    banner->SetActive(true);
    if (text)
        text->SetText(Localization::Table().Format("round", {std::to_string(ActiveRound()), std::to_string(TotalRounds())}));
    // Tweens left from an earlier message would fight over the scale. The banner then grows for
    // 0.5 s, starts to shrink at 2.0 s and is gone at 2.5 s, just as the input block ends.
    Tween::Kill(banner);
    banner->SetLocalScale({0, 0, 1});
    Tween::Scale(banner, Vec3{1, 1, 1}, 0.5f).SetEase(Ease::OutBack);
    Tween::Scale(banner, Vec3{0, 0, 1}, 0.5f).SetDelay(2.0f).SetEase(Ease::InBack);
    BlockInput(2.5f);
}

bool CardBoard::PlayingForMoreThanOneSecond() const {
    return Playing && PlayingTickCount >= kPlaySettledSeconds && !NeedFinishFlyAnimation;
}

// True once no plain or booster card is left on the table, so other special cards may remain. An
// empty table counts as decided.
bool CardBoard::RoundDecided() const {
    return std::none_of(Mesa.begin(), Mesa.end(), [](const Card* c) {
        return c->Info->CardType == CardType::Card || c->Info->IsBoosterCard();
    });
}

void CardBoard::PlusCardsBonus(int qtdeCartas) { PlusCardsBonus(qtdeCartas, {0, 1000, 0}); }

void CardBoard::PlusCardsBonus(int qtdeCartas, Vec3 pos) {
    if (qtdeCartas <= 0) return;
    StartSequence(ExtraCardsSequence(qtdeCartas, pos));
}

Task CardBoard::ExtraCardsSequence(int n, Vec3 o) {
    GameObject* stockParent = DeckParent.Get();
    // The target is read before the first wait and before new cards join; an empty stock falls
    // back to its parent's place, then to the fixed one.
    Vec3 deckPos = !Deck.empty() ? Deck.back()->Object()->Position()
                 : stockParent   ? stockParent->Position()
                                 : kStockParentPosition;
    for (Card* c : CrystallBallCards) {
        GameObject* obj = c->Object();
        // Remembers where the card lay, so the last loop can bring it back from its place aside.
        c->CurrentVector3Position = obj->Position();
        Tween::Move(obj, {-450, -90, std::trunc(obj->Position().z)}, 0.5f).SetEase(Ease::InOutSine);
    }
    Sound::Play("found_item_map");
    BlockInput(1);
    co_await WaitSeconds(0.5f);
    Sound::Play("plusfivecards");
    Sound::Play("sfx_flycards");
    co_await WaitSeconds(0.5f);

    _undo.SetCanUseUndowNow(false);
    // Each landing takes one off. A card that could not be made never lands, so
    // ZeraPlusCardsAnimating sets the count to 0 at the end.
    Stats.PlusCardsAnimating = n;
    // The tweens may outlive the board or the card, so their callback goes through handles that
    // can come back empty.
    Handle<CardBoard> self(this);
    for (int k = 0; k < n; ++k) {
        float t = 0.2f * static_cast<float>(k);
        Card* card = AddRandomCardCard();
        if (!card) continue;
        // AddCard left the card last, where it would be turned next. Moving it to the front puts
        // it at the bottom, so the cards already in stock come first.
        Deck.pop_back();
        Deck.insert(Deck.begin(), card);
        GameObject* obj = card->Object();
        obj->SetLocalPosition(DeckCardPosition(0));
        obj->SetPosition(o);
        card->BringToFrontLayer();
        obj->SetLocalScale({0, 0, 0});
        Tween::Scale(obj, 1.0f, 0.5f).SetEase(Ease::OutBounce);
        Handle<Card> flying(card);
        Tween::Move(obj, deckPos, 1.0f).SetDelay(t).SetEase(Ease::InOutSine).OnComplete([self, flying] {
            if (CardBoard* b = self.Get()) --b->Stats.PlusCardsAnimating;
            if (Card* c = flying.Get()) c->MoveBackToDefaultLayer();
        });
        Tween::Rotate(obj, {0, 0, -1080}, 0.8f, RotateMode::FastBeyond360).SetDelay(t).SetEase(Ease::OutSine);
    }
    // With 5 cards the delays run from 0 to 0.8 s and the last lands at 1.8 s; the wait is 1.0 +
    // 1.0 = 2.0 s, so the flights are over before the stock is realigned.
    float total = 0.2f * static_cast<float>(n);
    BlockInput(total);
    co_await WaitSeconds(total + 1.0f);

    ZeraPlusCardsAnimating();
    AlignCardsDeck(true);
    for (Card* c : CrystallBallCards) {
        auto it = std::find(Deck.begin(), Deck.end(), c);
        int index = it == Deck.end() ? 0 : static_cast<int>(it - Deck.begin());
        Vec3 back = c->CurrentVector3Position;
        back.z = DeckCardPosition(index + 2).z;
        Tween::Move(c->Object(), back, 0.5f).SetEase(Ease::InOutSine);
    }
}

void CardBoard::ZeraPlusCardsAnimating() {
    Stats.PlusCardsAnimating = 0;
    if (GameObject* badge = StockCounterBadge.Get())
        Tween::Scale(badge, 1.05f, 0.25f).SetEase(Ease::InOutBack).SetLoops(2, LoopType::Yoyo);
}

bool CardBoard::UndoCardFromDeckVirado(Vec3 pos) {
    Card* top = CartaDeckVirado();
    if (!top || top->Object()->IsDestroying()) return false;
    if (!_undo.UndoCardFromDeckVirado(&top->UndoInfo)) return false;
    top->Undo(pos);
    return true;
}

// ---- booster pile ----

Vec3 CardBoard::DeckPowerUpsFreePosition() const {
    Vec3 p = DeckPowerUpsParent.Get() ? DeckPowerUpsParent.Get()->Position() : kBoosterParentPosition;
    float n = static_cast<float>(DeckPowerUps.size());
    return {p.x + 30 * n, p.y, p.z - n};
}

std::vector<CardSave> CardBoard::SavePowerUps() const {
    std::vector<CardSave> out;
    for (Card* c : DeckPowerUps) {
        c->Info->Position = c->Object()->LocalPosition();
        c->Info->Rotation = c->Object()->LocalEulerAngles();
        out.push_back(*c->Info);
    }
    CardTableHost::Current().SetPowerUps(out);
    return out;
}

// ---- other ----

const SpriteFrame* CardBoard::GetSprite(const std::string& spriteName) const {
    const SpriteFrame* f = Atlas::Main().Find(spriteName);
    if (!f) Debug::LogError("Sprite " + spriteName + " not found on HudAtlas");
    return f;
}

void CardBoard::SetDraggingCard(Card* card, bool keepSelection) {
    _draggingCard = card;
    if (!card || keepSelection) return;
    for (Card* c : Card::ListCards) c->InEditorSelection = false;
    card->InEditorSelection = true;
}

// ---- engine callbacks ----

void CardBoard::Update() {
    if (Playing) {
        PlayingTickCount += Time::DeltaTime();
        LoadedLevelTickCount += Time::DeltaTime();
        LevelPlayingSeconds += Time::DeltaTime();
        // Play settles then (the first card turns, fire starts to burn, hints may come).
        if (PlayingTickCount < kPlaySettledSeconds) World::WakeInGameTime(kPlaySettledSeconds - PlayingTickCount);
        Stats.MaxFirePower = std::max(Stats.MaxFirePower, static_cast<int>(Stats.WaterCards->size()));
    }
    if (EditorMode || AnimatingPowerUp) return;
    Vec3 pointer = Camera::Main().ScreenToWorld(Input::PointerScreen());
    auto follow = [&](ObjectRef ref, bool shown) {
        GameObject* o = ref.Get();
        if (!o) return;
        o->SetActive(shown);
        if (shown) o->SetPosition({pointer.x, pointer.y, o->Position().z});
    };
    follow(Sword, UsingJusticeSword);
    follow(MagicWand, UsingMagicWand);
    auto grow = [&](ObjectRef ref, bool inUse) {
        GameObject* o = ref.Get();
        if (!o) return;
        o->SetActive(inUse);
        if (!inUse) {
            o->SetLocalScale({1, 1, 1});
            return;
        }
        o->SetPosition({pointer.x, pointer.y, o->Position().z});
        float d = Time::DeltaTime();
        Vec3 s = o->LocalScale();
        s = {s.x + d, s.y + d, s.z + d};
        if (s.x > 1.1f) s = {1.1f, 1.1f, 1.1f};
        o->SetLocalScale(s);
    };
    grow(Key, static_cast<bool>(UsingKey));
    grow(Hammer, static_cast<bool>(UsingHammer));
}

void CardBoard::FixedUpdate() {
    if (PlayingTickCount >= 0 && NeedFinishFlyAnimation) {
        NeedFinishFlyAnimation = false;
        std::vector<Card*> table = Mesa;
        for (Card* c : table) c->FinishFlyAnimation();
    }
    if (Playing && PlayingTickCount >= kPlaySettledSeconds && !NeedFinishFlyAnimation && DeckVirado.empty() &&
        !Deck.empty()) {
        ViraCartaSeTiverNoDeck();
        _undo.SetCanUseUndowNow(false);
    }
}

}  // namespace lh
