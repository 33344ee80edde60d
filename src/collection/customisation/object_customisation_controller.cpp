/*
 * Keeps scene variants in step with the equipped customisation items. The controller finds the
 * items below it and calls Config on each, which resolves the data, subscribes to equip changes,
 * builds the model if asked and sets visibility. From then on an equip event makes each automatic
 * item look itself up in the manager's equipped ids, without using the event's payload.
 */
#include "collection/customisation/object_customisation_controller.h"

#include <algorithm>

#include "collection/customisation/object_customisation_events.h"
#include "collection/customisation/object_customisation_manager.h"
#include "collection/outfit/look_builder.h"
#include "platform/core/game_object.h"

void ObjectCustomisationItem::DescribeFields(engine::FieldTable<ObjectCustomisationItem>& t) {
    using I = ObjectCustomisationItem;
    t.Field("m_data", &I::m_data)
        .Field("m_automaticallyUpdate", &I::m_automaticallyUpdate)
        .Field("m_buildLook", &I::m_buildLook)
        .Field("m_tintTarget", &I::m_tintTarget);
}

// Only stores the pointer, so call it before Config for the new data to be built and shown. Data
// set here takes precedence over m_data.
void ObjectCustomisationItem::SetData(const ObjectCustomisationItemData* data) { m_resolved = data; }

void ObjectCustomisationItem::Config() {
    if (!m_resolved) m_resolved = m_data.get();
    // Collect can run more than once and calls Config each time; this check keeps an item from
    // subscribing twice.
    if (m_events.empty()) {
        m_events += ObjectCustomisationEvents::ItemEquipped.Connect(
            CustomisationItemDelegate::Bind<&ObjectCustomisationItem::OnItemEquipped>(this));
    }
    if (m_buildLook && !m_built && m_resolved) {
        // The model is built once per item, so a repeated Config does not add its parts again.
        m_built = true;
        LookBuilder::Build(m_resolved->look, transform(), m_resolved->clientID);
    }
    UpdateItem();
}

void ObjectCustomisationItem::OnItemEquipped(const ObjectCustomisationItemData*) { UpdateItem(); }

void ObjectCustomisationItem::UpdateItem() {
    // With automatic updates off, equip events change nothing and visibility is left to
    // ManuallyUpdate.
    if (!m_automaticallyUpdate || !m_resolved) return;
    const auto& equipped = ObjectCustomisationManager::Instance()->GetEquippedItemsClientIDs();
    Apply(std::find(equipped.begin(), equipped.end(), m_resolved->clientID) != equipped.end());
}

void ObjectCustomisationItem::ManuallyUpdate(bool enable) { Apply(enable); }

void ObjectCustomisationItem::Apply(bool equipped) {
    gameObject().SetActive(equipped);
    if (equipped && m_resolved && m_resolved->look.tint) {
        if (engine::GameObject* target = m_tintTarget.get()) LookBuilder::TintAll(*target, *m_resolved->look.tint);
    }
}

// The subscription is bound to this object's address, so it has to be dropped before the object
// goes away.
void ObjectCustomisationItem::Clean() { m_events.reset(); }

void ObjectCustomisationItem::OnDestroy() { Clean(); }

void ObjectCustomisationController::Collect() {
    std::vector<ObjectCustomisationItem*> found;
    gameObject().GetComponentsInChildren(found, true);
    // Both collections are emptied first, so collecting again does not list an item twice.
    m_cosmetics.clear();
    m_sortedCosmetics.clear();
    for (ObjectCustomisationItem* item : found) {
        m_cosmetics.emplace_back(item);
        item->Config();
        // Items without data stay in m_cosmetics but get no entry by id.
        if (const ObjectCustomisationItemData* data = item->Data())
            m_sortedCosmetics[data->clientID].emplace_back(item);
    }
}

engine::GameObject* ObjectCustomisationController::GetCurrentCustomization() const {
    for (const auto& handle : m_cosmetics) {
        ObjectCustomisationItem* item = handle.get();
        if (item && item->gameObject().activeSelf()) return &item->gameObject();
    }
    return nullptr;
}

void ObjectCustomisationController::OnDestroy() {
    // Variants on inactive objects never woke, so their own OnDestroy never runs.
    for (const auto& handle : m_cosmetics) {
        if (ObjectCustomisationItem* item = handle.get()) item->Clean();
    }
}
