#pragma once
// Contract checks, on in the debug and sanitizer builds (AISLEMOB_ASSERTS) and compiled
// out of release builds:
//   ENGINE_ASSERT(cond)       a broken precondition or invariant: print where, then abort
//   ENGINE_VALIDATE(stmt)     runs stmt (typically a whole-structure Validate()) only
//                             when checks are on, so expensive walks cost release nothing
// A failing check aborts rather than throws: the state is already wrong, and a death
// test can watch for the message.

namespace engine {
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);
}  // namespace engine

#if defined(AISLEMOB_ASSERTS)
#define ENGINE_ASSERTS_ON 1
#define ENGINE_ASSERT(cond) ((cond) ? static_cast<void>(0) : ::engine::AssertFailed(#cond, nullptr, __FILE__, __LINE__))
#define ENGINE_ASSERT_MSG(cond, message) \
    ((cond) ? static_cast<void>(0) : ::engine::AssertFailed(#cond, message, __FILE__, __LINE__))
#define ENGINE_VALIDATE(stmt) \
    do {                      \
        stmt;                 \
    } while (false)
#else
#define ENGINE_ASSERTS_ON 0
// The condition stays in an unevaluated sizeof, so what it names still counts as used.
#define ENGINE_ASSERT(cond) static_cast<void>(sizeof(!(cond)))
#define ENGINE_ASSERT_MSG(cond, message) static_cast<void>(sizeof(!(cond)))
#define ENGINE_VALIDATE(stmt) static_cast<void>(0)
#endif
