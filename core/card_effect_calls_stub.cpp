// The smallest form of the hits the effect actors deal, until the obstacle and special-card rules
// take them over: an explosion burns a plain or power-up card off the table, a power-up clears the
// obstacle.
#include <algorithm>

#include "core/card.h"
#include "core/card_board.h"
#include "engine/audio/sound.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/tween.h"

namespace lh {

void Card::BombaVaiExplodir(float delay) {
    CardBoard* b = Board();
    if (!b || b->LoadedLevelTickCount < 2 || std::find(b->Mesa.begin(), b->Mesa.end(), this) == b->Mesa.end()) return;
    if (!Obstacle().empty() && Obstacle() != "water") return;
    if (Info->CardType != CardType::Card && !IsBoardPowerUp(Info->CardType)) return;
    Sound::Play("sfx_cardburn");
    Handle<Card> self(this);
    if (SpriteRenderer* f = FrontSprite.Get())
        Tween::Fade(f->Object(), 0, 1).OnComplete([self] {
            if (Card* c = self.Get())
                if (CardBoard* board = c->Board()) std::erase(board->Mesa, c);
        });
    for (const Handle<SpriteRenderer>* s : {&SpecialCardSprite, &CardChar, &CardNaipeSprite, &CardLetterSprite})
        if (SpriteRenderer* r = s->Get(); r && r->Object()->ActiveInHierarchy()) Tween::Fade(r->Object(), 0, 1);
    Tween::DelayedCall(
        delay,
        [self] {
            Card* c = self.Get();
            if (!c) return;
            if (c->Obstacle() == "water") c->SetObstacle("");
            if (CardBoard* board = c->Board(); board && board->ScoreTextSink)
                board->ScoreTextSink(100, c->Object()->Position());
            Tween::DelayedCall(
                1.5f,
                [self] {
                    if (Card* k = self.Get()) k->Object()->SetActive(false);
                },
                false, c->Object());
        },
        false, Object());
}

bool Card::KillObstacleIfHaveAny() {
    bool wasLock = Obstacle() == "lock";
    if (!Obstacle().empty()) SetObstacle("");
    return wasLock;
}

}  // namespace lh
