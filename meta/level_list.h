#pragma once
// The level list of the map: a vertically scrolling grid of level buttons (number, padlock, best
// stars). A press on an unlocked one makes it the active level and starts it. The list keeps its
// scroll offset per profile and glides to the active level when it opens.
#include <array>
#include <string>

#include "app/dialogs.h"
#include "app/level_statistics.h"
#include "engine/scene/object.h"
#include "engine/ui/ui_scroll.h"
#include "engine/ui/ui_widgets.h"

namespace lh {

class LevelButton : public Behaviour {
public:
    Handle<TextLabel> labelLevel;
    Handle<Image> PadLock;
    Handle<Image> Star1, Star2, Star3;
    Handle<TextLabel> labelStats;  // wins of attempts and the best score, under the button
    int Level = 0;
    bool Locked = true;

    void UpdateButtonStatus();
    void PlayLevel();
    void OnEnable() override;
    void Update() override { UpdateButtonStatus(); }

    std::array<int, 3> StatsShown{-1, -1, -1};  // attempts, wins, best score on the line
};

class formLevels : public Behaviour {
public:
    static formLevels* instance;
    Handle<RectTransform> Content;
    Handle<ScrollRect> Scroll;
    Handle<LevelButton> ActiveLevelButton;

    // The furthest the list scrolls, and how far below the top edge the active level comes to rest.
    float MaxScroll() const;
    static constexpr float FocusMargin = 300;
    // Where the focus glide takes the list for a button at vertical distance y from the top.
    float FocusTarget(float y) const;

    void Awake() override { instance = this; }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

};

// The dialog "formLevels" with one button per story level, on the map's canvas.
formLevels* BuildLevelList(GameObject* canvas, int levels);

// The short lines a level's button shows under it: wins of attempts, and the best score once there
// is one; empty before the first attempt.
std::string LevelStatisticsLine(const LevelStatistics& stats);

}  // namespace lh
