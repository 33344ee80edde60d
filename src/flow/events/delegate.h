#pragma once
// Handlers with an identity, and the multicast lists that hold them.
//
//   using ScoreDelegate = Delegate<void(int)>;
//   MulticastEvent<ScoreDelegate> ScoreChanged;                         // a static event
//   m_events += ScoreChanged.Connect(ScoreDelegate::Bind<&Hud::OnScore>(this));  // in OnEnable
//   ScoreChanged.Raise(42);                                                      // by its owner
//   m_events.reset();                                                            // in OnDestroy
//
// Connect is the only way onto a list: it returns a Subscription (subscription.h)
// that unsubscribes when reset or destroyed, and a component keeps its tokens in a
// SubscriptionSet, so no listener can forget to leave.
//
// A handler is identified by what it was bound to, not by the callable it holds:
// the target object together with its method, a free function, or an explicit key
// for a lambda. A token removes the last subscription equal to its own handler.
//
// MulticastEvent is the kind for process-wide static events: subscription changes
// replace an immutable list with compare-and-swap and are safe from any thread;
// raising walks the list it read once. MulticastAction is the plain, main-thread
// kind for public hooks that callers invoke directly when they are not empty.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "flow/events/subscription.h"
#include "platform/core/assert.h"

namespace delegate_detail {

// One distinct address per bound method or function: the method half of an identity.
// A mutable variable, so no linker folding can give two of them the same address.
template <auto Callee>
struct IdentityTag {
    static inline char address = 0;
};

// The class a pointer to member belongs to.
template <class Member, class Class>
Class MemberClassOf(Member Class::*);

}  // namespace delegate_detail

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;

    // Calls target->*Method. The identity is the target (as the method's own class, so a
    // derived and a base pointer to one object agree) together with the method.
    template <auto Method, class Target>
    static Delegate Bind(Target* target) {
        static_assert(std::is_member_function_pointer_v<decltype(Method)>, "Bind<&Class::Method>(object)");
        using Class = decltype(delegate_detail::MemberClassOf(Method));
        using Object = std::conditional_t<std::is_const_v<Target>, const Class, Class>;
        static_assert(std::is_invocable_r_v<R, decltype(Method), Object*, Args...>,
                      "the method does not take this delegate's arguments");
        ENGINE_ASSERT_MSG(target != nullptr, "a method handler needs an object");
        Object* object = target;
        Delegate d;
        d.m_object = const_cast<void*>(static_cast<const void*>(object));
        d.m_invoke = &CallMethod<Method, Object>;
        d.m_target = d.m_object;
        d.m_method = &delegate_detail::IdentityTag<Method>::address;
        return d;
    }

    // Calls a free or static function; the function alone is the identity.
    template <auto Function>
    static Delegate Bind() {
        static_assert(std::is_invocable_r_v<R, decltype(Function), Args...>,
                      "the function does not take this delegate's arguments");
        Delegate d;
        d.m_invoke = &CallFunction<Function>;
        d.m_method = &delegate_detail::IdentityTag<Function>::address;
        return d;
    }

    // Calls a copy of any callable (typically a lambda). The key alone is the identity,
    // so use one key per subscription: the listener itself, or one of its members when
    // it subscribes several lambdas to the same event.
    template <class F>
    static Delegate FromCallable(const void* key, F&& callable) {
        using Stored = std::decay_t<F>;
        static_assert(std::is_invocable_r_v<R, Stored&, Args...>, "the callable does not take these arguments");
        auto stored = std::make_shared<Stored>(std::forward<F>(callable));
        Delegate d;
        d.m_object = stored.get();
        d.m_invoke = &CallCallable<Stored>;
        d.m_target = key;
        d.m_method = &s_callableTag;
        d.m_callable = std::move(stored);
        return d;
    }

    R operator()(Args... args) const { return m_invoke(m_object, std::forward<Args>(args)...); }

    explicit operator bool() const { return m_invoke != nullptr; }
    // The target object or key; nullptr for a free function.
    const void* target() const { return m_target; }

    // Same identity: same target (or key) and same method (or function).
    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a.m_target == b.m_target && a.m_method == b.m_method;
    }

private:
    using Invoker = R (*)(void*, Args...);

    template <auto Method, class Object>
    static R CallMethod(void* object, Args... args) {
        return std::invoke(Method, static_cast<Object*>(object), std::forward<Args>(args)...);
    }
    template <auto Function>
    static R CallFunction(void*, Args... args) {
        return std::invoke(Function, std::forward<Args>(args)...);
    }
    template <class Stored>
    static R CallCallable(void* callable, Args... args) {
        return std::invoke(*static_cast<Stored*>(callable), std::forward<Args>(args)...);
    }

    static inline char s_callableTag = 0;

    void* m_object = nullptr;  // what the invoker calls on
    Invoker m_invoke = nullptr;
    const void* m_target = nullptr;    // identity: the object or the key
    const void* m_method = nullptr;    // identity: the method, the function, or "a keyed callable"
    std::shared_ptr<void> m_callable;  // owns a bound callable
};

namespace delegate_detail {

template <class Handler>
using HandlerList = std::vector<Handler>;

template <class Handler>
std::shared_ptr<const HandlerList<Handler>> WithAppended(const HandlerList<Handler>* list, const Handler& handler) {
    auto next = std::make_shared<HandlerList<Handler>>();
    next->reserve((list ? list->size() : 0) + 1);
    if (list) next->assign(list->begin(), list->end());
    next->push_back(handler);
    return next;
}

// Index of the last handler equal to the given one, or -1.
template <class Handler>
std::ptrdiff_t FindLast(const HandlerList<Handler>* list, const Handler& handler) {
    if (!list) return -1;
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(list->size()) - 1; i >= 0; --i) {
        if ((*list)[static_cast<size_t>(i)] == handler) return i;
    }
    return -1;
}

// The list without one entry; an empty list is stored as no list at all.
template <class Handler>
std::shared_ptr<const HandlerList<Handler>> WithRemoved(const HandlerList<Handler>& list, std::ptrdiff_t index) {
    if (list.size() == 1) return nullptr;
    auto next = std::make_shared<HandlerList<Handler>>();
    next->reserve(list.size() - 1);
    next->assign(list.begin(), list.begin() + index);
    next->insert(next->end(), list.begin() + index + 1, list.end());
    return next;
}

}  // namespace delegate_detail

template <class Handler>
class MulticastEvent;

// A static event: a list of handlers of one signature that any thread may change and
// the owning class raises on the main thread.
//  - Raise reads the list once and calls every handler in subscription order; handlers
//    added or removed meanwhile take effect from the next raise.
//  - A handler that throws ends that raise and the exception reaches the raiser.
//  - Connect appends, so one handler connected twice runs twice; resetting a token
//    removes the last equal subscription and does nothing when there is none.
// Constant-initialised, so a static event is usable before any dynamic initialiser runs.
template <class... Args>
class MulticastEvent<Delegate<void(Args...)>> {
public:
    using Handler = Delegate<void(Args...)>;
    using List = std::vector<Handler>;

    constexpr MulticastEvent() noexcept = default;
    MulticastEvent(const MulticastEvent&) = delete;
    MulticastEvent& operator=(const MulticastEvent&) = delete;

    // Subscribes and returns the token that unsubscribes again; an empty handler gives an
    // empty token.
    [[nodiscard]] Subscription Connect(const Handler& handler) {
        if (!handler) return {};
        Subscribe(handler);
        return Subscription([this, handler] { Unsubscribe(handler); });
    }

    void Raise(Args... args) const {
        // The snapshot keeps the list alive even if a handler unsubscribes everything.
        std::shared_ptr<const List> list = m_handlers.load(std::memory_order_acquire);
        if (!list) return;
        for (const Handler& handler : *list) handler(args...);
    }

    // The current list (nullptr when empty); a new list object after every change.
    std::shared_ptr<const List> Snapshot() const { return m_handlers.load(std::memory_order_acquire); }
    size_t SubscriberCount() const {
        std::shared_ptr<const List> list = Snapshot();
        return list ? list->size() : 0;
    }

private:
    void Subscribe(const Handler& handler) {
        if (!handler) return;
        std::shared_ptr<const List> current = m_handlers.load(std::memory_order_acquire);
        for (;;) {
            std::shared_ptr<const List> next = delegate_detail::WithAppended(current.get(), handler);
            if (m_handlers.compare_exchange_weak(current, std::move(next), std::memory_order_acq_rel,
                                                 std::memory_order_acquire)) {
                return;
            }
        }
    }

    void Unsubscribe(const Handler& handler) {
        std::shared_ptr<const List> current = m_handlers.load(std::memory_order_acquire);
        for (;;) {
            std::ptrdiff_t index = delegate_detail::FindLast(current.get(), handler);
            if (index < 0) return;
            std::shared_ptr<const List> next = delegate_detail::WithRemoved(*current, index);
            if (m_handlers.compare_exchange_weak(current, std::move(next), std::memory_order_acq_rel,
                                                 std::memory_order_acquire)) {
                return;
            }
        }
    }

    std::atomic<std::shared_ptr<const List>> m_handlers;
};

// A public hook: the same list rules as MulticastEvent without the atomic replacement,
// for fields that only the main thread touches. Callers invoke it when it is not empty:
//   if (Hooks::Speed) Hooks::Speed(value);
template <class... Args>
class MulticastAction {
public:
    using Handler = Delegate<void(Args...)>;
    using List = std::vector<Handler>;

    constexpr MulticastAction() noexcept = default;
    MulticastAction(const MulticastAction&) = delete;
    MulticastAction& operator=(const MulticastAction&) = delete;

    // Adds and returns the token that removes the handler again.
    [[nodiscard]] Subscription Connect(const Handler& handler) {
        if (!handler) return {};
        Add(handler);
        return Subscription([this, handler] { Remove(handler); });
    }

    explicit operator bool() const { return m_handlers != nullptr; }
    size_t size() const { return m_handlers ? m_handlers->size() : 0; }

    void operator()(Args... args) const {
        std::shared_ptr<const List> list = m_handlers;
        if (!list) return;
        for (const Handler& handler : *list) handler(args...);
    }

private:
    void Add(const Handler& handler) {
        if (handler) m_handlers = delegate_detail::WithAppended(m_handlers.get(), handler);
    }
    // Removes the last equal handler; nothing when there is none.
    void Remove(const Handler& handler) {
        std::ptrdiff_t index = delegate_detail::FindLast(m_handlers.get(), handler);
        if (index >= 0) m_handlers = delegate_detail::WithRemoved(*m_handlers, index);
    }

    std::shared_ptr<const List> m_handlers;
};
