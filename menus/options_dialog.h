#pragma once
// The options dialog: one row per setting, built from a list so that a setting is one more row.
// Volumes, hints, full screen, card back and card front act at once; OK saves, Cancel puts the
// volumes, card back and card front back (hints, full screen and language stay).
#include <functional>
#include <string>
#include <vector>

#include "app/dialog_kit.h"
#include "app/game_utils.h"

namespace lh {

class interfaceOptions : public Behaviour {
public:
    static interfaceOptions* instance;
    Handle<Slider> MusicVolume;
    Handle<Slider> SFXVolume;
    Handle<Toggle> cbShowHelp;
    Handle<Toggle> cbFullScreen;
    Handle<Image> CardBackGlow[4];
    Handle<Image> CardFrontGlow[2];
    ObjectRef LanguagePanel;
    Handle<Image> btFlag;
    Handle<Button> btnCredits;
    Handle<Dialog> CalmMotionDialog;  // the motion and reading options
    // The language list's toggles, in the order of OfferedLanguages().
    std::vector<Handle<Toggle>> LanguageToggles;

    // The languages the panel offers.
    static const std::vector<GameLanguage>& OfferedLanguages();

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;
    void Ok();
    void Cancel();
    void ShowHelp(bool value);
    void FullScreen(bool value);
    void SetSFXVolume(float volume);
    void SetMusicVolume(float volume);
    void SetDeck(int deck);
    void Front1();
    void Front2();
    void Language();
    void LanguageClose();
    void ChooseLanguage(GameLanguage language);
    void CardBack();
    void CardBackClose();
    void Credits();
    void CalmMotionOptions();
    void UpdateFlagSprite();
};

// One row of the dialog: its caption term and what builds its control in the row (the control's
// centre is the row's origin, to the right of the caption); Shown, when set, says at build time
// whether this build has the row.
struct OptionsRow {
    std::string Name;
    std::string Term;
    std::function<void(GameObject* row, interfaceOptions& options)> Build;
    std::function<bool()> Shown = {};
};
// The rows, top to bottom. Add a setting by adding a row before the dialog is first built.
std::vector<OptionsRow>& OptionsRows();

GameObject* BuildOptions(World& world, GameObject* parent);

}  // namespace lh
