/*
 * Builds the score-and-combo bar and the gold counter under a given canvas, and registers the
 * reward templates in a separate call. BuildScoreHud creates the images and labels, hides the ones
 * that start unseen, and stores the bar's parts in the handles of its ScoreCombo component. Gold
 * takes another path: GoldCounterLabel reads the current purse at each fixed step and passes its
 * gold to an AnimatedValue that holds the label. The build runs inside one World::Batch, so the
 * handles are filled before the components wake. The returned ScoreHud holds plain pointers and
 * owns nothing.
 */
#include "level/score_hud.h"

#include <string>

#include "app/save_data.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_build.h"
#include "level/coin_bonus.h"
#include "level/diamond_bonus_text.h"
#include "level/gold_diamond_use.h"
#include "level/level_board_view.h"
#include "level/score_bonus_text.h"
#include "widgets/animated_value.h"

namespace lh {

namespace {

// Rolls the heads-up counter to the purse's gold (the purse a test fills, or the profile's).
class GoldCounterLabel : public Behaviour {
public:
    Handle<AnimatedValue> Value;
    // Polling the purse means that a switch to another purse shows by itself at the next step.
    // With no purse the label keeps its last number. The gold travels as a float, which holds
    // whole numbers exactly up to 16,777,216.
    void FixedUpdate() override {
        PlayerSaveData* purse = LevelBoard().CurrentPurse();
        if (AnimatedValue* v = Value.Get(); v && purse) v->SetValue(static_cast<float>(purse->Gold), false);
    }
};

}  // namespace

void RegisterScoreTemplates() {
    RegisterScoreBonusTextTemplate();
    RegisterCoinBonusTemplate();
    RegisterGoldDiamondUseTemplate();
    RegisterDiamondBonusTemplate();
}

ScoreHud BuildScoreHud(GameObject* canvas) {
    ScoreHud hud;
    // Without a canvas all the pointers in the result are null, so a caller has to check them
    // before use.
    if (!canvas) {
        Debug::LogError("BuildScoreHud: no canvas");
        return hud;
    }
    // Wired before anything wakes.
    World::Batch batch(canvas->GetWorld());
    const Color dark{0.08f, 0.07f, 0.12f, 0.85f};
    const Color light = Color::Hex(0xF4E7C8FF);

    // The bar, anchored at the top centre of the screen.
    RectTransform* root = Ui::CreateRect(canvas, "ScoreCombo", {0, -70}, {420, 120});
    root->SetAnchors({0.5f, 1}, {0.5f, 1});
    GameObject* bar = root->Object();
    Ui::CreateImage(bar, "Background", {0, 0}, {420, 120}, "", dark);
    auto* sc = bar->AddComponent<ScoreCombo>();

    // Score bar: three segments, marks at the first two stars, the stars above.
    constexpr float BarX = 70;
    // The track shares the fill's centre line and is 8 larger both ways, which leaves a rim of 4
    // on each side of a full bar.
    Ui::CreateImage(bar, "ScoreTrack", {BarX, 20}, {ScoreCombo::ScoreBarWidth + 8, ScoreCombo::ScoreBarHeight + 8}, "",
                    Color{0, 0, 0, 0.6f});
    Image* scoreFill = Ui::CreateImage(bar, "ScoreFill", {BarX - ScoreCombo::ScoreBarWidth / 2, 20},
                                       {0, ScoreCombo::ScoreBarHeight}, "", Color::Hex(0xE8B23AFF));
    // With the pivot at the middle of the left edge, a change of width moves only the right end.
    // The fill starts 0 wide at the track's inner left edge.
    scoreFill->Transform()->Pivot = {0, 0.5f};
    scoreFill->RaycastTarget = false;
    sc->ScoreFill = scoreFill->Transform();
    // Fractions of the bar's width, shared by the marks and the stars so that both land on the
    // same x. On a bar 100 wide the first would sit at 70 - 50 + 28 = 48. The third has a star but
    // no mark.
    float marks[] = {0.28f, 0.60f, 0.92f};
    Image* markImages[2] = {};
    for (int i = 0; i < 2; ++i) {
        markImages[i] = Ui::CreateImage(bar, "ScoreMark" + std::to_string(i + 1),
                                        {BarX - ScoreCombo::ScoreBarWidth / 2 + marks[i] * ScoreCombo::ScoreBarWidth, 20},
                                        {3, ScoreCombo::ScoreBarHeight}, "", light);
        markImages[i]->RaycastTarget = false;
    }
    sc->ScoreMark1 = markImages[0];
    sc->ScoreMark2 = markImages[1];
    // Pointers to the component's own handles, so one loop can fill three separate fields; the
    // order here decides which star gets which fraction.
    Handle<Image>* stars[] = {&sc->Star1, &sc->Star2, &sc->Star3};
    Handle<TextLabel>* thresholds[] = {&sc->ScoreLabel1Star, &sc->ScoreLabel2Star, &sc->ScoreLabel3Star};
    for (int i = 0; i < 3; ++i) {
        float x = BarX - ScoreCombo::ScoreBarWidth / 2 + marks[i] * ScoreCombo::ScoreBarWidth;
        Image* star = Ui::CreateImage(bar, "Star" + std::to_string(i + 1), {x, 48}, {40, 40}, ScoreCombo::EmptyStar);
        star->RaycastTarget = false;
        star->PreserveAspect = true;
        // A child of its star, so it stays centred on it without a position of its own. It starts
        // inactive, and nothing here shows it.
        Image* big = Ui::CreateImage(star->Object(), "BigStar", {0, 0}, {90, 90}, ScoreCombo::EarnedStar);
        big->RaycastTarget = false;
        big->PreserveAspect = true;
        big->Object()->SetActive(false);
        *stars[i] = star;
        TextLabel* t = Ui::CreateText(bar, "ScoreLabel" + std::to_string(i + 1) + "Star", "0", {x, 20}, {70, 34}, 22);
        t->Color = light;
        t->Object()->SetActive(false);
        *thresholds[i] = t;
    }
    // The score reads on the left; the bar with its stars runs on the right.
    TextLabel* scoreLabel = Ui::CreateText(bar, "ScoreLabel", "0", {-112, 22}, {150, 44}, 36);
    // Longer scores grow to the left, away from the bar: the box ends at -112 + 75 = -37.
    scoreLabel->Alignment = TextAlign::Right;
    scoreLabel->Color = Color::White();
    scoreLabel->Outline = true;
    sc->ScoreLabel = scoreLabel;

    // Combo bar below it: fill, its glowing copy, the best-combo marker and the number.
    Ui::CreateImage(bar, "ComboTrack", {0, -32}, {ScoreCombo::ComboBarWidth + 8, 22}, "", Color{0, 0, 0, 0.6f});
    Image* comboFill = Ui::CreateImage(bar, "ComboFill", {-ScoreCombo::ComboBarWidth / 2, -32}, {0, 14}, "",
                                       Color::Hex(0x7FD3FFFF));
    comboFill->Transform()->Pivot = {0, 0.5f};
    comboFill->RaycastTarget = false;
    // Lies exactly over the combo fill and starts fully transparent. ScoreCombo gets the Image
    // here, not just the transform as for the plain fill, so its colour can be reached too.
    Image* comboAdd = Ui::CreateImage(bar, "ComboFillAdd", {-ScoreCombo::ComboBarWidth / 2, -32}, {0, 14}, "",
                                      Color{1, 1, 1, 0});
    comboAdd->Transform()->Pivot = {0, 0.5f};
    comboAdd->RaycastTarget = false;
    // 4 wide with its pivot on the left, it starts 5 before the bar's left edge and ends 1 before
    // it, so it rests just outside an empty bar.
    Image* comboMax = Ui::CreateImage(bar, "ComboMax", {-ScoreCombo::ComboBarWidth / 2 - 5, -32}, {4, 24}, "", light);
    comboMax->Transform()->Pivot = {0, 0.5f};
    comboMax->RaycastTarget = false;
    comboMax->Object()->SetActive(false);
    TextLabel* comboLabel = Ui::CreateText(bar, "ComboLabel", "0", {ScoreCombo::ComboBarWidth / 2 + 30, -32}, {50, 36}, 30);
    comboLabel->Outline = true;
    sc->ComboFill = comboFill->Transform();
    sc->ComboFillAdd = comboAdd;
    sc->ComboMax = comboMax->Transform();
    sc->ComboLabel = comboLabel;
    hud.Bar = sc;
    hud.ScoreCounter = scoreLabel->Object();

    // Gold counter, top left.
    RectTransform* gold = Ui::CreateRect(canvas, "GoldCounter", {170, -60}, {220, 70});
    gold->SetAnchors({0, 1}, {0, 1});
    Ui::CreateImage(gold->Object(), "Background", {0, 0}, {220, 70}, "", dark)->RaycastTarget = false;
    Image* icon = Ui::CreateImage(gold->Object(), "icon_gold", {-75, 0}, {56, 56}, "icon_gold");
    icon->PreserveAspect = true;
    icon->RaycastTarget = false;
    TextLabel* goldLabel = Ui::CreateText(gold->Object(), "Label", "0", {25, 0}, {140, 56}, 34);
    goldLabel->Alignment = TextAlign::Left;
    // The gold passes from GoldCounterLabel to this value and on to the label, so both links must
    // be set for the counter to follow the purse.
    auto* value = gold->Object()->AddComponent<AnimatedValue>();
    value->label = goldLabel;
    gold->Object()->AddComponent<GoldCounterLabel>()->Value = value;
    // The counter handed out is the icon alone, not the panel around it.
    hud.GoldCounter = icon->Object();
    hud.GoldLabel = goldLabel;
    return hud;
}

}  // namespace lh
