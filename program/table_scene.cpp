/*
 * Arranges a scene around one CardBoard and attaches a TablePlay behaviour that loads the level's
 * rounds into it one after another. Build creates the objects and fills the behaviour's handles;
 * Start then loads the first round, FixedUpdate watches for an empty table or a stuck position,
 * and Update copies the stock count and the score into the labels. The points shown by a floating
 * score text are added when that text has finished fading, so the score label lags a little behind
 * the play that earned them.
 */
#include "program/table_scene.h"

#include <algorithm>
#include <string>

#include "app/scene_names.h"
#include "app/game_utils.h"
#include "core/card.h"
#include "core/card_board.h"
#include "engine/base/log.h"
#include "engine/driver/driver.h"
#include "engine/scene/scene_args.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"
#include "engine/gfx/world_text.h"
#include "level/table_host.h"

namespace lh {
namespace {

// Round suffixes in playing order. The first entry follows a board whose SubLevel is empty, and
// each later entry follows the one before it, so "c" leads to "d" and "e" has no successor.
constexpr const char* kNextRound[] = {"b", "c", "d", "e"};

// Shared by the fixed labels and the floating score texts, which add a gradient on top, so a
// change here shows on both.
TextStyle LabelStyle(float size, HAlign align) {
    TextStyle s;
    s.FontSize = size;
    s.Bold = true;
    s.Horizontal = align;
    s.Vertical = VAlign::Middle;
    s.OutlineWidth = 3;
    s.OutlineColor = Color{0.12f, 0.06f, 0.02f, 1};
    s.ShadowOffset = {2, 3};
    return s;
}

// Plays the rounds of one level in order: the stand-in for the level controller in this scene.
class TablePlay : public Behaviour {
public:
    // Build sets the handles right after adding the component. StartLevel uses Board without a
    // null test, so it must be set before Start runs.
    Handle<CardBoard> Board;
    Handle<SpriteRenderer> BackgroundPicture;
    Handle<TextRenderer> StockLabel, ScoreLabel, StatusLabel;
    int LevelNumber = 1;

    void Start() override { StartSequence(StartLevel()); }

    void FixedUpdate() override {
        CardBoard* b = Board.Get();
        // Without the _changingRound test, every fixed step of the half-second wait in NextRound
        // would find the table still empty and start another NextRound.
        if (!b || _changingRound || !b->PlayingForMoreThanOneSecond()) return;
        if (b->Mesa.empty()) {
            _changingRound = true;
            StartSequence(NextRound());
            return;
        }
        // The level controller offers the end of the turn here; this scene only says so.
        bool stuck = b->Deck.empty() && b->CartaDeckVirado() && !_saidStuck;
        // One uncovered card that passes PodeCombinar and matches the face-up card is still a
        // move, so a single hit clears the flag. CartaDeckVirado() can be dereferenced here
        // because stuck is true only when it returned a card.
        if (stuck)
            for (Card* c : b->Mesa)
                if (!c->HasCardOnTop && c->PodeCombinar() && b->CartaDeckVirado()->CombinaCom(*c)) stuck = false;
        if (stuck) {
            // Keeps the message from being set and logged again on each fixed step while the
            // position stays stuck.
            _saidStuck = true;
            Status("No more moves");
        }
    }

    void Update() override {
        CardBoard* b = Board.Get();
        if (!b) return;
        // A Deck of 20 with PlusCardsAnimating at 5 shows 15. The size is cast first so that the
        // subtraction is signed.
        if (StockLabel) StockLabel->SetText(std::to_string(static_cast<int>(b->Deck.size()) - b->Stats.PlusCardsAnimating));
        if (ScoreLabel) ScoreLabel->SetText("Score " + std::to_string(b->Stats.Score));
    }

private:
    // There are ten pictures, so a Background outside 1 to 10 is clamped: 0 gives "bk1" and 14
    // gives "bk10".
    void ShowBackground() {
        if (SpriteRenderer* bk = BackgroundPicture.Get())
            bk->Sprite = "bk" + std::to_string(std::clamp(Board->Background, 1, 10));
    }
    void HideTable() {
        for (Card* c : Board->Mesa) c->Object()->SetActive(false);
    }
    void Status(const std::string& text) {
        if (StatusLabel) StatusLabel->SetText(text);
        Debug::Log("table: " + text);
    }

    // A failed load reports the missing table and ends the task there. After the wait the board is
    // reached through the handle again and not through b, since other frames have run in between.
    Task StartLevel() {
        CardBoard* b = Board.Get();
        b->Playing = true;
        if (!b->Load(LevelNumber, "", true)) {
            Status("Level " + std::to_string(LevelNumber) + " has no table");
            co_return;
        }
        b->ShuffleStock();
        ShowBackground();
        HideTable();
        co_await WaitSeconds(1.0f);
        Board->ShowLevelStartMessage();
        Board->FlyCardsFromDeck();
    }

    // Finds the suffix after the board's current one and loads it. An empty SubLevel gives "b" and
    // "b" gives "c"; having no successor and failing to load both end in the completion branch.
    Task NextRound() {
        co_await WaitSeconds(0.5f);
        CardBoard* b = Board.Get();
        // Refers to the board's own string, so the search must be finished before Load or the
        // assignment below changes it.
        const std::string& current = b->SubLevel;
        std::string next;
        for (size_t i = 0; i < std::size(kNextRound); ++i)
            if ((i == 0 && current.empty()) || (i > 0 && current == kNextRound[i - 1])) next = kNextRound[i];
        if (!next.empty() && b->Load(LevelNumber, next, false)) {
            ShowBackground();
            HideTable();
            co_await WaitSeconds(1.0f);
            Board->ShowLevelStartMessage();
            Board->FlyCardsFromDeck();
            // Cleared only once the new cards have been sent flying. The completion branch leaves
            // it set, so FixedUpdate does not end the level again over the empty table.
            _changingRound = false;
        } else {
            b->SubLevel.assign(1, 'f');  // past the last round
            b->Playing = false;
            b->Stats.LevelCompleted = true;
            Status("Level complete");
        }
    }

    bool _changingRound = false;
    bool _saidStuck = false;
};

void Build(World& w) {
    // The table plays as the game does: the controller, when there is one, answers its questions.
    InstallControllerTableHost();
    GameObject* root = w.CreateObject("Table");
    GameObject* boardObject = w.CreateObject("CardBoard", root);
    auto* board = boardObject->AddComponent<CardBoard>();
    // The pile parents are made here so the pictures around them can be placed at once.
    board->EnsurePileParents();

    GameObject* bk = w.CreateObject("Picture", board->BackgroundParent.Get());
    // Depth steps down from back to front: 1000 for this picture, 500 for the tray and 400 for the
    // face-up slot.
    bk->SetLocalPosition({0, 0, 1000});
    auto* picture = bk->AddComponent<SpriteRenderer>("bk1");
    picture->Size = {1920, 1080};

    // A felt tray under the stock and the face-up pile.
    GameObject* tray = w.CreateObject("Tray", root);
    tray->SetLocalPosition({0, -395, 500});
    auto* trayPicture = tray->AddComponent<SpriteRenderer>("panel");
    trayPicture->DrawMode = SpriteDrawMode::Sliced;
    trayPicture->Tint = Color{0.35f, 0.25f, 0.45f, 0.55f};
    trayPicture->Size = {600, 230};

    // Where the face-up pile will lie, before its first card.
    GameObject* slot = w.CreateObject("FaceUpSlot", root);
    slot->SetLocalPosition({kFaceUpParentPosition.x, kFaceUpParentPosition.y, 400});
    slot->AddComponent<SpriteRenderer>("card_select")->Tint = Color{1, 0.9f, 0.7f, 0.35f};

    auto label = [&](const char* name, Vec3 at, float size, HAlign align) {
        GameObject* o = w.CreateObject(name, root);
        o->SetLocalPosition(at);
        auto* t = o->AddComponent<TextRenderer>(LabelStyle(size, align));
        t->SetSortingLayer("CanvasMain");
        return t;
    };
    auto* stock = label("StockCounter", {kStockParentPosition.x - 140, kStockParentPosition.y, -10}, 56, HAlign::Center);
    board->StockCounterBadge = stock->Object()->Ref();
    auto* score = label("Score", {-900, 500, -10}, 48, HAlign::Left);
    // With the pivot on its left edge the score grows rightwards from x -900; the level label does
    // the opposite from x 900.
    score->Pivot = {0, 0.5f};
    int level = SceneArgs::GetInt("level", 1);
    auto* levelLabel = label("LevelNumber", {900, 500, -10}, 48, HAlign::Right);
    levelLabel->Pivot = {1, 0.5f};
    levelLabel->SetText("Level " + std::to_string(level));
    auto* status = label("Status", {0, 60, -950}, 96, HAlign::Center);

    auto* play = root->AddComponent<TablePlay>();
    play->Board = board;
    play->BackgroundPicture = picture;
    play->StockLabel = stock;
    play->ScoreLabel = score;
    play->StatusLabel = status;
    play->LevelNumber = level;

    Handle<CardBoard> boardHandle(board);
    // The sink holds a handle and not the board pointer, because a text can still be fading when
    // the board is gone; the points are then dropped.
    board->ScoreTextSink = [boardHandle](int points, Vec3 at) {
        GameObject* o = World::Current().CreateObject("ScoreText");
        o->SetPosition({at.x, at.y, -800});
        TextStyle style = LabelStyle(54, HAlign::Center);
        style.GradientTop = Color{1, 1, 0.7f, 1};
        style.GradientBottom = Color{1, 0.75f, 0.2f, 1};
        std::string text = std::to_string(points);
        text.insert(text.begin(), '+');
        o->AddComponent<TextRenderer>(style)->SetText(text);
        Tween::MoveY(o, at.y + 140, 0.8f).SetEase(Ease::OutSine);
        // A delay of 0.6 and a length of 0.3 end the fade at 0.9 seconds, after the 0.8-second
        // rise, so destroying the text here does not cut its movement short.
        Tween::Fade(o, 0, 0.3f).SetDelay(0.6f).OnComplete([boardHandle, points, ref = o->Ref()] {
            if (CardBoard* b = boardHandle.Get()) b->Stats.Score += points;
            if (GameObject* g = ref.Get()) g->GetWorld().Destroy(g);
        });
    };
}

}  // namespace

void RegisterTableScene() {
    SceneRegistry::Register(SceneNames::Table, Build);
    // The argument name must match the one Build reads with SceneArgs::GetInt.
    Driver::DeclareSceneArgument(SceneNames::Table, "level", 1, kStoryLevels);
}

}  // namespace lh
