#pragma once
// Shows which level and stage is on the floor, counted from 1 as a player counts:
// "Level 2 – 1" is the first stage of the second level. Read from the progress
// manager when the label comes up (a screen shows it afresh for every stage).
//
// Editor fields: "m_text" (the text to write; default: the one on the same object).
#include <string>

#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

class LevelLabel : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<LevelLabel>& t) { t.Field("m_text", &LevelLabel::m_text); }

    // "Level {level + 1} – {stage + 1}" for indices from 0.
    static std::string Format(int level, int stage);
    void Refresh();

    engine::Handle<engine::Text> m_text;

protected:
    void OnEnable() override { Refresh(); }
    void Start() override { Refresh(); }
};
