/*
 * Loads an experience table from a resource file and hands it out only when it was read
 * completely.
 */
#include "economy/experience/exp_data.h"

#include "platform/core/resources.h"

namespace ZBGameplay {

std::shared_ptr<const ExpData> ExpData::Load(const std::string& resourcePath, std::string& error) {
    // Cleared first because the check after Load reads it: text left from an earlier call would
    // count as a failure.
    error.clear();
    const engine::AssetNode node = engine::Resources::Load(resourcePath, &error);
    if (!error.empty()) return nullptr;
    if (!node.exists()) {
        error = "no experience asset '" + resourcePath + "' (" + engine::Resources::FilePath(resourcePath) + ")";
        return nullptr;
    }
    auto data = std::make_shared<ExpData>();
    engine::LoadContext ctx(engine::Resources::FilePath(resourcePath));
    if (!engine::FieldCodec<ExpData>::Read(node, *data, ctx)) {
        error = ctx.error();
        return nullptr;
    }
    return data;
}

}  // namespace ZBGameplay
