#pragma once
// Rich-text markup: turns a label's string with tags into styled runs. Pure (no SDL), so the
// layout, the tests and any text measurement share one reading of the markup.
//
// Tags: <color=NAME|#RRGGBB|#RRGGBBAA> and <#RRGGBB[AA]> closed by </color>; <size=N|N%|+N|-N>
// closed by </size>; <b> <i> <s> with their closers; <br>; <mspace=N|Nem> closed by </mspace>;
// <sprite=N>. A tag we do not understand stays in the text as written; a closer with nothing
// open is dropped.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace lh {

enum class RunKind {
    Text,       // ordinary characters, drawn with the label's face
    Emoji,      // one emoji cluster (with its modifiers, ZWJ parts, selectors), drawn with the emoji font
    Sprite,     // an inline icon; SpriteIndex says which
    LineBreak,  // <br> or a line feed
};

struct RichStyle {
    bool HasColor = false;  // false: the label's own colour
    Color Tint = Color::White();
    // Resolved size = base * SizeScale + SizeAdd; an absolute <size=N> has SizeScale 0.
    float SizeScale = 1;
    float SizeAdd = 0;
    bool Bold = false;
    bool Italic = false;
    bool Strike = false;
    float Mspace = 0;  // fixed advance per character; 0 is off
    bool MspaceEm = false;  // Mspace is in ems of the current size

    float ResolveSize(float base) const { return base * SizeScale + SizeAdd; }
    bool operator==(const RichStyle&) const = default;
};

struct RichRun {
    RunKind Kind = RunKind::Text;
    std::string Text;  // UTF-8; empty for sprites and breaks
    int SpriteIndex = -1;
    RichStyle Style;
    int FirstChar = 0;  // index of this run's first visible character in the whole text
    int CharCount = 0;  // visible characters in this run
};

struct RichText {
    std::vector<RichRun> Runs;
    int CharCount = 0;  // all visible characters: the typewriter's end
};

enum class Markup { Rich, Plain };

// Parses markup into runs. Plain keeps every '<' as text but still splits emoji and line feeds.
RichText ParseRichText(std::string_view text, Markup markup = Markup::Rich);

// Visible characters, the unit of maxVisibleCharacters: a code point, an emoji cluster or a
// sprite is one; tags, line breaks and combining marks are none.
int CountVisibleCharacters(std::string_view text, Markup markup = Markup::Rich);

// The text with every recognised tag removed: what a reader sees, icons left out, breaks as '\n'.
std::string StripRichText(std::string_view text);

// Named colours the tags accept ("red", "grey"...); false when the name is unknown.
bool LookupNamedColor(std::string_view name, Color& out);

namespace Utf8 {
// Decodes one code point at text[pos], advancing pos; malformed bytes read as U+FFFD.
char32_t Next(std::string_view text, size_t& pos);
void Append(std::string& out, char32_t cp);
// Bytes of the first `chars` visible characters of a run's text, with the marks that follow
// the last of them (selectors, ZWJ parts): the part a typewriter shows.
size_t PrefixBytes(std::string_view text, int chars);
}  // namespace Utf8

// Emoji classification used to split runs.
bool IsEmojiPresentation(char32_t cp);  // drawn as emoji without a selector
bool IsEmojiCapable(char32_t cp);       // drawn as emoji when followed by U+FE0F
bool IsZeroWidth(char32_t cp);          // joins or marks the character before; counts as none

}  // namespace lh
