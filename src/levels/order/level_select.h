#pragma once
// Development level picker: a list of scene names and the entry chosen in it.
// SelectedLevel makes the level and stage whose scenes hold the chosen one current
// and swaps the stage on the floor for it, next to Main, through the level order
// (Leveloaded is raised once it is in). Main and its managers stay.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_table.h"

namespace ZBGameplay {

class LevelSelect : public engine::Component {
public:
    void SelectedLevel();
    // The picker's list control: which entry is chosen (clamped to the list).
    void Select(int index) { m_selectedIndex = index; }
    void SelectNext() {
        m_selectedIndex = m_levelNames.empty() ? 0 : (m_selectedIndex + 1) % static_cast<int>(m_levelNames.size());
    }
    int selectedIndex() const { return m_selectedIndex; }

    static void DescribeFields(engine::FieldTable<LevelSelect>& t) {
        t.Field("m_levelNames", &LevelSelect::m_levelNames).Field("m_selectedIndex", &LevelSelect::m_selectedIndex);
    }

    std::vector<std::string> m_levelNames;

private:
    int m_selectedIndex = 0;
};

}  // namespace ZBGameplay
