/*
 * Gives asset loading tests a component whose described fields can be filled from data. Awake
 * copies what it finds into separate members, so a test can tell a value that was in place before
 * Awake from one that came later.
 */
#pragma once
// A component with one field of each common kind, for asset loading tests.
#include <string>
#include <vector>

#include "platform/core/component_registry.h"
#include "platform/core/field_table.h"
#include "platform/core/game_object.h"

namespace testing_support {
enum class MoveMode { Slow, Fast };
}

// Must come before the code that uses MoveMode as a field, since a specialisation has to be
// declared before its first use.
template <>
struct engine::EnumNames<testing_support::MoveMode> {
    static constexpr bool defined = true;
    static constexpr std::pair<testing_support::MoveMode, const char*> values[] = {
        {testing_support::MoveMode::Slow, "Slow"}, {testing_support::MoveMode::Fast, "Fast"}};
};

namespace testing_support {

class TestMover : public engine::Component {
public:
    float m_speed = 1.0f;
    std::string m_label = "none";
    std::vector<engine::Vector3> m_points;
    MoveMode m_mode = MoveMode::Slow;
    engine::Handle<engine::GameObject> m_target;
    // What Awake saw: fields and references are in place before any code runs.
    float speedAtAwake = -1.0f;
    bool targetAtAwake = false;
    engine::Vector3 positionAtAwake;
    // Shared by the instances and not reset here, so a test has to reset it or compare with an
    // earlier count.
    static inline int s_awakeCount = 0;

    static void DescribeFields(engine::FieldTable<TestMover>& t) {
        t.Field("m_speed", &TestMover::m_speed)
            .Field("m_label", &TestMover::m_label)
            .Field("m_points", &TestMover::m_points)
            .Field("m_mode", &TestMover::m_mode)
            .Field("m_target", &TestMover::m_target);
    }

protected:
    void Awake() override {
        ++s_awakeCount;
        speedAtAwake = m_speed;
        targetAtAwake = static_cast<bool>(m_target);
        positionAtAwake = transform().position();
    }
};

inline void RegisterTestMover() { engine::ComponentRegistry::Get().Register<TestMover>("TestMover"); }

}  // namespace testing_support
