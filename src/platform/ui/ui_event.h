#pragma once
// A list of listeners a UI control calls when something happens to it (a button's
// click). Listeners may add or remove listeners while it is being invoked: the call
// goes to the listeners present when it started, minus those removed meanwhile.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = uint64_t;

    ListenerId AddListener(Listener listener) {
        ListenerId id = ++m_lastId;
        m_listeners.push_back({id, std::make_shared<Listener>(std::move(listener))});
        return id;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(m_listeners, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { m_listeners.clear(); }
    size_t listenerCount() const { return m_listeners.size(); }

    void Invoke(Args... args) {
        std::vector<Entry> snapshot = m_listeners;
        for (const Entry& e : snapshot) {
            bool stillThere =
                std::any_of(m_listeners.begin(), m_listeners.end(), [&](const Entry& live) { return live.id == e.id; });
            if (stillThere) (*e.listener)(args...);
        }
    }

private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Listener> listener;
    };
    std::vector<Entry> m_listeners;
    ListenerId m_lastId = 0;
};

}  // namespace engine
