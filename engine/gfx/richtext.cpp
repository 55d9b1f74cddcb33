/*
 * Turns marked-up UTF-8 text into a RichText, a list of styled runs with character positions.
 * ParseRichText sets up a Parser whose Run scans for tags, hands the plain stretches between them
 * to AddCodePoints and the tag bodies to ApplyTag. Tags change stacks and depth counters, and each
 * finished run takes its style from these, so pending text has to be flushed before a tag changes
 * them. The decoder and the emoji cluster rules decide what counts as one character; counting and
 * stripping reuse the same parse.
 */
#include "engine/gfx/richtext.h"

#include <array>
#include <charconv>
#include <optional>

namespace lh {

// ---- UTF-8 ----

char32_t Utf8::Next(std::string_view text, size_t& pos) {
    constexpr char32_t Bad = 0xFFFD;
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    // Needs pos < text.size(), as there is no check here. At least one byte is consumed even on
    // bad input, so callers' loops always advance.
    unsigned char b0 = byte(pos++);
    if (b0 < 0x80) return b0;
    int extra;
    char32_t cp;
    if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; }
    else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; }
    else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; }
    else return Bad;
    for (int i = 0; i < extra; ++i) {
        if (pos >= text.size() || (byte(pos) & 0xC0) != 0x80) return Bad;  // leave the byte for the next read
        // Each continuation byte adds six bits: E2 82 AC starts with 0x2, becomes 0x82, then
        // 0x20AC.
        cp = (cp << 6) | (byte(pos++) & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not characters.
    static constexpr char32_t MinForLength[] = {0, 0x80, 0x800, 0x10000};
    // C0 80 decodes to 0, below the 0x80 minimum for two bytes, so it is Bad. The whole sequence
    // has been consumed by then.
    if (cp < MinForLength[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return Bad;
    return cp;
}

// The inverse of Next, without validation: 0x20AC gives E2 82 AC. Code points coming from Next are
// already valid or U+FFFD.
void Utf8::Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsZeroWidth(char32_t cp) {
    // Combining marks, variation selectors, joiners, skin tones and tag characters: they attach to
    // a neighbour, so they add nothing to character counts.
    return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x1AB0 && cp <= 0x1AFF) || (cp >= 0x20D0 && cp <= 0x20FF) ||
           (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xFE20 && cp <= 0xFE2F) || cp == 0x200C || cp == 0x200D ||
           (cp >= 0x1F3FB && cp <= 0x1F3FF) || (cp >= 0xE0020 && cp <= 0xE007F);
}

size_t Utf8::PrefixBytes(std::string_view text, int chars) {
    size_t pos = 0;
    int seen = 0;
    while (pos < text.size()) {
        size_t start = pos;
        char32_t cp = Next(text, pos);
        if (!IsZeroWidth(cp)) {
            // Tested before counting, so marks after the last wanted character stay with it. For
            // "e", U+0301, "x" and chars 1, the mark is passed over and the result is 3, the
            // offset of "x".
            if (seen == chars) return start;
            ++seen;
        }
    }
    return text.size();
}

// ---- emoji ----

bool IsEmojiPresentation(char32_t cp) {
    // Skin tones are carved out because they modify an emoji instead of starting one;
    // EmojiClusterEnd absorbs them after their base.
    if (cp >= 0x1F300 && cp <= 0x1FAFF) return !(cp >= 0x1F3FB && cp <= 0x1F3FF);
    if (cp == 0x1F004 || cp == 0x1F0CF || cp == 0x1F18E || (cp >= 0x1F191 && cp <= 0x1F19A)) return true;
    if (cp >= 0x1F1E6 && cp <= 0x1F1FF) return true;  // regional indicators: flags come in pairs
    if (cp >= 0x1F201 && cp <= 0x1F251) return true;
    // The few symbols below U+2BFF that are emoji by default. The rest (the card suits among them)
    // stay text unless a U+FE0F asks otherwise.
    static constexpr char32_t Singles[] = {
        0x231A, 0x231B, 0x23E9, 0x23EA, 0x23EB, 0x23EC, 0x23F0, 0x23F3, 0x25FD, 0x25FE, 0x2614, 0x2615,
        0x267F, 0x2693, 0x26A1, 0x26AA, 0x26AB, 0x26BD, 0x26BE, 0x26C4, 0x26C5, 0x26CE, 0x26D4, 0x26EA,
        0x26F2, 0x26F3, 0x26F5, 0x26FA, 0x26FD, 0x2705, 0x270A, 0x270B, 0x2728, 0x274C, 0x274E, 0x2753,
        0x2754, 0x2755, 0x2757, 0x2795, 0x2796, 0x2797, 0x27B0, 0x27BF, 0x2B1B, 0x2B1C, 0x2B50, 0x2B55};
    if (cp >= 0x2648 && cp <= 0x2653) return true;
    for (char32_t s : Singles)
        if (s == cp) return true;
    return false;
}

bool IsEmojiCapable(char32_t cp) {
    // Wider than IsEmojiPresentation: these become emoji when U+FE0F follows. U+2764 is text alone
    // but an emoji with the selector.
    return IsEmojiPresentation(cp) || (cp >= 0x1F000 && cp <= 0x1F2FF) || (cp >= 0x2000 && cp <= 0x2BFF) ||
           cp == 0x00A9 || cp == 0x00AE || cp == 0x3030 || cp == 0x303D || cp == 0x3297 || cp == 0x3299;
}

namespace {

bool IsKeycapBase(char32_t cp) { return (cp >= '0' && cp <= '9') || cp == '#' || cp == '*'; }
bool IsRegionalIndicator(char32_t cp) { return cp >= 0x1F1E6 && cp <= 0x1F1FF; }

char32_t Peek(std::string_view text, size_t pos) {
    // Zero stands for the end of the text and matches none of the code points the callers test
    // for. The position is passed by value, so looking ahead does not move the caller.
    if (pos >= text.size()) return 0;
    return Utf8::Next(text, pos);
}
char32_t Peek2(std::string_view text, size_t pos) {
    if (pos >= text.size()) return 0;
    Utf8::Next(text, pos);
    return Peek(text, pos);
}

// When an emoji cluster starts at `pos` (the code point `cp` already read, `after` just past it),
// returns the end of the cluster; else nothing.
std::optional<size_t> EmojiClusterEnd(std::string_view text, char32_t cp, size_t after) {
    char32_t next = Peek(text, after);
    bool emoji;
    if (IsKeycapBase(cp)) {
        // A digit, # or * is an emoji just when U+20E3 closes it, with or without U+FE0F between;
        // otherwise ordinary numbers would turn into emoji.
        emoji = next == 0x20E3 || (next == 0xFE0F && Peek2(text, after) == 0x20E3);
    } else if (next == 0xFE0E) {
        emoji = false;  // text presentation asked for
    } else {
        emoji = IsEmojiPresentation(cp) || (next == 0xFE0F && IsEmojiCapable(cp));
    }
    if (!emoji) return std::nullopt;
    size_t pos = after;
    // Takes one partner at most, so four indicators in a row give two flags rather than one long
    // cluster.
    if (IsRegionalIndicator(cp) && IsRegionalIndicator(next)) Utf8::Next(text, pos);
    while (pos < text.size()) {
        size_t at = pos;
        char32_t c = Utf8::Next(text, pos);
        if (c == 0x200D) {
            if (pos >= text.size()) break;
            // The code point after a joiner is taken whatever it is: U+1F469, U+200D, U+1F4BB form
            // one cluster of 4 + 3 + 4 = 11 bytes.
            Utf8::Next(text, pos);  // the joined part belongs to this cluster
            continue;
        }
        if (c == 0xFE0F || c == 0xFE0E || c == 0x20E3 || (c >= 0x1F3FB && c <= 0x1F3FF) ||
            (c >= 0xE0020 && c <= 0xE007F))
            continue;
        // Steps back so that the code point which does not belong starts the next read.
        pos = at;
        break;
    }
    return pos;
}

// ---- tags ----

std::string Lower(std::string_view s) {
    std::string out(s);
    // ASCII letters only, independent of the locale; bytes of multi-byte characters pass
    // unchanged.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view Unquote(std::string_view v) {
    // The size test keeps a lone quote character from counting as both opener and closer.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

std::optional<float> ParseFloat(std::string_view s) {
    if (s.empty()) return std::nullopt;
    // std::from_chars does not accept a leading plus sign.
    if (s.front() == '+') s.remove_prefix(1);
    float v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole string must be a number, so "12x" is refused rather than read as 12.
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA".
std::optional<Color> ParseHexColor(std::string_view s) {
    if (s.empty() || s.front() != '#') return std::nullopt;
    s.remove_prefix(1);
    if (s.size() != 3 && s.size() != 4 && s.size() != 6 && s.size() != 8) return std::nullopt;
    std::array<int, 8> d{};
    for (size_t i = 0; i < s.size(); ++i)
        if ((d[i] = HexDigit(s[i])) < 0) return std::nullopt;
    // Alpha stays 255 when the form has no alpha digits.
    std::array<int, 4> c{0, 0, 0, 255};
    bool shortForm = s.size() <= 4;
    size_t channels = shortForm ? s.size() : s.size() / 2;
    for (size_t i = 0; i < channels; ++i)
        c[i] = shortForm ? d[i] * 17 : d[2 * i] * 16 + d[2 * i + 1];
    return Color(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f);
}

// A factor and an offset for the base size: "50%" gives {0.5, 0}, "1.5em" gives {1.5, 0}, "20"
// gives {0, 20} and "+4" gives {1, 4}.
struct SizeValue {
    float Scale, Add;
};

std::optional<SizeValue> ParseSize(std::string_view v) {
    if (v.empty()) return std::nullopt;
    // A sign makes a plain or px value an offset from the base size; percent and em values refuse
    // a sign, even a plus.
    bool relative = v.front() == '+' || v.front() == '-';
    if (v.size() > 1 && v.back() == '%') {
        auto n = ParseFloat(v.substr(0, v.size() - 1));
        if (!n || relative || *n < 0) return std::nullopt;
        return SizeValue{*n / 100.0f, 0};
    }
    if (v.size() > 2 && v.substr(v.size() - 2) == "em") {
        auto n = ParseFloat(v.substr(0, v.size() - 2));
        if (!n || relative || *n < 0) return std::nullopt;
        return SizeValue{*n, 0};
    }
    if (v.size() > 2 && v.substr(v.size() - 2) == "px") v.remove_suffix(2);
    auto n = ParseFloat(v);
    if (!n) return std::nullopt;
    if (relative) return SizeValue{1, *n};
    if (*n < 0) return std::nullopt;
    return SizeValue{0, *n};
}

// Pending always belongs to the style the stacks describe now. Whoever changes a stack or depth
// must call Flush first, or text already read would take the new style.
struct Parser {
    std::string_view Source;
    Markup Mode;
    RichText Out;
    std::string Pending;  // text of the run being built
    // Counts characters with width, not bytes, so it can be smaller than Pending.size().
    int PendingChars = 0;

    // The innermost open tag wins and its closer brings back the one outside it. Sizes do not
    // multiply: 50% inside 200% is 50%.
    std::vector<Color> Colors;
    std::vector<SizeValue> Sizes;
    std::vector<std::pair<float, bool>> Mspaces;
    // Counters, so nested tags of one kind need as many closers before the style ends.
    int BoldDepth = 0, ItalicDepth = 0, StrikeDepth = 0;

    RichStyle Current() const {
        RichStyle s;
        if (!Colors.empty()) {
            s.HasColor = true;
            s.Tint = Colors.back();
        }
        if (!Sizes.empty()) {
            s.SizeScale = Sizes.back().Scale;
            s.SizeAdd = Sizes.back().Add;
        }
        s.Bold = BoldDepth > 0;
        s.Italic = ItalicDepth > 0;
        s.Strike = StrikeDepth > 0;
        if (!Mspaces.empty()) {
            s.Mspace = Mspaces.back().first;
            s.MspaceEm = Mspaces.back().second;
        }
        return s;
    }

    void Flush() {
        // Adjacent tags such as "<b><i>" therefore leave no empty run between them.
        if (Pending.empty()) return;
        RichRun run;
        run.Kind = RunKind::Text;
        run.Text = std::move(Pending);
        run.Style = Current();
        // Taken before the total grows, so it is the index of the run's first character.
        run.FirstChar = Out.CharCount;
        run.CharCount = PendingChars;
        Out.CharCount += PendingChars;
        Out.Runs.push_back(std::move(run));
        // A moved-from string has an unspecified value; clearing makes it reliably empty for the
        // next run.
        Pending.clear();
        PendingChars = 0;
    }

    void Push(RunKind kind, std::string text, int sprite, int chars) {
        // Keeps the runs in source order and the total up to date for FirstChar. In
        // "ab<sprite=3>c" the sprite gets index 2 and the "c" gets 3.
        Flush();
        RichRun run;
        run.Kind = kind;
        run.Text = std::move(text);
        run.SpriteIndex = sprite;
        run.Style = Current();
        run.FirstChar = Out.CharCount;
        run.CharCount = chars;
        Out.CharCount += chars;
        Out.Runs.push_back(std::move(run));
    }

    template <typename T>
    static bool Pop(std::vector<T>& stack) {
        if (stack.empty()) return false;
        stack.pop_back();
        return true;
    }
    static bool Pop(int& depth) {
        // Below zero, a later opener would only climb back to 0 and have no effect.
        if (depth == 0) return false;
        --depth;
        return true;
    }

    // Applies the tag between '<' and '>'; false when it is not one of ours.
    bool ApplyTag(std::string_view body) {
        // Each branch checks its tag fully before flushing or changing a stack, so a false return
        // leaves the parser untouched and the caller can keep the tag as text.
        if (body.empty()) return false;
        if (body.front() == '/') {
            std::string name = Lower(body.substr(1));
            // A closer with nothing open is dropped, so popping an empty stack is fine.
            if (name != "color" && name != "size" && name != "mspace" && name != "b" && name != "i" && name != "s")
                return false;
            // Flushing before the pop gives the enclosed text the style that is about to end.
            Flush();
            if (name == "color") Pop(Colors);
            else if (name == "size") Pop(Sizes);
            else if (name == "mspace") Pop(Mspaces);
            else if (name == "b") Pop(BoldDepth);
            else if (name == "i") Pop(ItalicDepth);
            else Pop(StrikeDepth);
            return true;
        }
        // Short form of the color tag; it shares the stack and is closed by "/color".
        if (body.front() == '#') {
            auto c = ParseHexColor(body);
            if (!c) return false;
            Flush();
            Colors.push_back(*c);
            return true;
        }
        std::string_view name = body, value;
        bool hasValue = false;
        if (size_t eq = body.find('='); eq != std::string_view::npos) {
            name = body.substr(0, eq);
            value = Unquote(body.substr(eq + 1));
            hasValue = true;
        }
        std::string lname = Lower(name);
        if (!hasValue) {
            if (lname == "br" || lname == "br/" || lname == "br /") {
                // A line break takes no character index, hence the count of 0.
                Push(RunKind::LineBreak, {}, -1, 0);
                return true;
            }
            int* depth = lname == "b" ? &BoldDepth : lname == "i" ? &ItalicDepth : lname == "s" ? &StrikeDepth : nullptr;
            if (!depth) return false;
            Flush();
            ++*depth;
            return true;
        }
        if (lname == "color") {
            Color c;
            std::optional<Color> parsed = ParseHexColor(value);
            // Hex needs its '#', so a plain word falls through to the table, whose names are lower
            // case: a quoted "Red" still matches.
            if (!parsed && LookupNamedColor(Lower(value), c)) parsed = c;
            if (!parsed) return false;
            Flush();
            Colors.push_back(*parsed);
            return true;
        }
        if (lname == "size") {
            auto s = ParseSize(value);
            if (!s) return false;
            Flush();
            Sizes.push_back(*s);
            return true;
        }
        if (lname == "mspace") {
            // The unit is kept as a flag beside the unscaled number: "0.6em" is stored as (0.6,
            // true), "12px" and "12" as (12, false).
            bool em = value.size() > 2 && value.substr(value.size() - 2) == "em";
            std::string_view number = em ? value.substr(0, value.size() - 2) : value;
            if (!em && number.size() > 2 && number.substr(number.size() - 2) == "px") number.remove_suffix(2);
            auto n = ParseFloat(number);
            if (!n || *n < 0) return false;
            Flush();
            Mspaces.emplace_back(*n, em);
            return true;
        }
        // The name is everything before the '=', so the form with the word index arrives here as
        // one name containing a space.
        if (lname == "sprite" || lname == "sprite index") {
            int index = -1;
            auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), index);
            if (ec != std::errc() || ptr != value.data() + value.size() || index < 0) return false;
            Push(RunKind::Sprite, {}, index, 1);
            return true;
        }
        return false;
    }

    void AddCodePoints(size_t from, size_t to) {
        size_t pos = from;
        while (pos < to) {
            size_t start = pos;
            char32_t cp = Utf8::Next(Source, pos);
            if (cp == '\n') {
                Push(RunKind::LineBreak, {}, -1, 0);
                continue;
            }
            // Dropped so that a CR LF pair gives one line break, not two.
            if (cp == '\r') continue;
            if (cp == '\t') cp = ' ';
            // Cutting at the end keeps byte offsets equal to those in Source, while a joiner just
            // before a tag cannot swallow the tag's '<'.
            if (auto end = EmojiClusterEnd(Source.substr(0, to), cp, pos)) {
                Push(RunKind::Emoji, std::string(Source.substr(start, *end - start)), -1, 1);
                pos = *end;
                continue;
            }
            // Re-encoded rather than copied, so malformed bytes arrive as U+FFFD and tabs as
            // spaces.
            Utf8::Append(Pending, cp);
            if (!IsZeroWidth(cp)) ++PendingChars;
        }
    }

    void Run() {
        // textStart marks the first byte not yet handed to AddCodePoints; pos scans ahead of it.
        // Scanning bytes works because '<' and '>' never occur inside a multi-byte UTF-8
        // character.
        size_t pos = 0, textStart = 0;
        while (pos < Source.size()) {
            if (Mode == Markup::Rich && Source[pos] == '<') {
                size_t close = Source.find('>', pos + 1);
                size_t nextOpen = Source.find('<', pos + 1);
                // Another '<' before the '>' makes this one plain text: in "a < b <i>" the first
                // is skipped and the second opens the tag.
                if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen)) {
                    AddCodePoints(textStart, pos);
                    // Must follow the call above, or a rejected tag would cause the earlier text
                    // to be added twice. The rejected tag itself then becomes the start of the
                    // next stretch.
                    textStart = pos;
                    if (ApplyTag(Source.substr(pos + 1, close - pos - 1))) {
                        pos = close + 1;
                        textStart = pos;
                        continue;
                    }
                }
            }
            ++pos;
        }
        AddCodePoints(textStart, Source.size());
        Flush();
    }
};

}  // namespace

bool LookupNamedColor(std::string_view name, Color& out) {
    struct Named {
        std::string_view Name;
        uint32_t Rgba;
    };
    static constexpr Named Table[] = {
        {"red", 0xFF0000FF},    {"green", 0x00FF00FF},  {"blue", 0x0000FFFF},   {"yellow", 0xFFFF00FF},
        {"white", 0xFFFFFFFF},  {"black", 0x000000FF},  {"orange", 0xFF8000FF}, {"purple", 0xA020F0FF},
        {"grey", 0x808080FF},   {"gray", 0x808080FF},   {"cyan", 0x00FFFFFF},   {"magenta", 0xFF00FFFF},
        {"brown", 0x8B4513FF},  {"pink", 0xFFC0CBFF},   {"lightblue", 0xADD8E6FF}, {"clear", 0x00000000},
    };
    for (const Named& n : Table)
        if (n.Name == name) {
            // Packed with red in the top byte and alpha in the lowest: orange, 0xFF8000FF, is 255,
            // 128, 0 and opaque.
            out = Color::Hex(n.Rgba);
            return true;
        }
    return false;
}

RichText ParseRichText(std::string_view text, Markup markup) {
    // The initialisers follow the field order of Parser, so a field added or moved there must be
    // matched here.
    Parser p{text, markup, {}, {}, 0, {}, {}, {}, 0, 0, 0};
    p.Run();
    // A member of a local is not moved implicitly on return, so without std::move the runs would
    // be copied.
    return std::move(p.Out);
}

int CountVisibleCharacters(std::string_view text, Markup markup) { return ParseRichText(text, markup).CharCount; }

std::string StripRichText(std::string_view text) {
    std::string out;
    // Sprite runs carry empty text and so leave nothing behind; emoji keep their full byte
    // sequence.
    for (const RichRun& run : ParseRichText(text).Runs) out += run.Kind == RunKind::LineBreak ? "\n" : run.Text;
    return out;
}

}  // namespace lh
