#pragma once
// The profile that plays: the current one, or a first one made when there is none yet (a level
// opened straight from the command line or the driver). Null while the controller is not running.
namespace lh {

struct Player;

Player* EnsurePlayProfile();

}  // namespace lh
