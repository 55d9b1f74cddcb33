#pragma once
// The card table of a scene: the four piles of card actors, loading a round into them, the stock
// layout and turns, the combo reward, the help for useless turns, the extra-cards sequence and the
// board-wide switches the cards read. One board per scene, reached through CardBoard::instance.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/board_statistics.h"
#include "core/card_rules.h"
#include "core/card_types.h"
#include "core/level_files.h"
#include "engine/scene/object.h"

namespace lh {

class Card;
struct SpriteFrame;

// Where the design puts the piles (world units, origin at the centre, y up).
inline constexpr Vec3 kStockParentPosition{-90, -395, 0};
inline constexpr Vec3 kFaceUpParentPosition{90, -395, 0};
inline constexpr Vec3 kBoosterParentPosition{420, -395, 0};

class CardBoard : public Behaviour {
    // First, so the public references below bind to constructed members.
    BoardUndo _undo;
    UselessTurnHelp _help;

public:
    CardBoard();
    ~CardBoard() override;

    static CardBoard* instance;
    static bool TestingFromEditor;

    // ---- piles ----
    std::vector<Card*> Mesa;
    std::vector<Card*> Deck;
    std::vector<Card*> DeckVirado;
    std::vector<Card*> DeckPowerUps;
    ObjectRef MesaParent, DeckParent, DeckViradoParent, DeckPowerUpsParent;
    ObjectRef BackgroundParent;
    ObjectRef Sword, MagicWand, Key, Hammer;
    // The level controller's stock counter badge (pulsed when the extra cards have landed).
    ObjectRef StockCounterBadge;
    std::vector<Card*> CrystallBallCards;
    // ---- special cards (core/card_board_specials.cpp) ----
    // The tesla and the end point of its lightning; the crystal ball's (and the undo's) particles.
    ObjectRef Tesla, TeslaDestino, CrystalBallParticle;
    // The cards the active booster acts on, named by the booster bar: the sword's, the wand's, the
    // shuffle's and the colour switch's targets.
    CardList CardsBoosterWillAffect;
    bool IsBoosterTarget(const Card* card) const;
    void UseJoker(Vec3 pos);
    void DoShuffle();
    void ShuffleOnFinish();
    void RevealNext5DeckCards(Vec3 originPos);

    std::function<void()> OnLevelLoaded;
    std::function<void()> OnLevelSaved;

    // ---- statistics and undo ----
    CoardBoardStatistics& StatsBeforeUndo;
    CoardBoardStatistics& Stats;

    bool NeedFinishFlyAnimation = false;
    int Level = -1;
    std::string SubLevel;
    bool UsingJusticeSword = false;
    bool UsingMagicWand = false;
    // The bar's key or hammer waiting for the player to pick one of several marked cards (Card
    // when none).
    CardType BoosterPick = CardType::Card;
    Handle<Card> UsingKey;
    Handle<Card> UsingHammer;
    // The lock or rock cards the waiting key or hammer may go to (covered ones too); they shake.
    CardList KeyOrHammerTargets;
    bool EditorMode = false;
    Handle<Card> FocusedCard;
    bool Playing = false;
    float PlayingTickCount = 0;
    int Background = 1;
    int& TotalViradasSemUtilidade;
    int& CartasSemUtilidadeAVerificar;
    float LoadedLevelTickCount = 0;
    // Seconds played over every round of the level; the round clocks above restart each round.
    float LevelPlayingSeconds = 0;
    std::array<int, 4>& CartasSemUtilizadaAVerificarLista;
    CardBoardConfig Config;
    CardBoardSave LevelA, LevelB, LevelC, LevelD, LevelE;
    bool CanClickOnCardNow = true;
    bool AnimatingPowerUp = false;
    static constexpr int BonusMultipluer = lh::BonusMultipluer;

    // Where a table play's score text goes. The score counter plugs in here; without one the
    // points are only logged.
    std::function<void(int points, Vec3 worldPosition)> ScoreTextSink;
    // Whether the player's active level is 1 (the stock that never runs dry); without a profile
    // the board's own level decides.
    bool IsFirstLevel() const;

    // ---- loading ----
    bool Load(int level, const std::string& subLevel, bool resetDeck);
    void RemoveAllCards(bool ResetDeck);
    // ---- the editor's files (core/card_board_save.cpp) ----
    // Writes the current round and the level's configuration into the editor's levels folder.
    bool Save();
    // Lays preset `preset` with cards from the stock, in place of the editor selection.
    bool LoadPreset(int preset);
    // The board as a layout record: the stock, table and face-up records with their places.
    CardBoardSave GetSaveData();
    Card* AddCard(CardPosition positon, CardType cardtype, int cardNumber, Naipe naipe, bool fliped,
                  const std::string& obstacle, bool _Fixed, const std::string& charInCard);
    Card* AddRandomCardCard();

    // ---- stock and face-up pile ----
    // Deals the stock in a random order and lays it out again (the start of a level).
    void ShuffleStock();
    static Vec3 DeckCardPosition(int position) { return lh::DeckCardPosition(position); }
    void AlignCardsDeck(bool animating);
    void UpdateDeckViradoZOrder();
    Card* CartaDeckVirado() const { return DeckVirado.empty() ? nullptr : DeckVirado.back(); }

    // ---- play ----
    void ViraCartaSeTiverNoDeck();
    int CardNumberQuePrecisa() const;
    void FlyCardsFromDeck();
    void ShowLevelStartMessage();
    int ActiveRound() const { return lh::ActiveRound(SubLevel); }
    // The rounds the level has: the loaded ones from the first up to the first gap (at least 1).
    int TotalRounds() const;
    bool PlayingForMoreThanOneSecond() const;
    // No plain or booster card left on the table: the round ends once the rest is collected, and
    // the stock is kept for the cash-in or the next round.
    bool RoundDecided() const;
    void PlusCardsBonus(int qtdeCartas);
    void PlusCardsBonus(int qtdeCartas, Vec3 pos);
    void ZeraPlusCardsAnimating();
    bool UndoCardFromDeckVirado(Vec3 pos);
    // A click on an uncovered table card: a play, a root cut (the top is spent on it) or a mistake.
    enum class TablePlay { Mistake, CutRoot, Play };
    TablePlay DecideTablePlay(const Card& card) const;
    // What a table play counts: the combo, its points, the useless-turn help and the last card.
    void CountTablePlay(Card& card);
    void CountMistake() { ++Stats.Mistakes; }

    // ---- booster pile ----
    Vec3 DeckPowerUpsFreePosition() const;
    // Copies the booster pile into the records the player carries to the next level.
    std::vector<CardSave> SavePowerUps() const;

    // ---- other ----
    const SpriteFrame* GetSprite(const std::string& spriteName) const;
    Card* DraggingCard() const { return _draggingCard.Get(); }
    // Setting a card also makes it the only card of the editor selection, unless it is kept.
    void SetDraggingCard(Card* card, bool keepSelection = false);
    bool CanUseUndowNow() const { return _undo.CanUseUndowNow(); }
    void SetCanUseUndowNow(bool on) { _undo.SetCanUseUndowNow(on); }
    BoardUndo& UndoState() { return _undo; }
    GameObject* PileParent(CardPosition position) const;
    std::vector<Card*>& Pile(CardPosition position);

    // Input blocks through the table's host (none without one).
    static void BlockInput(float seconds);
    static bool InputBlocked();

    // Makes the missing pile parents (placed for the design) under the board's object.
    void EnsurePileParents();

    // ---- engine callbacks ----
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;

private:
    Task ExtraCardsSequence(int n, Vec3 o);
    void MakeCardActors(const std::vector<std::shared_ptr<CardSave>>& records, CardPosition position);
    GameObject* EnsurePileParent(ObjectRef& ref, const char* name, Vec3 position);

    Handle<Card> _draggingCard;
};

}  // namespace lh
