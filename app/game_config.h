#pragma once
// The build configuration: values fixed when the game is built. The build writes them to the
// packaged file "gameconfig.json"; a missing or broken file leaves the defaults below.
#include "app/game_utils.h"
#include "engine/base/record.h"

namespace lh {

struct GameConfig {
    bool UseOnlyEditorPlayer = true;
    lh::Publisher Publisher = lh::Publisher::Default;
    lh::GameLanguage GameLanguage = lh::GameLanguage::AutoDetect;
    bool CheatMode = false;
    bool CanChangeLanguage = false;
    bool LogLevelsInfo = true;
    bool LevelEditor = false;
    bool ExternalTranslation = false;
    lh::GameVersion GameVersion;
    GameDate VersionDate;

    bool PublisherIsGoogleAndroid() const;
    bool PublisherIsiOS() const;
    void Fields(RecordVisitor& v);

    // Reads the packaged configuration; logs and keeps the defaults on any failure.
    static GameConfig LoadPackaged();
};

}  // namespace lh
