#pragma once
// Records as nlohmann::ordered_json values, for engine code that already
// holds one (the headless driver). Kept apart from record.h because the JSON
// library is heavy to compile; include this only where a value is needed.
#include <nlohmann/json.hpp>

#include "engine/base/record.h"

namespace lh {

namespace detail {
nlohmann::ordered_json WriteJsonValue(RecordRef record);
}  // namespace detail

// Keys in declaration order; floats hold the double of their shortest text,
// so dumping the value prints 0.7 for 0.7f.
template <Record R>
nlohmann::ordered_json ToJsonValue(const R& record) {
    return detail::WriteJsonValue(RecordRef::Of(const_cast<R&>(record)));
}

// Same rules as FromJson. The error names the field but has no line and
// column, since a value has no text.
template <Record R>
JsonResult FromJsonValue(const nlohmann::ordered_json& value, R& record) {
    std::string text = value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    JsonResult result = FromJson(text, record);
    if (!result.ok) {
        size_t colon = result.error.find(": ");
        if (colon != std::string::npos) result.error.erase(0, colon + 2);
        result.line = result.column = result.offset = 0;
    }
    return result;
}

}  // namespace lh
