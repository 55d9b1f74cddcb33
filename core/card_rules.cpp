/*
 * Answers rule questions from ranks, counts, depths and obstacle names, without touching a scene.
 * The obstacle checks read the table behind RulesOf; the rest is arithmetic. Two parts are not
 * pure: CardNumberQuePrecisa draws random numbers, and UselessTurnHelp keeps a count and a cursor
 * between stock turns.
 */
#include "core/card_rules.h"

#include <cstdlib>

#include "core/obstacles.h"
#include "engine/base/math.h"
#include "engine/base/random.h"

namespace lh {

bool PodeCombinar(std::string_view obstacle) { return RulesOf(obstacle).Play; }

bool PodeVirar(std::string_view obstacle) { return RulesOf(obstacle).Turn; }

bool CombinaCom(const CardSave& self, const CardSave& other) {
    if (self.CardType == CardType::Joker) return true;
    int a = self.CardNumber;
    int b = other.CardNumber;
    return std::abs(a - b) == 1 || (a == 1 && b == 13) || (a == 13 && b == 1);
}

int TablePlayScore(int cardsCombo) { return 100 + BonusMultipluer * (cardsCombo - 1); }

int ComboRewardCards(int cardsCombo) {
    if (cardsCombo >= 25) return 3;
    if (cardsCombo >= 20) return 2;
    if (cardsCombo >= 16) return 1;
    return 0;
}

bool UselessTurnHelp::CountStockTurn(bool undoSwitchOn, bool stockEmpty) {
    int turns = ++TotalViradasSemUtilidade;
    size_t cursor = static_cast<size_t>(CartasSemUtilidadeAVerificar);
    // The count rises even while the switch is off or the stock is empty, so it may already be
    // past the threshold when help becomes possible; hence a less-than test.
    if (!undoSwitchOn || stockEmpty || turns < CartasSemUtilizadaAVerificarLista[cursor]) return false;
    ++CartasSemUtilidadeAVerificar;
    if (CartasSemUtilidadeAVerificar >= static_cast<int>(CartasSemUtilizadaAVerificarLista.size()) - 1)
        CartasSemUtilidadeAVerificar = 0;
    TotalViradasSemUtilidade = 0;
    return true;
}

int CardNumberQuePrecisa(const std::vector<int>& freeRanks) {
    if (freeRanks.empty()) return 1;
    int rank = freeRanks[static_cast<size_t>(Random::Range(0, static_cast<int>(freeRanks.size())))];
    int d = Random::Range(0, 100);
    // An even chance of going down or up, wrapping at the ends: 1 goes down to 13, 13 up to 1.
    int result = d >= 50 ? (rank == 1 ? 13 : rank - 1) : (rank == 13 ? 1 : rank + 1);
    return result == 0 ? 1 : result;
}

bool SameDepth(float a, float b) { return Approximately(a, b); }

bool LiesOnTop(float depth, float otherDepth) { return depth < otherDepth && !SameDepth(depth, otherDepth); }

int ActiveRound(std::string_view subLevel) {
    if (subLevel == "") return 1;
    if (subLevel == "b") return 2;
    if (subLevel == "c") return 3;
    if (subLevel == "d") return 4;
    if (subLevel == "e") return 5;
    return 0;
}

// Integer division pairs the cards: 0 and 1 wait 0 s, 2 and 3 wait 0.1 s.
float FlyInDelay(int index) { return 0.1f * static_cast<float>(index / 2); }

// Ten cards start the clock at -(0.5 + 0.5) = -1.0.
float FlyInPlayingTickCount(int count) { return -(0.1f * static_cast<float>(count / 2) + 0.5f); }

}  // namespace lh
