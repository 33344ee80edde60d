/*
 * Prints the failed condition and its place to stderr, adding the message only when one is given,
 * then aborts the process.
 */
#include "platform/core/assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: contract broken: %s%s%s\n", file, line, condition, message ? ": " : "",
                 message ? message : "");
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine
