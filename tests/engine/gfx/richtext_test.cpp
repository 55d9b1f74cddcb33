#include "engine/gfx/richtext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lh {
namespace {

// A compact picture of the runs: text runs as their text, emoji as [e:...], sprites as {N},
// breaks as |, each prefixed with the style flags that are on.
std::string Describe(const RichText& rt) {
    std::string out;
    for (const RichRun& r : rt.Runs) {
        if (!out.empty()) out += ' ';
        const RichStyle& s = r.Style;
        if (s.Bold) out += "b:";
        if (s.Italic) out += "i:";
        if (s.Strike) out += "s:";
        switch (r.Kind) {
            case RunKind::Text: out.append("'").append(r.Text).append("'"); break;
            case RunKind::Emoji: out.append("[e:").append(r.Text).append("]"); break;
            case RunKind::Sprite: out.append("{").append(std::to_string(r.SpriteIndex)).append("}"); break;
            case RunKind::LineBreak: out += "|"; break;
        }
    }
    return out;
}

struct StructureCase {
    const char* Input;
    const char* Expected;
};

TEST(RichText, RunsFromTags) {
    const StructureCase cases[] = {
        {"plain", "'plain'"},
        {"<b>bold</b> then", "b:'bold' ' then'"},
        {"<b>a<i>b<s>c</s>d</i>e</b>f", "b:'a' b:i:'b' b:i:s:'c' b:i:'d' b:'e' 'f'"},
        // Misnested closers still close their own kind.
        {"<b>x<i>y</b>z</i>", "b:'x' b:i:'y' i:'z'"},
        {"<B>upper</B>", "b:'upper'"},
        {"line<br>next", "'line' | 'next'"},
        {"a\nb", "'a' | 'b'"},
        {"<sprite=2>{0}", "{2} '{0}'"},
        {"<sprite=0>12<sprite=2>", "{0} '12' {2}"},
        {"<s>Collect 5</s>", "s:'Collect 5'"},
        // Unknown and malformed tags are text.
        {"<u>under</u>", "'<u>under</u>'"},
        {"a < b > c", "'a < b > c'"},
        {"<color=nosuch>x</color>", "'<color=nosuch>x'"},
        {"<size=big>x", "'<size=big>x'"},
        {"<sprite=-1>", "'<sprite=-1>'"},
        {"<#12345>x", "'<#12345>x'"},
        {"unclosed <b", "'unclosed <b'"},
        {"<<b>x", "'<' b:'x'"},
        {"<color=green>Diamonds Bought</green> 5", "'Diamonds Bought</green> 5'"},
        // Closers with nothing open are dropped.
        {"x</b>y</color></size>z", "'x' 'y' 'z'"},
        {"</s>", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Describe(ParseRichText(c.Input)), c.Expected) << c.Input;
}

TEST(RichText, PlainModeKeepsTagsButSplitsLinesAndEmoji) {
    EXPECT_EQ(Describe(ParseRichText("<b>x</b>\n\xF0\x9F\x98\x80", Markup::Plain)),
              "'<b>x</b>' | [e:\xF0\x9F\x98\x80]");
}

struct ColorCase {
    const char* Input;
    bool HasColor;
    uint32_t Rgba;
};

TEST(RichText, ColorForms) {
    const ColorCase cases[] = {
        {"<color=red>x", true, 0xFF0000FF},
        {"<color=Yellow>x", true, 0xFFFF00FF},
        {"<color=grey>x", true, 0x808080FF},
        {"<color=gray>x", true, 0x808080FF},
        {"<color=\"blue\">x", true, 0x0000FFFF},
        {"<color=#FFFFFF>x", true, 0xFFFFFFFF},
        {"<color=#10203040>x", true, 0x10203040},
        {"<#D00000FF>x", true, 0xD00000FF},
        {"<#00ff00>x", true, 0x00FF00FF},
        {"<#F00>x", true, 0xFF0000FF},
        {"<color=red><color=blue></color>x", true, 0xFF0000FF},
        {"<color=red></color>x", false, 0},
        {"x", false, 0},
    };
    for (const auto& c : cases) {
        RichText rt = ParseRichText(c.Input);
        ASSERT_FALSE(rt.Runs.empty()) << c.Input;
        const RichStyle& s = rt.Runs.back().Style;
        EXPECT_EQ(s.HasColor, c.HasColor) << c.Input;
        if (c.HasColor) {
            EXPECT_EQ(s.Tint, Color::Hex(c.Rgba)) << c.Input;
        }
    }
}

struct SizeCase {
    const char* Input;
    float Base;
    float Expected;
};

TEST(RichText, SizeForms) {
    const SizeCase cases[] = {
        {"<size=14>x", 36, 14},
        {"<size=50%>x", 36, 18},
        {"<size=+4>x", 36, 40},
        {"<size=-6>x", 36, 30},
        {"<size=1.5em>x", 20, 30},
        {"<size=20px>x", 36, 20},
        // Relative sizes are relative to the label's size, not the enclosing tag's.
        {"<size=14><size=200%>x", 10, 20},
        {"<size=14><size=200%></size>x", 10, 14},
        {"<size=14></size>x", 10, 10},
        {"x", 25, 25},
    };
    for (const auto& c : cases) {
        RichText rt = ParseRichText(c.Input);
        ASSERT_FALSE(rt.Runs.empty()) << c.Input;
        EXPECT_FLOAT_EQ(rt.Runs.back().Style.ResolveSize(c.Base), c.Expected) << c.Input;
    }
}

TEST(RichText, MonospaceInUnitsOrEms) {
    RichText rt = ParseRichText("<size=14><mspace=2.2em>v1.0</size><mspace=2.5>name");
    ASSERT_EQ(rt.Runs.size(), 2u);
    EXPECT_FLOAT_EQ(rt.Runs[0].Style.Mspace, 2.2f);
    EXPECT_TRUE(rt.Runs[0].Style.MspaceEm);
    EXPECT_FLOAT_EQ(rt.Runs[1].Style.Mspace, 2.5f);
    EXPECT_FALSE(rt.Runs[1].Style.MspaceEm);
    // The second mspace is still open: closing one returns to the first.
    RichText closed = ParseRichText("<mspace=1em>a<mspace=3>b</mspace>c</mspace>d");
    ASSERT_EQ(closed.Runs.size(), 4u);
    EXPECT_FLOAT_EQ(closed.Runs[2].Style.Mspace, 1.0f);
    EXPECT_FLOAT_EQ(closed.Runs[3].Style.Mspace, 0.0f);
}

struct CountCase {
    const char* Input;
    int Expected;
};

TEST(RichText, VisibleCharacters) {
    const CountCase cases[] = {
        {"hello", 5},
        {"<color=red>hi</color> there", 8},
        {"<sprite=2>+15", 4},
        {"a<br>b\nc", 3},
        {"<u>x</u>", 8},                        // unknown tags are text
        {"caf\xC3\xA9", 4},                     // é as one code point
        {"cafe\xCC\x81", 4},                    // e + combining acute
        {"\xE2\x99\xA0\xE2\x99\xA5", 2},        // ♠♥
        {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 1},  // thumbs up + skin tone
        {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", 1},  // family (ZWJ)
        {"\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", 1},  // flag FR
        {"\xFF\xFE", 2},                          // malformed bytes read as replacement characters
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CountVisibleCharacters(c.Input), c.Expected) << c.Input;
}

TEST(RichText, RunCharacterIndicesAreContiguous) {
    RichText rt = ParseRichText("ab<sprite=0><b>cd</b>\xF0\x9F\x98\x80<br>e");
    int next = 0;
    for (const RichRun& r : rt.Runs) {
        EXPECT_EQ(r.FirstChar, next);
        next += r.CharCount;
    }
    EXPECT_EQ(next, rt.CharCount);
    EXPECT_EQ(rt.CharCount, 7);
}

struct EmojiCase {
    const char* Input;
    const char* Expected;
};

TEST(RichText, EmojiSplitting) {
    const EmojiCase cases[] = {
        {"hi \xF0\x9F\x98\x80!", "'hi ' [e:\xF0\x9F\x98\x80] '!'"},
        // Suits stay text unless VS16 asks for the emoji; VS16 stays with its emoji.
        {"\xE2\x99\xA3\xE2\x99\xA6", "'\xE2\x99\xA3\xE2\x99\xA6'"},
        {"\xE2\x99\xA5\xEF\xB8\x8F", "[e:\xE2\x99\xA5\xEF\xB8\x8F]"},
        // ⭐ is emoji by default; VS15 turns it back to text.
        {"\xE2\xAD\x90", "[e:\xE2\xAD\x90]"},
        {"\xE2\xAD\x90\xEF\xB8\x8E", "'\xE2\xAD\x90\xEF\xB8\x8E'"},
        // A ZWJ sequence is one cluster.
        {"\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x9A\x80x", "[e:\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x9A\x80] 'x'"},
        // Skin tone modifier stays with its base.
        {"\xF0\x9F\x91\x8B\xF0\x9F\x8F\xBB", "[e:\xF0\x9F\x91\x8B\xF0\x9F\x8F\xBB]"},
        // Two flags are two clusters.
        {"\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA",
         "[e:\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7] [e:\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA]"},
        // Keycap only with its combining mark; a plain digit is text.
        {"1\xEF\xB8\x8F\xE2\x83\xA3 1", "[e:1\xEF\xB8\x8F\xE2\x83\xA3] ' 1'"},
        // A tag between the emoji and its selector ends the cluster.
        {"\xF0\x9F\x98\x80<b>\xEF\xB8\x8F</b>", "[e:\xF0\x9F\x98\x80] b:'\xEF\xB8\x8F'"},
    };
    for (const auto& c : cases) EXPECT_EQ(Describe(ParseRichText(c.Input)), c.Expected) << c.Input;
}

TEST(RichText, PrefixBytesKeepsMarksWithTheirCharacter) {
    std::string text = "ae\xCC\x81z";  // a, e + combining acute, z
    EXPECT_EQ(Utf8::PrefixBytes(text, 0), 0u);
    EXPECT_EQ(Utf8::PrefixBytes(text, 1), 1u);
    EXPECT_EQ(Utf8::PrefixBytes(text, 2), 4u);
    EXPECT_EQ(Utf8::PrefixBytes(text, 3), text.size());
    EXPECT_EQ(Utf8::PrefixBytes(text, 99), text.size());
}

TEST(RichText, StripLeavesWhatAReaderSees) {
    EXPECT_EQ(StripRichText("Level <color=yellow>3<br>Loading <u>x</u>"), "Level 3\nLoading <u>x</u>");
}

}  // namespace
}  // namespace lh
