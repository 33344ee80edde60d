#pragma once
// The game's global tuning values, read from the "ConfigParams" asset. Readers copy
// what they need when they start; nothing changes the values at run time.
//
// Every value comes from the asset: a field the asset leaves out reads as zero or false.
#include "flow/config/generic_config.h"
#include "platform/core/field_table.h"
#include "platform/core/vector.h"

class ConfigParams : public ZBGameplay::GenericConfig<ConfigParams> {
public:
    // No crowd grows past this many pawns (the tuned size, --crowd, pawns added in play):
    // every pawn is a ragdoll of several bodies, and past it a start takes minutes and
    // gigabytes.
    static constexpr int kMaxCrowdSize = 20000;
    // A round lasts at most a day of game time.
    static constexpr float kMaxSessionSeconds = 86400.0f;

    // Player Movement
    float m_movementSpeed = 0.0f;  // simple player controller: acceleration, world units/s²
    float m_rotationSpeed = 0.0f;  // simple player controller: turn rate, per second

    // Follower
    int m_testSpawnCount = 0;              // followers per test spawn
    float m_testSpawnDelay = 0.0f;         // seconds between them
    float m_followerMovementSpeed = 0.0f;  // world units/s
    float m_followerRotationSpeed = 0.0f;  // per second

    // Game Config
    int m_initialSpawnCount = 0;                // followers at the start of a round
    float m_initialSpawnDelay = 0.0f;           // seconds between them
    float charactersMovementSpeed = 0.0f;       // crowd's first top speed, world units/s
    float cursorMovementSpeed = 0.0f;           // leader cursor, world units/s
    int initialCrowdSize = 0;                   // crowd pawns placed at the start point
    int controlPerformanceMemoryThreshold = 0;  // MB of device memory below which the low-cost control mode is used
    float deliveryFlightDuration = 0.0f;        // milliseconds from pawn to truck bin
    float minDistOfPawnBeforeThrow = 0.0f;      // world units to the truck entry point
    float camZoomPerCrowdSizeIncrease = 0.0f;   // field-of-view degrees per added pawn
    float m_camZoomOutDuration = 0.0f;          // seconds
    float m_maxFOV = 0.0f;                      // degrees; no widening starts at or above it
    float objectValueMultiplier = 0.0f;         // factor on every item's value
    bool m_loopGame = false;                    // whether rounds end by time
    float m_sessionLength = 0.0f;               // seconds per round

    float m_upgradeAreaMaxScale = 0.0f;       // factor the upgrade area grows to
    float m_upgradeAreaTweenDuration = 0.0f;  // seconds per half of the grow-and-shrink

    // Cash Pile Spawner
    int m_pileHeight = 0;                     // minimum stacks per pile
    float m_stackSpawnDelay = 0.0f;           // seconds between stacks
    float m_stackOffset = 0.0f;               // world units of height per stack
    float m_stackShakeStrength = 0.0f;        // factor
    engine::Vector2 m_spawnOrientationRange;  // (min, max) yaw of a stack, degrees

    // Coin Coversion
    int m_coinsPerStack = 0;             // coins per landed item
    float m_incrementalFlyDelay = 0.0f;  // seconds added per coin at take-off

    static void DescribeFields(engine::FieldTable<ConfigParams>& t);
};

extern template class ZBGameplay::GenericConfig<ConfigParams>;
