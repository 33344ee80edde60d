/*
 * Checks that events written in JSON become calls to component methods. The fixture registers two
 * component types and three bindable methods in the shared registry, and the JSON refers to them
 * by name. Two tests instantiate the Wired template and invoke the event held by its probe, while
 * the third passes JSON straight to the field codec. An event is read first and its fixups run
 * afterwards, and errors from both stages end up in the same load context.
 */
#include "platform/core/bound_event.h"

#include <gtest/gtest.h>

#include "platform/core/asset_builder.h"
#include "platform/core/asset_node.h"
#include "platform/core/game_object.h"
#include "platform/core/load_context.h"
#include "platform/core/transform.h"
#include "support/asset_root.h"
#include "support/invariants.h"

namespace {

// The receiver of the bound calls. Its methods cover the three argument shapes: none, an integer
// and a string. Results accumulate, so a call that is lost or made twice shows up in the totals.
class BoundEventCounter : public engine::Component {
public:
    void Bump() { ++bumps; }
    void Add(int n) { total += n; }
    void Name(std::string s) { names += s; }
    int bumps = 0, total = 0;
    std::string names;
};

// Carries the event. Describing m_onPress in the field table is what lets a template fill it in.
class BoundEventProbe : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<BoundEventProbe>& t) {
        t.Field("m_onPress", &BoundEventProbe::m_onPress);
    }
    engine::BoundEvent m_onPress;
};

class BoundEventTest : public testing_support::AssetRootFixture {
protected:
    BoundEventTest() : AssetRootFixture("core") {}
    void SetUp() override {
        AssetRootFixture::SetUp();
        auto& registry = engine::ComponentRegistry::Get();
        registry.Register<BoundEventCounter>("BoundEventCounter");
        registry.Register<BoundEventProbe>("BoundEventProbe");
        // JSON can bind a method only under a name registered like this. 'Fly' is not registered
        // for the type, and BadCallsNameTheProblem expects it to be refused.
        registry.Method<BoundEventCounter>("Bump", &BoundEventCounter::Bump);
        registry.Method<BoundEventCounter>("Add", &BoundEventCounter::Add);
        registry.Method<BoundEventCounter>("Name", &BoundEventCounter::Name);
    }
    // Reads one event value and reports the load error, if any.
    std::string ReadError(const std::string& json) {
        engine::BoundEvent event;
        engine::LoadContext ctx("test.json");
        // Set by hand because no field table is at work here. Messages take the field name from
        // the context, and the tests look for it.
        ctx.field = "m_onPress";
        engine::AssetNode node = engine::AssetNode::Parse(json, nullptr);
        // Fixups run only after a successful read. The returned error covers both stages and is
        // empty if neither failed.
        if (engine::FieldCodec<engine::BoundEvent>::Read(node, event, ctx)) ctx.RunFixups();
        return ctx.error();
    }
};

TEST_F(BoundEventTest, AssetCallsReachTheirTargetsInOrderThenListeners) {
    std::string error;
    engine::GameObject* panel = engine::AssetBuilder::InstantiateTemplate(*world, "Prefabs/Wired", nullptr, error);
    ASSERT_TRUE(panel) << error;
    auto* probe = panel->GetComponent<BoundEventProbe>();
    auto* counter = panel->transform().GetChild(0)->gameObject().GetComponent<BoundEventCounter>();
    engine::GameObject& hint = panel->transform().GetChild(1)->gameObject();
    int listened = 0;
    // The counter goes up before the check, so the first call expects a total of 5 and the second
    // 10. If listeners ran ahead of the bound calls, the first check would find 0.
    probe->m_onPress.AddListener([&] {
        ++listened;
        EXPECT_EQ(counter->total, 5 * listened);  // bound calls run first
    });
    probe->m_onPress.Invoke();
    probe->m_onPress.Invoke();
    EXPECT_EQ(counter->bumps, 2);
    EXPECT_EQ(counter->total, 10);
    // Each Invoke appends "go" once, so two give "gogo". Together with 2 bumps and a total of 10,
    // this shows that every bound call ran exactly once per Invoke.
    EXPECT_EQ(counter->names, "gogo");
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_EQ(listened, 2);
}

TEST_F(BoundEventTest, AGoneTargetIsLoggedAndSkipped) {
    testing_support::ExpectLoggedErrors();
    std::string error;
    engine::GameObject* panel = engine::AssetBuilder::InstantiateTemplate(*world, "Prefabs/Wired", nullptr, error);
    ASSERT_TRUE(panel) << error;
    // Removes the counter's object at once. The hint moves up from child 1 to child 0, which is
    // why the last check reads GetChild(0).
    world->DestroyImmediate(&panel->transform().GetChild(0)->gameObject());
    // The error is expected, so echo is off just for the call. It must be switched on again for
    // the tests that follow.
    engine::Log::SetEcho(false);
    panel->GetComponent<BoundEventProbe>()->m_onPress.Invoke();
    engine::Log::SetEcho(true);
    EXPECT_FALSE(engine::Log::Errors().empty());
    EXPECT_FALSE(panel->transform().GetChild(0)->gameObject().activeSelf());  // the rest still ran
}

TEST_F(BoundEventTest, BadCallsNameTheProblem) {
    // Arguments are checked against the bound method while loading. Add takes an integer, so
    // "five" is refused, and Bump takes nothing, so even a valid 1 is refused.
    struct Case {
        const char* json;
        const char* fragment;
    } cases[] = {
        {R"({"target": {"ref": "X"}})", "expected an array"},
        {R"([{"target": {"ref": "X"}, "component": "Nope", "method": "Bump"}])", "unknown component 'Nope'"},
        {R"([{"target": {"ref": "X"}, "component": "BoundEventCounter", "method": "Fly"}])",
         "no bindable method 'Fly'"},
        {R"([{"target": {"ref": "X"}, "component": "BoundEventCounter", "method": "Add", "arg": "five"}])",
         "expected an integer"},
        {R"([{"target": {"ref": "X"}, "component": "BoundEventCounter", "method": "Bump", "arg": 1}])",
         "takes no argument"},
        {R"([{"target": {"ref": "X"}, "component": "GameObject", "method": "Destroy"}])",
         "GameObject has no bindable method"},
        {R"([{"component": "BoundEventCounter", "method": "Bump"}])", "expected a reference"},
        {R"([{"target": {"ref": "X"}, "component": "BoundEventCounter", "method": "Bump", "when": 1}])",
         "unknown key 'when'"},
        {R"([{"target": {"ref": "X"}, "component": "BoundEventCounter", "method": "Bump"}])", "no object at 'X'"},
    };
    for (const auto& c : cases) {
        std::string error = ReadError(c.json);
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.json << " gave: " << error;
        EXPECT_NE(error.find("m_onPress"), std::string::npos) << error;
    }
}

}  // namespace
