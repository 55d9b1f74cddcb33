#pragma once
// The runs of plays the statistics count and the objectives ask for: one enumeration, the
// counters named after it and one table of the names. The names are the JSON keys of the level
// files and of every stored record, so they never change.
#include <array>
#include <cstddef>
#include <string_view>

namespace lh {

// In record order.
enum class CardRun : int {
    CardsInARow,
    CardsInARowAscending,
    CardsInARowDescending,
    ClubsInaRow,
    HeartsInaRow,
    SpadesInaRow,
    DiamondsInaRow,
    RedCardsInaRow,
    BlackCardsInaRow,
    NoClubsInaRow,
    NoHeartsInaRow,
    NoSpadesInaRow,
    NoDiamondsInaRow,
    NoFacedCardsInaRow,
    FacedCardsInaRow,
    AlterningColorsInaRow,
};
inline constexpr int kCardRunCount = 16;

// One number per run kind: a run's length in the statistics, its target in a level's objectives.
struct CardRunCounters {
    int CardsInARow = 0;
    int CardsInARowAscending = 0;
    int CardsInARowDescending = 0;
    int ClubsInaRow = 0;
    int HeartsInaRow = 0;
    int SpadesInaRow = 0;
    int DiamondsInaRow = 0;
    int RedCardsInaRow = 0;
    int BlackCardsInaRow = 0;
    int NoClubsInaRow = 0;
    int NoHeartsInaRow = 0;
    int NoSpadesInaRow = 0;
    int NoDiamondsInaRow = 0;
    int NoFacedCardsInaRow = 0;
    int FacedCardsInaRow = 0;
    int AlterningColorsInaRow = 0;

    int& operator[](CardRun kind);
    int operator[](CardRun kind) const;
    // Calls visit(name, counter) for every run kind in record order (a record's Fields uses it).
    template <class Visit>
    void EachRun(Visit&& visit);
};

struct CardRunInfo {
    CardRun Kind;
    std::string_view Name;  // the JSON key
    int CardRunCounters::*Counter;
};

inline constexpr std::array<CardRunInfo, kCardRunCount> kCardRuns{{
    {CardRun::CardsInARow, "CardsInARow", &CardRunCounters::CardsInARow},
    {CardRun::CardsInARowAscending, "CardsInARowAscending", &CardRunCounters::CardsInARowAscending},
    {CardRun::CardsInARowDescending, "CardsInARowDescending", &CardRunCounters::CardsInARowDescending},
    {CardRun::ClubsInaRow, "ClubsInaRow", &CardRunCounters::ClubsInaRow},
    {CardRun::HeartsInaRow, "HeartsInaRow", &CardRunCounters::HeartsInaRow},
    {CardRun::SpadesInaRow, "SpadesInaRow", &CardRunCounters::SpadesInaRow},
    {CardRun::DiamondsInaRow, "DiamondsInaRow", &CardRunCounters::DiamondsInaRow},
    {CardRun::RedCardsInaRow, "RedCardsInaRow", &CardRunCounters::RedCardsInaRow},
    {CardRun::BlackCardsInaRow, "BlackCardsInaRow", &CardRunCounters::BlackCardsInaRow},
    {CardRun::NoClubsInaRow, "NoClubsInaRow", &CardRunCounters::NoClubsInaRow},
    {CardRun::NoHeartsInaRow, "NoHeartsInaRow", &CardRunCounters::NoHeartsInaRow},
    {CardRun::NoSpadesInaRow, "NoSpadesInaRow", &CardRunCounters::NoSpadesInaRow},
    {CardRun::NoDiamondsInaRow, "NoDiamondsInaRow", &CardRunCounters::NoDiamondsInaRow},
    {CardRun::NoFacedCardsInaRow, "NoFacedCardsInaRow", &CardRunCounters::NoFacedCardsInaRow},
    {CardRun::FacedCardsInaRow, "FacedCardsInaRow", &CardRunCounters::FacedCardsInaRow},
    {CardRun::AlterningColorsInaRow, "AlterningColorsInaRow", &CardRunCounters::AlterningColorsInaRow},
}};

// The table is indexed by the enumeration.
inline constexpr bool CardRunTableInEnumOrder() {
    for (int i = 0; i < kCardRunCount; ++i)
        if (static_cast<int>(kCardRuns[static_cast<size_t>(i)].Kind) != i) return false;
    return true;
}
static_assert(CardRunTableInEnumOrder());

inline const CardRunInfo& CardRunInfoOf(CardRun kind) { return kCardRuns[static_cast<size_t>(kind)]; }

inline int& CardRunCounters::operator[](CardRun kind) { return this->*CardRunInfoOf(kind).Counter; }
inline int CardRunCounters::operator[](CardRun kind) const { return this->*CardRunInfoOf(kind).Counter; }

template <class Visit>
void CardRunCounters::EachRun(Visit&& visit) {
    for (const CardRunInfo& r : kCardRuns) visit(r.Name, this->*r.Counter);
}

}  // namespace lh
