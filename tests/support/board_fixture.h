#pragma once
// A board in a running application for card table tests: the controller as the table's host, a
// board at the origin, the card template, the test level files, a seeded generator and no input block.
#include <string>

#include "core/card.h"
#include "core/card_board.h"
#include "core/card_template.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/scene_args.h"
#include "engine/scene/time.h"
#include "level/table_host.h"
#include "support/app_fixture.h"

namespace lh::test {

struct BoardFixture : AppFixture {
    CardBoard* board = nullptr;
    std::string previousResources;

    void SetUp() override {
        AppFixture::SetUp();
        previousResources = Files::ResourceDir();
        Files::SetResourceDir(std::string(LH_SOURCE_DIR) + "/tests/fixtures");
        Debug::SetEchoToStderr(false);
        Random::Seed(42);
        InstallControllerTableHost();
        RegisterCardTemplate();
        GameObject* o = world->CreateObject("CardBoard");
        board = o->AddComponent<CardBoard>();
        world->Frame(1.0f / 60);
        main->BlockedUITickCount = 0;
        Sound::ClearHistory();
    }
    void TearDown() override {
        Files::SetResourceDir(previousResources);
        SceneArgs::Clear();
        AppFixture::TearDown();
    }

    Card* Table(int rank, Vec3 at, bool faceUp = true, Naipe suit = Naipe::Club, const std::string& obstacle = "") {
        Card* c = board->AddCard(CardPosition::Table, CardType::Card, rank, suit, faceUp, obstacle, false, "");
        c->Object()->SetLocalPosition(at);
        return c;
    }
    Card* Stock(int rank, Naipe suit = Naipe::Spade) {
        Card* c = board->AddCard(CardPosition::Deck, CardType::Card, rank, suit, false, "", false, "");
        board->AlignCardsDeck(false);
        return c;
    }
    // A card straight onto the face-up pile, as a stock turn would put it there.
    Card* FaceUp(int rank, CardType type = CardType::Card) {
        Card* c = board->AddCard(CardPosition::Deck, type, rank, Naipe::Heart, false, "", false, "");
        c->FlipToDeckVirado();
        return c;
    }
    // Lets the trigger areas report (a few fixed steps).
    void Step(float seconds = 0.05f) {
        world->Advance(seconds);
        main->BlockedUITickCount = 0;
    }
    void Settle() {
        board->Playing = true;
        board->PlayingTickCount = kPlaySettledSeconds;
    }
};

}  // namespace lh::test
