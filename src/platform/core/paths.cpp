/*
 * Holds one process-wide data directory, taken from the environment at first use and replaceable
 * through SetDataDir. Setting it creates nothing on disk; EnsureDirectory does that for the path
 * it is given.
 */
#include "platform/core/paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine::Paths {
namespace {
std::string& Storage() {
    static std::string dir = DefaultDataDir();
    return dir;
}
}  // namespace

std::string DefaultDataDir() {
    // A relative XDG_DATA_HOME is passed over, because it would depend on the current directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/aislemob";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/aislemob";
    return ".aislemob";
}

const std::string& DataDir() { return Storage(); }
void SetDataDir(std::string dir) { Storage() = std::move(dir); }

bool EnsureDirectory(const std::string& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Existing directories count as success. The second test catches a call that reported no error
    // but left no directory.
    if (ec || !std::filesystem::is_directory(dir)) {
        error = "cannot create data directory '" + dir + "': " + (ec ? ec.message() : "not a directory");
        return false;
    }
    return true;
}

}  // namespace engine::Paths
