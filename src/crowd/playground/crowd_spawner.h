#pragma once
// Places the development scene's crowd: the leader template at this object and
// ConfigParams.initialCrowdSize crowd pawns on rings behind it, then hands the
// leader to the flock manager.
#include <string>

#include "platform/core/component.h"
#include "platform/core/field_table.h"

class FlockAgentPawn;

class CrowdSpawner : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<CrowdSpawner>& t);

    std::string m_leaderTemplate = "Prefabs/Crowd/LeaderPawn";
    std::string m_pawnTemplate = "Prefabs/Crowd/CrowdPawn";
    float m_ringSpacing = 1.2f;  // world units between rings and between pawns on a ring
    int m_crowdSizeOverride = -1;  // >= 0 replaces the configured crowd size

    FlockAgentPawn* leader() const;

protected:
    void Start() override;

private:
    engine::Handle<engine::Component> m_leader;
};
