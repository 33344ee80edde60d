#pragma once
// The toolkit's flock for objects that are not crowd pawns: the leading object's
// flocking parameters and its followers. The lead itself is moved by an IFlockLead.
// Follower crowds are small, so the queries walk the list.
#include <vector>

#include "crowd/flock/flock_interfaces.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/vector.h"

namespace ZBGameplay {

class FlockAgent;

class FlockLead : public engine::Component {
public:
    FlockLead();
    ~FlockLead() override;

    // The interface must outlive the lead, or be a component (then it is dropped once destroyed).
    void RegisterFlockable(IFlockLead* lead);
    // Appends the agent; returns the new count.
    int RegisterFlockAgent(FlockAgent* agent);
    void RemoveAgent(FlockAgent* agent);
    void ClearAgentList() { m_flockAgentPawns.clear(); }
    int SizeOfFlock() const { return static_cast<int>(m_flockAgentPawns.size()); }
    bool IsListed(const FlockAgent* agent) const;
    const std::vector<engine::Handle<FlockAgent>>& agents() const { return m_flockAgentPawns; }

    float RepulsiveForce(float distance) const { return m_repulsiveRange / distance; }
    engine::Vector3 CumulativeRepulsiveForce(const FlockAgent* fromAgent) const;
    FlockAgent* GetClosestAgent(const FlockAgent* fromTarget) const;
    // radius is compared with the squared distance.
    FlockAgent* GetClosestAgentThatCanDoSomething(const FlockAgent* fromAgent, const CanAgentDoSomething& canDo,
                                                  float radius) const;
    engine::Vector3 GetCentrePosition() const;
    engine::Vector3 GetLeadVelocity() const;
    // The lead's transform; this object's own when no lead is registered.
    engine::Transform& GetLeadTransform() const;
    IFlockLead* flockLead() const;

    float MinAttractionRange() const { return m_minAttractionRange; }
    float MaxAttractionRange() const { return m_maxAttractionRange; }
    float RepulsionWeighting() const { return m_repulsionWeighting; }
    float VelocityMatchWeighting() const { return m_velocityMatchWeighting; }
    float AttractionWeighting() const { return m_attractionWeighting; }
    float MaxVelocity() const { return m_maxVelocity; }

    static void DescribeFields(engine::FieldTable<FlockLead>& t);

    float m_repulsiveRange = 1.5f;
    float m_minAttractionRange = 2.0f;
    float m_maxAttractionRange = 8.0f;
    float m_repulsionWeighting = 2.0f;
    float m_velocityMatchWeighting = 0.5f;
    float m_attractionWeighting = 46.8f;
    float m_maxVelocity = 10.0f;

private:
    std::vector<engine::Handle<FlockAgent>> m_flockAgentPawns;
    IFlockLead* m_flockLead = nullptr;
    engine::Handle<engine::Component> m_flockLeadComponent;  // set when the lead is a component
    bool m_flockLeadIsComponent = false;
};

}  // namespace ZBGameplay
