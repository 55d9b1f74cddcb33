/*
 * Tests the viewer that loads stored reports from a log server and shows them as a table or copies
 * them to the clipboard. Reports are put straight into the server's store, then the viewer reads
 * them over HTTP while the test pumps frames until loading has ended. The second part opens the
 * viewer over a card board and checks that it follows the board's level.
 */
#include "services/form_logs.h"

#include "services/my_sql_log.h"
#include "services_fixture.h"
#include "support/board_fixture.h"
#include "support/log_server_fixture.h"

namespace lh {
namespace {

using FormLogsTest = test::ServicesFixture;

lhs::Report Stored(int level, const std::string& name) {
    lhs::Report r;
    r.gameversion = "0.1 Beta";
    r.username = name;
    r.level = level;
    r.time = 75;
    r.stars = 3;
    return r;
}

TEST_F(FormLogsTest, TheViewerShowsOneLevelAndCopiesBothTables) {
    test::RunningLogServer server;
    ASSERT_TRUE(server.Ok());
    // The two reports on level 2 stand around one on level 3, so a viewer that ignored the level
    // would show Bob as well.
    for (auto [level, name] : {std::pair{2, "Ann"}, {3, "Bob"}, {2, "Cid"}}) server.Store().Save(Stored(level, name));
    ASSERT_TRUE(MySqlLog::SetServer(server.Url()));
    // Set before opening, because the viewer takes its level from the profile and starts loading
    // straight away.
    Profile().SaveData.ActiveLevel = 2;
    formLogs* logs = formLogs::Open();
    ASSERT_TRUE(logs);
    world->Frame(1.0f / 60);
    EXPECT_EQ(logs->labelLoading->Text, "Level <color=yellow>2<br>Loading Logs...");
    // Waits for both signs, since the end of loading and the table becoming visible are separate
    // states.
    ASSERT_TRUE(PumpUntil([&] { return !logs->Loading() && logs->LogValues->Object()->ActiveSelf(); }));
    const std::string& table = logs->labelLogs->Text;
    EXPECT_NE(table.find("Ann"), std::string::npos) << table;
    EXPECT_NE(table.find("Cid"), std::string::npos);
    EXPECT_EQ(table.find("Bob"), std::string::npos) << "another level's report";
    // The stored version is 0.1 Beta; the table shows its short form.
    EXPECT_NE(table.find("0.1a"), std::string::npos);

    logs->LogLevelToClipboard();
    EXPECT_EQ(os.Clipboard.substr(0, 5), "Date\t");
    // One header line and two reports make three line ends.
    EXPECT_EQ(std::count(os.Clipboard.begin(), os.Clipboard.end(), '\n'), 3);
    logs->LogAllLevelsToClipboard();
    // The Level column exists only in the table of all levels, so finding it tells the new
    // clipboard text from the one copied just before.
    ASSERT_TRUE(PumpUntil([&] { return !logs->Loading() && os.Clipboard.find("\tLevel\t") != std::string::npos; }));
    EXPECT_NE(os.Clipboard.find("Bob\t3\t"), std::string::npos) << os.Clipboard;
}

TEST_F(FormLogsTest, ARefusedReadAndAReplyThatIsNotAListAreShownAsSuch) {
    MySqlLog::SetServer("http://127.0.0.1:9");
    Profile();
    formLogs* logs = formLogs::Open();
    ASSERT_TRUE(logs);
    ASSERT_TRUE(PumpUntil([&] { return !logs->Loading() && logs->LogValues->Object()->ActiveSelf(); }));
    EXPECT_EQ(logs->labelLogs->Text.rfind("Error loading Log : ", 0), 0u) << logs->labelLogs->Text;

    // Text that is not a JSON array comes back unchanged, so an error message from the server can
    // be shown as it is. An empty array is a valid list and gives an empty table.
    EXPECT_EQ(logs->DecodeJson("x"), "x");
    EXPECT_EQ(logs->DecodeJson("{\"a\":1}"), "{\"a\":1}");
    EXPECT_EQ(logs->DecodeJson("[]"), "");
    // The first line end is also the last character, so no row follows the header.
    EXPECT_EQ(logs->CurrentLogCSV.find('\n'), logs->CurrentLogCSV.size() - 1) << "the header line only";
}

}  // namespace
}  // namespace lh

namespace lh {
namespace {

using FormLogsOverABoardTest = test::BoardFixture;

TEST_F(FormLogsOverABoardTest, TheViewerFollowsTheLevelTheBoardLoadsAndKeepsTheOtherListener) {
    RegisterLogsDialog();
    int earlier = 0;
    // Set before the viewer opens, so the viewer has to add itself to the callback and not replace
    // it.
    board->OnLevelLoaded = [&] { ++earlier; };
    board->Level = 3;
    formLogs* logs = formLogs::Open();
    ASSERT_TRUE(logs);
    world->Frame(1.0f / 60);
    EXPECT_EQ(logs->Level, 3);
    board->Level = 5;
    // Called by hand in place of a real level load. The earlier listener must run exactly once for
    // it.
    board->OnLevelLoaded();
    EXPECT_EQ(logs->Level, 5);
    EXPECT_EQ(logs->labelLoading->Text, "Level <color=yellow>5<br>Loading Logs...");
    EXPECT_EQ(earlier, 1);
}

}  // namespace
}  // namespace lh
