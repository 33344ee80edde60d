// Trigger and collision callbacks: which pairs of colliders touch after a step, and
// telling both sides when that changes.
#include <algorithm>
#include <exception>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_backend.h"
#include "platform/physics/rigidbody.h"

namespace engine::physics_detail {
namespace {

// Bodies this close count as touching (resting contacts hover around zero).
constexpr float kContactOffset = 0.01f;

ColliderEntry* EntryOf(const ObjectTag* tag, int childIndex) {
    if (tag->collider) return tag->collider;
    if (!tag->body) return nullptr;
    const auto& list = tag->body->colliders;
    if (list.size() == 1) return list[0];
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < list.size()) return list[static_cast<size_t>(childIndex)];
    return nullptr;
}

// Whether every contact point on this object belongs to one collider.
bool OneCollider(const ObjectTag& tag) { return tag.collider || (tag.body && tag.body->colliders.size() <= 1); }

uint64_t PairKey(uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; }

// Both colliders of a pair are still the registered ones they were.
class PairWatch {
public:
    PairWatch(const ColliderEntry& a, const ColliderEntry& b)
        : m_a(a.collider), m_b(b.collider), m_serialA(a.serial), m_serialB(b.serial) {}
    bool alive() const { return Live(m_a, m_serialA) && Live(m_b, m_serialB); }

private:
    static bool Live(const Handle<Collider>& h, uint32_t serial) {
        Collider* c = h.get();
        return c && c->simulated() && Backend::SerialOf(*c) == serial;
    }
    Handle<Collider> m_a, m_b;
    uint32_t m_serialA, m_serialB;
};

void Report(Component& c, const char* hook, const char* what) {
    Log::Error(c.gameObject().Path(), c.TypeName() + "." + hook + " failed: " + what);
}

template <class Fn>
void Call(Component& c, const char* hook, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Report(c, hook, e.what());
    } catch (...) {
        Report(c, hook, "an unknown error");
    }
}

// Sends one callback for `self` touching `other` to the components of self's object and,
// when different, of the object holding self's body. Stops when either side goes away.
void SendTo(ColliderEntry* self, ColliderEntry* other, const ContactPair& pair, bool enter, const PairWatch& watch) {
    GameObject* targets[2] = {&self->collider->gameObject(), nullptr};
    if (self->body && &self->body->rigidbody->gameObject() != targets[0])
        targets[1] = &self->body->rigidbody->gameObject();
    Collision collision;
    if (!pair.trigger) {
        collision.collider = other->collider;
        collision.rigidbody = other->body ? other->body->rigidbody : nullptr;
        collision.gameObject = &other->collider->gameObject();
        collision.transform = &collision.gameObject->transform();
        Vector3 vSelf = self->body ? self->body->preStepVelocity : Vector3::zero();
        Vector3 vOther = other->body ? other->body->preStepVelocity : Vector3::zero();
        collision.relativeVelocity = vOther - vSelf;
        if (enter) {
            ContactPoint cp;
            cp.point = pair.point;
            cp.normal = self == pair.a ? pair.normalOnB : -pair.normalOnB;
            cp.separation = pair.separation;
            cp.thisCollider = self->collider;
            cp.otherCollider = other->collider;
            collision.contacts.push_back(cp);
        }
    }
    Collider* otherCollider = other->collider;
    for (GameObject* go : targets) {
        if (!go) continue;
        for (size_t i = 0; i < go->components().size(); ++i) {
            if (!watch.alive()) return;
            Component* c = go->components()[i].get();
            if (!c->isActiveAndEnabled()) continue;
            if (pair.trigger) {
                if (enter) {
                    Call(*c, "OnTriggerEnter", [&] { ComponentEvents::TriggerEnter(*c, *otherCollider); });
                } else {
                    Call(*c, "OnTriggerExit", [&] { ComponentEvents::TriggerExit(*c, *otherCollider); });
                }
            } else if (enter) {
                Call(*c, "OnCollisionEnter", [&] { ComponentEvents::CollisionEnter(*c, collision); });
            } else {
                Call(*c, "OnCollisionExit", [&] { ComponentEvents::CollisionExit(*c, collision); });
            }
        }
    }
}

}  // namespace

}  // namespace engine::physics_detail

namespace engine::physics_detail {

uint32_t Backend::SerialOf(const Collider& c) { return c.m_entry ? c.m_entry->serial : 0; }

void Backend::GatherContacts(std::vector<ContactPair>& out) {
    out.clear();
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        const ObjectTag* t0 = TagOf(m->getBody0());
        const ObjectTag* t1 = TagOf(m->getBody1());
        if (!t0 || !t1) continue;
        bool trigger = t0->trigger || t1->trigger;
        float threshold = trigger ? 0.0f : kContactOffset;
        // Between two single colliders every point names the same pair, and the first
        // touching point is the one the callbacks get: the rest need not be looked at.
        const bool onePair = OneCollider(*t0) && OneCollider(*t1);
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            if (p.getDistance() > threshold) continue;
            ColliderEntry* c0 = EntryOf(t0, p.m_index0);
            ColliderEntry* c1 = EntryOf(t1, p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            ContactPair pair;
            pair.trigger = trigger;
            pair.separation = p.getDistance();
            pair.point = FromBt(p.getPositionWorldOnB());
            Vector3 normalOn1 = FromBt(p.m_normalWorldOnB);  // from body1 towards body0
            if (c0->serial < c1->serial) {
                pair.a = c0;
                pair.b = c1;
                pair.normalOnB = normalOn1;
            } else {
                pair.a = c1;
                pair.b = c0;
                pair.normalOnB = -normalOn1;
            }
            pair.key = PairKey(pair.a->serial, pair.b->serial);
            out.push_back(pair);
            if (onePair) break;
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const ContactPair& x, const ContactPair& y) { return x.key < y.key; });
    out.erase(
        std::unique(out.begin(), out.end(), [](const ContactPair& x, const ContactPair& y) { return x.key == y.key; }),
        out.end());
}

void Backend::Deliver(PendingEvent& e) {
    e.done = true;
    ContactPair pair = e.pair;
    PairWatch watch(*pair.a, *pair.b);
    if (e.enter) {
        auto it = std::lower_bound(contacts.begin(), contacts.end(), pair.key,
                                   [](const ContactPair& p, uint64_t key) { return p.key < key; });
        if (it == contacts.end() || it->key != pair.key) return;
        // Marked first: a side that goes away during these callbacks owes its exit.
        it->enterDelivered = true;
    }
    SendTo(pair.a, pair.b, pair, e.enter, watch);
    if (watch.alive()) SendTo(pair.b, pair.a, pair, e.enter, watch);
}

void Backend::DispatchContacts() {
    // The touching pairs of this step, in a list that keeps its capacity from step to step.
    std::vector<ContactPair> now = std::move(spareContacts);
    GatherContacts(now);
    std::vector<PendingEvent> exits, enters;
    size_t i = 0, j = 0;
    while (i < contacts.size() || j < now.size()) {
        if (j == now.size() || (i < contacts.size() && contacts[i].key < now[j].key)) {
            if (contacts[i].enterDelivered) exits.push_back({false, false, contacts[i]});
            ++i;
        } else if (i == contacts.size() || now[j].key < contacts[i].key) {
            enters.push_back({true, false, now[j]});
            ++j;
        } else {
            now[j].enterDelivered = contacts[i].enterDelivered;
            ++i;
            ++j;
        }
    }
    spareContacts = std::move(contacts);
    contacts = std::move(now);
    // Exits first: leaving one zone and entering the next in one step ends inside the next.
    pending = std::move(exits);
    pending.insert(pending.end(), enters.begin(), enters.end());
    inDispatch = true;
    for (size_t k = 0; k < pending.size(); ++k) {
        if (!pending[k].done) Deliver(pending[k]);
    }
    pending.clear();
    inDispatch = false;
}

void Backend::SendExitsFor(ColliderEntry* entry) {
    // This step's callbacks not yet sent: its exits go now, its enters never happen.
    for (auto& e : pending) {
        if (e.done || (e.pair.a != entry && e.pair.b != entry)) continue;
        e.done = true;
        if (!e.enter) {
            ColliderEntry* partner = e.pair.a == entry ? e.pair.b : e.pair.a;
            PairWatch watch(*e.pair.a, *e.pair.b);
            SendTo(partner, entry, e.pair, false, watch);
        }
    }
    // Pairs still touching: the partner hears the exit while this collider is alive.
    std::vector<ContactPair> ending;
    auto keep = contacts.begin();
    for (auto it = contacts.begin(); it != contacts.end(); ++it) {
        if (it->a == entry || it->b == entry) {
            ending.push_back(*it);
        } else {
            *keep++ = *it;
        }
    }
    contacts.erase(keep, contacts.end());
    // Watches are taken before any callback runs: a partner may go during an earlier exit.
    std::vector<PairWatch> watches;
    watches.reserve(ending.size());
    for (const ContactPair& p : ending) watches.emplace_back(*p.a, *p.b);
    for (size_t k = 0; k < ending.size(); ++k) {
        const ContactPair& p = ending[k];
        if (!p.enterDelivered || !watches[k].alive()) continue;
        ColliderEntry* partner = p.a == entry ? p.b : p.a;
        SendTo(partner, entry, p, false, watches[k]);
    }
}

}  // namespace engine::physics_detail
