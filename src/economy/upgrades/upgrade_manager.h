#pragma once
// The registry of levelled upgrades. The game registers its upgrades by name once,
// then calls Configure; levels are stored values and survive restarts. Buying a level
// (Upgrade) raises UpgradeUpgraded; the caller has already taken the money.
//
// Offline earnings: when an earnings upgrade is registered, the time the app spent
// paused (or closed) is measured at Configure and on every resume; more than a minute
// away offers the earnings pop-up, for at most two hours. The pop-up lives with the
// upgrade buttons and connects itself through SetOfflineEarningsPopUp.
//
// An upgrade name that was never registered is a caller's fault: it is logged and
// the call does nothing (reads give 0).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "economy/upgrades/upgrade_data.h"
#include "flow/gameplay_events.h"
#include "platform/core/singleton_component.h"

namespace ZBGameplay {

class UpgradeManager : public engine::SingletonComponent<UpgradeManager> {
public:
    static constexpr int MIN_TIME_AWAY = 60;    // seconds
    static constexpr int MAX_TIME_AWAY = 7200;  // seconds
    static constexpr int MAX_CHANCE_FREE_UPGRADE = 100;
    static constexpr const char* ITEM_UNLOCKED_EVENT = "item_unlocked";
    static constexpr const char* UPGRADE_LEVEL_KEY = "upgrade_manager_upgrade";
    static constexpr const char* UPGRADE_DECAY_KEY = "upgrade_decay";
    static constexpr const char* WHILE_AWAY_TIME_STAMP_KEY = "while_away_time_stamp";
    static constexpr const char* OFFLINE_EARNINGS_POPUP = "Prefabs/Popups/OfflineEarningsPopUp";

    static inline constinit MulticastEvent<StringDelegate> UpgradeUpgraded;
    static inline constinit MulticastEvent<BasicDelegate> Configured;

    // How the manager reaches the offline-earnings pop-up.
    struct OfflineEarningsPopUp {
        std::function<bool()> isShowing;
        // Shows the pop-up from OFFLINE_EARNINGS_POPUP and configures it.
        std::function<void(int seconds, float value)> show;
    };
    static void SetOfflineEarningsPopUp(OfflineEarningsPopUp popUp);
    // Unix time in whole seconds; tests replace it, an empty function restores the clock.
    static void SetClock(std::function<int64_t()> unixSeconds);
    static int64_t Now();

    void Register(const std::string& name, std::shared_ptr<UpgradeData> upgradeData, int defaultLevel = 0);
    void RegisterOfflineEarnings(const std::string& name, std::shared_ptr<UpgradeData> upgradeData,
                                 int defaultLevel = 0);
    void Configure();
    void EnableOfflineEarnings(bool enabled) { m_hasOfflineEarnings = enabled; }
    void ResetOfflineTime();
    bool IsRegistered(std::string_view upgradeName) const { return m_upgradeIndex.contains(std::string(upgradeName)); }
    bool IsConfigured() const { return m_initialised; }
    // The registered names in registration order.
    std::vector<std::string> Names() const;
    bool HasOfflineEarnings() const { return m_hasOfflineEarnings; }

    // level -1 means the upgrade's current level.
    int GetLevel(const std::string& upgradeName) const;
    int64_t GetCost(const std::string& upgradeName, int level = -1) const;
    // With the internal level cap and the stored decay applied.
    float GetValue(const std::string& upgradeName, int level = -1) const;
    std::string GetCostFormatted(const std::string& upgradeName, int level = -1) const;
    // Without cap and decay.
    std::string GetValueFormatted(const std::string& upgradeName, int level = -1) const;
    std::string GetName(const std::string& upgradeName) const;
    int GetOrder(const std::string& upgradeName) const;
    std::shared_ptr<UpgradeData> GetUpgradeData(const std::string& upgradeName) const;
    bool IsAtLevelCap(const std::string& upgradeName) const;

    // Raises the level by one (no money or cap check: the caller's job).
    void Upgrade(const std::string& upgradeName, bool videoReward = false);
    // Lowers the value by one decay step, while it stays above the decay minimum.
    void TryDecay(const std::string& upgradeName);

    int GetAttemptsWhilstAvailableBeforeUpgradeHint(const std::string& upgradeName) const;
    bool GetForceUpdateOnHint(const std::string& upgradeName) const;
    int GetFreeUpgradeAfterUpgradingChance(const std::string& upgradeName) const;
    bool GetFreeUpgradeAfterUpgrading(const std::string& upgradeName) const;
    int GetGamesPlayedThisBootForVideoReward(const std::string& upgradeName) const;

    void SetUpgradeHintActive(const std::string& upgradeName, bool active);
    bool AreAllHintsActive() const;

    const std::string& GetLastUpgradeType() const { return m_lastUpgrade; }
    void LastUpgradePurchasedForVideo(const std::string& type);

    void OnApplicationPause(bool paused) override;
    // Quitting is going away too: the stamp is written so the next start pays from now.
    void OnApplicationQuit() override;

private:
    // The registry index, or -1 (logged, naming the operation) when not registered.
    int IndexOf(const std::string& upgradeName, const char* operation) const;
    int LevelOrCurrent(int index, int level) const {
        return level < 0 ? m_upgradeLevel[static_cast<size_t>(index)] : level;
    }
    void CheckOfflineEarnings();

    std::unordered_map<std::string, int> m_upgradeIndex;
    std::vector<int> m_upgradeLevel;
    std::vector<std::shared_ptr<UpgradeData>> m_upgradeData;
    int m_nUpgrades = 0;
    std::vector<bool> m_hintsActive;
    std::string m_offlineEarningsKey;
    bool m_initialised = false;
    float m_minTimeAway = 0.0f;
    float m_maxTimeAway = 0.0f;
    bool m_hasOfflineEarnings = false;
    std::string m_lastUpgrade;
};

}  // namespace ZBGameplay
