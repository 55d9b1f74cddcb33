// The program's command line: the input split into arguments at line breaks and NULs.
#include "fuzz_support.h"

#include "program/options.h"

using namespace lh;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::BeginInput();
    std::vector<std::string> args(1);
    for (char c : fuzz::Text(data, size)) {
        if (c == '\n' || c == '\0') {
            if (args.size() >= 64) break;
            args.emplace_back();
        } else {
            args.back() += c;
        }
    }
    OptionsResult result = ParseOptions(args);
    if (!result) (void)OptionsUsage();
    return 0;
}
