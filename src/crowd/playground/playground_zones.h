/*
 * Each component implements a pawn-facing interface by returning its own fields, which
 * DescribeFields registers by name. The getters read the fields on every call, so a changed value
 * shows at the next read.
 */
#pragma once
// Stand-ins for the level's jump ramps and fans in the development scene; they give
// the crowd pawns the same readings the level props do.
#include "crowd/pawn/pawn_zone_sources.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"

// A component and a source at once, so a pawn can use it through PawnJumpZoneSource without
// knowing this type.
class PlaygroundJumpZone : public engine::Component, public PawnJumpZoneSource {
public:
    static void DescribeFields(engine::FieldTable<PlaygroundJumpZone>& t) {
        t.Field("m_requiredPush", &PlaygroundJumpZone::m_requiredPush)
            .Field("m_verticalForce", &PlaygroundJumpZone::m_verticalForce)
            .Field("m_durationOfHorizontalMotion", &PlaygroundJumpZone::m_durationOfHorizontalMotion);
    }
    float RequiredPush() const override { return m_requiredPush; }
    float VerticalForce() const override { return m_verticalForce; }
    float DurationOfHorizontalMotion() const override { return m_durationOfHorizontalMotion; }

    float m_requiredPush = 0.4f;
    float m_verticalForce = 20.0f;
    float m_durationOfHorizontalMotion = 0.6f;
};

class PlaygroundFanArea : public engine::Component, public PawnWindSource {
public:
    static void DescribeFields(engine::FieldTable<PlaygroundFanArea>& t) {
        t.Field("m_windSpeed", &PlaygroundFanArea::m_windSpeed);
    }
    engine::Vector3 WindSpeed() const override { return m_windSpeed; }

    // Direction and strength in one vector; RagDoll::ApplyWindForce would turn a length of 2 into
    // a force of 60 on each body.
    engine::Vector3 m_windSpeed;
};
