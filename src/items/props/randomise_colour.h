#pragma once
// Gives rows of like objects different materials: objects whose names share a prefix
// (the first four characters of names longer than five) take the materials in turn,
// in the order they start. The counts live for the whole process, so the sequence
// carries on from level to level.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/render/material.h"

class RandomiseColour : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<RandomiseColour>& t) {
        t.Field("m_materials", &RandomiseColour::m_materials)
            .Field("m_changeChildrenAsWell", &RandomiseColour::m_changeChildrenAsWell);
    }
    // The name prefix objects are counted by.
    static std::string Prefix(const std::string& name);
    static void ResetCounts() { s_countDict.clear(); }

    std::vector<std::shared_ptr<engine::Material>> m_materials;
    bool m_changeChildrenAsWell = false;

protected:
    void Start() override;

private:
    static inline std::map<std::string, int, std::less<>> s_countDict;
};
