#include "economy/bank/base_bank.h"

#include <limits>

#include "economy/bank/local_bank.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/publisher/orvane.h"
#include "util/math/saturating.h"

namespace ZBGameplay {

namespace {

// Analytics numbers are 32-bit; larger amounts are reported at the limit rather than wrapped.
int ClampToInt(int64_t v) { return ClampToInt32(v); }

}  // namespace

BaseBank* BaseBank::Instance() {
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    if (auto* registered = static_cast<BaseBank*>(world->GetRegistered(typeid(BaseBank)))) return registered;
    BaseBank* bank = world->FindObjectOfType<BaseBank>(true);
    // The base is abstract: with no bank anywhere, the stored-value bank is the one to make.
    if (!bank)
        bank = world->CreateGameObject("LocalBank", &world->scenes().PersistentScene())->AddComponent<LocalBank>();
    // Awake registers it, unless awakening is suspended or its object is inactive.
    if (!world->GetRegistered(typeid(BaseBank))) bank->RegisterSingleton();
    return static_cast<BaseBank*>(world->GetRegistered(typeid(BaseBank)));
}

void BaseBank::Init() {
    // The balance and the stage's earnings must outlive stages and reloads of Main.
    world().scenes().DontDestroyOnLoad(gameObject());
    const int64_t balance = Money();
    SendMoneyValueChanged(balance);
    // Until the first round starts, earnings count from start-up rather than from
    // zero, which would count the whole balance as earned.
    m_moneyAtStartOfStage = balance;
    m_newBankValue = balance;
    m_events += GameplayEvents::GameStarted.Connect(BasicDelegate::Bind<&BaseBank::OnGameStarted>(this));
    m_events += MoneyValueChanged.Connect(LongDelegate::Bind<&BaseBank::OnMoneyValueChanged>(this));
}

void BaseBank::OnDestroy() { m_events.reset(); }

void BaseBank::OnGameStarted() {
    m_moneyAtStartOfStage = Money();
    m_newBankValue = m_moneyAtStartOfStage;
}

void BaseBank::OnMoneyValueChanged(int64_t newValue) { m_newBankValue = newValue; }

void BaseBank::SendBankAnalyticsEvent(const std::string& eventType, int64_t money, int64_t total,
                                      const std::optional<std::string>& context,
                                      const std::optional<std::string>& rewardType) {
    engine::ProgressManager& progress = engine::Orvane::GameCore().ProgressManager();
    engine::OrvaneAnalytics& analytics = engine::Orvane::Analytics();
    const int level = progress.GetCurrentLevel();
    const int stage = progress.GetCurrentStage();
    const std::string contextText = context.value_or("");
    const std::string rewardText = rewardType.value_or("");
    const std::string id = eventType + contextText + rewardText + std::to_string(level) + "/" + std::to_string(stage);

    engine::GenericEvent* event = nullptr;
    int accumulated = 0;
    if (id == m_lastBankEventId) {
        // The open event may have been sent meanwhile (the analytics were closed);
        // then this record starts a new one instead of being lost.
        event = analytics.GetOrJoinEventWithKey(m_bankEventKey);
        if (event) {
            event->SetEventName(eventType);
            accumulated = m_totalBankEventMoney;
        }
    } else if (!m_lastBankEventId.empty()) {
        analytics.CloseEventWithKey(m_bankEventKey);
    }
    if (!event) {
        m_bankEventKey = analytics.AddEventWithKey(engine::GenericEvent(eventType));
        event = analytics.GetOrJoinEventWithKey(m_bankEventKey);
    }
    m_lastBankEventId = id;
    m_totalBankEventMoney = ClampToInt(static_cast<int64_t>(accumulated) + ClampToInt(money));
    if (!event) return;
    event->SetIntParam(0, level);
    event->SetIntParam(1, stage);
    event->SetIntParam(2, m_totalBankEventMoney);
    event->SetIntParam(3, ClampToInt(total));
    if (!contextText.empty()) event->SetStringParam(0, contextText);
    if (!rewardText.empty()) event->SetStringParam(1, rewardText);
}

}  // namespace ZBGameplay
