#pragma once
// The score-and-combo bar of the level's heads-up display, the three stars it awards while the
// level is played, and the flying rewards: point texts that count when they reach the score
// counter, coins that pay gold when they reach the gold counter, the diamond text and the
// spent-price label. Point texts, coins and price labels come from the pool "level".
#include <string>

#include "engine/scene/sequence.h"
#include "engine/scene/tween.h"
#include "engine/ui/ui.h"
#include "engine/gfx/world_text.h"

namespace lh {

class ScoreCombo : public Behaviour {
public:
    Handle<RectTransform> ComboFill;
    Handle<Image> ComboFillAdd;
    Handle<RectTransform> ComboMax;
    Handle<Image> ScoreMark1;
    Handle<Image> ScoreMark2;
    Handle<TextLabel> ComboLabel;
    Handle<RectTransform> ScoreFill;
    Handle<TextLabel> ScoreLabel;
    Handle<TextLabel> ScoreLabel1Star;
    Handle<TextLabel> ScoreLabel2Star;
    Handle<TextLabel> ScoreLabel3Star;
    // Each star's first child is the big star of its earning animation.
    Handle<Image> Star1;
    Handle<Image> Star2;
    Handle<Image> Star3;
    float ScoreAnim = 0;
    Tweener GlowTween;
    static ScoreCombo* instance;

    static constexpr const char* EarnedStar = "skull_star.enable";
    static constexpr const char* EmptyStar = "skull_star.disable";
    static constexpr float ComboBarWidth = 205;  // at a combo of 25
    static constexpr float ScoreBarWidth = 152;
    static constexpr float ScoreBarHeight = 34;

    // The score bar's width for a displayed score against the three thresholds: the stars sit
    // at 28 %, 60 % and 92 % of the bar.
    static float ScoreBarWidthFor(float score, int s1, int s2, int s3);
    // Awards star `starnumber` once the statistics' score is strictly above `score`.
    void CheckStar(int starnumber, int score, Image* star, Image* scoreMark);
    void MouseEnter();
    void MouseExit();
    Task StartGlow();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool OnPointerEnter(PointerEvent&) override;
    bool OnPointerExit(PointerEvent&) override;

private:
    int _comboLabelValue = 0;
    float _yVelocity = 0;
};

class ScoreBonusText : public Behaviour {
public:
    Handle<TextRenderer> text;
    int Score = 0;

    // The points of a table card played onto the face-up pile, by the combo after the play.
    static int PointsForPlay(int comboAfterPlay) { return 100 + 20 * (comboAfterPlay - 1); }
    // Shows the points at the position; they count when the text reaches the score counter.
    static ScoreBonusText* Spawn(int score, Vec3 position);
    void OnSpawned() override;
    void OnDespawned() override;

private:
    void Arrive();
};

class CoinBonus : public Behaviour {
public:
    int Value = 0;
    // Coins taken from the pool and not yet returned (in flight).
    static int TotalCoinBonus;
    static constexpr int CoinsPerPayment = 5;

    // Pays `value` as five coins flying from pos to the gold counter; value / 5 each (a
    // remainder is lost), the later coins taking longer.
    static void Spawn(int value, Vec3 pos);
    void Play(int value, float delay);
    void OnSpawned() override;
    void OnDespawned() override;

private:
    void Arrive();
    bool _counted = false;
};

class DiamondBonusText : public Behaviour {
public:
    Handle<TextRenderer> text;
    int Diamonds = 0;
    // Pays the diamonds at once and shows "+value" floating away (built each time, not pooled).
    static DiamondBonusText* Spawn(int value, Vec3 position);
};

class GoldDiamondUse : public Behaviour {
public:
    Handle<TextRenderer> label;
    TextStyle Blue;    // gradient for diamonds
    TextStyle Yellow;  // gradient for gold
    // Shows a spent price: the gold when it is 1 or more, else the diamonds. Changes no purse.
    static GoldDiamondUse* Spawn(int goldvalue, int diamondValue, Vec3 position);
    void OnDespawned() override;
};

// The pooled items and the diamond text as templates; once per process.
void RegisterScoreTemplates();

// The bar and the gold counter under a canvas. The gold counter's label shows the purse's gold.
struct ScoreHud {
    ScoreCombo* Bar = nullptr;
    GameObject* ScoreCounter = nullptr;
    GameObject* GoldCounter = nullptr;
    TextLabel* GoldLabel = nullptr;
};
ScoreHud BuildScoreHud(GameObject* canvas);

}  // namespace lh
