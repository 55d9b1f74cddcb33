/*
 * Turns a record into an ordered_json value by running its Fields with a writing visitor. Each
 * callback stores one key in the object that _current points at, and nested records and lists of
 * records recurse through WriteRecord, which redirects that pointer while the child is written.
 * ordered_json keeps insertion order, so keys follow the order in which Fields declares them.
 */
#include "engine/base/record_json.h"

#include <charconv>
#include <cmath>

#include "engine/base/log.h"

namespace lh {
namespace {

using Json = nlohmann::ordered_json;

// Goes through decimal text because direct widening would expose the float's rounding: 0.7f widens
// to about 0.699999988, while its shortest text "0.7" parses to the double that prints as 0.7.
double ShortestFloat(float f) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    std::from_chars(buf, res.ptr, d);
    return d;
}

class ValueWriter final : public RecordVisitor {
public:
    ValueWriter() : RecordVisitor(true) {}

    Json WriteRecord(RecordRef record) {
        Json obj = Json::object();
        // The enclosing object is put back after the call, so fields declared after a nested
        // record land in the parent again and _current is not left pointing at the local obj.
        Json* outer = _current;
        _current = &obj;
        record.fields(record.ptr, *this);
        _current = outer;
        return obj;
    }

protected:
    void Value(std::string_view key, ValueRef value) override {
        (*_current)[std::string(key)] = Make(key, value.kind, value.ptr);
    }
    void Nested(std::string_view key, RecordRef record) override {
        (*_current)[std::string(key)] = WriteRecord(record);
    }
    void List(std::string_view key, ListRef list) override {
        Json arr = Json::array();
        size_t n = list.size(list.ptr);
        for (size_t i = 0; i < n; ++i) {
            void* elem = list.at(list.ptr, i);
            arr.push_back(list.fields ? WriteRecord({elem, list.fields}) : Make(key, list.kind, elem));
        }
        (*_current)[std::string(key)] = std::move(arr);
    }
    // Exceptions are off, so text that does not parse gives a discarded value and its key is left
    // out. A key already present in the object is overwritten where it stands.
    void Unknown(JsonExtras& extras) override {
        for (const auto& [key, text] : extras.items) {
            Json value = Json::parse(text, nullptr, false);
            if (!value.is_discarded()) (*_current)[key] = std::move(value);
        }
    }

private:
    template <class T>
    static Json Finite(std::string_view key, T v) {
        if (!std::isfinite(v)) {
            Debug::LogError("JSON writer: '" + std::string(key) + "' is not a finite number; written as 0");
            return 0;
        }
        if constexpr (std::is_same_v<T, float>)
            return ShortestFloat(v);
        else
            return v;
    }

    // p must point at the type that kind names, as ValueRef::Of and ListRef::Of arrange.
    static Json Make(std::string_view key, FieldKind kind, void* p) {
        switch (kind) {
            case FieldKind::Bool: return *static_cast<bool*>(p);
            case FieldKind::Int8: return *static_cast<int8_t*>(p);
            case FieldKind::Int16: return *static_cast<int16_t*>(p);
            case FieldKind::Int32: return *static_cast<int32_t*>(p);
            case FieldKind::Int64: return *static_cast<int64_t*>(p);
            case FieldKind::UInt8: return *static_cast<uint8_t*>(p);
            case FieldKind::UInt16: return *static_cast<uint16_t*>(p);
            case FieldKind::UInt32: return *static_cast<uint32_t*>(p);
            case FieldKind::Float: return Finite(key, *static_cast<float*>(p));
            case FieldKind::Double: return Finite(key, *static_cast<double*>(p));
            case FieldKind::String: return *static_cast<std::string*>(p);
            case FieldKind::Vec3: {
                const Vec3& v = *static_cast<Vec3*>(p);
                Json obj = Json::object();
                obj["x"] = Finite(key, v.x);
                obj["y"] = Finite(key, v.y);
                obj["z"] = Finite(key, v.z);
                return obj;
            }
        }
        // Reached only when kind holds a value outside the enumeration.
        return nullptr;
    }

    Json* _current = nullptr;
};

}  // namespace

namespace detail {
nlohmann::ordered_json WriteJsonValue(RecordRef record) {
    ValueWriter writer;
    return writer.WriteRecord(record);
}
}  // namespace detail

}  // namespace lh
