#pragma once
// The dialogs every screen can open: options (menus/options_dialog), quit and extras, made once by
// the controller from their templates; and the maker's links they open.
#include "app/dialog_kit.h"  // builders that include this header for the frame keep finding it
#include "menus/options_dialog.h"

namespace lh {

namespace MakerLinks {
// The maker's pages; the content's real addresses replace these reserved placeholders.
inline constexpr const char* WebSite = "https://lantern-hollow.example";
inline constexpr const char* Facebook = "https://facebook.example/lantern-hollow";
void OpenTerms();
void OpenPrivacy();
}  // namespace MakerLinks

class formQuitGame : public Behaviour {
public:
    void QuitGame();
    void CloseQuitGame();
};

class formExtras : public Behaviour {
public:
    Handle<Button> btCredits;
    Handle<Button> btRateNow;  // only where a store can take a rating
    void OnEnable() override;
    void Credits();
    void MoreGames();
    void RateNow();
    void Facebook();
    void Terms();
    void Privacy();
    void CloseExtras();
};

// The quit, extras and options templates.
void RegisterSharedDialogs();

}  // namespace lh
