#pragma once
// LH_ASSERT(condition, message) states an invariant of the code, never of data: a broken one is a
// programmer error. It logs the message with the file and line as an error line; a debug build then
// aborts, a release build goes on. Bad data (files, input) keeps its own log line and the previous
// state instead. The message is only built when the condition fails.
#include <string_view>

namespace lh {

#ifdef NDEBUG
inline constexpr bool AssertAborts = false;
#else
inline constexpr bool AssertAborts = true;
#endif

// Logs "Assertion failed at file:line: message (condition)", then aborts when abort is set.
void AssertFailed(std::string_view condition, std::string_view message, const char* file, int line, bool abort);

}  // namespace lh

#define LH_ASSERT(condition, message) \
    ((condition) ? void(0) : ::lh::AssertFailed(#condition, (message), __FILE__, __LINE__, ::lh::AssertAborts))
