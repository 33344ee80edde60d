#pragma once
// The project's starter record from the server: its build identities and the
// developer tools' settings, which are kept as the server sent them.
#include <memory>
#include <string>
#include <vector>

#include "flow/config/project_config_settings.h"
#include "platform/core/asset_node.h"
#include "services/http/server_data.h"

class ProjectStarterData : public ServerData {
public:
    std::vector<ProjectConfigSettings> projectConfigSettings;
    engine::AssetNode desktopToolSettings;
    engine::AssetNode editorToolSettings;

    static void DescribeFields(engine::FieldTable<ProjectStarterData>& t);
    std::shared_ptr<ServerData> CreateFromJSON(const std::string& json) const override;
};
