#pragma once
// The player's experience level: forwards to the Experience on its own object (one
// is added when there is none), announces progress and level-ups, and, when told to,
// keeps level and experience in stored values across runs.
#include "flow/gameplay_events.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/core/singleton_component.h"

namespace ZBGameplay {

class Experience;

using LevelUpDelegate = Delegate<void(int newLevelValue)>;

class ExperienceManager : public engine::SingletonComponent<ExperienceManager> {
public:
    static constexpr const char* CURRENT_LEVEL_KEY = "current_level";
    static constexpr const char* CURRENT_XP_KEY = "current_xp";

    static inline constinit MulticastEvent<FloatDelegate> XPChanged;
    static inline constinit MulticastEvent<LevelUpDelegate> LevelUp;
    static void SendXPChangedEvent(float normalizedValue) { XPChanged.Raise(normalizedValue); }
    static void SendLevelUpEvent(int newLevel) { LevelUp.Raise(newLevel); }

    bool m_saveBetweenBoots = false;

    static void DescribeFields(engine::FieldTable<ExperienceManager>& t) {
        t.Field("m_saveBetweenBoots", &ExperienceManager::m_saveBetweenBoots);
    }

    int Level() const;
    int CurrentXP() const;
    float CurrentXPNormalized() const;
    int MaxLevel() const;
    void GiveXP(int xp);

    Experience* GetExperience() const;

protected:
    void Init() override;

private:
    engine::Handle<Experience> m_xp;
};

}  // namespace ZBGameplay
