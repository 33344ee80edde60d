#pragma once
// Scoped subscriptions: a token for one handler on one event, which unsubscribes when
// it is reset or destroyed, and a set of them for a component to keep.
//
//   class Hud : public engine::Component {
//       void OnEnable() override { m_events += ScoreChanged.Connect(ScoreDelegate::Bind<&Hud::OnScore>(this)); }
//       void OnDestroy() override { m_events.reset(); }
//       SubscriptionSet m_events;  // the destructor resets it too, as a backstop
//   };
//
// A token must not outlive the event it came from (static events live for the process).
// A token reset while its event is being raised takes effect from the next raise.
#include <functional>
#include <utility>
#include <vector>

class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> disconnect) : m_disconnect(std::move(disconnect)) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept : m_disconnect(std::exchange(other.m_disconnect, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            m_disconnect = std::exchange(other.m_disconnect, {});
        }
        return *this;
    }
    ~Subscription() { reset(); }

    // Unsubscribes now; a second reset does nothing.
    void reset() {
        if (auto disconnect = std::exchange(m_disconnect, {})) disconnect();
    }
    bool connected() const { return static_cast<bool>(m_disconnect); }

private:
    std::function<void()> m_disconnect;
};

// The subscriptions of one listener; reset() ends them all, newest first.
class SubscriptionSet {
public:
    SubscriptionSet() = default;
    SubscriptionSet(const SubscriptionSet&) = delete;
    SubscriptionSet& operator=(const SubscriptionSet&) = delete;
    SubscriptionSet(SubscriptionSet&&) noexcept = default;
    SubscriptionSet& operator=(SubscriptionSet&& other) noexcept {
        if (this != &other) {
            reset();
            m_subscriptions = std::move(other.m_subscriptions);
        }
        return *this;
    }
    ~SubscriptionSet() { reset(); }

    SubscriptionSet& operator+=(Subscription subscription) {
        if (subscription.connected()) m_subscriptions.push_back(std::move(subscription));
        return *this;
    }
    void reset() {
        // Taken out first, so a handler that subscribes again while being removed is kept.
        std::vector<Subscription> ending = std::move(m_subscriptions);
        m_subscriptions.clear();
        while (!ending.empty()) ending.pop_back();
    }
    size_t size() const { return m_subscriptions.size(); }
    bool empty() const { return m_subscriptions.empty(); }

private:
    std::vector<Subscription> m_subscriptions;
};
