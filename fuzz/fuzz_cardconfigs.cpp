// The special-card and character configurations, as the shipped file the game loads at start-up.
#include "fuzz_support.h"

#include "core/kind_configs.h"
#include "engine/base/files.h"

using namespace lh;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::BeginInput();
    const std::string packaged = fuzz::FreshFolder("res");
    Files::CreateFolder(Files::Join(packaged, "cards"));
    Files::SetResourceDir(packaged);
    fuzz::Write(Files::Join(packaged, "cards/cardconfigs.txt"), fuzz::Text(data, size));
    LoadSpecialCardConfigs();
    for (const SpecialCardConfig& config : SpecialCardConfigList()) {
        (void)FindSpecialCardConfig(config.Name);
        (void)FindSpecialCardConfig(config.CardType);
    }
    return 0;
}
