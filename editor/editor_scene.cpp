// The level editor's scene: the board in editor mode, the rubber band, the tool bars at the sides,
// the counters along the top, the sub-level buttons, and the dialogs (load, save, overwrite,
// objectives and score, analyzer, key help).
#include "editor/editor_scene.h"

#include "engine/base/localization.h"
#include <string>

#include "app/dialog_kit.h"
#include "app/main_controller.h"
#include "app/play_profile.h"
#include "app/scene_names.h"
#include "core/card_board.h"
#include "core/card_runs.h"
#include "core/card_types.h"
#include "editor/analyzer_panel.h"
#include "editor/editor_file_dialogs.h"
#include "editor/level_editor.h"
#include "editor/selection_area.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/physics.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_build.h"
#include "level/table_host.h"

namespace lh {

namespace {

constexpr LabelStyle kBarText{.FontSize = 24, .Outline = true, .ShrinkTo = 12};
constexpr LabelStyle kInfoText{.FontSize = 28, .Alignment = TextAlign::Left, .Outline = true, .ShrinkTo = 14};

// A small editor button: a label on a coloured base, calling `action`.
Button* ToolButton(GameObject* parent, const std::string& name, const std::string& label, Vec2 at,
                   std::function<void()> action, Vec2 size = {150, 50}, const char* sprite = "button_violet") {
    Button* b = Ui::CreateButton(parent, name, label, at, size, sprite);
    // Sliced drawing keeps the picture's borders in proportion at the different button sizes used
    // in this scene.
    if (auto* img = b->Object()->GetComponent<Image>()) img->Sliced = true;
    if (GameObject* l = b->Object()->FindChild("Label"))
        if (auto* text = l->GetComponent<TextLabel>()) kBarText.ApplyTo(*text);
    b->OnClick.AddPersistentListener(std::move(action));
    return b;
}

// Wraps an editor method as a click action. The editor is looked up at the click, not when the
// button is built, so a click with no editor present does nothing.
template <class M>
std::function<void()> Call(M method) {
    return [method] {
        if (LevelEditor* e = LevelEditor::instance) (e->*method)();
    };
}

// Creates the label empty; callers store the result in the editor, which writes the text later.
TextLabel* Info(GameObject* parent, const std::string& name, Vec2 at, Vec2 size = {260, 40},
                const LabelStyle& style = kInfoText) {
    return Ui::CreateText(parent, name, "", at, size, style);
}

Toggle* LabelledToggle(GameObject* parent, const std::string& name, const std::string& caption, Vec2 at, bool on,
                       const LabelStyle& style = kInfoText.Sized(22), float captionWidth = 240) {
    // The initial state is set without notifying, so building the scene doesn't count as a user's
    // change.
    Toggle* t = Ui::CreateToggle(parent, name, at, {40, 40});
    t->SetIsOnWithoutNotify(on);
    // Positions are centres, so the caption starts at the toggle's right edge: half of its 40 plus
    // half the caption's width. For x = -650 and a width of 560 the centre is -350 and the text
    // runs from -630 to -70.
    Ui::CreateText(parent, name + "Caption", caption, {at.x + 20 + captionWidth / 2, at.y}, {captionWidth, 40}, style);
    return t;
}

// Returns the bar's object so that widgets can be made its children, with positions counted from
// the bar's centre.
GameObject* Bar(GameObject* canvas, const char* name, Vec2 at, Vec2 size) {
    Image* bar = Ui::CreateImage(canvas, name, at, size, "editor_bar");
    bar->Sliced = true;
    return bar->Object();
}

// Object names (the driver's and the tests' handles) and the terms of the buttons' labels.
struct Special {
    const char* name;
    const char* term;
    CardType kind;
};
// The order here is the order of the buttons from top to bottom in the left bar.
const Special kCommonSpecials[] = {
    {"Dynamite", "ed_dynamite", CardType::Dynamite}, {"Joker", "Joker", CardType::Joker},
    {"Key", "Key", CardType::Key},                   {"Hammer", "Hammer", CardType::Hammer},
    {"Coin", "ed_coin", CardType::CoinCard},         {"Rocket L", "ed_rocketl", CardType::RocketLeft},
    {"Rocket R", "ed_rocketr", CardType::RocketRight}, {"Rocket Up", "ed_rocketup", CardType::RocketUp},
    {"Rocket Dn", "ed_rocketdn", CardType::RocketDown}, {"Tesla", "ed_tesla", CardType::Tesla},
};
// These go into the separate MoreSpecials panel, again in table order.
const Special kMoreSpecials[] = {
    {"Shuffle", "Shuffle", CardType::Shuffle},             {"Extra cards", "ExtraCards", CardType::ExtraCards},
    {"Undo", "Undo", CardType::Undo},                      {"Crystal ball", "CrystalBall", CardType::CrystalBall},
    {"Sword", "Sword", CardType::Sword},                   {"Cannon", "Cannon", CardType::Cannon},
    {"Card twist", "CardTwist", CardType::CardTwist},      {"Colour switch", "ColorSwitch", CardType::ColorSwitch},
    {"Magic wand", "MagicWand", CardType::MagicWand},
};

// A dialog of the editor's; titleTerm is a localisation term.
DialogFrame EditorDialog(GameObject* canvas, const std::string& name, const std::string& titleTerm, Vec2 size) {
    return BuildDialogFrame(canvas, name, titleTerm, size);
}

// Builds the objectives dialog and stores its toggles and labels in the editor, which is how
// UpdateDetails and RefreshDetails find them. The toggle states given here are only starting
// values, since UpdateDetails sets them from the board's config.
void BuildDetailsPanel(GameObject* canvas, LevelEditor& editor) {
    DialogFrame f = EditorDialog(canvas, "PanelDetails", "ed_details_title", {1500, 900});
    editor.PanelDetails = f.dialog;
    editor.labelDetailsTitle = f.title;
    GameObject* p = f.panel;
    const LabelStyle caption = DialogText::Body.Sized(28);
    LabelStyle left = caption;
    left.Alignment = TextAlign::Left;
    editor.NoErrors = LabelledToggle(p, "NoErrors", Localization::Get("ed_noerrors"), {-650, 300}, false, left, 560);
    editor.PerfectHand = LabelledToggle(p, "PerfectHand", Localization::Get("task1"), {-650, 240}, true, left, 560);
    editor.AutoCalculateOnSave = LabelledToggle(p, "AutoCalculateOnSave", Localization::Get("ed_autostars"), {-650, 180}, true, left, 560);
    editor.labelTotalCards = Info(p, "labelTotalCards", {-520, 110}, {300, 40}, DialogText::Value.Sized(28));
    // Ties a row to the editor through member pointers: the label slot to fill and the methods
    // behind its minus and plus buttons. A further threshold needs a table row, not another block
    // of widget code.
    struct StarRow {
        const char* name;
        const char* term;
        Handle<TextLabel> LevelEditor::*label;
        void (LevelEditor::*minus)();
        void (LevelEditor::*plus)();
    };
    const StarRow rows[] = {
        {"1 star", "ed_1star", &LevelEditor::labelScore1Star, &LevelEditor::Minus1Star, &LevelEditor::Plus1Star},
        {"2 stars", "ed_2stars", &LevelEditor::labelScore2Star, &LevelEditor::Minus2Star, &LevelEditor::Plus2Star},
        {"3 stars", "ed_3stars", &LevelEditor::labelScore3Star, &LevelEditor::Minus3Star, &LevelEditor::Plus3Star},
        {"Min score", "ed_minscore", &LevelEditor::labelMinScore, &LevelEditor::MinusMinScore, &LevelEditor::PlusMinScore},
    };
    // The four rows stand at 40, -30, -100 and -170, which leaves y at -240 for the hint about
    // step sizes.
    float y = 40;
    for (const StarRow& r : rows) {
        Ui::CreateText(p, std::string(r.name) + "Caption", Localization::Get(r.term), {-620, y}, {200, 40}, DialogText::Body.Sized(28));
        ToolButton(p, std::string(r.name) + "Minus", "-", {-480, y}, Call(r.minus), {60, 50});
        editor.*r.label = Info(p, std::string(r.name) + "Value", {-330, y}, {200, 40}, DialogText::Value.Sized(28));
        ToolButton(p, std::string(r.name) + "Plus", "+", {-200, y}, Call(r.plus), {60, 50});
        y -= 70;
    }
    Ui::CreateText(p, "StepHint", Localization::Get("ed_steps"), {-420, y}, {500, 40}, DialogText::Body.Sized(22));
    // The sixteen runs, named by their buttons' numbers ("2p", "2m").
    static const int kNumbers[] = {2, 3, 4, 5, 9, 10, 6, 7, 15, 14, 13, 12, 16, 17, 8, 19};
    // Runs parallel to kNumbers: entry 4 pairs number 9 with RedCardsInaRow. The pairs must also
    // agree with the table in RunOfButton, because a click sends only the number. If they
    // differed, a button would change another run than the one its caption names.
    static const CardRun kRuns[] = {CardRun::CardsInARow,      CardRun::CardsInARowAscending, CardRun::CardsInARowDescending,
                                    CardRun::ClubsInaRow,      CardRun::RedCardsInaRow,       CardRun::BlackCardsInaRow,
                                    CardRun::HeartsInaRow,     CardRun::SpadesInaRow,         CardRun::NoClubsInaRow,
                                    CardRun::NoHeartsInaRow,   CardRun::NoSpadesInaRow,       CardRun::NoDiamondsInaRow,
                                    CardRun::NoFacedCardsInaRow, CardRun::FacedCardsInaRow,   CardRun::DiamondsInaRow,
                                    CardRun::AlterningColorsInaRow};
    // Given its full size before the loop, because the rows below fill the slots in screen order,
    // which isn't the order of the runs.
    editor.RunLabels.assign(kCardRuns.size(), {});
    for (size_t i = 0; i < std::size(kNumbers); ++i) {
        // Rows are 44 apart, from 320 for the first down to -340 for the sixteenth.
        float ry = 320 - 44.0f * static_cast<float>(i);
        std::string n = std::to_string(kNumbers[i]);
        // The run's enum value is used as an index into kCardRuns, for the caption here and for
        // the label slot below. RefreshDetails fills RunLabels by the same index, so kCardRuns has
        // to stay in enum order.
        std::string field(kCardRuns[static_cast<size_t>(kRuns[i])].Name);
        Ui::CreateText(p, "label" + field + "Caption", field, {80, ry}, {400, 40}, DialogText::Body.Sized(24));
        Button* minus = ToolButton(p, n + "m", "-", {320, ry}, {}, {50, 40});
        // Captures its own copy of the number text, since n ends with this pass of the loop. The
        // added "m" is the closing letter that RunOfButton strips.
        minus->OnClick.AddPersistentListener([n] {
            if (LevelEditor* e = LevelEditor::instance) e->MinusMinCardSequence(n + "m");
        });
        editor.RunLabels[static_cast<size_t>(kRuns[i])] = Info(p, "label" + field, {420, ry}, {100, 40},
                                                               DialogText::Value.Sized(26));
        Button* plus = ToolButton(p, n + "p", "+", {500, ry}, {}, {50, 40});
        plus->OnClick.AddPersistentListener([n] {
            if (LevelEditor* e = LevelEditor::instance) e->PlusMinCardSequence(n + "p");
        });
    }
    ToolButton(p, "btClose", Localization::Get("close"), {-420, -380}, Call(&LevelEditor::HideDetails), {200, 60}, "button_green");
}

// Both pickers share the frame and the button holder; the flag only decides which component fills
// it. The holder starts empty, as the component creates the level buttons when it is refreshed.
Dialog* BuildPicker(GameObject* canvas, const char* name, const char* title, bool save) {
    DialogFrame f = EditorDialog(canvas, name, title, {820, 620});
    RectTransform* holder = Ui::CreateRect(f.panel, "Buttons", {0, -20}, {720, 500});
    if (save)
        f.dialog->Object()->AddComponent<EditorSaveLevel>()->Buttons = holder->Object()->Ref();
    else
        f.dialog->Object()->AddComponent<EditorLoadLevel>()->Buttons = holder->Object()->Ref();
    return f.dialog;
}

// Builds the scene in order of dependence: shared services, the board, the editor, then the
// widgets. The widgets' handles are stored in the editor as they are made, so the editor has to
// exist before the first bar.
void Build(World& w) {
    Main::Ensure(w);
    InstallControllerTableHost();
    EnsurePlayProfile();
    GameObject* root = w.CreateObject("Editor");
    GameObject* boardObject = w.CreateObject("CardBoard", root);
    auto* board = boardObject->AddComponent<CardBoard>();
    // Set as soon as the board exists, because CardDragGridEditor switches itself off in Start
    // when it finds this false.
    board->EditorMode = true;
    board->EnsurePileParents();

    auto* editor = root->AddComponent<LevelEditor>();
    // The details methods return early without this handle, so the board is connected before any
    // widget can call them.
    editor->CardBoard = board;

    // The rubber band: a trigger area from its top-left corner, drawn by its frame.
    GameObject* band = w.CreateObject("Selection", root);
    auto* area = band->AddComponent<BoxCollider2D>(Vec2{1, 1});
    // The area starts disabled and its frame hidden, so no band is in effect or in sight when the
    // scene opens.
    area->SetEnabled(false);
    band->AddComponent<SelectionArea>();
    // The picture is on a child of its own, so it can be hidden without deactivating the object
    // that carries SelectionArea.
    GameObject* frame = w.CreateObject("Frame", band);
    auto* bandPicture = frame->AddComponent<SpriteRenderer>("editor_band");
    bandPicture->DrawMode = SpriteDrawMode::Sliced;
    bandPicture->SetSortingLayer("CanvasMain");
    frame->SetActive(false);
    editor->Selection = band->Ref();

    GameObject* canvas = Ui::CreateCanvas(w, "Canvas", 10);
    // ---- top: level, counters, balances, message ----
    GameObject* top = Bar(canvas, "TopBar", {0, 500}, {1500, 80});
    editor->labelLevel = Info(top, "labelLevel", {-560, 0}, {300, 50}, kInfoText.Sized(34));
    // A caption at y = 12 with its value at -18 makes a pair 30 apart, which fits inside the bar's
    // height of 80. The other captioned counters repeat this pattern.
    Ui::CreateText(top, "StockCaption", Localization::Get("ed_stock"), {-360, 12}, {120, 30}, kBarText);
    editor->TotalCardsDeck = Info(top, "TotalCardsDeck", {-360, -18}, {120, 30}, kBarText);
    Ui::CreateText(top, "TableCaption", Localization::Get("ed_table"), {-260, 12}, {120, 30}, kBarText);
    editor->TotalCardsMesa = Info(top, "TotalCardsMesa", {-260, -18}, {120, 30}, kBarText);
    Ui::CreateText(top, "SelectionCaption", Localization::Get("ed_selected"), {-160, 12}, {120, 30}, kBarText);
    editor->SelectionLabel = Info(top, "SelectionLabel", {-160, -18}, {120, 30}, kBarText);
    editor->labelRock = Info(top, "labelRock", {0, 0}, {132, 40});
    editor->labelLock = Info(top, "labelLock", {140, 0}, {132, 40});
    editor->labelFire = Info(top, "labelFire", {280, 0}, {132, 40});
    Ui::CreateText(top, "CoinCaption", Localization::Get("ed_coins"), {420, 12}, {100, 30}, kBarText);
    editor->labelBonusCoin = Info(top, "labelBonusCoin", {420, -18}, {100, 30}, kBarText);
    // The five rounds of the level.
    const char* subs[] = {"", "b", "c", "d", "e"};
    // Parallel to subs: the first round is shown as "a" but its stored suffix is empty, so file
    // lookups use subs while captions and object names use this list.
    const char* names[] = {"a", "b", "c", "d", "e"};
    // The buttons stand at x = 520 to 720 in steps of 50. The last one ends at 743, just inside
    // the bar's half width of 750.
    for (int i = 0; i < 5; ++i) {
        Button* b = Ui::CreateButton(top, std::string("SubLevel_") + names[i], names[i], {520.0f + 50.0f * i, 0}, {46, 46},
                                     "base");
        auto* sub = b->Object()->AddComponent<EditorLoadSubLevel>();
        sub->SubLevel = subs[i];
        editor->SubLevelButtons.push_back(b->Object()->Ref());
        // The click goes through a handle, so the listener can check that the component still
        // exists before using it.
        Handle<EditorLoadSubLevel> h(sub);
        b->OnClick.AddPersistentListener([h] {
            if (EditorLoadSubLevel* s = h.Get()) s->SubButtonClick();
        });
    }
    TextLabel* message = Ui::CreateText(canvas, "labelMessage", "", {0, 380}, {900, 70}, kInfoText.Sized(40));
    message->Alignment = TextAlign::Center;
    editor->labelMessage = message;

    // ---- left: special cards ----
    GameObject* left = Bar(canvas, "LeftBar", {-870, 0}, {180, 900});
    editor->LeftBar = left->Ref();
    Ui::CreateText(left, "Caption", Localization::Get("ed_add"), {0, 410}, {160, 40}, kBarText);
    // Ten buttons 58 apart run from 360 down to -162. The two orange buttons below follow at -220
    // and -278, so another special in the table pushes them further down.
    float y = 360;
    for (const Special& s : kCommonSpecials) {
        // Copied for the handler, which runs long after the loop has moved on.
        CardType k = s.kind;
        ToolButton(left, std::string("Add") + s.name, Localization::Get(s.term), {0, y}, [k] {
            if (LevelEditor* e = LevelEditor::instance) e->AddCard(k);
        });
        y -= 58;
    }
    ToolButton(left, "btMoreSpecials", Localization::Get("ed_more"), {0, y}, Call(&LevelEditor::ShowMoreSpecials), {150, 50}, "button_orange");
    y -= 58;
    ToolButton(left, "btCardChars", Localization::Get("ed_characters"), {0, y}, Call(&LevelEditor::ShowHideCardChar), {150, 50}, "button_orange");
    // A child of the canvas, not of the left bar, so it stands beside the bar and can be shown or
    // hidden separately.
    Image* more = Ui::CreateImage(canvas, "MoreSpecials", {-640, 40}, {220, 580}, "editor_bar");
    more->Sliced = true;
    editor->MoreSpecials = more->Object()->Ref();
    // Nine buttons from 240 down to -224 fit in the panel's 580.
    y = 240;
    for (const Special& s : kMoreSpecials) {
        CardType k = s.kind;
        ToolButton(more->Object(), std::string("Add") + s.name, Localization::Get(s.term), {0, y}, [k] {
            if (LevelEditor* e = LevelEditor::instance) e->AddCard(k);
        }, {190, 50});
        y -= 58;
    }
    Image* chars = Ui::CreateImage(canvas, "CardChars", {-520, 0}, {460, 420}, "editor_bar");
    chars->Sliced = true;
    // Starts hidden; btCardChars in the left bar calls the editor's ShowHideCardChar.
    chars->Object()->SetActive(false);
    editor->CardChars = chars->Object()->Ref();
    // Four to a row in three rows: number 1 stands at (-150, 130), number 6 at (-50, 10) and
    // number 12 at (150, -110).
    for (int i = 1; i <= 12; ++i) {
        // One name serves as the button's picture, as part of its object name and as the argument
        // of AddCardChar, so the card gets the character shown on the button.
        std::string sprite = CharacterConfigName(i);
        Button* b = Ui::CreateButton(chars->Object(), "Char" + sprite, "", {-150.0f + 100.0f * ((i - 1) % 4), 130.0f - 120.0f * ((i - 1) / 4)},
                                     {90, 110}, sprite);
        b->OnClick.AddPersistentListener([sprite] {
            if (LevelEditor* e = LevelEditor::instance) e->AddCardChar(sprite);
        });
    }

    // ---- right: files, play, grid, background, presets ----
    GameObject* right = Bar(canvas, "RightBar", {870, 0}, {180, 900});
    editor->RightBar = right->Ref();
    // One button of the right bar. slot names the editor member that keeps a reference to the
    // button, and is null where the editor keeps none.
    struct Item {
        const char* name;
        const char* label;  // a term
        void (LevelEditor::*action)();
        ObjectRef LevelEditor::*slot;
        const char* sprite;
    };
    const Item items[] = {
        {"btNew", "new", &LevelEditor::New, &LevelEditor::btNew, "button_violet"},
        {"btSave", "ed_save", &LevelEditor::SaveNow, &LevelEditor::btSave, "button_green"},
        {"btSaveAs", "ed_saveas", &LevelEditor::SaveAs, &LevelEditor::btSaveAs, "button_green"},
        {"btLoad", "ed_load", &LevelEditor::Load, &LevelEditor::btLoad, "button_violet"},
        {"btPrior", "ed_prior", &LevelEditor::PriorLevel, &LevelEditor::btPrior, "button_turquoise"},
        {"btNext", "ed_next", &LevelEditor::NextLevel, &LevelEditor::btNext, "button_turquoise"},
        {"btPlay", "play", &LevelEditor::PlayLevel, nullptr, "button_orange"},
        {"btDetails", "ed_objectives", &LevelEditor::ShowDetails, nullptr, "button_rose"},
        {"btAnalyze", "ed_analyze", &LevelEditor::Analyze, nullptr, "button_rose"},
        {"btUndo", "Undo", &LevelEditor::UndoLast, nullptr, "button_violet"},
        {"btKeys", "ed_keys", &LevelEditor::ToggleKeyHelp, nullptr, "button_violet"},
        {"btLogs", "ed_logs", &LevelEditor::ShowLogs, &LevelEditor::btLogs, "button_violet"},
    };
    // Twelve buttons 47 apart end at -102 and leave y at -149. The controls below continue from
    // there, so a new entry in the table moves them down as well.
    y = 415;
    for (const Item& it : items) {
        Button* b = ToolButton(right, it.name, Localization::Get(it.label), {0, y}, Call(it.action), {150, 44}, it.sprite);
        // A null member pointer must not be applied, so buttons without a slot are skipped.
        if (it.slot) editor->*it.slot = b->Object()->Ref();
        y -= 47;
    }
    // A value between a step down and a step up.
    auto stepper = [&](const char* down, const char* downLabel, void (LevelEditor::*less)(), const char* label,
                       const char* up, const char* upLabel, void (LevelEditor::*more)()) {
        ToolButton(right, down, downLabel, {-55, y}, Call(less), {46, 44});
        TextLabel* value = Info(right, label, {0, y}, {70, 40}, kBarText);
        ToolButton(right, up, upLabel, {55, y}, Call(more), {46, 44});
        // Moves the shared y on by itself, as it is captured by reference. The calls must
        // therefore stay in screen order, and no extra step is needed after a stepper, unlike
        // after a toggle.
        y -= 44;
        return value;
    };
    editor->labelGridSize = stepper("btGridMinus", "-", &LevelEditor::GridMinus, "labelGridSize", "btGridPlus", "+",
                                    &LevelEditor::GridPlus);
    // On from the start, so dragged cards snap until the user turns it off;
    // CardDragGridEditor::OnDrag reads this toggle on every move of a single card.
    editor->GridSnap = LabelledToggle(right, "GridSnap", Localization::Get("ed_grid"), {-60, y}, true, kInfoText.Sized(22), 125);
    y -= 44;
    editor->labelBackground = stepper("btPriorBackground", "<", &LevelEditor::PriorBackground, "labelBackground",
                                      "btNextBackground", ">", &LevelEditor::NextBackground);
    editor->ShowBackground = LabelledToggle(right, "ShowBackground", Localization::Get("ed_picture"), {-60, y}, false, kInfoText.Sized(22), 125);
    y -= 42;
    editor->cbResetSaveGame = LabelledToggle(right, "cbResetSaveGame", Localization::Get("ed_freshfinds"), {-60, y}, true, kInfoText.Sized(22), 125);
    y -= 46;
    // Looks up the selection when clicked, so with no SelectionArea the button does nothing.
    ToolButton(right, "btSavePreset", Localization::Get("ed_savepreset"), {0, y}, [] {
        if (SelectionArea* s = SelectionArea::instance) s->SaveNewPreset();
    }, {150, 44}, "button_orange");
    // After the steps above y is -369, which puts this strip at -413. With its height of 40 it
    // ends at -433, still inside the bar's lower edge at -450.
    RectTransform* presets = Ui::CreateRect(right, "Buttons", {0, y - 44}, {170, 40});
    // SelectionArea was added near the start, but its button holder can only be handed over now
    // that the right bar exists.
    band->GetComponent<SelectionArea>()->PresetButtons = presets->Object()->Ref();

    // ---- dialogs ----
    editor->formLoad = BuildPicker(canvas, "formLoad", "ed_loadlevel", false);
    // Uses the same builder as the load picker; the last argument selects EditorSaveLevel.
    editor->formSave = BuildPicker(canvas, "formSave", "ed_savelevelas", true);
    {
        DialogFrame f = EditorDialog(canvas, "formOverwrite", "ed_saveover", {700, 380});
        Ui::CreateText(f.panel, "Question", Localization::Get("ed_saveover_question"), {0, 20}, {600, 100},
                       DialogText::Body.Sized(30));
        // The dialog decides nothing itself: replacing goes to ConfirmOverwrite and keeping goes
        // to Close, both on the editor.
        ToolButton(f.panel, "btYes", Localization::Get("ed_replace"), {-150, -110}, Call(&LevelEditor::ConfirmOverwrite), {240, 80}, "button_rose");
        ToolButton(f.panel, "btNo", Localization::Get("ed_keep"), {150, -110}, Call(&LevelEditor::Close), {240, 80}, "button_green");
        editor->formOverwrite = f.dialog;
    }
    BuildDetailsPanel(canvas, *editor);
    {
        DialogFrame f = EditorDialog(canvas, "formAnalyzer", "ed_analyzer", {1300, 700});
        // Sits on the dialog's own object, while the report text is a child of the frame's panel
        // and is handed over through Report.
        auto* panel = f.dialog->Object()->AddComponent<AnalyzerPanel>();
        TextLabel* report = Ui::CreateText(f.panel, "Report", Localization::Get("ed_analyzer_hint"), {0, 20}, {1180, 480},
                                           DialogText::Body.Sized(26));
        report->Alignment = TextAlign::TopLeft;
        panel->Report = report;
        Handle<LevelEditor> e(editor);
        Handle<Dialog> d(f.dialog);
        ToolButton(f.panel, "btRun", Localization::Get("ed_run"), {0, -280}, Call(&LevelEditor::Analyze), {240, 70}, "button_green");
        // Gives the editor a way to run the analysis without knowing the dialog's parts. The
        // dialog is shown only if it isn't active yet, since btRun is pressed from inside the open
        // dialog. The dialog is checked through its handle and the panel through its instance, so
        // either may be absent.
        editor->RunAnalyzer = [d](int level) {
            if (Dialog* dialog = d.Get(); dialog && !dialog->Object()->ActiveSelf()) Dialogs::ShowDialog(dialog);
            if (AnalyzerPanel* p = AnalyzerPanel::instance) p->Run(level);
        };
    }
    {
        Image* help = Ui::CreateImage(canvas, "KeyHelp", {0, -60}, {1300, 340}, "editor_bar");
        help->Sliced = true;
        TextLabel* text = Ui::CreateText(help->Object(), "Text", Localization::Get("ed_keyhelp"), {0, 0}, {1220, 300}, kInfoText.Sized(26));
        text->Alignment = TextAlign::TopLeft;
        // Hidden at the start; the btKeys button calls ToggleKeyHelp.
        help->Object()->SetActive(false);
        editor->KeyHelp = help->Object()->Ref();
    }
    // The gameplay-log viewer, when this build has one.
    if (Templates::Has("formLogs"))
        if (GameObject* logs = Templates::Instantiate("formLogs", canvas)) editor->formLogs = logs->GetComponent<Dialog>();
}

// A picker button: a small base with its number.
GameObject* PickerButton(World& w, GameObject* parent, Vec2 size) {
    // Name and label are placeholders. MakeButton renames the object and writes the text into its
    // child called "Label", so that child has to be there for the number to show.
    Button* b = Ui::CreateButton(parent, "Button", "", {0, 0}, size, "base");
    if (auto* img = b->Object()->GetComponent<Image>()) img->Sliced = true;
    // Drops the bar style from 24 to 18 to suit these small bases.
    if (GameObject* l = b->Object()->FindChild("Label"))
        if (auto* text = l->GetComponent<TextLabel>()) kBarText.Sized(18).ApplyTo(*text);
    (void)w;
    return b->Object();
}

}  // namespace

// Makes the picker templates and the scene builder known by name; the scene itself isn't built
// here. The template names have to match the strings used by the code that instantiates them,
// because MakeButton quietly skips a button whose template yields nothing.
void RegisterEditorScene() {
    // At 36 by 32 these fit the load picker's steps of 38 and 35, leaving gaps of 2 and 3.
    Templates::Register("Prefabs/Editor/prefab_LoadLevelButton",
                        [](World& w, GameObject* parent) { return PickerButton(w, parent, {36, 32}); });
    // The save picker steps by 45 and 40, so 42 by 36 leaves gaps of 3 and 4.
    Templates::Register("Prefabs/Editor/prefab_SaveLevelButton",
                        [](World& w, GameObject* parent) { return PickerButton(w, parent, {42, 36}); });
    Templates::Register("Prefabs/Editor/PresetButton", [](World& w, GameObject* parent) {
        GameObject* o = PickerButton(w, parent, {56, 42});
        // The thumbnail is 4 smaller than the button in both directions, so a rim of 2 stays
        // visible around it.
        Image* thumb = Ui::CreateImage(o, "Thumbnail", {0, 0}, {52, 38}, "01");
        // Lets the pointer through to the button underneath, which the thumbnail would otherwise
        // cover.
        thumb->RaycastTarget = false;
        return o;
    });
    SceneRegistry::Register(SceneNames::Editor, Build);
}

}  // namespace lh
