// sounddump FOLDER [NAME...]: writes every variation of the game's named sound groups
// and music tracks (all of them when none is named) as WAV files into FOLDER.
#include <cstdio>
#include <string>
#include <vector>

#include "app/game_sounds.h"
#include "engine/audio/synth.h"

namespace {
bool Wanted(const std::vector<std::string>& names, const std::string& name) {
    if (names.empty()) return true;
    for (const std::string& n : names)
        if (n == name) return true;
    return false;
}

// Group names hold spaces and '+'; keep file names plain.
std::string FileName(std::string name) {
    for (char& c : name)
        if (c == ' ' || c == '/' || c == '+') c = '_';
    return name + ".wav";
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: sounddump FOLDER [GROUP-OR-TRACK...]\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::vector<std::string> names(argv + 2, argv + argc);
    lh::RegisterGameSounds();
    lh::RegisterGameMusic();
    const lh::Synth::Catalogue& sounds = lh::Synth::Registered();
    int written = 0, failed = 0;
    auto write = [&](const std::string& name, const lh::Synth::Pcm& pcm) {
        std::string path = folder + "/" + FileName(name);
        if (lh::Synth::WriteWav(path, pcm)) {
            std::printf("%-32s %6.2f s  %s\n", name.c_str(), pcm.Seconds(), path.c_str());
            ++written;
        } else {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failed;
        }
    };
    for (const auto& group : sounds.Groups) {
        if (!Wanted(names, group.Name)) continue;
        for (size_t v = 0; v < group.Variations.size(); ++v)
            write(group.Variations[v], sounds.MakeEffect(group.Name, static_cast<int>(v)));
    }
    for (const auto& track : sounds.Tracks)
        if (Wanted(names, track.Name)) write("music_" + track.Name, track.Make());
    if (written == 0 && failed == 0) std::fprintf(stderr, "no sound group or track of that name\n");
    return failed == 0 && written > 0 ? 0 : 1;
}
