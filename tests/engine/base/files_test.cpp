/*
 * Exercises file reading, writing, listing and moving, and the choice of data and resource
 * folders, against a real file system. Each test works in a temporary folder of its own and seeds
 * it through Put, so a setup write that fails is reported with its path. Folder overrides, the
 * write failure hook and environment variables outlive a single call, so the tests that change
 * them put them back: the hook with nullptr, the folders with an empty string, the variables
 * through ScopedEnv.
 */
#include "engine/base/files.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace lh {
namespace {

using test::TempDir;

// Keeps an environment variable as it was before the test.
class ScopedEnv {
public:
    // A null value unsets the variable for the scope. The old text is copied before setenv runs,
    // because a later setenv or unsetenv may invalidate the pointer that getenv returned.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        const char* old = std::getenv(name);
        _had = old != nullptr;
        if (_had) _old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Absent and empty are told apart by _had: a variable that held "" gets "" back, while one
    // that did not exist is removed again.
    ~ScopedEnv() {
        if (_had)
            ::setenv(_name, _old.c_str(), 1);
        else
            ::unsetenv(_name);
    }

private:
    // The pointer is kept without copying the text, so the name must outlive the object; string
    // literals do.
    const char* _name;
    bool _had = false;
    std::string _old;
};

// ASSERT_TRUE returns from this helper alone: a failed write marks the test as failed, but the
// calling test goes on to its next line.
void Put(const std::string& path, const std::string& text) { ASSERT_TRUE(Files::WriteText(path, text).ok) << path; }

TEST(Files, WriteReplacesWholeFileAndLeavesNoTemporaries) {
    TempDir dir;
    std::string path = dir / "save.sav";
    // The long text goes first so that a write which did not cut the file to its new length would
    // leave 'a' characters behind "short".
    Put(path, std::string(100000, 'a'));
    Put(path, "short");
    EXPECT_EQ(Files::ReadText(path), "short");
    EXPECT_EQ(Files::List(dir.Path(), "*", ListKind::Both), std::vector<std::string>{"save.sav"});
    // Empty text is valid content: the read must give a string of length zero, which differs from
    // the nullopt of a failed read.
    Put(path, "");
    EXPECT_EQ(Files::ReadText(path), "");
}

TEST(Files, InterruptedWriteLeavesOldFileWhole) {
    TempDir dir;
    std::string path = dir / "save.sav";
    Put(path, "the old save");
    std::string hookedPath;
    // Returning true makes the write fail. The lambda refers to a local variable, so it must be
    // uninstalled before this test ends.
    Files::SetWriteFailureHook([&](const std::string& p) {
        hookedPath = p;
        return true;
    });
    FileResult r = Files::WriteText(path, "the new save, much longer than the old one");
    Files::SetWriteFailureHook(nullptr);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(path), std::string::npos) << r.error;
    // The hook is handed the path the caller asked for, so a test can aim at one file.
    EXPECT_EQ(hookedPath, path);
    EXPECT_EQ(Files::ReadText(path), "the old save");
    EXPECT_EQ(Files::List(dir.Path(), "*", ListKind::Both), std::vector<std::string>{"save.sav"});
    // The next write goes through once the hook is gone.
    Put(path, "later");
    EXPECT_EQ(Files::ReadText(path), "later");
}

TEST(Files, FailuresReportTextAndDoNotThrow) {
    TempDir dir;
    std::string error;
    EXPECT_EQ(Files::ReadText(dir / "missing.txt", &error), std::nullopt);
    EXPECT_NE(error.find("missing.txt"), std::string::npos);
    EXPECT_FALSE(Files::WriteText(dir / "no/such/folder/x.txt", "x").ok);
    EXPECT_FALSE(Files::Remove(dir / "missing.txt").ok);
    EXPECT_FALSE(Files::Move(dir / "missing.txt", dir / "y.txt").ok);
    Put(dir / "file", "x");
    // A regular file already has this name, so no folder can be made there; an existing folder, by
    // contrast, counts as success.
    EXPECT_FALSE(Files::CreateFolder(dir / "file").ok);
    // A missing folder lists like an empty one, so callers that care must ask separately whether
    // it exists.
    EXPECT_TRUE(Files::List(dir / "missing", "*").empty());
}

// Only regular files are read, and only up to the limit: a FIFO would block the
// open for ever and a runaway file would cost its size many times over.
TEST(Files, ReadsOnlyRegularFilesUpToTheLimit) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    ASSERT_TRUE(Files::CreateFolder(dir / "folder").ok);
    Put(dir / "ten", "0123456789");
    int fd = ::open((dir / "huge").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // One byte over the limit, 4194304 + 1 = 4194305, is the smallest size that has to be refused.
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(Files::MaxReadBytes) + 1), 0);  // sparse: no disk used
    ::close(fd);
    struct Case {
        const char* name;
        size_t limit;
        const char* error;  // "" when it reads
    };
    // The limit is inclusive: the ten-byte file fails with a limit of 9 and reads with a limit of
    // 10.
    const Case cases[] = {
        {"fifo", Files::MaxReadBytes, "not a regular file"},
        {"folder", Files::MaxReadBytes, "not a regular file"},
        {"huge", Files::MaxReadBytes, "larger than 4194304 bytes"},
        {"ten", 9, "larger than 9 bytes"},
        {"ten", 10, ""},
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<std::string> text = Files::ReadText(dir / c.name, &error, c.limit);
        EXPECT_EQ(text.has_value(), !*c.error) << c.name;
        if (*c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        }
    }
}

TEST(Files, FoldersListMoveAndRemove) {
    TempDir dir;
    // Missing parents are made too: "levels" does not exist before this call.
    ASSERT_TRUE(Files::CreateFolder(dir / "levels/deep").ok);
    ASSERT_TRUE(Files::CreateFolder(dir / "levels").ok);  // existing is fine
    EXPECT_TRUE(Files::IsFolder(dir / "levels/deep"));
    // Each file holds its own name as text, so after a move the content tells which file it was.
    for (const char* name : {"001.txt", "001.cfg.txt", "002b.txt", "notes.md", ".hidden.txt"})
        Put(dir / (std::string("levels/") + name), name);
    std::string levels = dir / "levels";
    // Names come back sorted, "001.cfg.txt" before "001.txt" since 'c' sorts before 't'. The name
    // with a leading dot is left out although it ends in ".txt".
    EXPECT_EQ(Files::List(levels, "*.txt"), (std::vector<std::string>{"001.cfg.txt", "001.txt", "002b.txt"}));
    // A '?' takes exactly one character, so "002b.txt" has one too many.
    EXPECT_EQ(Files::List(levels, "00?.txt"), (std::vector<std::string>{"001.txt"}));
    EXPECT_EQ(Files::List(levels, "*", ListKind::Folders), std::vector<std::string>{"deep"});

    // The target exists already and is replaced, as the text "001.txt" found under the name
    // "002b.txt" shows.
    ASSERT_TRUE(Files::Move(dir / "levels/001.txt", dir / "levels/002b.txt").ok);
    EXPECT_FALSE(Files::Exists(dir / "levels/001.txt"));
    EXPECT_EQ(Files::ReadText(dir / "levels/002b.txt"), "001.txt");
    ASSERT_TRUE(Files::Remove(dir / "levels/002b.txt").ok);
    ASSERT_TRUE(Files::Remove(dir / "levels/deep").ok);
    EXPECT_FALSE(Files::Exists(dir / "levels/deep"));
}

TEST(Files, DataDirFollowsOverrideThenEnvironmentThenXdg) {
    TempDir dir;
    Files::SetDataDir("");
    {
        // This variable outranks the XDG one, so it has to be unset or a value from the
        // developer's shell would decide the result.
        ScopedEnv env("LANTERN_HOLLOW_DATA_DIR", nullptr);
        ScopedEnv xdg("XDG_DATA_HOME", dir.Path().c_str());
        EXPECT_EQ(Files::DataDir(), dir / "lantern-hollow");
        // Asking for the data folder also creates it; nothing else in this test does.
        EXPECT_TRUE(Files::IsFolder(dir / "lantern-hollow"));
    }
    {
        ScopedEnv env("LANTERN_HOLLOW_DATA_DIR", nullptr);
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", dir.Path().c_str());
        EXPECT_EQ(Files::DataDir(), dir / ".local/share/lantern-hollow");
    }
    {
        ScopedEnv env("LANTERN_HOLLOW_DATA_DIR", (dir / "from-env").c_str());
        EXPECT_EQ(Files::DataDir(), dir / "from-env");
        EXPECT_TRUE(Files::IsFolder(dir / "from-env"));
        // The override wins while the environment variable is still set, and its trailing slash is
        // dropped from the result.
        Files::SetDataDir(dir / "from-option/");
        EXPECT_EQ(Files::DataDir(), dir / "from-option");
        EXPECT_TRUE(Files::IsFolder(dir / "from-option"));
        Files::SetDataDir("");
    }
}

TEST(Resources, LoadTextByNameWithLowerCaseFolders) {
    TempDir dir;
    ASSERT_TRUE(Files::CreateFolder(dir / "levels").ok);
    ASSERT_TRUE(Files::CreateFolder(dir / "lang").ok);
    Put(dir / "levels/042b.txt", "round b");
    Put(dir / "levels/042.cfg.txt", "config");
    Put(dir / "levels/empty.txt", "");
    Put(dir / "lang/terms.tsv", "Term\tEnglish");
    Files::SetResourceDir(dir.Path());
    struct Case {
        const char* name;
        std::optional<std::string> text;
    };
    // Names are lower-cased, and ".txt" is added unless the file is found as named:
    // "Levels/042.cfg" reads "levels/042.cfg.txt", while "LANG/TERMS.TSV" reads "lang/terms.tsv".
    // A ".." part or a leading slash gives nullopt, even where the path would lead to an existing
    // file.
    const Case cases[] = {
        {"Levels/042b", "round b"},
        {"levels/042b", "round b"},
        {"Levels/042.cfg", "config"},
        {"Levels/042c", std::nullopt},
        {"Levels/empty", ""},
        {"lang/terms.tsv", "Term\tEnglish"},
        {"LANG/TERMS.TSV", "Term\tEnglish"},
        {"Levels/../levels/042b", std::nullopt},
        {"/levels/042b", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Resources::LoadText(c.name), c.text) << c.name;
    EXPECT_EQ(Files::StreamingAssetsDir(), dir / "streaming");
    Files::SetResourceDir("");
}

TEST(Resources, DefaultFolderIsNextToTheExecutable) {
    ScopedEnv env("LANTERN_HOLLOW_RESOURCE_DIR", nullptr);
    Files::SetResourceDir("");
    ASSERT_FALSE(Files::ExecutableDir().empty());
    EXPECT_EQ(Files::ResourceDir(), Files::ExecutableDir() + "/share/lantern-hollow");
    // Scopes unwind in reverse, so this one returns the variable to unset before the outer one
    // restores the value from before the test.
    ScopedEnv set("LANTERN_HOLLOW_RESOURCE_DIR", "elsewhere/resources");
    EXPECT_EQ(Files::ResourceDir(), "elsewhere/resources");
}

}  // namespace
}  // namespace lh
