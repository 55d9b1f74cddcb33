#pragma once
// Files and folders: the persistent data folder, the packaged resources and
// the streaming assets beside them, whole-file reads and safe whole-file writes.
//
// The folders are named after the program (Files::SetAppName, "app" until set); with
// the name "my-game" and its variable prefix MY_GAME:
// Data folder: Files::SetDataDir (the --data-dir option), else the environment
// variable MY_GAME_DATA_DIR (tests), else $XDG_DATA_HOME/my-game,
// else ~/.local/share/my-game. It is created when first asked for.
// Cache folder (things the game can make again, such as decoded pictures): Files::SetCacheDir,
// else MY_GAME_CACHE_DIR, else $XDG_CACHE_HOME/my-game, else ~/.cache/my-game; it is not created
// here, and "" when none can be named.
// Resources: Files::SetResourceDir, else MY_GAME_RESOURCE_DIR, else
// <executable dir>/share/my-game (a build tree), else
// <executable dir>/../share/my-game (an installed program).
//
// A write goes to a temporary file in the same folder, is flushed to disk and
// then renamed over the old file, so the old file stays whole until the new
// one is complete. Errors come back as text; nothing here throws.
//
// Reads open regular files only (a FIFO or a device in the way would block or
// never end) and stop at a size limit, so a runaway file costs an error line,
// not the memory and the time of reading it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

struct FileResult {
    bool ok = true;
    std::string error;
    explicit operator bool() const { return ok; }
    static FileResult Fail(std::string text) { return {false, std::move(text)}; }
};

enum class ListKind { Files, Folders, Both };

// What tells one version of a file from another without reading it.
struct FileStamp {
    unsigned long long device = 0, inode = 0, size = 0;
    long long modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

namespace Files {

// The program's name on disk; set it before the first use of a folder.
void SetAppName(std::string name);
const std::string& AppName();
const std::string& DataDir();
// An empty dir goes back to the default.
void SetDataDir(std::string dir);
std::string CacheDir();
void SetCacheDir(std::string dir);
const std::string& ResourceDir();
void SetResourceDir(std::string dir);
std::string StreamingAssetsDir();
// The folder of the running executable; "" when it cannot be found.
const std::string& ExecutableDir();

// "a" + "/" + "b", without doubling the separator.
std::string Join(std::string_view folder, std::string_view name);

// The largest file ReadText reads unless told otherwise.
constexpr size_t MaxReadBytes = 4u << 20;  // far above any save (five full profiles are a few hundred KB)
std::optional<std::string> ReadText(const std::string& path, std::string* error = nullptr,
                                    size_t maxBytes = MaxReadBytes);
FileResult WriteText(const std::string& path, std::string_view text);
// The same safe write of several pieces one after the other (a header and a big block of pixels),
// without joining them in memory first.
FileResult WriteParts(const std::string& path, const std::vector<std::string_view>& parts);

bool Exists(const std::string& path);
bool IsFolder(const std::string& path);
// Creates the folder and any missing parents; an existing folder is fine.
FileResult CreateFolder(const std::string& path);
// A file, or an empty folder.
FileResult Remove(const std::string& path);
// Renames, replacing a file at the destination.
FileResult Move(const std::string& from, const std::string& to);
std::optional<FileStamp> Stamp(const std::string& path);
// Removes the temporaries that writes interrupted by an ended process left in
// the folder ("<name>.tmp-<pid>-<n>" of a process that no longer runs).
// Returns how many were removed.
int RemoveStaleTemporaries(const std::string& folder);
// Names (not paths) in the folder matching a glob pattern such as "*.txt",
// sorted; an unreadable folder lists nothing.
std::vector<std::string> List(const std::string& folder, std::string_view pattern = "*",
                              ListKind kind = ListKind::Files);

// Tests: called after the temporary file is complete and before the rename;
// returning true makes the write fail there. An empty function removes it.
void SetWriteFailureHook(std::function<bool(const std::string& path)> hook);
// Tests: a disk with this many bytes free for WriteText; a write that does not fit stops there with
// "No space left on device" (the disk is then full). nullopt: the real disk.
void SetDiskSpaceForTests(std::optional<size_t> bytes);

}  // namespace Files

namespace Resources {
// A packaged text resource by name: "Levels/042b" is <resources>/levels/042b.txt.
// The name is tried as given, then with its folder part lower-cased, then all
// lower-cased; then as a file name that already has its extension.
std::optional<std::string> LoadText(std::string_view name);
// The path LoadText would read, if the resource exists.
std::optional<std::string> Find(std::string_view name);

// A folder read before the packaged resources for the names of one resource folder: after
// SetOverride("Levels", dir), "Levels/042b" is dir/042b.txt when dir holds that file, else the
// packaged one. Only a plain file name right below the folder is looked for there, and a file
// whose real path leaves dir (a link) is not used. An empty dir removes the override.
void SetOverride(std::string_view folder, std::string dir);
// The override folder's file for the name, if it holds one.
std::optional<std::string> FindOverride(std::string_view name);
// The packaged resource alone, as Find without any override.
std::optional<std::string> FindPackaged(std::string_view name);
}  // namespace Resources

}  // namespace lh
