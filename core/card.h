#pragma once
// The actor of one card: its overlaps with the cards above and below, the click rules, its moves
// between piles, the shakes, the turn and the drawing of its face. The board (core/card_board.h)
// owns the piles; the pure rules live in core/card_rules.h. One class, defined by job: the actor
// here, card_click, card_face, card_moves, card_undo and card_editor; its template in
// core/card_template.h.
#include <memory>
#include <string>
#include <vector>

#include "core/board_statistics.h"
#include "core/card_types.h"
#include "engine/scene/object.h"
#include "engine/scene/tween.h"

namespace lh {

class BoxCollider2D;
class CardBoard;
class SpriteRenderer;
class TextRenderer;

// Object layers: the cards normally sit in 0; a card brought in front of the interface in 5.
inline constexpr int kDefaultLayer = 0;
inline constexpr int kCanvasMainLayer = 5;

class Card : public Behaviour {
public:
    Card();
    ~Card() override;

    // Parts of the template, wired by the template builder.
    Handle<SpriteRenderer> BackSprite, FrontSprite;
    Handle<SpriteRenderer> CardLetterSprite, CardNaipeSprite;
    Handle<SpriteRenderer> SpecialCardSprite;
    Handle<SpriteRenderer> CardChar;
    Handle<SpriteRenderer> ObstacleSprite;
    ObjectRef Base;
    ObjectRef Selection, RedSelection;
    ObjectRef FireAnimation, Smoke;
    Handle<TextRenderer> LabelZ, LabelFixed;
    Handle<BoxCollider2D> Collider;

    Tweener ShakeTween;
    Vec3 PositionBeforeShuffle, RotationBeforeShuffle;
    bool FlippedBeforeShuffle = false;
    bool JaFezShuffle = false;
    bool HasCardOnTop = false;
    bool HasCardOnTopWithSameZ = false;
    std::shared_ptr<CardSave> Info = std::make_shared<CardSave>();
    CardUndo UndoInfo;
    CardList CardsBellow;
    CardList CardsOnTop;
    CardList CardsInCollision;
    const SpecialCardConfig* CardConfig = nullptr;
    Tweener Tremidinha;
    Vec3 OldRotation;
    // Every enabled card actor.
    static std::vector<Card*> ListCards;
    Vec3 CurrentVector3Position;
    bool AlreadyWasCollectedBefore = false;
    // Set in the editor selection (the editor keeps it).
    bool InEditorSelection = false;

    // ---- properties ----
    lh::CardPosition CardPosition() const { return _cardPosition; }
    void SetCardPosition(lh::CardPosition position);
    int CardNumber() const { return Info->CardNumber; }
    void SetCardNumber(int number);
    Naipe CardSuit() const { return Info->CardSuit; }
    void SetCardSuit(Naipe suit);
    const std::string& Obstacle() const { return Info->Obstacle; }
    void SetObstacle(const std::string& obstacle);
    bool HasRockObstacle() const { return Info->IsWithRockObstacle(); }
    const std::string& CardSpriteName() const { return _cardSprite; }

    // ---- engine callbacks ----
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnTriggerEnter2D(BoxCollider2D& other) override;
    void OnTriggerStay2D(BoxCollider2D& other) override;
    void OnTriggerExit2D(BoxCollider2D& other) override;
    bool OnPointerDown(PointerEvent& e) override;
    bool OnPointerUp(PointerEvent& e) override;
    bool OnPointerEnter(PointerEvent& e) override;
    bool OnPointerExit(PointerEvent& e) override;
    void OnSpawned() override;
    void OnDespawned() override;

    // ---- operations ----
    void Init(CardType cardtype, int cardNumber, Naipe cardnaipe, bool flipped, const std::string& obstacle,
              bool _Fixed, const std::string& _charInCard);
    void AdjustCardSprite(bool first = false, bool updateChar = true);
    static void UpdateGraphics();
    // The pointer-down handling; public so the driver and tests can run it without a pointer.
    void PointerDown();
    void Click();
    bool CanClickCardNow() const;
    bool PodeVirar() const;
    bool PodeCombinar() const;
    bool CombinaCom(const Card& card) const;
    void CheckCardOnTable();
    void CheckCardDeck();
    bool CheckHasCardsOnTop();
    bool FirtCardOnDeck() const;
    bool OtherCardIntersectsWithSameZ() const;
    // ---- special cards (core/card_specials.cpp; the kinds' rules in core/kind_rules.h) ----
    // True when the click was handled as a special card.
    bool CheckSpecialCards();
    // True when sword or wand mode took the click (a card that is not a target is taken and ignored).
    bool CheckCardMesa_UseJusticeSword();
    bool CheckCardMesa_UsingMagicWand();
    void ExplodeDynamite();
    void RocketExplode(CardType _direction);
    void UseTesla();
    // The explosion hit; the card's own blast, rocket or water goes off `delay` seconds later.
    void BombaVaiExplodir(float delay);
    Task KillWithMagicWand();
    bool CanBeKilledByMagicWand() const;
    void DoColorSwitch();
    void MoveOutToLeft();
    void MoveOutToRight();
    void ShuffleCard();
    void ChangeRandomToAnotherCard();
    // Collected, burning or cut: further clicks and hits leave it alone.
    bool Leaving() const { return _leaving; }
    // Joins the statistics' entry of its kind (at Init).
    void JoinSpecialStatistics();

    void FlipAnimating();
    void FlipToDeckVirado();
    void FlyFromDeck(float _delay);
    void FinishFlyAnimation();
    void FlipBackFromDeckVirado();
    void Treme();
    void ActiveCollider();
    void EnableCollider();
    void LiberaCarta();
    void LiberaCartasEmBaixo();
    void Kill();
    void Kill(bool freeCardsBellow);
    void ScaleDownAndKill();
    void MoveBackToDeck();
    void BringToFrontLayer();
    void MoveBackToDefaultLayer();

    // ---- obstacles (core/card_obstacles.cpp) ----
    void ShowRockAnimating();
    void ShowWaterAnimating();
    void ShowRootAnimating();
    void ShowLockAnimating();
    Task FlyAnimationCompleted(float Delay);
    // Explodes the card's water (only "water"); every fire weakens.
    void ExplodeWater();
    // Weakens the card's fire, or puts it out when no water is left or a power-up asks.
    Task KillFire(float delay, bool fromPowerUp);
    // Clears any obstacle with its effect; true only for a lock (it takes 1 s to vanish).
    bool KillObstacleIfHaveAny();
    // The root cut: the face-up top flies away, the root goes 1.5 s later.
    void CutRoot(Card& top);
    // A cut root goes 1.5 s after the cut; further clicks meanwhile are ignored.
    bool RootBeingCut = false;

    // The undo: false when this card's last move may not be taken back.
    bool Undo(Vec3 pos);
    Task UndoNow(Vec3 originPos);

    // Covering: the end-of-overlap handling against another card.
    void EndOverlapWith(Card& other);

private:
    void HighlightShakeStep();
    void UpdateEditorMarks();
    void PickUpInEditor();
    void ShowFaceSide(bool back);
    CardBoard* Board() const;
    void SetLayerRecursive(GameObject* obj, int layer, const char* sortingLayer, int order);

    std::string _cardSprite;
    lh::CardPosition _cardPosition = lh::CardPosition::Deck;
    bool _configLooked = false;
    bool _showingBack = false;
    // Special cards: set once the card has started leaving the table by a special rule.
    bool _leaving = false;
    void CollectCoinCard();
    void CollectCharacterCard();
    void CollectBoosterCard(bool show);
    void JoinBoosterPile();
    void SpecialCardFound();
    void ScoreText(int points);
};

}  // namespace lh
