/*
 * Puts the same board questions to two installed hosts in turn: a default-constructed
 * CardTableHost and the one ControllerTableHost returns. Both passes share one profile, board and
 * dialog, so a differing answer comes from the host alone. The modal list, the blocked-input clock
 * and the booster list are cleared around their use, and the table is emptied before the next
 * pass.
 */
#include "core/card_table_host.h"

#include <gtest/gtest.h>

#include "app/dialogs.h"
#include "core/card_art.h"
#include "engine/gfx/sprite.h"
#include "level/table_host.h"
#include "support/board_fixture.h"

namespace lh {
namespace {

using CardTableHostTest = test::BoardFixture;

// The same table asked the same questions, once on its own and once inside the game.
TEST_F(CardTableHostTest, ABareTableUsesTheDefaultsAndTheGameAnswersFromTheController) {
    struct Case {
        const char* Name;
        bool Controller;
        const char* Back;
        bool ClickableUnderADialog;
        bool Blocked;
        int KingCharacter;
        bool FirstLevel;
        size_t CarriedBoosters;
    };
    const Case cases[] = {
        {"bare table", false, "backcard01", true, false, 21, false, 0},
        {"game", true, "backcard04", false, true, 77, true, 1},
    };
    main->Config.UseOnlyEditorPlayer = true;
    main->EditorPlayer = std::make_shared<Player>("Tester");
    PlayerSaveData& profile = main->EditorPlayer->SaveData;
    // Character 77 for rank 13 lives in the profile, which the bare table does not consult: it
    // answers 21.
    profile.CardCharConfig.SetCardChar(13, 77);
    profile.ActiveLevel = 1;
    main->SaveData.CardDeck = 9;  // out of range: the last design shows
    board->Level = 5;
    GameObject* dialogObject = world->CreateObject("dialog");
    Dialog* dialog = dialogObject->AddComponent<Dialog>();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CardTableHost::Install(c.Controller ? ControllerTableHost() : CardTableHost{});
        Card* card = Table(5, {0, 0, -1});
        Card::UpdateGraphics();
        EXPECT_EQ(card->BackSprite->Sprite, c.Back);

        Dialogs::Modals().push_back(dialog);
        EXPECT_EQ(card->CanClickCardNow(), c.ClickableUnderADialog);
        Dialogs::Modals().clear();

        main->BlockedUITickCount = 0;
        // A block of 2 takes hold only through the game's host; on the bare table the card stays
        // clickable.
        CardBoard::BlockInput(2);
        EXPECT_EQ(CardBoard::InputBlocked(), c.Blocked);
        EXPECT_EQ(card->CanClickCardNow(), !c.Blocked);
        main->BlockedUITickCount = 0;

        EXPECT_EQ(CardArt::GetCardChar(13), c.KingCharacter);
        EXPECT_EQ(board->IsFirstLevel(), c.FirstLevel);

        // Starts the count from nothing, so the size below is what SavePowerUps carried over:
        // none, then the one joker.
        profile.PowerUps.clear();
        board->AddCard(CardPosition::DeckPowerUps, CardType::Joker, -1, Naipe::Club, true, "", false, "");
        board->SavePowerUps();
        EXPECT_EQ(profile.PowerUps.size(), c.CarriedBoosters);
        board->RemoveAllCards(true);
    }
}

}  // namespace
}  // namespace lh
