#pragma once
// Types a message into a UI text one character per step, with a tick sound on
// every other step. With rich text on, a one-letter tag span such as <b>..</b>
// appears in one step, so the markup never shows half typed.
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/tasks/timed_task.h"
#include "platform/ui/text.h"

namespace ZBGameplay {

class TextWriter : public engine::Component {
public:
    using Callback = std::function<void()>;
    static constexpr float DEFAULT_TYPE_SPEED = 0.015f;

    static void DescribeFields(engine::FieldTable<TextWriter>& t) {
        t.Field("m_textComp", &TextWriter::m_textComp)
            .Field("m_sound", &TextWriter::m_sound)
            .Field("m_message", &TextWriter::m_message)
            .Field("m_typeSpeed", &TextWriter::m_typeSpeed);
    }

    // Starts typing text afresh; callback runs once the whole message is typed.
    void SetText(std::string text, float typeSpeed = DEFAULT_TYPE_SPEED, Callback callback = {});
    // Shows the whole message now; the callback of SetText is not called.
    void FinishMessage();
    // Empties the text; typing in progress goes on from there.
    void ClearMessage();

    const std::string& message() const { return m_message; }

    engine::Handle<engine::Text> m_textComp;
    bool m_sound = false;
    std::string m_message;
    float m_typeSpeed = DEFAULT_TYPE_SPEED;

protected:
    void Awake() override;

private:
    engine::TimedTask Type(Callback callback);
    // Where the next typing step starts, for a step starting at index.
    size_t StepEnd(size_t index, bool richText) const;
};

}  // namespace ZBGameplay
