#pragma once
// The profile that plays: the current one, or a first one made when there is none yet (until the
// menus exist). Null while the application controller is not running.
namespace lh {

struct Player;

Player* EnsurePlayProfile();

}  // namespace lh
