/*
 * Maps the starter record: the project settings are decoded into typed entries, the two tool
 * settings are stored as JSON nodes.
 */
#include "services/save/project_starter_data.h"

void ProjectStarterData::DescribeFields(engine::FieldTable<ProjectStarterData>& t) {
    t.Field("projectConfigSettings", &ProjectStarterData::projectConfigSettings)
        .Custom("desktopToolSettings",
                [](ProjectStarterData& d, const engine::AssetNode& n, engine::LoadContext&) {
                    // Returning true for a node of whatever kind makes MapJSON keep it unchecked.
                    d.desktopToolSettings = n;
                    return true;
                })
        .Custom("editorToolSettings", [](ProjectStarterData& d, const engine::AssetNode& n, engine::LoadContext&) {
            d.editorToolSettings = n;
            return true;
        });
}

std::shared_ptr<ServerData> ProjectStarterData::CreateFromJSON(const std::string& json) const {
    // Naming the derived type here is what makes MapJSON use this field table.
    return MapJSON<ProjectStarterData>(json);
}
