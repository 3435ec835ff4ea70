#pragma once

/// ENGINE_ASSERT(condition, why): a precondition that an engine header states ("must", "only").
/// In a Debug build (NDEBUG not defined, as in the sanitizer build) a broken one writes the
/// condition, `why` and the place to the game's log and aborts, so the caller that broke it is on
/// the stack. In other builds the condition is not evaluated and the code after it keeps its
/// lenient handling (a child that has a parent already is left where it is, and so on).
#ifdef NDEBUG
#define ENGINE_ASSERT(condition, why) static_cast<void>(sizeof(!(condition)))
#else
#define ENGINE_ASSERT(condition, why)                                                                        \
    ((condition) ? static_cast<void>(0) : ::engine::assertionFailed(#condition, why, __FILE__, __LINE__))
#endif

namespace engine {

/// Writes one line (condition, reason, file and line) to the game's log and aborts.
[[noreturn]] void assertionFailed(const char* condition, const char* why, const char* file, int line);

} // namespace engine
