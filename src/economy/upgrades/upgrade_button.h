#pragma once
// One button of the upgrade panel: shows an upgrade's name, level, value and the
// cost of its next level, is pressable only while the bank can pay, and buys one
// level with money when pressed. Its look follows its state through the UIAnimator
// on the same object: "UpgradeButton-Default" (affordable), "-Disabled" (too dear),
// "-Maxed" (at the level cap), "-Shake" (the group's nudge), "-Pressed" (a purchase).
//
// A hint arrow shows while the upgrade is affordable and either was never bought or
// has come up affordable the hint threshold's number of times since the last
// purchase. The counters live in stored values per upgrade.
//
// A purchase is saved at once, so a crash right after it neither loses the level nor
// gives the money back.
#include <cstdint>
#include <string>

#include "flow/events/subscription.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/publisher/ui_animator.h"
#include "platform/tasks/timed_task.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace ZBGameplay {

class UpgradeButton : public engine::Component {
public:
    enum class CostType : int32_t { MONEY = 0 };

    static constexpr const char* ANIM_UPGRADEBUTTON_DEFAULT = "UpgradeButton-Default";
    static constexpr const char* ANIM_UPGRADEBUTTON_RV = "UpgradeButton-RV";
    static constexpr const char* ANIM_UPGRADEBUTTON_DISABLED = "UpgradeButton-Disabled";
    static constexpr const char* ANIM_UPGRADEBUTTON_MAXED = "UpgradeButton-Maxed";
    static constexpr const char* ANIM_UPGRADEBUTTON_SHAKE = "UpgradeButton-Shake";
    static constexpr const char* ANIM_UPGRADEBUTTON_PRESSED = "UpgradeButton-Pressed";
    static constexpr float VFX_PRESS_SPAWN_TIME = 1.0f;
    static constexpr const char* OFFER_PREFIX = "upgrade_";

    static constexpr const char* AFFORD_COUNT_KEY = "upgrade_afford_cost";
    static constexpr const char* UNAFFORD_COUNT_KEY = "upgrade_unafford_cost";
    static constexpr const char* PURCHASED_KEY = "upgrade_purchased";

    static void DescribeFields(engine::FieldTable<UpgradeButton>& t);

    // The click handler (bound to the child button in the template).
    void OnPressed();
    // The wave position in the group and the wave's timing; starts the wave.
    void SetWaveAnimParams(int index, float waveButtonDelay, float waveDelay);
    void UpdateUI();

    int64_t upgradeCost() const { return m_upgradeCost; }
    engine::Button* button() const { return m_button.get(); }
    const std::string& currentAnimation() const;

    std::string m_levelFormat = "Level {0}";
    engine::Handle<engine::Text> m_costText;
    engine::Handle<engine::Text> m_nameText;
    std::string m_upgradeType;
    engine::Handle<engine::Text> m_levelText;
    engine::Handle<engine::Text> m_valueText;
    engine::Handle<engine::GameObject> m_FTUEUpgradeArrow;
    engine::Handle<engine::GameObject> m_uiBlocker;
    std::string m_onPressVFX;  // template path of the purchase effect, empty for none
    CostType m_costType = CostType::MONEY;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Buy();
    void PlayState(const char* state, engine::UIAnimator::Callback onFinished = {});
    void PlayStateForAffordability();
    void ShowPressEffect();
    engine::TimedTask Wave(float firstDelay, float waveDelay);
    void OnMoneyValueChanged(int64_t);
    bool CanAffordNext() const;

    int64_t m_upgradeCost = 0;
    engine::Handle<engine::UIAnimator> m_animator;
    engine::Handle<engine::Button> m_button;
    bool m_started = false;
    int m_index = 0;
    engine::TaskHandle m_waveTask;
    SubscriptionSet m_events;
};

}  // namespace ZBGameplay
