#pragma once
// Position, rotation and scale of a scene object relative to its parent. The world
// pose is cached: every change of a local value (and of the parent) marks this
// transform and its whole subtree stale, and the next read recomposes it from the
// parent's, parents first.
#include <string_view>
#include <vector>

#include "platform/core/quaternion.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : m_gameObject(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *m_gameObject; }

    Vector3 localPosition() const { return m_localPosition; }
    Quaternion localRotation() const { return m_localRotation; }
    Vector3 localScale() const { return m_localScale; }
    Vector3 localEulerAngles() const { return m_localRotation.eulerAngles(); }
    void SetLocalPosition(Vector3 p) {
        m_localPosition = p;
        MarkWorldStale();
    }
    void SetLocalRotation(Quaternion q) {
        m_localRotation = q.normalized();
        MarkWorldStale();
    }
    void SetLocalEulerAngles(Vector3 e) {
        m_localRotation = Quaternion::Euler(e);
        MarkWorldStale();
    }
    void SetLocalScale(Vector3 s) {
        m_localScale = s;
        MarkWorldStale();
    }

    Vector3 position() const {
        RefreshWorld();
        return {m_world[9], m_world[10], m_world[11]};
    }
    Quaternion rotation() const {
        RefreshWorld();
        return m_worldRotation;
    }
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    // Product of the scales up the chain; exact only without skew.
    Vector3 lossyScale() const {
        RefreshWorld();
        return m_lossyScale;
    }
    void SetPosition(Vector3 worldPosition);
    void SetRotation(Quaternion worldRotation);
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }
    Vector3 TransformVector(Vector3 local) const { return rotation() * Vector3::Scale(lossyScale(), local); }

    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(Vector3 eulerDegrees) { SetLocalRotation(m_localRotation * Quaternion::Euler(eulerDegrees)); }
    void RotateWorld(Vector3 eulerDegrees) { SetRotation(Quaternion::Euler(eulerDegrees) * rotation()); }
    void LookAt(Vector3 worldTarget, Vector3 up = Vector3::up());

    Transform* parent() const { return m_parent; }
    Transform& root();
    // Keeps the world pose when worldPositionStays, like editors do on re-parenting.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const { return m_children[static_cast<size_t>(index)]; }
    const std::vector<Transform*>& children() const { return m_children; }
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& other) const;

private:
    friend class GameObject;
    friend class World;
    void DetachFromParent();
    // Marks this transform and its subtree for recomposition. A stale transform's
    // descendants are all stale, so the walk stops at one already marked.
    void MarkWorldStale();
    void RefreshWorld() const {
        if (m_worldStale) ComposeWorld();
    }
    void ComposeWorld() const;

    GameObject* m_gameObject;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vector3 m_localPosition;
    Quaternion m_localRotation;
    Vector3 m_localScale = Vector3::one();
    // Local to world as an affine map: three columns of the linear part, then the
    // translation (exact under any nesting of rotations and non-uniform scales).
    mutable float m_world[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    mutable Quaternion m_worldRotation;
    mutable Vector3 m_lossyScale = Vector3::one();
    mutable bool m_worldStale = false;
};

}  // namespace engine
