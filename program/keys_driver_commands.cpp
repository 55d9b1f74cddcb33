/*
 * Tells a driver script where the keyboard focus is. An open dialog takes precedence over the
 * table; otherwise the table's focus record is translated into a pile and index for a card, or an
 * object path for a button.
 */
#include "program/keys_driver_commands.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/dialogs.h"
#include "core/card.h"
#include "core/card_board.h"
#include "engine/driver/driver.h"
#include "engine/ui/ui_widgets.h"
#include "level/table_keys.h"

namespace lh {

namespace {
// Scripts see these strings in the reply, so changing one changes the command's output. A position
// outside the four cases falls back to "Mesa".
const char* PileName(CardPosition p) {
    switch (p) {
        case CardPosition::Deck: return "Deck";
        case CardPosition::Table: return "Mesa";
        case CardPosition::DeckActive: return "DeckVirado";
        case CardPosition::DeckPowerUps: return "DeckPowerUps";
    }
    return "Mesa";
}

// The index counts from the front of the pile, so the third card has index 2. A card that is not
// in the pile of its own position gives null.
nlohmann::ordered_json CardPlace(CardBoard& board, Card* c) {
    auto& pile = board.Pile(c->CardPosition());
    auto it = std::find(pile.begin(), pile.end(), c);
    if (it == pile.end()) return nullptr;
    return {{"pile", PileName(c->CardPosition())}, {"index", it - pile.begin()}};
}
}  // namespace

void RegisterKeysDriverCommands() {
    using ojson = nlohmann::ordered_json;
    Driver::Register("focus", {}, [](World&, const nlohmann::json&, ojson& out) {
        // Set first so that the early returns below still leave a "focus" entry in the reply.
        out["focus"] = nullptr;
        // In a dialog the keyboard focus is the dialog's button.
        if (Dialogs::IsThereAnyVisible()) {
            if (Selectable* s = Selectable::Focused(); s && s->Object()->ActiveInHierarchy())
                out["focus"] = {{"path", s->Object()->Path()}};
            return;
        }
        TableKeys* keys = TableKeys::instance;
        CardBoard* board = CardBoard::instance;
        if (!keys || !board) return;
        // A focused card wins over the stock, and the stock over a button. The stock is reported
        // as the last card of Deck, or as an object path when the deck is empty.
        const TableFocus& f = keys->Focus();
        if (Card* c = f.Card.Get())
            out["focus"] = CardPlace(*board, c);
        else if (f.Stock && !board->Deck.empty())
            out["focus"] = CardPlace(*board, board->Deck.back());
        else if (f.Stock)
            out["focus"] = {{"path", board->DeckParent.Get() ? board->DeckParent.Get()->Path() : std::string("Deck")}};
        else if (Button* b = f.Button.Get())
            out["focus"] = {{"path", b->Object()->Path()}};
    });
}

}  // namespace lh
