#pragma once
// One switch for all sound: shows m_on while music plays and m_off otherwise; a
// press turns music and effects together to the opposite of the music flag.
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"

class SoundToggleWidget : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<SoundToggleWidget>& t) {
        t.Field("m_on", &SoundToggleWidget::m_on).Field("m_off", &SoundToggleWidget::m_off);
    }

    // Bound to the switch's button.
    void OnPress();

    engine::Handle<engine::GameObject> m_on;
    engine::Handle<engine::GameObject> m_off;

protected:
    void Start() override;

private:
    void Refresh();
};
