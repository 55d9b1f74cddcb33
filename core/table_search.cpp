/*
 * Decides whether a card table can be cleared, and with how few stock turns, by walking the states
 * reachable from a snapshot of the board. CaptureTable copies the live cards into plain records,
 * Prepared turns them into bit masks and roles, and SearchTable expands packed states through
 * TableMoves, keeping each new one in Memo with its parent. The parents followed back from a
 * cleared state give the line whose first move BestNextPlay returns. Card numbers in masks and
 * moves are positions in TableState::Table, so its order must hold throughout. CardsNeverFreed
 * needs no search, only counts and covering.
 */
#include "core/table_search.h"

#include <algorithm>
#include <unordered_map>

#include "core/card.h"
#include "core/card_board.h"
#include "core/card_rules.h"
#include "core/kind_rules.h"
#include "core/obstacles.h"

namespace lh {

namespace {

// One bit per card in the two 64-bit words of Key::Present; a higher limit needs more words there,
// in the masks and in HashOf.
constexpr int kMaxCards = 128;
// 32 cards at 2 bits each fill the 64 bits of Key::Stages exactly.
constexpr int kMaxStaged = 32;  // cards whose obstacle changes during play (2 bits each)
// Can never be a real top: Prepared refuses tables where N + M + 1 reaches 255, so the highest top
// index is 253.
constexpr uint8_t kNoTop = 255;

// A packed board state; the memo's key.
struct Key {
    // Bit i is set while table card i is still on the table.
    uint64_t Present[2] = {0, 0};
    uint64_t Stages = 0;
    // Top is an index into Prepared::Tops, not a card value.
    uint8_t StockUsed = 0, Top = kNoTop;
    // Compares all fields, so anything that changes which moves are possible must be a field here
    // and go into HashOf, or different states would be merged.
    bool operator==(const Key&) const = default;
};

// Spreads each input bit over the whole word, because the memo's index uses only the low bits of
// the hash.
uint64_t Mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

uint64_t HashOf(const Key& k) {
    // The two bytes sit side by side: 3 stock cards used with top 5 give 3 + 5 * 256 = 1283.
    uint64_t misc = uint64_t(k.StockUsed) | uint64_t(k.Top) << 8;
    return Mix(k.Present[0] ^ Mix(k.Present[1] ^ Mix(k.Stages ^ Mix(misc))));
}

// The memo: the states in the order they were found, each with how it was reached, and an open
// addressing index over them (linear probing) that doubles as it fills, so a small search stays
// small.
struct Memo {
    struct Entry {
        Key State;
        // Number of the state this one was first reached from; UINT32_MAX marks the root and ends
        // the walk back.
        uint32_t Parent = 0;
        uint8_t MoveKind = 0;  // SearchMove::Kind
        uint8_t MoveCard = 0;
        uint8_t MoveTarget = 0;  // the lock or rock a key or hammer went to, +1 (0: none)
    };
    static constexpr uint32_t kEmpty = UINT32_MAX;
    // State numbers stay valid when this vector grows, but references into it do not.
    std::vector<Entry> Slots;       // by state number
    std::vector<uint32_t> Index;    // hash slot -> state number
    size_t Mask = 0;

    explicit Memo(size_t budget) {
        Slots.reserve(std::min<size_t>(budget, 1 << 16));
        // The index size must stay a power of two, since Mask = size - 1 picks the slot; it starts
        // at 4096 and only doubles.
        Index.assign(1 << 12, kEmpty);
        Mask = Index.size() - 1;
    }
    size_t Count() const { return Slots.size(); }
    size_t Bytes() const { return Slots.capacity() * sizeof(Entry) + Index.capacity() * sizeof(uint32_t); }

    void Grow() {
        Index.assign(Index.size() * 2, kEmpty);
        Mask = Index.size() - 1;
        // Slots keep their numbers and only their places in the index are worked out again. The
        // stored states are distinct, so no comparison is needed.
        for (uint32_t n = 0; n < Slots.size(); ++n) {
            size_t i = HashOf(Slots[n].State) & Mask;
            while (Index[i] != kEmpty) i = (i + 1) & Mask;
            Index[i] = n;
        }
    }
    // The state's number, and whether it is new.
    std::pair<uint32_t, bool> Insert(const Key& k, uint32_t parent, SearchMove move) {
        // Keeps the index at most half full, so probing always meets an empty slot and ends. With
        // 4096 slots, the call made when 2048 states are stored doubles it first.
        if ((Slots.size() + 1) * 2 > Index.size()) Grow();
        size_t i = HashOf(k) & Mask;
        while (Index[i] != kEmpty) {
            if (Slots[Index[i]].State == k) return {Index[i], false};
            i = (i + 1) & Mask;
        }
        uint32_t n = static_cast<uint32_t>(Slots.size());
        // A stock move's card of -1 is stored as 255, which finish turns back into -1; a target of
        // -1 becomes 0.
        Slots.push_back({k, parent, static_cast<uint8_t>(move.What), static_cast<uint8_t>(move.Card),
                         static_cast<uint8_t>(move.Target + 1)});
        Index[i] = n;
        return {n, true};
    }
};

// Card 70 is bit 6 of word 1: 70 >> 6 is 1 and 70 & 63 is 6.
bool Has(const uint64_t* bits, int i) { return (bits[i >> 6] >> (i & 63)) & 1; }
void Clear(uint64_t* bits, int i) { bits[i >> 6] &= ~(uint64_t(1) << (i & 63)); }

// How each table card takes part.
enum class Role : uint8_t {
    Plain,      // played on a matching top
    Collected,  // a special card a click takes away
    Key,
    Hammer,
    Stuck,      // nothing the model knows takes it away
};

// The fixed facts about one table, worked out once so that the search handles only small keys. It
// keeps a reference to the table, which must outlive it.
struct Prepared {
    const TableState& Table;
    int N = 0, M = 0;
    std::vector<Role> Roles;
    std::vector<int> Staged;   // per card: its stage slot, or -1
    std::vector<CardSave> Tops;  // top index -> record: table cards, stock cards, then the initial top
    std::vector<std::array<uint64_t, 2>> AboveMask;
    std::array<uint64_t, 2> Water{0, 0};  // cards whose obstacle is "water"
    bool AnyLock = false, AnyRock = false;
    // Cleared when the model departs from play. It does not stop the search; it only turns a
    // fruitless one from Impossible into Unknown.
    bool Exact = true;
    bool Fits = true;

    explicit Prepared(const TableState& t) : Table(t) {
        N = static_cast<int>(t.Table.size());
        M = static_cast<int>(t.Stock.size());
        // The early return leaves the vectors empty, so no other method may be used once Fits is
        // false; SearchTable checks that first.
        if (N > kMaxCards || N + M + 1 >= kNoTop) {
            Fits = false;
            return;
        }
        Roles.resize(static_cast<size_t>(N));
        Staged.assign(static_cast<size_t>(N), -1);
        AboveMask.assign(static_cast<size_t>(N), {0, 0});
        int staged = 0;
        bool anyFire = false, anyWater = false;
        for (int i = 0; i < N; ++i) {
            const SearchCard& c = t.Table[static_cast<size_t>(i)];
            // Indices out of range are dropped, and so is the card's own, which would keep it
            // covered for ever.
            for (int a : c.Above)
                if (a >= 0 && a < N && a != i) AboveMask[static_cast<size_t>(i)][static_cast<size_t>(a >> 6)] |= uint64_t(1) << (a & 63);
            ObstacleKind ob = ObstacleOf(c.Face.Obstacle);
            if (ob == ObstacleKind::Lock || ob == ObstacleKind::Rock1 || ob == ObstacleKind::Rock2 || ob == ObstacleKind::Root) {
                // A slot past 31 would shift beyond the 64 bits of Stages. The loop may go on,
                // because SearchTable gives up before reading any stage.
                if (staged >= kMaxStaged) Fits = false;
                Staged[static_cast<size_t>(i)] = staged++;
            }
            AnyLock |= ob == ObstacleKind::Lock;
            AnyRock |= ob == ObstacleKind::Rock1 || ob == ObstacleKind::Rock2;
            if (ob == ObstacleKind::Water) {
                anyWater = true;
                Water[static_cast<size_t>(i >> 6)] |= uint64_t(1) << (i & 63);
            }
            anyFire |= ob == ObstacleKind::Fire;
            if (ob == ObstacleKind::Ice || ob == ObstacleKind::Root) Exact = false;
            CardType kind = c.Face.CardType;
            Role role = Role::Plain;
            if (kind == CardType::Key) role = Role::Key;
            else if (kind == CardType::Hammer) role = Role::Hammer;
            else if (kind != CardType::Card) {
                switch (SpecialCardRuleOf(kind).OnTable) {
                    case SpecialAction::Explode:
                    case SpecialAction::Rocket:
                    case SpecialAction::Tesla:
                        Exact = false;  // its blast is not counted on
                        role = Role::Collected;
                        break;
                    case SpecialAction::CollectCoin:
                    case SpecialAction::CollectCharacter:
                    case SpecialAction::CollectBooster:
                    case SpecialAction::CollectBoosterQuietly: role = Role::Collected; break;
                    default:
                        Exact = false;
                        role = Role::Stuck;
                        break;
                }
            }
            Roles[static_cast<size_t>(i)] = role;
        }
        if (anyFire && !anyWater) Exact = false;
        // The order fixes the numbering of tops: with 20 table and 10 stock cards, 0 to 19 are
        // table cards, 20 to 29 stock cards and 30 the initial top.
        for (const SearchCard& c : t.Table) Tops.push_back(c.Face);
        for (const CardSave& s : t.Stock) Tops.push_back(s);
        Tops.push_back(t.Top);
    }

    // Slot 3 is held in bits 6 and 7. Cards without a slot are at stage 0 for good.
    int Stage(const Key& k, int i) const {
        int slot = Staged[static_cast<size_t>(i)];
        return slot < 0 ? 0 : static_cast<int>((k.Stages >> (2 * slot)) & 3);
    }
    void SetStage(Key& k, int i, int stage) const {
        // The card must have a slot, as -1 would make the shift negative. Callers pass only locks,
        // rocks and roots, which all get one.
        int slot = Staged[static_cast<size_t>(i)];
        k.Stages = (k.Stages & ~(uint64_t(3) << (2 * slot))) | (uint64_t(stage) << (2 * slot));
    }
    // The obstacle the card carries in this state, by the stages it has gone through.
    ObstacleKind ObstacleNow(const Key& k, int i) const {
        ObstacleKind ob = ObstacleOf(Table.Table[static_cast<size_t>(i)].Face.Obstacle);
        int s = Stage(k, i);
        switch (ob) {
            case ObstacleKind::Lock: return s >= 1 ? ObstacleKind::None : ob;
            case ObstacleKind::Root: return s >= 1 ? ObstacleKind::None : ob;
            // Stages 0, 1 and 2 read as Rock2, Rock1 and None, which is why a stage takes two
            // bits.
            case ObstacleKind::Rock2: return s == 0 ? ob : s == 1 ? ObstacleKind::Rock1 : ObstacleKind::None;
            case ObstacleKind::Rock1: return s >= 1 ? ObstacleKind::None : ob;
            case ObstacleKind::Fire: {
                // Fire has no stage of its own: it follows from the cards left, so taking the last
                // water card puts out every fire in the same move.
                bool waterLeft = (k.Present[0] & Water[0]) || (k.Present[1] & Water[1]);
                return waterLeft ? ob : ObstacleKind::None;
            }
            default: return ob;
        }
    }
    bool Uncovered(const Key& k, int i) const {
        // A card is free once none of the cards lying on it is present, checked a word at a time.
        const auto& a = AboveMask[static_cast<size_t>(i)];
        return !(k.Present[0] & a[0]) && !(k.Present[1] & a[1]);
    }
    // Only plain cards count, so keys, hammers and specials may remain, and a table without plain
    // cards is a goal from the start.
    bool Goal(const Key& k) const {
        for (int i = 0; i < N; ++i)
            if (Has(k.Present, i) && Table.Table[static_cast<size_t>(i)].Face.CardType == CardType::Card) return false;
        return true;
    }

    bool ToolTarget(const Key& k, int i, bool key) const {
        ObstacleKind ob = ObstacleNow(k, i);
        return key ? ob == ObstacleKind::Lock : (ob == ObstacleKind::Rock1 || ob == ObstacleKind::Rock2);
    }
    // A key (or hammer) pressed: with one free lock (rock) it goes there; with none free it is
    // spent for nothing; with several free, the player may take it to any lock (rock), covered
    // ones too.
    template <class F>
    void ToolMoves(const Key& k, Key next, int tool, bool key, F&& emit) const {
        // Works from two states: k still holds the tool, next has it removed. Targets are judged
        // on k, so a lock lying under the key itself counts as covered, and the tool must be
        // skipped by number.
        std::vector<int> free, all;
        for (int j = 0; j < N; ++j) {
            if (!Has(k.Present, j) || j == tool || !ToolTarget(k, j, key)) continue;
            all.push_back(j);
            if (Uncovered(k, j)) free.push_back(j);
        }
        if (free.empty()) {
            emit(next, SearchMove{SearchMove::Kind::TableCard, tool});
            return;
        }
        // With lock A free and B covered, only A is tried; with A and C free, A, B and C are each
        // tried as a separate state.
        for (int j : free.size() == 1 ? free : all) {
            Key opened = next;
            // Moves the target on by one stage, so a Rock2 needs two hammers and a lock one key.
            SetStage(opened, j, Stage(k, j) + 1);
            emit(opened, SearchMove{SearchMove::Kind::TableCard, tool, j});
        }
    }

    // Every state one table move away (plays, collections, a key or hammer put to use).
    template <class F>
    void TableMoves(const Key& k, F&& emit) const {
        for (int i = 0; i < N; ++i) {
            if (!Has(k.Present, i)) continue;
            ObstacleKind ob = ObstacleNow(k, i);
            if (!Uncovered(k, i)) continue;
            Role role = Roles[static_cast<size_t>(i)];
            if (role == Role::Stuck) continue;
            const CardSave& face = Table.Table[static_cast<size_t>(i)].Face;
            Key next = k;
            // Tools need no matching top and leave Top as it was, so they can be used even with an
            // empty pile.
            if (role == Role::Key || role == Role::Hammer) {
                if (!RulesOf(ob).Play) continue;
                Clear(next.Present, i);
                ToolMoves(k, next, i, role == Role::Key, emit);
                continue;
            }
            // Collected cards likewise leave the top alone; only the obstacle rules and covering
            // can hold them back.
            if (role != Role::Plain) {
                if (!RulesOf(ob).Play) continue;
                Clear(next.Present, i);
                emit(next, SearchMove{SearchMove::Kind::TableCard, i});
                continue;
            }
            // The test for no top must come before Tops is indexed, since 255 lies outside it.
            if (!RulesOf(ob).Play || k.Top == kNoTop) continue;
            if (!CombinaCom(Tops[k.Top], face)) continue;
            if (ob == ObstacleKind::Root) {
                // The matching top is spent on the root; what lay under it is not followed.
                SetStage(next, i, 1);
                // The card stays on the table without its root, and with no top left a plain card
                // can be played only after a stock turn.
                next.Top = kNoTop;
            } else {
                Clear(next.Present, i);
                // Table cards come first in Tops, so the card's own number serves as its top
                // index.
                next.Top = static_cast<uint8_t>(i);
            }
            emit(next, SearchMove{SearchMove::Kind::TableCard, i});
        }
    }
};

}  // namespace

TableState CaptureTable(const CardBoard& board) {
    TableState t;
    // Numbers are handed out in a first pass, because a card may be covered by one that comes
    // later in Mesa.
    std::unordered_map<const Card*, int> index;
    for (Card* c : board.Mesa) {
        if (!c || c->Leaving()) continue;
        index[c] = static_cast<int>(t.Table.size());
        t.Table.push_back({*c->Info, {}, c});
    }
    for (SearchCard& s : t.Table) {
        float z = s.Actor->Object()->LocalPosition().z;
        // The trigger areas say which cards overlap; depth says which lies on top, as in play.
        for (const auto& h : s.Actor->CardsInCollision) {
            Card* other = h.Get();
            auto it = other ? index.find(other) : index.end();
            // Overlaps with cards that got no number, such as those leaving the table, do not
            // cover anything here.
            if (it == index.end()) continue;
            if (LiesOnTop(other->Object()->LocalPosition().z, z)) s.Above.push_back(it->second);
        }
        // A card met twice in the trigger list is kept once: 5, 2, 5 becomes 2, 5.
        std::sort(s.Above.begin(), s.Above.end());
        s.Above.erase(std::unique(s.Above.begin(), s.Above.end()), s.Above.end());
    }
    // The back of Deck is turned first, while Stock wants the next turn at its front, hence the
    // reverse walk.
    for (auto it = board.Deck.rbegin(); it != board.Deck.rend(); ++it) t.Stock.push_back(*(*it)->Info);
    if (Card* top = board.CartaDeckVirado()) {
        t.HasTop = true;
        t.Top = *top->Info;
    }
    return t;
}

// Runs depth first through the table moves within one count of stock cards, and goes on to the
// next count only when that is exhausted. The line found is therefore shortest in stock cards, not
// necessarily in plays.
SearchResult SearchTable(const TableState& table, const SearchLimits& limits) {
    SearchResult result;
    Prepared p(table);
    result.Exact = p.Exact;
    if (!p.Fits) {
        result.Exact = false;
        return result;
    }
    Memo memo(std::max<size_t>(limits.MaxStates, 16));

    Key root;
    for (int i = 0; i < p.N; ++i) root.Present[i >> 6] |= uint64_t(1) << (i & 63);
    // The initial top is the last entry of Tops, at index N + M.
    root.Top = table.HasTop ? static_cast<uint8_t>(p.N + p.M) : kNoTop;
    std::vector<uint32_t> layer{memo.Insert(root, UINT32_MAX, {}).first};
    std::vector<uint32_t> nextLayer, stack;

    auto finish = [&](uint32_t slot, size_t stockUsed) {
        result.Outcome = SearchOutcome::Cleared;
        result.MinStock = static_cast<int>(stockUsed);
        // Collects the moves from the goal back to the root, hence the reversal after it. The root
        // holds no move, so a table that is already clear gives an empty line.
        for (uint32_t s = slot; memo.Slots[s].Parent != UINT32_MAX; s = memo.Slots[s].Parent) {
            const Memo::Entry& e = memo.Slots[s];
            bool stock = e.MoveKind == static_cast<uint8_t>(SearchMove::Kind::Stock);
            result.Line.push_back({static_cast<SearchMove::Kind>(e.MoveKind), stock ? -1 : e.MoveCard,
                                   static_cast<int>(e.MoveTarget) - 1});
        }
        std::reverse(result.Line.begin(), result.Line.end());
    };

    // Layer k holds the states with k stock cards turned, so the first clear found is the one
    // with the fewest.
    for (size_t used = 0; !layer.empty(); ++used) {
        stack = layer;
        nextLayer.clear();
        while (!stack.empty()) {
            uint32_t slot = stack.back();
            stack.pop_back();
            // A copy, because the inserts below may reallocate Slots while k is still in use.
            const Key k = memo.Slots[slot].State;
            if (p.Goal(k)) {
                finish(slot, used);
                result.States = memo.Count();
                result.MemoryBytes = memo.Bytes();
                return result;
            }
            bool over = false;
            p.TableMoves(k, [&](const Key& next, SearchMove move) {
                // TableMoves cannot be stopped halfway, so once the budget is spent its remaining
                // moves are ignored.
                if (over) return;
                auto [s, fresh] = memo.Insert(next, slot, move);
                if (fresh) stack.push_back(s);
                over = memo.Count() >= limits.MaxStates;
            });
            // Turning a card covers the old top and is offered in every state with stock left,
            // even when plays exist. With 20 table cards the first turn sets Top to 20. The new
            // state waits for the next layer.
            if (k.StockUsed < p.M && !over) {
                Key next = k;
                next.Top = static_cast<uint8_t>(p.N + k.StockUsed);
                ++next.StockUsed;
                auto [s, fresh] = memo.Insert(next, slot, {SearchMove::Kind::Stock, -1});
                if (fresh) nextLayer.push_back(s);
                over = memo.Count() >= limits.MaxStates;
            }
            // Outcome keeps its default of Unknown here, since unexplored states may still hold a
            // clearing line.
            if (over) {
                result.BudgetSpent = true;
                result.States = memo.Count();
                result.MemoryBytes = memo.Bytes();
                return result;
            }
        }
        layer.swap(nextLayer);
    }
    result.States = memo.Count();
    result.MemoryBytes = memo.Bytes();
    // Reached only when the reachable states have run out within the budget, so an exact model may
    // call the table impossible.
    result.Outcome = p.Exact ? SearchOutcome::Impossible : SearchOutcome::Unknown;
    return result;
}

// Tests only whether a remedy exists, not whether it can be reached or is enough: one key leaves
// three locks unmarked. True is thus the firm answer, and false promises nothing.
std::vector<bool> CardsNeverFreed(const TableState& table) {
    const size_t n = table.Table.size();
    int keys = 0, hammers = 0, waters = 0;
    for (const SearchCard& c : table.Table) {
        keys += c.Face.CardType == CardType::Key;
        hammers += c.Face.CardType == CardType::Hammer;
        waters += ObstacleOf(c.Face.Obstacle) == ObstacleKind::Water;
    }
    std::vector<bool> stuck(n, false);
    for (size_t i = 0; i < n; ++i) {
        const CardSave& f = table.Table[i].Face;
        switch (ObstacleOf(f.Obstacle)) {
            case ObstacleKind::Ice: stuck[i] = true; break;
            case ObstacleKind::Lock: stuck[i] = keys == 0; break;
            case ObstacleKind::Rock1:
            case ObstacleKind::Rock2: stuck[i] = hammers == 0; break;
            case ObstacleKind::Fire: stuck[i] = waters == 0; break;
            default: break;
        }
        if (f.CardType != CardType::Card && f.CardType != CardType::Key && f.CardType != CardType::Hammer) {
            SpecialAction a = SpecialCardRuleOf(f.CardType).OnTable;
            if (a == SpecialAction::NotHandled || a == SpecialAction::CountUselessTurn || a == SpecialAction::PlayOntoFaceUpPile)
                stuck[i] = true;
        }
    }
    // Whatever lies under a stuck card is stuck with it.
    for (bool changed = true; changed;) {
        // Repeats until a pass changes nothing. If card 0 lies under 1 and 1 under an iced 2, the
        // first pass marks 1, the second marks 0 and the third ends it. Marks are never removed,
        // so it must end.
        changed = false;
        for (size_t i = 0; i < n; ++i) {
            if (stuck[i]) continue;
            for (int a : table.Table[i].Above)
                if (a >= 0 && static_cast<size_t>(a) < n && stuck[static_cast<size_t>(a)]) {
                    stuck[i] = changed = true;
                    break;
                }
        }
    }
    return stuck;
}

BestPlay BestNextPlay(const TableState& table, const SearchLimits& limits) {
    SearchResult r = SearchTable(table, limits);
    BestPlay best;
    if (r.Outcome == SearchOutcome::Impossible) best.What = BestPlay::Kind::NoPlayHelps;
    // An Unknown outcome leaves best at its default kind, so callers can tell it from NoPlayHelps.
    if (r.Outcome != SearchOutcome::Cleared) return best;
    if (r.Line.empty()) {
        best.What = BestPlay::Kind::NoPlayHelps;  // nothing is left to clear
        return best;
    }
    const SearchMove& first = r.Line.front();
    if (first.What == SearchMove::Kind::Stock) {
        best.What = BestPlay::Kind::Stock;
        return best;
    }
    best.What = BestPlay::Kind::TableCard;
    best.Index = first.Card;
    best.Actor = table.Table[static_cast<size_t>(first.Card)].Actor;
    // Set whenever the tool has a target, even if only one lock or rock was free; it stays null
    // when the tool is spent for nothing.
    if (first.Target >= 0) best.Target = table.Table[static_cast<size_t>(first.Target)].Actor;
    return best;
}

BestPlay BestNextPlay(const CardBoard& board, const SearchLimits& limits) {
    // The captured table is gone after this call, but the result points to the live cards and not
    // into the table.
    return BestNextPlay(CaptureTable(board), limits);
}

}  // namespace lh
