// The editor's objectives and score panel: what a level asks of the player and the scores of its
// three stars, set by hand or computed from the card total when the level is saved.
#include <optional>
#include "engine/base/localization.h"
#include <string>

#include "app/dialogs.h"
#include "core/card_board.h"
#include "editor/level_editor.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_widgets.h"

namespace lh {

namespace {
// The sequence buttons' numbers ("2p", "19m"); there are no 11 and 18, and 12 to 15 run through the
// "No" suits backwards.
std::optional<CardRun> RunOfButton(const std::string& item) {
    // A usable name needs at least one digit and the closing letter.
    if (item.size() < 2) return std::nullopt;
    // The last letter is dropped unread, so "2p" and "2m" both look up "2". Whether the count goes
    // up or down depends on which method the caller picked, not on the letter.
    std::string number = item.substr(0, item.size() - 1);
    static const std::pair<const char*, CardRun> table[] = {
        {"2", CardRun::CardsInARow},          {"3", CardRun::CardsInARowAscending},
        {"4", CardRun::CardsInARowDescending}, {"5", CardRun::ClubsInaRow},
        {"6", CardRun::HeartsInaRow},          {"7", CardRun::SpadesInaRow},
        {"8", CardRun::DiamondsInaRow},        {"9", CardRun::RedCardsInaRow},
        {"10", CardRun::BlackCardsInaRow},     {"12", CardRun::NoDiamondsInaRow},
        {"13", CardRun::NoSpadesInaRow},       {"14", CardRun::NoHeartsInaRow},
        {"15", CardRun::NoClubsInaRow},        {"16", CardRun::NoFacedCardsInaRow},
        {"17", CardRun::FacedCardsInaRow},     {"19", CardRun::AlterningColorsInaRow},
    };
    for (const auto& [name, run] : table)
        if (number == name) return run;
    // A number missing from the table gives no run, and the two callers then change nothing.
    return std::nullopt;
}
}  // namespace

void LevelEditor::ShowDetails() {
    if (Dialog* d = PanelDetails.Get()) Dialogs::ShowDialog(d);
}

void LevelEditor::HideDetails() {
    if (Dialog* d = PanelDetails.Get()) Dialogs::CloseDialog(d);
}

// Copies the board's settings into the toggles, the opposite direction to RefreshDetails. After
// the config has been replaced this has to run first, or RefreshDetails would write the old toggle
// states over the new settings. The toggles are set without notifying, so showing a value doesn't
// count as a click.
void LevelEditor::UpdateDetails() {
    lh::CardBoard* b = CardBoard.Get();
    if (!b) return;
    if (Toggle* t = NoErrors.Get()) t->SetIsOnWithoutNotify(b->Config.Tasks.NoErrors);
    if (Toggle* t = AutoCalculateOnSave.Get()) t->SetIsOnWithoutNotify(b->Config.CanCalculateScore);
    if (Toggle* t = PerfectHand.Get()) t->SetIsOnWithoutNotify(b->Config.Tasks.ClearAllCards);
    if (TextLabel* l = labelDetailsTitle.Get())
        l->Text = Localization::Format("ed_details_level", b->Level);
}

// The toggles are the source for the three flags and the config is the source for the numbers:
// flags are read in, then counts and scores are written out to the labels.
void LevelEditor::RefreshDetails() {
    lh::CardBoard* b = CardBoard.Get();
    if (!b) return;
    CardBoardConfig& c = b->Config;
    if (Toggle* t = NoErrors.Get()) c.Tasks.NoErrors = t->IsOn();
    if (Toggle* t = AutoCalculateOnSave.Get()) c.CanCalculateScore = t->IsOn();
    if (Toggle* t = PerfectHand.Get()) c.Tasks.ClearAllCards = t->IsOn();
    auto set = [](const Handle<TextLabel>& label, const std::string& text) {
        if (TextLabel* l = label.Get()) l->Text = text;
    };
    set(labelTotalCards, Localization::Format("ed_totalcards", c.TotalCards));
    set(labelScore1Star, std::to_string(c.Score1Star));
    set(labelScore2Star, std::to_string(c.Score2Star));
    set(labelScore3Star, std::to_string(c.Score3Star));
    set(labelMinScore, std::to_string(c.Tasks.MinScore));
    // RunLabels is empty until the panel is built, so both sizes bound the loop. Slot i belongs to
    // kCardRuns[i], not to the i-th row on screen.
    for (size_t i = 0; i < RunLabels.size() && i < kCardRuns.size(); ++i)
        set(RunLabels[i], std::to_string(c.Tasks[kCardRuns[i].Kind]));
}

void LevelEditor::CalculateStarsScore() {
    lh::CardBoard* b = CardBoard.Get();
    if (!b || !b->Config.CanCalculateScore) return;
    CardBoardConfig& c = b->Config;
    // With 40 cards the thresholds are 4000, 4800 and 5400. The casts cut off any fraction.
    c.Score1Star = c.TotalCards * 100;
    c.Score2Star = static_cast<int>(static_cast<double>(c.TotalCards) * 100.0 * 1.2);
    c.Score3Star = static_cast<int>(static_cast<double>(c.TotalCards) * 100.0 * 1.35);
}

// Control is tested first, so it wins when Shift is held too.
int LevelEditor::SomaQuanto() const {
    if (Input::GetKey(Key::LeftControl)) return 1000;
    if (Input::GetKey(Key::LeftShift)) return 10;
    return 100;
}

namespace {
// Shared body of the six star buttons: the member pointer picks the threshold and sign is 1 or -1.
// Automatic scoring is switched off as well, otherwise the next CalculateStarsScore would replace
// the value set by hand.
void HandSet(LevelEditor& e, int lh::CardBoardConfig::*score, int sign) {
    lh::CardBoard* b = e.CardBoard.Get();
    if (!b) return;
    b->Config.*score += sign * e.SomaQuanto();
    b->Config.CanCalculateScore = false;
    // The toggle has to follow the flag, because RefreshDetails copies the toggle back into the
    // config and would turn automatic scoring on again.
    if (Toggle* t = e.AutoCalculateOnSave.Get()) t->SetIsOnWithoutNotify(false);
}
}  // namespace

void LevelEditor::Plus1Star() { HandSet(*this, &CardBoardConfig::Score1Star, 1); }
void LevelEditor::Minus1Star() { HandSet(*this, &CardBoardConfig::Score1Star, -1); }
void LevelEditor::Plus2Star() { HandSet(*this, &CardBoardConfig::Score2Star, 1); }
void LevelEditor::Minus2Star() { HandSet(*this, &CardBoardConfig::Score2Star, -1); }
void LevelEditor::Plus3Star() { HandSet(*this, &CardBoardConfig::Score3Star, 1); }
void LevelEditor::Minus3Star() { HandSet(*this, &CardBoardConfig::Score3Star, -1); }

// The minimum score isn't among the values CalculateStarsScore writes, so changing it leaves
// automatic scoring as it was.
void LevelEditor::PlusMinScore() {
    if (lh::CardBoard* b = CardBoard.Get()) b->Config.Tasks.MinScore += SomaQuanto();
}
void LevelEditor::MinusMinScore() {
    if (lh::CardBoard* b = CardBoard.Get()) b->Config.Tasks.MinScore -= SomaQuanto();
}

void LevelEditor::PlusMinCardSequence(const std::string& item) {
    lh::CardBoard* b = CardBoard.Get();
    // Needs both a board and a known button name. Runs go up by one whatever modifier key is held.
    if (std::optional<CardRun> run = RunOfButton(item); b && run) b->Config.Tasks[*run] += 1;
}
void LevelEditor::MinusMinCardSequence(const std::string& item) {
    lh::CardBoard* b = CardBoard.Get();
    if (std::optional<CardRun> run = RunOfButton(item); b && run) b->Config.Tasks[*run] -= 1;
}

}  // namespace lh
