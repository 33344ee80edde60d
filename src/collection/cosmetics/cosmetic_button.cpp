/*
 * Lets the player cycle through unlocked looks and announces and grants new ones, with
 * CosmeticManager holding the lasting state. The button asks the manager again on each redraw. The
 * pop-up has to receive its look through Config before closing can grant anything, and both its
 * timed and its pressed close go through GrantPrize. The level-complete award feeds the pop-up
 * with the first locked look.
 */
#include "collection/cosmetics/cosmetic_button.h"

#include "collection/cosmetics/cosmetic_manager.h"
#include "platform/core/game_object.h"

void CosmeticButton::DescribeFields(engine::FieldTable<CosmeticButton>& t) {
    t.Field("m_cosmeticIcon", &CosmeticButton::m_cosmeticIcon)
        .Field("m_cosmeticLabel", &CosmeticButton::m_cosmeticLabel)
        .Field("m_unlockNumDisplay", &CosmeticButton::m_unlockNumDisplay)
        .Field("m_displayNextItem", &CosmeticButton::m_displayNextItem);
}

void CosmeticButton::Start() {
    CosmeticManager* manager = CosmeticManager::Instance();
    m_activeCosmeticData = manager->GetEquippedCosmetic();
    UpdateVisuals();
    // With a single unlock there is nothing to cycle to, so the button shows from the second
    // unlock on. This is decided once, at start.
    gameObject().SetActive(manager->NumberOfUnlocks() > MIN_NUM_UNLOCKS);
}

void CosmeticButton::UpdateVisuals() {
    CosmeticManager* manager = CosmeticManager::Instance();
    const CosmeticData* shown = m_displayNextItem ? manager->GetNextCosmetic() : manager->GetEquippedCosmetic();
    if (shown) {
        (shown->hasButtonImage ? shown->buttonImage : shown->displayImage).ApplyTo(m_cosmeticIcon.get());
        if (engine::Text* label = m_cosmeticLabel.get()) label->SetText(shown->localKey);
    }
    if (engine::Text* count = m_unlockNumDisplay.get()) {
        // NumberOfCosmetics is one less than the list size, so one is added back: 2 unlocked out
        // of 5 reads "2/5".
        count->SetText(std::to_string(manager->NumberOfUnlocks()) + "/" +
                       std::to_string(manager->NumberOfCosmetics() + 1));
    }
}

void CosmeticButton::OnCosmticButtonPressed() {
    CosmeticManager* manager = CosmeticManager::Instance();
    m_activeCosmeticData = manager->GetCosmeticFromClientID(manager->GetNextCosmeticID());
    if (m_activeCosmeticData) manager->EquipCosmetic(m_activeCosmeticData->clientID);
    UpdateVisuals();
}

void PopUpCosmeticUnlock::DescribeFields(engine::FieldTable<PopUpCosmeticUnlock>& t) {
    t.Inherit<engine::PopUpBase>()
        .Field("m_displayImage", &PopUpCosmeticUnlock::m_displayImage)
        .Field("m_displayName", &PopUpCosmeticUnlock::m_displayName);
}

void PopUpCosmeticUnlock::Config(const CosmeticData* unlockData, std::function<void()> closeCallback, bool autoClose,
                                 bool awardOnClose) {
    m_unlockData = unlockData;
    m_closeCallback = std::move(closeCallback);
    m_autoAwardUnlock = awardOnClose;
    if (unlockData) {
        unlockData->displayImage.ApplyTo(m_displayImage.get());
        if (engine::Text* name = m_displayName.get()) name->SetText(unlockData->localKey);
    }
    if (autoClose) StartTask(AutoClose());
}

engine::TimedTask PopUpCosmeticUnlock::AutoClose() {
    co_await engine::WaitForSeconds(CLOSED_DELAY);
    // The prize is granted before the callback runs, so the callback already finds the look
    // unlocked and worn.
    GrantPrize();
    if (m_closeCallback) m_closeCallback();
    Close();
}

void PopUpCosmeticUnlock::OnCloseButtonPressed() {
    GrantPrize();
    Close();
}

void PopUpCosmeticUnlock::GrantPrize() {
    // m_granted keeps the prize to one grant per pop-up, even if both the timer and the button get
    // here. A null look or awardOnClose set to false grants nothing.
    if (!m_autoAwardUnlock || !m_unlockData || m_granted) return;
    m_granted = true;
    CosmeticManager::Instance()->UnlockCosmeticWithClientID(m_unlockData->clientID, true);
}

void LevelCompleteCosmeticAward::Start() {
    const CosmeticData* next = CosmeticManager::Instance()->FirstLockedCosmetic();
    if (!next) return;
    if (auto* popup = engine::PopUpBase::ShowPopup<PopUpCosmeticUnlock>(PopUpCosmeticUnlock::TEMPLATE_PATH)) {
        // Config's defaults apply here: the pop-up does not close by itself, and pressing close
        // grants the look.
        popup->Config(next, {});
    }
}
