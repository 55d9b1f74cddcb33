/*
 * Keeps the harnesses' files under one temporary folder per process, and resets the captured log
 * between inputs.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/base/files.h"
#include "engine/base/log.h"

namespace lh::fuzz {

namespace {
struct ScratchFolder {
    std::string path;
    ScratchFolder() {
        // mkdtemp replaces the X's in place, so the pattern must be a writable string; path stays
        // empty if it fails.
        std::string pattern = (std::filesystem::temp_directory_path() / "lh-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
        if (path.empty()) {
            std::fputs("lh-fuzz: cannot make a scratch folder\n", stderr);
            std::abort();
        }
    }
    ~ScratchFolder() {
        // The error_code form reports failure without throwing, since an exception leaving a
        // destructor would end the process.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};
}  // namespace

const std::string& Scratch() {
    static ScratchFolder folder;
    return folder.path;
}

// Asking for the same name again deletes what the earlier call's folder held, so one input's files
// never reach the next.
std::string FreshFolder(const std::string& name) {
    const std::string path = Files::Join(Scratch(), name);
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    std::filesystem::create_directories(path, ec);
    return path;
}

void Write(const std::string& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void BeginInput() {
    // The static's initialiser runs on the first call only.
    static bool quiet = [] {
        Debug::SetEchoToStderr(false);
        Files::SetAppName("lantern-hollow");
        return true;
    }();
    (void)quiet;
    Debug::ClearCaptured();
    Debug::TakeNew();
}

}  // namespace lh::fuzz
