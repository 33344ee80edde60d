#pragma once
// One levelled upgrade as the designers describe it: what each level costs, what it
// is worth, where it stops, and how its value wears off. Loaded from an asset such
// as "Upgrades/speed".
//
// Cost of level n (whole money):
//   manual table  truncate(table[min(n, last)])     levels past the table repeat the last
//   exponential   truncate(increase^n * initial)    single precision
//   quadratic     truncate(increase * n*n + initial) single precision
//   linear        initial + n * round(increase)     halves to even: 2.5 steps by 2
// Value of level n: the same shapes in single precision (initial * increase^n,
// initial + increase * n*n, initial + increase * n, or the table), minus `decay` once
// per level (per table index for a table), then limited to `maxValue` when that is
// above 0. An internal cap freezes the value at its level while levels keep rising;
// an ordinary cap stops purchases there.
//
// Conversions that would leave the 64-bit range saturate instead of wrapping.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/field_table.h"

namespace ZBGameplay {

struct UpgradeCost {
    bool exponential = false;
    bool quadratic = false;  // ignored when exponential is set
    int64_t initialValue = 0;
    float increaseValue = 0.0f;  // the step, or the growth factor when exponential
    int gamesPlayedThisBootBeforeAdsOffered = 0;
    int attemptsWhilstAvailableBeforeUpgradeHint = 0;
    int freeUpgradeAfterUpgradingChance = 0;  // percent
    bool forceUpgradeOnHint = false;
    std::vector<float> manualEntry;  // replaces the rule when not empty

    static void DescribeFields(engine::FieldTable<UpgradeCost>& t);
};

struct UpgradeValue {
    bool exponential = false;
    bool quadratic = false;
    float initialValue = 0.0f;
    float increaseValue = 0.0f;
    float maxValue = 0.0f;  // a ceiling only when above 0
    float decay = 0.0f;     // taken off once per level
    std::vector<float> manualEntry;

    static void DescribeFields(engine::FieldTable<UpgradeValue>& t);
};

struct UpgradeLevelCap {
    bool isCapped = false;
    bool cappedInternal = false;  // freezes the value, does not stop purchases
    int maxLevel = 0;

    static void DescribeFields(engine::FieldTable<UpgradeLevelCap>& t);
};

struct UpgradeDecayData {
    float minValue = 0.0f;
    float maxValue = 0.0f;
    bool enabled = false;
    float decay = 0.0f;  // added to the stored decay at each decay step

    static void DescribeFields(engine::FieldTable<UpgradeDecayData>& t);
};

class UpgradeData {
public:
    std::string m_costFormat = "${0}";
    std::string m_costNumberFormat = "#,##0";
    std::string m_valueFormat = "{0}s";
    std::string m_valueNumberFormat = "#,##0";
    std::string m_name = "override me";
    UpgradeCost m_cost;
    UpgradeValue m_value;
    UpgradeLevelCap m_levelCap;
    std::optional<UpgradeDecayData> m_decayData;  // absent: no decay
    bool m_freeUpgradeAfterUpgrading = false;
    int m_order = -1;

    static void DescribeFields(engine::FieldTable<UpgradeData>& t);

    // The asset at resourcePath; nullptr (logged, naming file and field) when it is
    // missing or malformed.
    static std::shared_ptr<UpgradeData> Load(const std::string& resourcePath);

    int64_t GetCost(int level) const;
    // capped: apply an internal level cap.
    float GetValue(int level, bool capped) const;
    std::string GetFormattedCost(int level) const;
    // Written from the value without cap and without decay.
    std::string GetFormattedValue(int level) const;
    bool IsAtLevelCap(int level) const;

    // Out of line: inlined, GCC 12 wrongly reports the optional as read uninitialised.
    bool CanDecay() const;
    float GetDecayMin() const;
    float GetDecayMax() const;
    float GetDecayValue() const;

    const std::string& GetName() const { return m_name; }
    int GetOrder() const { return m_order; }
    const UpgradeCost& GetUpgradeCostObject() const { return m_cost; }
    const UpgradeValue& GetUpgradeValueObject() const { return m_value; }
    const UpgradeLevelCap& GetUpgradeLevelCapObject() const { return m_levelCap; }
    const std::optional<UpgradeDecayData>& GetDecaySettings() const { return m_decayData; }
    bool GetFreeUpgradeAfterUpgrading() const { return m_freeUpgradeAfterUpgrading; }

    void SetUpgradeCostObject(UpgradeCost cost) { m_cost = std::move(cost); }
    void SetUpgradeValueObject(UpgradeValue value) { m_value = std::move(value); }
    void SetUpgradeLevelCapObject(UpgradeLevelCap cap) { m_levelCap = cap; }
    void SetDecaySettings(std::optional<UpgradeDecayData> decay) { m_decayData = decay; }
    void SetFreeUpgradeAfterUpgrading(bool free) { m_freeUpgradeAfterUpgrading = free; }
    void SetOrder(int order) { m_order = order; }
};

}  // namespace ZBGameplay
