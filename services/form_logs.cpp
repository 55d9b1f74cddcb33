/*
 * Shows the play logs of one level in a dialog, read from the log server, and copies that level or
 * all levels to the clipboard as CSV. Enabling the dialog hooks it to the card board and starts a
 * read; each read shows the loading view, posts a form, decodes the reply into GameLogs and fades
 * the table in. A level read and an all-levels read share _request, so starting either one, or
 * closing, stops the running sequence and aborts its request. Open() keeps a single viewer in
 * g_open and reuses it until it is destroyed.
 */
#include "services/form_logs.h"

#include <cstring>

#include "app/main_controller.h"
#include "core/card_board.h"
#include "engine/base/log.h"
#include "engine/base/os.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"
#include "services/my_sql_log.h"

namespace lh {

namespace {
// The one viewer, set by Open() and reset by the Watch component when its object is destroyed.
formLogs* g_open = nullptr;

// The level on the board comes first, then the player's saved active level, then 1 when there is
// no player.
int LevelToRead() {
    if (CardBoard* b = CardBoard::instance; b && b->Level > 0) return b->Level;
    Main* m = Main::main();
    lh::Player* p = m ? m->Player() : nullptr;
    return p ? p->SaveData.ActiveLevel : 1;
}

// Returns null when no endpoint is set. Callers test for that before waiting, and Failure() turns
// it into a message of its own.
HttpRequestPtr Ask(const HttpFields& fields) {
    std::string endpoint = MySqlLog::Endpoint();
    if (endpoint.empty()) return nullptr;
    return Http::PostForm(endpoint, fields);
}

// The table's spacing tags were chosen for a text engine whose em is far smaller than this one's
// (the font size): scaled here, the columns fit the viewer and line up under its header.
std::string FitToViewer(std::string text) {
    const std::pair<const char*, const char*> swaps[] = {{"<size=14><mspace=2.2em>", "<size=24><mspace=0.62em>"},
                                                         {"<mspace=2.5em>", "<mspace=0.62em>"}};
    // The search resumes after the inserted tag, so replaced text is not scanned again. At font
    // size 26 a ten-character column takes 10 × 0.62 × 26, about 161 units; at size 24 an
    // eight-character one takes about 119.
    for (const auto& [from, to] : swaps)
        for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += std::strlen(to))
            text.replace(at, std::strlen(from), to);
    return text;
}

std::string Failure(const HttpRequestPtr& request) {
    if (!request) return "Error loading Log : no log server is set - ";
    const HttpReply& r = request->Reply();
    return "Error loading Log : " + r.ErrorText() + " - " + r.Body;
}
}  // namespace

// False both before the first request and when no server is set, since _request is null then.
bool formLogs::Loading() const {
    return _request && !_request->IsDone();
}

void formLogs::ShowLoading(const std::string& text) {
    if (GameObject* o = LogLoading.Get()) o->SetActive(true);
    if (CanvasGroup* g = LogValues.Get()) g->Object()->SetActive(false);
    if (TextLabel* l = labelLoading.Get()) l->Text = text;
}

void formLogs::ShowValues() {
    CanvasGroup* g = LogValues.Get();
    if (!g) return;
    g->Object()->SetActive(true);
    g->Alpha = 0;
    // The loading view stays up beneath the fade and is hidden when it ends. The callback holds
    // its own copy of the reference, so it does not need the viewer to be alive.
    ObjectRef loading = LogLoading;
    Tween::Fade(g->Object(), 1, 0.5f).OnComplete([loading] {
        if (GameObject* o = loading.Get()) o->SetActive(false);
    });
}

void formLogs::OnEnable() {
    ListenToBoard();
    LoadLogs();
}

void formLogs::ListenToBoard() {
    CardBoard* board = CardBoard::instance;
    // Enabling happens at each opening; without this test the same board would gain another link
    // in its chain every time and reload the logs several times per level.
    if (!board || _board.Get() == board) return;
    _board = board;
    // The board has one slot: whoever listened before is still called.
    auto previous = board->OnLevelLoaded;
    // The board may outlive the viewer, so the callback holds a handle. A viewer that is gone or
    // hidden sends no request, but the earlier listener is still called.
    Handle<formLogs> self(this);
    board->OnLevelLoaded = [previous, self] {
        if (previous) previous();
        if (formLogs* logs = self.Get(); logs && logs->Object()->ActiveInHierarchy()) logs->LoadLogs();
    };
}

void formLogs::LoadLogs() {
    // The old sequence is stopped before its request is aborted, so it is not left waiting to
    // report the abort as a failure over the new read.
    StopAllSequences();
    if (_request) _request->Abort();
    Level = LevelToRead();
    StartSequence(ReadLevel(Level));
}

Task formLogs::ReadLevel(int level) {
    ShowLoading("Level <color=yellow>" + std::to_string(level) + "<br>Loading Logs...");
    // Kept in a member rather than a local so that LoadLogs(), LogAllLevelsToClipboard() and
    // Close() can abort it during the wait.
    _request = Ask({{"operation", "select"}, {"game", MySqlLog::GameNumber}, {"level", std::to_string(level)}});
    if (_request) co_await Http::Reply(_request);
    if (_request && _request->Reply().Ok()) {
        if (!Decode(_request->Reply().Body)) co_return;
        // Kept apart from the table text because the copy button needs the plain CSV, without the
        // spacing tags.
        CurrentLogCSV = GameLogs.ToCSV();
        if (TextLabel* l = labelLogs.Get()) l->Text = FitToViewer(GameLogs.ToText());
    } else if (TextLabel* l = labelLogs.Get()) {
        l->Text = Failure(_request);
    }
    ShowValues();
}

// Expects a bare JSON array and gives it a name so that it can be read as a record: [{...},{...}]
// becomes {"GameLogsList":[{...},{...}]}, and [] becomes an empty list. The first and last
// characters are dropped without being checked, so the brackets have to be the very ends of the
// text. On failure GameLogs keeps its previous content and the raw reply goes into the table
// label.
bool formLogs::Decode(const std::string& jsonText) {
    // The member GameLogs hides the type of the same name inside this class, hence the lh::
    // prefix.
    lh::GameLogs read;
    JsonResult result;
    result.ok = false;
    result.error = "the reply is shorter than two characters";
    if (jsonText.size() >= 2) {
        std::string wrapped = "{\"GameLogsList\":[" + jsonText.substr(1, jsonText.size() - 2) + "]}";
        Debug::Log(wrapped);
        result = FromJson(wrapped, read);
    }
    if (!result.ok) {
        if (TextLabel* l = labelLogs.Get()) l->Text = jsonText;
        Debug::LogError("Error decoding Log : " + result.error);
        return false;
    }
    GameLogs = std::move(read);
    return true;
}

// Does the decoding of a level reply without a request. Text that cannot be decoded is returned
// unchanged, and CurrentLogCSV then keeps its earlier value.
std::string formLogs::DecodeJson(const std::string& jsonText) {
    if (!Decode(jsonText)) return jsonText;
    CurrentLogCSV = GameLogs.ToCSV();
    return GameLogs.ToText();
}

std::string formLogs::DecodeJsonAllLevels(const std::string& jsonText) {
    if (!Decode(jsonText)) return jsonText;
    return GameLogs.AllLevelsToCSV();
}

// Sends no request: it copies the CSV of the level decoded last. An all-levels read replaces
// GameLogs but leaves CurrentLogCSV alone, so this button still copies the single level
// afterwards.
void formLogs::LogLevelToClipboard() {
    Os().SetClipboard(CurrentLogCSV);
}

// Replaces whatever read is running, because both kinds write to the same loading view, label and
// request.
void formLogs::LogAllLevelsToClipboard() {
    StopAllSequences();
    if (_request) _request->Abort();
    StartSequence(ReadAll());
}

Task formLogs::ReadAll() {
    ShowLoading("Saving All Logs to Clipboard");
    _request = Ask({{"operation", "selectall"}, {"game", MySqlLog::GameNumber}});
    if (_request) co_await Http::Reply(_request);
    if (_request && _request->Reply().Ok()) {
        if (!Decode(_request->Reply().Body)) co_return;
        // The result goes to the clipboard only. The table label is not rewritten on success, so
        // the level shown before comes back into view.
        Os().SetClipboard(GameLogs.AllLevelsToCSV());
    } else if (TextLabel* l = labelLogs.Get()) {
        l->Text = Failure(_request);
    }
    ShowValues();
}

// Stops the work before hiding the dialog, so a late reply does not change a closed viewer.
void formLogs::Close() {
    StopAllSequences();
    if (_request) _request->Abort();
    Dialogs::CloseDialog(Object());
}

// Gives nullptr when there is no canvas to build on or the template yields no viewer. Showing the
// dialog enables it, and OnEnable() then starts the read, so callers need not ask for one.
formLogs* formLogs::Open() {
    if (!g_open) {
        Main* m = Main::main();
        GameObject* canvas = m ? m->CanvasObject : nullptr;
        if (!canvas) return nullptr;
        World::Batch batch(canvas->GetWorld());
        GameObject* o = Templates::Instantiate(TemplateName, canvas);
        g_open = o ? o->GetComponent<formLogs>() : nullptr;
    }
    if (g_open) Dialogs::ShowDialog(g_open->Object()->GetComponent<Dialog>());
    return g_open;
}

namespace {
constexpr Vec2 PanelSize{1700, 940};

GameObject* BuildLogs(World&, GameObject* parent) {
    DialogFrame f = BuildDialogFrame(parent, formLogs::TemplateName, "gamelogs", PanelSize);
    auto* logs = f.dialog->Object()->AddComponent<formLogs>();
    SetCloseAction(f, Bind(logs, &formLogs::Close));
    // Resets g_open when the dialog's object is destroyed, for instance along with its canvas.
    // Without it, the next Open() would use a dangling pointer. The comparison leaves g_open alone
    // if it belongs to another object.
    struct Watch : Behaviour {
        void OnDestroy() override {
            if (g_open && g_open->Object() == Object()) g_open = nullptr;
        }
    };
    f.dialog->Object()->AddComponent<Watch>();

    RectTransform* values = Ui::CreateRect(f.panel, "LogValues", {0, 30}, {1560, 680});
    logs->LogValues = values->Object()->AddComponent<CanvasGroup>();
    Image* sheet = Ui::CreateImage(values->Object(), "Sheet", {0, 0}, {1560, 680}, "logs_sheet");
    sheet->Sliced = true;
    sheet->RaycastTarget = false;
    // The header is laid out with the table's own tags, so the columns line up.
    std::string columns = "<size=14><mspace=2.2em>" + GameLogs::FormatString("Version", 8) +
                          "</size><mspace=2.5em><size=14><mspace=2.2em>" + GameLogs::FormatString("User", 15) +
                          "</size><mspace=2.5em>" + GameLogs::FormatString("Time", 10);
    for (const char* name : {"Table", "Deck", "Pile", "Stars", "Boosters"}) columns += GameLogs::FormatString(name, 10);
    // Passes through the same FitToViewer() as the rows and uses the same font size of 26;
    // changing either for only one of the two labels would shift the columns apart.
    TextLabel* header =
        Ui::CreateText(values->Object(), "Header", FitToViewer(columns), {0, 300}, {1500, 50},
                       LabelStyle{.FontSize = 26, .Color = Color::Hex(0xF7E3B0FF), .Alignment = TextAlign::Left});
    header->Wrap = false;
    header->RaycastTarget = false;
    TextLabel* table =
        Ui::CreateText(values->Object(), "labelLogs", "", {0, -30}, {1500, 590},
                       LabelStyle{.FontSize = 26, .Color = Color::White(), .Alignment = TextAlign::TopLeft});
    // A wrapped row would continue under the wrong columns, so long rows are left on one line.
    table->Wrap = false;
    logs->labelLogs = table;

    RectTransform* loading = Ui::CreateRect(f.panel, "LogLoading", {0, 30}, {1500, 400});
    logs->LogLoading = loading->Object()->Ref();
    logs->labelLoading =
        Ui::CreateText(loading->Object(), "labelLoading", "", {0, 0}, {1200, 200}, DialogText::Body.Sized(44));

    AddDialogButton(f.panel, "btCopyLevel", "copylevellogs", {-420, -380}, "button_turquoise",
                    Bind(logs, &formLogs::LogLevelToClipboard));
    AddDialogButton(f.panel, "btCopyAll", "copyalllogs", {0, -380}, "button_violet",
                    Bind(logs, &formLogs::LogAllLevelsToClipboard));
    // The close button doubles as the dialog's OkButton and goes through Close(), so a running
    // read is stopped on this way out too.
    f.dialog->OkButton =
        AddDialogButton(f.panel, "btClose", "close", {420, -380}, "button_green", Bind(logs, &formLogs::Close));
    return f.dialog->Object();
}
}  // namespace

void RegisterLogsDialog() {
    Templates::Register(formLogs::TemplateName, BuildLogs);
}

}  // namespace lh
