// The localisation sheet: loaded as the game's table, then every language and term looked up and
// formatted the way screens do.
#include "fuzz_support.h"

#include "engine/base/localization.h"

using namespace lh;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::BeginInput();
    LocalizationTable table;
    if (!table.LoadSheet(fuzz::Text(data, size))) return 0;
    const std::vector<std::string> languages = table.Languages();
    const std::vector<std::string> terms = table.Terms();
    size_t looked = 0;
    for (const std::string& language : languages) {
        table.SetCurrentLanguage(language);
        for (const std::string& term : terms) {
            if (++looked > 2000) return 0;  // a big sheet is no more interesting for every cell
            (void)table.Get(term);
            (void)table.Format(term, {"1", "two", "{0}"});
        }
    }
    // A second sheet over the first, as an imported translation.
    table.ImportSheet(fuzz::Text(data, size));
    return 0;
}
