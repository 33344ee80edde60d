#pragma once
#include <cstddef>
// Read-only assets looked up by resource path: "Prefabs/Screens/StartScreen" is
// <asset root>/Prefabs/Screens/StartScreen.json. Parsed files are cached.
#include <string>
#include <string_view>

#include "platform/core/asset_node.h"

namespace engine::Resources {

// The asset root: AISLEMOB_ASSETS if set, else the directory the build was configured with.
const std::string& Root();
void SetRoot(std::string root);
// Counts root changes, so settings read from the assets (layer names, collision pairs)
// can tell cheaply that they belong to an older root and must be read again.
unsigned RootGeneration();

// The file behind a resource path, whether or not it exists.
std::string FilePath(std::string_view resourcePath);
bool Exists(std::string_view resourcePath);

// Loads and caches a JSON asset. A missing file returns a Missing node and leaves
// error empty; a malformed one returns Missing with error naming the file, line and column.
AssetNode Load(std::string_view resourcePath, std::string* error = nullptr);

// No asset (scene, template, sound) is larger; a bigger file is refused unread.
constexpr size_t kMaxAssetBytes = size_t{64} << 20;

// Reads a whole regular file of at most kMaxAssetBytes as bytes; false when it cannot be read.
bool ReadFile(const std::string& path, std::string& out);

void ClearCache();

}  // namespace engine::Resources
