#pragma once
// Where saved data lives: --data-dir, else $XDG_DATA_HOME/aislemob, else
// ~/.local/share/aislemob.
#include <string>

namespace engine::Paths {

const std::string& DataDir();
void SetDataDir(std::string dir);
// The default for this user, ignoring any SetDataDir.
std::string DefaultDataDir();
// Creates the directory and its parents; false with error set when it cannot.
bool EnsureDirectory(const std::string& dir, std::string& error);

}  // namespace engine::Paths
