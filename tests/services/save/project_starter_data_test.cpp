/*
 * Parses starter data from JSON text through a prototype record, with no file or store involved.
 */
#include <gtest/gtest.h>

#include "services/save/project_starter_data.h"

namespace {

TEST(ProjectStarterData, FieldsAreFilledByName) {
    ProjectStarterData prototype;
    // The two tool settings take any JSON kind, here an object and an array, while the config
    // settings become typed records. The unknown key is passed over without failing the parse.
    auto data = std::dynamic_pointer_cast<ProjectStarterData>(prototype.CreateFromJSON(R"({
        "projectConfigSettings": [{"configName": ["release"], "companyName": "Maker", "generateNewKeyStore": true}],
        "desktopToolSettings": {"window": 2},
        "editorToolSettings": [1, 2],
        "unknown": 5
    })"));
    // Stops the test on a null record before the lines below dereference it.
    ASSERT_TRUE(data);
    ASSERT_EQ(data->projectConfigSettings.size(), 1u);
    EXPECT_EQ(data->projectConfigSettings[0].companyName, "Maker");
    EXPECT_EQ(data->projectConfigSettings[0].configName, std::vector<std::string>{"release"});
    EXPECT_TRUE(data->projectConfigSettings[0].generateNewKeyStore);
    EXPECT_EQ(data->desktopToolSettings["window"].Dump(), "2");
    EXPECT_TRUE(data->editorToolSettings.IsArray());
}

TEST(ProjectStarterData, TextThatIsNotAnObjectGivesNoRecord) {
    ProjectStarterData prototype;
    EXPECT_EQ(prototype.CreateFromJSON("[1]"), nullptr);
    EXPECT_EQ(prototype.CreateFromJSON("not json"), nullptr);
}

}  // namespace
