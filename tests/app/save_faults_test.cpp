// Saves under the faults a player's machine brings: the process killed in the middle of saving, a
// full disk, a data folder that cannot be written. Each must leave a save that loads, with every
// level whose save was reported done.
#include "app/save_data.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "support/temp_dir.h"

namespace lh {
namespace {

class SaveFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEchoToStderr(false);
        Debug::ClearCaptured();
        UseFolder(_dir.Path());
    }
    void TearDown() override {
        Files::SetDiskSpaceForTests(std::nullopt);
        Files::SetDataDir("");
        Settings::Load();
        Debug::SetEchoToStderr(true);
    }
    static void UseFolder(const std::string& dir) {
        Files::SetDataDir(dir);
        Settings::Load();
    }
    // One profile with levels 1 to `levels` completed.
    static SaveData RootWithLevels(int levels) {
        SaveData root;
        root.playerList.push_back(std::make_shared<Player>("Ana"));
        for (int level = 1; level <= levels; ++level) root.playerList[0]->SaveData.Level(level).Completed = true;
        return root;
    }
    // The highest level n such that 1..n are all completed in what loads from the folder.
    static int CompletedRun(SaveFile::LoadResult& result) {
        SaveData root;
        result = SaveFile::Load(root);
        if (root.playerList.empty()) return 0;
        int n = 0;
        while (root.playerList[0]->SaveData.Level(n + 1).Completed) ++n;
        return n;
    }
    std::string Text(const std::string& name) { return Files::ReadText(_dir / name).value_or("<missing>"); }

    test::TempDir _dir;
};

// A child saves one more completed level after another and reports each save that returned; the
// parent kills it with SIGKILL at a random moment. Whatever was reported saved must load.
TEST_F(SaveFaultTest, AKillAtAnyMomentOfASaveLoopLosesNoCompletedLevel) {
    constexpr int kTrials = 200;
    std::mt19937 rng(19);  // the same kill moments every run
    // The kill comes a random while after a random number of reported saves, so it lands all over the
    // loop (inside a write, between the backup and the save, between saves) at any build's speed.
    std::uniform_int_distribution<int> savesFirst(0, 12), wait(0, 3000);
    int killedWithSaves = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        const std::string folder = _dir / ("trial" + std::to_string(trial));
        ASSERT_TRUE(Files::CreateFolder(folder));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            UseFolder(folder);
            SaveData root = RootWithLevels(0);
            const int ready = 0;
            if (::write(pipeFds[1], &ready, sizeof ready) != sizeof ready) ::_exit(4);
            for (int level = 1; level <= 100000; ++level) {
                root.playerList[0]->SaveData.Level(level).Completed = true;
                if (!SaveFile::Save(root, root.playerList[0].get())) ::_exit(3);
                if (::write(pipeFds[1], &level, sizeof level) != sizeof level) ::_exit(4);
            }
            ::_exit(0);
        }
        ::close(pipeFds[1]);
        int level = -1;
        for (int seen = 0, wanted = savesFirst(rng); seen <= wanted; ++seen)
            ASSERT_EQ(::read(pipeFds[0], &level, sizeof level), static_cast<ssize_t>(sizeof level)) << "trial " << trial;
        int reported = level;
        ::usleep(static_cast<useconds_t>(wait(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "trial " << trial << ": the save loop ended by itself, status " << status;
        while (::read(pipeFds[0], &level, sizeof level) == sizeof level) reported = level;
        ::close(pipeFds[0]);

        UseFolder(folder);
        SaveFile::LoadResult result;
        const int loaded = CompletedRun(result);
        if (reported > 0) {
            ++killedWithSaves;
            EXPECT_EQ(result, SaveFile::LoadResult::Loaded) << "trial " << trial;
        }
        EXPECT_GE(loaded, reported) << "trial " << trial << ": level " << reported << " was reported saved";
        EXPECT_TRUE(Files::List(folder, "*.tmp-*").empty()) << "trial " << trial << ": the load clears temporaries";
    }
    EXPECT_GT(killedWithSaves, kTrials / 2) << "most kills should land after a first save";
}

// The disk fills up at different points of a save: before anything, inside the backup, and after the
// backup inside the new save. The last good save loads every time.
TEST_F(SaveFaultTest, AFullDiskKeepsTheLastGoodSave) {
    SaveData root = RootWithLevels(3);
    ASSERT_TRUE(SaveFile::Save(root, root.playerList[0].get()));
    ASSERT_TRUE(SaveFile::Save(root, root.playerList[0].get()));
    const std::string good = Text("save.sav"), olderBackup = Text("save.sav.bak");
    const struct {
        const char* name;
        size_t freeBytes;
    } cases[] = {{"nothing fits", 0}, {"the backup is cut short", 40}, {"the new save is cut short", good.size() + 40}};
    for (const auto& c : cases) {
        Debug::ClearCaptured();
        root.playerList[0]->SaveData.Level(4).Completed = true;
        Files::SetDiskSpaceForTests(c.freeBytes);
        SaveFile::SaveResult result = SaveFile::Save(root, root.playerList[0].get());
        Files::SetDiskSpaceForTests(std::nullopt);
        EXPECT_EQ(result.Status, SaveFile::SaveStatus::Failed) << c.name;
        EXPECT_NE(result.Error.find("No space left on device"), std::string::npos) << c.name << ": " << result.Error;
        EXPECT_TRUE(Debug::HasLine("Error Saving Game : Cannot write", LogLevel::Error)) << c.name;
        EXPECT_EQ(Text("save.sav"), good) << c.name;
        const std::string backup = Text("save.sav.bak");
        EXPECT_TRUE(backup == good || backup == olderBackup) << c.name << ": the backup is a good save";
        EXPECT_TRUE(Files::List(_dir.Path(), "*.tmp-*").empty()) << c.name;
        SaveFile::LoadResult loaded;
        EXPECT_EQ(CompletedRun(loaded), 3) << c.name;
        EXPECT_EQ(loaded, SaveFile::LoadResult::Loaded) << c.name;
    }
}

// Root may write anywhere, so the saving child gives up root first when it has it.
TEST_F(SaveFaultTest, AReadOnlyDataFolderKeepsTheLastGoodSave) {
    SaveData root = RootWithLevels(2);
    ASSERT_TRUE(SaveFile::Save(root, root.playerList[0].get()));
    const std::string good = Text("save.sav");
    constexpr uid_t kNobody = 65534;
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        ASSERT_EQ(::chown(_dir.Path().c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(::chmod(_dir.Path().c_str(), 0555), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (asRoot && (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
                       ::setresuid(kNobody, kNobody, kNobody) != 0))
            ::_exit(10);
        SaveData played;
        if (SaveFile::Load(played) != SaveFile::LoadResult::Loaded) ::_exit(11);
        played.playerList.at(0)->SaveData.Level(3).Completed = true;
        SaveFile::SaveResult result = SaveFile::Save(played, played.playerList[0].get());
        if (result.Status != SaveFile::SaveStatus::Failed) ::_exit(12);
        if (result.Error.find("Permission denied") == std::string::npos) ::_exit(13);
        if (!Debug::HasLine("Error Saving Game : Cannot write", LogLevel::Error)) ::_exit(14);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::chmod(_dir.Path().c_str(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 privileges, 11 load, 12 not refused, 13 message, 14 log line";
    EXPECT_EQ(Text("save.sav"), good);
    SaveFile::LoadResult loaded;
    EXPECT_EQ(CompletedRun(loaded), 2);
}

}  // namespace
}  // namespace lh
