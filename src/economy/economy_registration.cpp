/*
 * Enters the economy's component types in the component registry under string names, then exposes
 * the methods that can be called by name. Registering a type and exposing its methods are separate
 * steps, and each type is registered before its methods are added. The two timer widgets share a
 * template, which gives them the same set of callable operations.
 */
#include "economy/economy_registration.h"

#include "economy/bank/local_bank.h"
#include "economy/bank/mivra_bank.h"
#include "economy/experience/experience.h"
#include "economy/experience/experience_manager.h"
#include "economy/resources/resources_manager.h"
#include "economy/score/score_manager.h"
#include "economy/timer/supermarket_timer_widget.h"
#include "economy/timer/time_actions.h"
#include "economy/timer/timer_widget.h"
#include "economy/upgrades/in_game_rv_offered_analytics_button.h"
#include "economy/upgrades/offline_earnings_pop_up.h"
#include "economy/upgrades/upgrade_button.h"
#include "economy/upgrades/upgrade_button_group.h"
#include "economy/upgrades/upgrade_collider.h"
#include "economy/upgrades/upgrade_handler.h"
#include "economy/upgrades/upgrade_manager.h"
#include "economy/upgrades/video_earnings_buttons.h"
#include "economy/widgets/coin_widget.h"
#include "economy/widgets/experience_widget.h"
#include "economy/widgets/level_bar.h"
#include "economy/widgets/resources_widget.h"
#include "economy/widgets/score_widget.h"
#include "platform/core/component_registry.h"

namespace {
// A timer widget and the operations its buttons and timed actions may call.
template <class Widget>
void RegisterTimerWidget(engine::ComponentRegistry& registry, const char* name) {
    // The four members are looked up when the template is instantiated, so a widget type that
    // lacks one of them fails to compile here.
    registry.Register<Widget>(name);
    registry.Method<Widget>("StartTimer", &Widget::StartTimer);
    registry.Method<Widget>("PauseTimer", &Widget::PauseTimer);
    registry.Method<Widget>("ResumeTimer", &Widget::ResumeTimer);
    registry.Method<Widget>("Reset", &Widget::Reset);
}
}  // namespace

void RegisterEconomyComponents() {
    // Held by reference, so the entries go into the shared registry and not into a copy.
    auto& registry = engine::ComponentRegistry::Get();
    // Both banks derive from BaseBank but have their own names, so the component an object carries
    // decides whether the balance is a stored value or the market's.
    registry.Register<ZBGameplay::LocalBank>("LocalBank");
    registry.Register<ZBGameplay::MivraBank>("MivraBank");
    registry.Register<ZBGameplay::ResourcesManager>("ResourcesManager");
    registry.Register<ZBGameplay::ScoreManager>("ScoreManager");
    registry.Register<ZBGameplay::Experience>("Experience");
    registry.Register<ZBGameplay::ExperienceManager>("ExperienceManager");
    registry.Register<ZBGameplay::UpgradeManager>("UpgradeManager");
    // This type sits outside ZBGameplay, yet its name looks like the others: registered names
    // leave the namespace out. Two types with the same short name would therefore need different
    // strings.
    registry.Register<UpgradeHandler>("UpgradeHandler");
    registry.Register<ZBGameplay::UpgradeButton>("UpgradeButton");
    registry.Register<ZBGameplay::UpgradeButtonGroup>("UpgradeButtonGroup");
    registry.Register<ZBGameplay::OfflineEarningsPopUp>("OfflineEarningsPopUp");
    registry.Register<ZBGameplay::InGameRVOfferedAnalyticsButton>("InGameRVOfferedAnalyticsButton");
    registry.Register<VideoEarningsButtons>("VideoEarningsButtons");
    registry.Register<UpgradeCollider>("UpgradeCollider");
    registry.Register<ZBGameplay::CoinWidget>("CoinWidget");
    registry.Register<ZBGameplay::ResourcesWidget>("ResourcesWidget");
    registry.Register<ZBGameplay::ScoreWidget>("ScoreWidget");
    registry.Register<ZBGameplay::ExperienceWidget>("ExperienceWidget");
    registry.Register<LevelBar>("LevelBar");
    // The string is independent of the C++ identifier. Renaming the method in code changes nothing
    // for callers that use the string, while changing the string breaks them.
    registry.Method<ZBGameplay::UpgradeButton>("OnPressed", &ZBGameplay::UpgradeButton::OnPressed);
    registry.Method<ZBGameplay::OfflineEarningsPopUp>("OnContinueButtonPressed",
                                                      &ZBGameplay::OfflineEarningsPopUp::OnContinueButtonPressed);
    registry.Method<ZBGameplay::OfflineEarningsPopUp>("OnDoubleButtonPressed",
                                                      &ZBGameplay::OfflineEarningsPopUp::OnDoubleButtonPressed);
    registry.Method<ZBGameplay::OfflineEarningsPopUp>("OnTripleButtonPressed",
                                                      &ZBGameplay::OfflineEarningsPopUp::OnTripleButtonPressed);
    // Both timers expose the same four method names. "StartTimer" is entered twice, and the widget
    // type given to Method tells the two entries apart.
    RegisterTimerWidget<ZBGameplay::TimerWidget>(registry, "TimerWidget");
    RegisterTimerWidget<SupermarketTimerWidget>(registry, "SupermarketTimerWidget");
    // Timed actions and buttons bound in assets turn the timer red and back.
    registry.Register<ZBGameplay::TimeActions>("TimeActions");
    registry.Method<ZBGameplay::TimeActions>("PlayRedAnim", &ZBGameplay::TimeActions::PlayRedAnim);
    registry.Method<ZBGameplay::TimeActions>("StopRedAnim", &ZBGameplay::TimeActions::StopRedAnim);
}
