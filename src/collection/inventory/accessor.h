#pragma once
// A scene singleton that walks a list with a stored index: the current entry, the
// next one, a random one. Past the end the index wraps (m_loop), cycles through the
// last m_loopLastX entries only, or sticks to the last entry (m_clamp). The index
// is stored through the services façade (UseBuckets) or in the device's plain
// key-value store under the save key immediately followed by the sub-key.
//
// C is the concrete subclass, T the element type; a subclass picks where its index
// lives by overriding SetIndexSaveKey, SetIndexSaveSubKey and UseBuckets.
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/singleton_component.h"
#include "platform/core/world.h"
#include "platform/publisher/orvane.h"
#include "services/facade/zembrik.h"

namespace ZBGameplay {

template <class C, class T>
class Accessor : public engine::SingletonComponent<C> {
public:
    std::vector<T> m_list;
    bool m_clamp = false;
    bool m_loop = true;
    int m_loopLastX = -1;
    std::string m_saveKey;
    std::string m_saveSubKey;
    bool m_useBuckets = false;

    void Init() override {
        m_saveKey = SetIndexSaveKey();
        m_saveSubKey = SetIndexSaveSubKey();
        m_useBuckets = UseBuckets();
    }
    virtual std::string SetIndexSaveKey() { return ""; }
    virtual std::string SetIndexSaveSubKey() { return ""; }
    virtual bool UseBuckets() { return false; }

    void SetList(std::vector<T> list) { m_list = std::move(list); }
    void Add(const std::vector<T>& items) { m_list.insert(m_list.end(), items.begin(), items.end()); }
    void Add(const T& item) { m_list.push_back(item); }
    void Remove(const std::vector<T>& items) {
        for (const T& item : items) Remove(item);
    }
    void Remove(const T& item) {
        auto it = std::find(m_list.begin(), m_list.end(), item);
        if (it != m_list.end()) m_list.erase(it);
    }
    const std::vector<T>& GetList() const { return m_list; }

    // An empty list, or an index outside it with neither looping nor clamping, is the
    // caller's fault: std::out_of_range.
    const T& Get(int index) const {
        const int n = static_cast<int>(m_list.size());
        if (n == 0) throw std::out_of_range("Accessor::Get on an empty list");
        if (m_loop) {
            if (m_loopLastX == 0) throw std::out_of_range("Accessor: m_loopLastX must be -1 or above 0");
            if (m_loopLastX == -1) index %= n;
            while (index > n - 1) index -= m_loopLastX;
            index = std::clamp(index, 0, n - 1);
        } else if (m_clamp) {
            index = std::min(index, n - 1);
        }
        return m_list.at(static_cast<size_t>(index));
    }
    std::optional<T> GetRandom() const {
        if (m_list.empty()) return std::nullopt;
        engine::World* world = engine::World::Current();
        const int n = static_cast<int>(m_list.size());
        const int pick = world ? world->random().Range(0, n) : 0;
        return m_list[static_cast<size_t>(pick)];
    }

    int GetIndex(int defaultValue = 0) const {
        if (m_useBuckets) return Zembrik::GetInt(m_saveKey, defaultValue, m_saveSubKey);
        return engine::Orvane::Core().KeyValueStore().GetInt(m_saveKey + m_saveSubKey, defaultValue);
    }
    void SetIndex(int value) {
        if (m_useBuckets) {
            Zembrik::SetInt(m_saveKey, value, m_saveSubKey);
        } else {
            engine::Orvane::Core().KeyValueStore().SetInt(m_saveKey + m_saveSubKey, value);
        }
    }
    void IncrementIndex(int increment = 0) { SetIndex(GetIndex(0) + increment); }
    const T& GetCurrent() const { return Get(GetIndex(0)); }
};

}  // namespace ZBGameplay
