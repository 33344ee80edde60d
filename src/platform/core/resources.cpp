/*
 * Turns resource paths into JSON files under one asset root and hands out the parsed nodes. Load
 * checks the path, tries the cache, then reads, parses and stores. The root, the cache and the
 * generation counter are shared by all callers, and SetRoot updates the three together.
 */
#include "platform/core/resources.h"

#include "platform/core/file_read.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unordered_map>

#ifndef AISLEMOB_DEFAULT_ASSET_DIR
#define AISLEMOB_DEFAULT_ASSET_DIR "assets"
#endif

namespace engine::Resources {
namespace {

// The environment variable is read once, on first use, and an empty value counts as unset. Later
// changes go through SetRoot.
std::string& RootStorage() {
    static std::string root = [] {
        const char* env = std::getenv("AISLEMOB_ASSETS");
        return std::string(env && *env ? env : AISLEMOB_DEFAULT_ASSET_DIR);
    }();
    return root;
}

std::unordered_map<std::string, AssetNode>& Cache() {
    static std::unordered_map<std::string, AssetNode> cache;
    return cache;
}

unsigned& GenerationStorage() {
    static unsigned generation = 1;
    return generation;
}

}  // namespace

const std::string& Root() { return RootStorage(); }

unsigned RootGeneration() { return GenerationStorage(); }

// Cache keys are resource paths without the root, so entries kept across this change would return
// assets of the old root.
void SetRoot(std::string root) {
    RootStorage() = std::move(root);
    ++GenerationStorage();
    ClearCache();
}

// With root "assets", "Scenes/Main" becomes "assets/Scenes/Main.json"; an empty root leaves the
// path relative to the working directory.
std::string FilePath(std::string_view resourcePath) {
    std::string path = RootStorage();
    if (!path.empty() && path.back() != '/') path += '/';
    path.append(resourcePath);
    path += ".json";
    return path;
}

bool ReadFile(const std::string& path, std::string& out) { return ReadRegularFile(path, kMaxAssetBytes, out).ok(); }

// Tests that the file opens, not that it parses.
bool Exists(std::string_view resourcePath) {
    std::ifstream in(FilePath(resourcePath));
    return static_cast<bool>(in);
}

AssetNode Load(std::string_view resourcePath, std::string* error) {
    if (error) error->clear();
    // Resource paths never climb out of the asset root.
    if (resourcePath.find("..") != std::string_view::npos || (!resourcePath.empty() && resourcePath[0] == '/')) {
        if (error) *error = "resource path '" + std::string(resourcePath) + "' leaves the asset root";
        return {};
    }
    std::string key(resourcePath);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::string file = FilePath(resourcePath);
    std::string text;
    const FileReadResult read = ReadRegularFile(file, kMaxAssetBytes, text);
    if (read.status == FileReadStatus::Missing) return {};
    if (!read.ok()) {
        if (error) *error = file + ": " + read.reason;
        return {};
    }
    std::string parseError;
    AssetNode node = AssetNode::Parse(text, &parseError);
    if (!node.exists()) {
        if (error) *error = file + ": " + parseError;
        return {};
    }
    // Failures return before this point and are tried again on the next call. A stored node is
    // reused until the cache is cleared, even if its file changes on disk.
    cache.emplace(key, node);
    return node;
}

void ClearCache() { Cache().clear(); }

}  // namespace engine::Resources
