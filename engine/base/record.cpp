/*
 * Turns records into JSON text and JSON text back into records, both through the same visitor
 * interface: a record's fields function is handed a visitor, and Writer appends what it is shown
 * while Reader looks up the key and stores the value. Reading takes two steps. ParseJson checks
 * the whole text and builds a flat node array with a pool of decoded strings, then ApplyJson walks
 * a record over that document. The document holds a view of the text, not a copy, so the text must
 * outlive it. Errors and lenient warnings are reported through JsonResult with line and column.
 */
#include "engine/base/record.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/base/log.h"

namespace lh {

namespace {

// ---- paths, for error texts ("Profiles[2].Levels[0].Stars") ----

struct PathPart {
    // A view, not a copy: the key's characters must stay alive while the part is on a path. It is
    // left empty for index parts.
    std::string_view key;
    size_t index;
    bool isIndex;
};

// Index parts attach directly to what precedes them, while a key gets a dot unless it opens the
// path. The parts Levels, 2, Stars give "Levels[2].Stars", and an empty path gives an empty
// string.
std::string PathText(const std::vector<PathPart>& parts) {
    std::string out;
    for (const PathPart& p : parts) {
        if (p.isIndex) {
            out += '[';
            out += std::to_string(p.index);
            out += ']';
        } else {
            if (!out.empty()) out += '.';
            out += p.key;
        }
    }
    return out;
}

// Copies unescaped stretches in one append and breaks the run just at a byte that needs escaping.
// Bytes from 0x80 up pass through unchanged, so UTF-8 text stays as it is.
void AppendEscaped(std::string& out, std::string_view s) {
    static const char* hex = "0123456789abcdef";
    size_t runStart = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // The unsigned cast matters: with a signed char, UTF-8 bytes would be negative, compare
        // below 0x20 and be escaped as control characters.
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(s.data() + runStart, i - runStart);
        runStart = i + 1;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
        }
    }
    out.append(s.data() + runStart, s.size() - runStart);
}

template <class T>
void AppendNumber(std::string& out, T value) {
    // std::to_chars gives the shortest text that reads back to the same floating value, at most 24
    // characters for a double and 20 for an int64_t. 40 bytes therefore cannot run out, which is
    // why res.ec is not looked at.
    char buf[40];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

// Widens to int64_t, which holds the full range of each kind listed here, UInt32 included. The
// pointer must address an object of exactly the type that kind names.
int64_t ReadInteger(FieldKind kind, const void* p) {
    switch (kind) {
        case FieldKind::Int8: return *static_cast<const int8_t*>(p);
        case FieldKind::Int16: return *static_cast<const int16_t*>(p);
        case FieldKind::Int32: return *static_cast<const int32_t*>(p);
        case FieldKind::Int64: return *static_cast<const int64_t*>(p);
        case FieldKind::UInt8: return *static_cast<const uint8_t*>(p);
        case FieldKind::UInt16: return *static_cast<const uint16_t*>(p);
        case FieldKind::UInt32: return *static_cast<const uint32_t*>(p);
        default: return 0;
    }
}

// The casts narrow without a check, so v must already lie within IntegerRange for this kind;
// AssignInteger tests that before calling.
void StoreInteger(FieldKind kind, void* p, int64_t v) {
    switch (kind) {
        case FieldKind::Int8: *static_cast<int8_t*>(p) = static_cast<int8_t>(v); break;
        case FieldKind::Int16: *static_cast<int16_t*>(p) = static_cast<int16_t>(v); break;
        case FieldKind::Int32: *static_cast<int32_t*>(p) = static_cast<int32_t>(v); break;
        case FieldKind::Int64: *static_cast<int64_t*>(p) = v; break;
        case FieldKind::UInt8: *static_cast<uint8_t*>(p) = static_cast<uint8_t>(v); break;
        case FieldKind::UInt16: *static_cast<uint16_t*>(p) = static_cast<uint16_t>(v); break;
        case FieldKind::UInt32: *static_cast<uint32_t*>(p) = static_cast<uint32_t>(v); break;
        default: break;
    }
}

// Gives inclusive limits. Int64 takes the default branch, where the later range test can no longer
// reject anything.
void IntegerRange(FieldKind kind, int64_t& lo, int64_t& hi) {
    switch (kind) {
        case FieldKind::Int8: lo = INT8_MIN; hi = INT8_MAX; break;
        case FieldKind::Int16: lo = INT16_MIN; hi = INT16_MAX; break;
        case FieldKind::Int32: lo = INT32_MIN; hi = INT32_MAX; break;
        case FieldKind::UInt8: lo = 0; hi = UINT8_MAX; break;
        case FieldKind::UInt16: lo = 0; hi = UINT16_MAX; break;
        case FieldKind::UInt32: lo = 0; hi = UINT32_MAX; break;
        default: lo = INT64_MIN; hi = INT64_MAX; break;
    }
}

// ---- the writer ----

class Writer final : public RecordVisitor {
public:
    explicit Writer(std::string& out) : RecordVisitor(true), _out(out) {}

    // The comma state belongs to the object being written, so it is saved and restarted here and
    // put back afterwards. Without that, the first member of a nested object would get a leading
    // comma, as in {"a":{,"b":1}}.
    void WriteRecord(RecordRef record) {
        _out += '{';
        bool outerFirst = _first;
        _first = true;
        record.fields(record.ptr, *this);
        _first = outerFirst;
        _out += '}';
    }

protected:
    // The path is kept in step with the output only so that a message about a non-finite number
    // can name its place. Every push needs its pop, or later messages would carry stale parts.
    void Value(std::string_view key, ValueRef value) override {
        Key(key);
        _path.push_back({key, 0, false});
        WriteValue(value.kind, value.ptr);
        _path.pop_back();
    }
    void Nested(std::string_view key, RecordRef record) override {
        Key(key);
        _path.push_back({key, 0, false});
        WriteRecord(record);
        _path.pop_back();
    }
    void List(std::string_view key, ListRef list) override {
        Key(key);
        _path.push_back({key, 0, false});
        _out += '[';
        size_t n = list.size(list.ptr);
        for (size_t i = 0; i < n; ++i) {
            // List commas follow the element index, not _first, because elements have no keys and
            // _first describes the enclosing object.
            if (i) _out += ',';
            void* elem = list.at(list.ptr, i);
            _path.push_back({{}, i, true});
            if (list.fields)
                WriteRecord({elem, list.fields});
            else
                WriteValue(list.kind, elem);
            _path.pop_back();
        }
        _out += ']';
        _path.pop_back();
    }
    void Unknown(JsonExtras& extras) override {
        // The stored text goes out verbatim, so it must already be a valid JSON value;
        // Reader::Unknown fills it with slices of parsed text. The key was stored decoded and is
        // escaped again by Key().
        for (const auto& [key, text] : extras.items) {
            Key(key);
            _out += text;
        }
    }

private:
    void Key(std::string_view key) {
        if (!_first) _out += ',';
        _first = false;
        _out += '"';
        AppendEscaped(_out, key);
        _out += "\":";
    }

    template <class T>
    void WriteFloating(T v) {
        // JSON has no notation for NaN or infinity, and writing either would make the whole text
        // unreadable, so a 0 takes its place and the loss is logged.
        if (!std::isfinite(v)) {
            Debug::LogError("JSON writer: '" + PathText(_path) + "' is not a finite number; written as 0");
            _out += '0';
            return;
        }
        AppendNumber(_out, v);
    }

    void WriteVec3Part(std::string_view key, float v) {
        Key(key);
        _path.push_back({key, 0, false});
        WriteFloating(v);
        _path.pop_back();
    }

    void WriteValue(FieldKind kind, void* p) {
        switch (kind) {
            case FieldKind::Bool: _out += *static_cast<bool*>(p) ? "true" : "false"; break;
            case FieldKind::Float: WriteFloating(*static_cast<float*>(p)); break;
            case FieldKind::Double: WriteFloating(*static_cast<double*>(p)); break;
            case FieldKind::String:
                _out += '"';
                AppendEscaped(_out, *static_cast<std::string*>(p));
                _out += '"';
                break;
            // A vector is written as an object with x, y and z, although it has no RecordRef. It
            // therefore has to save and restart _first itself, just as WriteRecord does.
            case FieldKind::Vec3: {
                const Vec3& v = *static_cast<Vec3*>(p);
                _out += '{';
                bool outerFirst = _first;
                _first = true;
                WriteVec3Part("x", v.x);
                WriteVec3Part("y", v.y);
                WriteVec3Part("z", v.z);
                _first = outerFirst;
                _out += '}';
                break;
            }
            // Integer kinds arrive here and are widened first, so an 8-bit value prints as a
            // number and not as a character.
            default: AppendNumber(_out, ReadInteger(kind, p)); break;
        }
    }

    std::string& _out;
    // True until the current object has received its first member; Key() clears it.
    bool _first = true;
    std::vector<PathPart> _path;
};

}  // namespace

// ---- the parsed document: a flat array of nodes, siblings linked ----

namespace detail {

enum class NodeType : uint8_t { Null, Bool, Int, UInt, Double, String, Array, Object };

// Nodes refer to each other by index, not by pointer, because the array moves when it grows. The
// type tells which union member is valid, and first means something only when len is above 0, so
// readers test len before following it.
struct Node {
    NodeType type = NodeType::Null;
    bool boolValue = false;
    uint32_t pos = 0;     // offset of the value in the text
    uint32_t len = 0;     // number: token length; string: byte length; container: child count
    uint32_t next = 0;    // next sibling, 0 = none (the root is never a sibling)
    uint32_t keyOff = 0;  // object members: key in the pool
    uint32_t keyLen = 0;
    union {
        int64_t i;
        uint64_t u;
        double d;
        uint32_t str;    // string: offset in the pool
        uint32_t first;  // container: first child
    };
    Node() : i(0) {}
};

class JsonDocument {
public:
    std::string_view text;
    std::vector<Node> nodes;
    std::string pool;

    // Drops the contents but leaves the vector's capacity in place, which is what makes a spare
    // document worth keeping.
    void Clear() {
        text = {};
        nodes.clear();
        pool.clear();
    }
    // The view points into the pool and becomes invalid if the pool grows, so take it after
    // parsing has finished.
    std::string_view Key(const Node& n) const { return {pool.data() + n.keyOff, n.keyLen}; }
    std::string_view String(const Node& n) const { return {pool.data() + n.str, n.len}; }
};

}  // namespace detail

namespace {

using detail::JsonDocument;
using detail::Node;
using detail::NodeType;

void Position(std::string_view text, size_t offset, size_t& line, size_t& column) {
    line = 1;
    column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;  // columns count characters, not bytes
        }
    }
}

// The path is stored on its own and is not added to the text here; a caller that wants it in the
// message must have put it there already.
void SetError(JsonResult& r, std::string_view text, size_t offset, std::string message, std::string path) {
    r.ok = false;
    r.offset = offset;
    Position(text, offset, r.line, r.column);
    r.path = std::move(path);
    r.error = "line " + std::to_string(r.line) + ", column " + std::to_string(r.column) + ": " + message;
}

// Bounds the recursion between ParseValue and ParseContainer so that deeply nested text cannot
// exhaust the stack. The root has depth 0, so 512 nested containers pass and the 513th is refused.
constexpr int MaxDepth = 512;

// Recursive descent over the text with _p as the one cursor. Each parse step starts with _p on the
// first character of its construct and, on success, leaves it just after the last one. On failure
// the step returns false at once and the nodes made so far stay in the document.
class Parser {
public:
    Parser(std::string_view text, JsonDocument& doc, JsonResult& result)
        : _begin(text.data()), _p(text.data()), _end(text.data() + text.size()), _text(text), _doc(doc),
          _result(result) {}

    bool Parse() {
        // Node positions and lengths are 32-bit, so a text whose offsets might not fit is refused
        // before anything is parsed.
        if (_text.size() >= std::numeric_limits<uint32_t>::max()) return Fail(_p, "text too large");
        // A byte-order mark written by another tool is not part of the value.
        if (_text.size() >= 3 && std::memcmp(_p, "\xEF\xBB\xBF", 3) == 0) _p += 3;
        SkipSpace();
        if (_p == _end) return Fail(_p, "empty text, expected a JSON value");
        // The index is not needed afterwards: a container's node is created before its children,
        // so the root is node 0. Reader::ApplyRoot and the use of 0 as "no sibling" both depend on
        // that order.
        uint32_t root;
        if (!ParseValue(root, 0)) return false;
        SkipSpace();
        if (_p != _end) return Fail(_p, "unexpected text after the JSON value");
        return true;
    }

private:
    // Returns false in every case so that callers can write "return Fail(...)". Offsets are
    // measured from _begin, which still includes a byte-order mark.
    bool Fail(const char* at, std::string message) {
        SetError(_result, _text, static_cast<size_t>(at - _begin), std::move(message), "");
        return false;
    }

    void SkipSpace() {
        while (_p != _end && (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t')) ++_p;
    }

    // Hands back an index because a reference would dangle as soon as a further node makes the
    // vector reallocate.
    uint32_t NewNode(NodeType type, const char* at) {
        _doc.nodes.emplace_back();
        Node& n = _doc.nodes.back();
        n.type = type;
        n.pos = static_cast<uint32_t>(at - _begin);
        return static_cast<uint32_t>(_doc.nodes.size() - 1);
    }

    bool ParseValue(uint32_t& index, int depth) {
        if (_p == _end) return Fail(_p, "unexpected end of text, expected a value");
        switch (*_p) {
            case '{': return ParseObject(index, depth);
            case '[': return ParseArray(index, depth);
            case '"': {
                index = NewNode(NodeType::String, _p);
                uint32_t off, len;
                if (!ParseString(off, len)) return false;
                _doc.nodes[index].str = off;
                _doc.nodes[index].len = len;
                return true;
            }
            case 't': return ParseLiteral(index, "true", NodeType::Bool, true);
            case 'f': return ParseLiteral(index, "false", NodeType::Bool, false);
            case 'n': return ParseLiteral(index, "null", NodeType::Null, false);
            default:
                if (*_p == '-' || (*_p >= '0' && *_p <= '9')) return ParseNumber(index);
                return Fail(_p, std::string("unexpected character '") + *_p + "', expected a value");
        }
    }

    // Only the word itself is compared. In "nullx" the null is accepted here, and the x is then
    // rejected by the caller, which expects a separator, a closer or the end of the text.
    bool ParseLiteral(uint32_t& index, std::string_view word, NodeType type, bool value) {
        if (static_cast<size_t>(_end - _p) < word.size() || std::memcmp(_p, word.data(), word.size()) != 0)
            return Fail(_p, "invalid literal, expected a value");
        index = NewNode(type, _p);
        _doc.nodes[index].boolValue = value;
        _p += word.size();
        return true;
    }

    // The common loop of objects and arrays: elements separated by ',' up to the closer.
    template <class Element>
    bool ParseContainer(uint32_t& index, int depth, NodeType type, char closer, Element element) {
        if (depth >= MaxDepth) return Fail(_p, "nesting too deep");
        // The node must exist before the children are parsed so that parents precede their
        // children in the array. From here on it is reached through its index, since the children
        // make the array grow.
        index = NewNode(type, _p);
        ++_p;
        SkipSpace();
        if (_p != _end && *_p == closer) {
            ++_p;
            return true;
        }
        uint32_t last = 0, count = 0;
        for (;;) {
            uint32_t child;
            if (!element(child)) return false;
            // The first child hangs on the container and each later one on its predecessor, which
            // keeps document order without a separate child array.
            if (count == 0)
                _doc.nodes[index].first = child;
            else
                _doc.nodes[last].next = child;
            last = child;
            ++count;
            SkipSpace();
            if (_p != _end && *_p == ',') {
                ++_p;
                SkipSpace();
                // After a comma the loop goes straight back to an element, so a trailing comma as
                // in [1,] fails because ']' starts no value.
                continue;
            }
            if (_p != _end && *_p == closer) {
                ++_p;
                break;
            }
            return Fail(_p, std::string(_p == _end ? "unexpected end of text, expected ',' or '" : "expected ',' or '") +
                                closer + "'");
        }
        _doc.nodes[index].len = count;
        return true;
    }

    // The key is decoded into the pool before its value, but it can be stored only once ParseValue
    // has created the child node. Duplicate keys are not rejected; both members stay in the list.
    bool ParseObject(uint32_t& index, int depth) {
        return ParseContainer(index, depth, NodeType::Object, '}', [&](uint32_t& child) {
            if (_p == _end || *_p != '"') return Fail(_p, "expected a key in quotes");
            uint32_t keyOff, keyLen;
            if (!ParseString(keyOff, keyLen)) return false;
            SkipSpace();
            if (_p == _end || *_p != ':') return Fail(_p, "expected ':' after the key");
            ++_p;
            SkipSpace();
            if (!ParseValue(child, depth + 1)) return false;
            _doc.nodes[child].keyOff = keyOff;
            _doc.nodes[child].keyLen = keyLen;
            return true;
        });
    }

    bool ParseArray(uint32_t& index, int depth) {
        return ParseContainer(index, depth, NodeType::Array, ']',
                              [&](uint32_t& child) { return ParseValue(child, depth + 1); });
    }

    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // The length test comes first, so no character beyond the end is read. Both digit cases are
    // accepted, and out is meaningful only when the result is true.
    bool ReadHex4(const char* at, uint32_t& out) {
        if (_end - at < 4) return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            int h = Hex(at[i]);
            if (h < 0) return false;
            out = out * 16 + static_cast<uint32_t>(h);
        }
        return true;
    }

    // Picks one to four bytes by the size of the code point. U+00E9 takes the second branch: 0xC0
    // | 3 and 0x80 | 0x29 give the bytes C3 A9. Surrogate values must have been combined or
    // refused before this call.
    void AppendUtf8(uint32_t cp) {
        std::string& s = _doc.pool;
        if (cp < 0x80) {
            s += static_cast<char>(cp);
        } else if (cp < 0x800) {
            s += static_cast<char>(0xC0 | (cp >> 6));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += static_cast<char>(0xE0 | (cp >> 12));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (cp >> 18));
            s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // _p is on the opening quote; decoded text goes to the pool.
    bool ParseString(uint32_t& off, uint32_t& len) {
        // Kept so that an unterminated string is reported at its opening quote rather than at the
        // end of the text.
        const char* open = _p;
        ++_p;
        std::string& pool = _doc.pool;
        size_t start = pool.size();
        for (;;) {
            // Plain characters are appended as a whole run; the loop then stops at a quote, a
            // backslash, a control character or the end, and each of those is handled below.
            const char* run = _p;
            while (_p != _end && *_p != '"' && *_p != '\\' && static_cast<unsigned char>(*_p) >= 0x20) ++_p;
            pool.append(run, _p);
            if (_p == _end) return Fail(open, "unterminated string");
            char c = *_p;
            if (c == '"') {
                ++_p;
                break;
            }
            if (c != '\\') return Fail(_p, "control character in a string");
            const char* esc = _p;
            ++_p;
            if (_p == _end) return Fail(open, "unterminated string");
            switch (*_p++) {
                case '"': pool += '"'; break;
                case '\\': pool += '\\'; break;
                case '/': pool += '/'; break;
                case 'b': pool += '\b'; break;
                case 'f': pool += '\f'; break;
                case 'n': pool += '\n'; break;
                case 'r': pool += '\r'; break;
                case 't': pool += '\t'; break;
                case 'u': {
                    uint32_t cp;
                    if (!ReadHex4(_p, cp)) return Fail(esc, "invalid \\u escape");
                    _p += 4;
                    // Code points above U+FFFF come as two escapes, a high and a low half. Either
                    // half alone is an error, because it has no valid UTF-8 form.
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        uint32_t lo;
                        if (_end - _p < 6 || _p[0] != '\\' || _p[1] != 'u' || !ReadHex4(_p + 2, lo) || lo < 0xDC00 ||
                            lo > 0xDFFF)
                            return Fail(esc, "unpaired surrogate in a \\u escape");
                        _p += 6;
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        return Fail(esc, "unpaired surrogate in a \\u escape");
                    }
                    AppendUtf8(cp);
                    break;
                }
                default: return Fail(esc, "invalid escape in a string");
            }
        }
        // Decoding never makes a string longer than its source, so the pool stays below the text
        // size and the offset fits 32 bits.
        off = static_cast<uint32_t>(start);
        len = static_cast<uint32_t>(pool.size() - start);
        return true;
    }

    static bool IsDigit(const char* p, const char* end) { return p != end && *p >= '0' && *p <= '9'; }

    // Walks the JSON number grammar first and converts afterwards. Plain integers stay exact as
    // Int or UInt when they fit 64 bits; everything else becomes a Double.
    bool ParseNumber(uint32_t& index) {
        const char* start = _p;
        bool negative = false;
        if (*_p == '-') {
            negative = true;
            ++_p;
        }
        if (!IsDigit(_p, _end)) return Fail(start, "invalid number");
        // A leading zero must stand alone. In "012" the number ends after the 0, and the caller
        // then rejects the remaining digits.
        if (*_p == '0') {
            ++_p;
        } else {
            while (IsDigit(_p, _end)) ++_p;
        }
        const char* intEnd = _p;
        // Goes by notation, not by value: 1.0 and 1e3 become Double nodes, and AssignInteger later
        // accepts them if they are whole.
        bool integral = true;
        if (_p != _end && *_p == '.') {
            integral = false;
            ++_p;
            if (!IsDigit(_p, _end)) return Fail(start, "invalid number");
            while (IsDigit(_p, _end)) ++_p;
        }
        if (_p != _end && (*_p == 'e' || *_p == 'E')) {
            integral = false;
            ++_p;
            if (_p != _end && (*_p == '+' || *_p == '-')) ++_p;
            if (!IsDigit(_p, _end)) return Fail(start, "invalid number");
            while (IsDigit(_p, _end)) ++_p;
        }
        index = NewNode(NodeType::Double, start);
        Node& n = _doc.nodes[index];
        // The token length is needed beyond this point, as ReadFloat converts again from the
        // original characters.
        n.len = static_cast<uint32_t>(_p - start);
        if (integral) {
            uint64_t mag = 0;
            bool overflow = false;
            for (const char* d = start + (negative ? 1 : 0); d != intEnd; ++d) {
                uint64_t digit = static_cast<uint64_t>(*d - '0');
                // Tests before multiplying, so mag never wraps. With mag 1844674407370955161 the
                // digit 5 still passes and gives UINT64_MAX, while the digit 6 counts as overflow.
                if (mag > (UINT64_MAX - digit) / 10) {
                    overflow = true;
                    break;
                }
                mag = mag * 10 + digit;
            }
            if (!overflow) {
                // 9223372036854775807 is still Int, and one more makes it UInt. A UInt node is
                // therefore always above INT64_MAX, which AssignInteger relies on.
                if (!negative && mag <= static_cast<uint64_t>(INT64_MAX)) {
                    n.type = NodeType::Int;
                    n.i = static_cast<int64_t>(mag);
                    return true;
                }
                if (!negative) {
                    n.type = NodeType::UInt;
                    n.u = mag;
                    return true;
                }
                if (mag <= static_cast<uint64_t>(INT64_MAX) + 1) {
                    n.type = NodeType::Int;
                    // The magnitude 2^63 does not fit int64_t, so it cannot be cast and then
                    // negated; INT64_MIN is named directly.
                    n.i = mag == static_cast<uint64_t>(INT64_MAX) + 1 ? INT64_MIN : -static_cast<int64_t>(mag);
                    return true;
                }
            }
        }
        // Reached by fractions, exponents and integers beyond 64 bits. The node was created as
        // Double, so its type needs no change here.
        double d = 0;
        auto res = std::from_chars(start, _p, d);
        if (res.ec == std::errc::result_out_of_range) {
            // Underflow reads as zero; overflow is an error rather than an infinity.
            bool tiny = false;
            for (const char* e = start; e != _p; ++e)
                if ((*e == 'e' || *e == 'E') && e + 1 != _p && e[1] == '-') tiny = true;
            // So 1e400 is refused, while 1e-400 reads as 0 and -1e-400 as -0.
            if (!tiny) return Fail(start, "number out of range");
            d = negative ? -0.0 : 0.0;
        } else if (res.ec != std::errc()) {
            return Fail(start, "invalid number");
        }
        n.d = d;
        return true;
    }

    const char* _begin;
    const char* _p;
    const char* _end;
    std::string_view _text;
    JsonDocument& _doc;
    JsonResult& _result;
};

// The phrases are worded to follow "got" in an error message. The three number types share one
// wording, since their difference is internal.
const char* Describe(NodeType t) {
    switch (t) {
        case NodeType::Null: return "null";
        case NodeType::Bool: return "a boolean";
        case NodeType::Int:
        case NodeType::UInt:
        case NodeType::Double: return "a number";
        case NodeType::String: return "a string";
        case NodeType::Array: return "a list";
        case NodeType::Object: return "an object";
    }
    return "a value";
}

bool IsNumber(NodeType t) { return t == NodeType::Int || t == NodeType::UInt || t == NodeType::Double; }

// ---- the reader: applies a document onto a record ----

// The end of the value that starts at pos in a text the parser has accepted.
size_t ValueEnd(std::string_view t, size_t i) {
    if (i >= t.size()) return i;
    if (t[i] == '"') {
        // A backslash skips the character after it, so an escaped quote does not end the string.
        for (++i; i < t.size() && t[i] != '"'; ++i)
            if (t[i] == '\\') ++i;
        return std::min(i + 1, t.size());
    }
    if (t[i] == '{' || t[i] == '[') {
        size_t depth = 0;
        while (i < t.size()) {
            char c = t[i];
            // Strings are skipped whole so that brackets inside them do not count. In ["]",1] the
            // quoted bracket is passed over, and the last one brings depth back to 0.
            if (c == '"') {
                i = ValueEnd(t, i);
                continue;
            }
            if (c == '{' || c == '[') ++depth;
            if ((c == '}' || c == ']') && --depth == 0) return i + 1;
            ++i;
        }
        return i;
    }
    while (i < t.size() && !std::strchr(",}] \t\r\n", t[i])) ++i;
    return i;
}

// Drives a record's fields function over the parsed object in _object. A field whose key is absent
// keeps its value. In strict mode the first error sets _failed, which turns the remaining visits
// into no-ops; fields assigned before it keep their new values.
class Reader final : public RecordVisitor {
public:
    Reader(const JsonDocument& doc, JsonResult& result, bool lenient)
        : RecordVisitor(false), _doc(doc), _result(result), _lenient(lenient) {}

    void ApplyRoot(RecordRef record) {
        // Needs a document that parsed successfully, since after a failed parse the node array can
        // be empty.
        const Node& root = _doc.nodes[0];
        if (root.type != NodeType::Object) {
            // Even a lenient reading has nothing to apply then.
            _lenient = false;
            Error(root, std::string("expected an object, got ") + Describe(root.type));
            return;
        }
        ApplyObject(0, record);
    }

protected:
    void Value(std::string_view key, ValueRef value) override {
        if (_failed) return;
        const Node* n = Find(key);
        if (!n) return;
        _path.push_back({key, 0, false});
        Assign(*n, value.kind, value.ptr);
        _path.pop_back();
    }

    void Nested(std::string_view key, RecordRef record) override {
        if (_failed) return;
        const Node* n = Find(key);
        if (!n) return;
        _path.push_back({key, 0, false});
        if (n->type != NodeType::Object)
            Error(*n, std::string("expects an object, got ") + Describe(n->type));
        else
            ApplyObject(Index(n), record);
        _path.pop_back();
    }

    void List(std::string_view key, ListRef list) override {
        if (_failed) return;
        const Node* n = Find(key);
        if (!n) return;
        _path.push_back({key, 0, false});
        if (n->type != NodeType::Array) {
            Error(*n, std::string("expects a list, got ") + Describe(n->type));
        } else {
            // Lenient: a bad element is left out rather than kept as a default one.
            std::vector<bool> good(n->len, true);
            size_t count = n->len;
            // Elements are judged before the list is resized, because reset needs the final count
            // and the kept elements are stored without gaps.
            if (_lenient) {
                uint32_t child = n->len ? n->first : 0;
                for (size_t i = 0; i < n->len; ++i) {
                    const Node& c = _doc.nodes[child];
                    good[i] = list.fields ? c.type == NodeType::Object : Convertible(c, list.kind);
                    if (!good[i]) --count;
                    child = c.next;
                }
            }
            list.reset(list.ptr, count);
            uint32_t child = n->len ? n->first : 0;
            for (size_t i = 0, at = 0; i < n->len && !_failed; ++i) {
                const Node& c = _doc.nodes[child];
                _path.push_back({{}, i, true});
                if (!good[i]) {
                    // The bad element is run through once more, now outside probing, so that its
                    // warning is issued; the flag makes the warning end in "left out of the list".
                    _leftOut = true;
                    if (list.fields)
                        Error(c, std::string("expects an object, got ") + Describe(c.type));
                    else
                        Assign(c, list.kind, nullptr);
                    _leftOut = false;
                } else {
                    // Two counters run here: i is the place in the document and appears in
                    // messages, at is the place in the list. Reading [1,"x",3] leniently as
                    // integers resets to 2 elements, stores 1 in slot 0 and 3 in slot 1, and warns
                    // about index 1.
                    void* elem = list.at(list.ptr, at++);
                    if (!list.fields)
                        Assign(c, list.kind, elem);
                    else if (c.type != NodeType::Object)
                        Error(c, std::string("expects an object, got ") + Describe(c.type));
                    else
                        ApplyObject(child, {elem, list.fields});
                }
                _path.pop_back();
                child = c.next;
            }
        }
        _path.pop_back();
    }

    void Unknown(JsonExtras& extras) override {
        if (_failed) return;
        // Cleared first so that reading into the same record again replaces the old extras instead
        // of adding to them.
        extras.items.clear();
        const Node& obj = _doc.nodes[_object];
        uint32_t i = obj.len ? obj.first : 0;
        for (uint32_t m = 0; m < obj.len; ++m, i = _doc.nodes[i].next) {
            const Node& c = _doc.nodes[i];
            std::string_view key = _doc.Key(c);
            bool known = false;
            // A member counts as known if its key equals that of a field found earlier in this
            // object. The fields function must therefore visit its extras after its ordinary
            // fields, or those fields would be collected here too. Comparing keys rather than
            // indices also keeps duplicates of a known key out.
            for (size_t k = _matchedStart; k < _matched.size() && !known; ++k)
                known = _doc.Key(_doc.nodes[_matched[k]]) == key;
            if (known) continue;
            size_t endPos = ValueEnd(_doc.text, c.pos);
            // Both strings are copies, so the extras do not depend on the document or its text.
            // The value is the raw slice of the source, with its spacing and number notation
            // intact.
            extras.items.emplace_back(std::string(key), std::string(_doc.text.substr(c.pos, endPos - c.pos)));
        }
    }

private:
    uint32_t Index(const Node* n) const { return static_cast<uint32_t>(n - _doc.nodes.data()); }

    void ApplyObject(uint32_t object, RecordRef record) {
        // Nested objects reuse the same members, so the outer object's position is saved on the
        // call stack. _matched works as a shared stack: the inner object appends behind the outer
        // entries, and the resize below removes exactly its own.
        uint32_t outerObject = _object, outerHint = _hint;
        size_t outerMatched = _matchedStart;
        _object = object;
        _hint = _doc.nodes[object].len ? _doc.nodes[object].first : 0;
        _matchedStart = _matched.size();
        record.fields(record.ptr, *this);
        _matched.resize(_matchedStart);
        _matchedStart = outerMatched;
        _object = outerObject;
        _hint = outerHint;
    }

    // Keys usually come in declaration order, so the search starts after the
    // last key found and wraps around.
    const Node* Find(std::string_view key) {
        const Node& obj = _doc.nodes[_object];
        if (obj.len == 0) return nullptr;
        auto matches = [&](const Node& n) {
            return n.keyLen == key.size() && std::memcmp(_doc.pool.data() + n.keyOff, key.data(), key.size()) == 0;
        };
        auto found = [&](uint32_t i) {
            // With keys A, B, C and lookups A, C, B, the hint moves to B, then wraps from C to A,
            // and B is found two steps on. A lookup that fails leaves the hint where it was.
            _hint = _doc.nodes[i].next ? _doc.nodes[i].next : obj.first;
            _matched.push_back(i);
            return &_doc.nodes[i];
        };
        for (uint32_t i = _hint; i != 0; i = _doc.nodes[i].next)
            if (matches(_doc.nodes[i])) return found(i);
        // Covers the part before the hint, so each member is compared at most once per lookup.
        for (uint32_t i = obj.first; i != _hint && i != 0; i = _doc.nodes[i].next)
            if (matches(_doc.nodes[i])) return found(i);
        return nullptr;
    }

    // Strict: the first error ends the reading. Lenient: one warning, the field
    // stays as it was. Probing only notes that the value would not be taken.
    void Error(const Node& at, std::string message) {
        if (_failed) return;
        // Probing has to be tested before leniency, or Convertible would add a warning for a value
        // that is merely being tried.
        if (_probing) {
            _probeFailed = true;
            return;
        }
        std::string path = PathText(_path);
        std::string text = path.empty() ? message : "'" + path + "' " + message;
        if (_lenient) {
            size_t line, column;
            Position(_doc.text, at.pos, line, column);
            _result.warnings.push_back("line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                                       text + (_leftOut ? "; left out of the list" : "; kept as it was"));
            return;
        }
        _failed = true;
        SetError(_result, _doc.text, at.pos, text, path);
    }

    // Runs the real assignment with a null target, so the test cannot drift from what Assign
    // accepts in the current mode.
    bool Convertible(const Node& n, FieldKind kind) {
        _probing = true;
        _probeFailed = false;
        Assign(n, kind, nullptr);
        _probing = false;
        return !_probeFailed;
    }

    void TypeError(const Node& n, const char* expected) {
        Error(n, std::string("expects ") + expected + ", got " + Describe(n.type));
    }

    void AssignInteger(const Node& n, FieldKind kind, void* p) {
        int64_t lo, hi;
        IntegerRange(kind, lo, hi);
        int64_t v = 0;
        if (n.type == NodeType::Int) {
            v = n.i;
        } else if (n.type == NodeType::UInt) {
            // Such a value is above INT64_MAX and so exceeds every integer kind, which makes a
            // look at lo and hi needless.
            Error(n, "is out of range");
            return;
        } else if (n.type == NodeType::Double) {
            double d = n.d;
            // A whole number in fraction or exponent form is welcome: 5.0 and 1e3 are taken as 5
            // and 1000, while 5.5 is an error.
            if (d != std::trunc(d)) {
                Error(n, "expects an integer, got a fraction");
                return;
            }
            // The upper bound is exclusive because 2^63 itself is a valid double but not a valid
            // int64_t, and casting it would be undefined behaviour.
            if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) {
                Error(n, "is out of range");
                return;
            }
            v = static_cast<int64_t>(d);
        } else {
            TypeError(n, "an integer");
            return;
        }
        // The 64-bit value is checked against the field's own limits before it is narrowed: 300
        // for a UInt8 field is an error, not 44.
        if (v < lo || v > hi) {
            Error(n, "is out of range");
            return;
        }
        if (p) StoreInteger(kind, p, v);
    }

    bool ReadFloat(const Node& n, float* out) {
        if (!IsNumber(n.type)) {
            TypeError(n, "a number");
            return false;
        }
        // Straight from the text: going through double could round twice.
        const char* s = _doc.text.data() + n.pos;
        float f = 0;
        auto res = std::from_chars(s, s + n.len, f);
        if (res.ec == std::errc()) {
            if (out) *out = f;
            return true;
        }
        // Gets here when the float conversion reports a range error, and the double tells which
        // side it was: 1e39 is too large and refused, while 1e-60 is merely tiny and becomes 0.
        double d = n.type == NodeType::Int ? static_cast<double>(n.i)
                 : n.type == NodeType::UInt ? static_cast<double>(n.u)
                                            : n.d;
        if (std::fabs(d) > std::numeric_limits<float>::max()) {
            Error(n, "is out of range for a float");
            return false;
        }
        if (out) *out = static_cast<float>(d);
        return true;
    }

    // Components are looked up by name, so their order is free, a missing one keeps its present
    // value and other members are ignored. If a name occurs twice, the first one counts.
    void AssignVec3(const Node& n, Vec3* v) {
        if (n.type != NodeType::Object) {
            TypeError(n, "an object");
            return;
        }
        // Works on a copy so that a strict error in one component leaves the whole vector
        // untouched. In lenient mode a bad component keeps its old value and the others are still
        // applied.
        Vec3 result = v ? *v : Vec3{};
        float* parts[3] = {&result.x, &result.y, &result.z};
        const char* names[3] = {"x", "y", "z"};
        for (int k = 0; k < 3 && !_failed; ++k) {
            uint32_t i = n.len ? n.first : 0;
            for (uint32_t m = 0; m < n.len; ++m, i = _doc.nodes[i].next) {
                const Node& c = _doc.nodes[i];
                if (c.keyLen == 1 && _doc.pool[c.keyOff] == names[k][0]) {
                    _path.push_back({names[k], 0, false});
                    ReadFloat(c, parts[k]);
                    _path.pop_back();
                    break;
                }
            }
        }
        if (!_failed && v) *v = result;
    }

    // p may be null: then the value is only checked.
    void Assign(const Node& n, FieldKind kind, void* p) {
        switch (kind) {
            case FieldKind::Bool:
                if (n.type == NodeType::Bool) {
                    if (p) *static_cast<bool*>(p) = n.boolValue;
                } else if (_lenient && ((n.type == NodeType::Int && (n.i == 0 || n.i == 1)) ||
                                        (n.type == NodeType::Double && (n.d == 0 || n.d == 1)))) {
                    // Only lenient reading gets here, and only with exactly 0 or 1; strict reading
                    // insists on true or false.
                    if (p) *static_cast<bool*>(p) = n.type == NodeType::Int ? n.i == 1 : n.d == 1;
                } else {
                    TypeError(n, "a boolean");
                }
                break;
            case FieldKind::Float: ReadFloat(n, static_cast<float*>(p)); break;
            case FieldKind::Double: {
                double d = 0;
                // Integers beyond 2^53 may be rounded to the nearest double: 9007199254740993
                // becomes 9007199254740992.
                if (n.type == NodeType::Int)
                    d = static_cast<double>(n.i);
                else if (n.type == NodeType::UInt)
                    d = static_cast<double>(n.u);
                else if (n.type == NodeType::Double)
                    d = n.d;
                else {
                    TypeError(n, "a number");
                    break;
                }
                if (p) *static_cast<double*>(p) = d;
                break;
            }
            case FieldKind::String:
                if (n.type != NodeType::String)
                    TypeError(n, "a string");
                else if (p)
                    static_cast<std::string*>(p)->assign(_doc.String(n));
                break;
            case FieldKind::Vec3: AssignVec3(n, static_cast<Vec3*>(p)); break;
            // The integer kinds share this path, and IntegerRange sorts them out by their limits.
            default: AssignInteger(n, kind, p); break;
        }
    }

    const JsonDocument& _doc;
    JsonResult& _result;
    bool _lenient;
    uint32_t _object = 0;
    // Index of the member where the next lookup starts; 0 for an empty object.
    uint32_t _hint = 0;
    bool _failed = false;
    bool _probing = false;
    bool _probeFailed = false;
    bool _leftOut = false;
    std::vector<PathPart> _path;
    std::vector<uint32_t> _matched;  // the keys found in the objects being read
    // Where the current object's entries begin in _matched; those before it belong to enclosing
    // objects.
    size_t _matchedStart = 0;
};

// One spare document per thread keeps its buffers, so repeated reads do not allocate.
thread_local std::unique_ptr<JsonDocument> SpareDocument;

}  // namespace

namespace detail {

// Runs when a JsonDocumentPtr lets go of its document. One document is parked for the thread; if a
// spare is already there, this one is freed.
void JsonDocumentDeleter::operator()(JsonDocument* doc) const {
    // Do not hold on to the buffers of a huge text.
    if (!SpareDocument && doc->nodes.capacity() < (1u << 20)) {
        // Also drops the view of the caller's text, which may be gone by the time the spare is
        // used again.
        doc->Clear();
        SpareDocument.reset(doc);
    } else {
        delete doc;
    }
}

// A document comes back even when parsing failed, so the caller must look at result before passing
// it to ApplyJson. The text is not copied and has to stay alive and unchanged as long as the
// document is used.
JsonDocumentPtr ParseJson(std::string_view text, JsonResult& result) {
    result = JsonResult{};
    // release() empties the spare slot, so a second document parsed while this one is alive gets
    // its own buffers.
    JsonDocumentPtr doc(SpareDocument ? SpareDocument.release() : new JsonDocument());
    doc->text = text;
    // A guess of one node per 8 bytes that saves regrowth. From 8 MiB of text it reserves more
    // than 2^20 nodes, so the deleter frees such a document instead of keeping it.
    doc->nodes.reserve(text.size() / 8 + 4);
    Parser parser(text, *doc, result);
    parser.Parse();
    return doc;
}

// Does not modify the document, so one parse can be applied to several records. The result starts
// fresh and does not carry over what ParseJson reported.
JsonResult ApplyJson(const JsonDocument& doc, RecordRef record, JsonRead mode) {
    JsonResult result;
    Reader reader(doc, result, mode == JsonRead::Lenient);
    reader.ApplyRoot(record);
    return result;
}

std::string WriteJson(RecordRef record) {
    std::string out;
    out.reserve(256);
    Writer writer(out);
    writer.WriteRecord(record);
    return out;
}

}  // namespace detail

// Uses the float overload, so 0.1f gives "0.1"; widened to double first, it would give
// 0.10000000149011612. Unlike the JSON writer, it does not replace NaN or infinity, which come out
// as words.
std::string FloatToText(float value) {
    std::string out;
    AppendNumber(out, value);
    return out;
}

std::string DoubleToText(double value) {
    std::string out;
    AppendNumber(out, value);
    return out;
}

}  // namespace lh
