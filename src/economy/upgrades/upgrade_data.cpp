/*
 * Reads an upgrade asset into a settings object and works out what a given level costs and is
 * worth. The DescribeFields tables tie asset field names to members, and Load fills a new object
 * from the asset or returns nullptr. After that, cost and value are plain calculations over those
 * settings: a manual table wins, then the exponential rule, then the quadratic, and the linear one
 * is what remains. The current level is not kept here, so the caller passes it in. Costs are whole
 * money and saturate, while values stay single-precision floats.
 */
#include "economy/upgrades/upgrade_data.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "economy/number_format.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"

namespace ZBGameplay {

namespace {

constexpr int64_t kMaxMoney = std::numeric_limits<int64_t>::max();
constexpr int64_t kMinMoney = std::numeric_limits<int64_t>::min();

// Towards zero, saturating at the ends of the range; NaN gives 0.
int64_t TruncateToInt64(double v) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(v)) return 0;
    // The literal is exactly 2^63 as a double, one more than int64_t can hold, so the equal case
    // has to saturate too.
    if (v >= 9.2233720368547758e18) return kMaxMoney;
    if (v <= -9.2233720368547758e18) return kMinMoney;
    return static_cast<int64_t>(v);
}

// Nearest, halves to even, saturating.
int64_t RoundHalfEvenToInt64(float v) { return TruncateToInt64(std::nearbyint(static_cast<double>(v))); }

// Returns base + factor * step, pinned to the end of the range it would pass. Wrapping instead
// could turn a huge cost into a negative one.
int64_t SaturatingMultiplyAdd(int64_t base, int64_t factor, int64_t step) {
    int64_t product;
    if (__builtin_mul_overflow(factor, step, &product)) {
        // An overflowing product has no zero operand, so the two signs alone tell which end was
        // passed.
        return (factor < 0) != (step < 0) ? kMinMoney : kMaxMoney;
    }
    int64_t sum;
    // A sum overflows only when both operands have the same sign, so the sign of the product gives
    // the direction.
    if (__builtin_add_overflow(base, product, &sum)) return product < 0 ? kMinMoney : kMaxMoney;
    return sum;
}

// Needs count > 0, since count - 1 would wrap for an empty table; both callers test for that
// first. With 3 entries, level -1 gives index 0, level 2 gives 2 and level 7 also gives 2.
size_t TableIndex(int level, size_t count) {
    if (level <= 0) return 0;
    return std::min(static_cast<size_t>(level), count - 1);
}

}  // namespace

void UpgradeCost::DescribeFields(engine::FieldTable<UpgradeCost>& t) {
    t.Field("exponential", &UpgradeCost::exponential)
        .Field("quadratic", &UpgradeCost::quadratic)
        .Field("initialValue", &UpgradeCost::initialValue)
        .Field("increaseValue", &UpgradeCost::increaseValue)
        .Field("gamesPlayedThisBootBeforeAdsOffered", &UpgradeCost::gamesPlayedThisBootBeforeAdsOffered)
        .Field("attemptsWhilstAvailableBeforeUpgradeHint", &UpgradeCost::attemptsWhilstAvailableBeforeUpgradeHint)
        .Field("freeUpgradeAfterUpgradingChance", &UpgradeCost::freeUpgradeAfterUpgradingChance)
        .Field("forceUpgradeOnHint", &UpgradeCost::forceUpgradeOnHint)
        .Field("manualEntry", &UpgradeCost::manualEntry);
}

void UpgradeValue::DescribeFields(engine::FieldTable<UpgradeValue>& t) {
    t.Field("exponential", &UpgradeValue::exponential)
        .Field("quadratic", &UpgradeValue::quadratic)
        .Field("initialValue", &UpgradeValue::initialValue)
        .Field("increaseValue", &UpgradeValue::increaseValue)
        .Field("maxValue", &UpgradeValue::maxValue)
        .Field("decay", &UpgradeValue::decay)
        .Field("manualEntry", &UpgradeValue::manualEntry);
}

void UpgradeLevelCap::DescribeFields(engine::FieldTable<UpgradeLevelCap>& t) {
    t.Field("isCapped", &UpgradeLevelCap::isCapped)
        .Field("cappedInternal", &UpgradeLevelCap::cappedInternal)
        .Field("maxLevel", &UpgradeLevelCap::maxLevel);
}

void UpgradeDecayData::DescribeFields(engine::FieldTable<UpgradeDecayData>& t) {
    t.Field("minValue", &UpgradeDecayData::minValue)
        .Field("maxValue", &UpgradeDecayData::maxValue)
        .Field("enabled", &UpgradeDecayData::enabled)
        .Field("decay", &UpgradeDecayData::decay);
}

void UpgradeData::DescribeFields(engine::FieldTable<UpgradeData>& t) {
    t.Field("m_costFormat", &UpgradeData::m_costFormat)
        .Field("m_costNumberFormat", &UpgradeData::m_costNumberFormat)
        .Field("m_valueFormat", &UpgradeData::m_valueFormat)
        .Field("m_valueNumberFormat", &UpgradeData::m_valueNumberFormat)
        .Field("m_name", &UpgradeData::m_name)
        .Field("m_cost", &UpgradeData::m_cost)
        .Field("m_value", &UpgradeData::m_value)
        .Field("m_levelCap", &UpgradeData::m_levelCap)
        .Custom("m_decayData",
                [](UpgradeData& d, const engine::AssetNode& n, engine::LoadContext& ctx) {
                    // An explicit null in the asset switches decay off by clearing the optional.
                    if (n.IsNull()) {
                        d.m_decayData.reset();
                        return true;
                    }
                    // Read into a local first, so a failed read leaves m_decayData as it was.
                    UpgradeDecayData decay;
                    if (!engine::FieldCodec<UpgradeDecayData>::Read(n, decay, ctx)) return false;
                    d.m_decayData = decay;
                    return true;
                })
        .Field("m_freeUpgradeAfterUpgrading", &UpgradeData::m_freeUpgradeAfterUpgrading)
        .Field("m_order", &UpgradeData::m_order);
}

std::shared_ptr<UpgradeData> UpgradeData::Load(const std::string& resourcePath) {
    std::string error;
    const engine::AssetNode node = engine::Resources::Load(resourcePath, &error);
    if (!error.empty()) {
        engine::Log::Error(error);
        return nullptr;
    }
    if (!node.exists()) {
        engine::Log::Error("no upgrade asset '" + resourcePath + "' (" + engine::Resources::FilePath(resourcePath) +
                           ")");
        return nullptr;
    }
    auto data = std::make_shared<UpgradeData>();
    engine::LoadContext ctx(engine::Resources::FilePath(resourcePath));
    // A failed read may leave some fields filled; the half-read object is dropped here and does
    // not reach the caller.
    if (!engine::FieldCodec<UpgradeData>::Read(node, *data, ctx)) {
        engine::Log::Error(ctx.error());
        return nullptr;
    }
    return data;
}

int64_t UpgradeData::GetCost(int level) const {
    const UpgradeCost& c = m_cost;
    if (!c.manualEntry.empty()) {
        return TruncateToInt64(c.manualEntry[TableIndex(level, c.manualEntry.size())]);
    }
    const float n = static_cast<float>(level);
    if (c.exponential) {
        // With increase 1.5, initial 100 and level 2 this is 2.25 * 100 = 225; level 0 costs the
        // initial value.
        const float cost = ::powf(c.increaseValue, n) * static_cast<float>(c.initialValue);
        return TruncateToInt64(cost);
    }
    if (c.quadratic) {
        // With increase 1.5, initial 100 and level 3 this is 1.5 * 9 + 100 = 113.5, cut to 113.
        const float cost = c.increaseValue * std::trunc(n * n) + static_cast<float>(c.initialValue);
        return TruncateToInt64(cost);
    }
    // Worked in integers, so large amounts stay exact where a float would lose units above 2^24.
    // With initial 100, increase 2.5 and level 3 the step rounds to 2 and the cost is 106.
    return SaturatingMultiplyAdd(c.initialValue, level, RoundHalfEvenToInt64(c.increaseValue));
}

float UpgradeData::GetValue(int level, bool capped) const {
    const UpgradeValue& v = m_value;
    // Only an internal cap lowers the level used: with maxLevel 10, level 14 is worth what level
    // 10 is. An ordinary cap leaves the value alone and is reported by IsAtLevelCap.
    if (capped && m_levelCap.isCapped && m_levelCap.cappedInternal && level > m_levelCap.maxLevel) {
        level = m_levelCap.maxLevel;
    }
    float value;
    if (!v.manualEntry.empty()) {
        const size_t i = TableIndex(level, v.manualEntry.size());
        // Decay counts by table index, so it stops growing where the table ends: {10, 8} with
        // decay 0.5 at level 5 gives 8 - 0.5 = 7.5.
        value = v.manualEntry[i] - v.decay * static_cast<float>(i);
    } else {
        const float n = static_cast<float>(level);
        float base;
        if (v.exponential) {
            base = v.initialValue * ::powf(v.increaseValue, n);
        } else if (v.quadratic) {
            base = v.initialValue + v.increaseValue * std::trunc(n * n);
        } else {
            base = v.initialValue + v.increaseValue * n;
        }
        value = base - v.decay * n;
    }
    // The ceiling comes after the decay: initial 10, increase 5, decay 1 at level 3 gives 22,
    // which a maxValue of 20 cuts to 20. There is no floor, so a strong decay can take the value
    // below zero.
    if (v.maxValue > 0.0f && value > v.maxValue) value = v.maxValue;
    return value;
}

std::string UpgradeData::GetFormattedCost(int level) const {
    return NumberFormat::Substitute(m_costFormat, NumberFormat::Format(GetCost(level), m_costNumberFormat));
}

std::string UpgradeData::GetFormattedValue(int level) const {
    // Past an internal cap this text keeps changing although the capped value stands still. The
    // per-level decay in m_value still counts.
    return NumberFormat::Substitute(m_valueFormat, NumberFormat::Format(GetValue(level, false), m_valueNumberFormat));
}

bool UpgradeData::IsAtLevelCap(int level) const {
    return m_levelCap.isCapped && level >= m_levelCap.maxLevel && !m_levelCap.cappedInternal;
}

// Separate from the per-level decay in m_value: these settings govern the decay that
// UpgradeManager stores over time.
bool UpgradeData::CanDecay() const { return m_decayData && m_decayData->enabled; }
float UpgradeData::GetDecayMin() const { return m_decayData ? m_decayData->minValue : 0.0f; }
float UpgradeData::GetDecayMax() const { return m_decayData ? m_decayData->maxValue : 0.0f; }
float UpgradeData::GetDecayValue() const { return m_decayData ? m_decayData->decay : 0.0f; }

}  // namespace ZBGameplay
