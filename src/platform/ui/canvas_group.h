#pragma once
// Fades and locks a whole UI subtree at once: its alpha multiplies into every
// graphic below it, and a group that is not interactable or does not block
// raycasts makes the pointer pass through its controls.
//
// Editor fields: "m_alpha" (0 to 1), "m_interactable", "m_blocksRaycasts".
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/mathf.h"

namespace engine {

class CanvasGroup : public Component {
public:
    static void DescribeFields(FieldTable<CanvasGroup>& t) {
        t.Custom("m_alpha",
                 [](CanvasGroup& g, const AssetNode& n, LoadContext& ctx) {
                     float alpha = 1.0f;
                     if (!FieldCodec<float>::Read(n, alpha, ctx)) return false;
                     g.SetAlpha(alpha);
                     return true;
                 })
            .Field("m_interactable", &CanvasGroup::m_interactable)
            .Field("m_blocksRaycasts", &CanvasGroup::m_blocksRaycasts);
    }

    float alpha() const { return m_alpha; }
    // Kept within 0 to 1: an overshooting fade cannot make the subtree brighter than opaque.
    void SetAlpha(float alpha) { m_alpha = Mathf::Clamp01(alpha); }
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool interactable) { m_interactable = interactable; }
    bool blocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { m_blocksRaycasts = blocks; }

private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
};

}  // namespace engine
