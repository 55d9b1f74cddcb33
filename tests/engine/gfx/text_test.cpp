/*
 * Checks text layout and drawing through the static TextSystem: a test builds a TextStyle, passes
 * it to Measure or Render, and compares line metrics, sprite boxes or pixels with what it expects.
 * Expected widths mostly come from measuring shorter strings instead of fixed numbers, so they
 * follow the font in use. Pixel checks go through small helpers that read the returned surface
 * directly, so the surface has to be asserted non-null first. TextSystem is state shared by the
 * whole suite: it starts once, and a test that shuts it down must start it again before it ends.
 */
#include "engine/gfx/text.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/log.h"

namespace lh {
namespace {

class TextTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, not before each test, so fonts and settings
    // added by one test can still be there for the next.
    static void SetUpTestSuite() { ASSERT_TRUE(TextSystem::Init()); }
    static void TearDownTestSuite() { TextSystem::Shutdown(); }

    // Widths are only comparable at the same size, so a test that passes its own size here must
    // pass it to its reference strings too.
    static TextStyle Style(std::string text, float size = 24) {
        TextStyle s;
        s.Text = std::move(text);
        s.FontSize = size;
        return s;
    }
};

// Signed ints instead of bytes let Strongest start from an alpha of -1 and let EXPECT_NEAR compare
// channels without wrap-around.
struct Rgba {
    int R, G, B, A;
};

// Rows are pitch bytes apart, which can be more than Width * 4. With a pitch of 64, pixel (3, 2)
// starts at byte 2 * 64 + 3 * 4 = 140. The surface must be non-null, x and y in range, and the
// format RGBA32, whose bytes lie in R, G, B, A order.
Rgba PixelAt(const RenderedText& r, int x, int y) {
    const auto* p = static_cast<const uint8_t*>(r.Surface->pixels) + y * r.Surface->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Leftmost and rightmost columns with any ink, in surface pixels (-1 when empty).
std::pair<int, int> InkColumns(const RenderedText& r) {
    // Columns are scanned left to right and one inked pixel settles a column, so lo keeps the
    // first hit while hi moves on to the last.
    int lo = -1, hi = -1;
    for (int x = 0; x < r.Width; ++x)
        for (int y = 0; y < r.Height; ++y)
            if (PixelAt(r, x, y).A > 0) {
                if (lo < 0) lo = x;
                hi = x;
                break;
            }
    return {lo, hi};
}

// The strongest pixel, which sits well inside a glyph.
Rgba Strongest(const RenderedText& r) {
    // Alpha -1 is below any real pixel, so the first pixel read replaces it; on equal alpha the
    // earlier pixel in row order stays.
    Rgba best{0, 0, 0, -1};
    for (int y = 0; y < r.Height; ++y)
        for (int x = 0; x < r.Width; ++x)
            if (Rgba p = PixelAt(r, x, y); p.A > best.A) best = p;
    return best;
}

// Each line's characters (line breaks are not characters), trailing spaces left out.
std::vector<std::string> LineTexts(std::string plain, const TextMetrics& m) {
    // FirstChar does not count breaks, so they have to go before indexing: "alpha\nbeta gamma"
    // becomes "alphabeta gamma" and the second line starts at 5. The substr below counts bytes, so
    // this works for one-byte characters only.
    std::erase(plain, '\n');
    std::vector<std::string> out;
    for (const TextLine& l : m.Lines) {
        std::string s = plain.substr(l.FirstChar, l.CharCount);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        out.push_back(s);
    }
    return out;
}

TEST_F(TextTest, WrapsAtWordBoundaries) {
    // One unit more than this width holds both words on a line and one unit less forces a break,
    // whatever the font's real widths are.
    const float twoWords = TextSystem::Measure(Style("alpha beta")).Width;
    struct Case {
        std::string Text;
        float Width;
        TextWrap Wrap;
        std::vector<std::string> Lines;
    };
    // Beyond plain wrapping, these pin that a run of spaces at a break does not start the next
    // line, that a box width of 0 means no limit, and that two breaks in a row leave an empty line
    // between them.
    const Case cases[] = {
        {"alpha beta alpha beta", twoWords + 1, TextWrap::Wrap, {"alpha beta", "alpha beta"}},
        {"alpha beta gamma", twoWords - 1, TextWrap::Wrap, {"alpha", "beta", "gamma"}},
        {"alpha   beta", twoWords - 1, TextWrap::Wrap, {"alpha", "beta"}},
        {"alpha beta gamma", twoWords + 1, TextWrap::NoWrap, {"alpha beta gamma"}},
        {"alpha beta gamma", 0, TextWrap::Wrap, {"alpha beta gamma"}},
        {"alpha\nbeta gamma", 1000, TextWrap::Wrap, {"alpha", "beta gamma"}},
        {"alpha<br><br>beta", 1000, TextWrap::Wrap, {"alpha", "", "beta"}},
    };
    for (const Case& c : cases) {
        TextStyle s = Style(c.Text);
        s.BoxWidth = c.Width;
        s.Wrap = c.Wrap;
        TextMetrics m = TextSystem::Measure(s);
        // StripRichText drops the tags and turns <br> into a newline, which LineTexts then
        // removes, so the string lines up with the character indices in m.
        EXPECT_EQ(LineTexts(StripRichText(c.Text), m), c.Lines) << c.Text;
        // The limit is checked only where one applies: a width of 0 would fail any line with ink,
        // and the NoWrap line is meant to run past its box.
        if (c.Wrap == TextWrap::Wrap && c.Width > 0) {
            for (const TextLine& l : m.Lines) EXPECT_LE(l.Width, c.Width) << c.Text;
        }
        EXPECT_TRUE(m.Fits || c.Wrap == TextWrap::NoWrap) << c.Text;
    }
}

TEST_F(TextTest, WordWiderThanTheBoxBreaksBetweenCharacters) {
    TextStyle s = Style("a Supercalifragilistic b");
    // The box holds the first nine letters of a twenty-letter word, so the word cannot stay whole
    // on any line.
    s.BoxWidth = TextSystem::Measure(Style("Supercali")).Width;
    TextMetrics m = TextSystem::Measure(s);
    // Splitting a word counts as not fitting, even though the lines that result stay inside the
    // box.
    EXPECT_FALSE(m.Fits);
    ASSERT_GE(m.Lines.size(), 3u);
    std::string joined;
    for (const std::string& line : LineTexts(StripRichText(s.Text), m)) {
        joined += line;
        EXPECT_FALSE(line.empty());
    }
    // LineTexts trims only trailing spaces, so a space inside or at the start of a line would show
    // up here. The match therefore also proves that "a" and "b" do not share a line with pieces of
    // the long word.
    EXPECT_EQ(joined, "aSupercalifragilisticb");
    for (const TextLine& l : m.Lines) EXPECT_LE(l.Width, s.BoxWidth + 0.5f);
}

TEST_F(TextTest, AutoSizePicksTheLargestSizeThatFits) {
    TextStyle s = Style("Collect five golden coins before the lanterns go out");
    s.Fit = TextFit::AutoSize;
    s.MinFontSize = 8;
    s.MaxFontSize = 60;
    s.BoxWidth = 300;
    s.BoxHeight = 80;
    TextMetrics m = TextSystem::Measure(s);
    EXPECT_TRUE(m.Fits);
    EXPECT_LT(m.FontSize, 60);
    EXPECT_GE(m.FontSize, 8);
    EXPECT_LE(m.Height, 80);
    // One pixel larger no longer fits.
    TextStyle bigger = s;
    // With AutoSize left on, Measure would pick a size again; Overflow makes it use FontSize as
    // given, while Fits is still judged against the same box.
    bigger.Fit = TextFit::Overflow;
    bigger.FontSize = m.FontSize + 1;
    EXPECT_FALSE(TextSystem::Measure(bigger).Fits);

    // Text that fits at the maximum stays at the maximum.
    TextStyle roomy = s;
    roomy.Text = "Go";
    EXPECT_FLOAT_EQ(TextSystem::Measure(roomy).FontSize, 60);

    // A box too small for anything stops at the minimum.
    TextStyle tiny = s;
    tiny.BoxWidth = 20;
    tiny.BoxHeight = 5;
    TextMetrics t = TextSystem::Measure(tiny);
    EXPECT_FLOAT_EQ(t.FontSize, 8);
    EXPECT_FALSE(t.Fits);

    // Pixels per unit: sizes are reported in label units.
    TextStyle scaled = s;
    scaled.PixelsPerUnit = 2;
    scaled.BoxWidth = 150;
    scaled.BoxHeight = 40;
    // At 2 pixels per unit, 150 by 40 units is the same 300 by 80 pixel box, so a 30 pixel result
    // would be reported as 15. One pixel step is half a unit, which the tolerance just covers.
    EXPECT_NEAR(TextSystem::Measure(scaled).FontSize, m.FontSize / 2, 0.51f);
}

TEST_F(TextTest, AlignmentPlacesLinesInTheBox) {
    // Both are measured without a box, so they are the natural size of the text that the expected
    // positions are worked out from.
    const float w = TextSystem::Measure(Style("Hollow")).Width;
    const float h = TextSystem::Measure(Style("Hollow")).Height;
    struct Case {
        HAlign H;
        VAlign V;
        float BoxW, BoxH;
        float X, Top;
    };
    // Centring is (box - text) / 2: a text 90 wide in a box of 400 starts at 155. The same formula
    // with a box of 0 gives -45, which is why the last rows have negative positions.
    const Case cases[] = {
        {HAlign::Left, VAlign::Top, 400, 100, 0, 0},
        {HAlign::Center, VAlign::Middle, 400, 100, (400 - w) / 2, (100 - h) / 2},
        {HAlign::Right, VAlign::Bottom, 400, 100, 400 - w, 100 - h},
        // A zero-size box is a point: centred text hangs across it.
        {HAlign::Center, VAlign::Middle, 0, 0, -w / 2, -h / 2},
        {HAlign::Right, VAlign::Bottom, 0, 0, -w, -h},
    };
    for (const Case& c : cases) {
        TextStyle s = Style("Hollow");
        s.Horizontal = c.H;
        s.Vertical = c.V;
        s.BoxWidth = c.BoxW;
        s.BoxHeight = c.BoxH;
        RenderedText r = TextSystem::Render(s);
        ASSERT_EQ(r.Metrics.Lines.size(), 1u);
        EXPECT_NEAR(r.Metrics.Lines[0].X, c.X, 1.0f);
        EXPECT_NEAR(r.Metrics.Lines[0].Top, c.Top, 1.0f);
        // The surface sits where the line is (glyph side bearings aside).
        EXPECT_NEAR(r.OffsetX, c.X, 3.0f);
        EXPECT_NEAR(r.OffsetY, c.Top, 3.0f);
    }
}

TEST_F(TextTest, VisibleCharacterCountHidesTheRest) {
    // Nine characters in all: six letters, the sprite counted as one, then two more letters. The
    // tags count for nothing.
    TextStyle s = Style("<color=yellow>abc</color>def<sprite=0>gh", 30);
    RenderedText all = TextSystem::Render(s);
    ASSERT_TRUE(all.Surface);
    EXPECT_EQ(all.Metrics.CharCount, 9);
    EXPECT_EQ(all.Sprites.size(), 1u);

    // A limit equal to the character count hides nothing, so the result must match the unlimited
    // one byte for byte.
    s.MaxVisibleCharacters = 9;
    RenderedText same = TextSystem::Render(s);
    ASSERT_TRUE(same.Surface);
    ASSERT_EQ(same.Width, all.Width);
    EXPECT_EQ(0, std::memcmp(same.Surface->pixels, all.Surface->pixels, static_cast<size_t>(all.Surface->pitch) * all.Height));

    // Five characters: the cut falls inside "def"; the sprite and the last letters are gone, the
    // layout is not.
    s.MaxVisibleCharacters = 5;
    RenderedText part = TextSystem::Render(s);
    ASSERT_TRUE(part.Surface);
    EXPECT_TRUE(part.Sprites.empty());
    // An equal offset and line width show that hidden characters are still laid out, so text
    // revealed step by step does not shift.
    EXPECT_EQ(part.OffsetX, all.OffsetX);
    EXPECT_EQ(part.Metrics.Lines[0].Width, all.Metrics.Lines[0].Width);
    float fiveWide = TextSystem::Measure(Style("abcde", 30)).Width;
    float fourWide = TextSystem::Measure(Style("abcd", 30)).Width;
    // Adding OffsetX turns a surface column into a position in the label, the same scale Measure
    // uses. The last ink must then lie past "abcd" and no further than "abcde".
    int lastInk = InkColumns(part).second + part.OffsetX;
    EXPECT_LE(lastInk, fiveWide + 1);
    EXPECT_GT(lastInk, fourWide);
    EXPECT_GT(InkColumns(all).second + all.OffsetX, fiveWide + 10);

    // Nothing visible gives a null surface instead of an empty one, so callers have to test it
    // before reading pixels.
    s.MaxVisibleCharacters = 0;
    EXPECT_FALSE(TextSystem::Render(s).Surface);
}

TEST_F(TextTest, ColoursFromTagsAndLabel) {
    struct Case {
        std::string Text;
        Color Tint;
        Rgba Expected;
    };
    // Colour channels are not multiplied by alpha: half-transparent green is expected as 255 at
    // alpha 128, not 128 at 128. A label alpha of 0.5 gives 127.5, which the tolerance of 2
    // absorbs.
    const Case cases[] = {
        {"<color=red>M</color>", Color::White(), {255, 0, 0, 255}},
        {"<#00FF0080>M", Color::White(), {0, 255, 0, 128}},
        {"M", Color::Hex(0x3060C0FF), {0x30, 0x60, 0xC0, 255}},
        // The label's alpha fades tagged runs too.
        {"<color=blue>M", Color(1, 1, 1, 0.5f), {0, 0, 255, 128}},
        // Suits are text: they take the text colour.
        {"\xE2\x99\xA0", Color::Hex(0xC00000FF), {0xC0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        TextStyle s = Style(c.Text, 40);
        s.Tint = c.Tint;
        RenderedText r = TextSystem::Render(s);
        ASSERT_TRUE(r.Surface) << c.Text;
        Rgba p = Strongest(r);
        EXPECT_NEAR(p.R, c.Expected.R, 2) << c.Text;
        EXPECT_NEAR(p.G, c.Expected.G, 2) << c.Text;
        EXPECT_NEAR(p.B, c.Expected.B, 2) << c.Text;
        EXPECT_NEAR(p.A, c.Expected.A, 2) << c.Text;
    }
}

TEST_F(TextTest, StrikeThroughDrawsALineAcrossTheWords) {
    // Finds the longest unbroken horizontal stretch of mostly opaque pixels. Letter stems and the
    // gap between words reset the count, so plain text stays under a third of the width, while a
    // strike line bridges the gaps and runs nearly edge to edge.
    auto longestInkRow = [](const RenderedText& r) {
        int best = 0;
        for (int y = 0; y < r.Height; ++y) {
            int run = 0;
            for (int x = 0; x < r.Width; ++x) {
                run = PixelAt(r, x, y).A > 128 ? run + 1 : 0;
                best = std::max(best, run);
            }
        }
        return best;
    };
    RenderedText plain = TextSystem::Render(Style("mmm mmm", 30));
    RenderedText struck = TextSystem::Render(Style("<s>mmm mmm</s>", 30));
    ASSERT_TRUE(plain.Surface && struck.Surface);
    EXPECT_LT(longestInkRow(plain), plain.Width / 3);
    EXPECT_GE(longestInkRow(struck), struck.Width - 2);
}

TEST_F(TextTest, EmojiComeOutInColourAtTheLineSize) {
    RenderedText r = TextSystem::Render(Style("\xF0\x9F\x98\x80", 32));  // grinning face
    ASSERT_TRUE(r.Surface);
    EXPECT_LE(r.Height, 48);  // scaled from the font's single large bitmap
    // The flag is tested in both loop conditions so that one hit ends the nested scan. High red
    // with low blue rules out white and grey ink.
    bool coloured = false;
    for (int y = 0; y < r.Height && !coloured; ++y)
        for (int x = 0; x < r.Width && !coloured; ++x) {
            Rgba p = PixelAt(r, x, y);
            coloured = p.A > 200 && p.R > 180 && p.B < 100;  // the face's yellow
        }
    EXPECT_TRUE(coloured);
    // A ZWJ sequence is one picture, about as wide as a single emoji.
    float single = TextSystem::Measure(Style("\xF0\x9F\x91\xA9", 32)).Width;
    float joined = TextSystem::Measure(Style("\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x9A\x80", 32)).Width;
    // Drawn as two separate pictures, the sequence would be about twice as wide, far outside the
    // 20% allowed.
    EXPECT_NEAR(joined, single, single * 0.2f);
}

TEST_F(TextTest, OutlineAndShadowGrowTheSurface) {
    TextStyle s = Style("Hi", 40);
    RenderedText base = TextSystem::Render(s);
    s.OutlineWidth = 3;
    s.OutlineColor = Color::Hex(0x0000FFFF);
    RenderedText outlined = TextSystem::Render(s);
    ASSERT_TRUE(base.Surface && outlined.Surface);
    // An outline of 3 adds at least 3 columns on each side, hence 6. The offset moves left by 4,
    // one more than the outline width, so the letters keep their place in the label.
    EXPECT_GE(outlined.Width, base.Width + 6);
    EXPECT_EQ(outlined.OffsetX, base.OffsetX - 4);
    // The outermost ink is the outline's colour.
    int x = InkColumns(outlined).first;
    bool blueEdge = false;
    for (int y = 0; y < outlined.Height; ++y)
        if (Rgba p = PixelAt(outlined, x, y); p.A > 0) blueEdge = blueEdge || (p.B > 200 && p.R < 50);
    EXPECT_TRUE(blueEdge);

    TextStyle shadowed = Style("Hi", 40);
    // A shadow to the right and down adds room only on those sides: the width grows by 4, the
    // height by 5, and the left offset stays.
    shadowed.ShadowOffset = {4, 5};
    RenderedText sh = TextSystem::Render(shadowed);
    EXPECT_EQ(sh.Width, base.Width + 4);
    EXPECT_EQ(sh.Height, base.Height + 5);
    EXPECT_EQ(sh.OffsetX, base.OffsetX);
}

TEST_F(TextTest, SpritesArePlacedOnTheLine) {
    RenderedText r = TextSystem::Render(Style("<sprite=2>+15 <sprite=0>", 32));
    ASSERT_EQ(r.Sprites.size(), 2u);
    EXPECT_EQ(r.Sprites[0].SpriteIndex, 2);
    EXPECT_EQ(r.Sprites[1].SpriteIndex, 0);
    EXPECT_EQ(r.Sprites[1].CharIndex, 5);  // icon, '+', '1', '5', ' ', icon
    // Boxes are given in surface pixels, not label positions, so they must lie within Width and
    // Height. Their side equals the font size of 32.
    for (const SpritePlacement& sp : r.Sprites) {
        EXPECT_EQ(sp.W, 32);
        EXPECT_EQ(sp.H, 32);
        EXPECT_GE(sp.X, 0);
        EXPECT_GE(sp.Y, 0);
        EXPECT_LE(sp.X + sp.W, r.Width);
        EXPECT_LE(sp.Y + sp.H, r.Height);
    }
    EXPECT_LT(r.Sprites[0].X + r.Sprites[0].W, r.Sprites[1].X);
}

TEST_F(TextTest, CacheRendersOnlyWhenTheDescriptionChanges) {
    TextCache score, title;
    TextStyle s = Style("100");
    TextStyle t = Style("Level 1");
    // Keeps the address as well, because a repeated Get has to return the same stored object, not
    // just an equal one.
    const RenderedText* first = &score.Get(s);
    title.Get(t);
    EXPECT_EQ(score.Version(), 1);
    score.Get(s);
    EXPECT_EQ(score.Version(), 1);
    EXPECT_EQ(&score.Get(s), first);

    s.Text = "200";
    score.Get(s);
    EXPECT_EQ(score.Version(), 2);
    // Changing the colour alone, with the same text and size, must also count as a new
    // description.
    s.Tint = Color::Black();
    score.Get(s);
    EXPECT_EQ(score.Version(), 3);
    title.Get(t);
    // Each cache keeps its own entry, so the renders made through score leave title at its first
    // version.
    EXPECT_EQ(title.Version(), 1);

    score.Invalidate();
    // The style is the same as in the last Get, so only Invalidate can account for this render.
    score.Get(s);
    EXPECT_EQ(score.Version(), 4);
}

TEST_F(TextTest, MeasureAgreesWithRender) {
    TextStyle s = Style("Two <b>lines</b><br>of <size=150%>text</size>");
    // The box is wider than the text, so with centring X depends on each line's width and a
    // difference in measured width would show.
    s.BoxWidth = 500;
    s.Horizontal = HAlign::Center;
    TextMetrics m = TextSystem::Measure(s);
    RenderedText r = TextSystem::Render(s);
    ASSERT_EQ(m.Lines.size(), 2u);
    ASSERT_EQ(r.Metrics.Lines.size(), 2u);
    for (size_t i = 0; i < m.Lines.size(); ++i) {
        EXPECT_FLOAT_EQ(m.Lines[i].X, r.Metrics.Lines[i].X);
        EXPECT_FLOAT_EQ(m.Lines[i].Baseline, r.Metrics.Lines[i].Baseline);
    }
    // The bigger second line is taller than the first.
    EXPECT_GT(m.Lines[1].Height, m.Lines[0].Height);
}

TEST_F(TextTest, BadInputRendersWithoutCrashing) {
    // Covers invalid and cut-off UTF-8, huge and zero sizes, spacing far wider than the box, a
    // variation selector with no base, and empty text.
    const std::string inputs[] = {"\xFF\xFE\xC3", "<size=100000>x", "<size=0>x", "<mspace=9999>ab", "\xEF\xB8\x8F", ""};
    for (const std::string& text : inputs) {
        TextStyle s = Style(text);
        s.BoxWidth = 50;
        RenderedText r = TextSystem::Render(s);
        // No surface is an acceptable answer here. When there is one, its size and pixel format
        // must still match what callers such as PixelAt rely on.
        if (r.Surface) {
            EXPECT_EQ(r.Surface->w, r.Width);
            EXPECT_EQ(r.Surface->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
        }
    }
}

TEST_F(TextTest, FontFilesAreFoundByName) {
    EXPECT_FALSE(TextSystem::FindFontFile("DejaVuSans.ttf").empty());
    EXPECT_FALSE(TextSystem::FindFontFile("NotoColorEmoji.ttf").empty());
    EXPECT_TRUE(TextSystem::FindFontFile("NoSuchFont-Regular.ttf").empty());

    namespace fs = std::filesystem;
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    fs::path dir = fs::temp_directory_path() / ("lh_fonts_" + std::to_string(::getpid()));
    fs::create_directories(dir / "nested");
    // The temporary stream closes at the end of this statement, so the file exists before the
    // lookup. Its content is no font, which shows that the search goes by name, and its place one
    // level down shows that subfolders are searched.
    std::ofstream(dir / "nested" / "OurOwn.ttf") << "x";
    TextSystem::AddFontFolder(dir.string());
    EXPECT_EQ(TextSystem::FindFontFile("OurOwn.ttf"), (dir / "nested" / "OurOwn.ttf").string());
    fs::remove_all(dir);
}

TEST_F(TextTest, RenderBeforeInitIsEmptyAndLogged) {
    TextSystem::Shutdown();
    // The error is expected, so it is kept off stderr; clearing the captured lines first means
    // HasLine can only find one logged by the Render below.
    Debug::SetEchoToStderr(false);
    Debug::ClearCaptured();
    EXPECT_FALSE(TextSystem::Render(Style("early")).Surface);
    EXPECT_TRUE(Debug::HasLine("text system", LogLevel::Error));
    // Restored before the ASSERT below, which would leave the function on failure and keep the
    // echo off for later tests.
    Debug::SetEchoToStderr(true);
    // The suite starts the system only once, so later tests depend on this restart.
    ASSERT_TRUE(TextSystem::Init());
    EXPECT_TRUE(TextSystem::Render(Style("later")).Surface);
}

}  // namespace
}  // namespace lh
