#pragma once
// What every harness shares: a scratch folder of its own and a quiet log that does not grow.
// Each harness file defines LLVMFuzzerTestOneInput; built with LH_FUZZ it links libFuzzer, otherwise
// replay_main.cpp runs it over the files it is given (the committed corpus, in the tests).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lh::fuzz {

// A folder under the system's temporary folder, made on first use and removed at exit.
const std::string& Scratch();
// A fresh empty sub-folder of the scratch folder.
std::string FreshFolder(const std::string& name);
void Write(const std::string& path, std::string_view text);
// Once per process: the log off the terminal; every input: the captured lines dropped.
void BeginInput();

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace lh::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
