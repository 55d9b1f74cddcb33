/*
 * Builds and runs the screen that presents other games: a row of tiles, a large banner and an
 * action button. On start, crosspromotion asks for an update of the games list, while
 * crosspromotion_games reads the list already in use without waiting for it. LoadGames turns that
 * list into tiles, and each tile loads its own pictures. CurrentAvatarPos and CurrentAvatar hold
 * the selection; tile presses and arrows change the position and then call ShowAvatarsBanner to
 * bring the rest in line.
 */
#include "services/cross_promotion.h"

#include <algorithm>

#include "app/dialog_kit.h"
#include "app/game_content.h"
#include "app/main_controller.h"
#include "app/scene_flow.h"
#include "app/scene_names.h"
#include "engine/audio/sound.h"
#include "engine/base/files.h"
#include "engine/base/localization.h"
#include "engine/base/log.h"
#include "engine/base/os.h"
#include "engine/base/random.h"
#include "engine/base/settings.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/time.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"
#include "services/game_services.h"
#include "services/send_mail.h"

namespace lh {

crosspromotion* crosspromotion::instance = nullptr;
crosspromotion_games* crosspromotion_games::instance = nullptr;
// Shared by the tiles as a running start time: each tile with a banner waits for the current value
// and then adds 0.3, so the first ones appear at 0.3, 0.6 and 0.9.
float crosspromotion_avatar::Delay = 0.3f;

namespace {
constexpr const char* MainMenu = "mainmenu";

void LeaveForMenu() {
    // Until a build has its main menu, the way back is the level the profile is on.
    SceneFlow::Go(SceneRegistry::Has(MainMenu) ? MainMenu : SceneNames::Level);
}
}  // namespace

// ---- the screen ----

void crosspromotion::Awake() {
    instance = this;
}

void crosspromotion::Start() {
    UpdateCrossPromotion();
}

void crosspromotion::OnDisable() {
    if (instance == this) instance = nullptr;
}

void crosspromotion::Update() {
    if (!Closing) return;
    if (CanvasGroup* g = CrossGroup.Get()) {
        // Alpha loses 2 per unit of delta time, so a fade from 1 takes 0.5 whatever the frame
        // rate.
        g->Alpha -= 2 * Time::DeltaTime();
        if (g->Alpha < 0) g->Object()->SetActive(false);
        else World::KeepAwake();
    }
}

void crosspromotion::UpdateCrossPromotion() {
    GameServices::RunOnController(CrossPromotion::Update(UpdateUrl));
}

void crosspromotion::SendEmail() {
    Sound::Play("sfx-click");
    SendMailCrossPlatform::SendEmail(Email, kGameTitle, "");
}

void crosspromotion::Facebook() {
    Sound::Play("sfx-click");
    Os().OpenUrl(FacebookURL);
}

void crosspromotion::Twitter() {
    Sound::Play("sfx-click");
    Os().OpenUrl(TwitterURL);
}

void crosspromotion::Close() {
    Closing = true;
    Sound::Play("sfx-click");
    LeaveForMenu();
}

// ---- the row and the banner ----

void crosspromotion_games::OnDestroy() {
    if (instance == this) instance = nullptr;
}

Publisher crosspromotion_games::Edition() const {
    Main* m = Main::main();
    return m ? m->Config.Publisher : Publisher::Default;
}

// Folder and CrossFromGameNotInternet must be set before LoadGames, because it builds the tiles at
// once and LoadPicture reads both while that happens.
void crosspromotion_games::Start() {
    std::string list = CrossPromotion::ListInUse();
    if (list.empty()) {
        Debug::LogError("CrossPromotion - no games list, neither cached nor packaged");
        LeaveForMenu();
        return;
    }
    // rfind with position 0 is a starts-with test: the flag is true when the list lies outside the
    // cache directory, which makes it the packaged copy.
    CrossFromGameNotInternet = list.rfind(CrossPromotion::CacheDir(), 0) != 0;
    IsRunningOnMobile = false;
    // Keeps the trailing slash, so "a/b/list" gives "a/b/". A path without a slash gives an empty
    // folder, since npos + 1 is 0.
    Folder = list.substr(0, list.find_last_of('/') + 1);
    LoadGames(list);
}

// Parses into a local list and moves it into Games only on success, so a list that cannot be read
// leaves the earlier one and its tiles alone.
bool crosspromotion_games::LoadGames(const std::string& gamesList) {
    std::string error;
    auto text = Files::ReadText(gamesList, &error, CrossPromotion::MaxListBytes);
    cross_games read;
    if (!text || !CrossPromotion::ReadList(*text, read, error)) {
        Debug::LogError("CrossPromotion - the games list " + gamesList + " cannot be read: " + error);
        return false;
    }
    Games = std::move(read);
    Debug::Log("<color=red>Loading Games from :</color> " + gamesList);
    CreateGameListAvatars();
    return true;
}

// Works on a copy, so Games keeps the order in which it was read. Tiles are placed 180 apart
// around the centre: three of them stand at -180, 0 and 180.
void crosspromotion_games::CreateGameListAvatars() {
    std::vector<cross_game> list = Games.Games;
    // Walks from the end and swaps each place with a random one at or before it. The drawn index
    // must stay below i, or the first swap would reach past the end of the list.
    for (size_t i = list.size(); i > 1; --i)
        std::swap(list[i - 1], list[static_cast<size_t>(Random::Range(0, static_cast<int>(i)))]);
    const Publisher edition = Edition();
    std::erase_if(list, [&](const cross_game& g) { return !g.HavePlatform(edition); });
    std::stable_partition(list.begin(), list.end(), [](const cross_game& g) { return g.New; });
    RectTransform* area = GamesArea.Get();
    if (!area) return;
    int made = 0;
    World::Batch batch(Object()->GetWorld());
    for (const cross_game& game : list) {
        if (game.Name == CurrentGameName) continue;
        GameObject* tile = Templates::Instantiate("Avatar", area->Object());
        if (!tile) break;
        tile->Name = game.Name;
        tile->SetLocalPosition({0, 0, 0});
        auto* avatar = tile->GetComponent<crosspromotion_avatar>();
        avatar->Game = game;
        // Inserting at the front reverses the order: games A, B, C end as C, B, A, so new games,
        // which lead the list, stand at the right end of the row.
        Avatars.insert(Avatars.begin(), avatar);
        ++made;
        // Allows 180 per tile but no less than 946: five tiles need 900 and get 946, six get 1080.
        area->SetSize({std::max(946.0f, 180.0f * made), area->Size().y});
    }
    // Left to right in the order of the list of tiles.
    for (size_t i = 0; i < Avatars.size(); ++i)
        if (crosspromotion_avatar* a = Avatars[i].Get())
            a->Object()->SetLocalPosition({(static_cast<float>(i) - (Avatars.size() - 1) / 2.0f) * 180.0f, 0, 0});
    // Configure runs only when the whole row is filled, because a tile looks up its own index in
    // Avatars there. The leftmost tile with a banner comes first and becomes the selection.
    for (auto& a : Avatars)
        if (crosspromotion_avatar* avatar = a.Get()) avatar->Configure();
}

void crosspromotion_games::ShowAvatarsBanner() {
    if (!Avatars.empty() && CurrentAvatarPos >= 0 && CurrentAvatarPos < static_cast<int>(Avatars.size())) {
        CurrentAvatar = Avatars[static_cast<size_t>(CurrentAvatarPos)];
        if (Image* b = Banner.Get(); b && CurrentAvatar.Get()) b->Sprite = CurrentAvatar->BannerSprite;
    }
    const bool same = SameName();
    const crosspromotion_avatar* current = CurrentAvatar.Get();
    const bool free = current && current->Game.IsFree(Edition());
    // At most one of the three shows: play now for this game itself, otherwise play free or more
    // info, depending on whether the game is free in this edition. Without a selection all are
    // hidden.
    if (Button* b = btPlayNow.Get()) b->Object()->SetActive(current && same);
    if (Button* b = btPlayFree.Get()) b->Object()->SetActive(current && !same && free);
    if (Button* b = btMoreInfo.Get()) b->Object()->SetActive(current && !same && !free);
}

// The list may write the title with a colon where kGameTitle has a dash, so " -" becomes ":" and
// "Foo - Bar" also matches "Foo: Bar". A replacement never creates a new " -", so the loop ends.
bool crosspromotion_games::SameName() const {
    const crosspromotion_avatar* a = CurrentAvatar.Get();
    if (!a) return false;
    std::string colon = kGameTitle;
    for (size_t at; (at = colon.find(" -")) != std::string::npos;) colon.replace(at, 2, ":");
    return a->Game.Name == kGameTitle || a->Game.Name == CurrentGameName || a->Game.Name == colon;
}

void crosspromotion_games::Left() {
    if (Avatars.empty()) return;
    // Wraps from the first tile to the last; a position of -1 lands on the last too.
    if (--CurrentAvatarPos < 0) CurrentAvatarPos = static_cast<int>(Avatars.size()) - 1;
    ShowAvatarsBanner();
}

void crosspromotion_games::Right() {
    if (Avatars.empty()) return;
    if (++CurrentAvatarPos >= static_cast<int>(Avatars.size())) CurrentAvatarPos = 0;
    ShowAvatarsBanner();
}

void crosspromotion_games::PlayItFree() {
    if (crosspromotion_avatar* a = CurrentAvatar.Get()) Os().OpenUrl(a->Game.GetLink(Edition()));
}

void crosspromotion_games::FadeInBanner() {
    if (Image* b = Banner.Get()) {
        b->Color = lh::Color{1, 1, 1, 0};
        Tween::Fade(b->Object(), 1, 1);
    }
}

// ---- one tile ----

std::string crosspromotion_avatar::LoadPicture(const std::string& stem, bool banner) {
    crosspromotion_games* games = crosspromotion_games::instance;
    // The stem comes from the games list and becomes part of a path, so it has to pass SafeStem
    // first. An empty result tells Configure that there is no picture.
    if (!games || !CrossPromotion::SafeStem(stem)) {
        Debug::LogError("CrossPromotion - the picture name '" + stem + "' is not a plain file name");
        return "";
    }
    std::string path = games->Folder + CrossPromotion::PicturesFolder + "/" + stem + ".png";
    if (banner) {
        Debug::Log("LoadBanner - " + Game.Name + " OnMobile = " + (games->IsRunningOnMobile ? "True" : "False"));
    } else {
        Debug::Log("Loading Icon from - " + GetFilePrefix() + path);
    }
    // The kind is part of the sprite name, so a banner and an icon with the same stem get separate
    // names in the atlas.
    const std::string sprite = "cross_" + std::string(banner ? "banner_" : "icon_") + stem;
    if (Files::Exists(path)) {
        auto bytes = Files::ReadText(path);
        int w = 0, h = 0;
        if (!bytes || !CrossPromotion::IsPng(*bytes, &w, &h)) {
            // An unreadable icon only leaves the tile without its image, while an unreadable
            // banner also sets UpdatedKey to 0 and leaves the screen.
            if (banner) {
                Settings::SetInt(CrossPromotion::UpdatedKey, 0);
                Debug::LogError("Error Loading Game Avatar - not a picture - Path = " + path);
                LeaveForMenu();
            }
            return "";
        }
        SpriteFrame frame;
        frame.Name = sprite;
        frame.Page = -1;
        frame.File = path;
        frame.W = w;
        frame.H = h;
        frame.PivotX = banner ? 0.5f : 0;
        frame.PivotY = banner ? 0.5f : 0;
        Atlas::Main().Add(frame);
        return sprite;
    }
    // The packaged copy's pictures are drawn into the game's atlas.
    if (games->CrossFromGameNotInternet && Atlas::Main().Find(stem)) return stem;
    Debug::Log("Error Downloading Image no picture at " + path);
    return "";
}

void crosspromotion_avatar::Configure() {
    if (TextLabel* l = LabelTitle.Get()) l->Text = Game.Name;
    if (TextLabel* l = OffPorcentage.Get()) {
        l->Text = Localization::Format("discountporcentage", {std::to_string(Game.DiscountPorcentage)});
        // The label sits inside the badge, so switching its parent off hides text and background
        // together when there is no discount.
        if (GameObject* badge = l->Object()->Parent()) badge->SetActive(Game.DiscountPorcentage > 0);
    }
    if (GameObject* n = NewGame.Get()) n->SetActive(Game.New);
    if (Image* icon = GameImage.Get()) icon->Sprite = LoadPicture(Game.AvatarImageName, false);
    Object()->SetLocalScale({0, 0, 1});
    BannerSprite = LoadPicture(Game.BannerImageName, true);
    if (BannerSprite.empty()) return;  // no banner: the tile stays invisible
    Tween::Scale(Object(), 1.0f, 0.3f).SetDelay(Delay).SetEase(Ease::OutBack);
    Delay += 0.3f;
    crosspromotion_games* games = crosspromotion_games::instance;
    // Only the first tile with a banner finds no selection and takes it; later ones see
    // CurrentAvatar set. The position must be known before ShowAvatarsBanner, which reads the tile
    // from it.
    if (games && !games->CurrentAvatar.Get()) {
        Debug::Log("Fade In Banner - " + Game.Name);
        games->CurrentAvatarPos = -1;
        for (size_t i = 0; i < games->Avatars.size(); ++i)
            if (games->Avatars[i].Get() == this) games->CurrentAvatarPos = static_cast<int>(i);
        games->ShowAvatarsBanner();
        games->FadeInBanner();
    }
}

// Opens no link in spite of its name: it makes this tile the selection, and the link opens from
// the buttons bound to PlayItFree.
void crosspromotion_avatar::OpenGameLink() {
    Sound::Play("sfx-click");
    crosspromotion_games* games = crosspromotion_games::instance;
    if (!games) return;
    for (size_t i = 0; i < games->Avatars.size(); ++i)
        if (games->Avatars[i].Get() == this) games->CurrentAvatarPos = static_cast<int>(i);
    games->ShowAvatarsBanner();
}

// ---- building ----

namespace {
// CreateGameListAvatars uses the crosspromotion_avatar it finds on the returned object, so the
// component must sit there and not on a child.
GameObject* BuildAvatar(World&, GameObject* parent) {
    Image* frame = Ui::CreateImage(parent, "Avatar", {0, 0}, {170, 220}, "cross_tile");
    frame->Sliced = true;
    GameObject* o = frame->Object();
    auto* avatar = o->AddComponent<crosspromotion_avatar>();
    Button* press = o->AddComponent<Button>();
    press->OnClick.AddPersistentListener(Bind(avatar, &crosspromotion_avatar::OpenGameLink));
    Image* icon = Ui::CreateImage(o, "GameImage", {0, 25}, {140, 140});
    icon->PreserveAspect = true;
    icon->RaycastTarget = false;
    avatar->GameImage = icon;
    avatar->LabelTitle = Ui::CreateText(o, "LabelTitle", "", {0, -80}, {160, 50}, DialogText::Body.Sized(22));
    Image* badge = Ui::CreateImage(o, "Discount", {40, 95}, {80, 42}, "button_rose");
    badge->RaycastTarget = false;
    avatar->OffPorcentage =
        Ui::CreateText(badge->Object(), "OffPorcentage", "", {0, 0}, {76, 38}, DialogText::ButtonLabel.Sized(20));
    Image* isNew = Ui::CreateImage(o, "NewGame", {-40, 95}, {80, 42}, "button_green");
    isNew->RaycastTarget = false;
    Ui::CreateText(isNew->Object(), "Label", Localization::Get("newgame"), {0, 0}, {76, 38},
                   LabelStyle{.FontSize = 20, .Outline = true, .ShrinkTo = 14});
    avatar->NewGame = isNew->Object()->Ref();
    return o;
}

void BuildScene(World& world) {
    GameObject* canvas = Ui::CreateCanvas(world, "Canvas");
    // The screen component sits on the canvas, outside CrossGroup, so it is not switched off with
    // the group that its Update fades.
    auto* screen = canvas->AddComponent<crosspromotion>();
    RectTransform* group = Ui::CreateRect(canvas, "CrossGroup", {0, 0}, {1920, 1080});
    screen->CrossGroup = group->Object()->AddComponent<CanvasGroup>();
    GameObject* g = group->Object();
    Ui::CreateImage(g, "Background", {0, 0}, {1920, 1080}, "cross_background");
    Image* panel = Ui::CreateImage(g, "Panel", {0, 30}, {1640, 940}, "panel");
    panel->Sliced = true;
    Ui::CreateText(g, "Title", Localization::Get("moregames"), {0, 450}, {1000, 90}, DialogText::Title.Sized(60));

    auto* games = g->AddComponent<crosspromotion_games>();
    games->CurrentGameName = kGameTitle;
    Image* banner = Ui::CreateImage(g, "Banner", {0, 150}, {1100, 440});
    banner->RaycastTarget = false;
    games->Banner = banner;
    games->GamesArea = Ui::CreateRect(g, "GamesArea", {0, -220}, {946, 230});

    auto add = [&](const char* name, const char* term, Vec2 at, const char* sprite, std::function<void()> action) {
        return AddDialogButton(g, name, term, at, sprite, std::move(action));
    };
    games->btPlayFree =
        add("btPlayFree", "playfree", {0, -380}, "button_green", Bind(games, &crosspromotion_games::PlayItFree));
    games->btMoreInfo =
        add("btMoreInfo", "moreinfo", {0, -380}, "button_orange", Bind(games, &crosspromotion_games::PlayItFree));
    games->btPlayNow = add("btPlayNow", "playnow", {0, -380}, "button_green", Bind(screen, &crosspromotion::Close));
    // All three share one spot, so they start hidden until ShowAvatarsBanner picks the fitting one
    // for the selection.
    for (Button* b : {games->btPlayFree.Get(), games->btMoreInfo.Get(), games->btPlayNow.Get()})
        b->Object()->SetActive(false);
    Button* left = Ui::CreateButton(g, "btLeft", "<", {-640, 150}, {90, 90}, "button_round");
    left->OnClick.AddPersistentListener(Bind(games, &crosspromotion_games::Left));
    Button* right = Ui::CreateButton(g, "btRight", ">", {640, 150}, {90, 90}, "button_round");
    right->OnClick.AddPersistentListener(Bind(games, &crosspromotion_games::Right));
    add("btEmail", "email", {-560, -380}, "button_turquoise", Bind(screen, &crosspromotion::SendEmail));
    add("btFacebook", "facebook", {560, -380}, "button_violet", Bind(screen, &crosspromotion::Facebook));
    Button* close = Ui::CreateButton(g, "btClose", "X", {790, 470}, {84, 84}, "button_round");
    close->OnClick.AddPersistentListener(Bind(screen, &crosspromotion::Close));
    add("btTwitter", "twitter", {560, -280}, "button_turquoise", Bind(screen, &crosspromotion::Twitter))
        ->Object()
        ->SetActive(false);
}
}  // namespace

void RegisterCrossPromotionScene() {
    // The name must match the one CreateGameListAvatars instantiates, and this has to run before
    // the scene starts making tiles.
    Templates::Register("Avatar", BuildAvatar);
    SceneRegistry::Register(crosspromotion::SceneName, BuildScene);
}

}  // namespace lh
