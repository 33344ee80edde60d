#pragma once
// The "back" action of the app (Esc on a keyboard, the back button of a phone).
// Screens and pop-ups listen and say whether they handled it; the window quits
// the game when nobody did, as a desktop user expects of Esc on the first screen.
// Listeners live for as long as they like and unsubscribe when destroyed.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class BackAction {
public:
    using Listener = std::function<bool()>;  // true: handled, stop asking the others

    // The newest listener is asked first: the top screen backs out before the ones below it.
    static int Subscribe(Listener listener) {
        auto next = std::make_shared<std::vector<Entry>>(*List());
        const int id = ++NextId();
        next->push_back({id, std::move(listener)});
        List() = std::move(next);
        return id;
    }
    static void Unsubscribe(int id) {
        auto next = std::make_shared<std::vector<Entry>>(*List());
        std::erase_if(*next, [id](const Entry& e) { return e.id == id; });
        List() = std::move(next);
    }
    // Asks the listeners, newest first, until one handles it. Listeners may
    // subscribe or unsubscribe while being asked; the change applies to the next raise.
    static bool Raise() {
        const auto snapshot = List();
        for (auto it = snapshot->rbegin(); it != snapshot->rend(); ++it) {
            if (it->listener && it->listener()) return true;
        }
        return false;
    }
    static size_t listenerCount() { return List()->size(); }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    static std::shared_ptr<std::vector<Entry>>& List() {
        static std::shared_ptr<std::vector<Entry>> list = std::make_shared<std::vector<Entry>>();
        return list;
    }
    static int& NextId() {
        static int id = 0;
        return id;
    }
};

}  // namespace engine
