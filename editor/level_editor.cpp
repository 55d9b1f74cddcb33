/*
 * Runs the level editor on top of one CardBoard: buttons and keys change the board, its selection
 * or its file. Update handles input and the visible dialogs frame by frame, while FixedUpdate
 * recounts the cards and refreshes labels, warnings and background. Edits made here call Remember
 * before they touch a card, so that UndoLast can lay the former state back. Saving runs through
 * SaveOk, which sends a level without a number to SaveAs and from there through SaveAsNumber, and
 * ConfirmOverwrite if needed, back to SaveOk. Test play and analysis start only after a successful
 * save.
 */
#include "editor/level_editor.h"

#include "engine/base/localization.h"
#include <algorithm>
#include <cmath>

#include "app/dialogs.h"
#include "app/main_controller.h"
#include "app/scene_flow.h"
#include "app/scene_names.h"
#include "core/card.h"
#include "core/card_board.h"
#include "core/editor_level_files.h"
#include "core/table_search.h"
#include "editor/card_drag_grid_editor.h"
#include "editor/editor_file_dialogs.h"
#include "editor/selection_area.h"
#include "engine/audio/sound.h"
#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/physics.h"
#include "app/scene_names.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_widgets.h"

namespace lh {

LevelEditor* LevelEditor::instance = nullptr;

// Number and round suffix are joined without a space: level 12 with suffix b reads 12b.
std::string SavedMessage(int level, const std::string& subLevel) {
    return Localization::Format("ed_saved", std::to_string(level) + subLevel);
}

// Cream when both counts match, red when they differ in either direction: 2 rocks with 1 hammer
// and 1 rock with 2 hammers are both red.
Color BalanceColor(int a, int b) {
    return a == b ? Color{0.9411765f, 0.91764706f, 0.8352941f, 1} : Color{1, 0, 0, 1};
}

namespace {
// A label that is not set or no longer exists is passed over, so callers need no check of their
// own.
void SetText(const Handle<TextLabel>& label, const std::string& text) {
    if (TextLabel* l = label.Get()) l->Text = text;
}
void Show(const ObjectRef& o, bool on) {
    if (GameObject* g = o.Get()) g->SetActive(on);
}
lh::Player* CurrentPlayer() {
    Main* m = Main::main();
    return m ? m->Player() : nullptr;
}
// Only the left Ctrl key counts, here and in the shortcuts built on it.
bool CtrlHeld() { return Input::GetKey(Key::LeftControl); }
}  // namespace

// True once per press, but true in each frame while Ctrl is held with the key, which makes the
// action repeat.
bool LevelEditor::CheckKey(Key key) { return Input::GetKeyDown(key) || (CtrlHeld() && Input::GetKey(key)); }

void LevelEditor::Awake() {
    instance = this;
    if (Dialog* d = PanelDetails.Get()) d->Object()->SetActive(false);
    // One stored number serves both axes. The floor of 1 also covers a stored zero or negative
    // value, because snapping divides by the step.
    int step = std::max(1, Settings::GetInt("gridsize", 20));
    GridSize = {static_cast<float>(step), static_cast<float>(step)};
}

void LevelEditor::OnDestroy() {
    // Another editor may have registered itself already; its pointer must stay.
    if (instance == this) instance = nullptr;
    // Left for anything but its own test play, the editor takes the test-play flag with it, so
    // the next level played is the player's.
    if (!_testPlaying) CardBoard::TestingFromEditor = false;
}

void LevelEditor::OnEnable() {
    if (lh::CardBoard* b = CardBoard.Get()) {
        // The callbacks hold a handle instead of this, so a call that comes after the editor is
        // gone finds nothing and does no harm.
        Handle<LevelEditor> self(this);
        b->OnLevelLoaded = [self] {
            if (LevelEditor* e = self.Get()) {
                e->UpdateDetails();
                // The old steps belong to the level that was open before; undoing one would lay
                // its cards over the level just loaded.
                e->Undo.Forget();
                e->RefreshSubLevelButtons();
            }
        };
        b->OnLevelSaved = [self] {
            if (LevelEditor* e = self.Get()) e->RefreshSubLevelButtons();
        };
    }
}

void LevelEditor::OnDisable() {
    if (lh::CardBoard* b = CardBoard.Get()) {
        b->OnLevelLoaded = nullptr;
        b->OnLevelSaved = nullptr;
    }
}

void LevelEditor::Start() {
    Show(MoreSpecials, false);
    CardBoard::TestingFromEditor = true;
    lh::Player* p = CurrentPlayer();
    // Zero stands for no player and fails the test below, so that case also starts on a new level.
    int level = p ? p->SaveData.ActiveLevelFileName : 0;
    // A designer's first visit starts on an empty level rather than a shipped one.
    if (level < 1 || !LoadLevel(level)) New();
    Show(btLogs, formLogs.Get() != nullptr);
    StartSequence(StopMusic());
}

// Stops the playlist 0.5 seconds after the start and again at 2 seconds, which also ends one that
// began in between.
Task LevelEditor::StopMusic() {
    co_await WaitRealSeconds(0.5f);
    Sound::StopPlaylist(0);
    co_await WaitRealSeconds(1.5f);
    Sound::StopPlaylist(0);
}

bool LevelEditor::LoadLevel(int level) {
    lh::CardBoard* b = CardBoard.Get();
    if (!b) return false;
    // The open level is saved before it is replaced. A level without a number is not, since SaveOk
    // would open the save dialog in the middle of the load.
    if (b->Level > 0) SaveOk();
    // The floor matters at both ends: going back from level 1 asks for 0, and going forward from
    // an unsaved level (-1) also asks for 0. Both load level 1.
    bool loaded = b->Load(std::max(level, 1), "", true);
    b->AlignCardsDeck(false);
    return loaded;
}

void LevelEditor::New() {
    lh::CardBoard* b = CardBoard.Get();
    if (!b) return;
    // The selection is emptied before the cards it points to are removed.
    if (SelectionArea* s = SelectionArea::instance) s->Clear();
    b->RemoveAllCards(true);
    // Any level below 1 means not saved yet: the title shows that text and SaveOk asks for a
    // number.
    b->Level = -1;
    b->SubLevel = "";
    // One card for each of 13 ranks and 4 suits puts 52 cards in the stock, which is then shuffled
    // before it is aligned.
    for (int rank = 1; rank <= 13; ++rank)
        for (int suit = 0; suit < 4; ++suit)
            b->AddCard(CardPosition::Deck, CardType::Card, rank, static_cast<Naipe>(suit), false, "", false, "");
    b->ShuffleStock();
    b->AlignCardsDeck(false);
    // Neither button has a use until the level has a number; SaveOk brings both back.
    Show(btNext, false);
    Show(btSaveAs, false);
    Show(btSave, true);
    b->Config = CardBoardConfig{};
    UpdateDetails();
    // Starting a new level cannot be undone, because the steps are dropped after the board is
    // filled.
    Undo.Forget();
    RefreshSubLevelButtons();
}

void LevelEditor::RefreshSubLevelButtons() {
    for (const ObjectRef& o : SubLevelButtons)
        if (GameObject* g = o.Get())
            if (auto* sub = g->GetComponent<EditorLoadSubLevel>()) sub->UpdateButtons();
}

// Call this before the change, not after it: the snapshot is the state that undo returns to.
// Repeated calls without a change add no step.
void LevelEditor::Remember() {
    if (lh::CardBoard* b = CardBoard.Get()) Undo.Remember(*b);
}

void LevelEditor::UndoLast() {
    lh::CardBoard* b = CardBoard.Get();
    if (!b) return;
    // Undo rebuilds the cards as new objects, so a selection kept across it would point at removed
    // ones.
    if (SelectionArea* s = SelectionArea::instance) s->Clear();
    ShowMessage(Localization::Get(Undo.Undo(*b) ? "ed_undone" : "ed_nothingtoundo"));
}

// Adds a card to the table as one undoable step and makes it the whole selection, so the next key
// acts on it. Returns null without a board or when the board makes no card; the callers then leave
// the character panel as it is.
Card* LevelEditor::PlaceNewCard(CardType cardType, int rank, const std::string& charInCard) {
    lh::CardBoard* b = CardBoard.Get();
    if (!b) return nullptr;
    Remember();
    Card* c = b->AddCard(CardPosition::Table, cardType, rank, Naipe::Club, true, "", false, charInCard);
    if (!c) return nullptr;
    c->Info->Flipped = true;
    c->AdjustCardSprite();
    if (SelectionArea* s = SelectionArea::instance) {
        s->Clear();
        s->Add(c);
    }
    // Left of the stock, where the designer's eye already is.
    Vec3 stock = b->DeckParent.Get() ? b->DeckParent.Get()->Position() : Vec3{};
    // World coordinates, 250 left of the stock: with the stock at x = 300 the card lands at x =
    // 50. Without a stock parent the origin is used.
    c->Object()->SetPosition({stock.x - 250, stock.y, -1});
    return c;
}

void LevelEditor::AddCard(CardType cardType) {
    if (!PlaceNewCard(cardType, -1, "")) return;
    if (GameObject* chars = CardChars.Get(); chars && chars->ActiveSelf()) chars->SetActive(false);
}

void LevelEditor::AddCardChar(const std::string& charInCard) {
    // The panel is toggled, so a picker that was open closes after the choice; a failed placement
    // leaves it open for another try.
    if (PlaceNewCard(CardType::CharacterCard, 1, charInCard)) ShowHideCardChar();
}

void LevelEditor::ShowHideCardChar() {
    if (GameObject* chars = CardChars.Get()) chars->SetActive(!chars->ActiveSelf());
}

void LevelEditor::ShowMoreSpecials() {
    GameObject* panel = MoreSpecials.Get();
    if (!panel) return;
    // A running animation is stopped first, so that opening and closing do not pull on the same
    // scale.
    Tween::Kill(panel);
    if (panel->ActiveSelf()) {
        ObjectRef ref = panel->Ref();
        // The panel is switched off only once it has shrunk, or the animation would not be seen.
        // The callback takes a reference because the panel may be gone by then.
        Tween::Scale(panel, Vec3{0, 0, 1}, 0.3f).OnComplete([ref] {
            if (GameObject* g = ref.Get()) g->SetActive(false);
        });
    } else {
        panel->SetActive(true);
        panel->SetLocalScale({0, 0, 1});
        Tween::Scale(panel, Vec3{1, 1, 1}, 0.3f);
    }
}

void LevelEditor::SaveNow() { SaveOk(); }

// True only when the file was written. For a level without a number it opens the save dialog and
// returns false, so PlayLevel and Analyze stop there and have to be started again after the save.
bool LevelEditor::SaveOk() {
    lh::CardBoard* b = CardBoard.Get();
    if (!b) return false;
    CalculateStarsScore();
    if (b->Level <= 0) {
        SaveAs();
        return false;
    }
    Show(btNext, true);
    Show(btSave, true);
    Show(btSaveAs, true);
    if (!b->Save()) {
        ShowMessage(Localization::Format("ed_notsaved", std::to_string(b->Level) + b->SubLevel));
        return false;
    }
    ShowMessage(SavedMessage(b->Level, b->SubLevel));
    return true;
}

void LevelEditor::SaveAs() {
    if (Dialog* d = formSave.Get()) Dialogs::ShowDialog(d);
}

void LevelEditor::SaveAsNumber(int level) {
    lh::CardBoard* b = CardBoard.Get();
    // Numbers outside 1 to kMaxEditorLevel are ignored without a message.
    if (!b || level < 1 || level > kMaxEditorLevel) return;
    // The question is about the round, not the whole level: saving round b as level 5 asks only if
    // 5b exists. Saving under the number already open does not ask.
    if (level != b->Level && EditorRoundExists(level, b->SubLevel) && formOverwrite) {
        // The board keeps its old number until the overwrite is confirmed, so closing the dialog
        // changes nothing on it.
        _pendingOverwrite = level;
        Dialogs::ShowDialog(formOverwrite.Get());
        return;
    }
    b->Level = level;
    SaveOk();
}

void LevelEditor::ConfirmOverwrite() {
    if (Dialog* d = formOverwrite.Get()) Dialogs::CloseDialog(d);
    lh::CardBoard* b = CardBoard.Get();
    if (!b || _pendingOverwrite < 1) return;
    b->Level = _pendingOverwrite;
    // Reset before saving, so a second confirmation finds no number and does nothing.
    _pendingOverwrite = 0;
    SaveOk();
}

void LevelEditor::Load() {
    Show(btNext, true);
    Show(btSave, true);
    Show(btSaveAs, true);
    if (Dialog* d = formLoad.Get()) Dialogs::ShowDialog(d);
}

void LevelEditor::Close() {
    if (Dialog* top = Dialogs::Top()) Dialogs::CloseDialog(top);
}

void LevelEditor::NextLevel() {
    lh::CardBoard* b = CardBoard.Get();
    // LoadLevel saves the current level first. When there is no next one, the button goes away
    // until a save or the load dialog shows it again.
    if (b && !LoadLevel(b->Level + 1)) Show(btNext, false);
}

void LevelEditor::PriorLevel() {
    lh::CardBoard* b = CardBoard.Get();
    if (b && !LoadLevel(b->Level - 1)) Show(btNext, false);
}

void LevelEditor::UnSelect() {
    lh::CardBoard* b = CardBoard.Get();
    // A card under the pointer or a held left Shift keeps the selection.
    if (!b || b->FocusedCard || Input::GetKey(Key::LeftShift)) return;
    if (SelectionArea* s = SelectionArea::instance) s->Clear();
}

void LevelEditor::PlayLevel() {
    if (!SaveOk()) return;
    lh::CardBoard* b = CardBoard.Get();
    lh::Player* p = CurrentPlayer();
    if (!b || !p) return;
    if (cbResetSaveGame && cbResetSaveGame->IsOn()) p->SaveData.SpecialCardsAlreadyFound.clear();
    p->SaveData.ActiveLevel = b->Level;
    // Start reads this number, so the editor opens the same level again after the test play.
    p->SaveData.ActiveLevelFileName = b->Level;
    CardBoard::TestingFromEditor = true;
    // Must be set before the scene changes: OnDestroy would otherwise clear the test flag that the
    // level scene is meant to see.
    _testPlaying = true;
    SceneFlow::Go(SceneNames::Level);
}

void LevelEditor::NextBackground() {
    // Wraps around within 1 to 10: after 10 comes 1, and PriorBackground goes from 1 to 10.
    if (lh::CardBoard* b = CardBoard.Get()) b->Background = b->Background + 1 > 10 ? 1 : b->Background + 1;
}

void LevelEditor::PriorBackground() {
    if (lh::CardBoard* b = CardBoard.Get()) b->Background = b->Background - 1 <= 0 ? 10 : b->Background - 1;
}

void LevelEditor::GridPlus() {
    float step = CtrlHeld() ? 5.0f : 1.0f;
    GridSize = {GridSize.x + step, GridSize.y + step};
    // Stored at each change and read back in Awake, so the step survives leaving the editor.
    Settings::SetInt("gridsize", static_cast<int>(GridSize.x));
}

void LevelEditor::GridMinus() {
    float step = CtrlHeld() ? 5.0f : 1.0f;
    // A step below 1 would make snapping divide by nothing.
    GridSize = {std::max(1.0f, GridSize.x - step), std::max(1.0f, GridSize.y - step)};
    Settings::SetInt("gridsize", static_cast<int>(GridSize.x));
}

void LevelEditor::ShowLogs() {
    if (Dialog* d = formLogs.Get()) Dialogs::ShowDialog(d);
}

void LevelEditor::ToggleKeyHelp() {
    if (GameObject* help = KeyHelp.Get()) help->SetActive(!help->ActiveSelf());
}

void LevelEditor::Analyze() {
    lh::CardBoard* b = CardBoard.Get();
    if (!b || !SaveOk()) return;
    // Only the number is handed over, so the analyzer sees the saved level; that is why the save
    // above has to succeed.
    if (RunAnalyzer) RunAnalyzer(b->Level);
}

void LevelEditor::ShowMessage(const std::string& text) {
    TextLabel* label = labelMessage.Get();
    if (!label) return;
    GameObject* o = label->Object();
    o->SetActive(true);
    label->Text = text;
    // A message may arrive while the last one is still shrinking. Stopping that animation and
    // restoring full scale gives the new one its whole time: 0.4 seconds still, then 0.5 seconds
    // shrinking.
    Tween::Kill(o);
    o->SetLocalScale({1, 1, 1});
    Tween::Scale(o, Vec3{0, 0, 1}, 0.5f).SetDelay(0.4f).SetEase(Ease::InBack);
    Debug::Log("editor: " + text);
}

// Loading, undoing and adding all create cards without the drag behaviour, so Update calls this
// each frame. The component test keeps a card from getting it twice.
void LevelEditor::EnsureCardBehaviours() {
    lh::CardBoard* b = CardBoard.Get();
    if (!b) return;
    for (auto* pile : {&b->Mesa, &b->Deck})
        for (Card* c : *pile)
            if (!c->Object()->GetComponent<CardDragGridEditor>()) c->Object()->AddComponent<CardDragGridEditor>();
}

void LevelEditor::Update() {
    lh::CardBoard* b = CardBoard.Get();
    if (!b) return;
    EnsureCardBehaviours();
    SetText(labelLevel, b->Level < 1 ? Localization::Get("ed_unsaved")
                                     : Localization::Format("levelnumber", std::to_string(b->Level) + b->SubLevel));
    // While a dialog is open, typing and clicking belong to it. The lines above still run, so the
    // title and new cards stay up to date.
    if (Dialogs::IsThereAnyVisible()) return;
    SelectionArea* sel = SelectionArea::instance;
    if (Input::GetKeyDown(Key::Escape) && sel) sel->Clear();
    if (Input::GetKeyDown(Key::Space))
        if (Card* c = b->FocusedCard.Get()) {
            // The snapshot comes before the flip, and the sprite is refreshed after it to show the
            // new face.
            Remember();
            c->Info->Flipped = !c->Info->Flipped;
            c->AdjustCardSprite();
        }
    Show(btPrior, b->Level > 1);
    RefreshCounters();
    KeyMap();
    // A press on the empty table (not on a card, not on the interface) clears the selection.
    if (Input::GetMouseButtonDown(0) && !b->FocusedCard) {
        // An object with a RectTransform is part of the interface; pressing a button must not drop
        // the selection that the button may act on.
        GameObject* hovered = Input::Hovered();
        if (!hovered || !hovered->GetComponent<RectTransform>()) UnSelect();
    }
    // With Shift held the mouse draws the selection rectangle, so a group is dragged only without
    // it. A selection of one card does not take this path.
    bool shift = Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift);
    if (Input::GetMouseButton(0) && !shift && b->DraggingCard() && sel && sel->Cards().size() > 1)
        sel->MoveTo(Input::PointerWorld());
    RubberBand();
    DepthKeys();
}

// Has no check of its own for the board and relies on Update having made it, as KeyMap and
// DepthKeys do.
void LevelEditor::RefreshCounters() {
    lh::CardBoard* b = CardBoard.Get();
    SetText(TotalCardsDeck, std::to_string(b->Deck.size()));
    SetText(TotalCardsMesa, std::to_string(b->Mesa.size()));
    SetText(SelectionLabel, std::to_string(SelectionArea::instance ? SelectionArea::instance->Cards().size() : 0));
}

void LevelEditor::KeyMap() {
    lh::CardBoard* b = CardBoard.Get();
    SelectionArea* s = SelectionArea::instance;
    if (!s) return;
    if (Input::GetKeyDown(Key::U) || (CtrlHeld() && Input::GetKeyDown(Key::Z))) {
        UndoLast();
        // Undo has just emptied the selection and replaced the cards, so no other key is handled
        // in this frame.
        return;
    }
    if (Input::GetKeyDown(Key::F1)) ToggleKeyHelp();
    bool selection = !s->Cards().empty();
    // Only table cards take obstacles and turns; a stock card under the pointer is left alone.
    Card* focused = b->FocusedCard.Get();
    if (focused && focused->CardPosition() != CardPosition::Table) focused = nullptr;
    if (!selection && !focused) return;
    // A selection wins over the card under the pointer. The actions then get null and work on the
    // selection; otherwise they get the one focused card.
    Card* one = selection ? nullptr : focused;
    // In the order the keys are tested; a selection key does nothing without a selection.
    struct Binding {
        Key key;
        bool selectionOnly;
        void (*act)(SelectionArea&, Card*);
    };
    // The lambdas capture nothing and so convert to plain function pointers, which lets the table
    // be a constant. Entries marked true ignore their card argument.
    static constexpr Binding bindings[] = {
        {Key::RightArrow, true, [](SelectionArea& a, Card*) { a.MoveRight(); }},
        {Key::LeftArrow, true, [](SelectionArea& a, Card*) { a.MoveLeft(); }},
        {Key::UpArrow, true, [](SelectionArea& a, Card*) { a.MoveUp(); }},
        {Key::DownArrow, true, [](SelectionArea& a, Card*) { a.MoveDown(); }},
        {Key::X, true, [](SelectionArea& a, Card*) { a.FlipX(); }},
        {Key::Y, true, [](SelectionArea& a, Card*) { a.FlipY(); }},
        {Key::D, true, [](SelectionArea& a, Card*) { a.Duplicate(); }},
        {Key::C, true, [](SelectionArea& a, Card*) { a.ChangeFixedCard(); }},
        {Key::Delete, true, [](SelectionArea& a, Card*) { a.ModeBackToDeck(); }},
        {Key::W, false, [](SelectionArea& a, Card* c) { a.ChangeZDown(c); }},
        {Key::Q, false, [](SelectionArea& a, Card* c) { a.ChangeZUp(c); }},
        {Key::A, false, [](SelectionArea& a, Card* c) { a.RotateLeft(c); }},
        {Key::S, false, [](SelectionArea& a, Card* c) { a.RotateRight(c); }},
        {Key::I, false, [](SelectionArea& a, Card* c) { a.ChangeWater(c); }},
        {Key::R, false, [](SelectionArea& a, Card* c) { a.ChangeRock(c); }},
        {Key::F, false, [](SelectionArea& a, Card* c) { a.ChangeFire(c); }},
        {Key::Z, true, [](SelectionArea& a, Card*) { a.InvertZ(); }},
        {Key::P, true, [](SelectionArea& a, Card*) { a.RandomPos(); }},
        {Key::O, true, [](SelectionArea& a, Card*) { a.RandomRotation(); }},
        {Key::T, true, [](SelectionArea& a, Card*) { a.AlignTop(); }},
        {Key::K, true, [](SelectionArea& a, Card*) { a.AlignLeft(); }},
        {Key::L, false, [](SelectionArea& a, Card* c) { a.ChangeLocked(c); }},
        {Key::B, false, [](SelectionArea& a, Card* c) { a.ChangeRoot(c); }},
    };
    // There is no break: several keys pressed in one frame all act, in table order. The Ctrl+Z
    // test is needed although undo returned earlier, because in the frames after the press
    // CheckKey would still report the held keys and reverse the depths again and again.
    for (const Binding& k : bindings) {
        if (k.selectionOnly && !selection) continue;
        // Ctrl+Z is the undo, not the depth reversal.
        if (k.key == Key::Z && CtrlHeld()) continue;
        if (CheckKey(k.key)) k.act(*s, one);
    }
}

// Draws the selection rectangle while Shift and the left button are held. SelectionRect keeps the
// corner where the drag began in x and y and the size in w and h; x = -1 means that no drag is
// running.
void LevelEditor::RubberBand() {
    GameObject* band = Selection.Get();
    if (!band) return;
    bool shift = Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift);
    auto* area = band->GetComponent<BoxCollider2D>();
    GameObject* frame = band->FindChild("Frame");
    if (Input::GetMouseButton(0) && shift) {
        Vec3 p = Input::PointerWorld();
        if (Approximately(SelectionRect.x, -1.0f)) {
            SelectionRect = {p.x, p.y, -1, -1};
            if (SelectionArea* s = SelectionArea::instance) s->Clear();
        } else {
            SelectionRect.w = std::fabs(p.x - SelectionRect.x);
            SelectionRect.h = std::fabs(p.y - SelectionRect.y);
        }
        // The first frame still has the size -1, which becomes 0 here.
        float w = std::max(SelectionRect.w, 0.0f), h = std::max(SelectionRect.h, 0.0f);
        // The size has lost the direction of the drag, so the pointer is compared with the start
        // again. From (100, 100) to (40, 160) the size is 60 by 60, left is 100 - 60 = 40 and top
        // is 100 + 60 = 160, as y grows upwards.
        float left = p.x < SelectionRect.x ? SelectionRect.x - w : SelectionRect.x;
        float top = p.y > SelectionRect.y ? SelectionRect.y + h : SelectionRect.y;
        band->SetPosition({left, top, 0});
        if (frame) {
            frame->SetActive(true);
            // The band sits at the top left corner and its picture is centred, so the frame moves
            // half the width right and half the height down. The collider below gets the same
            // offset.
            frame->SetLocalPosition({w / 2, -h / 2, 0});
            if (auto* picture = frame->GetComponent<SpriteRenderer>()) picture->Size = {w, h};
        }
        if (area) {
            // At least 1 by 1, so the collider is never empty, even before the pointer has moved.
            area->Size = {std::max(w, 1.0f), std::max(h, 1.0f)};
            area->Offset = {w / 2, -h / 2};
            area->SetEnabled(true);
        }
        return;
    }
    // The rectangle goes first, so the overlaps its trigger ends leave the selection alone.
    SelectionRect = {-1, -1, -1, -1};
    if (frame) frame->SetActive(false);
    if (area && area->Enabled()) area->SetEnabled(false);
}

void LevelEditor::DepthKeys() {
    lh::CardBoard* b = CardBoard.Get();
    static constexpr Key digits[] = {Key::Alpha1, Key::Alpha2, Key::Alpha3, Key::Alpha4, Key::Alpha5,
                                     Key::Alpha6, Key::Alpha7, Key::Alpha8, Key::Alpha9};
    for (int d = 0; d < 9; ++d) {
        // Acts on release, so holding a digit changes the depth once.
        if (!Input::GetKeyUp(digits[d])) continue;
        // A dragged card goes before the one under the pointer.
        Card* c = b->DraggingCard() ? b->DraggingCard() : b->FocusedCard.Get();
        if (!c) return;
        Remember();
        Vec3 p = c->Object()->LocalPosition();
        // Digit 1 gives depth -1 and digit 9 gives -9; x and y stay as they are.
        c->Object()->SetLocalPosition({p.x, p.y, static_cast<float>(-(d + 1))});
    }
}

void LevelEditor::FixedUpdate() {
    lh::CardBoard* b = CardBoard.Get();
    if (!b) return;
    int rocks = 0, hammers = 0, locks = 0, keys = 0, fires = 0, waters = 0, coins = 0;
    // Only the table is counted, so a hammer or key in the stock does not balance an obstacle.
    // Each comparison adds 0 or 1, and a rock counts once in either of its two forms.
    for (Card* c : b->Mesa) {
        const std::string& o = c->Obstacle();
        rocks += o == "rock_1" || o == "rock_2";
        locks += o == "lock";
        fires += o == "fire";
        waters += o == "water";
        hammers += c->Info->CardType == CardType::Hammer;
        keys += c->Info->CardType == CardType::Key;
        coins += c->Info->CardType == CardType::CoinCard;
    }
    auto balance = [](const Handle<TextLabel>& label, const char* name, int a, int b2) {
        if (TextLabel* l = label.Get()) {
            l->Text = Localization::Get(name) + " " + std::to_string(a) + "/" + std::to_string(b2);
            l->Color = BalanceColor(a, b2);
        }
    };
    balance(labelRock, "ed_rock", rocks, hammers);
    balance(labelLock, "ed_lock", locks, keys);
    balance(labelFire, "ed_fire", fires, waters);
    RefreshDetails();
    SetText(labelGridSize, std::to_string(static_cast<int>(GridSize.x)) + " x " + std::to_string(static_cast<int>(GridSize.y)));
    SetText(labelBackground, std::to_string(b->Background));
    SetText(labelBonusCoin, std::to_string(coins));
    RefreshBackground();
    // Four times a second is plenty for a warning that follows the designer's hand.
    if (--_markCountdown <= 0) {
        _markCountdown = 12;
        MarkStuckCards();
    }
    if (Input::GetKeyDown(Key::H) && !Dialogs::IsThereAnyVisible()) {
        BarsVisible = !BarsVisible;
        // Hiding sends the left bar 180 to the left and the right bar 180 to the right; showing
        // reverses both directions.
        float dir = BarsVisible ? 1.0f : -1.0f;
        if (GameObject* l = LeftBar.Get()) Tween::LocalMoveX(l, l->LocalPosition().x + 180 * dir, 1.0f).SetEase(Ease::InOutSine);
        if (GameObject* r = RightBar.Get()) Tween::LocalMoveX(r, r->LocalPosition().x - 180 * dir, 1.0f).SetEase(Ease::InOutSine);
    }
}

void LevelEditor::MarkStuckCards() {
    lh::CardBoard* b = CardBoard.Get();
    TableState table = CaptureTable(*b);
    // Entry i belongs to table.Table[i], so both must come from the same capture.
    std::vector<bool> stuck = CardsNeverFreed(table);
    for (size_t i = 0; i < table.Table.size(); ++i) {
        GameObject* card = table.Table[i].Actor->Object();
        GameObject* mark = card->FindChild("StuckMark");
        // The mark is created the first time a card is found stuck and after that only switched on
        // and off, so a card has at most one and cards that were never stuck have none.
        if (stuck[i] && !mark) {
            mark = card->GetWorld().CreateObject("StuckMark", card);
            mark->SetLocalPosition({44, 68, -0.02f});
            auto* picture = mark->AddComponent<SpriteRenderer>("editor_warning");
            picture->Size = {40, 40};
        }
        if (mark) mark->SetActive(stuck[i]);
    }
}

void LevelEditor::RefreshBackground() {
    lh::CardBoard* b = CardBoard.Get();
    GameObject* holder = b->BackgroundParent.Get();
    if (!holder) return;
    bool show = ShowBackground && ShowBackground->IsOn();
    std::string wanted = "bk" + std::to_string(std::clamp(b->Background, 1, 10));
    GameObject* shown = holder->Children().empty() ? nullptr : holder->Children().front();
    // This runs at each fixed step, so the common case must end here; without the test the
    // background would be destroyed and built again each time.
    if (show && shown && shown->Name == wanted) return;
    // Walks over a copy of the list, since destroying a child may change the original during the
    // loop.
    for (GameObject* child : std::vector<GameObject*>(holder->Children())) child->GetWorld().Destroy(child);
    if (!show) return;
    // The new object takes the wanted name because the test above recognises the current
    // background by it.
    if (GameObject* bk = Templates::Instantiate(TemplateNames::Background(std::clamp(b->Background, 1, 10)), holder))
        bk->Name = wanted;
}

}  // namespace lh
