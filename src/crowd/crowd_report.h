#pragma once
// The run report's "crowd" section: size, the leader's position, how far the crowd
// trails it (horizontal distances of the pawns other than the leader) and its falls.
#include <vector>

#include "platform/core/run_report.h"
#include "platform/core/vector.h"

class FlockManager;

struct CrowdReport {
    int size = 0;
    bool hasLeader = false;
    engine::Vector3 leader;
    double meanDistanceToLeader = 0.0;
    double maxDistanceToLeader = 0.0;
    int fallenNow = 0;
    int fallsTotal = 0;

    static CrowdReport Measure(const FlockManager& manager);
    void Write(engine::ReportWriter& writer) const;
};

// Adds the section to every run report from now on (once per process).
void RegisterCrowdReport();
