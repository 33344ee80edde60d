// Fields an asset must give, and references to the n-th component of a type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/animation_curve.h"
#include "platform/core/asset_node.h"
#include "platform/core/field_table.h"
#include "platform/core/load_context.h"

namespace {

// Gives the table two required fields whose values can be present yet empty, a vector and a curve,
// and one optional field with a default.
struct Record {
    std::vector<int> points;
    engine::AnimationCurve curve;
    std::string name = "kept";
    static void DescribeFields(engine::FieldTable<Record>& t) {
        t.RequiredField("points", &Record::points).RequiredField("curve", &Record::curve).Field("name", &Record::name);
    }
};

// Runs the whole path from JSON text to a filled Record and returns the load context's error,
// which is empty on success. The parse error is checked on its own, so a typo in a test's JSON is
// not mistaken for a field error.
std::string Read(const std::string& json) {
    std::string parseError;
    engine::AssetNode node = engine::AssetNode::Parse(json, &parseError);
    EXPECT_TRUE(parseError.empty()) << parseError;
    engine::FieldTable<Record> table;
    Record::DescribeFields(table);
    engine::LoadContext ctx("Test.json");
    Record r;
    table.ReadObject(node, r, ctx);
    return ctx.error();
}

TEST(RequiredFieldTest, MissingNullOrEmptyRequiredFieldsFailWithTheFieldNamed) {
    struct Case {
        const char* json;
        const char* field;
        const char* message;
    };
    const Case cases[] = {
        {R"({"curve": [[0, 1]]})", "field 'points'", "missing required field"},
        {R"({"points": null, "curve": [[0, 1]]})", "field 'points'", "must be set"},
        {R"({"points": [], "curve": [[0, 1]]})", "field 'points'", "must not be empty"},
        {R"({"points": [1], "curve": {"keys": []}})", "field 'curve'", "must not be empty"},
    };
    // Each error must name the asset, the field and the reason, since all three are needed to find
    // the fault in the data. None of these inputs gives "name", and the final check shows that its
    // absence alone raises no error.
    for (const Case& c : cases) {
        const std::string error = Read(c.json);
        EXPECT_NE(error.find("Test.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << c.json << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.json << ": " << error;
    }
    EXPECT_EQ(Read(R"({"points": [1], "curve": [[0, 1]]})"), "") << "optional fields may be left out";
}

}  // namespace
