// The scene "statistics": the current profile's statistics, every level played in order and all
// of them together, and a way back (the main menu when the build has it, else the level).
#include "level/statistics_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/dialog_kit.h"
#include "app/main_controller.h"
#include "app/play_profile.h"
#include "app/scene_flow.h"
#include "app/scene_names.h"
#include "engine/base/localization.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/input.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_build.h"
#include "engine/ui/ui_scroll.h"

namespace lh {

namespace {

constexpr float RowHeight = 64;
// The columns: caption term and width.
struct Column {
    const char* Term;
    float Width;
};
// Cells must return its values in this order, since Row pairs them with the columns by index
// alone. A new column needs a new cell at the same place. The widths add up to 1660, and the
// panel, rows and list take their width from that sum.
constexpr Column Columns[] = {{"", 200},
                              {"stats_attempts", 160},
                              {"stats_wins", 120},
                              {"stats_winrate", 170},
                              {"stats_bestscore", 170},
                              {"stats_bestcombo", 160},
                              {"stats_fewestStock", 190},
                              {"stats_fastest", 170},
                              {"stats_undos", 150},
                              {"stats_boosters", 170}};

// A negative time stands for no time and gives a dash. Rounding comes before the split into
// minutes and seconds, so 59.6 becomes 60 and reads "1:00", never "0:60"; 125.4 reads "2:05".
std::string Seconds(float s) {
    if (s < 0) return "-";
    int whole = static_cast<int>(std::lround(s));
    char out[16];
    std::snprintf(out, sizeof out, "%d:%02d", whole / 60, whole % 60);
    return out;
}

// Serves both the single levels and the total, which differ only in the name passed in. A negative
// FewestStock shows as a dash, so that 0 remains a real result.
std::vector<std::string> Cells(const LevelStatistics& s, const std::string& name) {
    char rate[16];
    // The win rate is a fraction, rounded to a whole percent: 0.666 gives "67%".
    std::snprintf(rate, sizeof rate, "%d%%", static_cast<int>(std::lround(s.WinRate() * 100)));
    return {name,
            std::to_string(s.Attempts),
            std::to_string(s.Wins),
            rate,
            std::to_string(s.BestScore),
            std::to_string(s.BestCombo),
            s.FewestStock < 0 ? "-" : std::to_string(s.FewestStock),
            Seconds(s.FastestWin),
            std::to_string(s.Undos),
            std::to_string(s.Boosters)};
}

float TableWidth() {
    float w = 0;
    for (const Column& c : Columns) w += c.Width;
    return w;
}

// The y given is the row's top edge, measured down from the top of the parent, because anchors and
// pivot both sit at the top centre.
void Row(GameObject* parent, const std::string& name, float y, const std::vector<std::string>& cells, bool bold) {
    RectTransform* row = Ui::CreateRect(parent, name, {0, y}, {TableWidth(), RowHeight});
    row->SetAnchors({0.5f, 1}, {0.5f, 1});
    row->Pivot = {0.5f, 1};
    // x runs along the left edges of the columns, while each label is placed by its centre. The
    // first column starts at -830 and is centred at -730; the second starts at -630 and is centred
    // at -550.
    float x = -TableWidth() / 2;
    // Cells beyond the last column are dropped, and a shorter list leaves the remaining columns
    // blank.
    for (size_t i = 0; i < cells.size() && i < std::size(Columns); ++i) {
        float w = Columns[i].Width;
        TextLabel* t = Ui::CreateText(row->Object(), "Cell" + std::to_string(i), cells[i], {x + w / 2, -RowHeight / 2},
                                      {w - 8, RowHeight - 4}, bold ? 26 : 28);
        t->Alignment = i == 0 ? TextAlign::Left : TextAlign::Center;
        t->Outline = true;
        t->AutoSize = true;  // long column names of some languages shrink to their column
        t->AutoSizeMin = 16;
        t->AutoSizeMax = t->FontSize;
        if (bold) t->Text = "<b>" + t->Text + "</b>";
        x += w;
    }
}

void Back() { SceneFlow::Go(SceneFlow::Has(SceneNames::MainMenu) ? SceneNames::MainMenu : SceneNames::Level); }

class StatisticsScreen : public Behaviour {
public:
    void Update() override {
        if (Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::Backspace)) Back();
    }
};

void Build(World& w) {
    // The controller and the profile have to be in place before the statistics are read further
    // down.
    Main::Ensure(w);
    EnsurePlayProfile();
    GameObject* backdrop = w.CreateObject("Backdrop");
    backdrop->SetLocalPosition({0, 0, 10});
    backdrop->AddComponent<SpriteRenderer>("bk2")->Size = {1920, 1080};

    GameObject* canvas = Ui::CreateCanvas(w, "Canvas");
    canvas->AddComponent<StatisticsScreen>();
    Image* panel = Ui::CreateImage(canvas, "Panel", {0, -10}, {TableWidth() + 80, 900}, "panel_night");
    panel->Sliced = true;
    panel->Color = {1, 1, 1, 0.94f};
    TextLabel* title = Ui::CreateText(canvas, "Title", Localization::Get("statistics"), {0, 470}, {1200, 90}, 64);
    title->Outline = true;

    std::vector<LevelStatistics> levels;
    if (Main* m = Main::main())
        if (Player* p = m->Player()) levels = p->SaveData.LevelStatistics;
    // Sorts the local copy, so the order in the save stays as it was.
    std::sort(levels.begin(), levels.end(), [](const auto& a, const auto& b) { return a.level < b.level; });

    std::vector<std::string> header;
    // A column with an empty term gets a blank heading instead of a lookup.
    for (const Column& c : Columns) header.push_back(c.Term[0] ? Localization::Get(c.Term) : "");
    Row(panel->Object(), "Header", -20, header, true);
    // One row height below the header, at -84. Both rows belong to the panel and not to the
    // scrolling list, so they stay put while the levels scroll. With no levels played the total is
    // still shown.
    Row(panel->Object(), "Total", -20 - RowHeight, Cells(TotalStatistics(levels), Localization::Get("stats_total")), true);

    // What the panel's 900 leaves after margins, the two fixed rows and the room for the button:
    // 900 - 40 - 128 - 120 = 612.
    float listHeight = 900 - 40 - 2 * RowHeight - 120;
    // The content is at least as high as the view. Nine levels need 576 and get 612; ten need 640,
    // and the list begins to scroll.
    float contentHeight = std::max(listHeight, RowHeight * static_cast<float>(levels.size()));
    ScrollRect* list = Ui::CreateScrollView(panel->Object(), "Levels", {0, -20 - 2 * RowHeight - listHeight / 2 + 390},
                                            {TableWidth(), listHeight}, {TableWidth(), contentHeight}, false, true);
    GameObject* content = list->Content ? list->Content->Object() : list->Object();
    if (levels.empty()) {
        TextLabel* none = Ui::CreateText(content, "None", Localization::Get("stats_none"), {TableWidth() / 2, -60},
                                         {TableWidth(), 60}, 32);
        none->Outline = true;
    }
    for (size_t i = 0; i < levels.size(); ++i) {
        GameObject* holder = Ui::CreateRect(content, "Level" + std::to_string(levels[i].level),
                                            {TableWidth() / 2, -RowHeight * static_cast<float>(i)},
                                            {TableWidth(), RowHeight})
                                 ->Object();
        // Anchored to the content's top left with the pivot at the top centre, so x at half the
        // table's width puts the left edge at 0. The third level's row starts at -128.
        if (auto* r = holder->GetComponent<RectTransform>()) {
            r->SetAnchors({0, 1}, {0, 1});
            r->Pivot = {0.5f, 1};
        }
        Row(holder, "Row", 0, Cells(levels[i], Localization::Format("stats_level", levels[i].level)), false);
    }

    Button* back = AddDialogButton(panel->Object(), "btBack", "back", {0, -390}, "button_orange", Back);
    (void)back;
}

}  // namespace

void RegisterStatisticsScene() { SceneRegistry::Register(SceneNames::Statistics, Build); }

// Returns a copy, so a caller can change the result without touching the save.
LevelStatistics CurrentLevelStatistics(int level) {
    Main* m = Main::main();
    Player* p = m ? m->Player() : nullptr;
    if (level <= 0) return TotalStatistics(p ? p->SaveData.LevelStatistics : std::vector<LevelStatistics>{});
    if (!p) {
        LevelStatistics none;
        // The level number is filled in even without a profile, so the empty result still says
        // which level it is for.
        none.level = level;
        return none;
    }
    return p->SaveData.FindLevelStatistics(level);
}

}  // namespace lh
