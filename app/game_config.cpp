/*
 * Reads the packaged build configuration and answers which platform it was published for.
 * LoadPackaged starts from the member defaults and has FromJson fill the members; failures go to
 * the log, and the caller still gets a usable object.
 */
#include "app/game_config.h"

#include "engine/base/files.h"
#include "engine/base/log.h"

namespace lh {

bool GameConfig::PublisherIsGoogleAndroid() const {
    // The enum needs its namespace here, because inside the struct the plain name means the
    // member.
    return Publisher == lh::Publisher::GoogleAndroidFree || Publisher == lh::Publisher::GoogleAndroidFull;
}

bool GameConfig::PublisherIsiOS() const {
    return Publisher == lh::Publisher::iOSFree || Publisher == lh::Publisher::iOSFull;
}

// These strings are the keys of the JSON file: a member missing here is not read, and a renamed
// key no longer matches files already written.
void GameConfig::Fields(RecordVisitor& v) {
    v.Field("UseOnlyEditorPlayer", UseOnlyEditorPlayer);
    v.Field("Publisher", Publisher);
    v.Field("GameLanguage", GameLanguage);
    v.Field("CheatMode", CheatMode);
    v.Field("CanChangeLanguage", CanChangeLanguage);
    v.Field("LogLevelsInfo", LogLevelsInfo);
    v.Field("LevelEditor", LevelEditor);
    v.Field("ExternalTranslation", ExternalTranslation);
    v.Field("GameVersion", GameVersion);
    v.Field("VersionDate", VersionDate);
}

GameConfig GameConfig::LoadPackaged() {
    GameConfig config;
    auto text = Resources::LoadText("gameconfig.json");
    if (!text) {
        Debug::LogError("Build configuration \"gameconfig.json\" not found; using the defaults");
        return config;
    }
    JsonResult r = FromJson(*text, config);
    if (!r.ok) Debug::LogError("Build configuration \"gameconfig.json\" unreadable: " + r.error);
    return config;
}

}  // namespace lh
