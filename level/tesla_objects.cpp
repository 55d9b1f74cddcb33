/*
 * Creates the tesla with its lightning, the sword and wand pointers and the crystal ball's
 * particles under the board's object, and leaves references to them on the board. They start
 * inactive, so nothing shows until they are switched on. While the tesla is active, a component on
 * it keeps the bolt picture stretched between the tesla and its end object, so moving the end
 * object is enough to aim the lightning.
 */
#include "level/tesla_objects.h"

#include <cmath>

#include "core/card_board.h"
#include "engine/gfx/particles.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/world.h"

namespace lh {

namespace {

// Stretches its picture from its own object to a target object: the bolt follows the end point.
class LightningBolt : public Behaviour {
public:
    ObjectRef From, To;
    Handle<SpriteRenderer> Picture;

    // Puts the picture halfway between the ends, turns it along their line and makes it as long as
    // their distance. From (0, 0) to (300, 400) that is a length of 500, the centre (150, 200) and
    // about 53 degrees.
    void LateUpdate() override {
        GameObject* from = From.Get();
        GameObject* to = To.Get();
        SpriteRenderer* picture = Picture.Get();
        if (!from || !to || !picture) return;
        Vec3 a = from->Position();
        Vec3 b = to->Position();
        float dx = b.x - a.x, dy = b.y - a.y;
        float length = std::sqrt(dx * dx + dy * dy);
        // Hides the bolt while the ends lie together. This component sits on the tesla, not on the
        // picture, so it can switch the picture on again.
        picture->Object()->SetActive(length > 1);
        picture->Object()->SetPosition({(a.x + b.x) / 2, (a.y + b.y) / 2, a.z - 1});
        picture->Object()->SetEulerAngles({0, 0, std::atan2(dy, dx) * 180.0f / 3.14159265f});
        picture->Size = {length, 48};
    }
};

}  // namespace

void BuildSpecialCardObjects(World& w, CardBoard& board) {
    GameObject* parent = board.Object();
    GameObject* tesla = w.CreateObject("Tesla", parent);
    auto* picture = tesla->AddComponent<SpriteRenderer>("fx_tesla");
    picture->SetSortingLayer("CanvasMain");
    picture->SortingOrder = 150;
    GameObject* end = w.CreateObject("TeslaDestino", tesla);
    GameObject* bolt = w.CreateObject("Lightning", parent);
    auto* line = bolt->AddComponent<SpriteRenderer>("fx_lightning");
    line->SetSortingLayer("CanvasMain");
    line->SortingOrder = 149;
    auto* follow = tesla->AddComponent<LightningBolt>();
    follow->From = tesla->Ref();
    follow->To = end->Ref();
    follow->Picture = line;
    // The bolt shows only with the tesla.
    bolt->SetParent(tesla, false);
    tesla->SetActive(false);
    board.Tesla = tesla->Ref();
    board.TeslaDestino = end->Ref();

    auto pointer = [&](const char* name, const char* sprite) {
        GameObject* o = w.CreateObject(name, parent);
        o->SetLocalPosition({0, 0, -800});
        auto* s = o->AddComponent<SpriteRenderer>(sprite);
        s->SetSortingLayer("CanvasMain");
        s->SortingOrder = 160;
        o->SetActive(false);
        return o;
    };
    board.Sword = pointer("Sword", "sword")->Ref();
    GameObject* wand = pointer("MagicWand", "magic_wand");
    // As a child of the wand, the sparks are shown and hidden with it.
    GameObject* sparks = w.CreateObject("WandParticles", wand);
    sparks->AddComponent<ParticleSystem>();
    board.MagicWand = wand->Ref();

    GameObject* ball = w.CreateObject("CrystalBallParticle", parent);
    ball->SetLocalPosition({0, 0, -800});
    ball->AddComponent<ParticleSystem>();
    ball->SetActive(false);
    board.CrystalBallParticle = ball->Ref();
}

}  // namespace lh
