/*
 * Builds the grid of level buttons and keeps it in step with the current profile. Each button
 * rewrites its own padlock, stars and statistics from the profile every frame, and the one whose
 * level is active hands itself to the list through the static instance. The list restores its
 * saved scroll offset when enabled, then starts a sequence that glides to that button; when
 * disabled it stops the glide and stores the offset again. A press goes the other way, writing the
 * active level into the profile before the scene changes.
 */
#include "meta/level_list.h"

#include <algorithm>
#include <array>

#include "app/dialog_kit.h"
#include "app/play_profile.h"
#include "app/save_data.h"
#include "app/scene_flow.h"
#include "app/scene_names.h"
#include "engine/scene/sequence.h"
#include "engine/base/localization.h"
#include "engine/scene/tween.h"
#include "level/statistics_scene.h"

namespace lh {

formLevels* formLevels::instance = nullptr;

namespace {
constexpr int kColumns = 5;
constexpr Vec2 kButtonSize{170, 170};
constexpr float kRowHeight = 260;  // the button and its statistics line under it
constexpr float kColumnWidth = 220;
constexpr float kTopPad = 30;
constexpr Vec2 kViewSize{1160, 640};

// Takes a handle, not a pointer, because the list may be gone after the wait; list, content and
// active button are all looked up again and checked afterwards.
Task Focus(Handle<formLevels> list) {
    co_await NextFixedStep();
    formLevels* l = list.Get();
    RectTransform* content = l ? l->Content.Get() : nullptr;
    LevelButton* active = l ? l->ActiveLevelButton.Get() : nullptr;
    if (!content || !active) co_return;
    auto* r = active->Object()->GetComponent<RectTransform>();
    if (!r) co_return;
    // Buttons hang below the top edge, so their y is negative and its size is the distance down.
    // Raising it to at least FocusMargin keeps the target from going below 0: the first row lies
    // at 160, counts as 300 and gives 0.
    const float y = std::max(std::abs(r->AnchoredPosition().y), formLevels::FocusMargin);
    // A list already at its end stays there, and so does one too short to scroll, where both sides
    // are 0.
    if (content->AnchoredPosition().y >= l->MaxScroll()) co_return;
    Tween::AnchorPos(content->Object(), {content->AnchoredPosition().x, l->FocusTarget(y)}, 2.0f)
        .SetEase(Ease::InOutSine);
}
}  // namespace

// ---- LevelButton ----

void LevelButton::OnEnable() {
    // The level number comes from the button's place among its siblings, so the content must hold
    // the buttons in level order with nothing else in front of them.
    Level = Object()->SiblingIndex() + 1;
    if (TextLabel* l = labelLevel.Get()) l->Text = std::to_string(Level);
    UpdateButtonStatus();
}

void LevelButton::UpdateButtonStatus() {
    Player* p = EnsurePlayProfile();
    if (!p) return;
    // UnlockedLevel is the highest open level: at 7, buttons 1 to 7 are open and 8 is locked.
    Locked = p->SaveData.UnlockedLevel < Level;
    if (Image* lock = PadLock.Get()) lock->Object()->SetActive(Locked);
    if (Image* img = Object()->GetComponent<Image>()) img->Color = Locked ? Color{0.5f, 0.5f, 0.6f, 1} : Color::White();
    const int stars = p->SaveData.Level(Level).Stars;
    Image* marks[] = {Star1.Get(), Star2.Get(), Star3.Get()};
    for (int i = 0; i < 3; ++i)
        if (marks[i]) marks[i]->Sprite = stars > i ? "skull_star.enable" : "skull_star.disable";
    for (int i = 0; i < 3; ++i)
        if (marks[i]) marks[i]->Object()->SetActive(!Locked);
    if (TextLabel* line = labelStats.Get()) {
        // Every frame while the list is open: the line is written only when its numbers change.
        LevelStatistics s = Locked ? LevelStatistics{} : CurrentLevelStatistics(Level);
        std::array<int, 3> shown{s.Attempts, s.Wins, s.BestScore};
        if (shown != StatsShown) {
            StatsShown = shown;
            line->Text = LevelStatisticsLine(s);
        }
    }
    // This is how the list learns its ActiveLevelButton, which the focus glide needs.
    if (Level == p->SaveData.ActiveLevel)
        if (formLevels* list = formLevels::instance) list->ActiveLevelButton = this;
}

std::string LevelStatisticsLine(const LevelStatistics& s) {
    if (s.Attempts <= 0) return {};
    std::string line = Localization::Format("levels_won", s.Wins, s.Attempts);
    if (s.BestScore > 0) line += "\n" + Localization::Format("levels_best", s.BestScore);
    return line;
}

void LevelButton::PlayLevel() {
    if (Locked) return;
    Player* p = EnsurePlayProfile();
    if (!p) return;
    p->SaveData.ActiveLevel = Level;
    SceneFlow::Go(SceneNames::Level);
}

// ---- formLevels ----

float formLevels::MaxScroll() const {
    // Without content or viewport there is nothing to scroll, and the answer is 0, as it is when
    // the content fits the view.
    RectTransform* content = Content.Get();
    ScrollRect* s = Scroll.Get();
    RectTransform* view = s ? s->Viewport.Get() : nullptr;
    if (!content || !view) return 0;
    return std::max(0.0f, content->Size().y - view->Size().y);
}

float formLevels::FocusTarget(float y) const {
    const float top = MaxScroll();
    // With 40 levels the content is 2140 high, and in a view of 640 the end is 1500. Row index 3
    // lies at 940 and gives 640, so it rests 300 below the top; row index 6 lies at 1720, past the
    // end, and gives 1500.
    return y > top ? top : std::min(top, y - FocusMargin);
}

void formLevels::OnEnable() {
    // Set before the buttons are updated below, since the active one registers through it.
    instance = this;
    Player* p = EnsurePlayProfile();
    RectTransform* content = Content.Get();
    if (p && content) content->SetAnchoredPosition({content->AnchoredPosition().x, p->SaveData.LevelScrollY});
    if (content)
        for (GameObject* child : content->Object()->Children())
            if (auto* b = child->GetComponent<LevelButton>()) {
                b->StatsShown = {-1, -1, -1};  // written afresh, in the language of now
                b->UpdateButtonStatus();
            }
    StartSequence(Focus(Handle<formLevels>(this)));
}

void formLevels::OnDisable() {
    Player* p = EnsurePlayProfile();
    if (RectTransform* content = Content.Get(); p && content) {
        // The glide is stopped first, so the stored offset is where the list stood at that moment,
        // even halfway.
        Tween::Kill(content->Object());
        p->SaveData.LevelScrollY = content->AnchoredPosition().y;
    }
}

void formLevels::OnDestroy() {
    // Cleared only if it still points here, so a list that has since taken over keeps its place.
    if (instance == this) instance = nullptr;
}

formLevels* BuildLevelList(GameObject* canvas, int levels) {
    DialogFrame f = BuildDialogFrame(canvas, "formLevels", "levels", {1300, 880});
    auto* list = f.dialog->Object()->AddComponent<formLevels>();
    // Rounds up, so a part-filled last row counts: 23 levels give 27 / 5 = 5 rows and a height of
    // 60 + 5 * 260 = 1360.
    const int rows = (levels + kColumns - 1) / kColumns;
    const float height = kTopPad * 2 + rows * kRowHeight;
    ScrollRect* scroll = Ui::CreateScrollView(f.panel, "Scroll", {0, -40}, kViewSize, {kViewSize.x, height}, false, true);
    if (auto* bg = scroll->Object()->GetComponent<Image>()) bg->Color = {0, 0, 0, 0.15f};
    RectTransform* content = scroll->Content.Get();
    list->Content = content;
    list->Scroll = scroll;
    for (int i = 0; i < levels; ++i) {
        const int row = i / kColumns, column = i % kColumns;
        // Columns are centred on x = 0, from -440 to 440; the first row's centre is at -(30 + 130)
        // = -160.
        Vec2 at{(column - (kColumns - 1) / 2.0f) * kColumnWidth, -(kTopPad + kRowHeight * (row + 0.5f))};
        Image* base = Ui::CreateImage(content->Object(), "Level" + std::to_string(i + 1), at, kButtonSize,
                                      "button_violet");
        base->Sliced = true;
        // Anchored to the top centre of the content, so y counts down from the top edge; the focus
        // glide relies on this.
        base->Transform()->SetAnchors({0.5f, 1}, {0.5f, 1});
        auto* press = base->Object()->AddComponent<Button>();
        auto* b = base->Object()->AddComponent<LevelButton>();
        b->labelLevel = Ui::CreateText(base->Object(), "labelLevel", "", {0, 18}, {160, 90},
                                       LabelStyle{.FontSize = 60, .Outline = true});
        b->labelLevel->RaycastTarget = false;
        Handle<Image>* stars[] = {&b->Star1, &b->Star2, &b->Star3};
        for (int s = 0; s < 3; ++s) {
            Image* star = Ui::CreateImage(base->Object(), "Star" + std::to_string(s + 1), {(s - 1) * 48.0f, -50},
                                          {46, 46}, "skull_star.disable");
            star->RaycastTarget = false;
            *stars[s] = star;
        }
        // Dark on the list's light ground, two short lines under the button.
        b->labelStats = Ui::CreateText(base->Object(), "labelStats", "", {0, -118}, {kColumnWidth - 20, 60},
                                       LabelStyle{.FontSize = 24, .Color = {0.24f, 0.12f, 0.36f, 1}, .ShrinkTo = 14});
        b->labelStats->RaycastTarget = false;
        Image* lock = Ui::CreateImage(base->Object(), "PadLock", {0, -40}, {70, 70}, "padlock");
        lock->RaycastTarget = false;
        b->PadLock = lock;
        press->OnClick.AddPersistentListener(Bind(b, &LevelButton::PlayLevel));
    }
    return list;
}

}  // namespace lh
