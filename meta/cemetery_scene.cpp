/*
 * Builds the object tree of the map scene and hands its parts to the Cemetery component. Build
 * creates that component first, then fills its handles as it makes the scrolling content, the
 * fixed buttons and purse labels, and finally the dialogs. Whatever is parented to the scroll
 * content moves with the picture, while children of the canvas stay in place on the screen.
 * Creation order matters, as later siblings lie over earlier ones.
 */
#include "meta/cemetery_scene.h"

#include "engine/ui/ui_localized.h"
#include <string>

#include "app/dialog_kit.h"
#include "app/game_utils.h"
#include "app/main_controller.h"
#include "app/play_profile.h"
#include "app/scene_flow.h"
#include "app/scene_names.h"
#include "engine/base/localization.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_build.h"
#include "meta/card_collection.h"
#include "meta/cemetery.h"
#include "meta/cemetery_dialogs.h"
#include "meta/customize_deck.h"
#include "meta/level_list.h"
#include "meta/store_items.h"
#include "widgets/animated_value.h"

namespace lh {

namespace {
// Twice the 1920 width of the view and exactly its height, so there is one more screen to scroll
// to sideways and nothing up or down.
constexpr Vec2 kMapSize{3840, 1080};
constexpr float kSlotRow = -290;

// The offset counts from the anchor, a corner or edge of the canvas: anchor {1, 0} with {-200,
// 110} puts the play button 200 in from the right edge and 110 up from the bottom, whatever the
// screen's shape.
Button* MapButton(GameObject* parent, const char* name, const std::string& label, Vec2 at, Vec2 anchor,
                  const char* sprite, void (Cemetery::*action)(), Vec2 size = {240, 96}) {
    Button* b = Ui::CreateButton(parent, name, label, at, size, sprite);
    auto* r = b->Object()->GetComponent<RectTransform>();
    r->SetAnchors(anchor, anchor);
    if (auto* img = b->Object()->GetComponent<Image>()) img->Sliced = true;
    if (GameObject* l = b->Object()->FindChild("Label"))
        if (auto* text = l->GetComponent<TextLabel>()) DialogText::ButtonLabel.ApplyTo(*text);
    // Binds to the address of Instance, not to its value, so the click goes to the map that is
    // current at that moment.
    b->OnClick.AddPersistentListener(BindCurrent(&Cemetery::Instance, action));
    return b;
}

// Gold or diamonds rolling to the profile's purse.
TextLabel* PurseLabel(GameObject* parent, const char* name, Vec2 at, const char* icon, AnimatedValueEnum type) {
    Image* back = Ui::CreateImage(parent, std::string(name) + "Panel", at, {300, 80}, "panel_night");
    back->Sliced = true;
    back->Transform()->SetAnchors({0, 1}, {0, 1});
    back->RaycastTarget = false;
    Image* pic = Ui::CreateImage(back->Object(), "Icon", {-100, 0}, {56, 56}, icon);
    pic->PreserveAspect = true;
    pic->RaycastTarget = false;
    TextLabel* t = Ui::CreateText(back->Object(), name, "", {30, 0}, {200, 70},
                                  LabelStyle{.FontSize = 40, .Outline = true});
    t->RaycastTarget = false;
    // The label is created empty; this component is given the label and the currency, and supplies
    // the number.
    auto* value = back->Object()->AddComponent<AnimatedValue>();
    value->label = t;
    value->ValueType = type;
    return t;
}

CemeteryItem* BuildDecoration(GameObject* content, const CemeteryItemInfo& info) {
    // MapPosition.x counts from the picture's left edge, while children of the content are placed
    // from its centre: 1000 on the picture becomes 1000 - 1920 = -920. The height is used as it
    // is.
    RectTransform* r = Ui::CreateRect(content, "Store " + info.Name,
                                      {info.MapPosition.x - kMapSize.x / 2, info.MapPosition.y}, info.Size);
    auto* item = r->Object()->AddComponent<CemeteryItem>();
    // Keeps a pointer into the decoration table, so the caller must pass the table's own entry; a
    // copy made in its loop would leave this dangling.
    item->Info = &info;
    Handle<Image>* variants[] = {&item->Item01, &item->Item02, &item->Item03};
    const std::string* pictures[] = {&info.Item1, &info.Item2, &info.Item3};
    for (int i = 0; i < 3; ++i) {
        Image* v = Ui::CreateImage(r->Object(), info.Name + "_0" + std::to_string(i + 1), {0, 0}, info.Size,
                                   *pictures[i]);
        v->PreserveAspect = true;
        v->Object()->SetActive(false);
        *variants[i] = v;
    }
    // The decoration and its three variants all start hidden, so both this object and one variant
    // have to be turned on before anything is seen.
    r->Object()->SetActive(false);
    return item;
}

Dialog* BuildMapMenu(GameObject* canvas) {
    DialogFrame f = BuildDialogFrame(canvas, "formMenu", "menu", {760, 700});
    Handle<Dialog> menu(f.dialog);
    // Makes a click handler that closes the menu before calling the map, so the menu is already
    // closing when the action opens something of its own. The handle and the action are captured
    // by value, because the handler outlives this function.
    auto handOver = [menu](void (Cemetery::*action)()) {
        return [menu, action] {
            if (Dialog* d = menu.Get()) Dialogs::CloseDialog(d);
            if (Cemetery* c = Cemetery::Instance) (c->*action)();
        };
    };
    f.dialog->OkButton = AddDialogButton(f.panel, "btResume", "resume", {0, 170}, "button_green",
                                         Bind(f.dialog, &Dialog::CloseDialog));
    Button* mainMenu = AddDialogButton(f.panel, "btMainMenu", "mainmenu", {0, 50}, "button_orange",
                                       handOver(&Cemetery::MainMenu));
    // Asked once, while the map is built: the main menu scene has to be registered before that for
    // the button to show.
    mainMenu->Object()->SetActive(SceneFlow::Has(SceneNames::MainMenu));
    Button* options = AddDialogButton(f.panel, "btOptions", "options", {0, -70}, "button_turquoise",
                                      handOver(&Cemetery::Options));
    options->Object()->SetActive(Templates::Has(TemplateNames::FormOptions));
    AddDialogButton(f.panel, "btQuit", "quitgame", {0, -190}, "button_rose", handOver(&Cemetery::QuitGame));
    return f.dialog;
}

void Build(World& w) {
    Main::Ensure(w);
    Player* p = EnsurePlayProfile();
    GameObject* root = w.CreateObject("Cemetery");
    auto* map = root->AddComponent<Cemetery>();
    GameObject* canvas = Ui::CreateCanvas(w, "Canvas", 10);

    ScrollRect* scroll = Ui::CreateScrollView(canvas, "Map", {0, 0}, {1920, 1080}, kMapSize, true, false);
    scroll->Object()->GetComponent<RectTransform>()->Stretch();
    if (auto* bg = scroll->Object()->GetComponent<Image>()) bg->Color = Color::Hex(0x1a1238ff);
    map->Map = scroll;
    GameObject* content = scroll->Content->Object();
    // First child of the content, so decorations and slots lie over it. It takes no pointer
    // events, which leaves drags on the empty map to the scroll view.
    Image* picture = Ui::CreateImage(content, "storymap", {0, 0}, kMapSize, "storymap");
    picture->Transform()->Stretch();
    picture->RaycastTarget = false;

    for (const CemeteryItemInfo& info : CemeteryItemInfos())
        map->CemeteryItemList.push_back(BuildDecoration(content, info));
    // A second pass instead of one shared loop, so every slot lies above every decoration and a
    // wide neighbour can't cover it. Each slot uses its decoration's x but the common row height.
    for (const CemeteryItemInfo& info : CemeteryItemInfos())
        map->StoreItems.push_back(BuildStoreItem(content, info, {info.MapPosition.x - kMapSize.x / 2, kSlotRow}));

    // The pointer to the first decoration's slot, shown by the story.
    if (const CemeteryItemInfo* first = FindCemeteryItemInfo(Decorations::FirstItem)) {
        // Sits 130 above the slot row, at -290 + 130 = -160. The holder keeps this place while the
        // arrow inside it bobs. If the first decoration isn't in the table, btFirstItem stays
        // empty.
        RectTransform* holder = Ui::CreateRect(content, "btFirstItem",
                                               {first->MapPosition.x - kMapSize.x / 2, kSlotRow + 130}, {100, 100});
        Image* arrow = Ui::CreateImage(holder->Object(), "Arrow", {0, 0}, {100, 100}, "arrow");
        arrow->RaycastTarget = false;
        arrow->Object()->SetLocalEulerAngles({0, 0, 180});
        Tween::LocalMoveY(arrow->Object(), 25, 0.5f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
        holder->Object()->SetActive(false);
        map->btFirstItem = holder;
    }

    // The panels are 300 wide and their centres 320 apart, which leaves a gap of 20 between them.
    map->labelGold = PurseLabel(canvas, "labelGold", {180, -60}, "icon_gold", AnimatedValueEnum::Gold);
    map->labelDiamond = PurseLabel(canvas, "labelDiamond", {500, -60}, "icon_diamond", AnimatedValueEnum::Diamond);

    // Capped at the 100 levels the level list is built with, so a stored 101 still reads 100.
    // Without a profile the button shows the word alone.
    const std::string playLevel = p ? " " + std::to_string(std::min(p->SaveData.ActiveLevel, 100)) : "";
    map->btPlay = MapButton(canvas, "btPlay", "", {-200, 110}, {1, 0}, "button_green", &Cemetery::Play,
                            {320, 130});
    // The word is looked up each time the function runs, but the level number is captured as it
    // was when the scene was built.
    Ui::SetLocalizedText(Ui::ButtonLabel(map->btPlay.Get()), [playLevel] { return Localization::Get("play") + playLevel; });
    map->btLevel = MapButton(canvas, "btLevel", "", {-720, 110}, {1, 0}, "button_violet", &Cemetery::ShowLevels);
    Ui::SetTermText(Ui::ButtonLabel(map->btLevel.Get()), "levels");
    map->btCollection = MapButton(canvas, "btCollection", "", {-460, 110}, {1, 0}, "button_orange",
                                  &Cemetery::CardsCollection, {240, 110});
    Ui::SetTermText(Ui::ButtonLabel(map->btCollection.Get()), "collection");
    Ui::SetTermText(Ui::ButtonLabel(MapButton(canvas, "btMenu", "", {-140, -60}, {1, 1}, "button_violet",
                                              &Cemetery::Menu, {220, 86})),
                    "menu");
    Button* options = MapButton(canvas, "btOptions", "", {-380, -60}, {1, 1}, "button_turquoise", &Cemetery::Options,
                                {220, 86});
    Ui::SetTermText(Ui::ButtonLabel(options), "options");
    options->Object()->SetActive(Templates::Has(TemplateNames::FormOptions));
    Button* shop = MapButton(canvas, "btInApp", "+ <sprite=2>", {760, -60}, {0, 1}, "button_rose",
                             &Cemetery::ShowInApp, {200, 86});
    shop->Object()->SetActive(Templates::Has(TemplateNames::FormInAppPurchase));
    MapButton(canvas, "btLeft", "<", {70, 0}, {0, 0.5f}, "button_round", &Cemetery::Left, {100, 100});
    MapButton(canvas, "btRight", ">", {-70, 0}, {1, 0.5f}, "button_round", &Cemetery::Right, {100, 100});

    // The title over a slot under the pointer.
    Image* namePanel = Ui::CreateImage(canvas, "ItemName", {0, 0}, {380, 80}, "panel_night");
    // Neither the panel nor its text takes pointer events. Otherwise the title could steal the
    // pointer from the slot it describes.
    namePanel->Sliced = true;
    namePanel->RaycastTarget = false;
    map->ItemName = namePanel->Object()->AddComponent<CanvasGroup>();
    map->labelItemName = Ui::CreateText(namePanel->Object(), "labelItemName", "", {0, 0}, {360, 70},
                                        LabelStyle{.FontSize = 36, .Outline = true, .ShrinkTo = 20});
    map->labelItemName->RaycastTarget = false;
    namePanel->Object()->SetActive(false);

    // Dialogs come after the buttons and labels so that they open on top of them, with the two
    // story dialogs last of all.
    map->FormBuyItem = BuildBuyItemDialog(canvas);
    map->formMenu = BuildMapMenu(canvas);
    // The builder returns its own component, while the map needs the Dialog that sits on the same
    // object.
    map->formLevels = BuildLevelList(canvas, 100)->Object()->GetComponent<Dialog>();
    // Built without a card selection dialog, since that one comes next and so lies above the
    // collection; the link is set once it exists.
    formCardsCollection* collection = BuildCardCollection(canvas, nullptr);
    map->formCardsCollection = collection->Object()->GetComponent<Dialog>();
    formCustomizeDeck* deck = BuildCustomizeDeck(canvas, CharacterCount);
    collection->formCardSelection = deck->Object()->GetComponent<Dialog>();
    map->CemeteryDialog = BuildCemeteryDialog(canvas);
    map->CemeteryDialogNoChar = BuildCemeteryDialogNoChar(canvas);
}
}  // namespace

// Only records the builder under the scene's name, so it has to run before the map is first
// requested.
void RegisterCemeteryScene() { SceneRegistry::Register(SceneNames::Cemetery, Build); }

}  // namespace lh
