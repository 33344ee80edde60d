/*
 * Reads and writes typed values in a StoredValueStore and answers a few platform questions for the
 * game. DeviceKeyValueStore and OrvaneCore share the one store but address separate spaces, plain
 * and bucketed, and differ in strictness: plain reads want the exact kind, bucketed numeric reads
 * convert. Setters only Put, so a caller has to call Save or SaveBucketData to keep the values.
 * The pop-up is state plus a generation counter, which keeps an old auto-close timer from closing
 * a newer pop-up.
 */
#include "platform/publisher/orvane_core.h"

#include <chrono>
#include <cmath>

#include "platform/core/world.h"
#include "platform/device/network_state.h"
#include "platform/publisher/stored_value_store.h"
#include "platform/tasks/timed_task_runner.h"

namespace engine {
namespace {

constexpr StoredSpace kBucketed = StoredSpace::Bucketed;
constexpr StoredSpace kPlain = StoredSpace::Plain;

// The number a numeric slot holds, whatever numeric kind it was written as.
bool NumericValue(const StoredSlotValue* v, double& out) {
    // The setters keep Int, Long and Bool as int64_t and Float as double, so two alternatives
    // cover them. A string, list or missing slot gives false and leaves out untouched.
    if (!v) return false;
    if (const auto* i = std::get_if<int64_t>(&v->data)) {
        out = static_cast<double>(*i);
        return true;
    }
    if (const auto* d = std::get_if<double>(&v->data)) {
        out = *d;
        return true;
    }
    return false;
}

// Strings, lists, missing slots and NaN give false, which the getters turn into the default. A
// stored 2.9 reads as 2 and -2.9 as -2.
bool IntegerValue(const StoredSlotValue* v, int64_t& out) {
    if (!v) return false;
    if (const auto* i = std::get_if<int64_t>(&v->data)) {
        out = *i;
        return true;
    }
    if (const auto* d = std::get_if<double>(&v->data)) {
        // Truncates towards zero; out-of-range values clamp instead of overflowing.
        if (std::isnan(*d)) return false;
        // Casting a double outside the int64_t range is undefined behaviour, so the limits sit
        // just inside it (about 9.223e18). A stored 1e19 gives INT64_MAX, and so does 9.21e18,
        // though it would fit.
        if (*d >= 9.2e18)
            out = INT64_MAX;
        else if (*d <= -9.2e18)
            out = INT64_MIN;
        else
            out = static_cast<int64_t>(*d);
        return true;
    }
    return false;
}

StoredSlotValue Integer(StoredKind kind, int64_t v) { return StoredSlotValue{kind, v}; }

// Waits in real time, then closes the pop-up only if the generation is still the one it was
// started with. ShowPopUpInfo passes a pointer into core as current, so core has to exist when the
// wait ends.
engine::TimedTask AutoCloseInfo(OrvaneCore* core, uint64_t generation, float seconds, uint64_t* current) {
    co_await WaitForSecondsRealtime(seconds);
    if (*current == generation) core->CloseInfoPopUp();
}

}  // namespace

// ---- device key-value store ----

std::string DeviceKeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const StoredSlotValue* v = m_store.Find(kPlain, key, {});
    // The kind is checked before std::get, which throws when the variant holds another type.
    if (v && v->kind == StoredKind::String) return std::get<std::string>(v->data);
    return std::string(defaultValue);
}
void DeviceKeyValueStore::SetString(std::string_view key, std::string_view value) {
    m_store.Put(kPlain, key, {}, StoredSlotValue{StoredKind::String, std::string(value)});
}
int DeviceKeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    const StoredSlotValue* v = m_store.Find(kPlain, key, {});
    // The kind decides, not whether the value would convert: a Float slot with 3.0 gives the
    // default here, while OrvaneCore::GetInt reads 3 from a bucketed one.
    if (v && v->kind == StoredKind::Int) return static_cast<int>(std::get<int64_t>(v->data));
    return defaultValue;
}
void DeviceKeyValueStore::SetInt(std::string_view key, int value) {
    m_store.Put(kPlain, key, {}, Integer(StoredKind::Int, value));
}
float DeviceKeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    const StoredSlotValue* v = m_store.Find(kPlain, key, {});
    if (v && v->kind == StoredKind::Float) return static_cast<float>(std::get<double>(v->data));
    return defaultValue;
}
void DeviceKeyValueStore::SetFloat(std::string_view key, float value) {
    m_store.Put(kPlain, key, {}, StoredSlotValue{StoredKind::Float, static_cast<double>(value)});
}
bool DeviceKeyValueStore::HasKey(std::string_view key) const { return m_store.Find(kPlain, key, {}) != nullptr; }
void DeviceKeyValueStore::DeleteKey(std::string_view key) { m_store.Erase(kPlain, key, {}); }
void DeviceKeyValueStore::Save() { m_store.Save(); }

// ---- core ----

OrvaneCore::OrvaneCore(StoredValueStore& store) : m_store(store), m_plain(store) {}
OrvaneCore::~OrvaneCore() = default;

int OrvaneCore::GetInt(std::string_view key, int defaultValue, std::string_view subKey) const {
    int64_t v;
    if (!IntegerValue(m_store.Find(kBucketed, key, subKey), v)) return defaultValue;
    return static_cast<int>(v);
}
void OrvaneCore::SetInt(std::string_view key, int value, std::string_view subKey) {
    m_store.Put(kBucketed, key, subKey, Integer(StoredKind::Int, value));
}
float OrvaneCore::GetFloat(std::string_view key, float defaultValue, std::string_view subKey) const {
    double v;
    return NumericValue(m_store.Find(kBucketed, key, subKey), v) ? static_cast<float>(v) : defaultValue;
}
void OrvaneCore::SetFloat(std::string_view key, float value, std::string_view subKey) {
    m_store.Put(kBucketed, key, subKey, StoredSlotValue{StoredKind::Float, static_cast<double>(value)});
}
bool OrvaneCore::GetBool(std::string_view key, bool defaultValue, std::string_view subKey) const {
    double v;
    // Whatever is not zero counts as true, so a stored 0.5 reads as true.
    return NumericValue(m_store.Find(kBucketed, key, subKey), v) ? v != 0.0 : defaultValue;
}
void OrvaneCore::SetBool(std::string_view key, bool value, std::string_view subKey) {
    // Kept as 1 or 0 in an integer, so the other numeric getters can read it too.
    m_store.Put(kBucketed, key, subKey, Integer(StoredKind::Bool, value ? 1 : 0));
}
int64_t OrvaneCore::GetLong(std::string_view key, int64_t defaultValue, std::string_view subKey) const {
    int64_t v;
    return IntegerValue(m_store.Find(kBucketed, key, subKey), v) ? v : defaultValue;
}
void OrvaneCore::SetLong(std::string_view key, int64_t value, std::string_view subKey) {
    m_store.Put(kBucketed, key, subKey, Integer(StoredKind::Long, value));
}
std::string OrvaneCore::GetString(std::string_view key, std::string_view defaultValue, std::string_view subKey) const {
    const StoredSlotValue* v = m_store.Find(kBucketed, key, subKey);
    if (v && v->kind == StoredKind::String) return std::get<std::string>(v->data);
    return std::string(defaultValue);
}
void OrvaneCore::SetString(std::string_view key, std::string_view value, std::string_view subKey) {
    m_store.Put(kBucketed, key, subKey, StoredSlotValue{StoredKind::String, std::string(value)});
}

// nullopt covers a missing slot and one of another kind; a stored empty list comes back as an
// empty list. The caller gets its own copy.
std::optional<ScalarList> OrvaneCore::GetScalarList(std::string_view key, std::string_view subKey) const {
    const StoredSlotValue* v = m_store.Find(kBucketed, key, subKey);
    if (!v || v->kind != StoredKind::List) return std::nullopt;
    return std::get<ScalarList>(v->data);
}
void OrvaneCore::SetScalarList(std::string_view key, const ScalarList& list, std::string_view subKey) {
    m_store.Put(kBucketed, key, subKey, StoredSlotValue{StoredKind::List, list});
}
std::optional<ScalarPairs> OrvaneCore::GetScalarPairs(std::string_view key, std::string_view subKey) const {
    const StoredSlotValue* v = m_store.Find(kBucketed, key, subKey);
    if (!v || v->kind != StoredKind::Dictionary) return std::nullopt;
    return std::get<ScalarPairs>(v->data);
}
void OrvaneCore::SetScalarPairs(std::string_view key, const ScalarPairs& pairs, std::string_view subKey) {
    m_store.Put(kBucketed, key, subKey, StoredSlotValue{StoredKind::Dictionary, pairs});
}

bool OrvaneCore::HasKey(std::string_view key, std::string_view subKey) const {
    return m_store.Find(kBucketed, key, subKey) != nullptr;
}
void OrvaneCore::DeleteKey(std::string_view key, std::string_view subKey) { m_store.Erase(kBucketed, key, subKey); }
void OrvaneCore::SaveBucketData() { m_store.Save(); }

// ---- other services ----

bool OrvaneCore::CheckForConnectionToPlay(std::function<void()> closeCallback) {
    (void)closeCallback;  // never shown: nothing here needs a connection
    return true;
}

// A probe, once set, takes the place of the device query; setting an empty one restores the query.
bool OrvaneCore::IsAirplaneMode() const { return m_airplaneProbe ? m_airplaneProbe() : Device::IsAirplaneMode(); }
void OrvaneCore::SetAirplaneModeProbe(std::function<bool()> probe) { m_airplaneProbe = std::move(probe); }

void OrvaneCore::ShowPopUpInfo(std::function<void()> closedCallback, std::optional<std::string> overrideBodyText) {
    // A second request replaces the first, which counts as closed.
    if (m_infoPopUp.showing) CloseInfoPopUp();
    m_infoPopUp.showing = true;
    m_infoPopUp.bodyText = overrideBodyText ? *overrideBodyText : std::string(INFO_POPUP_DEFAULT_BODY);
    m_infoClosed = std::move(closedCallback);
    // Each show and each close raises the counter. Say the first pop-up gets 1: a second request
    // closes it (2) and takes 3, so the first timer wakes with 1, sees 3 and does nothing.
    uint64_t generation = ++m_infoGeneration;
    // Without a world no timer starts, and the pop-up stays until CloseInfoPopUp is called.
    if (World::Current()) {
        TimedTaskRunner::Instance()->Run(
            AutoCloseInfo(this, generation, INFO_POPUP_AUTO_CLOSE_SECONDS, &m_infoGeneration));
    }
}

void OrvaneCore::CloseInfoPopUp() {
    if (!m_infoPopUp.showing) return;
    m_infoPopUp = {};
    ++m_infoGeneration;
    // The state is cleared and the callback moved out before it runs, so a callback that opens a
    // new pop-up does not have it wiped here.
    auto callback = std::move(m_infoClosed);
    m_infoClosed = {};
    if (callback) callback();
}

void OrvaneCore::TryShowIDFAUsingTimeBomb(std::function<void()> callback) {
    if (callback) callback();
}

bool OrvaneCore::GetMouseButtonDown(int fingerIndex) const {
    // An unset handler reads as not pressed; calling an empty std::function would throw.
    return m_input.buttonDown && m_input.buttonDown(fingerIndex);
}
bool OrvaneCore::GetMouseButton(int fingerIndex) const { return m_input.button && m_input.button(fingerIndex); }
bool OrvaneCore::GetMouseButtonUp(int fingerIndex) const { return m_input.buttonUp && m_input.buttonUp(fingerIndex); }

void OrvaneCore::RecordANewPlay() {
    // The first play reads the default 0 and stores 1. Both values stay in memory until the store
    // is saved, and the time is in whole Unix seconds.
    SetInt(PLAY_COUNT_KEY, GetPlayCount() + 1);
    auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    SetLong(LAST_PLAY_TIME_KEY, now.count());
}
int OrvaneCore::GetPlayCount() const { return GetInt(PLAY_COUNT_KEY, 0); }

}  // namespace engine
