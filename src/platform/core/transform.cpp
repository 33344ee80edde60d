/*
 * Keeps a scene object's world pose in step with its local one. Setters write local values and
 * mark the subtree stale; a later read composes the world map, asking the parent to compose its
 * own first. World-space setters work backwards, converting the wanted pose into the parent's
 * space. Re-parenting combines both: it reads the world pose under the old parent, relinks, then
 * solves for local values under the new one.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <string_view>

#include "platform/core/game_object.h"

namespace engine {

void Transform::MarkWorldStale() {
    // Stopping here relies on a stale transform having no fresh descendant. ComposeWorld upholds
    // that by refreshing the parent before it clears its own flag.
    if (m_worldStale) return;
    m_worldStale = true;
    for (Transform* c : m_children) c->MarkWorldStale();
}

// Entry c * 3 + r of the map is row r of the scaled and rotated axis c. The parent's linear part
// is applied to axes and position alike, but its translation is added to the position alone, since
// axes are directions.
void Transform::ComposeWorld() const {
    // The local map: rotation times scale, then the position.
    const Vector3 axes[3] = {m_localRotation * Vector3(m_localScale.x, 0.0f, 0.0f),
                             m_localRotation * Vector3(0.0f, m_localScale.y, 0.0f),
                             m_localRotation * Vector3(0.0f, 0.0f, m_localScale.z)};
    if (!m_parent) {
        for (int c = 0; c < 3; ++c) {
            m_world[c * 3 + 0] = axes[c].x;
            m_world[c * 3 + 1] = axes[c].y;
            m_world[c * 3 + 2] = axes[c].z;
        }
        m_world[9] = m_localPosition.x;
        m_world[10] = m_localPosition.y;
        m_world[11] = m_localPosition.z;
        m_worldRotation = m_localRotation;
        m_lossyScale = m_localScale;
    } else {
        m_parent->RefreshWorld();
        const float* p = m_parent->m_world;
        auto linear = [p](Vector3 v) {
            return Vector3(p[0] * v.x + p[3] * v.y + p[6] * v.z, p[1] * v.x + p[4] * v.y + p[7] * v.z,
                           p[2] * v.x + p[5] * v.y + p[8] * v.z);
        };
        for (int c = 0; c < 3; ++c) {
            const Vector3 a = linear(axes[c]);
            m_world[c * 3 + 0] = a.x;
            m_world[c * 3 + 1] = a.y;
            m_world[c * 3 + 2] = a.z;
        }
        const Vector3 t = linear(m_localPosition);
        m_world[9] = t.x + p[9];
        m_world[10] = t.y + p[10];
        m_world[11] = t.z + p[11];
        m_worldRotation = m_parent->m_worldRotation * m_localRotation;
        m_lossyScale = Vector3::Scale(m_parent->m_lossyScale, m_localScale);
    }
    m_worldStale = false;
}

// A zero scale axis has no inverse; giving 0 for it keeps infinities and NaN out of the local
// values.
static Vector3 SafeDivide(Vector3 v, Vector3 s) {
    return {s.x != 0.0f ? v.x / s.x : 0.0f, s.y != 0.0f ? v.y / s.y : 0.0f, s.z != 0.0f ? v.z / s.z : 0.0f};
}

void Transform::SetPosition(Vector3 worldPosition) {
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(worldPosition) : worldPosition;
    MarkWorldStale();
}

void Transform::SetRotation(Quaternion worldRotation) {
    worldRotation = worldRotation.normalized();
    m_localRotation =
        m_parent ? (Quaternion::Inverse(m_parent->rotation()) * worldRotation).normalized() : worldRotation;
    MarkWorldStale();
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    RefreshWorld();
    const float* m = m_world;
    return {m[0] * local.x + m[3] * local.y + m[6] * local.z + m[9],
            m[1] * local.x + m[4] * local.y + m[7] * local.z + m[10],
            m[2] * local.x + m[5] * local.y + m[8] * local.z + m[11]};
}

// Undoes the chain from the root down to this transform, reading local values instead of the
// cached map. With this at (10, 0, 0), scale 2 and no rotation or parent, world (14, 0, 0) gives
// (4, 0, 0) / 2 = (2, 0, 0).
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = m_parent ? m_parent->InverseTransformPoint(world) : world;
    return SafeDivide(Quaternion::Inverse(m_localRotation) * (p - m_localPosition), m_localScale);
}

void Transform::LookAt(Vector3 worldTarget, Vector3 up) {
    Vector3 dir = worldTarget - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
    // was.
    if (dir.sqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(dir, up));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return *t;
}

void Transform::DetachFromParent() {
    if (!m_parent) return;
    auto& siblings = m_parent->m_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    m_parent = nullptr;
    MarkWorldStale();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    // A transform cannot become its own ancestor.
    for (Transform* t = parent; t; t = t->m_parent) {
        if (t == this) return;
    }
    // Read before unlinking, because these getters compose through the old parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    GameObject& go = gameObject();
    bool wasRoot = m_parent == nullptr;
    DetachFromParent();
    if (parent) {
        m_parent = parent;
        parent->m_children.push_back(this);
    }
    // Needed even for a former root, which DetachFromParent leaves unmarked: a fresh transform
    // under a stale parent would break the rule MarkWorldStale relies on.
    MarkWorldStale();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        m_localScale = m_parent ? SafeDivide(worldScale, m_parent->lossyScale()) : worldScale;
        MarkWorldStale();
    }
    go.OnParentChanged(wasRoot);
}

// An empty path yields this transform. At each level the first child with a matching name wins and
// there is no backtracking: "a/b" fails if the first "a" has no "b", even when a second "a" has
// one.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->m_children) {
            if (c->gameObject().name() == head) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    if (!m_parent) return gameObject().RootIndex();
    auto& s = m_parent->m_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_parent) {
        gameObject().SetRootIndex(index);
        return;
    }
    auto& s = m_parent->m_children;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the removal, so the largest index means the end. In [A, B, C], moving A to 1
    // gives [B, A, C].
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Counts a transform as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->m_parent) {
        if (t == &other) return true;
    }
    return false;
}

}  // namespace engine
