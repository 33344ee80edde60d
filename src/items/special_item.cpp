/*
 * Start hands the item to the round and takes it out of play; Pick marks it and announces it as a
 * gameplay event.
 */
#include "items/special_item.h"

#include "flow/gameplay_events.h"
#include "flow/round_control.h"
#include "platform/core/game_object.h"

void SpecialItem::DescribeFields(engine::FieldTable<SpecialItem>& t) {
    t.Field("m_nameKey", &SpecialItem::m_nameKey).Field("m_uiIcon", &SpecialItem::m_uiIcon);
}

void SpecialItem::Start() {
    // Without a round the item is not registered, but it is still switched off.
    if (RoundControl* round = RoundControl::Find()) round->RegisterSpecialItem(this);
    m_pickedUp = true;
    gameObject().SetActive(false);
}

void SpecialItem::Pick() {
    m_pickedUp = true;
    GameplayEvents::SendSpecialItemPickedEvent(this);
}
