/*
 * Keeps one upgrade's button in step with the bank and the upgrade manager, and carries out the
 * purchase. Start does the first refresh and sets m_started; from then on money changes and
 * re-enabling lead to UpdateUI, which re-reads level, cost and cap and picks the hint, the
 * interactable flag and the animation. OnPressed buys at once through the cached m_upgradeCost and
 * plays the press animation a frame later, ending in another refresh. A separate endless task,
 * started by SetWaveAnimParams, shakes the button on a fixed schedule while the next level is
 * affordable.
 */
#include "economy/upgrades/upgrade_button.h"

#include <algorithm>

#include "economy/bank/base_bank.h"
#include "economy/number_format.h"
#include "economy/upgrades/upgrade_manager.h"
#include "platform/core/asset_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/publisher/orvane.h"
#include "platform/publisher/orvane_audio.h"
#include "services/facade/zembrik.h"

namespace ZBGameplay {

namespace {
// Gives currentAnimation something lasting to refer to when there is no animator, as it returns a
// reference.
const std::string kNoAnimation;
}

void UpgradeButton::DescribeFields(engine::FieldTable<UpgradeButton>& t) {
    t.Field("m_levelFormat", &UpgradeButton::m_levelFormat)
        .Field("m_costText", &UpgradeButton::m_costText)
        .Field("m_nameText", &UpgradeButton::m_nameText)
        .Field("m_upgradeType", &UpgradeButton::m_upgradeType)
        .Field("m_levelText", &UpgradeButton::m_levelText)
        .Field("m_valueText", &UpgradeButton::m_valueText)
        .Field("m_FTUEUpgradeArrow", &UpgradeButton::m_FTUEUpgradeArrow)
        .Field("m_uiBlocker", &UpgradeButton::m_uiBlocker)
        .Field("m_onPressVFX", &UpgradeButton::m_onPressVFX)
        .Field("m_costType", &UpgradeButton::m_costType);
}

void UpgradeButton::Awake() {
    m_events += BaseBank::MoneyValueChanged.Connect(LongDelegate::Bind<&UpgradeButton::OnMoneyValueChanged>(this));
    m_animator = gameObject().GetComponent<engine::UIAnimator>();
    m_button = gameObject().GetComponentInChildren<engine::Button>(true);
}

// The money delegate is bound to this object's address, so the subscription must end with it.
void UpgradeButton::OnDestroy() { m_events.reset(); }

void UpgradeButton::OnMoneyValueChanged(int64_t) {
    // Before the first tick the first tick's refresh covers it; refreshing earlier would
    // make what is shown depend on whether money moved while the screen was being built.
    if (m_started) UpdateUI();
}

void UpgradeButton::OnEnable() {
    if (m_started) UpdateUI();
}

bool UpgradeButton::CanAffordNext() const {
    BaseBank* bank = BaseBank::Instance();
    return bank && bank->CanAfford(m_upgradeCost);
}

void UpgradeButton::Start() {
    UpgradeManager* upgrades = UpgradeManager::Instance();
    if (engine::Text* name = m_nameText.get()) name->SetText(upgrades->GetName(m_upgradeType));
    m_upgradeCost = upgrades->GetCost(m_upgradeType);
    // Counted before UpdateUI below, so this appearance already weighs in the hint. With a
    // threshold of 3, an upgrade bought earlier gets its arrow at the third affordable start since
    // that purchase.
    if (CanAffordNext()) Zembrik::IncrementAndSetInt(AFFORD_COUNT_KEY, 0, m_upgradeType);
    const int order = upgrades->GetOrder(m_upgradeType);
    // A negative order leaves the button where the template put it among its siblings.
    if (order >= 0) transform().SetSiblingIndex(order);
    UpdateUI();
    // Set last: until here OnEnable and money changes skip their refresh.
    m_started = true;
}

void UpgradeButton::UpdateUI() {
    UpgradeManager* upgrades = UpgradeManager::Instance();
    // An unknown upgrade leaves texts, hint and button state as they were.
    if (!upgrades->IsRegistered(m_upgradeType)) {
        engine::Log::Error("UpgradeButton '" + gameObject().name() + "': upgrade '" + m_upgradeType +
                           "' is not registered");
        return;
    }
    const int level = upgrades->GetLevel(m_upgradeType);
    m_upgradeCost = upgrades->GetCost(m_upgradeType);
    if (engine::Text* cost = m_costText.get()) cost->SetText(upgrades->GetCostFormatted(m_upgradeType));
    if (engine::Text* value = m_valueText.get()) value->SetText(upgrades->GetValueFormatted(m_upgradeType));
    if (engine::Text* levelText = m_levelText.get()) {
        // Stored levels count from zero, so level 0 reads "Level 1". The widening keeps the
        // addition from overflowing.
        levelText->SetText(NumberFormat::Substitute(m_levelFormat, std::to_string(static_cast<int64_t>(level) + 1)));
    }
    const bool capped = upgrades->IsAtLevelCap(m_upgradeType);
    const bool affordable = CanAffordNext();

    if (engine::GameObject* arrow = m_FTUEUpgradeArrow.get()) {
        const bool purchased = Zembrik::GetBool(PURCHASED_KEY, false, m_upgradeType);
        const int threshold = upgrades->GetAttemptsWhilstAvailableBeforeUpgradeHint(m_upgradeType);
        const int affordCount = Zembrik::GetInt(AFFORD_COUNT_KEY, 0, m_upgradeType);
        // A threshold of -1 turns the repeat hint off, leaving the arrow to upgrades not yet
        // bought. At the cap there is no hint, whatever the bank holds.
        const bool hint = !capped && affordable && (!purchased || (threshold != -1 && affordCount >= threshold));
        arrow->SetActive(hint);
        // Reported before the blocker is set below, which depends on the hints of all the upgrades
        // and so on this one too.
        upgrades->SetUpgradeHintActive(m_upgradeType, hint);
        if (upgrades->GetForceUpdateOnHint(m_upgradeType)) {
            if (engine::GameObject* blocker = m_uiBlocker.get()) blocker->SetActive(upgrades->AreAllHintsActive());
        }
    }

    engine::Button* button = m_button.get();
    // The cap is settled before affordability, so a rich player still sees a maxed button that
    // cannot be pressed.
    if (capped) {
        if (button) button->SetInteractable(false);
        PlayState(ANIM_UPGRADEBUTTON_MAXED);
        return;
    }
    if (button) button->SetInteractable(affordable);
    PlayStateForAffordability();
}

void UpgradeButton::PlayStateForAffordability() {
    PlayState(CanAffordNext() ? ANIM_UPGRADEBUTTON_DEFAULT : ANIM_UPGRADEBUTTON_DISABLED);
}

void UpgradeButton::PlayState(const char* state, engine::UIAnimator::Callback onFinished) {
    engine::UIAnimator* animator = m_animator.get();
    if (!animator) {
        // Without an animator the callback runs immediately, so whatever was to follow the
        // animation still happens.
        if (onFinished) onFinished();
        return;
    }
    // Re-playing the state already shown would restart it for nothing (every coin refreshes the UI).
    if (!onFinished && animator->CurrentStateName() == state && !animator->IsPlaying()) return;
    animator->PlayAnimation(state, std::move(onFinished));
}

const std::string& UpgradeButton::currentAnimation() const {
    engine::UIAnimator* animator = m_animator.get();
    return animator ? animator->CurrentStateName() : kNoAnimation;
}

void UpgradeButton::OnPressed() {
    Buy();
    StartTask([](UpgradeButton* self) -> engine::TimedTask {
        // Buy has just refreshed the button and may have started its resting state; waiting a
        // frame lets the press animation play over that. UpdateUI brings the proper state back
        // when it finishes.
        co_await engine::NextFrame{};
        engine::Handle<UpgradeButton> alive(self);
        self->PlayState(ANIM_UPGRADEBUTTON_PRESSED, [alive] {
            if (UpgradeButton* b = alive.get()) b->UpdateUI();
        });
    }(this));
}

void UpgradeButton::Buy() {
    UpgradeManager* upgrades = UpgradeManager::Instance();
    BaseBank* bank = BaseBank::Instance();
    // The order matters: the cap is tested first, so Purchase is not attempted for an upgrade that
    // has no next level. The price is the one cached by the last refresh.
    if (upgrades->IsAtLevelCap(m_upgradeType) || !bank || !bank->Purchase(m_upgradeCost)) {
        if (engine::Button* button = m_button.get()) button->SetInteractable(false);
        return;
    }
    if (const ZBAudio::AudioSoundList* sounds = engine::Orvane::Audio().AudioSoundList()) {
        if (sounds->UpgradeButton.audioClip) {
            Zembrik::PlayOneShotSFX(&sounds->UpgradeButton, 1.0f, ZBAudio::AudioManager::CHANNEL_SFX, 1.0f);
        }
    }
    // Restarts the count towards the repeat hint, and does so before UpdateUI reads it.
    Zembrik::SetInt(AFFORD_COUNT_KEY, 0, m_upgradeType);
    ShowPressEffect();
    upgrades->Upgrade(m_upgradeType, false);
    Zembrik::SetInt(UNAFFORD_COUNT_KEY, 0, m_upgradeType);
    if (!Zembrik::GetBool(PURCHASED_KEY, false, m_upgradeType)) Zembrik::SetBool(PURCHASED_KEY, true, m_upgradeType);
    // The money taken and the level bought reach the disk together.
    Zembrik::Save();
    UpdateUI();
    if (upgrades->IsAtLevelCap(m_upgradeType)) {
        if (engine::Button* button = m_button.get()) button->SetInteractable(false);
        PlayState(ANIM_UPGRADEBUTTON_MAXED);
    } else {
        PlayStateForAffordability();
    }
}

void UpgradeButton::ShowPressEffect() {
    // An empty path means the button has no effect to show.
    if (m_onPressVFX.empty()) return;
    engine::GameObject* effect = engine::Instantiate(m_onPressVFX, &transform());
    if (!effect) return;
    effect->SetActive(true);
    engine::Handle<engine::GameObject> handle(effect);
    StartTask([](engine::Handle<engine::GameObject> target) -> engine::TimedTask {
        co_await engine::WaitForSeconds{VFX_PRESS_SPAWN_TIME};
        // The effect may have been destroyed during the wait, for instance along with its parent,
        // so it is looked up through the handle.
        if (engine::GameObject* o = target.get()) o->world().Destroy(o);
    }(handle));
}

void UpgradeButton::SetWaveAnimParams(int index, float waveButtonDelay, float waveDelay) {
    m_index = index;
    // A repeated call replaces the running wave; otherwise two loops would shake the same button.
    if (m_waveTask.valid()) StopTask(m_waveTask);
    // The index sets the offset: with 0.3 between buttons and a wave every 2.5 seconds, index 2
    // starts from 0.6 and first shakes at about 3.1 seconds, then at 5.6.
    m_waveTask = StartTask(Wave(waveButtonDelay * static_cast<float>(index), waveDelay));
}

engine::TimedTask UpgradeButton::Wave(float firstDelay, float waveDelay) {
    // Each wave is timed from the start, not from when the last wait happened to end,
    // so the buttons keep their spacing however the frames fall.
    const double start = world().time().time;
    double next = start + static_cast<double>(firstDelay);
    for (;;) {
        next += static_cast<double>(waveDelay);
        // A deadline already missed gives a wait of zero, not a negative one, and the next one is
        // still counted from the schedule.
        co_await engine::WaitForSeconds{static_cast<float>(std::max(0.0, next - world().time().time))};
        // A button that is too dear sits this wave out but keeps its place for the next.
        if (!CanAffordNext()) continue;
        engine::Handle<UpgradeButton> alive(this);
        PlayState(ANIM_UPGRADEBUTTON_SHAKE, [alive] {
            if (UpgradeButton* b = alive.get()) b->PlayState(ANIM_UPGRADEBUTTON_DEFAULT);
        });
    }
}

}  // namespace ZBGameplay
