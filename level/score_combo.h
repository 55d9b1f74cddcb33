#pragma once
// The score-and-combo bar of the level's heads-up display and the three stars it awards while the
// level is played; each star pays its gold as coins.
#include <string>

#include "engine/scene/sequence.h"
#include "engine/scene/tween.h"
#include "engine/ui/ui.h"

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
    static constexpr int StarGold = 100;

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

}  // namespace lh
