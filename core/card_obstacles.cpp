// The card's obstacles: how they appear when a round lands, and how keys, hammers, water, the root
// cut and the power-ups clear them. The rules per obstacle are in core/obstacles.h.
#include "core/card.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "core/card_board.h"
#include "core/card_effects.h"
#include "core/card_parts.h"
#include "core/obstacles.h"
#include "engine/audio/sound.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/sequence.h"
#include "engine/scene/tween.h"

namespace lh {

using namespace card_parts;

namespace {

// The flame's scale when it burns at full strength (the flame picture is drawn at card scale).
constexpr float kFullFire = 1.0f;
constexpr const char* kFireFrames[] = {"fx_fire_1", "fx_fire_2", "fx_fire_3", "fx_fire_4"};
// The frames of the rising rock, shown before its picture.
constexpr std::string_view kRockShowFrames[] = {"fx_rock_show_1", "fx_rock_show_2", "fx_rock_show_3"};

CardList* ListOf(CoardBoardStatistics& stats, ObstacleList list) {
    switch (list) {
    case ObstacleList::TemHammerRock: return stats.TemHammerRock.get();
    case ObstacleList::WaterCards: return stats.WaterCards.get();
    case ObstacleList::FireCards: return stats.FireCards.get();
    case ObstacleList::TemCardKeyLock: return stats.TemCardKeyLock.get();
    case ObstacleList::TemVine: return stats.TemVine.get();
    case ObstacleList::None: break;
    }
    return nullptr;
}

float AppearanceWait() { return LooksRandom::Range(1.0f, 2.0f); }

}  // namespace

void Card::SetObstacle(const std::string& obstacle) {
    const ObstacleRules& rules = RulesOf(obstacle);
    bool lit = RulesOf(Info->Obstacle).Appearance == ObstacleAppearance::Burning;
    bool changed = Info->Obstacle != obstacle;
    Info->Obstacle = obstacle;
    if (GameObject* fire = FireAnimation.Get()) {
        bool burns = rules.Appearance == ObstacleAppearance::Burning;
        // A new fire burns at full strength, also on an actor that burnt out in an earlier life.
        if (burns && !lit) {
            Tween::Kill(fire);
            fire->SetLocalScale({kFullFire, kFullFire, 1});
            // Four frames, ten a second; a hidden flame costs the loop nothing.
            if (auto* flame = fire->GetComponent<SpriteRenderer>()) {
                Handle<SpriteRenderer> h(flame);
                auto frame = std::make_shared<float>(0.0f);
                Tween::To([frame] { return *frame; },
                          [h, frame](float v) {
                              *frame = v;
                              if (SpriteRenderer* s = h.Get())
                                  s->Sprite = kFireFrames[static_cast<size_t>(std::min(3.0f, v))];
                          },
                          4.0f, 0.4f, fire)
                    .SetEase(Ease::Linear)
                    .SetLoops(-1, LoopType::Restart);
            }
        }
        fire->SetActive(burns);
    }
    SpriteRenderer* picture = ObstacleSprite.Get();
    if (!picture) return;
    if (changed) {
        // A new obstacle starts from the plain picture, whatever an earlier one left running.
        Tween::Kill(picture->Object());
        picture->Object()->SetLocalScale({1, 1, 1});
        picture->Tint = Color::White();
    }
    bool shown = !rules.Picture.empty();
    picture->Sprite = std::string(rules.Picture);
    picture->Object()->SetActive(shown);
}

// ---- appearing when the round lands ----

void Card::FinishFlyAnimation() {
    const ObstacleRules& rules = RulesOf(Obstacle());
    switch (rules.Appearance) {
    case ObstacleAppearance::Rock: ShowRockAnimating(); break;
    case ObstacleAppearance::FadeIn:
        if (rules.Kind == ObstacleKind::Water)
            ShowWaterAnimating();
        else
            ShowRootAnimating();
        break;
    case ObstacleAppearance::GrowIn: ShowLockAnimating(); break;
    default: break;
    }
    CardBoard* b = Board();
    if (!b) return;
    if (CardList* list = ListOf(b->Stats, rules.Register); list && !Holds(*list, this)) list->push_back(this);
}

namespace {

Task RockAppears(Card* card, float wait) {
    co_await WaitSeconds(wait);
    SpriteRenderer* picture = card->ObstacleSprite.Get();
    if (!card->HasRockObstacle() || !picture) co_return;
    picture->Sprite = std::string(kRockShowFrames[0]);
    picture->Object()->SetActive(true);
    co_await EndOfFrame();
    card->StartSequence(card->FlyAnimationCompleted(0.5f));
    CardEffects::Current().Visual("rock_dust", card->Object()->Position(), card->Object()->EulerAngles());
    Sound::Play("sfx-rock");
    // The rock rises frame by frame until its picture takes over.
    for (size_t i = 1; i < std::size(kRockShowFrames); ++i) {
        co_await WaitSeconds(0.5f / static_cast<float>(std::size(kRockShowFrames)));
        if (picture->Sprite.rfind("fx_rock_show_", 0) != 0) co_return;
        picture->Sprite = std::string(kRockShowFrames[i]);
    }
}

// The picture fades in over 0.5 s; a lock also grows in.
Task PictureAppears(Card* card, float wait, ObstacleKind kind, const char* sound) {
    co_await WaitSeconds(wait);
    SpriteRenderer* picture = card->ObstacleSprite.Get();
    if (ObstacleOf(card->Obstacle()) != kind || !picture) co_return;
    GameObject* o = picture->Object();
    o->SetActive(true);
    picture->Tint = Color{1, 1, 1, 0};
    Tween::Color(o, Color{1, 1, 1, 1}, 0.5f);
    if (kind == ObstacleKind::Water)
        CardEffects::Current().Visual("water_create", card->Object()->Position(), card->Object()->EulerAngles());
    if (kind == ObstacleKind::Lock) {
        o->SetLocalScale({0, 0, 1});
        Tween::Scale(o, Vec3{1, 1, 1}, 0.5f).SetEase(Ease::OutBack);
    }
    Sound::Play(sound);
}

}  // namespace

void Card::ShowRockAnimating() { StartSequence(RockAppears(this, AppearanceWait())); }
void Card::ShowWaterAnimating() { StartSequence(PictureAppears(this, AppearanceWait(), ObstacleKind::Water, "sfx_water")); }
void Card::ShowRootAnimating() { StartSequence(PictureAppears(this, AppearanceWait(), ObstacleKind::Root, "sfx_vine")); }
void Card::ShowLockAnimating() {
    StartSequence(PictureAppears(this, AppearanceWait(), ObstacleKind::Lock, "sfx_lockshow"));
}

Task Card::FlyAnimationCompleted(float Delay) {
    co_await WaitSeconds(Delay);
    // Setting the obstacle again puts its own picture in place of the animation.
    SetObstacle(std::string(Obstacle()));
}

// ---- water and fire ----

void Card::ExplodeWater() {
    if (ObstacleOf(Obstacle()) != ObstacleKind::Water) return;
    SetObstacle("");
    CardBoard* b = Board();
    if (b) {
        Drop(*b->Stats.WaterCards, this);
        b->SetCanUseUndowNow(false);
    }
    Sound::Play("sfx_water");
    CardEffects::Current().Visual("water_dust", Object()->Position(), {});
    if (!b) return;
    CardList fires = *b->Stats.FireCards;
    for (auto& h : fires)
        if (Card* fire = h.Get()) fire->StartSequence(fire->KillFire(LooksRandom::Range(0.25f, 0.8f), false));
}

Task Card::KillFire(float delay, bool fromPowerUp) {
    co_await WaitSeconds(delay);
    CardBoard* b = Board();
    int water = b ? static_cast<int>(b->Stats.WaterCards->size()) : 0;
    int most = b ? b->Stats.MaxFirePower : 0;
    float width = most > 0 ? kFullFire * static_cast<float>(water) / static_cast<float>(most) : 0.0f;
    if (GameObject* fire = FireAnimation.Get()) Tween::Scale(fire, Vec3{width, kFullFire, 1}, 1.0f);
    Sound::Play("sfx_killfire");
    CardEffects::Current().Visual("Smoke", Object()->Position(), {});
    if (water > 0 && !fromPowerUp) co_return;
    Sound::Play("sfx_killfire");
    Handle<Card> self(this);
    Tween::ShakeRotation(Object(), 1.0f, {0, 0, 15}, 30, 90, true).OnComplete([self] {
        Card* c = self.Get();
        if (!c) return;
        if (ObstacleOf(c->Obstacle()) == ObstacleKind::Fire) c->SetObstacle("");
        if (CardBoard* board = c->Board()) Drop(*board->Stats.FireCards, c);
    });
}

// ---- power-ups ----

bool Card::KillObstacleIfHaveAny() {
    Vec3 at = Object()->Position();
    Vec3 turned = Object()->EulerAngles();
    const CardEffects& fx = CardEffects::Current();
    bool lock = false;
    switch (ObstacleOf(Obstacle())) {
    case ObstacleKind::Water: ExplodeWater(); break;
    case ObstacleKind::Root: fx.RootUnlock(at, turned); break;
    case ObstacleKind::Rock1:
    case ObstacleKind::Rock2:
        Sound::Play("rockbreak1");
        fx.Visual("rock_break", at, turned);
        break;
    case ObstacleKind::Fire:
        Sound::Play("sfx_water");
        fx.Visual("water_dust", at, turned);
        StartSequence(KillFire(0, true));
        break;
    case ObstacleKind::Lock:
        if (SpriteRenderer* picture = ObstacleSprite.Get()) {
            GameObject* o = picture->Object();
            Tween::Scale(o, Vec3{1, 1.2f, 1}, 0.5f).SetEase(Ease::OutBounce);
            Tween::Scale(o, Vec3{0, 0, 0}, 0.5f).SetDelay(0.5f).SetEase(Ease::InBack);
            Handle<SpriteRenderer> shown(picture);
            Tween::Fade(o, 0, 0.5f).SetDelay(0.5f).OnComplete([shown] {
                if (SpriteRenderer* p = shown.Get(); p && p->Sprite == "lock") {
                    p->Object()->SetActive(false);
                    p->Object()->SetLocalScale({1, 1, 1});
                    p->Tint = Color::White();
                }
            });
        }
        Sound::Play("sfx_fademain");
        lock = true;
        break;
    case ObstacleKind::Ice:
    case ObstacleKind::None: break;
    }
    // The lock is gone from the record at once; its picture when it has vanished.
    if (lock)
        Info->Obstacle.clear();
    else
        SetObstacle("");
    return lock;
}

// ---- the root cut ----

namespace {

// A sequence rather than a tween: no tween kill elsewhere can leave the root uncut for good.
Task RootGoes(Card* card) {
    co_await WaitSeconds(1.5f);
    card->RootBeingCut = false;
    if (ObstacleOf(card->Obstacle()) != ObstacleKind::Root) co_return;
    card->SetObstacle("");
    CardEffects::Current().RootUnlock(card->Object()->Position(), card->Object()->EulerAngles());
}

}  // namespace

void Card::CutRoot(Card& top) {
    CardBoard* b = Board();
    if (!b || RootBeingCut) return;
    RootBeingCut = true;
    // The face-up top leaves play towards the root and falls off the table.
    Erase(b->DeckVirado, &top);
    GameObject* t = top.Object();
    Vec3 here = Object()->Position();  // where the root lies
    Tween::Kill(t);
    Tween::Move(t, {here.x, here.y - 50, -100}, 1.5f).SetEase(Ease::OutQuint);
    Tween::Rotate(t, {0, 0, 2880}, 2.5f, RotateMode::FastBeyond360);
    Handle<Card> gone(&top);
    Tween::MoveY(t, -1500, 1.0f).SetDelay(1.5f).SetEase(Ease::OutBack).OnComplete([gone] {
        if (Card* c = gone.Get()) c->Object()->SetActive(false);
    });
    Sound::Play("sfx_rootunlock");
    StartSequence(RootGoes(this));
    b->Stats.SetLastCard(Info);
    b->SetCanUseUndowNow(false);
}

}  // namespace lh
