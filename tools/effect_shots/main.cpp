// Plays each effect actor on a level's table and draws one frame of it mid-flight:
// effects-cannon.png, effects-rocket.png, effects-blast.png, effects-slice.png in the given folder.
//   lh_effect_shots OUT_DIR [RESOURCE_DIR_WITH_ATLAS]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/game_content.h"
#include "app/main_controller.h"
#include "app/play_profile.h"
#include "core/card.h"
#include "core/card_board.h"
#include "core/card_effects.h"
#include "engine/audio/sound.h"
#include "engine/base/files.h"
#include "engine/base/localization.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/gfx/render.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/window.h"
#include "engine/scene/world.h"
#include "level/effects/cannon.h"
#include "program/program.h"

using namespace lh;

namespace {

// Keeps the order of Mesa, so front() and the middle element depend only on the board's state. The
// result may be empty, and its pointers are borrowed from the board, so each shot collects them
// anew.
std::vector<Card*> FaceUpUncovered(CardBoard& board) {
    std::vector<Card*> out;
    for (Card* c : board.Mesa)
        if (c->Info->Flipped && !c->HasCardOnTop && c->Info->CardType == CardType::Card) out.push_back(c);
    return out;
}

}  // namespace

// Sets up the game with silent sound and an offscreen window, then runs each shot in turn: load
// the level, let it play, start the effect, advance to the chosen moment, save the picture. The
// first failure ends the run with 1.
int main(int argc, char** argv) {
    std::string out = argc > 1 ? argv[1] : ".";
    // The final 0 keeps a driver the caller has already set in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Debug::SetEchoToStderr(false);
    std::string data = (std::filesystem::temp_directory_path() / "lh-effect-shots").string();
    // The early returns below skip the cleanup at the end, so a failed run can leave its folder
    // behind; start from an empty one.
    std::filesystem::remove_all(data);
    Files::SetDataDir(data);
    RegisterGameContent();
    Sound::Init({.Output = SoundOutput::Silent});
    RegisterGame();
    if (auto terms = Resources::Find("lang/terms.tsv")) Localization::Table().LoadFile(*terms);
    // A fixed seed, set before the world exists, makes draws from Random repeat between runs.
    Random::Seed(5);
    World world;
    Main::StartFullScreen = false;
    Main::Ensure(world);
    world.Frame(0);
    WindowOptions o;
    o.Kind = Backend::Offscreen;
    o.Width = 1280;
    o.Height = 720;
    // An atlas folder of another build may stand in for this one's (pictures drawn since).
    if (argc > 2) o.ResourceDir = argv[2];
    Window window(o);
    if (!window.Open()) {
        std::fprintf(stderr, "no renderer\n");
        return 1;
    }
    window.GetRenderer().Attach(world);
    world.SetDrawer(nullptr);

    struct Shot {
        const char* File;
        // Game time between Start and the picture; change it to catch the effect at another
        // moment.
        float Seconds;
        std::function<void(CardBoard&)> Start;
    };
    const Shot shots[] = {
        {"effects-cannon.png", 1.45f,
         [](CardBoard& b) {
             if (Cannon::instance) Cannon::instance->Play({700, -330, -300}, 5, FaceUpUncovered(b));
         }},
        {"effects-rocket.png", 0.7f,
         [](CardBoard& b) {
             auto cards = FaceUpUncovered(b);
             if (!cards.empty()) CardEffects::Current().Rocket(cards.front()->Object()->Position(), CardType::RocketRight);
         }},
        {"effects-blast.png", 0.18f,
         [](CardBoard& b) {
             auto cards = FaceUpUncovered(b);
             // The middle card: index 2 of 5, or index 0 of 1. An empty list has no valid index,
             // hence the check.
             if (!cards.empty()) CardEffects::Current().Bomb(cards[cards.size() / 2]->Object()->Position());
         }},
        {"effects-slice.png", 0.8f,
         [](CardBoard& b) {
             auto cards = FaceUpUncovered(b);
             if (cards.empty()) return;
             Card* c = cards[cards.size() / 2];
             CardEffects::Current().CortaCarta(c->Object()->Position(), *c);
             // The sword hides the cut card as the slice begins.
             c->Object()->SetActive(false);
         }},
    };
    for (const Shot& s : shots) {
        EnsurePlayProfile()->SaveData.ActiveLevel = 5;
        // Loading again for every shot gives each a new board, so the card hidden for one picture
        // doesn't carry over to another.
        world.LoadSceneNow("level");
        // Time for the level to run before the effect starts; the cannon picture is thus taken 4.5
        // + 1.45 = 5.95 seconds after loading.
        world.Advance(4.5f);
        CardBoard* board = CardBoard::instance;
        if (!board) return 1;
        s.Start(*board);
        world.Advance(s.Seconds);
        std::string file = (std::filesystem::path(out) / s.File).string();
        if (!window.SaveScreenshot(world, file)) return 1;
        std::printf("%s\n", file.c_str());
    }
    std::filesystem::remove_all(data);
    return 0;
}
