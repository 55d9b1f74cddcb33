/*
 * Checks the level's objective board: which rows it makes from the configuration, what they say,
 * when they count as met, and how the panel opens and closes. A test fills `config` first, calls
 * Create to build the HUD and its rows, then changes `stats` and either runs some frames or calls
 * CheckTasks so the board notices. Tests that try several configurations replace the world between
 * them. The last test stands apart and compares the task terms with the language sheet.
 */
#include "level/board_tasks.h"

#include "engine/gfx/text.h"
#include "engine/gfx/ui_render.h"
#include "level/level_fixture.h"

namespace lh::test {
namespace {

struct BoardTasksTest : LevelHudFixture {
    std::vector<TaskType> Types() const {
        std::vector<TaskType> out;
        for (BoardTask* t : hud.Tasks->Rows()) out.push_back(t->TaskType);
        return out;
    }
    // The HUD has to be built before CreateTasks can make rows on it. Set `config` before calling
    // this, since the rows are made from it here.
    void Create() {
        Build();
        hud.Tasks->CreateTasks();
    }
};

TEST_F(BoardTasksTest, RowsComeInTheFixedOrder) {
    // The goals are set in a different order from the one expected, so the rows cannot simply be
    // following the order of assignment.
    config.Tasks.ClearAllCards = true;
    config.Tasks.NoErrors = true;
    config.Tasks.MinScore = 5000;
    config.Tasks.HeartsInaRow = 3;
    config.Tasks.CardsInARow = 6;
    config.Tasks.AlterningColorsInaRow = 4;
    Create();
    std::vector<TaskType> want = {TaskType::CardsInaRow, TaskType::HeartsInaRow, TaskType::MinPoints,
                                  TaskType::AlternatingColors, TaskType::NoMistakes, TaskType::ClearAllCards};
    EXPECT_EQ(Types(), want);
}

TEST_F(BoardTasksTest, TextsCarryTheirArgumentsInOrder) {
    const struct {
        int CardBoardTasks::*target;
        int CoardBoardStatistics::*counter;
        int goal, now;
        const char* text;
        const char* full;
    } cases[] = {
        {&CardBoardTasks::CardsInARow, &CoardBoardStatistics::CardsInARow, 6, 2, "2/6 cards in a row",
         "Play 6 cards in a row (2/6)"},
        {&CardBoardTasks::CardsInARowAscending, &CoardBoardStatistics::CardsInARowAscending, 4, 1,
         "4 ascending in a row (1/4)", "Play 4 cards in ascending order in a row (1/4)"},
        {&CardBoardTasks::NoSpadesInaRow, &CoardBoardStatistics::NoSpadesInaRow, 5, 3, "5 without spades (3/5)",
         "Play 5 cards in a row without a spade (3/5)"},
        {&CardBoardTasks::MinScore, &CoardBoardStatistics::Score, 5000, 1200, "Score 5000 (1200)",
         "Score at least 5000 points (now 1200)"},
    };
    // Create alone has to produce the finished texts, as no frame runs before they are read. The
    // short form may put the count first, "2/6", while the full one names the goal first, "Play 6
    // ... (2/6)", so swapped arguments would show.
    for (auto& c : cases) {
        // Emptying the pointer first destroys the old world before the new one is built.
        // Assignment alone would have both alive for a moment.
        world.reset();
        world = std::make_unique<World>();
        config.Tasks = {};
        // Clearing all cards is on by default and would add a second row, breaking the single-row
        // check below.
        config.Tasks.ClearAllCards = false;
        // `.` binds tighter than `.*`, so this sets the member of config.Tasks that c.target
        // points to.
        config.Tasks.*c.target = c.goal;
        stats = {};
        stats.*c.counter = c.now;
        Create();
        ASSERT_EQ(hud.Tasks->Rows().size(), 1u);
        BoardTask* row = hud.Tasks->Rows()[0];
        EXPECT_EQ(row->Text, c.text);
        EXPECT_EQ(row->TextFull, c.full);
        EXPECT_EQ(row->label->Text, c.full);
        EXPECT_EQ(row->label->Color, Color::Black());
    }
}

TEST_F(BoardTasksTest, AMetObjectiveStaysMetAndPaysOnce) {
    config.Tasks.ClearAllCards = false;
    config.Tasks.CardsInARow = 6;
    Create();
    BoardTask* row = hud.Tasks->Rows()[0];
    // One short of the goal must not count: 5 of 6 stays open, and 6 completes it.
    stats.CardsInARow = 5;
    Run(0.1f);
    EXPECT_FALSE(row->Completed());
    stats.CardsInARow = 6;
    Run(0.05f);
    EXPECT_TRUE(row->Completed());
    EXPECT_EQ(Plays("Objective Completed Jingle"), 1);
    stats.CardsInARow = 0;  // the run breaks
    // The counter has dropped to 0 and completion is reported again. The row must keep its "6/6",
    // and neither the jingle nor the score may come twice.
    row->SetCompleted(true);
    Run(2);
    EXPECT_TRUE(row->Completed());
    EXPECT_EQ(Plays("Objective Completed Jingle"), 1);
    EXPECT_EQ(stats.Score, 600);
    EXPECT_EQ(row->TextFull, "Play 6 cards in a row (6/6)");
    EXPECT_EQ(row->label->Text, "<s>Play 6 cards in a row (6/6)</s>");
    EXPECT_FLOAT_EQ(row->label->Color.a, 0.3f);
    EXPECT_TRUE(hud.Tasks->AllCompleted());
}

// The closed board lists every objective, each struck once met, so none is hidden behind another.
TEST_F(BoardTasksTest, TheTopLabelListsEveryObjectiveAndStrikesTheMetOnes) {
    config.Tasks.ClearAllCards = true;
    config.Tasks.CardsInARow = 6;
    Create();
    Run(0.05f);
    // Objectives are joined by line breaks in row order, using the short texts rather than the
    // full ones of the rows.
    EXPECT_EQ(hud.Tasks->labelTop->Text, "0/6 cards in a row\nClear all cards");
    stats.CardsInARow = 6;
    Run(0.05f);
    EXPECT_EQ(hud.Tasks->labelTop->Text, "<s>6/6 cards in a row</s>\nClear all cards");
    Run(3);
    EXPECT_EQ(hud.Tasks->labelTop->Text, "<s>6/6 cards in a row</s>\nClear all cards") << "a met objective stays listed";
    EXPECT_FALSE(hud.Tasks->AllCompleted());
}

// Every objective's full text, with three-digit targets, fits its panel row.
TEST_F(BoardTasksTest, EveryObjectiveTextFitsItsRow) {
    // Measuring needs the text system running, so the test stops here if it cannot start.
    ASSERT_TRUE(TextSystem::Init());
    const struct {
        const char* name;
        int CardBoardTasks::*target;
    } cases[] = {
        {"cards in a row", &CardBoardTasks::CardsInARow},
        {"ascending", &CardBoardTasks::CardsInARowAscending},
        {"descending", &CardBoardTasks::CardsInARowDescending},
        {"no faced cards", &CardBoardTasks::NoFacedCardsInaRow},
        {"alternating colours", &CardBoardTasks::AlterningColorsInaRow},
        {"minimum score", &CardBoardTasks::MinScore},
    };
    for (auto& c : cases) {
        config.Tasks = CardBoardTasks{};
        // The score goal gets six digits because scores run longer than card counts. The current
        // score of 99999 stays below it, so the objective remains open and the plain text is
        // measured.
        config.Tasks.*c.target = c.target == &CardBoardTasks::MinScore ? 123456 : 125;
        stats.Score = 99999;
        world.reset();
        world = std::make_unique<World>();
        Create();
        Run(0.05f);
        ASSERT_FALSE(hud.Tasks->Rows().empty()) << c.name;
        // Clearing all cards is still on by default here, but its row comes last, so row 0 is the
        // objective under test.
        TextLabel* label = hud.Tasks->Rows()[0]->label.Get();
        Rect box = Ui::ScreenRectOf(label->Object());
        Vec2 size = label->Transform()->Size();
        EXPECT_TRUE(TextSystem::Measure(Ui::StyleOf(*label, size.x, size.y)).Fits) << c.name << ": " << label->Text;
        EXPECT_GT(box.w, 0) << c.name;
    }
}

// The board is as tall as what it lists, closed and open, and the whole board is its button.
TEST_F(BoardTasksTest, TheBoardFitsItsObjectivesAndOpensFromAnywhereOnIt) {
    struct Case {
        int objectives;
    } cases[] = {{1}, {2}};
    for (const Case& c : cases) {
        config.Tasks = CardBoardTasks{};
        config.Tasks.ClearAllCards = true;
        // A goal of 0 makes no row, which leaves only the clear-all objective in the first case.
        config.Tasks.CardsInARow = c.objectives >= 2 ? 6 : 0;
        world.reset();
        world = std::make_unique<World>();
        Create();
        Run(0.1f);
        // Taken after Create because the board belongs to the world just built. A reference kept
        // from an earlier round would point into a destroyed one.
        BoardTasks& tasks = *hud.Tasks;
        ASSERT_EQ(static_cast<int>(tasks.Rows().size()), c.objectives);
        Rect board = Ui::ScreenRectOf(tasks.Board->Object());
        Rect top = Ui::ScreenRectOf(tasks.labelTop->Object());
        EXPECT_LE(top.y + top.h, board.y + board.h) << c.objectives << ": the list inside the closed board";
        EXPECT_GE(top.h, 40.0f * c.objectives) << c.objectives << ": a line for each objective";
        GameObject* frame = tasks.Board->Object()->FindChild("Background");
        // The press goes to the background and not to a small button on it, which shows that the
        // whole board reacts.
        ASSERT_TRUE(world->Press(frame));
        Run(0.6f);
        EXPECT_TRUE(tasks.isOpen) << c.objectives;
        for (BoardTask* row : tasks.Rows()) {
            Rect r = Ui::ScreenRectOf(row->Object());
            // Measured after the opening has had 0.6 seconds to finish. `top` still holds the
            // closed list's place, and the rows have to start below it.
            Rect open = Ui::ScreenRectOf(tasks.Board->Object());
            EXPECT_LE(r.y + r.h, open.y + open.h + 0.5f) << c.objectives << ": every row inside the open board";
            EXPECT_GE(r.y, top.y + top.h - 0.5f) << c.objectives << ": below the list";
        }
    }
}

TEST_F(BoardTasksTest, NeedWaitHoldsForThreeSecondsAfterTheLastObjective) {
    Create();  // the default: clear all cards
    EXPECT_TRUE(hud.Tasks->NeedWait());
    stats.LevelCompleted = true;
    // The wait is timed from this call: 2.9 seconds later it still holds, and at 3.1 it is over.
    hud.Tasks->CheckTasks();
    EXPECT_TRUE(hud.Tasks->AllCompleted());
    Run(2.9f);
    EXPECT_TRUE(hud.Tasks->NeedWait());
    Run(0.2f);
    EXPECT_FALSE(hud.Tasks->NeedWait());
}

TEST_F(BoardTasksTest, AMistakeOnANoMistakesLevelRaisesTheDialogOnce) {
    config.Tasks.NoErrors = true;
    Create();
    int raised = 0;
    hud.Tasks->MistakeMade.AddListener([&] { ++raised; });
    Run(0.1f);
    EXPECT_EQ(raised, 0);
    stats.Mistakes = 1;
    Run(0.5f);
    EXPECT_EQ(raised, 1);
    // The count reads -1 once the mistake has been raised, and the other frames of that half
    // second raise nothing more.
    EXPECT_EQ(stats.Mistakes, -1);
    // The table is cleared anyway: the objective is open, so the level fails.
    stats.LevelCompleted = true;
    hud.Tasks->CheckTasks();
    EXPECT_EQ(raised, 1);
    // Finishing the level meets the clear-all objective but not the one about mistakes, so the
    // board as a whole stays unmet.
    EXPECT_FALSE(hud.Tasks->AllCompleted());
}

TEST_F(BoardTasksTest, AFlawlessLevelMeetsNoMistakes) {
    config.Tasks.NoErrors = true;
    Create();
    stats.LevelCompleted = true;
    // Meeting this objective takes the flag as well as the finished level; the mistake test above
    // finishes without setting it.
    stats.NoMistakes = true;
    hud.Tasks->CheckTasks();
    EXPECT_TRUE(hud.Tasks->AllCompleted());
}

TEST_F(BoardTasksTest, ThePanelOpensAndCloses) {
    Create();
    int hints = 0;
    hud.Tasks->CloseHint.AddListener([&] { ++hints; });
    EXPECT_FLOAT_EQ(hud.Tasks->Board->Size().y, static_cast<float>(hud.Tasks->MinSize));
    hud.Tasks->OpenClose();
    Run(0.6f);
    EXPECT_TRUE(hud.Tasks->isOpen);
    EXPECT_NEAR(hud.Tasks->Board->Size().y, static_cast<float>(hud.Tasks->MaxSize), 0.5f);
    EXPECT_NEAR(hud.Tasks->Board->Size().x, BoardTasks::BoardWidth, 0.01f);
    // The open panel is sorted above its usual layer and goes back to 0 when closed.
    EXPECT_EQ(hud.Tasks->PanelCanvas->SortingOrder, 100);
    hud.Tasks->OpenClose();
    Run(0.6f);
    EXPECT_FALSE(hud.Tasks->isOpen);
    EXPECT_NEAR(hud.Tasks->Board->Size().y, static_cast<float>(hud.Tasks->MinSize), 0.5f);
    EXPECT_EQ(hud.Tasks->PanelCanvas->SortingOrder, 0);
    // The hint event fires on opening and again on closing, hence two.
    EXPECT_EQ(hints, 2);
}

TEST_F(BoardTasksTest, NoConfigurationMakesNoRows) {
    Build();
    // Removed after Build, so the HUD exists and only CreateTasks meets the null. It logs an error
    // and makes no rows, and an empty board counts as completed.
    LevelBoard().Config = nullptr;
    hud.Tasks->CreateTasks();
    EXPECT_TRUE(hud.Tasks->Rows().empty());
    EXPECT_TRUE(hud.Tasks->AllCompleted());
    EXPECT_TRUE(Debug::HasLine("no level configuration", LogLevel::Error));
    Run(0.1f);  // rows and bar cope with the empty view
}

TEST(TaskTerms, EveryKindHasBothTermsInTheSheet) {
    LocalizationTable table;
    ASSERT_TRUE(table.LoadFile(std::string(LH_SOURCE_DIR) + "/content/lang/terms.tsv"));
    // Terms are numbered from 1 and the enum from 0, so value 0 maps to "task1". Reordering the
    // enum would therefore shift the texts, and a kind placed after AlternatingColors needs this
    // bound moved to be covered.
    for (int i = 0; i <= static_cast<int>(TaskType::AlternatingColors); ++i) {
        std::string term = TaskTerm(static_cast<TaskType>(i));
        EXPECT_EQ(term, "task" + std::to_string(i + 1));
        EXPECT_TRUE(table.HasTerm(term)) << term;
        EXPECT_TRUE(table.HasTerm(term + "_full")) << term;
    }
}

}  // namespace
}  // namespace lh::test
