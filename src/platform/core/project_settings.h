#pragma once
// Project-wide tables from the "ProjectSettings" asset: layer names, tags and the
// build list of scenes. Without the asset only the built-in layers exist.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ProjectSettings {

// -1 for a name that is not a layer.
int NameToLayer(std::string_view name);
// Empty text for a layer without a name.
std::string LayerToName(int layer);
// Resource paths of the scenes in the build, in build order ("Scenes/Main").
const std::vector<std::string>& BuildScenes();
// Re-reads the asset (after the asset root changes).
void Reload();
// An error text when the asset exists but is malformed; empty otherwise.
const std::string& LoadError();

}  // namespace engine::ProjectSettings

namespace engine::LayerMask {
int GetMask(std::initializer_list<std::string_view> layerNames);
inline constexpr int Everything = ~0;
}  // namespace engine::LayerMask
