// The settings file: read as the store's "settings.json", written back and read again unchanged.
#include "fuzz_support.h"

#include <cstdlib>

#include "engine/base/files.h"
#include "engine/base/settings.h"

using namespace lh;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::BeginInput();
    const std::string dir = fuzz::FreshFolder("data");
    Files::SetDataDir(dir);
    fuzz::Write(Files::Join(dir, "settings.json"), fuzz::Text(data, size));
    Settings::Load();
    // Taken before the getters run, so the comparison at the end also catches a lookup that
    // changes the store.
    const std::string kept = Settings::ToJsonText();
    // Every key goes through all three getters, whatever kind of value it holds.
    for (const Setting& s : Settings::All()) {
        (void)Settings::GetInt(s.Key);
        (void)Settings::GetFloat(s.Key);
        (void)Settings::GetString(s.Key);
    }
    // With nothing written there is no round trip to compare, so the input ends without a report.
    if (!Settings::Save()) return 0;
    Settings::Load();
    if (Settings::ToJsonText() != kept) {
        std::fprintf(stderr, "settings written from a read file did not read back the same\n");
        std::abort();
    }
    return 0;
}
