#pragma once
// Every live instance of a drawable component type, so the renderer walks only
// what draws instead of every object of the world. The order is creation order
// until something is removed (the last entry takes its place): the same run always
// gives the same order, so frames stay reproducible, and removal is O(1). Entries are
// added on construction and removed on destruction (which always happens, even
// when a world is torn down without disabling its components); the renderer
// filters by world and by active-and-enabled itself.
#include <cstddef>
#include <typeinfo>
#include <vector>

namespace engine {

// Every render list that has ever held an entry, so a check can ask all of them at
// once whether something outlived its world.
struct RenderListInfo {
    const std::type_info* type;
    size_t (*size)();
};
inline std::vector<RenderListInfo>& AllRenderLists() {
    static std::vector<RenderListInfo> lists;
    return lists;
}

template <class T>
class RenderList {
public:
    static const std::vector<T*>& All() { return Items(); }

    static void Add(T* item) {
        item->m_renderListIndex = Items().size();
        Items().push_back(item);
    }
    static void Remove(T* item) {
        std::vector<T*>& items = Items();
        const size_t index = item->m_renderListIndex;
        if (index >= items.size() || items[index] != item) return;
        items[index] = items.back();
        items[index]->m_renderListIndex = index;
        items.pop_back();
    }

private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items = [] {
            AllRenderLists().push_back({&typeid(T), [] { return Items().size(); }});
            return std::vector<T*>{};
        }();
        return items;
    }
};

}  // namespace engine
