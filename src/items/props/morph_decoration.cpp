/*
 * Hides the decorations below the manager in Awake and shows them by crowd size when the truck
 * drives off. m_morphs holds them in the order they were found, which is also the order they are
 * shown in.
 */
#include "items/props/morph_decoration.h"

#include <algorithm>

#include "flow/gameplay_events.h"
#include "flow/round_control.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"

void MorphDecoration::Start() {
    if (m_initialAnimation.empty()) return;
    if (auto* animator = GetComponent<engine::Animator>()) animator->Play(m_initialAnimation);
}

void MorphDecorationManager::Awake() {
    m_events += GameplayEvents::EndSequenceTruckStartDrivingAway.Connect(
        BasicDelegate::Bind<&MorphDecorationManager::OnTruckStartDrivingAway>(this));
    std::vector<MorphDecoration*> found;
    for (engine::Transform* child : transform().children()) child->gameObject().GetComponentsInChildren(found);
    m_morphs.assign(found.begin(), found.end());
    for (MorphDecoration* morph : found) morph->gameObject().SetActive(false);
}

void MorphDecorationManager::OnDestroy() { m_events.reset(); }

void MorphDecorationManager::OnTruckStartDrivingAway() {
    // Without a round there is no crowd to show.
    const int mob = RoundControl::Find() ? RoundControl::Find()->SizeOfMob() : 0;
    // A negative mob becomes 0 before the cast, which would otherwise make it a huge count. With 8
    // decorations, a mob of 12 shows 8 and a mob of 3 the first 3.
    const size_t shown = std::min(static_cast<size_t>(std::max(mob, 0)), m_morphs.size());
    for (size_t i = 0; i < shown; ++i) {
        if (MorphDecoration* morph = m_morphs[i].get()) morph->gameObject().SetActive(true);
    }
}
