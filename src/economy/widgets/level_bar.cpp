/*
 * Fills an image with the shop-progress resource divided by a level target. Awake subscribes and
 * runs Configure, which runs again on each level load to play the idle animation, read the target
 * afresh and set the fill without easing. Later resource changes move only m_currentValue, and
 * Update brings m_followValue after it frame by frame.
 */
#include "economy/widgets/level_bar.h"

#include "economy/resources/resources_manager.h"
#include "flow/gameplay_events.h"
#include "flow/round_control.h"
#include "platform/core/game_object.h"

namespace {
// A missing manager or an unregistered resource counts as 0; the registration check comes first,
// so GetResource is asked only for a registered name.
int64_t GameBank() {
    ZBGameplay::ResourcesManager* resources = ZBGameplay::ResourcesManager::Instance();
    if (!resources || !resources->IsRegistered(RoundControl::RESOURCE_SHOP_PROGRESS)) return 0;
    return resources->GetResource(RoundControl::RESOURCE_SHOP_PROGRESS);
}
int64_t LevelTarget() {
    const RoundControl* round = RoundControl::Find();
    return round ? round->LevelTargetValue() : 0;
}
}  // namespace

void LevelBar::DescribeFields(engine::FieldTable<LevelBar>& t) {
    t.Field("m_leveltText", &LevelBar::m_leveltText)
        .Field("m_progressImg", &LevelBar::m_progressImg)
        .Field("m_uiAnimator", &LevelBar::m_uiAnimator);
}

void LevelBar::Awake() {
    m_events += GameplayEvents::Leveloaded.Connect(BasicDelegate::Bind<&LevelBar::Configure>(this));
    m_events += ZBGameplay::ResourcesManager::ResourceValueChanged.Connect(
        ZBGameplay::StringLongDelegate::Bind<&LevelBar::OnResourceValueChanged>(this));
    Configure();
}

void LevelBar::OnDestroy() { m_events.reset(); }

void LevelBar::Configure() {
    if (engine::UIAnimator* animator = m_uiAnimator.get()) animator->PlayAnimation(LEVEL_BAR_IDLE_ANIM);
    if (engine::Text* text = m_leveltText.get()) text->SetText("Level " + std::to_string(2));
    m_target = LevelTarget();
    SetValue(GameBank(), false);
}

void LevelBar::SetValue(int64_t newValue, bool animate) {
    m_currentValue = newValue;
    if (!animate) m_followValue = newValue;
    WriteFill();
}

void LevelBar::OnResourceValueChanged(const std::string& resource, int64_t newValue) {
    // The event names the resource that changed, and changes to others are dropped here.
    if (resource != RoundControl::RESOURCE_SHOP_PROGRESS) return;
    SetValue(newValue, true);
    engine::UIAnimator* animator = m_uiAnimator.get();
    // The comparison is strict: with a target of 100, a value of 100 plays nothing and 101 plays
    // the level-up animation.
    if (LevelTarget() < newValue && animator && animator->enabled() && animator->gameObject().activeInHierarchy()) {
        animator->PlayAnimation(LEVEL_BAR_LEVEL_UP_ANIM);
    }
}

void LevelBar::Update() {
    if (m_followValue == m_currentValue) return;
    const int64_t gap = m_currentValue - m_followValue;
    // Within 3 units gap / 4 truncates to 0 and the bar would stall short of its value, so the
    // rest goes one unit per frame. From 0 to 10 it passes 2, 4, 5, 6, 7, 8 and 9.
    if (gap > 3 || gap < -3) {
        m_followValue += gap / 4;
    } else {
        m_followValue += gap > 0 ? 1 : -1;
    }
    WriteFill();
}

void LevelBar::WriteFill() {
    engine::Image* image = m_progressImg.get();
    if (!image) return;
    // No target yet (nothing assigns one) leaves the bar empty rather than dividing by zero.
    image->SetFillAmount(m_target != 0 ? static_cast<float>(m_followValue) / static_cast<float>(m_target) : 0.0f);
}
