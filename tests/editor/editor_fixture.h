#pragma once
// The editor scene open on a fresh data folder, with helpers that lay cards as a designer would.
#include <string>

#include "core/card.h"
#include "core/card_board.h"
#include "editor/level_editor.h"
#include "editor/selection_area.h"
#include "engine/base/log.h"
#include "support/game_fixture.h"

namespace lh::test {

struct EditorFixture : GameFixture {
    LevelEditor* editor = nullptr;
    CardBoard* board = nullptr;
    SelectionArea* selection = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        Debug::SetEchoToStderr(false);
        OpenEditor();
    }
    void TearDown() override {
        CardBoard::TestingFromEditor = false;
        GameFixture::TearDown();
    }
    void OpenEditor() {
        world->LoadSceneNow("editor");
        world->Advance(0.1f);
        editor = LevelEditor::instance;
        board = CardBoard::instance;
        selection = SelectionArea::instance;
        ASSERT_TRUE(editor && board && selection);
    }
    // The top stock card onto the table at a place, as a press and a drag would put it.
    Card* Take(Vec3 at, bool faceUp = true) {
        Card* c = board->Deck.back();
        c->SetCardPosition(CardPosition::Table);
        c->Object()->SetLocalPosition(at);
        c->Info->Flipped = faceUp;
        c->AdjustCardSprite();
        return c;
    }
    void Select(std::initializer_list<Card*> cards) {
        selection->Clear();
        for (Card* c : cards) selection->Add(c);
    }
    void Step(float seconds = 0.1f) { world->Advance(seconds); }
    GameObject* Canvas(const std::string& path) {
        return world->Find("Canvas/" + path);
    }
};

}  // namespace lh::test
