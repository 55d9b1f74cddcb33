#pragma once
// The obstacles a card can carry and their rules, in one table. The stored text ("", "rock_1",
// "rock_2", "fire", "water", "lock", "root", "ice") stays as it is in files; the rules are read
// from the table by kind. A text the table does not know keeps its place in the record (so a file
// is written back unchanged) and plays by the rules of no obstacle.
#include <span>
#include <string_view>

namespace lh {

enum class ObstacleKind { None, Rock1, Rock2, Fire, Water, Lock, Root, Ice };

// What the hits of rockets, bombs and the tesla do to a card with the obstacle.
enum class ObstacleHit {
    Burns,              // the card is hit
    BurnsExplodesWater, // the card is hit and its water explodes
    Ignored,            // the obstacle shields the card
};

// The statistics list the card joins when the round lands.
enum class ObstacleList { None, TemHammerRock, WaterCards, FireCards, TemCardKeyLock, TemVine };

// How the obstacle shows when the round lands.
enum class ObstacleAppearance {
    None,      // nothing to show
    AtOnce,    // the picture stays shown through the flight
    Rock,      // the rising rock, then its picture
    FadeIn,    // the picture fades in (water, root)
    GrowIn,    // the picture fades and grows in (lock)
    Burning,   // the card's flame, lit once play has settled
};

// When a card with the obstacle shows its face whatever its record says.
enum class ObstacleFaceUp { MayBeDown, FromRedraw, FromCreation };

struct ObstacleRules {
    ObstacleKind Kind;
    std::string_view Text;
    bool Turn;        // the automatic face-up turn is allowed
    bool Play;        // a click is taken as a play (a root's cuts the root)
    bool ReDealt;     // the builder's re-deal may change the card
    ObstacleHit Hit;
    ObstacleList Register;
    std::string_view Picture;  // the board picture covering the face; "" for none
    ObstacleAppearance Appearance;
    ObstacleFaceUp FaceUp;
    bool HiddenInFlight() const {
        return Appearance != ObstacleAppearance::None && Appearance != ObstacleAppearance::AtOnce;
    }
};

// Every obstacle, in the order of ObstacleKind.
std::span<const ObstacleRules> AllObstacles();
const ObstacleRules& RulesOf(ObstacleKind kind);
// The rules of a stored text; a text the table does not know has the rules of no obstacle.
const ObstacleRules& RulesOf(std::string_view text);
// Whether the text is one of the eight.
bool IsKnownObstacle(std::string_view text);
ObstacleKind ObstacleOf(std::string_view text);
std::string_view ObstacleText(ObstacleKind kind);

}  // namespace lh
