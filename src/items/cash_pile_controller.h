#pragma once
// A tower of cash stacks that builds itself up a second after the level starts and
// stays frozen (kinematic) until a shopper touches one of its stacks; then every stack
// built so far falls under physics.
//
// Editor fields: "m_stackTemplate" (template path; a rigid body on the stack or a
// child, authored kinematic), "m_localMaxHeight" (this pile's least number of stacks).
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/tasks/timed_task.h"

namespace engine {
class Rigidbody;
}

class CashPileController : public engine::Component {
public:
    static constexpr float BUILD_DELAY = 1.0f;

    static void DescribeFields(engine::FieldTable<CashPileController>& t);

    void SetPileAsDynamic();
    int pileHeight() const { return m_pileHeight; }
    size_t stackCount() const { return m_spawnedStacks.size(); }
    engine::Rigidbody* stack(size_t index) const;

    std::string m_stackTemplate;
    int m_localMaxHeight = 0;

protected:
    void Awake() override;
    void Start() override;

private:
    engine::TimedTask BuildPile();

    int m_pileHeight = 0;
    float m_stackSpawnDelay = 0.0f;
    std::vector<engine::Handle<engine::Rigidbody>> m_spawnedStacks;
};
