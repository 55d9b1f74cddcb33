#include "level/score_combo.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "app/save_data.h"
#include "engine/base/localization.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/audio/sound.h"
#include "engine/scene/time.h"
#include "engine/ui/ui_build.h"
#include "engine/scene/world.h"
#include "level/level_board_view.h"

namespace lh {

ScoreCombo* ScoreCombo::instance = nullptr;
int CoinBonus::TotalCoinBonus = 0;

namespace {

constexpr const char* PoolName = "level";

// Shows the purse's gold on the heads-up counter.
class GoldCounterLabel : public Behaviour {
public:
    Handle<TextLabel> Label;
    void FixedUpdate() override {
        PlayerSaveData* purse = LevelBoard().CurrentPurse();
        if (Label && purse) Label->Text = std::to_string(purse->Gold);
    }
};

TextStyle FlyingTextStyle(float size, Color tint) {
    TextStyle s;
    s.FontSize = size;
    s.Bold = true;
    s.Tint = tint;
    s.Horizontal = HAlign::Center;
    s.Vertical = VAlign::Middle;
    s.OutlineWidth = 0.12f;
    return s;
}

// A world move whose positions land on whole units, so a flying text stays crisp. The start is
// taken when the move starts (after its delay); `to` turns that start into the end point.
Tweener SnappedMove(GameObject* o, std::function<Vec3(Vec3)> to, float duration) {
    auto from = std::make_shared<Vec3>();
    auto end = std::make_shared<Vec3>();
    ObjectRef ref = o->Ref();
    return Tween::To(
        [ref, from, end, to] {
            if (GameObject* g = ref.Get()) *from = g->Position();
            *end = to(*from);
            return 0.0f;
        },
        [ref, from, end](float t) {
            Vec3 p = *from + (*end - *from) * t;
            if (GameObject* g = ref.Get()) g->SetPosition({std::round(p.x), std::round(p.y), std::round(p.z)});
        },
        1.0f, duration, o);
}

}  // namespace

// ---- the bar ----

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
    return std::clamp(w, 0.0f, ScoreBarWidth);
}

void ScoreCombo::Awake() { instance = this; }

void ScoreCombo::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ScoreCombo::Start() { StartSequence(StartGlow()); }

Task ScoreCombo::StartGlow() {
    co_await WaitSeconds(2.0f);
    if (Image* glow = ComboFillAdd.Get()) {
        glow->Color = {1, 1, 1, 0.4f};
        GlowTween = Tween::Fade(glow->Object(), 0.7f, 0.3f).SetLoops(-1, LoopType::Yoyo);
    }
}

void ScoreCombo::OnDisable() {
    GlowTween.Kill();
    StopAllSequences();
    if (Image* glow = ComboFillAdd.Get()) Tween::Kill(glow->Object());
}

void ScoreCombo::FixedUpdate() {
    LevelBoardView& view = LevelBoard();
    CoardBoardStatistics* stats = view.Stats;
    if (!stats) return;
    int s1 = 0, s2 = 0, s3 = 0;
    if (view.Config) s1 = view.Config->Score1Star, s2 = view.Config->Score2Star, s3 = view.Config->Score3Star;

    if (ScoreLabel1Star) ScoreLabel1Star->Text = std::to_string(s1);
    if (ScoreLabel2Star) ScoreLabel2Star->Text = std::to_string(s2);
    if (ScoreLabel3Star) ScoreLabel3Star->Text = std::to_string(s3);

    int combo = stats->CardsCombo();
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
        Vec2 size{combo * ComboBarWidth / 25, fill->Size().y};
        fill->SetSize(size);
        if (ComboFillAdd) ComboFillAdd->Transform()->SetSize(size);
        if (RectTransform* marker = ComboMax.Get()) {
            Vec2 p = marker->AnchoredPosition();
            marker->SetAnchoredPosition({fill->AnchoredPosition().x + stats->MaxCombo * ComboBarWidth / 25 - 5, p.y});
        }
    }

    // The shown score only climbs: after an undo it waits for the real one to catch up.
    if (ScoreAnim <= static_cast<float>(stats->Score))
        ScoreAnim = SmoothDamp(ScoreAnim, static_cast<float>(stats->Score), _yVelocity, 0.2f, Time::DeltaTime());
    if (ScoreLabel) ScoreLabel->Text = std::to_string(static_cast<long>(std::lround(ScoreAnim)));
    if (RectTransform* fill = ScoreFill.Get()) fill->SetSize({ScoreBarWidthFor(ScoreAnim, s1, s2, s3), ScoreBarHeight});

    CheckStar(1, s1, Star1.Get(), ScoreMark1.Get());
    CheckStar(2, s2, Star2.Get(), ScoreMark2.Get());
    CheckStar(3, s3, Star3.Get(), nullptr);
}

void ScoreCombo::CheckStar(int starnumber, int score, Image* star, Image* scoreMark) {
    CoardBoardStatistics* stats = LevelBoard().Stats;
    if (!stats || !star) return;
    GameObject* big = star->Object()->Child(0);
    if (star->Sprite == EarnedStar || (big && big->ActiveSelf()) || stats->Score <= score) return;

    Sound::Play(FormatText("{0}Star", std::vector<std::string>{std::to_string(starnumber)}));
    if (big) {
        big->SetActive(true);
        big->SetLocalScale({0, 0, 0});
        Tween::Scale(big, 1.0f, 0.3f).SetEase(Ease::OutBack);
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
    Handle<ScoreCombo> self(this);
    Tween::DelayedCall(big ? 0.8f : 0.0f, [self] {
        if (ScoreCombo* bar = self.Get()) CoinBonus::Spawn(100, LevelBoardView::WorldPointOf(bar->Object()));
    }, false, Object());
    if (scoreMark) Tween::Fade(scoreMark->Object(), 0, 1.0f);

    stats->TotalStars += 1;
    Debug::Log(std::to_string(stats->TotalStars) + " Stars");
    Sound::Play(std::to_string(stats->TotalStars) + "Star");
}

void ScoreCombo::MouseEnter() {
    TextLabel* labels[] = {ScoreLabel1Star.Get(), ScoreLabel2Star.Get(), ScoreLabel3Star.Get()};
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

// ---- point texts ----

ScoreBonusText* ScoreBonusText::Spawn(int score, Vec3 position) {
    GameObject* o = World::Current().GetPool(PoolName).Spawn("ScoreBonusText", position - Vec3{0, 100, 0});
    auto* t = o ? o->GetComponent<ScoreBonusText>() : nullptr;
    if (!t) {
        Debug::LogError("Pool \"level\" gave no \"ScoreBonusText\"; " + std::to_string(score) + " points are lost");
        return nullptr;
    }
    o->SetLocalScale({1, 1, 1});
    if (t->text) t->text->SetText(std::to_string(score));
    t->Score = score;
    return t;
}

void ScoreBonusText::OnSpawned() {
    GameObject* o = Object();
    if (TextRenderer* r = text.Get()) {
        r->Style.Tint.a = 0;
        Tween::Fade(o, 1, 0.3f);
    }
    Tween::MoveY(o, 100, 0.4f).SetRelative();
    Handle<ScoreBonusText> self(this);
    SnappedMove(o, [](Vec3) { return LevelBoard().ScoreCounterPosition(); }, 1.0f)
        .SetDelay(0.4f)
        .SetEase(Ease::InOutQuint)
        .OnComplete([self] {
            if (ScoreBonusText* t = self.Get()) t->Arrive();
        });
    Tween::Scale(o, 1.2f, 0.5f).SetDelay(0.4f).SetEase(Ease::OutBack);
    Tween::Scale(o, 0.0f, 0.5f).SetDelay(0.9f);
}

void ScoreBonusText::OnDespawned() { Tween::Kill(Object()); }

void ScoreBonusText::Arrive() {
    int points = Score;
    World::Current().GetPool(PoolName).Despawn(Object());
    if (CoardBoardStatistics* stats = LevelBoard().Stats) stats->Score += points;
}

// ---- coins ----

void CoinBonus::Spawn(int value, Vec3 pos) {
    Pool& pool = World::Current().GetPool(PoolName);
    for (int k = 0; k < CoinsPerPayment; ++k) {
        GameObject* o = pool.Spawn("CoinBonus", pos);
        auto* coin = o ? o->GetComponent<CoinBonus>() : nullptr;
        if (!coin) {
            Debug::LogError("Pool \"level\" gave no \"CoinBonus\"; the coin is lost");
            continue;
        }
        coin->Play(value / CoinsPerPayment, 0.2f * static_cast<float>(k));
    }
}

void CoinBonus::OnSpawned() {
    if (!_counted) ++TotalCoinBonus;
    _counted = true;
}

void CoinBonus::OnDespawned() {
    if (_counted) --TotalCoinBonus;
    _counted = false;
    Tween::Kill(Object());
}

void CoinBonus::Play(int value, float delay) {
    Value = value;
    GameObject* o = Object();
    o->SetLocalScale({0, 0, 1});
    Vec3 from = o->Position();
    Vec3 to = LevelBoard().GoldCounterPosition();
    Vec3 mid = (from + to) * 0.5f;
    mid.x += static_cast<float>(Random::Range(-100, 100));
    mid.y += static_cast<float>(Random::Range(-100, 100));
    mid.z = 0;
    Handle<CoinBonus> self(this);
    // Later coins fly longer instead of leaving later, so the five leave as one burst.
    Tween::Path(o, {from, mid, to}, 1.5f + delay).SetEase(Ease::InOutSine).OnComplete([self] {
        if (CoinBonus* c = self.Get()) c->Arrive();
    });
    Tween::Scale(o, Vec3{0.7f, 0.7f, 1}, 0.6f).SetEase(Ease::OutBack);
    Tween::Scale(o, Vec3{0.3f, 0.3f, 1}, 0.3f).SetEase(Ease::OutBack).SetDelay(delay + 1.2f);
}

void CoinBonus::Arrive() {
    int value = Value;
    World::Current().GetPool(PoolName).Despawn(Object());
    if (PlayerSaveData* purse = LevelBoard().CurrentPurse()) purse->Gold += value;
    Sound::Play("sfx-coins");
}

// ---- diamonds and prices ----

DiamondBonusText* DiamondBonusText::Spawn(int value, Vec3 position) {
    GameObject* o = Templates::Instantiate("Prefabs/Effects/DiamondBonus");
    auto* d = o ? o->GetComponent<DiamondBonusText>() : nullptr;
    if (!d) {
        Debug::LogError("\"Prefabs/Effects/DiamondBonus\" could not be made; " + std::to_string(value) +
                        " diamonds are paid without it");
        if (o) World::Current().Destroy(o);
    } else {
        o->SetPosition(position);
        if (d->text) d->text->SetText(FormatText("+{0}", std::vector<std::string>{std::to_string(value)}));
        d->Diamonds = value;
    }
    if (PlayerSaveData* purse = LevelBoard().CurrentPurse()) purse->Diamond += value;
    if (!d) return nullptr;
    o->SetLocalScale({0, 0, 0});
    Tween::Scale(o, 0.5f, 0.5f).SetEase(Ease::OutBounce);
    SnappedMove(o, [](Vec3 from) { return from + Vec3{0, 200, 0}; }, 2.5f).SetDelay(0.5f).OnComplete([ref = o->Ref()] {
        if (GameObject* g = ref.Get()) World::Current().Destroy(g);
    });
    Tween::Scale(o, 0.0f, 0.5f).SetEase(Ease::InBack).SetDelay(2.5f);
    return d;
}

GoldDiamondUse* GoldDiamondUse::Spawn(int goldvalue, int diamondValue, Vec3 position) {
    GameObject* o = World::Current().GetPool(PoolName).Spawn("GoldDiamondUse", position);
    auto* g = o ? o->GetComponent<GoldDiamondUse>() : nullptr;
    if (!g) {
        Debug::LogError("Pool \"level\" gave no \"GoldDiamondUse\"");
        return nullptr;
    }
    if (TextRenderer* r = g->label.Get()) {
        const TextStyle& preset = goldvalue < 1 ? g->Blue : g->Yellow;
        int shown = goldvalue < 1 ? diamondValue : goldvalue;
        r->SetText(FormatText(goldvalue < 1 ? "<sprite=2>{0}" : "<sprite=0>{0}",
                              std::vector<std::string>{std::to_string(shown)}));
        r->Style.GradientTop = preset.GradientTop;
        r->Style.GradientBottom = preset.GradientBottom;
        r->Style.Tint.a = 1;
    }
    o->SetLocalScale({0, 0, 1});
    Tween::Scale(o, Vec3{1, 1, 1}, 0.7f).SetEase(Ease::OutBack);
    Tween::LocalMoveY(o, 200, 2.5f).SetRelative();
    // Back to the pool once it has faded and risen.
    Handle<GoldDiamondUse> self(g);
    Tween::Fade(o, 0, 0.5f).SetDelay(2.0f).OnComplete([self] {
        if (GoldDiamondUse* u = self.Get()) World::Current().GetPool(PoolName).Despawn(u->Object());
    });
    return g;
}

void GoldDiamondUse::OnDespawned() { Tween::Kill(Object()); }

// ---- templates ----

void RegisterScoreTemplates() {
    Templates::Register("ScoreBonusText", [](World& w, GameObject* parent) {
        GameObject* o = w.CreateObject("ScoreBonusText", parent);
        auto* r = o->AddComponent<TextRenderer>(FlyingTextStyle(48, Color::Hex(0xFFE9A8FF)));
        r->SetSortingLayer("CanvasMain");
        o->AddComponent<ScoreBonusText>()->text = r;
        return o;
    });
    Templates::Register("CoinBonus", [](World& w, GameObject* parent) {
        GameObject* o = w.CreateObject("CoinBonus", parent);
        auto* s = o->AddComponent<SpriteRenderer>("icon_gold");
        s->Size = {64, 64};
        s->SetSortingLayer("CanvasMain");
        o->AddComponent<CoinBonus>();
        return o;
    });
    Templates::Register("GoldDiamondUse", [](World& w, GameObject* parent) {
        GameObject* o = w.CreateObject("GoldDiamondUse", parent);
        auto* r = o->AddComponent<TextRenderer>(FlyingTextStyle(44, Color::White()));
        r->SetSortingLayer("CanvasMain");
        auto* g = o->AddComponent<GoldDiamondUse>();
        g->label = r;
        g->Blue.GradientTop = Color::Hex(0xBFEFFFFF);
        g->Blue.GradientBottom = Color::Hex(0x3C8CE6FF);
        g->Yellow.GradientTop = Color::Hex(0xFFF3A0FF);
        g->Yellow.GradientBottom = Color::Hex(0xE69A1EFF);
        return o;
    });
    Templates::Register("Prefabs/Effects/DiamondBonus", [](World& w, GameObject* parent) {
        GameObject* o = w.CreateObject("DiamondBonus", parent);
        auto* r = o->AddComponent<TextRenderer>(FlyingTextStyle(64, Color::Hex(0x9FE6FFFF)));
        r->SetSortingLayer("CanvasMain");
        o->AddComponent<DiamondBonusText>()->text = r;
        return o;
    });
}

// ---- the heads-up pieces ----

ScoreHud BuildScoreHud(GameObject* canvas) {
    ScoreHud hud;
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
    Ui::CreateImage(bar, "ScoreTrack", {BarX, 20}, {ScoreCombo::ScoreBarWidth + 8, ScoreCombo::ScoreBarHeight + 8}, "",
                    Color{0, 0, 0, 0.6f});
    Image* scoreFill = Ui::CreateImage(bar, "ScoreFill", {BarX - ScoreCombo::ScoreBarWidth / 2, 20},
                                       {0, ScoreCombo::ScoreBarHeight}, "", Color::Hex(0xE8B23AFF));
    scoreFill->Transform()->Pivot = {0, 0.5f};
    scoreFill->RaycastTarget = false;
    sc->ScoreFill = scoreFill->Transform();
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
    Handle<Image>* stars[] = {&sc->Star1, &sc->Star2, &sc->Star3};
    Handle<TextLabel>* thresholds[] = {&sc->ScoreLabel1Star, &sc->ScoreLabel2Star, &sc->ScoreLabel3Star};
    for (int i = 0; i < 3; ++i) {
        float x = BarX - ScoreCombo::ScoreBarWidth / 2 + marks[i] * ScoreCombo::ScoreBarWidth;
        Image* star = Ui::CreateImage(bar, "Star" + std::to_string(i + 1), {x, 48}, {40, 40}, ScoreCombo::EmptyStar);
        star->RaycastTarget = false;
        star->PreserveAspect = true;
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
    Image* comboAdd = Ui::CreateImage(bar, "ComboFillAdd", {-ScoreCombo::ComboBarWidth / 2, -32}, {0, 14}, "",
                                      Color{1, 1, 1, 0});
    comboAdd->Transform()->Pivot = {0, 0.5f};
    comboAdd->RaycastTarget = false;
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
    gold->Object()->AddComponent<GoldCounterLabel>()->Label = goldLabel;
    hud.GoldCounter = icon->Object();
    hud.GoldLabel = goldLabel;
    return hud;
}

}  // namespace lh
