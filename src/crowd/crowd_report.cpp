/*
 * Measures the crowd from the flock manager's pawn list and writes the figures into the run
 * report. The contributor callback looks the manager up when a report is made, so the section
 * reflects the crowd at that moment and is left out when there is no manager.
 */
#include "crowd/crowd_report.h"

#include <algorithm>

#include "crowd/flock/flock_manager.h"
#include "crowd/pawn/flock_agent_pawn.h"

CrowdReport CrowdReport::Measure(const FlockManager& manager) {
    CrowdReport r;
    r.size = manager.SizeOfFlock();
    r.fallsTotal = manager.fallsTotal();
    const FlockAgentPawn* leader = manager.GetPlayerPawn();
    if (leader) {
        r.hasLeader = true;
        r.leader = leader->GetPosition();
    }
    int followers = 0;
    double sum = 0.0;
    for (const auto& h : manager.pawns()) {
        const FlockAgentPawn* p = h.get();
        if (!p) continue;
        // Counted before the leader check, so a fallen leader, or a crowd without one, still shows
        // up in fallenNow.
        if (p->agentState() == AgentState::DEAD) ++r.fallenNow;
        if (!leader || p == leader) continue;
        engine::Vector3 d = p->GetPosition() - r.leader;
        d.y = 0.0f;
        const double distance = d.magnitude();
        sum += distance;
        r.maxDistanceToLeader = std::max(r.maxDistanceToLeader, distance);
        ++followers;
    }
    // Followers 3 and 5 units away give a mean of 4 and a maximum of 5; with no followers the mean
    // stays 0 instead of dividing by zero.
    r.meanDistanceToLeader = followers ? sum / followers : 0.0;
    return r;
}

void CrowdReport::Write(engine::ReportWriter& writer) const {
    writer.Set("size", size);
    if (hasLeader) {
        writer.Set("leader", std::vector<double>{leader.x, leader.y, leader.z});
    }
    writer.Set("mean_distance_to_leader", meanDistanceToLeader);
    writer.Set("max_distance_to_leader", maxDistanceToLeader);
    writer.Set("fallen_now", fallenNow);
    writer.Set("falls_total", fallsTotal);
}

void RegisterCrowdReport() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::RunReport::AddContributor([](engine::ReportWriter& writer) {
        const FlockManager* manager = FlockManager::Find();
        if (!manager) return;
        CrowdReport::Measure(*manager).Write(writer.Object("crowd"));
    });
}
