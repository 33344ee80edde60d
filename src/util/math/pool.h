#pragma once
// A pool of idle components of type T (each on its own scene object, made from one
// template). Idle elements wait inactive under the default parent, oldest first;
// GetElement hands one out active under the parent asked for, ReturnElement takes it
// back. A pool of fixed size gives nothing once it runs dry; a dynamic one grows.
//
// Elements are held through checked handles: an idle element destroyed from outside
// (say with its scene) is dropped from the queue rather than handed out.
#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "platform/core/asset_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace ZBGameplay {

template <class T>
class Pool {
public:
    // Makes one new element's object under the given parent and returns its T, or
    // nullptr on failure. The object may come back active or inactive.
    using Factory = std::function<T*(engine::Transform* parent)>;

    // Elements are instances of the template asset at templatePath.
    Pool(bool dynamicSize, std::string templatePath, int initialSize, engine::Transform* defaultParent)
        : Pool(dynamicSize, TemplateFactory(templatePath), templatePath, initialSize, defaultParent) {}
    // Elements are whatever the factory builds, for pools of objects made in code.
    Pool(bool dynamicSize, Factory factory, int initialSize, engine::Transform* defaultParent)
        : Pool(dynamicSize, std::move(factory), std::string(), initialSize, defaultParent) {}

    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    Pool(Pool&&) = default;
    Pool& operator=(Pool&&) = default;

    T* GetElement() { return GetElement(nullptr, true); }

    // The oldest idle element (or, when none is idle and the pool may grow, a new one),
    // moved under newParent (the default parent when null) and activated; nullptr when
    // a fixed pool is dry.
    T* GetElement(engine::Transform* newParent, bool worldPositionStays) {
        if (!newParent) newParent = DefaultParent();
        T* element = TakeIdle();
        if (!element && m_dynamicSize) element = Create();
        if (!element) return nullptr;
        element->transform().SetParent(newParent, worldPositionStays);
        element->gameObject().SetActive(true);
        return element;
    }

    // Takes an element back: under the default parent (keeping its world pose),
    // queued, inactive. Returning an element that is already idle changes nothing,
    // so it can never be handed to two callers at once.
    void ReturnElement(T* component) {
        if (!component || IsIdle(component)) return;
        component->transform().SetParent(DefaultParent(), true);
        m_elements.emplace_back(component);
        component->gameObject().SetActive(false);
    }

    // Destroys every idle element; elements handed out are not touched.
    void Clear() {
        for (const engine::Handle<T>& h : m_elements) {
            if (T* element = h.get()) element->gameObject().world().Destroy(&element->gameObject());
        }
        m_elements.clear();
    }

    // Idle elements still alive.
    int IdleCount() const {
        int n = 0;
        for (const engine::Handle<T>& h : m_elements) n += (h && !h->gameObject().destroyPending()) ? 1 : 0;
        return n;
    }
    bool dynamicSize() const { return m_dynamicSize; }
    // The template asset the elements come from; empty for a factory pool.
    const std::string& templatePath() const { return m_source; }
    engine::Transform* defaultParent() const { return DefaultParent(); }

private:
    Pool(bool dynamicSize, Factory factory, std::string source, int initialSize, engine::Transform* defaultParent)
        : m_dynamicSize(dynamicSize),
          m_factory(std::move(factory)),
          m_source(std::move(source)),
          m_defaultParent(defaultParent ? &defaultParent->gameObject() : nullptr) {
        for (int i = 0; i < initialSize; ++i) {
            T* element = Create();
            if (!element) break;  // the template is broken; the error is logged once
            m_elements.emplace_back(element);
            element->gameObject().SetActive(false);
        }
    }

    static Factory TemplateFactory(const std::string& templatePath) {
        return [templatePath](engine::Transform* parent) -> T* {
            engine::GameObject* go = engine::Instantiate(templatePath, parent);
            if (!go) return nullptr;
            T* element = go->GetComponent<T>();
            if (!element) {
                engine::Log::Error(go->Path(),
                                   "pool template '" + templatePath + "' has no component of the pooled type");
                go->SetActive(false);
                go->world().Destroy(go);
            }
            return element;
        };
    }

    engine::Transform* DefaultParent() const {
        engine::GameObject* parent = m_defaultParent.get();
        return parent ? &parent->transform() : nullptr;
    }

    T* Create() {
        if (!m_factory) return nullptr;
        T* element = m_factory(DefaultParent());
        if (element && element->transform().parent() != DefaultParent()) {
            element->transform().SetParent(DefaultParent(), false);
        }
        return element;
    }

    T* TakeIdle() {
        while (!m_elements.empty()) {
            T* element = m_elements.front().get();
            m_elements.pop_front();
            if (element && !element->gameObject().destroyPending()) return element;
        }
        return nullptr;
    }

    bool IsIdle(const T* component) const {
        for (const engine::Handle<T>& h : m_elements) {
            if (h == component) return true;
        }
        return false;
    }

    bool m_dynamicSize = false;
    Factory m_factory;
    std::string m_source;  // the template path, when made from one
    engine::Handle<engine::GameObject> m_defaultParent;
    std::deque<engine::Handle<T>> m_elements;
};

}  // namespace ZBGameplay
