#pragma once
// The level's jump ramps and fan areas. The crowd pawns read them through the zone
// interfaces of the pawn; the development scene's stand-ins give the same readings,
// so these are those, under the names level data uses.
#include "crowd/playground/playground_zones.h"

class JumpZone : public PlaygroundJumpZone {
public:
    static void DescribeFields(engine::FieldTable<JumpZone>& t) { t.Inherit<PlaygroundJumpZone>(); }
};

class FanCollider : public PlaygroundFanArea {
public:
    static void DescribeFields(engine::FieldTable<FanCollider>& t) { t.Inherit<PlaygroundFanArea>(); }
};
