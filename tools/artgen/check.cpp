// lh_artgen_check DIR [OTHERDIR]: verifies an atlas folder (names, bounds, overlaps) and, given a
// second folder, that both runs wrote byte-identical files.
#include "lib/atlas.h"
#include "lib/names.h"

#include <webp/decode.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One picture's line in atlas.txt. Page holds either a page name or "file:" followed by the name
// of the picture's own file. The pivot is a fraction from 0 to 1 on each axis.
struct Entry {
    std::string Name, Page;
    int X = 0, Y = 0, W = 0, H = 0;
    double PivotX = 0, PivotY = 0, Ppu = 0;
};

// Problems are counted rather than ending the run, so one pass reports them all; main turns the
// count into the exit code.
int failures = 0;

void Fail(const std::string& message) {
    std::fprintf(stderr, "FAIL: %s\n", message.c_str());
    ++failures;
}

// Opened as binary so that comparisons see the exact bytes. A file that cannot be opened gives an
// empty string, which callers meet as no entries or no picture.
std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The size of a picture the art tool writes; false when it is not a whole WebP picture.
bool PictureSize(const fs::path& p, int& w, int& h) {
    const std::string bytes = ReadAll(p);
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    if (bytes.empty() || !WebPGetInfo(data, bytes.size(), &w, &h)) return false;
    // WebPGetInfo reads only the header, so a file cut off later would still pass it; decoding the
    // pixels proves that the picture is whole.
    uint8_t* pixels = WebPDecodeRGBA(data, bytes.size(), &w, &h);
    WebPFree(pixels);
    return pixels != nullptr;
}

// Reads a name, a page, the rectangle, the pivot and the scale from each line, skipping blank
// lines and # comments. A malformed line is reported and left out, so the later checks see only
// entries with positive sizes.
std::vector<Entry> ReadAtlas(const fs::path& dir) {
    std::vector<Entry> out;
    std::istringstream in(ReadAll(dir / "atlas.txt"));
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        Entry e;
        ls >> e.Name >> e.Page;
        // The word "file" is followed by a file name: "hat file hat.webp" gives the page
        // "file:hat.webp".
        if (e.Page == "file") {
            std::string file;
            ls >> file;
            e.Page = "file:" + file;
        }
        ls >> e.X >> e.Y >> e.W >> e.H >> e.PivotX >> e.PivotY >> e.Ppu;
        if (!ls || e.W <= 0 || e.H <= 0 || e.Ppu <= 0 || e.PivotX < 0 || e.PivotX > 1 || e.PivotY < 0 || e.PivotY > 1) {
            Fail("atlas.txt line " + std::to_string(lineNo) + " is malformed: " + line);
            continue;
        }
        int slice[4];
        // The four slice numbers are optional. Each opposite pair must fit the picture: 20 + 20 on
        // a width of 32 fails.
        if (ls >> slice[0] >> slice[1] >> slice[2] >> slice[3]) {
            if (slice[0] + slice[1] > e.W || slice[2] + slice[3] > e.H) Fail("slices larger than " + e.Name);
        }
        out.push_back(e);
    }
    return out;
}

void CheckAtlas(const fs::path& dir) {
    const std::vector<Entry> entries = ReadAtlas(dir);
    if (entries.empty()) Fail("no pictures in " + (dir / "atlas.txt").string());
    std::set<std::string> names;
    for (const Entry& e : entries)
        if (!names.insert(e.Name).second) Fail("duplicate name " + e.Name);
    for (const std::string& required : lh::art::RequiredNames())
        if (!names.count(required)) Fail("missing picture " + required);

    // Grouped by page so that each image is decoded once. The pointers stay valid because entries
    // is const and outlives the map.
    std::map<std::string, std::vector<const Entry*>> byPage;
    for (const Entry& e : entries) byPage[e.Page].push_back(&e);
    for (const auto& [page, list] : byPage) {
        const bool own = page.rfind("file:", 0) == 0;
        // Dropping the five characters of "file:" leaves the file name; a page "0" becomes "page0"
        // plus the picture extension.
        const fs::path file = dir / (own ? page.substr(5) : "page" + page + lh::art::PictureExtension);
        int w = 0, h = 0;
        if (!PictureSize(file, w, h)) {
            Fail("cannot read " + file.string());
            // Without a size the bounds cannot be judged, so the rest of this page is skipped.
            continue;
        }
        if (w > 4096 || h > 4096) Fail(file.string() + " is larger than 4096x4096");
        for (const Entry* e : list) {
            if (e->X < 0 || e->Y < 0 || e->X + e->W > w || e->Y + e->H > h) Fail(e->Name + " lies outside " + file.string());
            // A picture with its own file must fill it completely; together with the bounds check
            // this forces its corner to 0,0.
            if (own && (e->W != w || e->H != h)) Fail(e->Name + " size differs from its file");
        }
        if (own && list.size() != 1) Fail(file.string() + " is shared by several pictures");
        for (size_t i = 0; i < list.size(); ++i)
            for (size_t j = i + 1; j < list.size(); ++j) {
                const Entry& a = *list[i];
                const Entry& b = *list[j];
                // The comparisons are strict, so pictures that merely touch do not overlap: one at
                // X 0 with width 10 and one at X 10 fail the test 10 < 10.
                if (a.X < b.X + b.W && b.X < a.X + a.W && a.Y < b.Y + b.H && b.Y < a.Y + a.H)
                    Fail(a.Name + " overlaps " + b.Name + " on page " + page);
            }
    }
}

void CheckSame(const fs::path& a, const fs::path& b) {
    // Collects the names from both folders, so a file that exists in only one of them is found
    // whichever side it is on.
    std::set<std::string> files;
    for (const fs::path& dir : {a, b})
        for (const fs::directory_entry& e : fs::directory_iterator(dir)) files.insert(e.path().filename().string());
    for (const std::string& f : files) {
        if (!fs::exists(a / f) || !fs::exists(b / f)) {
            Fail(f + " is written by one run only");
        } else if (ReadAll(a / f) != ReadAll(b / f)) {
            Fail(f + " differs between two runs");
        }
    }
}

}  // namespace

// Returns 0 when nothing failed, 1 when any check did, and 2 for a wrong number of arguments.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: lh_artgen_check DIR [OTHERDIR]\n");
        return 2;
    }
    CheckAtlas(argv[1]);
    if (argc == 3) CheckSame(argv[1], argv[2]);
    if (failures == 0) std::printf("atlas ok\n");
    return failures == 0 ? 0 : 1;
}
