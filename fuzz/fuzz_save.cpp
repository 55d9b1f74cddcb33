// The save file and its backup: the input as "save.sav", then as "save.sav.bak" with no save
// beside it. Whatever loads must save and load again to the same record: a save that does not
// come back whole is progress lost.
#include "fuzz_support.h"

#include <cstdlib>

#include "app/save_data.h"
#include "engine/base/files.h"
#include "engine/base/record_json.h"

using namespace lh;

namespace {
void LoadAndSaveAgain(const std::string& dir) {
    SaveData root;
    const SaveFile::LoadResult result = SaveFile::Load(root);
    if (result != SaveFile::LoadResult::Loaded && result != SaveFile::LoadResult::LoadedFromBackup) return;
    if (root.playerList.empty()) return;
    Player* current = root.ValidActivePlayerIndex() ? root.playerList[root.ActivePlayerIndex].get()
                                                    : root.playerList.front().get();
    if (!SaveFile::Save(root, current)) return;
    SaveData again;
    if (SaveFile::Load(again) != SaveFile::LoadResult::Loaded || ToJson(again) != ToJson(root)) {
        std::fprintf(stderr, "a written save did not read back the same in %s\n", dir.c_str());
        std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::BeginInput();
    const std::string_view input = fuzz::Text(data, size);
    for (const char* name : {"save.sav", "save.sav.bak"}) {
        const std::string dir = fuzz::FreshFolder("data");
        Files::SetDataDir(dir);
        fuzz::Write(Files::Join(dir, name), input);
        LoadAndSaveAgain(dir);
    }
    return 0;
}
