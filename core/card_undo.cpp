// Taking a card's last move back: the card returns to where its undo record says.
#include "core/card.h"

#include "engine/audio/sound.h"
#include "engine/scene/tween.h"

namespace lh {

bool Card::Undo(Vec3 pos) {
    if (!UndoInfo.CanUndo) return false;
    StartSequence(UndoNow(pos));
    return true;
}

Task Card::UndoNow(Vec3 originPos) {
    // The sparkle that carries the card back is an effect actor of its own; the timing stays.
    (void)originPos;
    Sound::Play("sfx_magic");
    co_await WaitSeconds(0.3f);
    co_await WaitSeconds(1.0f);
    SetCardPosition(UndoInfo.CardPosition);
    GameObject* obj = Object();
    if (GameObject* body = Base.Get()) body->SetActive(true);
    Tween::Kill(obj);
    Tween::LocalRotate(obj, UndoInfo.Rotation, 0.3f).SetEase(Ease::OutSine);
    Vec3 to = UndoInfo.Position;
    Handle<Card> self(this);
    Tween::Move(obj, {to.x, to.y, -1000}, 0.3f).SetEase(Ease::OutSine).OnComplete([self] {
        Card* c = self.Get();
        if (!c) return;
        Vec3 p = c->Object()->Position();
        c->Object()->SetPosition({p.x, p.y, c->UndoInfo.Position.z});
        if (c->Info->Flipped != c->UndoInfo.Flipped) c->FlipAnimating();
    });
}

}  // namespace lh
