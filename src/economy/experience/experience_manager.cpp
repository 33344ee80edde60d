/*
 * Finds or adds the Experience component on its own object, restores the saved state into it, and
 * turns each gain into events and, if wanted, stored values. The getters return 0 while there is
 * no component.
 */
#include "economy/experience/experience_manager.h"

#include "economy/experience/experience.h"
#include "platform/core/game_object.h"
#include "services/facade/zembrik.h"

namespace ZBGameplay {

void ExperienceManager::Init() {
    Experience* xp = GetComponent<Experience>();
    if (!xp) xp = gameObject().AddComponent<Experience>();
    m_xp = xp;
    // Experience's own Awake skips its zeroing once this has run, so the restored values hold
    // whichever comes first.
    if (m_saveBetweenBoots) m_xp->Init(Zembrik::GetInt(CURRENT_LEVEL_KEY, 0), Zembrik::GetInt(CURRENT_XP_KEY, 0));
}

Experience* ExperienceManager::GetExperience() const { return m_xp.get(); }

int ExperienceManager::Level() const { return m_xp ? m_xp->Level() : 0; }
int ExperienceManager::CurrentXP() const { return m_xp ? m_xp->CurrentXP() : 0; }
float ExperienceManager::CurrentXPNormalized() const { return m_xp ? m_xp->CurrentXPNormalized() : 0.0f; }
int ExperienceManager::MaxLevel() const { return m_xp ? m_xp->MaxLevel() : 0; }

void ExperienceManager::GiveXP(int xp) {
    if (!m_xp) return;
    if (m_xp->GiveXP(xp)) {
        SendLevelUpEvent(m_xp->Level());
        if (m_saveBetweenBoots) Zembrik::SetInt(CURRENT_LEVEL_KEY, m_xp->Level());
        // A level-up reports a full bar; the position within the new level goes out with the next
        // gain that does not level up.
        SendXPChangedEvent(1.0f);
    } else {
        SendXPChangedEvent(m_xp->CurrentXPNormalized());
    }
    if (m_saveBetweenBoots) Zembrik::SetInt(CURRENT_XP_KEY, m_xp->CurrentXP());
}

}  // namespace ZBGameplay
