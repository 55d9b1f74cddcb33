/*
 * Builds the lists of picture names, mostly by combining short stems with numbers, colours and
 * prefixes. RequiredNames joins the other name lists with literal names into one flat list, so a
 * rank, kind or flag added to its own function reaches that list without another edit. Nothing is
 * cached: a call builds its result anew.
 */
#include "lib/names.h"

namespace lh::art {

// Yields 19 entries. A letter that several decks use, such as b or d, stands here once, so
// RequiredNames does not name the same picture twice.
std::vector<std::string> RankLetters() {
    std::vector<std::string> out{"a"};
    for (int i = 2; i <= 10; ++i) out.push_back(std::to_string(i));
    for (const char* c : {"j", "q", "k", "v", "d", "r", "b", "h", "o"}) out.emplace_back(c);
    return out;
}

std::vector<std::string> SpecialKinds() {
    return {"dynamite", "joker",   "key",          "hammer",      "rocket_left", "rocket_right", "rocket_up",
            "rocket_down", "coin", "shuffle",      "extra_cards", "undo",        "crystal_ball", "sword",
            "cannon",   "tesla",   "card_twist",   "color_switch", "magic_wand", "character_card"};
}

std::vector<std::string> FlagNames() {
    return {"Usa",         "France", "Germany", "Brazil", "Spain", "Italy", "Netherlands",
            "Poland",      "Czech-Republic", "Russia", "Japan", "China"};
}

// Pads to two digits only: 7 gives char_07, 10 gives char_10 and 100 gives char_100, so sorting
// the names as text does not give number order.
std::string CharacterName(int number) {
    return number <= 9 ? "char_0" + std::to_string(number) : "char_" + std::to_string(number);
}

std::vector<std::string> RequiredNames() {
    std::vector<std::string> out{"plaincard"};
    for (int i = 1; i <= 4; ++i) out.push_back("backcard0" + std::to_string(i));
    // Two colours for each of the 19 ranks, 38 names in all.
    for (const std::string& letter : RankLetters()) {
        out.push_back(letter + "_black_small");
        out.push_back(letter + "_red_small");
    }
    for (const char* s : {"clubs_small", "diamonds_small", "heart_small", "spades_small"}) out.emplace_back(s);
    for (int i = 1; i <= CharacterCount; ++i) out.push_back(CharacterName(i));
    // The 20 kinds give 40 names, for example key and card_key.
    for (const std::string& kind : SpecialKinds()) {
        out.push_back(kind);
        out.push_back("card_" + kind);
    }
    for (const char* s : {"rock_1", "rock_2", "water", "lock", "root", "ice", "fire"}) out.emplace_back(s);
    for (const char* s : {"skull_star.enable", "skull_star.disable", "ribbon_task", "ribbon_task_failed", "base",
                          "base_blue", "base_yellow", "icon_gold", "icon_diamond", "tick", "padlock", "arrow"})
        out.emplace_back(s);
    for (const char* s : {"fx_fireball", "fx_smoke", "fx_blast", "fx_spark", "fx_lightning", "fx_rocket", "fx_cannon",
                          "fx_cannon_muzzle", "fx_dust", "fx_water_drop", "fx_rock_chip", "fx_root_wither", "fx_glow",
                          "fx_card_half_left", "fx_card_half_right", "fx_tesla"})
        out.emplace_back(s);
    for (int i = 1; i <= 4; ++i) out.push_back("fx_fire_" + std::to_string(i));
    for (int i = 1; i <= 3; ++i) out.push_back("fx_rock_show_" + std::to_string(i));
    for (const std::string& flag : FlagNames()) out.push_back(flag);
    // Backgrounds are not padded, bk1 to bk10, while the thumbnails below are, so 9 becomes 09 and
    // 10 stays 10.
    for (int i = 1; i <= BackgroundCount; ++i) out.push_back("bk" + std::to_string(i));
    for (int i = 1; i <= PresetThumbnailCount; ++i) out.push_back((i <= 9 ? "0" : "") + std::to_string(i));
    for (const char* s : {"editor_band", "editor_warning", "editor_bar"}) out.emplace_back(s);
    out.emplace_back("storymap");
    for (const std::string& deco : DecorationNames()) out.push_back(deco);
    for (const char* s : {"button_orange", "button_turquoise", "button_rose", "button_violet", "button_green",
                          "button_round", "panel", "panel_night", "panel_title"})
        out.emplace_back(s);
    return out;
}

std::vector<int> IconSizes() { return {16, 22, 24, 32, 48, 64, 128, 256, 512}; }

}  // namespace lh::art
