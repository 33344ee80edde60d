#pragma once
// Slots with generations: the storage behind ObjectId and WorldId. A removed entry's
// slot is reused, but its generation moves on first, so an id taken before the removal
// never resolves to whatever takes the slot next. Main-thread only.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

template <class T, class Id>
class SlotTable {
public:
    Id Add(T* item) {
        uint32_t index;
        if (!m_free.empty()) {
            index = m_free.back();
            m_free.pop_back();
        } else {
            index = static_cast<uint32_t>(m_slots.size());
            m_slots.push_back({});
        }
        Slot& s = m_slots[index];
        s.item = item;
        if (++s.generation == 0) s.generation = 1;
        ++m_live;
        return Id{index, s.generation};
    }

    void Remove(Id id) {
        if (id.index >= m_slots.size() || m_slots[id.index].generation != id.generation) return;
        Slot& s = m_slots[id.index];
        s.item = nullptr;
        // Bump now so stale ids stop resolving even before the slot is reused.
        if (++s.generation == 0) s.generation = 1;
        m_free.push_back(id.index);
        --m_live;
    }

    T* Resolve(Id id) const {
        if (id.index >= m_slots.size()) return nullptr;
        const Slot& s = m_slots[id.index];
        return s.generation == id.generation ? s.item : nullptr;
    }

    size_t live() const { return m_live; }

private:
    struct Slot {
        T* item = nullptr;
        uint32_t generation = 0;
    };
    std::vector<Slot> m_slots{Slot{}};  // slot 0 is never used, so a zeroed id names nothing
    std::vector<uint32_t> m_free;
    size_t m_live = 0;
};

}  // namespace engine
