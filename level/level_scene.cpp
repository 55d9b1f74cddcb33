// The level scene "level", built in code: the board and its piles, the background, the five
// heads-up groups, the stock counter, the end dialogs and the level controller that runs them.
#include "level/level_scene.h"

#include "engine/ui/ui_localized.h"
#include <string>

#include "app/main_controller.h"
#include "app/play_profile.h"
#include "app/scene_flow.h"
#include "app/scene_names.h"
#include "app/dialog_kit.h"
#include "core/card_board.h"
#include "engine/driver/driver.h"
#include "engine/base/localization.h"
#include "engine/base/log.h"
#include "engine/scene/scene_args.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/ui_build.h"
#include "engine/scene/world.h"
#include "engine/gfx/world_text.h"
#include "level/level.h"
#include "level/form_help.h"
#include "level/level_boosters.h"
#include "level/level_end_dialogs.h"
#include "level/level_help.h"
#include "level/level_hud.h"
#include "level/table_host.h"
#include "level/level_attempt.h"
#include "level/table_keys.h"
#include "level/tesla_objects.h"
#include "level/effects/camera_shake.h"
#include "level/effects/cannon.h"
#include "level/effects/effects_host.h"

namespace lh {

namespace {

TextStyle BadgeStyle(float size) {
    TextStyle s;
    s.FontSize = size;
    s.Bold = true;
    s.Horizontal = HAlign::Center;
    s.Vertical = VAlign::Middle;
    s.OutlineWidth = 3;
    s.OutlineColor = Color{0.12f, 0.06f, 0.02f, 1};
    return s;
}

// A world badge with a number on it, drawn above the cards.
TextRenderer* Badge(World& w, GameObject* parent, const char* name, Vec3 at, Color tint) {
    GameObject* badge = w.CreateObject(name, parent);
    badge->SetLocalPosition(at);
    auto* disc = badge->AddComponent<SpriteRenderer>("button_round");
    disc->Tint = tint;
    disc->Size = {86, 86};
    disc->SetSortingLayer("CanvasMain");
    GameObject* label = w.CreateObject("Label", badge);
    label->SetLocalPosition({0, 2, -1});
    auto* text = label->AddComponent<TextRenderer>(BadgeStyle(40));
    text->SetSortingLayer("CanvasMain");
    text->SortingOrder = 5;
    return text;
}

RectTransform* Group(GameObject* canvas, const char* name) {
    RectTransform* r = Ui::CreateRect(canvas, name, {0, 0}, {0, 0});
    r->Stretch();
    return r;
}

TextLabel* HudLabel(GameObject* parent, const char* name, Vec2 at, Vec2 anchor, float size) {
    TextLabel* t = Ui::CreateText(parent, name, "", at, {360, 56}, size);
    t->Transform()->SetAnchors(anchor, anchor);
    t->Transform()->Pivot = anchor;
    t->Outline = true;
    t->Alignment = anchor.x < 0.5f ? TextAlign::Left : (anchor.x > 0.5f ? TextAlign::Right : TextAlign::Center);
    return t;
}

Button* HudButton(GameObject* parent, const char* name, const char* term, Vec2 at, Vec2 anchor, const char* sprite,
                  void (Level::*action)(), Vec2 size = {200, 84}) {
    Button* b = Ui::CreateButton(parent, name, Localization::Get(term), at, size, sprite);
    RectTransform* r = b->Object()->GetComponent<RectTransform>();
    r->SetAnchors(anchor, anchor);
    if (auto* img = b->Object()->GetComponent<Image>()) img->Sliced = true;
    if (GameObject* label = b->Object()->FindChild("Label"))
        if (auto* text = label->GetComponent<TextLabel>()) {
            text->FontSize = 32;
            text->Outline = true;
            text->AutoSize = true;  // the longer languages shrink to the button
            text->AutoSizeMin = 20;
            text->AutoSizeMax = 32;
            Ui::SetTermText(text, term);
        }
    b->OnClick.AddPersistentListener([action] {
        if (Level* l = Level::instance) (l->*action)();
    });
    return b;
}

void Build(World& w) {
    Main::Ensure(w);
    InstallControllerTableHost();
    InstallLevelEffects();
    EnsurePlayProfile();
    if (Main* m = Main::main())
        if (Player* p = m->Player()) {
            // A level asked on the command line (or by the driver) is played once, then the story goes on.
            int asked = SceneArgs::GetInt("level", 0);
            if (asked > 0) {
                p->SaveData.ActiveLevel = asked;
                if (p->SaveData.UnlockedLevel < asked) p->SaveData.UnlockedLevel = asked;
                SceneArgs::Set("level", "0");
            }
        }

    GameObject* root = w.CreateObject("Level");
    GameObject* boardObject = w.CreateObject("CardBoard", root);
    auto* board = boardObject->AddComponent<CardBoard>();
    board->EnsurePileParents();
    // The tesla ("fx_tesla") with its lightning ("fx_lightning"), the sword and wand pictures and
    // the crystal ball's particles.
    BuildSpecialCardObjects(w, *board);
    // The effect actors that live in the scene: the cannon booster's cannon and the blasts' shake.
    BuildCannon(w, root);
    boardObject->AddComponent<CameraShake>();

    // No tray under the stock and the face-up pile: the background's path is their ground.

    auto* level = root->AddComponent<Level>();
    level->CardBoard = board;
    TextRenderer* stock = Badge(w, board->DeckParent.Get(), "StockCounter", {-150, 40, -20}, Color::Hex(0xE86A3AFF));
    level->TotalCardsDeck = stock;
    board->StockCounterBadge = stock->Object()->Parent()->Ref();
    level->labelTotalCardsCrystallBall =
        Badge(w, board->DeckParent.Get(), "CrystalBallCounter", {-150, -45, -20}, Color::Hex(0x8A5CE8FF));

    GameObject* canvas = Ui::CreateCanvas(w, "Canvas", 10);
    RectTransform* up = Group(canvas, "hud_up");
    RectTransform* upLeft = Group(canvas, "hud_upleft");
    RectTransform* upRight = Group(canvas, "hud_upright");
    RectTransform* lowerLeft = Group(canvas, "hud_lowerleft");
    RectTransform* lower = Group(canvas, "hud_lower");
    level->hud_up = up->Object()->Ref();
    level->hud_upleft = upLeft->Object()->Ref();
    level->hud_upright = upRight->Object()->Ref();
    level->hud_lowerleft = lowerLeft->Object()->Ref();
    level->hud_lower = lower->Object()->Ref();

    // The score bar belongs to the upper group, the objectives to the upper right one.
    LevelHud hud = BuildLevelHud(canvas);
    if (GameObject* bar = canvas->FindChild("ScoreCombo")) bar->SetParent(up->Object(), false);
    if (GameObject* tasks = canvas->FindChild("BoardTasks")) tasks->SetParent(upRight->Object(), false);
    for (GameObject* piece : std::vector<GameObject*>(canvas->Children()))
        if (piece->IsChildOf(canvas) && piece->Parent() == canvas && piece != up->Object() &&
            piece != upLeft->Object() && piece != upRight->Object() && piece != lowerLeft->Object() &&
            piece != lower->Object())
            piece->SetParent(upLeft->Object(), false);
    // Dressed for the table: framed night panels, large enough to read at a glance.
    auto frame = [](GameObject* piece, float scale, Vec2 at) {
        if (!piece) return;
        piece->SetLocalScale({scale, scale, 1});
        if (auto* r = piece->GetComponent<RectTransform>()) r->SetAnchoredPosition(at);
        if (GameObject* bg = piece->FindChild("Background"))
            if (auto* img = bg->GetComponent<Image>()) {
                img->Sprite = "panel_night";
                img->Sliced = true;
                img->Color = {1, 1, 1, 0.92f};
            }
    };
    frame(up->Object()->FindChild("ScoreCombo"), 1.5f, {0, -105});
    frame(upLeft->Object()->FindChild("GoldCounter"), 1.2f, {175, -190});
    if (GameObject* tasks = upRight->Object()->FindChild("BoardTasks")) {
        tasks->SetLocalScale({1.45f, 1.45f, 1});
        if (auto* r = tasks->GetComponent<RectTransform>()) r->SetAnchoredPosition({-235, -24});
    }
    level->ScoreCounter = hud.ScoreCounter ? hud.ScoreCounter->Ref() : ObjectRef{};
    level->GoldCounter = hud.GoldCounter ? hud.GoldCounter->Ref() : ObjectRef{};

    level->labelLevel = HudLabel(upLeft->Object(), "labelLevel", {40, -30}, {0, 1}, 44);
    level->labelRound = HudLabel(upLeft->Object(), "labelRound", {40, -84}, {0, 1}, 30);
    // The level's name shares the line with the round: as wide as the corner allows, smaller when long.
    level->labelRound->Transform()->SetSize({560, 56});
    level->labelRound->AutoSize = true;
    level->labelRound->AutoSizeMin = 20;
    level->labelRound->AutoSizeMax = 30;

    // Below the objectives board, which grows a line for a second objective.
    HudButton(upRight->Object(), "btMenu", "menu", {-120, -222}, {1, 1}, "button_violet", &Level::Menu, {190, 76});
    HudButton(upRight->Object(), "btOptions", "options", {-330, -222}, {1, 1}, "button_turquoise", &Level::Options,
              {190, 76});
    Button* map = HudButton(lowerLeft->Object(), "btMap", "map", {130, 70}, {0, 0}, "button_orange", &Level::Map);
    // The story map is not part of every build.
    map->Object()->SetActive(SceneFlow::Has(SceneNames::Cemetery));
    Button* editor = HudButton(lowerLeft->Object(), "btEditor", "editor", {130, 170}, {0, 0}, "button_violet",
                               &Level::Editor);
    level->btEditor = editor->Object()->Ref();
    Button* endTurn = HudButton(lower->Object(), "btEndTurn", "endturn", {520, 90}, {0.5f, 0}, "button_rose",
                                &Level::EndTurn, {260, 96});
    level->btEndTurn = endTurn->Object()->AddComponent<CanvasGroup>();

    level->dialogLevelCompleted = BuildLevelCompletedDialog(canvas);
    level->dialogLevelFailed = BuildLevelFailedDialog(canvas);
    level->dialogMistake = BuildMistakeDialog(canvas);
    level->formMenu = BuildLevelMenuDialog(canvas);
    level->dialogEndTurn = BuildEndTurnDialog(canvas);

    // The tutorial hints: the bubble above the dialogs, its veil and arrows in the world.
    {
        formHelp* bubble = BuildHelpBubble(canvas, root);
        level->dialogHelp = bubble->Object()->GetComponent<Dialog>();
        auto* help = root->AddComponent<LevelHelp>();
        help->Bubble = bubble;
        BuildHelpArrows(*help, root);
    }
    // The booster bar at the lower left, with its use panel and its buy and new-booster dialogs.
    BuildLevelBoosters(lowerLeft->Object());
    // The table by keyboard, the attempt's statistics and its replay.
    BuildTableKeys(root, canvas);
    BuildLevelAttempt(root);
}

GameObject* BuildBackground(World& w, GameObject* parent, int number) {
    GameObject* o = w.CreateObject("bk" + std::to_string(number), parent);
    o->SetLocalPosition({0, 0, 1000});
    auto* picture = o->AddComponent<SpriteRenderer>("bk" + std::to_string(number));
    picture->Size = {1920, 1080};
    return o;
}

}  // namespace

void RegisterLevelScene() {
    for (int i = 1; i <= TemplateNames::BackgroundCount; ++i)
        Templates::Register(TemplateNames::Background(i),
                            [i](World& w, GameObject* parent) { return BuildBackground(w, parent, i); });
    RegisterLevelHudTemplates();
    SceneRegistry::Register(SceneNames::Level, Build);
    Driver::DeclareSceneArgument(SceneNames::Level, "level", 1, kStoryLevels);
}

}  // namespace lh
