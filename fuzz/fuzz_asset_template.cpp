// Object templates through the builder with every registered component type: any
// bytes either build an object or fail with a message, leaving nothing behind.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "game_registration.h"
#include "platform/core/asset_builder.h"
#include "platform/core/log.h"
#include "platform/core/project_settings.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"

namespace {

const std::string& AssetRoot() {
    static const std::string root = [] {
        const std::string dir = fuzz_support::ScratchDir("asset_template");
        // Layers by name need the shipped project settings beside the template.
        std::filesystem::copy_file(std::string(AISLEMOB_SOURCE_ASSET_DIR) + "/ProjectSettings.json",
                                   dir + "/ProjectSettings.json", std::filesystem::copy_options::overwrite_existing);
        engine::Log::SetEcho(false);
        engine::Log::SetInfoEcho(false);
        RegisterAllComponents();
        engine::Resources::SetRoot(dir);
        engine::ProjectSettings::Reload();
        return dir;
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& root = AssetRoot();
    if (!fuzz_support::WriteFile(root + "/Fuzz.json", data, size)) return 0;
    engine::Resources::ClearCache();
    engine::Log::ClearErrors();
    engine::World world(1);
    std::string error;
    const size_t before = world.objectCount();
    engine::GameObject* built = engine::AssetBuilder::InstantiateTemplate(world, "Fuzz", nullptr, error);
    if (!built && (error.empty() || world.objectCount() != before)) __builtin_trap();
    if (built) world.Step(1.0f / 60.0f);  // its components wake, start and run a frame
    return 0;
}
