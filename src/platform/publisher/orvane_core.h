#pragma once
// The publisher layer's core: keyed stored values (int, float, bool, long, string,
// list, dictionary) addressed by key and optional sub-key, the device's plain
// key-value store, the connection check, the information pop-up, the tracking
// prompt, forwarded pointer buttons and play statistics.
//
// Reads come from memory; writes are kept in memory until SaveBucketData makes
// them durable in one transaction. An empty sub-key means "no sub-key".
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/publisher/stored_value.h"

namespace engine {

class StoredValueStore;

// The device's plain key-value store: one string, int or float per key, no
// buckets, no sub-keys. A read of a key holding another kind gives the default.
class DeviceKeyValueStore {
public:
    explicit DeviceKeyValueStore(StoredValueStore& store) : m_store(store) {}

    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetString(std::string_view key, std::string_view value);
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetFloat(std::string_view key, float value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void Save();

private:
    StoredValueStore& m_store;
};

class OrvaneCore {
public:
    // Pointer buttons come from whatever input system the platform runs.
    struct InputProvider {
        std::function<bool(int)> buttonDown;
        std::function<bool(int)> button;
        std::function<bool(int)> buttonUp;
    };
    // What the UI shows while the information pop-up is up.
    struct InfoPopUpState {
        bool showing = false;
        std::string bodyText;
    };
    static constexpr const char* INFO_POPUP_DEFAULT_BODY = "Aisle Mob works offline. Have fun!";
    static constexpr const char* PLAY_COUNT_KEY = "orvane_play_count";
    static constexpr const char* LAST_PLAY_TIME_KEY = "orvane_last_play_time";

    explicit OrvaneCore(StoredValueStore& store);
    ~OrvaneCore();
    OrvaneCore(const OrvaneCore&) = delete;
    OrvaneCore& operator=(const OrvaneCore&) = delete;

    // Stored values. Reads of a slot never written give the default; numeric slots
    // read across int, long, float and bool; other mismatches give the default.
    int GetInt(std::string_view key, int defaultValue = 0, std::string_view subKey = {}) const;
    void SetInt(std::string_view key, int value, std::string_view subKey = {});
    float GetFloat(std::string_view key, float defaultValue = 0.0f, std::string_view subKey = {}) const;
    void SetFloat(std::string_view key, float value, std::string_view subKey = {});
    bool GetBool(std::string_view key, bool defaultValue = false, std::string_view subKey = {}) const;
    void SetBool(std::string_view key, bool value, std::string_view subKey = {});
    int64_t GetLong(std::string_view key, int64_t defaultValue = 0, std::string_view subKey = {}) const;
    void SetLong(std::string_view key, int64_t value, std::string_view subKey = {});
    std::string GetString(std::string_view key, std::string_view defaultValue = {}, std::string_view subKey = {}) const;
    void SetString(std::string_view key, std::string_view value, std::string_view subKey = {});

    // Lists and dictionaries of int, long, float, double, bool or std::string.
    // A missing slot, or one whose elements are not of the asked type, reads empty.
    template <class T>
    std::vector<T> GetList(std::string_view key, std::string_view subKey = {}) const;
    template <class T>
    void SetList(std::string_view key, const std::vector<T>& value, std::string_view subKey = {});
    template <class K, class V>
    std::map<K, V> GetDictionary(std::string_view key, std::string_view subKey = {}) const;
    template <class K, class V>
    void SetDictionary(std::string_view key, const std::map<K, V>& value, std::string_view subKey = {});

    bool HasKey(std::string_view key, std::string_view subKey = {}) const;
    void DeleteKey(std::string_view key, std::string_view subKey = {});
    // Makes every pending write durable, in one transaction.
    void SaveBucketData();

    DeviceKeyValueStore& KeyValueStore() { return m_plain; }

    // True when the game may be played now. The game works offline, so this is
    // always true here; closeCallback is for the notice shown when it is not.
    bool CheckForConnectionToPlay(std::function<void()> closeCallback = {});
    bool IsAirplaneMode() const;
    // Tests and platforms without a route table replace the probe.
    void SetAirplaneModeProbe(std::function<bool()> probe);

    // The information pop-up stays up until CloseInfoPopUp (the UI's close button)
    // or, when nothing closes it, for INFO_POPUP_AUTO_CLOSE_SECONDS of real time.
    static constexpr float INFO_POPUP_AUTO_CLOSE_SECONDS = 3.0f;
    void ShowPopUpInfo(std::function<void()> closedCallback = {},
                       std::optional<std::string> overrideBodyText = std::nullopt);
    const InfoPopUpState& InfoPopUp() const { return m_infoPopUp; }
    void CloseInfoPopUp();

    // There is no tracking permission on the desktop: the callback runs at once.
    void TryShowIDFAUsingTimeBomb(std::function<void()> callback = {});

    bool GetMouseButtonDown(int fingerIndex) const;
    bool GetMouseButton(int fingerIndex) const;
    bool GetMouseButtonUp(int fingerIndex) const;
    void SetInputProvider(InputProvider provider) { m_input = std::move(provider); }

    // Play statistics.
    void RecordANewPlay();
    int GetPlayCount() const;

private:
    std::optional<ScalarList> GetScalarList(std::string_view key, std::string_view subKey) const;
    void SetScalarList(std::string_view key, const ScalarList& list, std::string_view subKey);
    std::optional<ScalarPairs> GetScalarPairs(std::string_view key, std::string_view subKey) const;
    void SetScalarPairs(std::string_view key, const ScalarPairs& pairs, std::string_view subKey);

    StoredValueStore& m_store;
    DeviceKeyValueStore m_plain;
    std::function<bool()> m_airplaneProbe;
    InputProvider m_input;
    InfoPopUpState m_infoPopUp;
    std::function<void()> m_infoClosed;
    uint64_t m_infoGeneration = 0;
};

template <class T>
std::vector<T> OrvaneCore::GetList(std::string_view key, std::string_view subKey) const {
    std::vector<T> out;
    auto list = GetScalarList(key, subKey);
    if (!list) return out;
    out.reserve(list->size());
    for (const StoredScalar& s : *list) {
        T value{};
        if (!StoredElement<T>::From(s, value)) return {};
        out.push_back(std::move(value));
    }
    return out;
}

template <class T>
void OrvaneCore::SetList(std::string_view key, const std::vector<T>& value, std::string_view subKey) {
    ScalarList list;
    list.reserve(value.size());
    for (const T& v : value) list.push_back(StoredElement<T>::To(v));
    SetScalarList(key, list, subKey);
}

template <class K, class V>
std::map<K, V> OrvaneCore::GetDictionary(std::string_view key, std::string_view subKey) const {
    std::map<K, V> out;
    auto pairs = GetScalarPairs(key, subKey);
    if (!pairs) return out;
    for (const auto& [ks, vs] : *pairs) {
        K k{};
        V v{};
        if (!StoredElement<K>::From(ks, k) || !StoredElement<V>::From(vs, v)) return {};
        out.emplace(std::move(k), std::move(v));
    }
    return out;
}

template <class K, class V>
void OrvaneCore::SetDictionary(std::string_view key, const std::map<K, V>& value, std::string_view subKey) {
    ScalarPairs pairs;
    pairs.reserve(value.size());
    for (const auto& [k, v] : value) pairs.emplace_back(StoredElement<K>::To(k), StoredElement<V>::To(v));
    SetScalarPairs(key, pairs, subKey);
}

}  // namespace engine
