#pragma once
// Scene variants of customisable objects. Every ObjectCustomisationItem below a
// controller (inactive ones too) shows one item: its object is active exactly while
// the item is equipped. An item can build its model from its data's look (m_buildLook)
// and tint the renderers of another object (m_tintTarget) while it is active.
#include <map>
#include <string>
#include <vector>

#include "collection/customisation/object_customisation_data.h"
#include "flow/events/subscription.h"
#include "platform/core/asset_ref.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"

class ObjectCustomisationItem : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<ObjectCustomisationItem>& t);

    engine::AssetRef<ObjectCustomisationItemData> m_data;
    bool m_automaticallyUpdate = true;
    bool m_buildLook = false;
    engine::Handle<engine::GameObject> m_tintTarget;

    const ObjectCustomisationItemData* Data() const { return m_resolved ? m_resolved : m_data.get(); }
    void SetData(const ObjectCustomisationItemData* data);

    // Subscribes to equip changes and shows or hides itself.
    void Config();
    void ManuallyUpdate(bool enable);
    void Clean();

protected:
    void OnDestroy() override;

private:
    void OnItemEquipped(const ObjectCustomisationItemData* item);
    void UpdateItem();
    void Apply(bool equipped);

    const ObjectCustomisationItemData* m_resolved = nullptr;
    SubscriptionSet m_events;
    bool m_built = false;
};

class ObjectCustomisationController : public engine::Component {
public:
    // The object of the first active variant below the controller; null when none is.
    engine::GameObject* GetCurrentCustomization() const;
    // Collects the variants below (after adding some in code).
    void Collect();
    const std::vector<engine::Handle<ObjectCustomisationItem>>& cosmetics() const { return m_cosmetics; }

protected:
    void Awake() override { Collect(); }
    void OnDestroy() override;

private:
    std::vector<engine::Handle<ObjectCustomisationItem>> m_cosmetics;
    std::map<std::string, std::vector<engine::Handle<ObjectCustomisationItem>>> m_sortedCosmetics;
};
