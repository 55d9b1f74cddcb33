#pragma once
// The log viewer of the level editor: one level's reports as a table, and both tables copied to
// the clipboard as tab-separated text. Opened by its template name, "formLogs".
#include <string>

#include "app/dialog_kit.h"
#include "core/card_board.h"
#include "engine/net/http.h"
#include "engine/scene/sequence.h"
#include "services/game_log.h"

namespace lh {

class formLogs : public Behaviour {
public:
    static constexpr const char* TemplateName = "formLogs";
    Handle<TextLabel> labelLogs;
    Handle<TextLabel> labelLoading;
    Handle<CanvasGroup> LogValues;
    ObjectRef LogLoading;
    lh::GameLogs GameLogs;
    std::string CurrentLogCSV;
    // The level read: the board's when a board is open, else the profile's active level.
    int Level = 0;

    void OnEnable() override;
    void LoadLogs();
    std::string DecodeJson(const std::string& jsonText);
    std::string DecodeJsonAllLevels(const std::string& jsonText);
    void LogLevelToClipboard();
    void LogAllLevelsToClipboard();
    void Close();
    // Whether a read is on its way.
    bool Loading() const;

    // Opens the viewer on the running game's canvas (made there the first time).
    static formLogs* Open();

private:
    Task ReadLevel(int level);
    Task ReadAll();
    void ShowValues();
    void ShowLoading(const std::string& text);
    // Reads a reply into GameLogs; false (with labelLogs holding the reply) when it is not a list.
    bool Decode(const std::string& jsonText);
    // The board whose level loads this viewer follows (the editor's), listened to once.
    void ListenToBoard();
    HttpRequestPtr _request;
    Handle<CardBoard> _board;
};

void RegisterLogsDialog();

}  // namespace lh
