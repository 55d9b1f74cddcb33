// The click rules of a card: who may click it, what a press does (keys and hammers first), the
// stock click and the table play.
#include "core/card.h"

#include "core/card_board.h"
#include "core/card_effects.h"
#include "core/card_parts.h"
#include "core/card_rules.h"
#include "core/card_table_host.h"
#include "engine/audio/sound.h"
#include "engine/base/log.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/tween.h"

namespace lh {

using namespace card_parts;

// A press passes the click gate, then the editor's pick-up, then an uncovered hammer or key acting
// by itself, and anything left falls through to Click. A covered hammer or key also gets there,
// and Click ignores it.
void Card::PointerDown() {
    if (!CanClickCardNow()) return;
    CardBoard* b = Board();
    if (!b) return;
    if (b->EditorMode && !b->DraggingCard()) {
        PickUpInEditor();
        return;
    }
    // Gathers the uncovered table cards that pass the test; how many there are decides whether the
    // tool acts at once, is used up or waits for a pick.
    auto candidates = [&](auto wanted) {
        std::vector<Card*> out;
        for (Card* c : b->Mesa)
            if (c != this && wanted(*c) && !c->HasCardOnTop) out.push_back(c);
        return out;
    };
    if (!HasCardOnTop && Info->CardType == CardType::Hammer) {
        auto rock = [](const Card& c) { return c.HasRockObstacle(); };
        auto found = candidates(rock);
        if (found.size() == 1) {
            b->SetCanUseUndowNow(false);
            CardEffects::Current().UseHammer(Object()->Position(), *found[0]);
            Kill();
        } else if (found.empty()) {
            // Covered rocks are not in the list, so a table whose rocks are all covered ends here
            // too.
            ScaleDownAndKill();
        } else {
            // The player picks the rock: every rock card shakes, covered ones too.
            b->UsingHammer = this;
            b->KeyOrHammerTargets.clear();
            // With one free rock and three covered the hammer has already gone to the free one;
            // with two free and three covered all five are marked here.
            for (Card* c : b->Mesa)
                if (c != this && rock(*c)) b->KeyOrHammerTargets.push_back(c);
            Show(SpecialCardSprite, false);
        }
        return;
    }
    // The key follows the hammer's three cases, except that with no free lock it pays out gold
    // before it goes.
    if (!HasCardOnTop && Info->CardType == CardType::Key) {
        auto lock = [](const Card& c) { return c.Info->IsLockedNeedKey(); };
        auto found = candidates(lock);
        if (found.size() == 1) {
            b->SetCanUseUndowNow(false);
            CardEffects::Current().Unlock(Object()->Position(), *found[0]);
            Kill();
        } else if (found.empty()) {
            CardTableHost::Current().SpawnGold(50, Object()->Position());
            ScaleDownAndKill();
        } else {
            b->UsingKey = this;
            b->KeyOrHammerTargets.clear();
            for (Card* c : b->Mesa)
                if (c != this && lock(*c)) b->KeyOrHammerTargets.push_back(c);
            Show(SpecialCardSprite, false);
        }
        return;
    }
    Click();
}

// The order sets the priority: blocked input stops everything, while a card on the main canvas
// layer or in the editor is let through before open windows and the board's own switch are asked.
bool Card::CanClickCardNow() const {
    if (CardBoard::InputBlocked()) return false;
    if (Object()->Layer == kCanvasMainLayer) return true;
    CardBoard* b = Board();
    if (b && b->EditorMode) return true;
    if (CardTableHost::Current().IsThereAnyVisible()) return false;
    return b ? b->CanClickOnCardNow : true;
}

void Card::Click() {
    CardBoard* b = Board();
    if (!b || b->EditorMode || CardBoard::InputBlocked()) return;
    if (Info->CardType == CardType::Hammer || Info->CardType == CardType::Key) return;
    // A key or hammer from the bar reaches covered locks and rocks too.
    if (b->BoosterPick != CardType::Card && b->IsBoosterTarget(this)) {
        CardTableHost::Current().BoosterTargetPicked(*this);
        return;
    }
    // Tested before the lock, so a covered locked card neither shakes nor sounds.
    if (CheckHasCardsOnTop()) return;
    if (Info->IsLockedNeedKey()) {
        // A second click during the shake starts no new one but still plays the sound. The click
        // then goes on, so the special cards, sword and wand get their turn at a locked card.
        if (SpriteRenderer* o = ObstacleSprite.Get(); o && !Tween::IsTweening(o->Object()))
            Tween::ShakeRotation(o->Object(), 0.3f, {0, 0, 5}, 10, 90, true);
        Sound::Play("sfx_locked");
    }
    if (CheckSpecialCards()) return;
    if (_cardPosition == lh::CardPosition::Table && (CheckCardMesa_UseJusticeSword() || CheckCardMesa_UsingMagicWand()))
        return;
    // Comes after the sword and wand, which may therefore take a card whose obstacle keeps it from
    // combining.
    if (!PodeCombinar()) return;
    // Each of the two checks returns at once unless the card lies in its own pile.
    CheckCardDeck();
    CheckCardOnTable();
}

// The lh:: prefix is needed here and below, as the bare name would find the member itself.
bool Card::PodeVirar() const { return lh::PodeVirar(Obstacle()); }
bool Card::PodeCombinar() const { return lh::PodeCombinar(Obstacle()); }
bool Card::CombinaCom(const Card& card) const { return lh::CombinaCom(*Info, *card.Info); }

void Card::CheckCardDeck() {
    if (_cardPosition != lh::CardPosition::Deck) return;
    CardBoard* b = Board();
    // While the last specials are collected a turned card would be lost to the cash-in.
    if (b->RoundDecided()) return;
    // With no face-up card there is nothing to match, so the turn costs no mistake. Otherwise the
    // first match in table order shakes and ends the search: three matching cards still count as
    // one mistake.
    if (Card* top = b->CartaDeckVirado()) {
        for (Card* c : b->Mesa) {
            // Only plain cards still in play: a free joker on the table would match anything.
            if (c->Info->CardType == CardType::Card && !c->Leaving() && !c->HasCardOnTop && c->PodeCombinar() &&
                c->CombinaCom(*top)) {
                c->Treme();
                ++b->Stats.Mistakes;
                Sound::Play("sfx_miss");
                // A play was available, so the run of useless turns starts again from zero.
                b->TotalViradasSemUtilidade = 0;
                break;
            }
        }
    }
    // The stock turns even after a mistake.
    b->ViraCartaSeTiverNoDeck();
}

void Card::CheckCardOnTable() {
    if (_cardPosition != lh::CardPosition::Table || RootBeingCut) return;
    // The board decides and counts; the card shows it.
    CardBoard* b = Board();
    // Decided before the card moves, because the face-up top it is judged against is the last card
    // of that pile.
    switch (b->DecideTablePlay(*this)) {
        case CardBoard::TablePlay::Mistake:
            b->CountMistake();
            Treme();
            return;
        case CardBoard::TablePlay::CutRoot:
            // A root is not played: the matching top is spent to cut it.
            CutRoot(*b->CartaDeckVirado());
            return;
        case CardBoard::TablePlay::Play: break;
    }
    Sound::Play("match1");
    FlipToDeckVirado();
    b->CountTablePlay(*this);
    LiberaCarta();
}

// When the flag is set, the list is cleaned before it is trusted: of three covering cards, one
// destroyed and one moved to another pile, one remains and the answer is true. The flag itself is
// left as it was.
bool Card::CheckHasCardsOnTop() {
    if (!HasCardOnTop) return false;
    // Runs backwards so that an erase shifts only entries already visited.
    for (int i = static_cast<int>(CardsOnTop.size()) - 1; i >= 0; --i) {
        Card* c = CardsOnTop[static_cast<size_t>(i)].Get();
        if (!c || c->_cardPosition != _cardPosition) {
            CardsOnTop.erase(CardsOnTop.begin() + i);
            // A card that has left the pile still lists this one below it, so the link is cut on
            // both sides; a destroyed card has no list to mend.
            if (c) Drop(c->CardsBellow, this);
        }
    }
    return !CardsOnTop.empty();
}

// The top of the stock is the back of the vector, the end LoadPreset also deals from.
bool Card::FirtCardOnDeck() const {
    CardBoard* b = Board();
    return b && !b->Deck.empty() && b->Deck.back() == this;
}

}  // namespace lh
