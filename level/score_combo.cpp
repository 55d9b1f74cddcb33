/*
 * Polls the board's statistics at every fixed step and redraws the heads-up bar from them:
 * threshold labels, combo number and bar, best-combo marker, and a displayed score that glides
 * towards the real one. The same step then tests the three stars against the real score; an earned
 * star plays its animation, promises its coins and raises the star total in the statistics.
 * Hovering trades the score label for the threshold labels. The glow on the combo bar runs apart
 * from all this, as a sequence that starts a looping tween, until the bar is disabled.
 */
#include "level/score_combo.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/sound.h"
#include "engine/base/localization.h"
#include "engine/base/log.h"
#include "engine/scene/time.h"
#include "level/coin_bonus.h"
#include "level/level_board_view.h"

namespace lh {

ScoreCombo* ScoreCombo::instance = nullptr;

// Maps the score piecewise, linear between two thresholds, so the fill reaches a star's place
// exactly at its threshold however unevenly the thresholds are spaced. With 1000, 2000 and 3000, a
// score of 1500 gives 152 * (0.28 + 0.32 * 0.5) = 66.88. The last segment goes on past s3 at the
// same slope until the clamp stops it at the full width.
float ScoreCombo::ScoreBarWidthFor(float a, int s1, int s2, int s3) {
    float w;
    if (a <= s1)
        w = ScoreBarWidth * 0.28f * a / static_cast<float>(s1);
    else if (a <= s2)
        w = ScoreBarWidth * (0.28f + 0.32f * (a - s1) / static_cast<float>(s2 - s1));
    else
        w = ScoreBarWidth * (0.60f + 0.32f * (a - s2) / static_cast<float>(s3 - s2));
    // Equal thresholds divide by zero; such a width means a full bar (or an empty one).
    if (std::isnan(w)) return 0;
    // When s2 equals s3, a score above them divides a positive number by zero, and the clamp turns
    // that infinity into the full bar. NaN has to be caught before this, because clamp would pass
    // it through.
    return std::clamp(w, 0.0f, ScoreBarWidth);
}

void ScoreCombo::Awake() { instance = this; }

void ScoreCombo::OnDestroy() {
    // A newer bar may already have registered itself in Awake; the test keeps an older one from
    // clearing that entry.
    if (instance == this) instance = nullptr;
}

void ScoreCombo::Start() { StartSequence(StartGlow()); }

// Waits two seconds, then sets the alpha to 0.4 and lets it swing between 0.4 and 0.7. The image
// is resolved after the wait, so one that has gone by then is skipped.
Task ScoreCombo::StartGlow() {
    co_await WaitSeconds(2.0f);
    if (Image* glow = ComboFillAdd.Get()) {
        glow->Color = {1, 1, 1, 0.4f};
        GlowTween = Tween::Fade(glow->Object(), 0.7f, 0.3f).SetLoops(-1, LoopType::Yoyo);
    }
}

// Stopping the sequences matters as much as killing the tween: in its first two seconds StartGlow
// is still waiting and could otherwise start the glow on a disabled bar.
void ScoreCombo::OnDisable() {
    GlowTween.Kill();
    StopAllSequences();
    if (Image* glow = ComboFillAdd.Get()) Tween::Kill(glow->Object());
}

void ScoreCombo::FixedUpdate() {
    LevelBoardView& view = LevelBoard();
    CoardBoardStatistics* stats = view.Stats;
    if (!stats) return;
    // Without a level configuration the thresholds stay 0; the fill is then empty at a shown score
    // of 0 and full above it.
    int s1 = 0, s2 = 0, s3 = 0;
    if (view.Config) s1 = view.Config->Score1Star, s2 = view.Config->Score2Star, s3 = view.Config->Score3Star;

    if (ScoreLabel1Star) ScoreLabel1Star->Text = std::to_string(s1);
    if (ScoreLabel2Star) ScoreLabel2Star->Text = std::to_string(s2);
    if (ScoreLabel3Star) ScoreLabel3Star->Text = std::to_string(s3);

    int combo = stats->CardsCombo();
    // The pulse plays only when the number changes. Killing the old tween and resetting the scale
    // makes a pulse that interrupts another begin at 1 instead of a half-grown size; the two yoyo
    // loops take it to 1.1 and back.
    if (combo != _comboLabelValue) {
        _comboLabelValue = combo;
        if (TextLabel* label = ComboLabel.Get()) {
            GameObject* o = label->Object();
            Tween::Kill(o);
            o->SetLocalScale({1, 1, 1});
            Tween::Scale(o, 1.1f, 0.15f).SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo);
        }
    }
    if (ComboLabel) ComboLabel->Text = std::to_string(combo);
    if (ComboMax) ComboMax->Object()->SetActive(stats->MaxCombo > 0);

    if (RectTransform* fill = ComboFill.Get()) {
        // 205 / 25 gives 8.2 units for each combo step, so a combo of 10 is 82 wide.
        Vec2 size{combo * ComboBarWidth / 25, fill->Size().y};
        fill->SetSize(size);
        if (ComboFillAdd) ComboFillAdd->Transform()->SetSize(size);
        if (RectTransform* marker = ComboMax.Get()) {
            Vec2 p = marker->AnchoredPosition();
            marker->SetAnchoredPosition({fill->AnchoredPosition().x + stats->MaxCombo * ComboBarWidth / 25 - 5, p.y});
        }
    }

    // The shown score chases the real one both ways: after an undo it follows it down.
    ScoreAnim = SmoothDamp(ScoreAnim, static_cast<float>(stats->Score), _yVelocity, 0.2f, Time::DeltaTime());
    if (ScoreLabel) ScoreLabel->Text = std::to_string(static_cast<long>(std::lround(ScoreAnim)));
    if (RectTransform* fill = ScoreFill.Get()) fill->SetSize({ScoreBarWidthFor(ScoreAnim, s1, s2, s3), ScoreBarHeight});

    // Stars are judged on the real score, so one can be earned while the displayed score is still
    // climbing towards its mark.
    CheckStar(1, s1, Star1.Get(), ScoreMark1.Get());
    CheckStar(2, s2, Star2.Get(), ScoreMark2.Get());
    CheckStar(3, s3, Star3.Get(), nullptr);
}

void ScoreCombo::CheckStar(int starnumber, int score, Image* star, Image* scoreMark) {
    CoardBoardStatistics* stats = LevelBoard().Stats;
    if (!stats || !star) return;
    GameObject* big = star->Object()->Child(0);
    // This is asked at every fixed step, yet a star must pay only once: an active big star means
    // an award in progress, the earned sprite a finished one. The strict comparison also keeps a
    // threshold of 0 from paying at score 0.
    if (star->Sprite == EarnedStar || (big && big->ActiveSelf()) || stats->Score <= score) return;

    Sound::Play(FormatText("{0}Star", std::vector<std::string>{std::to_string(starnumber)}));
    if (big) {
        big->SetActive(true);
        big->SetLocalScale({0, 0, 0});
        Tween::Scale(big, 1.0f, 0.3f).SetEase(Ease::OutBack);
        // The big star drops by 25 while it pops up, rests until 0.8 s, then rises by the same 25
        // and shrinks. The small star changes its sprite when that ends, at 1.1 s.
        Tween::LocalMoveY(big, -25, 0.3f).SetRelative();
        Tween::LocalMoveY(big, 25, 0.3f).SetRelative().SetDelay(0.8f);
        Handle<Image> starHandle(star);
        Tween::Scale(big, 0.3f, 0.3f).SetEase(Ease::OutBack).SetDelay(0.8f).OnComplete([starHandle, big = big->Ref()] {
            if (Image* s = starHandle.Get()) s->Sprite = EarnedStar;
            if (GameObject* b = big.Get()) b->SetActive(false);
        });
    } else {
        star->Sprite = EarnedStar;
    }
    // The star's gold leaves with its second bounce.
    // Promised at once, so nothing that waits for coins misses these while the star bounces.
    Handle<ScoreCombo> self(this);
    CoinBonus::SpawnLater(big ? 0.8f : 0.0f, StarGold, [self] {
        ScoreCombo* bar = self.Get();
        return bar ? LevelBoardView::WorldPointOf(bar->Object()) : Vec3{};
    }, Object());
    if (scoreMark) Tween::Fade(scoreMark->Object(), 0, 1.0f);

    stats->TotalStars += 1;
    Debug::Log(std::to_string(stats->TotalStars) + " Stars");
    Sound::Play(std::to_string(stats->TotalStars) + "Star");
}

void ScoreCombo::MouseEnter() {
    TextLabel* labels[] = {ScoreLabel1Star.Get(), ScoreLabel2Star.Get(), ScoreLabel3Star.Get()};
    // All three labels take the first one's colour with alpha 0, so each fade-in starts from
    // invisible.
    Color c = ScoreLabel1Star ? ScoreLabel1Star->Color : Color::White();
    c.a = 0;
    for (TextLabel* l : labels) {
        if (!l) continue;
        l->Object()->SetActive(true);
        l->Color = c;
        Tween::Fade(l->Object(), 1, 0.5f);
    }
    if (ScoreLabel) Tween::Fade(ScoreLabel->Object(), 0, 0.5f);
}

void ScoreCombo::MouseExit() {
    if (ScoreLabel) Tween::Fade(ScoreLabel->Object(), 1, 0.5f);
    for (TextLabel* l : {ScoreLabel1Star.Get(), ScoreLabel2Star.Get(), ScoreLabel3Star.Get()})
        if (l) Tween::Fade(l->Object(), 0, 0.5f);
}

bool ScoreCombo::OnPointerEnter(PointerEvent&) {
    MouseEnter();
    return true;
}

bool ScoreCombo::OnPointerExit(PointerEvent&) {
    MouseExit();
    return true;
}

}  // namespace lh
