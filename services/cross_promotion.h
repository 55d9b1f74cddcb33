#pragma once
// The cross-promotion screen (scene "crosspromotion"): a row of the maker's other games, the
// banner of the chosen one with its store button, and the mail and social links.
#include <string>
#include <vector>

#include "engine/scene/object.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_widgets.h"
#include "services/cross_promotion_data.h"

namespace lh {

class crosspromotion_avatar;

class crosspromotion : public Behaviour {
public:
    static constexpr const char* SceneName = "crosspromotion";
    static crosspromotion* instance;
    bool Closing = false;
    Handle<CanvasGroup> CrossGroup;
    std::string Email = "games@tallowick.games";
    std::string FacebookURL = "https://www.facebook.com/tallowick";
    std::string TwitterURL = "https://twitter.com/tallowick";
    std::string UpdateUrl;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;
    void SendEmail();
    void Facebook();
    void Twitter();
    void Close();
    void UpdateCrossPromotion();
};

class crosspromotion_games : public Behaviour {
public:
    static crosspromotion_games* instance;
    std::string CurrentGameName;
    Handle<Image> Banner;
    Handle<Button> btMoreInfo, btPlayFree, btPlayNow;
    std::vector<Handle<crosspromotion_avatar>> Avatars;
    cross_games Games;
    Handle<RectTransform> GamesArea;
    bool CrossFromGameNotInternet = false;
    bool IsRunningOnMobile = false;
    std::string Folder;
    Handle<crosspromotion_avatar> CurrentAvatar;
    int CurrentAvatarPos = -1;

    void Awake() override { instance = this; }
    void OnDestroy() override;
    void Start() override;
    void Left();
    void Right();
    void PlayItFree();
    void ShowAvatarsBanner();
    bool SameName() const;
    void FadeInBanner();
    void CreateGameListAvatars();
    bool LoadGames(const std::string& gamesList);
    Publisher Edition() const;
};

class crosspromotion_avatar : public Behaviour {
public:
    static float Delay;
    cross_game Game;
    Handle<Image> GameImage;
    std::string BannerSprite;  // the banner's picture once loaded
    Handle<TextLabel> LabelTitle, OffPorcentage;
    ObjectRef NewGame;

    void Awake() override { Delay = 1; }
    void Configure();
    void OpenGameLink();
    static std::string GetFilePrefix() { return "file://"; }

private:
    // The picture of a stem as a named sprite: the list's folder first, the packaged art after.
    std::string LoadPicture(const std::string& stem, bool banner);
};

void RegisterCrossPromotionScene();

}  // namespace lh
