/*
 * Lays out one canvas from fixed coordinates: Build makes the backdrop, the panel and the title,
 * then calls a builder for each group of widgets with a centre point inside the panel. The
 * builders create widgets through the Ui helpers and then replace their default pictures, colours
 * and sizes. Creation order matters, since later siblings draw over earlier ones. After the build,
 * the slider's listener rewrites its caption, FocusField selects part of the sample name in its
 * Start, and a tween fades one group up and down.
 */
#include "program/widgets_scene.h"

#include <array>
#include <cmath>
#include <string>

#include "app/scene_names.h"
#include "engine/scene/tween.h"
#include "engine/ui/ui_build.h"
#include "engine/ui/ui_layout.h"
#include "engine/scene/world.h"

namespace lh {
namespace {

constexpr Color Cream = Color::Hex(0xFFF4DCFF);
constexpr Color Ink = Color::Hex(0x4A2E1CFF);
constexpr Color Gold = Color::Hex(0xFFD54AFF);

// Looks strong enough to read at a glance: a bright hover, a clearly darker press.
ColorBlock Looks() {
    ColorBlock c;
    // Normal stays a little below white so that Highlighted has something brighter to go to.
    c.Normal = {0.93f, 0.93f, 0.93f, 1};
    c.Highlighted = {1, 1, 1, 1};
    c.Pressed = {0.68f, 0.68f, 0.68f, 1};
    c.Selected = {1, 1, 1, 1};
    c.Disabled = {0.6f, 0.6f, 0.6f, 0.5f};
    c.FadeDuration = 0.08f;
    return c;
}

// Returns the label so that callers can style it further, as the title, the slider's caption and
// the purse line do.
TextLabel* Caption(GameObject* parent, const std::string& name, const std::string& text, Vec2 at, Vec2 size,
                   float fontSize, Color color, TextAlign align = TextAlign::Center) {
    TextLabel* t = Ui::CreateText(parent, name, text, at, size, fontSize);
    t->Color = color;
    t->Alignment = align;
    return t;
}

// White lettering with a dark rim, for text on coloured pictures; small text keeps only the
// shadow (a rim would fill its counters).
void Embossed(TextLabel* t) {
    t->Color = Color::White();
    // Reads the font size, so the size has to be set before this call. ColourButton raises its
    // label to 40 first and gets the rim; the 27-point samples and 26-point item numbers get the
    // shadow alone.
    t->Outline = t->FontSize >= 30;
    // The last byte is the alpha: 0x99 is 153 of 255, a black rim at 60 percent.
    t->OutlineColor = Color::Hex(0x00000099);
    t->OutlineWidth = 0.12f;
    t->Shadow = true;
    t->ShadowColor = {0, 0, 0, 0.35f};
    t->ShadowOffset = {0, -3};
}

Button* ColourButton(GameObject* parent, const std::string& name, const std::string& label, const std::string& sprite,
                     Vec2 at, Vec2 size) {
    Button* b = Ui::CreateButton(parent, name, label, at, size, sprite);
    b->Colors = Looks();
    b->HoverScale = 1.05f;
    b->PressScale = 0.94f;
    // The caption is a child that Ui::CreateButton makes; it is restyled here because the helper
    // takes no text style.
    if (auto* text = b->Object()->GetComponentInChildren<TextLabel>()) {
        text->FontSize = 40;
        text->Transform()->Stretch(6);
        text->Transform()->SetAnchoredPosition({0, 4});  // optical centre above the picture's lip
        Embossed(text);
    }
    return b;
}

// A column heading on the panel.
void Heading(GameObject* parent, const std::string& text, Vec2 at, float width) {
    Caption(parent, "Heading " + text, "<b>" + text + "</b>", at, {width, 50}, 34, Ink);
}

void BuildLooks(GameObject* panel, Vec2 at) {
    // Still samples of the three looks, so a screenshot shows what hovering and pressing do.
    const std::array<std::pair<const char*, Color>, 3> looks{{{"normal", Looks().Normal},
                                                              {"hover", Looks().Highlighted},
                                                              {"pressed", Looks().Pressed}}};
    // Paired by index with looks above. The last two repeat HoverScale and PressScale from
    // ColourButton, so a change there has to be made here as well.
    const std::array<float, 3> scales{1.0f, 1.05f, 0.94f};
    for (size_t i = 0; i < looks.size(); ++i) {
        // Offsets are -140, 0 and 140 around the centre. The index is turned into a float before 1
        // is taken off, since an unsigned 0 - 1 would wrap round.
        Vec2 p{at.x + (float(i) - 1) * 140, at.y};
        Image* img = Ui::CreateImage(panel, std::string("Look ") + looks[i].first, p, {124, 64}, "button_turquoise");
        img->Sliced = true;
        // These are plain images with no Button behind them, so tint and scale are set by hand and
        // stay as they are under the mouse.
        img->StateTint = looks[i].second;
        img->RaycastTarget = false;
        img->Transform()->EffectScale = scales[i];
        TextLabel* t = Caption(img->Object(), "Label", looks[i].first, {0, 3}, {120, 60}, 27, Color::White());
        Embossed(t);
    }
}

void BuildToggles(GameObject* panel, Vec2 at) {
    RectTransform* row = Ui::CreateRect(panel, "Difficulty", at, {460, 64});
    auto* group = row->Object()->AddComponent<ToggleGroup>();
    const char* names[] = {"Easy", "Normal", "Hard"};
    for (int i = 0; i < 3; ++i) {
        // The centres fall at -150, 0 and 150 in the row. Passing the shared group makes the three
        // exclude one another.
        Toggle* t = Ui::CreateToggle(row->Object(), names[i], {-150.0f + float(i) * 150, 0}, {56, 56}, group);
        t->Colors = Looks();
        if (auto* bg = t->Object()->GetComponentInChildren<Image>()) {
            bg->Sprite = "base_yellow";
            bg->Sliced = true;
        }
        if (auto* check = t->Checkmark.Get()) {
            // Checkmark is not typed as an Image, so the picture settings need this cast; a mark
            // of another kind keeps its default look.
            auto* img = dynamic_cast<Image*>(check);
            if (img) {
                img->Sprite = "tick";
                img->PreserveAspect = true;
                img->Transform()->SizeDelta = {50, 50};
            }
        }
        // Only index 1, "Normal", starts on. Setting it silently means that building the row
        // raises no change event.
        t->SetIsOnWithoutNotify(i == 1);
        Caption(t->Object(), "Label", names[i], {0, -52}, {140, 40}, 26, Ink);
    }
}

void BuildSlider(GameObject* panel, Vec2 at) {
    // The 70 is written out to match the starting value below. That value is set without
    // notification and before the listener exists, so nothing else would fill in the first
    // caption.
    TextLabel* value = Caption(panel, "Volume Value", "Volume  70%", {at.x, at.y + 52}, {440, 44}, 28, Ink);
    Slider* s = Ui::CreateSlider(panel, "Volume", at, {420, 34}, 0, 100);
    s->Colors = Looks();
    s->WholeNumbers = true;
    if (auto* track = s->Object()->GetComponent<Image>()) {
        track->Sprite = "base";
        track->Sliced = true;
        track->Color = Color::Hex(0xD9C7A8FF);
    }
    if (auto* fill = s->FillRect.Get())
        if (auto* img = fill->Object()->GetComponent<Image>()) {
            img->Sprite = "base_blue";
            img->Sliced = true;
        }
    if (auto* handle = s->HandleRect.Get()) {
        handle->SizeDelta = {64, 30};
        if (auto* img = handle->Object()->GetComponent<Image>()) img->Sprite = "button_round";
    }
    s->SetValueWithoutNotify(70);
    // The listener keeps a handle, so a slider event that comes after the label is destroyed does
    // nothing.
    Handle<TextLabel> label = value;
    s->OnValueChanged.AddPersistentListener([label](float v) {
        // Rounding keeps a value just under a whole number from losing one: 69.9999 shows as 70,
        // where a plain cast would give 69.
        if (TextLabel* l = label.Get()) l->Text = "Volume  " + std::to_string(int(std::lround(v))) + "%";
    });
}

// Focuses the field with a word selected, so the caret and the selection show from the start.
class FocusField : public Behaviour {
public:
    Handle<InputField> Field;
    // The first SetCaret places the caret and the second, with true, extends the selection from
    // there to the end. In the sample text of 11 characters this selects 5 to 11, the whole second
    // word. BuildField has set the text by the time Start runs; a changed sample needs another
    // start index.
    void Start() override {
        if (InputField* f = Field.Get()) {
            f->ActivateInputField();
            f->SetCaret(5);
            f->SetCaret(static_cast<int>(f->Text().size()), true);
        }
    }
};

void BuildField(GameObject* panel, Vec2 at) {
    // A brown rim around a cream well, drawn before the field so the field's own picture is the well.
    Image* rim = Ui::CreateImage(panel, "Name Rim", at, {452, 88}, "base", Color::Hex(0x8A6A4AFF));
    rim->Sliced = true;
    rim->RaycastTarget = false;
    InputField* f = Ui::CreateInputField(panel, "Name Field", at, {440, 76}, "Your name...");
    f->Colors = Looks();
    // The 0.93 grey that Looks gives the normal state would dull the cream well, so this field
    // rests at full white.
    f->Colors.Normal = Color::White();
    f->CharacterLimit = 18;
    if (auto* bg = f->Object()->GetComponent<Image>()) {
        // The well is a plain cream fill. The rim behind it is 452 by 88 against the field's 440
        // by 76, which leaves a brown border of 6 units on each side.
        bg->Sprite.clear();
        bg->Color = Color::Hex(0xFFFBF0FF);
    }
    for (TextLabel* t : {f->TextComponent.Get(), f->Placeholder.Get()})
        if (t) {
            t->FontSize = 32;
            t->Transform()->Stretch(0);
            // On a stretched rectangle the size delta is relative to the parent: -44 makes the
            // text 396 wide in a 440 field, 22 free at each end. Typed text and placeholder share
            // it, so they line up.
            t->Transform()->SizeDelta = {-44, 0};
        }
    if (TextLabel* t = f->TextComponent.Get()) t->Color = Ink;
    if (TextLabel* p = f->Placeholder.Get()) p->Color = Color::Hex(0x8C7A6BFF);
    f->SetTextWithoutNotify("Wren Hollow");
    panel->AddComponent<FocusField>()->Field = f;
}

void BuildFader(GameObject* panel, Vec2 at) {
    Image* ribbon = Ui::CreateImage(panel, "Fading Group", at, {460, 100}, "ribbon_task");
    ribbon->Sliced = true;
    ribbon->RaycastTarget = false;
    // The group gives the ribbon and the label under it one common alpha, so they fade together.
    auto* group = ribbon->Object()->AddComponent<CanvasGroup>();
    group->Alpha = 1;
    TextLabel* t = Caption(ribbon->Object(), "Label", "Fading group", {0, 8}, {380, 60}, 32, Color::White());
    Embossed(t);
    // A loop count of -1 repeats without end, and Yoyo runs every second pass backwards: 1.4
    // seconds down to 0.15 and 1.4 back up to 1, a cycle of 2.8 seconds.
    Tween::Fade(ribbon->Object(), 0.15f, 1.4f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}

void BuildScroll(GameObject* panel, Vec2 at) {
    const Vec2 view{540, 600};
    // The frame is 24 larger than the view both ways, so 12 units of it show on each side.
    Image* frame = Ui::CreateImage(panel, "Scroll Frame", at, view + Vec2{24, 24}, "base");
    frame->Sliced = true;
    frame->Color = Color::Hex(0xC9B08AFF);
    frame->RaycastTarget = false;
    ScrollRect* scroll = Ui::CreateScrollView(panel, "Scroll View", at, view, {view.x, 100}, false, true);
    if (auto* bg = scroll->Object()->GetComponent<Image>()) bg->Color = Color::Hex(0x5B3A22FF);
    RectTransform* content = scroll->Content.Get();
    auto* grid = content->Object()->AddComponent<GridLayout>();
    grid->CellSize = {156, 156};
    grid->Spacing = {18, 18};
    // Three cells of 156, two gaps of 18 and 18 of padding at both sides make 540, exactly the
    // view's width. Changing one of these means changing the others, as the view does not scroll
    // sideways.
    grid->FixedColumns = 3;
    grid->Padding = {18, 18, 18, 18};
    grid->ChildAlignment = LayoutAlign::UpperCenter;
    // Replaces the content height of 100 given above with what the grid needs: 30 items in 3
    // columns are 10 rows, so 10 * 156 + 9 * 18 + 36 = 1758, well over the 600 of the view.
    auto* fit = content->Object()->AddComponent<ContentSizeFitter>();
    fit->VerticalFit = FitMode::PreferredSize;
    const char* icons[] = {"coin", "key", "hammer", "joker", "dynamite", "shuffle", "crystal_ball", "magic_wand",
                           "undo", "extra_cards", "sword", "cannon", "tesla", "color_switch", "card_twist"};
    const char* tiles[] = {"base_yellow", "base_blue", "base"};
    for (int i = 0; i < 30; ++i) {
        std::string number = std::to_string(i + 1);
        // The position is left at zero because the grid places its children. With three pictures
        // and three columns, i % 3 gives each column its own picture.
        Image* tile = Ui::CreateImage(content->Object(), "Item " + number, {0, 0}, grid->CellSize, tiles[i % 3]);
        tile->Sliced = true;
        auto* b = tile->Object()->AddComponent<Button>();
        b->Colors = Looks();
        b->HoverScale = 1.06f;
        // The 15 must equal the length of icons; with 30 items each icon appears twice.
        Image* icon = Ui::CreateImage(tile->Object(), "Icon", {0, 12}, {100, 100}, icons[i % 15]);
        icon->PreserveAspect = true;
        // Icons let the pointer through, so hovering over one still reaches the button on the
        // tile.
        icon->RaycastTarget = false;
        TextLabel* n = Caption(tile->Object(), "Number", "#" + number, {0, -52}, {140, 40}, 26,
                               Color::White());
        Embossed(n);
    }
}

void Build(World& w) {
    GameObject* canvasObj = Ui::CreateCanvas(w, "Widgets Canvas");
    Image* back = Ui::CreateImage(canvasObj, "Backdrop", {0, 0}, {0, 0}, "bk2");
    // Created with no size, since stretching ties the picture to the canvas edges.
    back->Transform()->Stretch();
    back->RaycastTarget = false;
    Image* shade = Ui::CreateShade(canvasObj, "Dim", {0.05f, 0.04f, 0.08f, 0.45f});
    shade->RaycastTarget = false;

    Image* panelImg = Ui::CreateImage(canvasObj, "Panel", {0, -30}, {1700, 930}, "panel");
    panelImg->Sliced = true;
    GameObject* panel = panelImg->Object();

    // The panel's top edge is at -30 + 465 = 435, so a ribbon centred at 440 straddles it. It
    // belongs to the canvas and is made after the panel so that it draws on top.
    Image* ribbon = Ui::CreateImage(canvasObj, "Title Ribbon", {0, 440}, {760, 130}, "panel_title");
    ribbon->Sliced = true;
    ribbon->RaycastTarget = false;
    TextLabel* title = Caption(ribbon->Object(), "Title", "<b>Widget Workshop</b>", {0, 6}, {640, 90}, 54,
                               Color::White());
    Embossed(title);

    // The sprite tags pick inline pictures by number, so 0 and 2 must be registered for the icons
    // to show. Wrapping is turned off below to keep the purse on one line.
    TextLabel* purse = Caption(panel, "Purse",
                               "<color=#B8860B><b>Treasury</b></color>   <sprite=0> 1,250    <sprite=2> 30    "
                               "<color=#9E3B2E><s>2,000</s></color>  <b>sale today!</b>",
                               {0, 340}, {1400, 64}, 38, Ink);
    purse->Wrap = false;

    // Left: buttons in every colour, and the looks they take.
    const float left = -540, mid = 0, right = 520;
    Heading(panel, "Buttons", {left, 270}, 400);
    const std::array<std::pair<const char*, const char*>, 5> buttons{{{"Play", "button_green"},
                                                                      {"Shop", "button_orange"},
                                                                      {"Gifts", "button_rose"},
                                                                      {"Story", "button_violet"},
                                                                      {"Friends", "button_turquoise"}}};
    // Rows are 104 apart and buttons 92 high, which leaves gaps of 12. The centres run from 185
    // down to -231, clear of the "Looks" heading at -335.
    for (size_t i = 0; i < buttons.size(); ++i)
        ColourButton(panel, std::string(buttons[i].first) + " Button", buttons[i].first, buttons[i].second,
                     {left, 185 - float(i) * 104}, {320, 92});
    Heading(panel, "Looks", {left, -335}, 400);
    BuildLooks(panel, {left, -395});

    // Middle: toggles, slider, text field, fading group.
    Heading(panel, "Difficulty", {mid, 270}, 460);
    BuildToggles(panel, {mid, 195});
    BuildSlider(panel, {mid, 45});
    Heading(panel, "Name", {mid, -55}, 460);
    BuildField(panel, {mid, -125});
    BuildFader(panel, {mid, -300});

    // Right: a scroll view over a grid.
    Heading(panel, "Inventory", {right, 270}, 540);
    BuildScroll(panel, {right, -70});
}

}  // namespace

void RegisterWidgetsScene() { SceneRegistry::Register(SceneNames::Widgets, Build); }

}  // namespace lh
