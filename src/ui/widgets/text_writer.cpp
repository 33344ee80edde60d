/*
 * Runs a typing task that appends one step of m_message to the text component, waits, and repeats
 * until the message is used up. StepEnd decides how many bytes a step covers. SetText and
 * FinishMessage stop the running task before they write, so two tasks never type into the same
 * text.
 */
#include "ui/widgets/text_writer.h"

#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/publisher/orvane_audio.h"
#include "services/facade/zembrik.h"

namespace ZBGameplay {

namespace {

// Bytes of the UTF-8 character starting with lead; a stray continuation byte counts alone.
size_t Utf8Length(unsigned char lead) {
    // Tested from the highest lead byte down, so the first match decides: 0xE2 fails the first
    // test and gives 3.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

void TextWriter::Awake() {
    if (!m_textComp) m_textComp = GetComponent<engine::Text>();
    if (engine::Text* text = m_textComp.get()) text->SetText("");
}

void TextWriter::SetText(std::string text, float typeSpeed, Callback callback) {
    // Stopped before anything changes, since a task left running would go on typing from the new
    // m_message at its old index.
    StopAllTasks();
    engine::Text* target = m_textComp.get();
    if (!target) {
        engine::Log::Error(gameObject().Path(), "TextWriter has no text to write into");
        // Leaves m_message as it was, and the callback is dropped without being called.
        return;
    }
    target->SetText("");
    m_message = std::move(text);
    m_typeSpeed = typeSpeed;
    StartTask(Type(std::move(callback)));
}

void TextWriter::FinishMessage() {
    StopAllTasks();
    if (engine::Text* text = m_textComp.get()) text->SetText(m_message);
}

void TextWriter::ClearMessage() {
    if (engine::Text* text = m_textComp.get()) text->SetText("");
}

size_t TextWriter::StepEnd(size_t index, bool richText) const {
    const std::string& m = m_message;
    // Whole characters only: a multi-byte character typed in halves would show as garbage.
    size_t end = index + Utf8Length(static_cast<unsigned char>(m[index]));
    if (end > m.size()) end = m.size();
    if (m[index] != '<' || !richText || index + 2 >= m.size() || m[index + 2] != '>') return end;
    // "<x>": type through the matching "</x" and the character after it in one step.
    std::string closing = {'<', '/', m[index + 1]};
    size_t close = m.find(closing, index + 2);
    if (close == std::string::npos || close + 3 >= m.size()) return end;
    // For "<b>Hi</b>!" at index 0 the closing tag is found at 5, so the step ends at 9, on the
    // "!".
    return close + 4;
}

engine::TimedTask TextWriter::Type(Callback callback) {
    size_t i = 0;
    while (true) {
        // Checked before typing, so an empty message goes straight to the callback, while a typed
        // one first waits out its last step.
        if (i >= m_message.size()) {
            if (callback) callback();
            co_return;
        }
        // Fetched again on each step, because the text may have gone during the wait.
        engine::Text* text = m_textComp.get();
        if (!text) co_return;
        size_t next = StepEnd(i, text->supportRichText());
        // Appends to what is shown: "Hello" cleared after "He" ends as "llo".
        text->SetText(text->text() + m_message.substr(i, next - i));
        if (m_sound) {
            if (const ZBAudio::AudioSoundList* sounds = engine::Orvane::Audio().AudioSoundList()) {
                Zembrik::PlaySFX(&sounds->Talk, 0, true);
            }
        }
        // Flips even when no sound list was found, and carries over into the next message.
        m_sound = !m_sound;
        co_await engine::WaitForSeconds(m_typeSpeed);
        i = next;
    }
}

}  // namespace ZBGameplay
