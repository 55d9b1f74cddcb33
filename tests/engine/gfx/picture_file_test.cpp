/*
 * Checks the raw twin of a PNG, a file of decoded pixels that RawPicture opens in place of
 * decoding the picture again. Twins are written either beside the PNG or into a cache folder set
 * with SetCache, and Open has to refuse one that is missing, malformed or no longer matches its
 * picture. The tests write a small picture, produce its twin, change one of the two and look at
 * the result and the reason given. The cache setting and the pretended disk space are static, so
 * tests that use them have to reset them.
 */
#include "engine/gfx/picture_file.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "support/temp_dir.h"

namespace lh {
namespace {

// A small picture with detail and translucent pixels, saved as a PNG.
void SavePicture(const std::string& path, uint32_t seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 13, 7, 32, SDL_PIXELFORMAT_ARGB8888);
    // Alpha runs from 40 to 220 across a row, so no pixel is fully opaque or fully clear. The
    // colour part is taken modulo 0xFFFFFF and so cannot spill into the alpha bits. Another seed
    // gives other colours at the same size, which lets a test redraw a picture without changing
    // its dimensions.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x)
            static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] =
                uint32_t(40 + x * 15) << 24 | (seed * 2654435761u + uint32_t(x * 31 + y * 17)) % 0xFFFFFFu;
    // The macro returns from this function only, so a caller goes on even if the picture could not
    // be saved.
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
}

TEST(PictureFile, TheRawTwinHoldsThePixelsThePngDecodesTo) {
    test::TempDir dir;
    const std::string png = dir / "page0.png";
    SavePicture(png, 1);
    std::string error;
    ASSERT_TRUE(PictureFile::WriteRaw(png, error)) << error;
    EXPECT_EQ(PictureFile::RawPathFor(png), dir / "page0.px");
    // Open is given the path of the PNG and finds the twin from it.
    RawPicture raw;
    ASSERT_TRUE(raw.Open(png, error)) << error;
    SDL_Surface* decoded = PictureFile::LoadConverted(png, error);
    ASSERT_NE(decoded, nullptr);
    ASSERT_EQ(raw.Width(), decoded->w);
    ASSERT_EQ(raw.Height(), decoded->h);
    // Surface rows may be padded, so pixels are addressed through the pitch, in units of four
    // bytes, and not through the width.
    for (int y = 0; y < decoded->h; ++y)
        for (int x = 0; x < decoded->w; ++x)
            ASSERT_EQ(raw.Row(y)[x], static_cast<const uint32_t*>(decoded->pixels)[y * (decoded->pitch / 4) + x]);
    SDL_FreeSurface(decoded);
}

TEST(PictureFile, AMissingBrokenOrStaleTwinIsIgnored) {
    struct Case {
        const char* Name;
        std::function<void(const std::string& png, const std::string& px)> Spoil;
        const char* Reason;
    };
    // Reads the whole file before opening it again for writing, since trunc empties it at once. A
    // file shorter than keep stays as it is.
    auto truncate = [](const std::string& path, size_t keep) {
        std::ifstream in(path, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        bytes.resize(std::min(keep, bytes.size()));
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    };
    const Case cases[] = {
        {"no twin", [](const std::string&, const std::string& px) { std::remove(px.c_str()); }, "no raw twin"},
        {"cut short", [&](const std::string&, const std::string& px) { truncate(px, 100); }, "malformed"},
        {"only a header's worth", [&](const std::string&, const std::string& px) { truncate(px, 20); }, "malformed"},
        {"not a twin", [](const std::string&, const std::string& px) {
             // 32 + 13 * 7 * 4 is 396 bytes, enough to hold four bytes for each pixel of the test
             // picture, so it is the content and not a short length that has to be noticed.
             std::ofstream(px, std::ios::binary | std::ios::trunc) << std::string(32 + 13 * 7 * 4, 'x');
         }, "malformed"},
        {"the PNG drawn again", [](const std::string& png, const std::string&) { SavePicture(png, 2); }, "stale"},
        {"the PNG gone", [](const std::string& png, const std::string&) { std::remove(png.c_str()); }, "stale"},
    };
    for (const Case& c : cases) {
        // Each case gets its own folder and a twin that was written successfully, so the refusal
        // can only come from what Spoil did.
        test::TempDir dir;
        const std::string png = dir / "bk1.png";
        SavePicture(png, 1);
        std::string error;
        ASSERT_TRUE(PictureFile::WriteRaw(png, error)) << error;
        c.Spoil(png, PictureFile::RawPathFor(png));
        RawPicture raw;
        EXPECT_FALSE(raw.Open(png, error)) << c.Name;
        EXPECT_FALSE(raw.IsOpen()) << c.Name;
        EXPECT_NE(error.find(c.Reason), std::string::npos) << c.Name << ": " << error;
    }
}

// The cached twin of a picture with none beside it, written from the pixels decoded.
struct CachedTwin : ::testing::Test {
    // Has to stay the first member: png and cache are built from it, and members are initialised
    // in the order they are declared.
    test::TempDir dir;
    std::string png = dir / "atlas/bk1.png";
    std::string cache = dir / "cache/pictures";
    void SetUp() override {
        std::filesystem::create_directories(dir / "atlas");
        SavePicture(png, 1);
        PictureFile::SetCache(cache, "1.0");
    }
    void TearDown() override {
        // An empty folder turns the cache off again for the tests that follow.
        PictureFile::SetCache("", "");
        Files::SetDiskSpaceForTests(std::nullopt);
    }
    // Decodes the PNG and writes those pixels to the cache. It returns false with the reason in
    // error if either step fails, and frees the surface whether or not the writing worked.
    bool Write(std::string& error) {
        SDL_Surface* s = PictureFile::LoadConverted(png, error);
        if (!s) return false;
        const bool ok = PictureFile::WriteCachedRaw(png, s, error);
        SDL_FreeSurface(s);
        return ok;
    }
    // Gives bare file names, without the folder, so the tests put the cache path in front when
    // they compare.
    std::vector<std::string> CacheFiles() const { return Files::List(cache, "*"); }
};

TEST_F(CachedTwin, IsMappedOnTheNextOpenWithThePixelsTheDecodingGave) {
    RawPicture raw;
    std::string error;
    EXPECT_FALSE(raw.Open(png, error)) << "nothing cached yet";
    ASSERT_TRUE(Write(error)) << error;
    ASSERT_EQ(CacheFiles().size(), 1u);
    EXPECT_EQ(cache + "/" + CacheFiles()[0], PictureFile::CachedRawPathFor(png));
    // The same RawPicture that failed above is used again: a failed Open does not prevent a later
    // one.
    ASSERT_TRUE(raw.Open(png, error)) << error;
    SDL_Surface* decoded = PictureFile::LoadConverted(png, error);
    ASSERT_NE(decoded, nullptr);
    ASSERT_EQ(raw.Width(), decoded->w);
    for (int y = 0; y < decoded->h; ++y)
        for (int x = 0; x < decoded->w; ++x)
            ASSERT_EQ(raw.Row(y)[x], static_cast<const uint32_t*>(decoded->pixels)[y * (decoded->pitch / 4) + x]);
    SDL_FreeSurface(decoded);
}

TEST_F(CachedTwin, ANewVersionOrAChangedPictureNeverReadsTheOldTwinAndReplacesIt) {
    const struct {
        const char* Name;
        std::function<void(CachedTwin&)> Change;
    } cases[] = {
        {"a new version of the game", [](CachedTwin& t) { PictureFile::SetCache(t.cache, "1.1"); }},
        {"the picture drawn again", [](CachedTwin& t) { SavePicture(t.png, 2); }},
        {"the same bytes written again later", [](CachedTwin& t) {
             // The pixels stay the same and only the modification time moves, which shows that the
             // time is part of the twin's name. Five seconds is more than the coarse time stamps
             // of some file systems could swallow.
             std::filesystem::last_write_time(t.png, std::filesystem::last_write_time(t.png) + std::chrono::seconds(5));
         }},
    };
    for (const auto& c : cases) {
        // Undoes the change of the previous case, so that each case starts from version 1.0 and
        // the first picture.
        PictureFile::SetCache(cache, "1.0");
        SavePicture(png, 1);
        std::string error;
        ASSERT_TRUE(Write(error)) << error;
        const std::string old = PictureFile::CachedRawPathFor(png);
        c.Change(*this);
        RawPicture raw;
        EXPECT_FALSE(raw.Open(png, error)) << c.Name;
        // The name depends on the version and on the state of the picture, so after the change the
        // old twin is no longer even looked for.
        EXPECT_NE(PictureFile::CachedRawPathFor(png), old) << c.Name;
        // Writing under the new name also deletes the twin with the old one; otherwise the count
        // below would be 2 and the cache would grow with every change.
        ASSERT_TRUE(Write(error)) << c.Name << ": " << error;
        EXPECT_EQ(CacheFiles().size(), 1u) << c.Name << ": the old twin is removed";
        EXPECT_TRUE(raw.Open(png, error)) << c.Name << ": " << error;
    }
    // A twin put under the right name by something else is still checked against its picture.
    std::string error;
    ASSERT_TRUE(Write(error));
    const std::string twin = PictureFile::CachedRawPathFor(png);
    const std::string other = dir / "atlas/bk2.png";
    SavePicture(other, 3);
    ASSERT_TRUE(PictureFile::WriteRaw(other, error)) << error;
    std::filesystem::copy_file(PictureFile::RawPathFor(other), twin, std::filesystem::copy_options::overwrite_existing);
    RawPicture raw;
    EXPECT_FALSE(raw.Open(png, error));
    // The name is the right one here, so the refusal comes from what the twin itself says about
    // its picture.
    EXPECT_NE(error.find("stale"), std::string::npos) << error;
}

TEST_F(CachedTwin, ACacheThatCannotBeWrittenLeavesNothingBehindAndSaysWhy) {
    const struct {
        const char* Name;
        std::function<void(CachedTwin&)> Spoil;
        const char* Reason;
    } cases[] = {
        {"no cache", [](CachedTwin&) { PictureFile::SetCache("", ""); }, "no cache folder"},
        {"a file in the way of the folder", [](CachedTwin& t) {
             // A plain file named cache stands where the parent folder of cache/pictures would
             // have to be created.
             std::ofstream(t.dir / "cache") << "x";
         }, "Cannot create folder"},
        {"a full disk", [](CachedTwin&) { Files::SetDiskSpaceForTests(100); }, "No space left"},
    };
    for (const auto& c : cases) {
        std::error_code ec;
        // Also removes the plain file left by the second case, which would block the third. The
        // error code keeps a failure from throwing.
        std::filesystem::remove_all(dir / "cache", ec);
        // Set again in each round because the first case turns the cache off.
        PictureFile::SetCache(cache, "1.0");
        c.Spoil(*this);
        std::string error;
        // In the last case 100 bytes are reported free, while the pixels alone need 13 * 7 * 4 =
        // 364.
        EXPECT_FALSE(Write(error)) << c.Name;
        EXPECT_NE(error.find(c.Reason), std::string::npos) << c.Name << ": " << error;
        EXPECT_TRUE(CacheFiles().empty()) << c.Name << ": " << (CacheFiles().empty() ? "" : CacheFiles()[0]);
        RawPicture raw;
        EXPECT_FALSE(raw.Open(png, error)) << c.Name;
        // Lifted at the end of each round, and once more in TearDown in case a test ends early.
        Files::SetDiskSpaceForTests(std::nullopt);
    }
}

}  // namespace
}  // namespace lh
