// The gameplay logs end to end: the game and the log server as the separate programs they are, and
// the editor's log viewer reading back what the game sent.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/loading_screen.h"
#include "app/main_controller.h"
#include "core/card_board.h"
#include "editor/level_editor.h"
#include "engine/base/log.h"
#include "engine/base/os.h"
#include "engine/base/settings.h"
#include "engine/net/http.h"
#include "services/form_logs.h"
#include "services/my_sql_log.h"
#include "support/game_fixture.h"
#include "support/http_pump.h"
#include "support/temp_dir.h"

namespace lh {
namespace {
using json = nlohmann::json;

// lantern-hollow-server on a free port, stopped by its process id.
class ServerProcess {
public:
    // Starts the server as a child process and waits for the line that names its port. If a step
    // fails, the port stays 0, which the tests check before going on.
    explicit ServerProcess(const std::string& db) {
        int out[2];
        if (pipe(out) != 0) return;
        _pid = fork();
        if (_pid == 0) {
            // The child's standard output becomes the write end of the pipe, so the parent can
            // read what the server prints.
            dup2(out[1], 1);
            close(out[0]);
            // Port 0 lets the system choose a free port. The argument list must end in a null
            // pointer of pointer type, since execl takes a variable number of arguments.
            execl(LH_SERVER_PATH, LH_SERVER_PATH, "--port", "0", "--db", db.c_str(), static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit leaves without running the exit handlers or
            // flushing the buffers that the child copied from the test.
            _exit(127);
        }
        // The parent gives up its own write end. With it open, fgets would wait forever for a
        // server that ended without printing a line.
        close(out[1]);
        FILE* f = fdopen(out[0], "r");
        char line[128] = {};
        if (f && std::fgets(line, sizeof line, f)) std::sscanf(line, "listening on port %d", &_port);
        if (f) std::fclose(f);
    }
    ~ServerProcess() { Stop(); }
    // May be called more than once: a test stops the server itself and the destructor calls this
    // again. The guard matters because kill with 0 or -1 would signal a whole group of processes.
    // Waiting for the child means it has let go of its database before another server opens the
    // same file.
    void Stop() {
        if (_pid <= 0) return;
        kill(_pid, SIGTERM);
        waitpid(_pid, nullptr, 0);
        _pid = -1;
    }
    int Port() const { return _port; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }
    // Returns every stored report, or a null value when the request fails. A null value has size
    // 0, so the size checks in the tests catch a failure.
    json SelectAll() const {
        httplib::Client c("127.0.0.1", _port);
        auto r = c.Post("/lanternhollow/log.php", "operation=selectall&game=4", "application/x-www-form-urlencoded");
        return r && r->status == 200 ? json::parse(r->body) : json();
    }

private:
    pid_t _pid = -1;
    int _port = 0;
};

// Runs the game once with the commands as its standard input and returns one JSON value for each
// line it prints. The log server is given as an option, so each run can be pointed at a different
// one.
std::vector<json> RunGame(const test::TempDir& data, const std::vector<std::string>& lines, const std::string& server) {
    std::string input = data / "commands.jsonl";
    {
        // The block closes the stream, so all commands are on disk before the game reads the file.
        std::ofstream f(input);
        for (auto& l : lines) f << l << '\n';
    }
    std::string cmd = std::string(LH_BINARY_PATH) + " --headless --data-dir " + data.Path() + " --log-server " +
                      server + " < " + input;
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    if (p) {
        char buf[4096];
        while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        // pclose waits for the game to end and returns its exit status, where 0 means a normal
        // exit.
        EXPECT_EQ(pclose(p), 0);
    }
    std::vector<json> answers;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) answers.push_back(json::parse(line));
    return answers;
}

// Builds three commands for each level between a fixed seed and a final wait for uploads. Levels
// 1, 2 and 3 give 1 + 9 + 1 = 11 lines. The uploads command must stay last, because the tests read
// the pending count from the last answer.
std::vector<std::string> PlayLevels(std::initializer_list<int> levels) {
    std::vector<std::string> lines{R"({"cmd":"seed","value":5})"};
    for (int level : levels) {
        lines.push_back(R"({"cmd":"set-level","level":)" + std::to_string(level) + "}");
        lines.push_back(R"({"cmd":"load","scene":"level"})");
        lines.push_back(R"({"cmd":"autoplay","speed":20})");
    }
    lines.push_back(R"({"cmd":"uploads","wait":3})");
    return lines;
}

int Completed(const std::vector<json>& answers) {
    int n = 0;
    // Each comparison adds 0 or 1. The defaults let answers without a cmd or result pass as not
    // completed.
    for (const json& a : answers) n += a.value("cmd", "") == "autoplay" && a.value("result", "") == "completed";
    return n;
}

TEST(LogUploadEndToEnd, ThreeLevelsReachTheServerAndAReportMadeWhileItIsDownArrivesLater) {
    test::TempDir data;
    std::string db = data / "server.sqlite";
    // Held by pointer so that a second server process can take its place later on the same
    // database file.
    auto server = std::make_unique<ServerProcess>(db);
    ASSERT_GT(server->Port(), 0);

    auto answers = RunGame(data, PlayLevels({1, 2, 3}), server->Url());
    ASSERT_EQ(Completed(answers), 3);
    ASSERT_TRUE(answers.back()["ok"].get<bool>()) << answers.back().dump();
    EXPECT_EQ(answers.back()["pending"], 0);
    json rows = server->SelectAll();
    ASSERT_EQ(rows.size(), 3u) << rows.dump();
    // The rows come back in the order the levels were played, so row i belongs to level i + 1.
    for (int i = 0; i < 3; ++i) {
        const json& r = rows[static_cast<size_t>(i)];
        EXPECT_EQ(r["level"], i + 1);
        EXPECT_EQ(r["game"], 4);
        EXPECT_EQ(r["cardsontable"], 0) << "a completed level leaves the table empty";
        EXPECT_GE(r["stars"].get<int>(), 1);
        EXPECT_GT(r["time"].get<int>(), 0);
        EXPECT_FALSE(r["username"].get<std::string>().empty());
        EXPECT_EQ(r["gameversion"], "0.1");
    }

    // The address is kept for the next run, which then finds no server listening there.
    const std::string oldUrl = server->Url();
    server->Stop();
    answers = RunGame(data, PlayLevels({4}), oldUrl);
    ASSERT_EQ(Completed(answers), 1);
    EXPECT_EQ(answers.back()["pending"], 1) << "the report waits in the data folder";
    EXPECT_TRUE(std::filesystem::exists(data / "pending-logs.json"));

    // The new server is started before the old object is destroyed, so the old process must
    // already have been stopped, as it was above.
    server = std::make_unique<ServerProcess>(db);
    // No level is played in this run, so the report can only come from the data folder. It goes to
    // the address given now, not to the one in use when the level was played.
    answers = RunGame(data, {R"({"cmd":"uploads","wait":10})"}, server->Url());
    EXPECT_EQ(answers.back()["pending"], 0);
    rows = server->SelectAll();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3]["level"], 4);
    EXPECT_FALSE(std::filesystem::exists(data / "pending-logs.json"));
}

// The game on a data folder whose reports went up through the real upload path, started again with
// the editor on: the editor's Logs button opens the viewer on the level being edited.
struct LogViewerEndToEnd : test::GameFixture {
    FakeOs os;
    void SetUp() override {
        GameFixture::SetUp();
        Debug::SetEchoToStderr(false);
        SetOs(&os);
    }
    // The two flags are static and would carry over into the next test. The fake system is a
    // member of the fixture, so it is unhooked before the fixture goes away.
    void TearDown() override {
        Main::EditorRequested = false;
        CardBoard::TestingFromEditor = false;
        SetOs(nullptr);
        GameFixture::TearDown();
    }
    bool PumpUntil(const std::function<bool()>& done) { return test::PumpHttpUntil(*world, done); }
};

TEST_F(LogViewerEndToEnd, TheEditorsViewerShowsTheReportsOfThreeLevelsPlayedAndUploaded) {
    ServerProcess server(data / "server.sqlite");
    ASSERT_GT(server.Port(), 0);
    auto answers = RunGame(data, PlayLevels({1, 2, 3}), server.Url());
    ASSERT_EQ(Completed(answers), 3);
    ASSERT_EQ(answers.back()["pending"], 0);
    const json rows = server.SelectAll();
    ASSERT_EQ(rows.size(), 3u) << rows.dump();

    // A later start on that data folder: the server address was kept, the editor is on, and the
    // designer last worked on level 3.
    Settings::Load();
    // Set before Start, so the game comes up with the editor already asked for.
    Main::EditorRequested = true;
    Start();
    StartGameServices(*main, {});
    world->Frame(0);
    ASSERT_EQ(MySqlLog::Server(), server.Url());
    Player* player = main->Player();
    ASSERT_TRUE(player);
    ASSERT_EQ(player->SaveData.Name, rows[0]["username"]) << "the profile that played";
    player->SaveData.ActiveLevelFileName = 3;
    ASSERT_TRUE(world->LoadSceneNow("mainmenu"));
    world->Advance(4);  // the menu takes the pointer after its fade
    ASSERT_TRUE(world->Press("Canvas/Menu/btLevelEditor"));
    // The instances are tested before the level is read, because they may still be null while the
    // scene loads.
    ASSERT_TRUE(PumpUntil([] {
        return LevelEditor::instance && !LoadingScreen::LoadingNow && CardBoard::instance &&
               CardBoard::instance->Level == 3;
    })) << "the menu's editor button opens the editor on the level last edited";
    world->Advance(1);

    ASSERT_TRUE(world->Press("Canvas/RightBar/btLogs"));
    GameObject* viewer = world->Find("Canvas/formLogs");
    ASSERT_TRUE(viewer && viewer->ActiveInHierarchy()) << "the Logs button opens the viewer";
    formLogs* logs = viewer->GetComponent<formLogs>();
    ASSERT_TRUE(logs);
    // The viewer counts as ready only when no request is running and its values are visible.
    auto shown = [&] { return !logs->Loading() && logs->LogValues->Object()->ActiveSelf(); };
    ASSERT_TRUE(PumpUntil(shown));
    // The server holds three reports, but the viewer must list only the one for the level being
    // edited.
    ASSERT_EQ(logs->GameLogs.GameLogsList.size(), 1u) << logs->labelLogs->Text;
    const GameLog third = logs->GameLogs.GameLogsList[0];  // a copy: the next read replaces the list
    EXPECT_EQ(third.level, 3);
    EXPECT_EQ(third.time, rows[2]["time"]);
    EXPECT_EQ(third.stars, rows[2]["stars"]);
    EXPECT_NE(logs->labelLogs->Text.find(third.username), std::string::npos) << logs->labelLogs->Text;

    // Closed, the editor a level back, opened again: the level before's report.
    world->Advance(1);  // a dialog just opened holds the pointer off for a moment
    ASSERT_TRUE(world->Press("Canvas/formLogs/Panel/btClose"));
    world->Advance(1);
    ASSERT_TRUE(world->Press("Canvas/RightBar/btPrior"));
    world->Advance(0.5f);
    ASSERT_EQ(CardBoard::instance->Level, 2);
    ASSERT_TRUE(world->Press("Canvas/RightBar/btLogs"));
    // The level is checked as well, since the report of level 3 could still be on show from the
    // first opening and satisfy shown() too early.
    ASSERT_TRUE(PumpUntil([&] { return logs->Level == 2 && shown(); }));
    ASSERT_EQ(logs->GameLogs.GameLogsList.size(), 1u);
    EXPECT_EQ(logs->GameLogs.GameLogsList[0].level, 2);
    EXPECT_EQ(logs->GameLogs.GameLogsList[0].time, rows[1]["time"]);

    // Every level's reports, copied as one table.
    world->Advance(1);
    ASSERT_TRUE(world->Press("Canvas/formLogs/Panel/btCopyAll"));
    ASSERT_TRUE(PumpUntil([&] { return !logs->Loading() && os.Clipboard.find("\tLevel\t") != std::string::npos; }));
    // Four line breaks are one for the heading row and one for each of the three reports.
    EXPECT_EQ(std::count(os.Clipboard.begin(), os.Clipboard.end(), '\n'), 4) << os.Clipboard;
    for (int level = 1; level <= 3; ++level)
        EXPECT_NE(os.Clipboard.find("\t" + third.username + "\t" + std::to_string(level) + "\t"), std::string::npos)
            << level << ": " << os.Clipboard;
}

}  // namespace
}  // namespace lh
