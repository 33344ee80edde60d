#pragma once
// One follower of a toolkit flock: each frame it works out its flocking velocity
// from its lead and hands it to the IFlockableAgent that moves it.
#include "crowd/flock/flock_interfaces.h"
#include "crowd/flock/flock_steering.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/vector.h"

namespace ZBGameplay {

class FlockLead;

class FlockAgent : public engine::Component {
public:
    FlockAgent();
    ~FlockAgent() override;

    void RegisterFlockableAgent(IFlockableAgent* agent);
    void SetCanMove(bool canMove) { m_canMove = canMove; }
    void SetFollowMode(FollowMode mode) { m_followMode = mode; }
    // Leaves the old lead's list, then joins the new one's.
    void SetFlockLead(FlockLead* lead);
    void RemoveFlockLead() { SetFlockLead(nullptr); }
    FlockLead* flockLead() const;
    bool canMove() const { return m_canMove; }
    float personalSpaceWeighting() const { return m_personalSpaceWeighting; }
    engine::Vector3 lastKnownVelocity() const { return m_lastKnownVelocity; }

    engine::Vector3 CalculateFlockVelocity();

    static void DescribeFields(engine::FieldTable<FlockAgent>& t);

    float m_minPersonalSpaceWeighting = 0.8f;
    float m_maxPersonalSpaceWeighting = 1.25f;
    bool m_canMove = true;
    FollowMode m_followMode = FollowMode::NORMAL;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    IFlockableAgent* flockable() const;

    float m_personalSpaceWeighting = 1.0f;
    engine::Handle<FlockLead> m_flockLead;
    engine::Vector3 m_lastKnownVelocity;
    IFlockableAgent* m_flockableAgent = nullptr;
    engine::Handle<engine::Component> m_flockableComponent;
    bool m_flockableIsComponent = false;
};

}  // namespace ZBGameplay
