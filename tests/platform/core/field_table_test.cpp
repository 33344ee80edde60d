// Field tables: inherited fields, custom readers and ranges land in the right members.
#include "platform/core/field_table.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/asset_node.h"
#include "platform/core/load_context.h"

namespace {

struct Padding {
    double unused[3] = {};
};
struct Named {
    std::string name;
    int count = 0;
    static void DescribeFields(engine::FieldTable<Named>& t) {
        t.Field("name", &Named::name).Field("count", &Named::count);
    }
};
// Named is the second base, so its part does not start where the whole object does:
// an inherited reader that forgot to adjust the pointer would write into Padding.
struct Derived : Padding, Named {
    float speed = 0.0f;
    int doubled = 0;
    static void DescribeFields(engine::FieldTable<Derived>& t) {
        t.Inherit<Named>()
            .Field("speed", &Derived::speed, 0.0f, 10.0f)
            .Custom("doubled", [](Derived& d, const engine::AssetNode& n, engine::LoadContext&) {
                d.doubled = static_cast<int>(2 * n.AsInt());
                return true;
            });
    }
};

bool Read(const std::string& json, Derived& out, std::string& error) {
    std::string parseError;
    const engine::AssetNode node = engine::AssetNode::Parse(json, &parseError);
    EXPECT_TRUE(parseError.empty()) << parseError;
    engine::FieldTable<Derived> table;
    Derived::DescribeFields(table);
    engine::LoadContext ctx("Test.json");
    const bool ok = table.ReadObject(node, out, ctx);
    error = ctx.error();
    return ok;
}

TEST(FieldTableTest, EveryKindOfFieldReachesItsOwnMember) {
    Derived d;
    std::string error;
    ASSERT_TRUE(Read(R"({"name": "crate", "count": 3, "speed": 2.5, "doubled": 4})", d, error)) << error;
    EXPECT_EQ(d.name, "crate");
    EXPECT_EQ(d.count, 3);
    EXPECT_EQ(d.speed, 2.5f);
    EXPECT_EQ(d.doubled, 8);
    for (double v : d.unused) EXPECT_EQ(v, 0.0) << "an inherited field was written outside its base";
}

TEST(FieldTableTest, AnUnknownOrOutOfRangeFieldIsNamed) {
    Derived d;
    std::string error;
    EXPECT_FALSE(Read(R"({"name": "x", "colour": 1})", d, error));
    EXPECT_NE(error.find("colour"), std::string::npos) << error;
    EXPECT_NE(error.find("unknown field"), std::string::npos) << error;
    EXPECT_FALSE(Read(R"({"speed": 11})", d, error));
    EXPECT_NE(error.find("speed"), std::string::npos) << error;
}

}  // namespace
