/*
 * Keeps the registered upgrades, their stored levels and decay, and the offer of earnings for time
 * spent away. A name is turned into an index by IndexOf, and that index addresses the level, data
 * and hint vectors alike, so the three must grow together. Register comes first and Configure
 * after it, because pause and quit are ignored until then. Purchases go through Upgrade, which
 * stores the level before it tells listeners. Time away is the gap between a stored time stamp and
 * Now.
 */
#include "economy/upgrades/upgrade_manager.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "platform/core/log.h"
#include "platform/publisher/orvane.h"
#include "services/facade/zembrik.h"

namespace ZBGameplay {

namespace {

// Kept outside the manager, so the pop-up and the clock can be set before a manager exists. Either
// function in the pop-up may be empty and is tested before use.
UpgradeManager::OfflineEarningsPopUp g_offlinePopUp;
std::function<int64_t()> g_clock;

}  // namespace

void UpgradeManager::SetOfflineEarningsPopUp(OfflineEarningsPopUp popUp) { g_offlinePopUp = std::move(popUp); }

void UpgradeManager::SetClock(std::function<int64_t()> unixSeconds) { g_clock = std::move(unixSeconds); }

int64_t UpgradeManager::Now() {
    if (g_clock) return g_clock();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int UpgradeManager::IndexOf(const std::string& upgradeName, const char* operation) const {
    auto it = m_upgradeIndex.find(upgradeName);
    if (it != m_upgradeIndex.end()) return it->second;
    engine::Log::Error(std::string(operation) + ": upgrade '" + upgradeName + "' is not registered");
    return -1;
}

// Both refusals come before anything is changed, so a failed call leaves the index and the vectors
// in step. The second registration of a name does not replace the first.
void UpgradeManager::Register(const std::string& name, std::shared_ptr<UpgradeData> upgradeData, int defaultLevel) {
    if (m_upgradeIndex.contains(name)) {
        engine::Log::Error("Register: upgrade '" + name + "' is already registered");
        return;
    }
    if (!upgradeData) {
        engine::Log::Error("Register: upgrade '" + name + "' has no data");
        return;
    }
    m_upgradeIndex.emplace(name, m_nUpgrades);
    // The stored level wins; defaultLevel counts only while nothing is stored under this name.
    m_upgradeLevel.push_back(Zembrik::GetInt(UPGRADE_LEVEL_KEY, defaultLevel, name));
    m_upgradeData.push_back(std::move(upgradeData));
    m_hintsActive.push_back(false);
    ++m_nUpgrades;
}

void UpgradeManager::RegisterOfflineEarnings(const std::string& name, std::shared_ptr<UpgradeData> upgradeData,
                                             int defaultLevel) {
    m_offlineEarningsKey = name;
    m_hasOfflineEarnings = true;
    m_minTimeAway = static_cast<float>(MIN_TIME_AWAY);
    m_maxTimeAway = static_cast<float>(MAX_TIME_AWAY);
    // Register may still refuse the data, with the offline settings already in place;
    // CheckOfflineEarnings therefore looks the name up again.
    Register(name, std::move(upgradeData), defaultLevel);
}

void UpgradeManager::Configure() {
    // Set before the event, so listeners to Configured already see IsConfigured as true. The
    // offline check also runs ahead of them.
    m_initialised = true;
    if (m_hasOfflineEarnings) CheckOfflineEarnings();
    Configured.Raise();
}

void UpgradeManager::ResetOfflineTime() { Zembrik::SetInt(WHILE_AWAY_TIME_STAMP_KEY, static_cast<int>(Now())); }

void UpgradeManager::OnApplicationPause(bool paused) {
    // A pause before Configure must not write the stamp: it would replace the one from the last
    // run, and the time the app was closed would be lost.
    if (!m_hasOfflineEarnings || !m_initialised) return;
    if (paused) {
        Zembrik::SetInt(WHILE_AWAY_TIME_STAMP_KEY, static_cast<int>(Now()));
    } else {
        CheckOfflineEarnings();
    }
}

void UpgradeManager::OnApplicationQuit() {
    if (!m_hasOfflineEarnings || !m_initialised) return;
    // Unless the pop-up is still waiting to pay: then the time away stays owed.
    if (g_offlinePopUp.isShowing && g_offlinePopUp.isShowing()) return;
    Zembrik::SetInt(WHILE_AWAY_TIME_STAMP_KEY, static_cast<int>(Now()));
}

std::vector<std::string> UpgradeManager::Names() const {
    // Indexes run from 0 without gaps, as each registration takes the next one and none is
    // removed, so every slot gets a name.
    std::vector<std::string> names(m_upgradeIndex.size());
    for (const auto& [name, index] : m_upgradeIndex) names[static_cast<size_t>(index)] = name;
    return names;
}

void UpgradeManager::CheckOfflineEarnings() {
    const int64_t now = Now();
    // With no stamp yet the default is now, so a first run counts as 0 seconds away.
    const int64_t stamp = Zembrik::GetInt(WHILE_AWAY_TIME_STAMP_KEY, static_cast<int>(now));
    const int64_t away = now - stamp;
    // Exactly 60 seconds away offers nothing, 61 does.
    if (static_cast<float>(away) <= m_minTimeAway) return;  // also a clock that went backwards
    // Tested here because GetValue would log an error for a name that Register refused.
    if (!m_upgradeIndex.contains(m_offlineEarningsKey)) return;
    // A resume while the pop-up is open must not show it a second time.
    if (g_offlinePopUp.isShowing && g_offlinePopUp.isShowing()) return;
    if (!g_offlinePopUp.show) {
        engine::Log::Warning("Offline earnings are due but no offline-earnings pop-up is connected");
        return;
    }
    // 10000 seconds away pay for 7200. The stamp is not moved here, so the same time stays due
    // until a pause, a quit or ResetOfflineTime writes a new one.
    const int seconds = static_cast<int>(std::min<int64_t>(away, static_cast<int64_t>(m_maxTimeAway)));
    g_offlinePopUp.show(seconds, GetValue(m_offlineEarningsKey));
}

int UpgradeManager::GetLevel(const std::string& upgradeName) const {
    const int i = IndexOf(upgradeName, "GetLevel");
    return i < 0 ? 0 : m_upgradeLevel[static_cast<size_t>(i)];
}

int64_t UpgradeManager::GetCost(const std::string& upgradeName, int level) const {
    const int i = IndexOf(upgradeName, "GetCost");
    // Any negative level, not just -1, selects the current one.
    return i < 0 ? 0 : m_upgradeData[static_cast<size_t>(i)]->GetCost(LevelOrCurrent(i, level));
}

float UpgradeManager::GetValue(const std::string& upgradeName, int level) const {
    const int i = IndexOf(upgradeName, "GetValue");
    if (i < 0) return 0.0f;
    const UpgradeData& data = *m_upgradeData[static_cast<size_t>(i)];
    const float value = data.GetValue(LevelOrCurrent(i, level), true);
    // Without enabled decay the decay range is not applied either.
    if (!data.CanDecay()) return value;
    const float decay = Zembrik::GetFloat(UPGRADE_DECAY_KEY, 0.0f, upgradeName);
    // Bounds given the wrong way round would make clamp undefined; take them as a range.
    const float low = std::min(data.GetDecayMin(), data.GetDecayMax());
    const float high = std::max(data.GetDecayMin(), data.GetDecayMax());
    // The range holds even when no decay is stored: with 8 to 20, a value of 25 gives 20, and a
    // value of 10 with 3 stored gives 8 instead of 7.
    return std::clamp(value - decay, low, high);
}

std::string UpgradeManager::GetCostFormatted(const std::string& upgradeName, int level) const {
    const int i = IndexOf(upgradeName, "GetCostFormatted");
    return i < 0 ? std::string() : m_upgradeData[static_cast<size_t>(i)]->GetFormattedCost(LevelOrCurrent(i, level));
}

std::string UpgradeManager::GetValueFormatted(const std::string& upgradeName, int level) const {
    const int i = IndexOf(upgradeName, "GetValueFormatted");
    return i < 0 ? std::string() : m_upgradeData[static_cast<size_t>(i)]->GetFormattedValue(LevelOrCurrent(i, level));
}

std::string UpgradeManager::GetName(const std::string& upgradeName) const {
    const int i = IndexOf(upgradeName, "GetName");
    return i < 0 ? std::string() : m_upgradeData[static_cast<size_t>(i)]->GetName();
}

int UpgradeManager::GetOrder(const std::string& upgradeName) const {
    const int i = IndexOf(upgradeName, "GetOrder");
    return i < 0 ? -1 : m_upgradeData[static_cast<size_t>(i)]->GetOrder();
}

// Hands out the object the manager itself uses, so a change made through it shows in the next cost
// or value read.
std::shared_ptr<UpgradeData> UpgradeManager::GetUpgradeData(const std::string& upgradeName) const {
    const int i = IndexOf(upgradeName, "GetUpgradeData");
    return i < 0 ? nullptr : m_upgradeData[static_cast<size_t>(i)];
}

bool UpgradeManager::IsAtLevelCap(const std::string& upgradeName) const {
    const int i = IndexOf(upgradeName, "IsAtLevelCap");
    return i >= 0 && m_upgradeData[static_cast<size_t>(i)]->IsAtLevelCap(m_upgradeLevel[static_cast<size_t>(i)]);
}

void UpgradeManager::Upgrade(const std::string& upgradeName, bool videoReward) {
    const int i = IndexOf(upgradeName, "Upgrade");
    if (i < 0) return;
    int& level = m_upgradeLevel[static_cast<size_t>(i)];
    // Stops at the largest int, since a signed overflow is undefined.
    if (level < std::numeric_limits<int>::max()) ++level;
    // Stored before the event, so a listener that reads the level or value gets the new one.
    Zembrik::SetInt(UPGRADE_LEVEL_KEY, level, upgradeName);
    const int newLevel = level;  // a listener may buy again
    UpgradeUpgraded.Raise(upgradeName);

    engine::OrvaneAnalytics& analytics = engine::Orvane::Analytics();
    engine::GenericEvent event(ITEM_UNLOCKED_EVENT);
    // Uses the copied level: buying "speed" from level 3 reports "speed_4", even if a listener has
    // bought another level meanwhile.
    event.SetStringParam(0, upgradeName + "_" + std::to_string(newLevel));
    event.SetStringParam(1, upgradeName);
    event.SetStringParam(2, videoReward ? "reward" : "currency");
    analytics.CloseEventWithKey(analytics.AddEventWithKey(std::move(event)));

    // Set last, so listeners still see the previous purchase here, and after a nested purchase the
    // outer name is the one kept.
    m_lastUpgrade = upgradeName;
}

void UpgradeManager::TryDecay(const std::string& upgradeName) {
    const int i = IndexOf(upgradeName, "TryDecay");
    if (i < 0) return;
    const UpgradeData& data = *m_upgradeData[static_cast<size_t>(i)];
    if (!data.CanDecay()) return;
    const float value = data.GetValue(m_upgradeLevel[static_cast<size_t>(i)], true);
    const float decay = Zembrik::GetFloat(UPGRADE_DECAY_KEY, 0.0f, upgradeName);
    // The test looks at the value before the step, so the last step may pass the minimum. With
    // value 10, minimum 6 and step 3 the stored decay goes 3, then 6, and stops; GetValue shows 7,
    // then 6. Upgrade does not reset the stored decay.
    if (data.GetDecayMin() < value - decay) {
        Zembrik::SetFloat(UPGRADE_DECAY_KEY, decay + data.GetDecayValue(), upgradeName);
        Zembrik::Save();
    }
}

int UpgradeManager::GetAttemptsWhilstAvailableBeforeUpgradeHint(const std::string& upgradeName) const {
    const int i = IndexOf(upgradeName, "GetAttemptsWhilstAvailableBeforeUpgradeHint");
    return i < 0 ? 0 : m_upgradeData[static_cast<size_t>(i)]->m_cost.attemptsWhilstAvailableBeforeUpgradeHint;
}

bool UpgradeManager::GetForceUpdateOnHint(const std::string& upgradeName) const {
    const int i = IndexOf(upgradeName, "GetForceUpdateOnHint");
    return i >= 0 && m_upgradeData[static_cast<size_t>(i)]->m_cost.forceUpgradeOnHint;
}

int UpgradeManager::GetFreeUpgradeAfterUpgradingChance(const std::string& upgradeName) const {
    const int i = IndexOf(upgradeName, "GetFreeUpgradeAfterUpgradingChance");
    if (i < 0) return 0;
    // Asset values outside 0 to 100 are pulled in: 150 counts as 100 and -5 as 0.
    return std::clamp(m_upgradeData[static_cast<size_t>(i)]->m_cost.freeUpgradeAfterUpgradingChance, 0,
                      MAX_CHANCE_FREE_UPGRADE);
}

bool UpgradeManager::GetFreeUpgradeAfterUpgrading(const std::string& upgradeName) const {
    const int i = IndexOf(upgradeName, "GetFreeUpgradeAfterUpgrading");
    return i >= 0 && m_upgradeData[static_cast<size_t>(i)]->GetFreeUpgradeAfterUpgrading();
}

int UpgradeManager::GetGamesPlayedThisBootForVideoReward(const std::string& upgradeName) const {
    const int i = IndexOf(upgradeName, "GetGamesPlayedThisBootForVideoReward");
    return i < 0 ? 0 : m_upgradeData[static_cast<size_t>(i)]->m_cost.gamesPlayedThisBootBeforeAdsOffered;
}

void UpgradeManager::SetUpgradeHintActive(const std::string& upgradeName, bool active) {
    const int i = IndexOf(upgradeName, "SetUpgradeHintActive");
    if (i >= 0) m_hintsActive[static_cast<size_t>(i)] = active;
}

// True when nothing is registered; each newly registered upgrade starts with its hint off and
// makes it false.
bool UpgradeManager::AreAllHintsActive() const {
    return std::all_of(m_hintsActive.begin(), m_hintsActive.end(), [](bool b) { return b; });
}

void UpgradeManager::LastUpgradePurchasedForVideo(const std::string& type) {
    // Clears the record only if this type was the latest purchase, so a later purchase of another
    // upgrade is kept.
    if (m_lastUpgrade == type) m_lastUpgrade.clear();
}

}  // namespace ZBGameplay
