// Animator controllers from JSON assets and from code: what they hold, and how a
// faulty description is reported (file and field).
#include "platform/anim/animator_controller.h"

#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/anim/animator_controller_builder.h"
#include "platform/core/asset_builder.h"
#include "platform/core/component_registry.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "support/invariants.h"
#include "support/world_fixture.h"

using engine::AnimatorController;

namespace {

// Ends in a slash, because the faulty-file test appends its relative file names directly.
const std::string kDir = std::string(AISLEMOB_TEST_DATA_DIR) + "/anim/";

// Points the resource root at the test data, so that paths such as "Animators/Truck" resolve to
// small assets made for these tests. The root, the controller cache and the log echo are shared by
// the whole process, so TearDown has to put each of them back for the tests that run afterwards.
class AnimatorControllerTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Many tests here provoke errors. Only the echo is turned off; the errors are still
        // collected in Log::Errors(), which some tests count.
        engine::Log::SetEcho(false);
        // The templates name their components by text, so the Animator has to be registered under
        // this name before one can be instantiated.
        engine::ComponentRegistry::Get().Register<engine::Animator>("Animator");
        engine::Resources::SetRoot(kDir);
        // Controllers are cached and shared between loads. After the root changes, the same path
        // can mean another file, so entries from the earlier root must go.
        AnimatorController::ClearCache();
    }
    void TearDown() override {
        // The world is taken down first, while the root and the cache are still those its
        // animators were made with.
        WorldFixture::TearDown();
        engine::Resources::SetRoot(AISLEMOB_SOURCE_ASSET_DIR);
        AnimatorController::ClearCache();
        engine::Log::SetEcho(true);
    }
};

// Checks that each fragment occurs somewhere in the text, in any order. Every missing one is
// reported, so a single run shows all that a message lacks.
void ExpectContains(const std::string& text, const std::vector<std::string>& fragments) {
    for (const auto& f : fragments)
        EXPECT_NE(text.find(f), std::string::npos) << "missing \"" << f << "\" in: " << text;
}

// Reads back one asset that uses most of the format. The size assertions stop the test before an
// index could run past the end of a vector.
TEST_F(AnimatorControllerTest, AssetHoldsParametersLayersStatesAndTransitions) {
    std::string error;
    auto c = AnimatorController::Load("Animators/Truck", &error);
    ASSERT_NE(c, nullptr) << error;
    EXPECT_EQ(c->name(), "Truck");

    const auto& p = c->parameters();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].type, engine::AnimatorParameterType::Bool);
    EXPECT_TRUE(p[0].defaultBool);
    EXPECT_EQ(p[1].defaultInt, 3);
    EXPECT_FLOAT_EQ(p[2].defaultFloat, 0.5f);
    EXPECT_EQ(p[3].type, engine::AnimatorParameterType::Trigger);

    ASSERT_EQ(c->layers().size(), 2u);
    const auto& base = c->layers()[0];
    // The default state is held as an index into the layer's states, not as a name, so it is
    // looked up before the comparison.
    EXPECT_EQ(base.states[static_cast<size_t>(base.defaultState)].name, "Idle");
    const auto& drive = base.states[0];
    ASSERT_EQ(drive.clips.size(), 1u);
    EXPECT_EQ(drive.clips[0].name, "drive_in");
    EXPECT_FLOAT_EQ(drive.length, 2.0f);
    EXPECT_FALSE(drive.loop);
    EXPECT_TRUE(base.states[3].clips.empty()) << "a state without a length has no clip";
    // This state's transition has an exit time, a fixed duration and a start offset, while the
    // transition of state 1 below has no exit time. Together they show that the flag follows the
    // description of each transition.
    const auto& pulse = base.states[2];
    EXPECT_FLOAT_EQ(pulse.speed, 2.0f);
    ASSERT_EQ(pulse.transitions.size(), 1u);
    EXPECT_TRUE(pulse.transitions[0].hasExitTime);
    EXPECT_TRUE(pulse.transitions[0].fixedDuration);
    EXPECT_FLOAT_EQ(pulse.transitions[0].offset, 0.25f);
    EXPECT_FALSE(base.states[1].transitions[0].hasExitTime);
    ASSERT_EQ(base.anyState.size(), 1u);
    EXPECT_EQ(base.anyState[0].conditions[0].mode, engine::AnimatorConditionMode::Greater);
    EXPECT_EQ(c->layers()[1].name, "Lights");

    // Compares the pointers, not the contents: a second load of the same path must return the very
    // same controller.
    EXPECT_EQ(AnimatorController::Load("Animators/Truck", &error), c) << "one asset is built once and shared";
}

// Takes the loaded asset through a triggered cross-fade and then an any-state transition, to show
// that the data read from the file drives an Animator.
TEST_F(AnimatorControllerTest, AssetRunsOnAnAnimator) {
    auto* a = Make("Truck")->AddComponent<engine::Animator>();
    ASSERT_TRUE(a->SetControllerPath("Animators/Truck"));
    EXPECT_EQ(a->GetCurrentStateName(0), "Idle");
    a->SetTrigger("Pulse");
    // The trigger starts the cross-fade in this update. Idle is still the current state, so the
    // target shows up as the next state.
    a->Update(0.1f);
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Pulse2"));
    a->SetInteger("Load", 6);
    a->Update(0.5f);  // the pulse takes over; any-state transitions wait for the cross-fade
    EXPECT_EQ(a->GetCurrentStateName(0), "Pulse2");
    // The previous update ended the cross-fade, so this is the first one that may try the
    // any-state transition on Load. It switches within the same update.
    a->Update(0.1f);
    EXPECT_EQ(a->GetCurrentStateName(0), "Drive");
}

// One faulty asset and the pieces of text its error must contain. The file is relative to the test
// data: with its extension where LoadFile reads it, without it where it names a template.
struct FileCase {
    const char* file;
    std::vector<std::string> fragments;
};

TEST_F(AnimatorControllerTest, FaultyFilesNameTheFileAndTheField) {
    const FileCase cases[] = {
        {"Animators/Malformed.json", {"Animators/Malformed.json", "line 1"}},
        {"Animators/UnknownState.json",
         {"Animators/UnknownState.json", "field 'layers[0].states[0].transitions[0].to'", "unknown state 'Run'"}},
        {"Animators/WrongType.json",
         {"Animators/WrongType.json", "field 'layers[0].states[0].length'", "expected a number, got a string"}},
        {"Animators/Nowhere.json", {"missing animator controller file", "Animators/Nowhere.json"}},
    };
    for (const auto& c : cases) {
        std::string error;
        // LoadFile takes a full path with the extension, whereas Load takes a path below the
        // resource root without one.
        EXPECT_EQ(AnimatorController::LoadFile(kDir + c.file, &error), nullptr) << c.file;
        ExpectContains(error, c.fragments);
    }
}

// A faulty description given as text, with a label that identifies the case when a check fails.
struct TextCase {
    const char* label;
    const char* text;
    std::vector<std::string> fragments;
};

// Each text is well-formed JSON with one fault in its meaning, and the expected field path leads
// to the exact element, counted from 0. In the transition that always fires, state B is the second
// one, so the path has states[1]. Misspelt names are refused rather than skipped: "lenght" would
// otherwise leave a state silently without its length.
TEST_F(AnimatorControllerTest, FaultyDescriptionsAreRejectedWithTheirField) {
    const TextCase cases[] = {
        {"unknown parameter",
         R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "Nope"}]}]}]}]})",
         {"field 'layers[0].states[0].transitions[0].conditions[0].parameter'", "unknown parameter 'Nope'"}},
        {"mode for another type",
         R"({"parameters": [{"name": "On", "type": "Bool"}],
             "layers": [{"states": [{"name": "A", "transitions": [{"to": "A",
                 "conditions": [{"parameter": "On", "mode": "Greater", "threshold": 1}]}]}]}]})",
         {"conditions[0].mode'", "'Greater' does not apply to Bool parameter 'On'"}},
        {"trigger tested as false",
         R"({"parameters": [{"name": "T", "type": "Trigger"}],
             "layers": [{"states": [{"name": "A", "transitions": [{"to": "A",
                 "conditions": [{"parameter": "T", "mode": "IfNot"}]}]}]}]})",
         {"'IfNot' does not apply to Trigger parameter 'T'"}},
        {"transition that always fires",
         R"({"layers": [{"states": [{"name": "A"}, {"name": "B", "transitions": [{"to": "A"}]}]}]})",
         {"field 'layers[0].states[1].transitions[0]'", "needs a condition or an exit time"}},
        {"duplicate state",
         R"({"layers": [{"states": [{"name": "Idle"}, {"name": "Idle"}]}]})",
         {"field 'layers[0].states[1].name'", "duplicate state 'Idle'"}},
        {"unknown default state",
         R"({"layers": [{"defaultState": "Run", "states": [{"name": "Idle"}]}]})",
         {"field 'layers[0].defaultState'", "unknown state 'Run'"}},
        {"number default for a bool",
         R"({"parameters": [{"name": "On", "type": "Bool", "default": 1}], "layers": [{"states": [{"name": "A"}]}]})",
         {"field 'parameters[0].default'", "expected a boolean"}},
        {"fraction default for an int",
         R"({"parameters": [{"name": "N", "type": "Int", "default": 1.5}], "layers": [{"states": [{"name": "A"}]}]})",
         {"field 'parameters[0].default'", "expected an integer"}},
        {"unknown parameter type",
         R"({"parameters": [{"name": "V", "type": "Vector"}], "layers": [{"states": [{"name": "A"}]}]})",
         {"field 'parameters[0].type'", "unknown value \"Vector\""}},
        {"misspelt field",
         R"({"layers": [{"states": [{"name": "A", "lenght": 1}]}]})",
         {"field 'layers[0].states[0].lenght'", "unknown field"}},
        {"negative length",
         R"({"layers": [{"states": [{"name": "A", "length": -1}]}]})",
         {"field 'layers[0].states[0].length'", "0 or more"}},
        {"clip without a length",
         R"({"layers": [{"states": [{"name": "A", "clip": "a_clip"}]}]})",
         {"field 'layers[0].states[0].clip'", "has no length"}},
        {"self transition flag on a state transition",
         R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "A", "exitTime": 1, "canTransitionToSelf": true}]}]}]})",
         {"canTransitionToSelf'", "only any-state transitions"}},
        {"no layers", R"({"parameters": []})", {"field 'layers'", "at least one layer"}},
        {"layer without states",
         R"({"layers": [{"name": "Base"}]})",
         {"field 'layers[0].states'", "at least one state"}},
        {"not an object", R"([1, 2])", {"expected an object, got an array"}},
    };
    for (const auto& c : cases) {
        std::string error;
        // The second argument stands in for the file name in messages, so no file is needed.
        EXPECT_EQ(AnimatorController::Parse(c.text, "inline.json", &error), nullptr) << c.label;
        ExpectContains(error, c.fragments);
        // rfind with position 0 can only match at the start, so this requires the message to begin
        // with the file name.
        EXPECT_EQ(error.rfind("inline.json", 0), 0u) << c.label << ": " << error;
    }
}

// A builder fault gives a null controller and a message naming the controller. It goes to the
// caller's error string if there is one, and to the log otherwise.
TEST_F(AnimatorControllerTest, BuilderReportsItsMistakesLikeAnAsset) {
    testing_support::ExpectLoggedErrors();
    std::string error;
    // The source state does not exist, so there is no state whose field path could be given. The
    // message names the missing state instead.
    EXPECT_EQ(engine::AnimatorControllerBuilder("Door")
                  .State("Closed", 1.0f)
                  .Transition("Open", "Closed")
                  .ExitTime(1)
                  .Build(&error),
              nullptr);
    ExpectContains(error, {"Door", "transition from unknown state 'Open'"});

    // Here the source exists and only the target is wrong, so the message has the same field path
    // that an asset with this fault would get.
    EXPECT_EQ(engine::AnimatorControllerBuilder("Door")
                  .State("Closed", 1.0f)
                  .Transition("Closed", "Ajar")
                  .ExitTime(1)
                  .Build(&error),
              nullptr);
    ExpectContains(error, {"Door", "field 'layers[0].states[0].transitions[0].to'", "unknown state 'Ajar'"});

    // A controller without any state is refused as well. The count of one below also shows that
    // the two earlier faults, which had an error string, were not logged.
    EXPECT_EQ(engine::AnimatorControllerBuilder("Door").Build(), nullptr);
    ASSERT_EQ(engine::Log::Errors().size(), 1u) << "without an error string the fault is logged";
}

// ---- the Animator's controller field ------------------------------------------------

TEST_F(AnimatorControllerTest, TemplateFieldLoadsAndSharesTheController) {
    // Two instances of one template are needed here to show that they share one controller instead
    // of each building its own.
    std::string error;
    engine::GameObject* first = engine::AssetBuilder::InstantiateTemplate(*world, "Prefabs/TruckModel", nullptr, error);
    ASSERT_NE(first, nullptr) << error;
    engine::GameObject* second =
        engine::AssetBuilder::InstantiateTemplate(*world, "Prefabs/TruckModel", nullptr, error);
    ASSERT_NE(second, nullptr) << error;
    auto* a = first->GetComponent<engine::Animator>();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->controller(), nullptr);
    EXPECT_EQ(a->controller(), second->GetComponent<engine::Animator>()->controller());
    EXPECT_EQ(a->controllerPath(), "Animators/Truck");
    // Speed 2, unscaled time and keeping the state all differ from how a newly added Animator
    // behaves, so these values must have come from the template.
    EXPECT_FLOAT_EQ(a->speed(), 2.0f);
    EXPECT_EQ(a->updateMode(), engine::AnimatorUpdateMode::UnscaledTime);
    EXPECT_TRUE(a->keepStateOnDisable());
    EXPECT_EQ(a->GetCurrentStateName(0), "Idle");
    // Nothing has set this parameter, so true is the default from the controller: loading the
    // field also sets up the parameters.
    EXPECT_TRUE(a->GetBool("Open"));
}

// The fault lies one asset below the template. The message has to lead from the template through
// its component and field to the controller file, and where that file exists, on to the field
// inside it.
TEST_F(AnimatorControllerTest, BrokenControllerFailsTheTemplateNamingBothFiles) {
    const FileCase cases[] = {
        {"Prefabs/BrokenTruck",
         {"Prefabs/BrokenTruck.json", "component 'Animator'", "field 'm_controller'", "Animators/UnknownState.json",
          "field 'layers[0].states[0].transitions[0].to'"}},
        {"Prefabs/MissingController",
         {"Prefabs/MissingController.json", "field 'm_controller'", "missing animator controller file",
          "Animators/Nowhere"}},
    };
    for (const auto& c : cases) {
        // Counted before and right after the failed call, with no frame in between. A template
        // that fails halfway must not leave a partly built object in the world.
        const size_t objectsBefore = world->objectCount();
        std::string error;
        EXPECT_EQ(engine::AssetBuilder::InstantiateTemplate(*world, c.file, nullptr, error), nullptr) << c.file;
        ExpectContains(error, c.fragments);
        EXPECT_EQ(world->objectCount(), objectsBefore);
    }
}

// Setting a path from code has no error string to fill, so the result is false, the controller
// stays null and the fault is logged once. The game object's name in the message tells which of
// many animators has the wrong path.
TEST_F(AnimatorControllerTest, SetControllerPathLogsTheObjectAndFile) {
    testing_support::ExpectLoggedErrors();
    auto* a = Make("Gate")->AddComponent<engine::Animator>();
    EXPECT_FALSE(a->SetControllerPath("Animators/WrongType"));
    EXPECT_EQ(a->controller(), nullptr);
    ASSERT_EQ(engine::Log::Errors().size(), 1u);
    ExpectContains(engine::Log::Errors()[0], {"[Gate]", "Animators/WrongType", "layers[0].states[0].length"});
}

}  // namespace
