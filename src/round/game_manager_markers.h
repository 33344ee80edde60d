#pragma once
// Marker components through which a stage's scenes hand places and objects to the
// game manager.
#include "platform/core/component.h"

// The stage's start: the leader and the crowd are placed here.
class SpawnPoint : public engine::Component {
protected:
    void Awake() override;
};

// The stage's invisible boundary colliders.
class InvisibleWalls : public engine::Component {
protected:
    void Start() override;
};

// A place for an end-of-round sequence; nothing reads it yet.
class EndSequenceSpawnPoint : public engine::Component {};

// Marks the player object.
class Player : public engine::Component {};
