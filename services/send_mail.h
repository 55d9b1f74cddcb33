#pragma once
// Links that leave the game: the e-mail link and the single tiles that open one other game.
#include <string>
#include <string_view>

#include "engine/scene/object.h"

namespace lh {

struct SendMailCrossPlatform {
    // Opens "mailto:" + email + "?subject=" + the escaped subject + "&body=" + the escaped body.
    static void SendEmail(std::string_view email, std::string_view subject, std::string_view body);
    // Form-style URL escape (a blank becomes "+", a plus sign "%2B"), then every "+" as "%20".
    static std::string MyEscapeURL(std::string_view url);
};

class MoreGamesGame : public Behaviour {
public:
    std::string LinkWindows;
    std::string LinkMac;
    std::string LinkTallowick;

    MoreGamesGame();
    void OpenGame();
};

}  // namespace lh
