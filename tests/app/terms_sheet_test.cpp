// The packaged sheet of terms: every text in every language the game offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/localization.h"

namespace lh {
namespace {

// The order is part of the check: the header row must be Term followed by these names, so column c
// of a row belongs to entry c - 1 here.
const char* const kLanguages[] = {"English", "French", "German", "Spanish", "Dutch", "Italian", "Portuguese"};

// What a translation must keep of the English: the {N} items and the markup tags, as a sorted list.
std::vector<std::string> Keep(const std::string& text) {
    // Matches {N} with an optional format after a colon, such as {0} or {0:N0}, and whatever
    // stands between a pair of angle brackets.
    static const std::regex items(R"(\{\d+(:[^}]*)?\}|<[^>]+>)");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), items); it != std::sregex_iterator(); ++it)
        out.push_back(it->str());
    // Sorting lets a translation change the word order: "{1} of {0}" and "{0}: {1}" both give {0},
    // {1}. Repeats stay in the list, so an item used twice must appear twice.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(TermsSheet, EveryTermIsTranslatedKeepingItsPlaceholdersAndMarkup) {
    std::optional<std::string> text = Files::ReadText(std::string(LH_SOURCE_DIR) + "/content/lang/terms.tsv");
    ASSERT_TRUE(text);
    std::vector<std::vector<std::string>> rows;
    ASSERT_TRUE(ParseTabSeparated(*text, rows));
    ASSERT_FALSE(rows.empty());
    std::vector<std::string> header = {"Term"};
    header.insert(header.end(), std::begin(kLanguages), std::end(kLanguages));
    EXPECT_EQ(rows[0], header) << "the languages the options offer, in this order";
    std::set<std::string> seen;
    for (size_t r = 1; r < rows.size(); ++r) {
        const auto& row = rows[r];
        // A row with one empty field is passed over before the width check, which would end the
        // test.
        if (row.size() == 1 && row[0].empty()) continue;
        ASSERT_EQ(row.size(), header.size()) << "row " << r << " (" << row[0] << ")";
        EXPECT_TRUE(seen.insert(row[0]).second) << row[0] << " is listed twice";
        for (size_t c = 1; c < row.size(); ++c) {
            EXPECT_FALSE(row[c].empty()) << row[0] << " has no " << header[c];
            // Column 1 is the English text, so the first comparison is with itself.
            EXPECT_EQ(Keep(row[c]), Keep(row[1])) << row[0] << " in " << header[c] << ": " << row[c];
        }
    }
    for (int i = 1; i <= 100; ++i)
        EXPECT_TRUE(seen.count("charname_" + std::to_string(i))) << "character " << i << " has no name";
}

}  // namespace
}  // namespace lh
