#pragma once
// Marks an item as a special collectable with a display name and an icon. Special
// items are registered with the game manager on their first tick and then taken out
// of play (marked picked up and switched off); a delivered special item makes the
// truck play its golden effect.
//
// Editor fields: "m_nameKey" (text key of the display name), "m_uiIcon" (sprite name).
#include <string>

#include "platform/core/component.h"
#include "platform/core/field_table.h"

class SpecialItem : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<SpecialItem>& t);

    void Pick();
    bool IsPickedUp() const { return m_pickedUp; }
    const std::string& GetIcon() const { return m_uiIcon; }
    const std::string& nameKey() const { return m_nameKey; }

    std::string m_nameKey;
    std::string m_uiIcon;

protected:
    void Start() override;

private:
    bool m_pickedUp = false;
};
