#pragma once
// What the score bar, the coins and the objectives read of the level being played: the board's
// statistics and configuration, where the flying texts and coins end, and whose purse they pay.
// The level controller fills it when a level starts; tests fill it directly. Every reader copes
// with an empty view (nothing counts, nothing crashes).
#include <functional>

#include "core/board_statistics.h"
#include "core/card_types.h"
#include "engine/scene/object.h"

namespace lh {

struct PlayerSaveData;

struct LevelBoardView {
    CoardBoardStatistics* Stats = nullptr;
    const CardBoardConfig* Config = nullptr;
    // The board's playing flag and its table pile's card count, for readers that need them.
    std::function<bool()> Playing;
    std::function<int()> TableCardCount;
    // Where point texts and coins fly to (UI objects or world objects).
    ObjectRef ScoreCounter;
    ObjectRef GoldCounter;
    // The purse coins and diamonds pay into; null: the controller's current profile.
    PlayerSaveData* Purse = nullptr;

    bool IsPlaying() const { return Playing && Playing(); }
    int TableCards() const { return TableCardCount ? TableCardCount() : 0; }
    PlayerSaveData* CurrentPurse() const;
    // The world point of an object: a UI object's on-screen centre seen through the main camera.
    static Vec3 WorldPointOf(GameObject* obj);
    Vec3 ScoreCounterPosition() const { return WorldPointOf(ScoreCounter.Get()); }
    Vec3 GoldCounterPosition() const { return WorldPointOf(GoldCounter.Get()); }
    void Clear() { *this = LevelBoardView{}; }
};

// The one view of the level scene.
LevelBoardView& LevelBoard();

}  // namespace lh
