/*
 * Reads layer names and the scene list from the ProjectSettings asset and answers lookups from a
 * cached copy. Public queries go through Loaded, which reads again after Reload or when the asset
 * root's generation has changed. Problems are kept as text for LoadError while the queries go on
 * working with what was read.
 */
#include "platform/core/project_settings.h"

#include <array>

#include "platform/core/resources.h"

namespace engine::ProjectSettings {
namespace {

struct Settings {
    std::array<std::string, 32> layers;
    std::vector<std::string> scenes;
    std::string error;
    bool loaded = false;
    unsigned rootGeneration = 0;
};

Settings& Storage() {
    static Settings s;
    return s;
}

const Settings& Loaded() {
    Settings& s = Storage();
    // Settings belong to the asset root they were read from; a new root reads its own.
    if (s.loaded && s.rootGeneration == Resources::RootGeneration()) return s;
    s = Settings{};
    // Set before the read, so a failed load is cached too and not repeated on each query.
    s.loaded = true;
    s.rootGeneration = Resources::RootGeneration();
    // Built-in names hold unless the asset overrides their slot, and they remain in use when the
    // asset is absent or fails to load.
    s.layers[0] = "Default";
    s.layers[1] = "TransparentFX";
    s.layers[2] = "Ignore Raycast";
    s.layers[4] = "Water";
    s.layers[5] = "UI";
    std::string error;
    AssetNode doc = Resources::Load("ProjectSettings", &error);
    if (!error.empty()) {
        s.error = error;
        return s;
    }
    if (!doc.exists()) return s;
    AssetNode layers = doc["layers"];
    for (const std::string& key : layers.Keys()) {
        // Only plain digits: "-1", "1x" or a number past int's range name no layer.
        int index = -1;
        // The two-digit cap keeps stoi from overflowing. "07" gives 7, while "42" passes here and
        // is refused by the range test below.
        if (!key.empty() && key.size() <= 2 && key.find_first_not_of("0123456789") == std::string::npos) {
            index = std::stoi(key);
        }
        if (index < 0 || index >= 32 || !layers[key].IsString()) {
            // A bad entry is skipped and the rest still load; with several, the last one's message
            // remains.
            s.error = Resources::FilePath("ProjectSettings") + ": field 'layers." + key +
                      "': expected a layer number from 0 to 31 naming a string";
            continue;
        }
        s.layers[static_cast<size_t>(index)] = layers[key].AsString();
    }
    AssetNode scenes = doc["scenes"];
    for (size_t i = 0; i < scenes.size(); ++i) {
        if (scenes[i].IsString()) s.scenes.push_back(scenes[i].AsString());
    }
    return s;
}

}  // namespace

int NameToLayer(std::string_view name) {
    const Settings& s = Loaded();
    for (size_t i = 0; i < s.layers.size(); ++i) {
        // Unnamed slots are empty strings, so without the first test an empty name would match one
        // of them.
        if (!s.layers[i].empty() && s.layers[i] == name) return static_cast<int>(i);
    }
    return -1;
}

std::string LayerToName(int layer) {
    // Checked before the cast, which would turn a negative number into a huge index.
    if (layer < 0 || layer >= 32) return {};
    return Loaded().layers[static_cast<size_t>(layer)];
}

// Refers into the cache, so the first query after Reload or a root change rewrites the list behind
// it.
const std::vector<std::string>& BuildScenes() { return Loaded().scenes; }

// Only marks the cache stale; the asset is read at the next query.
void Reload() { Storage().loaded = false; }

const std::string& LoadError() { return Loaded().error; }

}  // namespace engine::ProjectSettings

namespace engine::LayerMask {
int GetMask(std::initializer_list<std::string_view> layerNames) {
    int mask = 0;
    for (auto name : layerNames) {
        int layer = ProjectSettings::NameToLayer(name);
        // Unknown names add no bit. With the built-in names, "Water" and "UI" give 16 + 32 = 48.
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}
}  // namespace engine::LayerMask
