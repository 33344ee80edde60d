#pragma once
// A project's build identity, for the project set-up tooling; the game never reads it.
// Filled from JSON by field name.
#include <string>
#include <vector>

#include "platform/core/field_table.h"

struct ProjectConfigSettings {
    std::vector<std::string> configName;
    std::string companyName;
    std::string bundleIDAndroid;
    std::string bundleIDIOS;
    std::string projectDefinitions;
    bool generateNewKeyStore = false;

    static void DescribeFields(engine::FieldTable<ProjectConfigSettings>& t) {
        t.Field("configName", &ProjectConfigSettings::configName)
            .Field("companyName", &ProjectConfigSettings::companyName)
            .Field("bundleIDAndroid", &ProjectConfigSettings::bundleIDAndroid)
            .Field("bundleIDIOS", &ProjectConfigSettings::bundleIDIOS)
            .Field("projectDefinitions", &ProjectConfigSettings::projectDefinitions)
            .Field("generateNewKeyStore", &ProjectConfigSettings::generateNewKeyStore);
    }
};
