/*
 * Puts the place, message and condition of a failed check into one error line, and only then
 * aborts if asked, so the reason is in the log.
 */
#include "engine/base/assert.h"

#include <cstdlib>
#include <string>

#include "engine/base/log.h"

namespace lh {

void AssertFailed(std::string_view condition, std::string_view message, const char* file, int line, bool abort) {
    std::string text = "Assertion failed at ";
    text += file ? file : "?";
    text += ':';
    text += std::to_string(line);
    text += ": ";
    text += message;
    text += " (";
    text += condition;
    text += ')';
    Debug::LogError(text);
    if (abort) std::abort();
}

}  // namespace lh
