/*
 * Writes the lines to a file in the data folder, feeds it to the program through a shell redirect,
 * and parses each line of standard output as one JSON value.
 */
#pragma once
// The whole program run headless on a data folder, fed driver lines; its answers, one per line.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace lh::test {

// The options are appended directly after the folder path, so a non-empty string must begin with a
// space.
inline std::vector<nlohmann::json> RunProgram(const TempDir& data, const std::vector<std::string>& lines,
                                              const std::string& options = "") {
    std::string input = data / "commands.jsonl";
    {
        std::ofstream f(input);
        for (auto& l : lines) f << l << '\n';
    }
    std::string cmd = std::string(LH_BINARY_PATH) + " --headless --data-dir " + data.Path() + options + " < " + input;
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    if (p) {
        char buf[4096];
        while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        // The output is read to its end first; pclose then waits for the program and returns its
        // exit status.
        EXPECT_EQ(pclose(p), 0) << "the program ends cleanly";
    }
    std::vector<nlohmann::json> answers;
    std::istringstream in(out);
    // A line that is not valid JSON makes parse throw, which fails the calling test.
    for (std::string line; std::getline(in, line);) answers.push_back(nlohmann::json::parse(line));
    return answers;
}

}  // namespace lh::test
