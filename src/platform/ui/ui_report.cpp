/*
 * Walks the laid-out UI nodes in draw order and writes one list entry for each enabled Selectable
 * it finds. Each entry combines the node's geometry with the control's own state, a label searched
 * for among the following nodes, and a hit test at the middle of the rectangle. Objects without a
 * node, such as a control with no enabled graphic, get no entry.
 */
#include "platform/ui/ui_report.h"

#include <algorithm>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/run_report.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/window/screen.h"

namespace engine {

namespace {

bool IsUnder(const GameObject& object, const GameObject& ancestor) {
    // The climb starts at the object itself, so an object counts as being under itself.
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        if (&t->gameObject() == &ancestor) return true;
    }
    return false;
}

std::string LabelOf(const std::vector<UiNode>& nodes, size_t from, const GameObject& control) {
    // A parent's node is added before those of its children, so starting at the control's own
    // index misses none of its descendants.
    for (size_t i = from; i < nodes.size(); ++i) {
        if (!IsUnder(*nodes[i].object, control)) continue;
        const auto* text = dynamic_cast<const Text*>(nodes[i].graphic);
        if (text && text->enabled() && !text->text().empty()) return text->text();
    }
    return {};
}

}  // namespace

void WriteUiReport(World& world, ReportWriter& writer, const char* key) {
    writer.EmptyList(key);
    const std::vector<UiNode>& nodes = UiSystem::Of(world).Layout(world);
    // At least 1, so the divisions below stay defined when the screen has no size.
    const float width = static_cast<float>(std::max(Screen::width(), 1));
    const float height = static_cast<float>(std::max(Screen::height(), 1));
    const GameObject* last = nullptr;  // an object with several graphics has several nodes
    for (size_t i = 0; i < nodes.size(); ++i) {
        const UiNode& node = nodes[i];
        if (node.object == last) continue;
        const Selectable* control = node.object->GetComponent<Selectable>();
        if (!control || !control->enabled()) continue;
        last = node.object;
        ReportWriter& entry = writer.AppendToList(key);
        entry.Set("name", node.object->name());
        entry.Set("label", LabelOf(nodes, i, *node.object));
        entry.Set("interactable", control->IsInteractable() && node.interactable && node.blocksRaycasts);
        // Whether a press at its middle would reach it, or something drawn over it (a
        // pop-up's backdrop) would take the press.
        const Vector2 middle{node.screenRect.x + node.screenRect.width / 2,
                             height - (node.screenRect.y + node.screenRect.height / 2)};
        // Node rectangles are y down and HitTest takes y up: with height 1080, y 100 and a
        // rectangle height of 50, the middle is at 1080 - 125 = 955.
        const GameObject* hit = UiSystem::Of(world).HitTest(world, middle);
        entry.Set("reachable", hit && IsUnder(*hit, *node.object));
        entry.Set("x", static_cast<double>(node.screenRect.x / width));
        entry.Set("y", static_cast<double>(node.screenRect.y / height));
        entry.Set("w", static_cast<double>(node.screenRect.width / width));
        entry.Set("h", static_cast<double>(node.screenRect.height / height));
    }
}

}  // namespace engine
