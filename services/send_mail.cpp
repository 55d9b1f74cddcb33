/*
 * Builds links and hands them to the operating system through Os().OpenUrl. SendEmail passes
 * subject and body through MyEscapeURL, so blanks and separators in them cannot break the link,
 * while OpenGame picks one stored link, by publisher first and by platform after that.
 */
#include "services/send_mail.h"

#include "app/main_controller.h"
#include "engine/base/os.h"
#include "services/store_links.h"

namespace lh {

std::string SendMailCrossPlatform::MyEscapeURL(std::string_view url) {
    static const char* hex = "0123456789ABCDEF";
    std::string form;
    // The bytes are read as unsigned because a negative char would make c >> 4 index outside the
    // table. A two-byte UTF-8 letter stored as C3 A9 comes out as "%C3%A9".
    for (unsigned char c : url) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '*';
        if (plain) {
            form += static_cast<char>(c);
        } else if (c == ' ') {
            form += '+';
        } else {
            form += '%';
            form += hex[c >> 4];
            form += hex[c & 15];
        }
    }
    std::string out;
    for (char c : form) out += c == '+' ? std::string("%20") : std::string(1, c);
    return out;
}

void SendMailCrossPlatform::SendEmail(std::string_view email, std::string_view subject, std::string_view body) {
    Os().OpenUrl("mailto:" + std::string(email) + "?subject=" + MyEscapeURL(subject) + "&body=" + MyEscapeURL(body));
}

MoreGamesGame::MoreGamesGame() : LinkTallowick(StoreLinks::MakerWebSite) {}

void MoreGamesGame::OpenGame() {
    Main* m = Main::main();
    if (m && m->Config.Publisher == Publisher::Tallowick) {
        Os().OpenUrl(LinkTallowick);
        return;
    }
#if defined(__APPLE__)
    Os().OpenUrl(LinkMac);
#else
    Os().OpenUrl(LinkWindows);
#endif
}

}  // namespace lh
