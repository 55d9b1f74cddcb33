/*
 * Opens system libraries at run time through SharedLibrary and checks the two ways it can fail, a
 * missing symbol and a missing file. A function pointer is registered with Want, Open then fills
 * it, and Error tells the reason if it could not.
 */
#include "engine/base/shared_library.h"

#include <gtest/gtest.h>

namespace lh {
namespace {

using CosFn = double (*)(double);

TEST(SharedLibraryTest, OpensWithEverySymbolOrSaysWhatIsMissingAndKeepsSaying) {
    struct Case {
        const char* file;
        const char* symbol;
        bool opens;
        const char* errorHas;
    } cases[] = {
        {"libm.so.6", "cos", true, ""},
        {"libm.so.6", "no_such_function_here", false, "lacks no_such_function_here"},
        {"liblantern-hollow-missing.so.9", "cos", false, "liblantern-hollow-missing.so.9"},
    };
    for (const Case& c : cases) {
        SharedLibrary library(c.file);
        CosFn fn = nullptr;
        // Want has to come before Open, which looks up the symbols asked for so far.
        library.Want(fn, c.symbol);
        EXPECT_EQ(library.Open(), c.opens) << c.file << " " << c.symbol;
        EXPECT_EQ(library.IsOpen(), c.opens);
        // The empty text of the successful case is found in any string, so this line only tests
        // the failures.
        EXPECT_NE(library.Error().find(c.errorHas), std::string::npos) << library.Error();
        if (c.opens) {
            ASSERT_NE(fn, nullptr);
            EXPECT_DOUBLE_EQ(fn(0.0), 1.0);
        } else {
            // A failure is the answer from then on, with the same reason.
            const std::string first = library.Error();
            EXPECT_FALSE(library.Open());
            EXPECT_EQ(library.Error(), first);
        }
    }
}

}  // namespace
}  // namespace lh
