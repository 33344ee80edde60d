#pragma once
// Menu controls of the leader's looks: the button that shows the next (or worn) look
// with "unlocked/total" and wears the next one when pressed; the pop-up that
// announces a won look and grants it when closed; and the level-complete award that
// opens that pop-up with the first look still locked.
#include <functional>

#include "collection/cosmetics/cosmetic_data.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/publisher/pop_up_base.h"
#include "platform/tasks/timed_task.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class CosmeticButton : public engine::Component {
public:
    static constexpr int MIN_NUM_UNLOCKS = 1;

    static void DescribeFields(engine::FieldTable<CosmeticButton>& t);

    engine::Handle<engine::Image> m_cosmeticIcon;
    engine::Handle<engine::Text> m_cosmeticLabel;
    engine::Handle<engine::Text> m_unlockNumDisplay;
    bool m_displayNextItem = true;

    void OnCosmticButtonPressed();
    const CosmeticData* activeCosmeticData() const { return m_activeCosmeticData; }

protected:
    void Start() override;

private:
    void UpdateVisuals();
    const CosmeticData* m_activeCosmeticData = nullptr;
};

class PopUpCosmeticUnlock : public engine::PopUpBase {
public:
    static constexpr const char* TEMPLATE_PATH = "Prefabs/Popups/PopUpCosmeticUnlock";
    static constexpr float CLOSED_DELAY = 2.0f;

    static void DescribeFields(engine::FieldTable<PopUpCosmeticUnlock>& t);

    engine::Handle<engine::Image> m_displayImage;
    engine::Handle<engine::Text> m_displayName;

    void Config(const CosmeticData* unlockData, std::function<void()> closeCallback, bool autoClose = false,
                bool awardOnClose = true);
    void OnCloseButtonPressed();

private:
    engine::TimedTask AutoClose();
    void GrantPrize();

    std::function<void()> m_closeCallback;
    bool m_autoAwardUnlock = true;
    const CosmeticData* m_unlockData = nullptr;
    bool m_granted = false;
};

// On the level-complete screen: offers the next locked look of the leader.
class LevelCompleteCosmeticAward : public engine::Component {
protected:
    void Start() override;
};
