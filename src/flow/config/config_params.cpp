/*
 * Lists the game's tuning values by name for the field table and instantiates the config base
 * class for this type. The list holds names, members and some limits, but no default values.
 */
#include "flow/config/config_params.h"

// Explicit instantiation generates the template's members here. It needs their definitions visible
// through the include above, and it may appear only once in the whole program.
template class ZBGameplay::GenericConfig<ConfigParams>;

// Each string repeats its member's spelling, with the m_ prefix where the member has one and
// without it where it has none. Nothing checks this at compile time, so a renamed member needs its
// string looked at too. A new member needs its own entry here to be described to the table.
void ConfigParams::DescribeFields(engine::FieldTable<ConfigParams>& t) {
    // Where two more arguments follow the member, they are its lower and upper limits: 0 to
    // kMaxCrowdSize for the spawn counts and the initial crowd size, 0 to kMaxSessionSeconds for
    // the session length. The other entries state no limits.
    t.Field("m_movementSpeed", &ConfigParams::m_movementSpeed)
        .Field("m_rotationSpeed", &ConfigParams::m_rotationSpeed)
        .Field("m_testSpawnCount", &ConfigParams::m_testSpawnCount, 0, kMaxCrowdSize)
        .Field("m_testSpawnDelay", &ConfigParams::m_testSpawnDelay)
        .Field("m_followerMovementSpeed", &ConfigParams::m_followerMovementSpeed)
        .Field("m_followerRotationSpeed", &ConfigParams::m_followerRotationSpeed)
        .Field("m_initialSpawnCount", &ConfigParams::m_initialSpawnCount, 0, kMaxCrowdSize)
        .Field("m_initialSpawnDelay", &ConfigParams::m_initialSpawnDelay)
        .Field("charactersMovementSpeed", &ConfigParams::charactersMovementSpeed)
        .Field("cursorMovementSpeed", &ConfigParams::cursorMovementSpeed)
        .Field("initialCrowdSize", &ConfigParams::initialCrowdSize, 0, kMaxCrowdSize)
        .Field("controlPerformanceMemoryThreshold", &ConfigParams::controlPerformanceMemoryThreshold)
        .Field("deliveryFlightDuration", &ConfigParams::deliveryFlightDuration)
        .Field("minDistOfPawnBeforeThrow", &ConfigParams::minDistOfPawnBeforeThrow)
        .Field("camZoomPerCrowdSizeIncrease", &ConfigParams::camZoomPerCrowdSizeIncrease)
        .Field("m_camZoomOutDuration", &ConfigParams::m_camZoomOutDuration)
        .Field("m_maxFOV", &ConfigParams::m_maxFOV)
        .Field("objectValueMultiplier", &ConfigParams::objectValueMultiplier)
        .Field("m_loopGame", &ConfigParams::m_loopGame)
        .Field("m_sessionLength", &ConfigParams::m_sessionLength, 0.0f, kMaxSessionSeconds)
        .Field("m_upgradeAreaMaxScale", &ConfigParams::m_upgradeAreaMaxScale)
        .Field("m_upgradeAreaTweenDuration", &ConfigParams::m_upgradeAreaTweenDuration)
        .Field("m_pileHeight", &ConfigParams::m_pileHeight)
        .Field("m_stackSpawnDelay", &ConfigParams::m_stackSpawnDelay)
        .Field("m_stackOffset", &ConfigParams::m_stackOffset)
        .Field("m_stackShakeStrength", &ConfigParams::m_stackShakeStrength)
        .Field("m_spawnOrientationRange", &ConfigParams::m_spawnOrientationRange)
        .Field("m_coinsPerStack", &ConfigParams::m_coinsPerStack)
        .Field("m_incrementalFlyDelay", &ConfigParams::m_incrementalFlyDelay);
}
