/*
 * Steers one follower of a FlockLead. Update gathers the lead's weightings, positions and
 * repulsion into a steering input, caps the resulting velocity at the lead's maximum and passes it
 * to the registered mover. Membership is kept on both sides, a handle here and a list entry in the
 * lead, so changes of lead should go through SetFlockLead.
 */
#include "crowd/flock/flock_agent.h"

#include "crowd/flock/flock_lead.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "util/math/math_helper.h"
#include "util/math/utils.h"

namespace ZBGameplay {

FlockAgent::FlockAgent() = default;
FlockAgent::~FlockAgent() = default;

void FlockAgent::DescribeFields(engine::FieldTable<FlockAgent>& t) {
    t.Field("m_minPersonalSpaceWeighting", &FlockAgent::m_minPersonalSpaceWeighting)
        .Field("m_maxPersonalSpaceWeighting", &FlockAgent::m_maxPersonalSpaceWeighting)
        .Field("m_canMove", &FlockAgent::m_canMove)
        .Field("m_followMode", &FlockAgent::m_followMode)
        .Field("m_flockLead", &FlockAgent::m_flockLead);
}

void FlockAgent::RegisterFlockableAgent(IFlockableAgent* agent) {
    m_flockableAgent = agent;
    // A mover that is also a component can be destroyed independently of this agent, so a handle
    // is kept beside the raw pointer to notice that.
    auto* component = dynamic_cast<engine::Component*>(agent);
    m_flockableComponent = component;
    m_flockableIsComponent = component != nullptr;
}

IFlockableAgent* FlockAgent::flockable() const {
    // An empty handle alone is ambiguous: the mover may be gone, or may never have been a
    // component. The flag tells the two apart, and only the first case hides the pointer.
    if (m_flockableIsComponent && !m_flockableComponent) return nullptr;
    return m_flockableAgent;
}

FlockLead* FlockAgent::flockLead() const { return m_flockLead.get(); }

void FlockAgent::SetFlockLead(FlockLead* lead) {
    // Passing the current lead again removes and re-adds the agent, which moves it to the end of
    // the list but never lists it twice.
    if (FlockLead* old = m_flockLead.get()) old->RemoveAgent(this);
    m_flockLead = lead;
    if (lead) lead->RegisterFlockAgent(this);
}

void FlockAgent::Start() {
    m_personalSpaceWeighting =
        Utils::Lerp(m_minPersonalSpaceWeighting, m_maxPersonalSpaceWeighting, world().random().Range(0.0f, 1.0f));
    // A lead set in the editor counts this agent in from its first frame.
    if (FlockLead* lead = m_flockLead.get(); lead && !lead->IsListed(this)) lead->RegisterFlockAgent(this);
}

void FlockAgent::OnDestroy() {
    if (FlockLead* lead = m_flockLead.get()) lead->RemoveAgent(this);
}

engine::Vector3 FlockAgent::CalculateFlockVelocity() {
    FlockLead* lead = m_flockLead.get();
    if (!lead) return engine::Vector3::zero();
    flock::SteeringWeights w;
    w.repulsionWeighting = lead->RepulsionWeighting();
    w.velocityMatchWeighting = lead->VelocityMatchWeighting();
    w.attractionWeighting = lead->AttractionWeighting();
    w.minAttractionRange = lead->MinAttractionRange();
    w.maxAttractionRange = lead->MaxAttractionRange();
    flock::SteeringInput in;
    in.position = transform().position();
    in.leaderPosition = lead->GetLeadTransform().position();
    in.leaderVelocity = lead->GetLeadVelocity();
    in.repulsion = lead->CumulativeRepulsiveForce(this);
    in.personalSpaceWeighting = m_personalSpaceWeighting;
    in.mode = m_followMode;
    return flock::SteeringVelocity(w, in, flock::MatchRule::Toolkit);
}

void FlockAgent::Update() {
    IFlockableAgent* mover = flockable();
    FlockLead* lead = m_flockLead.get();
    if (!m_canMove || !lead) {
        // Zero is sent each frame, since the mover might otherwise keep its last velocity.
        // m_lastKnownVelocity is left as it was.
        if (mover) mover->SetVelocity(engine::Vector3::zero());
        return;
    }
    engine::Vector3 v = MathHelper::LimitMagnitude(CalculateFlockVelocity(), lead->MaxVelocity());
    m_lastKnownVelocity = v;
    if (mover) mover->SetVelocity(v);
}

}  // namespace ZBGameplay
