/*
 * Works out the program's data, cache and resource folders, reads and replaces whole files, and
 * finds text resources by name. The folder functions share one process-wide state and, apart from
 * the executable's folder, decide anew on each call, so a changed name or override counts from the
 * next call. Those that return a reference hand out a string inside that state, which a later call
 * may overwrite. Writes pass through WriteParts, which fills a temporary file and renames it into
 * place. Resource lookups try the override folder first, then the packaged files, and LoadText
 * reads the path found.
 */
#include "engine/base/files.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/base/log.h"

namespace lh {
namespace {

namespace fs = std::filesystem;

// createdDataDir holds the last data folder whose creation was tried, whether or not it worked, so
// DataDir tries once per change of path.
struct FilesState {
    std::string appName = "app";
    std::string dataOverride;
    std::string resourceOverride;
    std::string cacheOverride;
    std::string dataDir;
    std::string createdDataDir;
    std::string resourceDir;
    std::string exeDir;
    bool exeDirKnown = false;
    std::function<bool(const std::string&)> failureHook;
    std::optional<size_t> diskSpace;  // tests: the bytes a simulated disk has left
};

// Temporary names of writes; the renderer writes cached pictures from a thread of its own.
std::atomic<unsigned> g_tempCounter{0};

// A function-local static is built on first use, so code that runs during static initialisation
// can already call in here.
FilesState& State() {
    static FilesState s;
    return s;
}

// An unset variable and one set to nothing both give "", so callers treat an empty variable as
// absent.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string ErrnoText(int err) { return std::strerror(err); }

// "my-game" + "_DATA_DIR" gives MY_GAME_DATA_DIR.
std::string EnvOfApp(const std::string& suffix) {
    std::string name = State().appName;
    // toupper is undefined for negative values, hence the cast to unsigned char first.
    for (char& c : name) c = c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return Env((name + suffix).c_str());
}

// With HOME=/home/u and the name my-game this gives /home/u/.local/share/my-game. Without any
// usable variable it falls back to my-game-data, relative to the working directory, so a data
// folder can always be named.
std::string DefaultDataDir() {
    const std::string& app = State().appName;
    std::string env = EnvOfApp("_DATA_DIR");
    if (!env.empty()) return env;
    // XDG_DATA_HOME counts only when absolute.
    std::string xdg = Env("XDG_DATA_HOME");
    if (!xdg.empty() && xdg[0] == '/') return Files::Join(xdg, app);
    std::string home = Env("HOME");
    if (!home.empty()) return Files::Join(home, ".local/share/" + app);
    return app + "-data";
}

// Same order as the data folder, but without a relative fallback: "" tells the caller that there
// is no place for a cache.
std::string DefaultCacheDir() {
    const std::string& app = State().appName;
    std::string env = EnvOfApp("_CACHE_DIR");
    if (!env.empty()) return env;
    std::string xdg = Env("XDG_CACHE_HOME");
    if (!xdg.empty() && xdg[0] == '/') return Files::Join(xdg, app);
    std::string home = Env("HOME");
    if (!home.empty()) return Files::Join(home, ".cache/" + app);
    return "";
}

// "/a/b" gives "/a", "/b" gives "/", and a bare "b" gives ".", so the result is never empty.
std::string ParentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped, and a call
// interrupted by a signal is repeated. err is set only on failure; empty text succeeds without a
// write.
bool WriteAll(int fd, std::string_view text, int& err) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Changes ASCII letters only, whatever the locale, so the bytes of UTF-8 names pass through
// unchanged.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// stat follows links, so a link to a regular file counts as one.
bool IsRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

namespace Files {

// "a" with "b", "a/" with "b" and "a/" with "/b" all give "a/b". A leading slash in name does not
// make the result absolute, and an empty part returns the other one unchanged.
std::string Join(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    if (name.empty()) return std::string(folder);
    std::string out(folder);
    bool folderSlash = out.back() == '/';
    bool nameSlash = name.front() == '/';
    if (folderSlash && nameSlash)
        name.remove_prefix(1);
    else if (!folderSlash && !nameSlash)
        out += '/';
    out += name;
    return out;
}

// The name becomes one part of a path, so a slash in it would name a nested folder. A refused name
// leaves the previous one in force.
void SetAppName(std::string name) {
    if (name.empty() || name.find('/') != std::string::npos) {
        Debug::LogError("Not a program name for folders: '" + name + "'");
        return;
    }
    State().appName = std::move(name);
}

const std::string& AppName() { return State().appName; }

// A failed creation is logged once for the path and the path is still returned; a write into it
// then reports its own error.
const std::string& DataDir() {
    FilesState& s = State();
    s.dataDir = s.dataOverride.empty() ? DefaultDataDir() : s.dataOverride;
    if (s.dataDir != s.createdDataDir) {
        FileResult r = CreateFolder(s.dataDir);
        if (!r.ok) Debug::LogError("Cannot create the data folder: " + r.error);
        s.createdDataDir = s.dataDir;
    }
    return s.dataDir;
}

// Trailing slashes go, so "/tmp/x//" becomes "/tmp/x", while the root "/" stays as it is.
void SetDataDir(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    State().dataOverride = std::move(dir);
}

std::string CacheDir() {
    const FilesState& s = State();
    return s.cacheOverride.empty() ? DefaultCacheDir() : s.cacheOverride;
}

void SetCacheDir(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    State().cacheOverride = std::move(dir);
}

// The lookup runs once, and a failed one is remembered too, as "". readlink does not terminate its
// result, so the string is built from the returned length. The path from SDL ends in a separator,
// which is trimmed to match the form ParentOf gives.
const std::string& ExecutableDir() {
    FilesState& s = State();
    if (!s.exeDirKnown) {
        s.exeDirKnown = true;
        char buf[4096];
        ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
        if (n > 0) {
            s.exeDir = ParentOf(std::string(buf, static_cast<size_t>(n)));
        } else if (char* base = SDL_GetBasePath()) {
            s.exeDir = base;
            SDL_free(base);
            while (s.exeDir.size() > 1 && s.exeDir.back() == '/') s.exeDir.pop_back();
        }
    }
    return s.exeDir;
}

const std::string& ResourceDir() {
    FilesState& s = State();
    if (!s.resourceOverride.empty()) {
        s.resourceDir = s.resourceOverride;
        return s.resourceDir;
    }
    std::string env = EnvOfApp("_RESOURCE_DIR");
    if (!env.empty()) {
        s.resourceDir = env;
        return s.resourceDir;
    }
    const std::string& exe = ExecutableDir();
    std::string buildTree = Join(exe, "share/" + s.appName);
    std::string installed = Join(exe, "../share/" + s.appName);
    // The installed folder is taken only when it exists and the build tree's does not. With
    // neither present the build tree path is returned, and lookups in it simply find nothing.
    s.resourceDir = !IsFolder(buildTree) && IsFolder(installed) ? installed : buildTree;
    return s.resourceDir;
}

void SetResourceDir(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    State().resourceOverride = std::move(dir);
}

std::string StreamingAssetsDir() { return Join(ResourceDir(), "streaming"); }

std::optional<std::string> ReadText(const std::string& path, std::string* error, size_t maxBytes) {
    auto failText = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = "Cannot read " + path + ": " + why;
        return std::nullopt;
    };
    auto fail = [&](int err) { return failText(ErrnoText(err)); };
    // Non-blocking, so a FIFO in the way cannot hang the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail(errno);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        // errno is saved before close, which may overwrite it.
        int err = errno;
        ::close(fd);
        return fail(err);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return failText("not a regular file");
    }
    auto tooLarge = [&] {
        ::close(fd);
        return failText("larger than " + std::to_string(maxBytes) + " bytes");
    };
    // A file of exactly maxBytes is accepted. This early check spares reading a file already known
    // to be too large; the one in the loop enforces the limit on what is really read.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge();
    std::string text;
    // The size is only a hint for the allocation: files under /proc report 0 and still have
    // content, so the loop reads until read returns 0.
    if (st.st_size > 0) text.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            return fail(err);
        }
        // The file may grow while it is read.
        if (text.size() + static_cast<size_t>(n) > maxBytes) return tooLarge();
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

FileResult WriteText(const std::string& path, std::string_view text) {
    return WriteParts(path, {text});
}

// Until the rename succeeds the target is untouched, and each failure after the open removes the
// temporary. The first error met is the one reported.
FileResult WriteParts(const std::string& path, const std::vector<std::string_view>& parts) {
    FilesState& s = State();
    // Same folder as the target, so the rename never crosses file systems.
    std::string temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++g_tempCounter);
    // O_EXCL makes the open fail if the name is already taken, so an existing file is never
    // written into.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return FileResult::Fail("Cannot write " + path + ": " + ErrnoText(errno));
    int err = 0;
    bool ok = true;
    for (size_t i = 0; ok && i < parts.size(); ++i) {
        const std::string_view text = parts[i];
        // With 10 bytes left and parts of 6 and 8 bytes, the first part leaves 4; the second
        // writes 4 bytes, sets the space to 0 and fails with ENOSPC.
        if (s.diskSpace && text.size() > *s.diskSpace) {
            // A full disk takes what fits and refuses the rest, as write(2) does.
            ok = WriteAll(fd, text.substr(0, *s.diskSpace), err);
            s.diskSpace = 0;
            if (ok) {
                err = ENOSPC;
                ok = false;
            }
        } else {
            if (s.diskSpace) *s.diskSpace -= text.size();
            ok = WriteAll(fd, text, err);
        }
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on an incomplete file.
    if (ok && ::fsync(fd) != 0) {
        err = errno;
        ok = false;
    }
    // close runs in either case so the descriptor is not leaked, but its error counts only when
    // nothing failed earlier.
    if (::close(fd) != 0 && ok) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return FileResult::Fail("Cannot write " + path + ": " + ErrnoText(err));
    }
    if (s.failureHook && s.failureHook(path)) {
        ::unlink(temp.c_str());
        return FileResult::Fail("Cannot write " + path + ": interrupted before replacing the old file");
    }
    // rename swaps the file in one step, so a reader opening the path gets either the old content
    // or the new.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        err = errno;
        ::unlink(temp.c_str());
        return FileResult::Fail("Cannot write " + path + ": " + ErrnoText(err));
    }
    return {};
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

FileResult CreateFolder(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) return FileResult::Fail("Cannot create folder " + path + ": " + ec.message());
    if (!IsFolder(path)) return FileResult::Fail("Cannot create folder " + path + ": a file is in the way");
    return {};
}

FileResult Remove(const std::string& path) {
    if (::remove(path.c_str()) != 0) return FileResult::Fail("Cannot remove " + path + ": " + ErrnoText(errno));
    return {};
}

FileResult Move(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) == 0) return {};
    int err = errno;
    // rename cannot cross file systems and fails with EXDEV, so a regular file is copied and then
    // removed; a folder gets the error instead. If only the removal fails, the move is reported as
    // failed with the copy already in place.
    if (err == EXDEV && IsRegularFile(from)) {
        std::error_code ec;
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
        if (!ec && ::remove(from.c_str()) == 0) return {};
        return FileResult::Fail("Cannot move " + from + " to " + to + ": " + (ec ? ec.message() : ErrnoText(errno)));
    }
    return FileResult::Fail("Cannot move " + from + " to " + to + ": " + ErrnoText(err));
}

// A file replaced through WriteParts gets another inode, because the temporary exists beside the
// old file. The stamp therefore differs even when size and time are equal.
std::optional<FileStamp> Stamp(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    FileStamp s;
    s.device = static_cast<unsigned long long>(st.st_dev);
    s.inode = static_cast<unsigned long long>(st.st_ino);
    s.size = static_cast<unsigned long long>(st.st_size);
    s.modifiedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return s;
}

int RemoveStaleTemporaries(const std::string& folder) {
    int removed = 0;
    for (const std::string& name : List(folder, "*.tmp-*-*")) {
        // <name>.tmp-<pid>-<counter>, as WriteText makes them.
        size_t tmp = name.rfind(".tmp-");
        // For "save.txt.tmp-1234-7", tmp is 8 and dash is 17, which gives the pid text "1234" and
        // the counter "7". The glob pattern guarantees that ".tmp-" is found.
        size_t dash = name.find('-', tmp + 5);
        if (dash == std::string::npos || dash == tmp + 5 || dash + 1 == name.size()) continue;
        std::string pidText = name.substr(tmp + 5, dash - tmp - 5);
        std::string counter = name.substr(dash + 1);
        auto digits = [](const std::string& t) { return t.find_first_not_of("0123456789") == std::string::npos; };
        // At most nine digits keep the number within a 32-bit pid_t and stol from throwing.
        if (!digits(pidText) || !digits(counter) || pidText.size() > 9) continue;
        // Signal 0 delivers nothing and only tests whether the process exists; EPERM means it
        // exists but belongs to someone else. kill with pid 0 would address the caller's own
        // process group, hence the pid > 0 test.
        pid_t pid = static_cast<pid_t>(std::stol(pidText));
        // A process that still runs may be in the middle of that write.
        if (pid == ::getpid() || (pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM))) continue;
        if (::unlink(Join(folder, name).c_str()) == 0) ++removed;
    }
    if (removed) Debug::Log("Removed " + std::to_string(removed) + " unfinished temporary file(s) from " + folder);
    return removed;
}

std::vector<std::string> List(const std::string& folder, std::string_view pattern, ListKind kind) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    std::string pat(pattern);
    while (dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        // FNM_PERIOD makes a leading dot match only a literal one, so "*" leaves out hidden names.
        if (::fnmatch(pat.c_str(), e->d_name, FNM_PERIOD) != 0) continue;
        if (kind != ListKind::Both) {
            bool isFolder = e->d_type == DT_DIR;
            // Some file systems do not report a type, and a link reports only itself, so both need
            // a stat. A link to a folder thus counts as a folder, and whatever is not a folder is
            // listed under Files.
            if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) isFolder = IsFolder(Join(folder, e->d_name));
            if (isFolder != (kind == ListKind::Folders)) continue;
        }
        names.emplace_back(e->d_name);
    }
    ::closedir(dir);
    // readdir gives names in no fixed order; sorting keeps the result the same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

void SetWriteFailureHook(std::function<bool(const std::string& path)> hook) { State().failureHook = std::move(hook); }
// The number is used up by successive writes until it is set again.
void SetDiskSpaceForTests(std::optional<size_t> bytes) { State().diskSpace = bytes; }

}  // namespace Files

namespace Resources {

namespace {
struct Override {
    std::string folder;  // lower-cased
    std::string dir;
};

Override& OverrideState() {
    static Override o;
    return o;
}
}  // namespace

// There is a single override, so a second call replaces the first even when it names another
// folder.
void SetOverride(std::string_view folder, std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    OverrideState() = {Lower(folder), std::move(dir)};
}

std::optional<std::string> FindOverride(std::string_view name) {
    const Override& o = OverrideState();
    if (o.dir.empty()) return std::nullopt;
    // "Levels/042b" splits into the folder "Levels", compared in lower case, and the file "042b".
    // A name with a further slash is left to the packaged resources.
    size_t slash = name.find('/');
    if (slash == std::string_view::npos || Lower(name.substr(0, slash)) != o.folder) return std::nullopt;
    std::string_view file = name.substr(slash + 1);
    if (file.empty() || file == "." || file == ".." || file.find('/') != std::string_view::npos) return std::nullopt;
    std::string path = Files::Join(o.dir, std::string(file) + ".txt");
    if (!IsRegularFile(path)) return std::nullopt;
    // A link may point anywhere; what is read stays inside the folder.
    std::error_code ec;
    // Both paths are resolved, so dir may itself be a link and still match. The second call runs
    // only after the first succeeded, because it would otherwise clear the first error.
    fs::path real = fs::canonical(path, ec);
    fs::path root = ec ? fs::path() : fs::canonical(o.dir, ec);
    if (ec || real.parent_path() != root) {
        Debug::LogError("Resource " + std::string(name) + ": " + path + " lies outside " + o.dir + "; it is not used");
        return std::nullopt;
    }
    return path;
}

// An override file that is refused counts as absent, so the packaged resource is still found.
std::optional<std::string> Find(std::string_view name) {
    if (auto path = FindOverride(name)) return path;
    return FindPackaged(name);
}

std::optional<std::string> FindPackaged(std::string_view name) {
    if (name.empty() || name.front() == '/') return std::nullopt;
    // A resource name never reaches outside the resources folder.
    for (size_t start = 0; start <= name.size();) {
        // Whole parts are compared: "a/../b" is refused, while "a..b" is an ordinary name.
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return std::nullopt;
        start = end + 1;
    }
    std::string exact(name);
    std::string folderLower = exact;
    size_t slash = exact.find_last_of('/');
    if (slash != std::string::npos) folderLower = Lower(exact.substr(0, slash)) + exact.substr(slash);
    std::string allLower = Lower(exact);
    const std::string& root = Files::ResourceDir();
    // The extension is the outer loop, so "Levels/042B" tries Levels/042B.txt, levels/042B.txt and
    // levels/042b.txt before any spelling without ".txt".
    for (const char* ext : {".txt", ""}) {
        for (const std::string* candidate : {&exact, &folderLower, &allLower}) {
            std::string path = Files::Join(root, *candidate + ext);
            if (IsRegularFile(path)) return path;
        }
    }
    return std::nullopt;
}

// A resource that does not exist gives nullopt without a log line; one that exists but cannot be
// read, or exceeds ReadText's default limit, is logged.
std::optional<std::string> LoadText(std::string_view name) {
    std::optional<std::string> path = Find(name);
    if (!path) return std::nullopt;
    std::string error;
    std::optional<std::string> text = Files::ReadText(*path, &error);
    if (!text) Debug::LogError(error);
    return text;
}

}  // namespace Resources

}  // namespace lh
