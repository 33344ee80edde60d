/*
 * Holds a flock's parameters and follower list and answers the queries its agents make while
 * steering. Distances are measured on the horizontal plane and mostly compared squared, to spare
 * square roots. Followers are held by handle, so a destroyed one reads as null and the queries
 * skip it. The lead's velocity and transform come from the registered IFlockLead, with fallbacks
 * when there is none.
 */
#include "crowd/flock/flock_lead.h"

#include <algorithm>
#include <limits>

#include "crowd/flock/flock_agent.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace ZBGameplay {

namespace {
engine::Vector3 HorizontalOffset(engine::Vector3 from, engine::Vector3 to) {
    engine::Vector3 d = to - from;
    d.y = 0.0f;
    return d;
}
}  // namespace

FlockLead::FlockLead() = default;
FlockLead::~FlockLead() = default;

void FlockLead::DescribeFields(engine::FieldTable<FlockLead>& t) {
    t.Field("m_repulsiveRange", &FlockLead::m_repulsiveRange)
        .Field("m_minAttractionRange", &FlockLead::m_minAttractionRange)
        .Field("m_maxAttractionRange", &FlockLead::m_maxAttractionRange)
        .Field("m_repulsionWeighting", &FlockLead::m_repulsionWeighting)
        .Field("m_velocityMatchWeighting", &FlockLead::m_velocityMatchWeighting)
        .Field("m_attractionWeighting", &FlockLead::m_attractionWeighting)
        .Field("m_maxVelocity", &FlockLead::m_maxVelocity);
}

void FlockLead::RegisterFlockable(IFlockLead* lead) {
    m_flockLead = lead;
    auto* component = dynamic_cast<engine::Component*>(lead);
    m_flockLeadComponent = component;
    // Separates a lead that was never a component from one that has been destroyed; in both cases
    // the handle is empty, but only the second makes flockLead() return null.
    m_flockLeadIsComponent = component != nullptr;
}

IFlockLead* FlockLead::flockLead() const {
    if (m_flockLeadIsComponent && !m_flockLeadComponent) return nullptr;
    return m_flockLead;
}

int FlockLead::RegisterFlockAgent(FlockAgent* agent) {
    // Duplicates are not filtered, so callers check IsListed or remove the agent first. A null
    // agent is ignored and the unchanged count returned.
    if (agent) m_flockAgentPawns.emplace_back(agent);
    return SizeOfFlock();
}

bool FlockLead::IsListed(const FlockAgent* agent) const {
    return std::any_of(m_flockAgentPawns.begin(), m_flockAgentPawns.end(),
                       [agent](const engine::Handle<FlockAgent>& h) { return h.get() == agent; });
}

void FlockLead::RemoveAgent(FlockAgent* agent) {
    auto it = std::find_if(m_flockAgentPawns.begin(), m_flockAgentPawns.end(),
                           [agent](const engine::Handle<FlockAgent>& h) { return h.get() == agent; });
    if (it != m_flockAgentPawns.end()) m_flockAgentPawns.erase(it);
}

engine::Vector3 FlockLead::CumulativeRepulsiveForce(const FlockAgent* fromAgent) const {
    engine::Vector3 sum;
    if (!fromAgent) return sum;
    const engine::Vector3 from = fromAgent->transform().position();
    // The reach is ten times m_repulsiveRange, the distance at which the push has faded to 0.1.
    // With a range of 1.5, an agent 3 units away pushes with 0.5, and beyond 15 units (225
    // squared) it no longer counts.
    const float reach2 = 100.0f * m_repulsiveRange * m_repulsiveRange;
    for (const auto& h : m_flockAgentPawns) {
        const FlockAgent* other = h.get();
        if (!other || other == fromAgent) continue;
        engine::Vector3 d = HorizontalOffset(from, other->transform().position());
        float d2 = d.sqrMagnitude();
        // An agent on the same spot has no direction to push along.
        if (d2 < reach2 && d2 > 1e-10f) sum -= d.normalized() * RepulsiveForce(std::sqrt(d2));
    }
    return sum;
}

FlockAgent* FlockLead::GetClosestAgent(const FlockAgent* fromTarget) const {
    // Infinity as the limit and a null predicate admit the whole list, leaving distance as the
    // only test.
    return GetClosestAgentThatCanDoSomething(fromTarget, nullptr, std::numeric_limits<float>::infinity());
}

FlockAgent* FlockLead::GetClosestAgentThatCanDoSomething(const FlockAgent* fromAgent, const CanAgentDoSomething& canDo,
                                                         float radius) const {
    if (!fromAgent) return nullptr;
    const engine::Vector3 from = fromAgent->transform().position();
    FlockAgent* best = nullptr;
    float bestD2 = radius;
    for (const auto& h : m_flockAgentPawns) {
        FlockAgent* other = h.get();
        if (!other || other == fromAgent) continue;
        float d2 = HorizontalOffset(from, other->transform().position()).sqrMagnitude();
        // The distance test comes first, so canDo runs only for agents nearer than the best so
        // far. The comparison is strict, so of two equally near agents the earlier one in the list
        // wins.
        if (d2 < bestD2 && (!canDo || canDo(other))) {
            best = other;
            bestD2 = d2;
        }
    }
    return best;
}

engine::Vector3 FlockLead::GetCentrePosition() const {
    // This object's own position counts as one member, so the divisor is at least 1 even with no
    // followers. With the lead at x = 0 and agents at 3 and 6, the centre is 9 / 3 = 3.
    engine::Vector3 sum = transform().position();
    int count = 0;
    for (const auto& h : m_flockAgentPawns) {
        if (const FlockAgent* a = h.get()) {
            sum += a->transform().position();
            ++count;
        }
    }
    return sum / static_cast<float>(count + 1);
}

engine::Vector3 FlockLead::GetLeadVelocity() const {
    IFlockLead* lead = flockLead();
    return lead ? lead->GetVelocity() : engine::Vector3::zero();
}

engine::Transform& FlockLead::GetLeadTransform() const {
    IFlockLead* lead = flockLead();
    return lead ? lead->GetTransform() : transform();
}

}  // namespace ZBGameplay
