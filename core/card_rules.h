#pragma once
// The rules of play that need no scene: which cards may be played on which,
// the score of a play, the help for useless stock turns, the combo reward,
// depth and the timings of a round's fly-in.
#include <array>
#include <string_view>
#include <vector>

#include "core/card_types.h"

namespace lh {

// Points added per combo step to a table play.
inline constexpr int BonusMultipluer = 20;

// The obstacle lets the card be played ("", "water", "root"; core/obstacles.h).
bool PodeCombinar(std::string_view obstacle);
// The obstacle lets the card turn face up ("", "root", "water"; core/obstacles.h).
bool PodeVirar(std::string_view obstacle);
// Asked of `self` about `other`: self is a joker, or the ranks are neighbours
// (ace and king included). A play asks the top of the face-up pile.
bool CombinaCom(const CardSave& self, const CardSave& other);

// 100 for the first play of a combo, 20 more for each further one.
int TablePlayScore(int cardsCombo);

// Extra stock cards for the combo reached before a stock turn: 1 from 16, 2 from 20, 3 from 25.
int ComboRewardCards(int cardsCombo);

// The help for a player who keeps turning useless cards.
struct UselessTurnHelp {
    int TotalViradasSemUtilidade = 0;
    int CartasSemUtilidadeAVerificar = 0;
    std::array<int, 4> CartasSemUtilizadaAVerificarLista{1, 2, 1, 3};

    // Counts a stock turn; true when this turn's card should be rigged to a
    // useful rank (the counter then restarts). The cursor wraps at 3, so the
    // thresholds used cycle 1, 2, 1.
    bool CountStockTurn(bool undoSwitchOn, bool stockEmpty);
    // A table play, a removed card or a missed-play hint.
    void Reset() { TotalViradasSemUtilidade = 0; }
};

// The rank a useful card should have, given the ranks of the free playable
// plain table cards: a neighbour of one of them at random, 1 when there are none.
int CardNumberQuePrecisa(const std::vector<int>& freeRanks);

// Depths: the same when approximately equal; a smaller depth lies on top.
bool SameDepth(float a, float b);
bool LiesOnTop(float depth, float otherDepth);

// Round number shown on the banner: 1 for "", 2 "b", 3 "c", 4 "d", 5 "e", else 0.
int ActiveRound(std::string_view subLevel);

// Fly-in delay of table card `index` (0-based): 0.1 s more after every second card.
float FlyInDelay(int index);
// The play clock when a table of `count` cards starts flying in.
float FlyInPlayingTickCount(int count);
// The cards have landed and play has settled.
inline constexpr float kPlaySettledSeconds = 1.6f;

}  // namespace lh
