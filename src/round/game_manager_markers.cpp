#include "round/game_manager_markers.h"

#include "round/game_manager.h"

// A stage scene opened without the main scene has no manager to tell; making one
// here would start a round with nothing set up.
void SpawnPoint::Awake() {
    if (GameManager::Exist()) GameManager::Instance()->SetInitPoint(&transform());
}

void InvisibleWalls::Start() {
    if (GameManager::Exist()) GameManager::Instance()->RegisterInvisibleWalls(this);
}
