#pragma once
// An index into a slot table plus the slot's generation when the id was taken: the
// identity of objects and worlds. Tag keeps ids of different tables apart.
#include <cstdint>

namespace engine {

template <class Tag>
struct SlotId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live entry
    constexpr bool operator==(const SlotId&) const = default;
    constexpr bool valid() const { return generation != 0; }
};

}  // namespace engine
