/*
 * Prints messages with their level to stderr and keeps the text of errors, not of other levels, in
 * a process-wide list until ClearErrors.
 */
#include "platform/core/log.h"

#include <cstdio>

namespace engine::Log {
namespace {
std::vector<std::string> g_errors;
bool g_echo = true;
bool g_infoEcho = true;

void Write(const char* level, std::string_view message) {
    if (!g_echo) return;
    // A string_view need not end in a null character, so its length is passed as the precision,
    // which printf takes as int.
    std::fprintf(stderr, "%s: %.*s\n", level, static_cast<int>(message.size()), message.data());
}
}  // namespace

void Info(std::string_view message) {
    if (g_infoEcho) Write("info", message);
}
void Warning(std::string_view message) { Write("warning", message); }
void Error(std::string_view message) {
    // Stored before Write tests the echo switch, so silenced errors are still listed.
    g_errors.emplace_back(message);
    Write("error", message);
}
void Error(std::string_view objectPath, std::string_view message) {
    std::string text = "[";
    text.append(objectPath).append("] ").append(message);
    Error(text);
}
const std::vector<std::string>& Errors() { return g_errors; }
void ClearErrors() { g_errors.clear(); }
void SetEcho(bool echo) { g_echo = echo; }
void SetInfoEcho(bool echo) { g_infoEcho = echo; }

}  // namespace engine::Log
