// The board's side of the editor's files: saving the round being edited with the level's
// configuration, and laying a preset.
#include <algorithm>

#include "core/card.h"
#include "core/card_board.h"
#include "core/editor_level_files.h"
#include "engine/base/log.h"

namespace lh {

CardBoardSave CardBoard::GetSaveData() {
    CardBoardSave save;
    save.Background = Background;
    auto capture = [](const std::vector<Card*>& pile, std::vector<std::shared_ptr<CardSave>>& into) {
        for (Card* c : pile) {
            c->Info->Position = c->Object()->LocalPosition();
            c->Info->Rotation = c->Object()->LocalEulerAngles();
            into.push_back(c->Info);
        }
    };
    capture(Deck, save.Deck);
    capture(Mesa, save.Mesa);
    capture(DeckVirado, save.DeckVirado);
    return save;
}

bool CardBoard::Save() {
    if (Config.Level == -1) Config.Level = Level;
    if (Config.Level != Level) {
        // Saved under another number: the objectives and thresholds go with it, the card counts
        // of the old number's rounds do not.
        Config.Level = Level;
        Config.Levels.clear();
    }
    std::string key = std::to_string(Level) + SubLevel;
    CardBoardInfo& info = Config.GetLevel(key);
    info.Level = key;
    info.Cards = static_cast<int>(
        std::count_if(Mesa.begin(), Mesa.end(), [](Card* c) { return c->Info->CardType == CardType::Card; }));
    Config.TotalCards = 0;
    for (const CardBoardInfo& round : Config.Levels) Config.TotalCards += round.Cards;
    if (!WriteEditorRound(Config, Level, SubLevel, GetSaveData())) return false;
    if (OnLevelSaved) OnLevelSaved();
    return true;
}

bool CardBoard::LoadPreset(int preset) {
    std::optional<CardBoardSave> layout = ReadPreset(preset);
    if (!layout) return false;
    std::vector<Card*> selected;
    for (Card* c : Mesa)
        if (c->InEditorSelection) selected.push_back(c);
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) (*it)->MoveBackToDeck();
    for (const auto& record : layout->Mesa) {
        if (Deck.empty()) break;
        if (!record) continue;
        Card* c = Deck.back();
        c->SetCardPosition(CardPosition::Table);
        c->Object()->SetLocalPosition(record->Position);
        c->Object()->SetLocalEulerAngles(record->Rotation);
        c->InEditorSelection = true;
    }
    return true;
}

}  // namespace lh
