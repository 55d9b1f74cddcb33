/*
 * Tests the client that sends game reports to the log server and keeps those that could not be
 * sent in a queue file. A report goes from the form fields into the queue, from there over HTTP,
 * and leaves the queue once the server has accepted or refused it. The client is a single shared
 * instance, so the tests make it forget its state when it has to read the file again. They pump
 * frames until the pending or sending state shows that a transfer is over.
 */
#include "services/my_sql_log.h"

#include "core/card_board.h"
#include "engine/base/files.h"
#include "services_fixture.h"
#include "support/board_fixture.h"
#include "support/log_server_fixture.h"

namespace lh {
namespace {

using MySqlLogTest = test::ServicesFixture;

// The order counts: one test below reaches the time by its index 6.
HttpFields Report(int level) {
    return {{"operation", "savelog"},
            {"game", "4"},
            {"gameversion", "0.1.0"},
            {"username", "Ann"},
            {"level", std::to_string(level)},
            {"levelfilename", "0"},
            {"time", "61"},
            {"cardsontable", "0"},
            {"cardsondeck", "3"},
            {"cardsondeckvirado", "29"},
            {"stars", "2"},
            {"usedboosters", "1"}};
}

// A failed read also counts as 0, and at most 100 rows are read, far more than these tests store.
size_t Stored(test::RunningLogServer& server) {
    auto rows = server.Store().Select(4, std::nullopt, 100);
    return rows ? rows->size() : 0;
}

using MySqlLogFormTest = test::BoardFixture;

TEST_F(MySqlLogFormTest, TheFormHoldsEveryFieldInOrderWithTheBoardsCounts) {
    Player p("Ann Bé");
    p.SaveData.ActiveLevel = 12;
    p.SaveData.ActiveLevelFileName = 3;
    // Two table places with one card each and three cards in the stock give the counts 2 and 3
    // expected below.
    Table(5, {0, 0, 0});
    Table(6, {200, 0, 0});
    for (int rank : {1, 2, 3}) Stock(rank);
    // Half a second above 61 is sent as 62, so the time is rounded and not cut.
    board->PlayingTickCount = 61.5f;
    board->Stats.TotalStars = 2;
    board->Stats.TotalBoostersUsados = 4;
    main->Config.GameVersion = {.Major = 1, .Minor = 4, .Build = 2};
    HttpFields f = MySqlLog::SaveFields(*board, p, main->Config);
    const HttpFields expected = {{"operation", "savelog"}, {"game", "4"},
                                 {"gameversion", "1.4.2"}, {"username", "Ann Bé"},
                                 {"level", "12"},          {"levelfilename", "3"},
                                 {"time", "62"},           {"cardsontable", "2"},
                                 {"cardsondeck", "3"},     {"cardsondeckvirado", "0"},
                                 {"stars", "2"},           {"usedboosters", "4"}};
    EXPECT_EQ(f, expected);
    // A space is sent as %20, not as a plus sign. The 60 characters end right after the percent
    // sign that begins the encoded last letter.
    EXPECT_EQ(Http::FormEncode(f).substr(0, 60), "operation=savelog&game=4&gameversion=1.4.2&username=Ann%20B%");
}

TEST_F(MySqlLogTest, AReportReachesTheServerAndOneThatFailedGoesWhenTheServerIsBack) {
    // Declared before the servers so that it outlives both; the second server opens the same
    // database and finds the first report in it.
    test::TempDir db;
    auto server = std::make_unique<test::RunningLogServer>(lhs::ServerSettings{}, db / "logs.sqlite");
    ASSERT_TRUE(server->Ok());
    ASSERT_TRUE(MySqlLog::SetServer(server->Url()));
    MySqlLog& log = MySqlLog::Instance();
    log.Enqueue(Report(1));
    ASSERT_TRUE(PumpUntil([&] { return log.Pending() == 0; }));
    EXPECT_EQ(Stored(*server), 1u);

    server.reset();  // the server goes away; the next report waits in the data folder
    log.Enqueue(Report(2));
    // Waits for the attempt to end and not for an empty queue, as this report stays pending.
    ASSERT_TRUE(PumpUntil([&] { return !log.Sending(); }));
    EXPECT_EQ(log.Pending(), 1u);
    EXPECT_TRUE(Files::Exists(Files::Join(Files::DataDir(), MySqlLog::QueueFile)));

    server = std::make_unique<test::RunningLogServer>(lhs::ServerSettings{}, db / "logs.sqlite");
    // The address is set again because the new server need not have the port of the old one.
    ASSERT_TRUE(MySqlLog::SetServer(server->Url()));
    // Passing the whole retry interval at once makes the next attempt due without waiting for it
    // in real time.
    log.Update(MySqlLog::RetrySeconds);
    ASSERT_TRUE(PumpUntil([&] { return log.Pending() == 0; }));
    auto rows = server->Store().Select(4, std::nullopt, 100);
    ASSERT_TRUE(rows);
    // One report from each server run. A third row would mean that something had been sent twice.
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[1].level, 2);
    // An emptied queue removes its file, so nothing is sent again at the next start.
    EXPECT_FALSE(Files::Exists(Files::Join(Files::DataDir(), MySqlLog::QueueFile)));
}

TEST_F(MySqlLogTest, AReportTheServerRefusesIsDroppedAndTheNextOneStillGoes) {
    test::RunningLogServer server;
    ASSERT_TRUE(MySqlLog::SetServer(server.Url()));
    HttpFields bad = Report(1);
    bad[6].second = "-5";  // a time below zero
    MySqlLog::Instance().Enqueue(bad);
    MySqlLog::Instance().Enqueue(Report(3));
    // The refused report must leave the queue as well: it would be refused again at each retry and
    // hold up the one behind it.
    ASSERT_TRUE(PumpUntil([&] { return MySqlLog::Instance().Pending() == 0; }));
    EXPECT_EQ(Stored(server), 1u);
}

TEST_F(MySqlLogTest, AnUnreadableQueueIsSetAsideNotOverwritten) {
    std::string path = Files::Join(Files::DataDir(), MySqlLog::QueueFile);
    ASSERT_TRUE(Files::WriteText(path, "[[\"operation\""));
    // Drops what is in memory, so the following call has to read the damaged file.
    MySqlLog::Instance().Forget();
    EXPECT_EQ(MySqlLog::Instance().Pending(), 0u);
    // The old content is kept under another name, which leaves the usual path free for new
    // reports.
    EXPECT_TRUE(Files::Exists(path + ".unreadable"));
}

TEST_F(MySqlLogTest, AQueueFileLongerThanTheCapKeepsTheNewestReports) {
    // Found by the log server's fuzz harness: the cap held only for reports queued in this run.
    std::string text = "[";
    // Writes levels 0 to MaxQueued + 19, which is 20 too many. Loading drops levels 0 to 19, and
    // the report added later pushes out level 20, so 21 is the oldest one left.
    for (size_t i = 0; i < MySqlLog::MaxQueued + 20; ++i)
        text += (i ? "," : "") + std::string("[[\"operation\",\"savelog\"],[\"level\",\"") + std::to_string(i) + "\"]]";
    ASSERT_TRUE(Files::WriteText(Files::Join(Files::DataDir(), MySqlLog::QueueFile), text + "]"));
    MySqlLog& log = MySqlLog::Instance();
    log.Forget();
    EXPECT_EQ(log.Pending(), MySqlLog::MaxQueued);
    log.Enqueue(Report(999));
    EXPECT_EQ(log.Pending(), MySqlLog::MaxQueued);
    log.Forget();
    // Read from disk and not from the instance, so the cap is shown to hold for the saved file
    // too.
    const std::string kept = Files::ReadText(Files::Join(Files::DataDir(), MySqlLog::QueueFile)).value_or("");
    EXPECT_EQ(kept.find("[\"level\",\"20\"]"), std::string::npos) << "the oldest are the ones dropped";
    EXPECT_NE(kept.find("[\"level\",\"21\"]"), std::string::npos);
    EXPECT_NE(kept.find("[\"level\",\"999\"]"), std::string::npos);
}

TEST_F(MySqlLogTest, OnlyAnHttpAddressIsTakenAsTheServer) {
    // Refused are an empty text, another scheme, an address without a host, a space in the host
    // and an address without a scheme.
    for (const char* bad : {"", "ftp://x", "http://", "http:///x", "http://a b", "127.0.0.1:8080"})
        EXPECT_FALSE(MySqlLog::SetServer(bad)) << bad;
    EXPECT_TRUE(MySqlLog::SetServer("http://127.0.0.1:8080/"));
    // The slash at the end of the given address is not doubled in the joined path.
    EXPECT_EQ(MySqlLog::Endpoint(), "http://127.0.0.1:8080/lanternhollow/log.php");
}

}  // namespace
}  // namespace lh
