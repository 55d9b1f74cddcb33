#pragma once
// JSON records. A record declares its persisted fields once, in declaration
// order, in a member `void Fields(lh::RecordVisitor& v)`; the same list drives
// the writer and the reader:
//
//     struct Item {
//         int Id = 0;
//         std::string Name;
//         void Fields(lh::RecordVisitor& v) { v.Field("Id", Id); v.Field("Name", Name); }
//     };
//     std::string text = lh::ToJson(item);
//     lh::JsonResult r = lh::FromJson(text, item);   // r.ok, r.error
//
// A derived record calls its base's Fields first, so base keys come first.
// Field kinds: bool, integers up to 64 bits, enumerations (as integers), float,
// double, std::string, lh::Vec3 (as {"x","y","z"}), nested records (anything
// with Fields), and std::vector of any of these or of std::shared_ptr<record>.
//
// Writing: keys in declaration order, no indentation, floats as the shortest
// text that reads back to the same float; a NaN or infinity is written as 0
// with an error logged.
// Reading applies a text onto an existing record: present keys overwrite,
// absent keys keep their value, unknown keys are ignored, a list present
// replaces the whole list, records inside a list start from their defaults.
// Integer fields accept whole-valued numbers (3.0) but not 3.5. A malformed
// text or a value of the wrong kind (or out of range) leaves the record exactly
// as it was and returns the error with its position; callers decide what to log.
// JsonRead::Lenient reads field by field instead: a value that converts without
// loss is taken (3.0 for an int, 0 or 1 for a bool), any other keeps the field as
// it was, a bad list element is left out, and each of these is one warning;
// only a malformed text (or a root that is not an object) is still an error.
//
// A record that ends its Fields with v.Extras(member) keeps the keys it does not
// know, with their JSON text, and writes them back after its own keys, so a file
// of a newer build survives being read and written by an older one.
//
// Fields must not change the record while Writing(); it may use Writing() or
// Reading() to declare a field only in one direction.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/math.h"

namespace lh {

class RecordVisitor;

template <class R>
concept Record = std::is_class_v<R> && requires(R& r, RecordVisitor& v) { r.Fields(v); };

// The result of reading a text. Line and column are 1-based; both are 0 when
// the error has no place in a text.
struct JsonResult {
    bool ok = true;
    std::string error;  // "line 1, column 12: 'Items[0].Id' expects an integer, got a string"
    std::string path;   // the field that failed, "" for syntax errors and the root
    size_t line = 0;
    size_t column = 0;
    size_t offset = 0;
    // Lenient reading: one line per value that was not taken, with its place,
    // "line 3, column 9: 'Gold' expects an integer, got a fraction". Never the value.
    std::vector<std::string> warnings;
    explicit operator bool() const { return ok; }
};

enum class JsonRead { Strict, Lenient };

// Keys a record does not know, each with its JSON text as read, in file order.
struct JsonExtras {
    std::vector<std::pair<std::string, std::string>> items;
    bool empty() const { return items.empty(); }
};

// What one persisted field is, as the writer and the reader see it.
enum class FieldKind : uint8_t { Bool, Int8, Int16, Int32, Int64, UInt8, UInt16, UInt32, Float, Double, String, Vec3 };

struct ValueRef {
    FieldKind kind;
    void* ptr;

    template <class T>
    static constexpr FieldKind KindOf() {
        using U = std::remove_cv_t<T>;
        if constexpr (std::is_enum_v<U>) {
            return KindOf<std::underlying_type_t<U>>();
        } else if constexpr (std::is_same_v<U, bool>) {
            return FieldKind::Bool;
        } else if constexpr (std::is_same_v<U, float>) {
            return FieldKind::Float;
        } else if constexpr (std::is_same_v<U, double>) {
            return FieldKind::Double;
        } else if constexpr (std::is_same_v<U, std::string>) {
            return FieldKind::String;
        } else if constexpr (std::is_same_v<U, Vec3>) {
            return FieldKind::Vec3;
        } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
            static_assert(sizeof(U) <= 8);
            return sizeof(U) == 1 ? FieldKind::Int8
                 : sizeof(U) == 2 ? FieldKind::Int16
                 : sizeof(U) == 4 ? FieldKind::Int32
                                  : FieldKind::Int64;
        } else if constexpr (std::is_integral_v<U> && std::is_unsigned_v<U>) {
            static_assert(sizeof(U) <= 4, "unsigned 64-bit fields are not supported; use int64_t");
            return sizeof(U) == 1 ? FieldKind::UInt8 : sizeof(U) == 2 ? FieldKind::UInt16 : FieldKind::UInt32;
        } else {
            static_assert(sizeof(U) == 0, "this type cannot be a record field");
        }
    }
    template <class T>
    static constexpr bool IsValue() {
        using U = std::remove_cv_t<T>;
        return std::is_enum_v<U> || std::is_arithmetic_v<U> || std::is_same_v<U, std::string> ||
               std::is_same_v<U, Vec3>;
    }
    template <class T>
    static ValueRef Of(T& value) {
        return {KindOf<T>(), static_cast<void*>(&value)};
    }
};

using FieldsFn = void (*)(void* record, RecordVisitor& v);

struct RecordRef {
    void* ptr;
    FieldsFn fields;

    template <Record R>
    static RecordRef Of(R& record) {
        return {static_cast<void*>(&record), [](void* p, RecordVisitor& v) { static_cast<R*>(p)->Fields(v); }};
    }
};

// A list seen through a few functions, so that one reader and one writer
// serve every element type.
struct ListRef {
    void* ptr;
    size_t (*size)(const void* list);
    void (*reset)(void* list, size_t count);  // empty the list, then count fresh default elements
    void* (*at)(void* list, size_t index);
    FieldsFn fields;   // elements are records when set
    FieldKind kind;    // otherwise the element kind

    template <class T>
    static ListRef Of(std::vector<T>& list);
};

class RecordVisitor {
    template <class T>
    struct IsVector : std::false_type {};
    template <class T, class A>
    struct IsVector<std::vector<T, A>> : std::true_type {};

public:
    virtual ~RecordVisitor() = default;
    bool Writing() const { return _writing; }
    bool Reading() const { return !_writing; }

    template <class T>
    void Field(std::string_view key, T& value) {
        if constexpr (ValueRef::IsValue<T>()) {
            Value(key, ValueRef::Of(value));
        } else if constexpr (Record<T>) {
            Nested(key, RecordRef::Of(value));
        } else {
            static_assert(IsVector<T>::value, "a record field must be a value, a record or a std::vector of them");
            List(key, ListRef::Of(value));
        }
    }
    // Last in Fields: the record's unknown keys are read into and written from extras.
    void Extras(JsonExtras& extras) { Unknown(extras); }

protected:
    explicit RecordVisitor(bool writing) : _writing(writing) {}
    virtual void Value(std::string_view key, ValueRef value) = 0;
    virtual void Nested(std::string_view key, RecordRef record) = 0;
    virtual void List(std::string_view key, ListRef list) = 0;
    virtual void Unknown(JsonExtras& extras) = 0;

private:
    bool _writing;
};

namespace detail {
template <class T>
struct IsSharedRecord : std::false_type {};
template <Record R>
struct IsSharedRecord<std::shared_ptr<R>> : std::true_type {};
}  // namespace detail

template <class T>
ListRef ListRef::Of(std::vector<T>& list) {
    using V = std::vector<T>;
    ListRef ref;
    ref.ptr = &list;
    ref.size = [](const void* p) { return static_cast<const V*>(p)->size(); };
    if constexpr (detail::IsSharedRecord<T>::value) {
        using R = typename T::element_type;
        ref.reset = [](void* p, size_t n) {
            auto& v = *static_cast<V*>(p);
            v.clear();
            v.reserve(n);
            for (size_t i = 0; i < n; ++i) v.push_back(std::make_shared<R>());
        };
        ref.at = [](void* p, size_t i) -> void* { return (*static_cast<V*>(p))[i].get(); };
        ref.fields = [](void* p, RecordVisitor& v) { static_cast<R*>(p)->Fields(v); };
        ref.kind = FieldKind::Bool;
    } else {
        static_assert(!std::is_same_v<T, bool>, "std::vector<bool> cannot be a record field");
        ref.reset = [](void* p, size_t n) {
            auto& v = *static_cast<V*>(p);
            v.clear();
            v.resize(n);
        };
        ref.at = [](void* p, size_t i) -> void* { return &(*static_cast<V*>(p))[i]; };
        if constexpr (Record<T>) {
            ref.fields = [](void* p, RecordVisitor& v) { static_cast<T*>(p)->Fields(v); };
            ref.kind = FieldKind::Bool;
        } else {
            ref.fields = nullptr;
            ref.kind = ValueRef::KindOf<T>();
        }
    }
    return ref;
}

namespace detail {
std::string WriteJson(RecordRef record);

// A parsed text, kept apart from the record so that a syntax error costs no copy.
class JsonDocument;
struct JsonDocumentDeleter {
    void operator()(JsonDocument* doc) const;
};
using JsonDocumentPtr = std::unique_ptr<JsonDocument, JsonDocumentDeleter>;
JsonDocumentPtr ParseJson(std::string_view text, JsonResult& result);
// Applies onto the record; on a strict error the record may be half-applied,
// which is why FromJson works on a copy then.
JsonResult ApplyJson(const JsonDocument& doc, RecordRef record, JsonRead mode = JsonRead::Strict);
}  // namespace detail

// The shortest text that reads back to the same float ("0.7" for 0.7f).
std::string FloatToText(float value);
std::string DoubleToText(double value);

template <Record R>
std::string ToJson(const R& record) {
    return detail::WriteJson(RecordRef::Of(const_cast<R&>(record)));
}

template <Record R>
JsonResult FromJson(std::string_view text, R& record, JsonRead mode = JsonRead::Strict) {
    JsonResult result;
    detail::JsonDocumentPtr doc = detail::ParseJson(text, result);
    if (!result.ok) return result;
    // Lenient reading fails only before it touches the record: no copy needed.
    if (mode == JsonRead::Lenient) return detail::ApplyJson(*doc, RecordRef::Of(record), mode);
    R copy = record;
    result = detail::ApplyJson(*doc, RecordRef::Of(copy));
    if (result.ok) record = std::move(copy);
    return result;
}

}  // namespace lh
