/*
 * Gives each direct child with an UpgradeButton its place in the wave; the index advances only for
 * those, so other children leave no gap in the timing.
 */
#include "economy/upgrades/upgrade_button_group.h"

#include <vector>

#include "economy/upgrades/upgrade_button.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace ZBGameplay {

void UpgradeButtonGroup::Start() {
    int index = 0;
    for (int i = 0; i < transform().childCount(); ++i) {
        UpgradeButton* button = transform().GetChild(i)->gameObject().GetComponent<UpgradeButton>();
        if (button) button->SetWaveAnimParams(index++, m_waveButtonDelay, m_waveDelay);
    }
}

}  // namespace ZBGameplay
