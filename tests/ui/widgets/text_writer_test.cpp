/*
 * Checks how TextWriter types a message into the text component on its own object: what counts as
 * one step, when the tick sounds, and when the callback runs or is dropped. SetText shows the
 * first step at once, and later steps come as the world is stepped. TypeAll records the text after
 * each step for tests that compare whole sequences, while the others step by hand and look at
 * chosen moments.
 */
#include "ui/widgets/text_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "ui/widgets/widget_test_support.h"

namespace {

using ZBGameplay::TextWriter;

// The eleven-character message: a letter, a bold span of two letters, a letter.
const std::string kBoldMessage = "a<b>xy</b>z";

class TextWriterTest : public widget_testing::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        engine::GameObject* object = Make("Writer");
        text = object->AddComponent<engine::Text>();
        // Gives the writer something to empty when it is added on the next line.
        text->SetText("left over");
        writer = object->AddComponent<TextWriter>();
    }
    // Types message with one step per frame and returns the text after each step,
    // until the callback has run.
    std::vector<std::string> TypeAll(const std::string& message, bool richText) {
        text->SetSupportRichText(richText);
        done = 0;
        std::vector<std::string> steps;
        writer->SetText(message, 0.001f, [this] { ++done; });
        steps.push_back(text->text());
        // The limit ends the loop if the callback never comes.
        for (int i = 0; i < 100 && done == 0; ++i) {
            Step();
            // The callback comes on the frame after the last character, when the text has not
            // changed. Leaving that frame out keeps one entry per step: "x<" gives "x" and "x<".
            if (done == 0) steps.push_back(text->text());
        }
        return steps;
    }

    engine::Text* text = nullptr;
    TextWriter* writer = nullptr;
    int done = 0;
};

TEST_F(TextWriterTest, TakesTheTextOnItsObjectAndEmptiesIt) {
    EXPECT_EQ(writer->m_textComp.get(), text);
    EXPECT_EQ(text->text(), "");
}

TEST_F(TextWriterTest, ARichTextSpanAppearsInOneStep) {
    ASSERT_EQ(kBoldMessage.size(), 11u);
    EXPECT_EQ(TypeAll(kBoldMessage, true), (std::vector<std::string>{"a", "a<b>xy</b>", kBoldMessage}));
    EXPECT_EQ(done, 1);
}

TEST_F(TextWriterTest, WithoutRichTextEveryCharacterIsAStep) {
    std::vector<std::string> steps = TypeAll(kBoldMessage, false);
    ASSERT_EQ(steps.size(), 11u);
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i], kBoldMessage.substr(0, i + 1));
    EXPECT_EQ(done, 1);
}

TEST_F(TextWriterTest, MarkupThatIsNotAClosedOneLetterSpanIsTypedCharacterByCharacter) {
    const std::string cases[] = {
        "a<b>xyz",       // never closed
        "<b>x</i>y",     // closed by another letter
        "<b>x</b",       // nothing after the closing letter
        "x<",            // a tag opening at the very end
        "x<b",           // too short for a tag
        "<color=red>r",  // not a one-letter tag
    };
    for (const std::string& message : cases) {
        // These messages are plain ASCII, so the byte count equals the number of characters and of
        // steps.
        EXPECT_EQ(TypeAll(message, true).size(), message.size()) << message;
        EXPECT_EQ(text->text(), message);
    }
}

TEST_F(TextWriterTest, SpansAndPlainLettersMixAsTheMessageGoes) {
    EXPECT_EQ(TypeAll("<i>ab</i><b>c</b>d", true),
              (std::vector<std::string>{"<i>ab</i>", "<i>ab</i><b>c</b>", "<i>ab</i><b>c</b>d"}));
}

TEST_F(TextWriterTest, AMultiByteCharacterIsOneStep) {
    const std::string message = "h\xC3\xA9llo \xE2\x82\xAC";  // "héllo €"
    std::vector<std::string> steps = TypeAll(message, true);
    // Ten bytes but seven characters: the accented letter takes two bytes and the euro sign three.
    ASSERT_EQ(steps.size(), 7u);
    EXPECT_EQ(steps[1], "h\xC3\xA9");
    EXPECT_EQ(steps.back(), message);
}

TEST_F(TextWriterTest, TheTickSoundsOnEveryOtherStep) {
    writer->m_sound = true;
    TypeAll("abcde", false);
    EXPECT_EQ(Played("talk"), 3u);  // steps 1, 3 and 5
    // Forgets the three clips already counted, so the next check sees only the second message.
    output->ClearStarted();
    TypeAll("abcd", false);  // it carries on alternating: steps 2 and 4 of this one
    EXPECT_EQ(Played("talk"), 2u);
}

TEST_F(TextWriterTest, FinishMessageShowsEverythingAndSkipsTheCallback) {
    writer->SetText("hello world", 0.001f, [this] { ++done; });
    Step(2);
    writer->FinishMessage();
    EXPECT_EQ(text->text(), "hello world");
    Step(30);
    EXPECT_EQ(text->text(), "hello world");
    EXPECT_EQ(done, 0);
}

TEST_F(TextWriterTest, ClearMessageEmptiesTheTextWhileTypingGoesOn) {
    writer->SetText("abcdef", 0.001f, [this] { ++done; });
    Step(2);
    // One character from SetText and two from the steps.
    EXPECT_EQ(text->text(), "abc");
    writer->ClearMessage();
    EXPECT_EQ(text->text(), "");
    Step(10);
    // New characters are added to what the component holds, not to the full typed prefix, so "abc"
    // does not come back.
    EXPECT_EQ(text->text(), "def");
    EXPECT_EQ(done, 1);
}

TEST_F(TextWriterTest, SetTextRestartsAndDropsTheEarlierCallback) {
    int first = 0;
    writer->SetText("first message", 0.001f, [&] { ++first; });
    // Leaves the first message half typed, with its callback still waiting.
    Step(3);
    writer->SetText("second", 0.001f, [this] { ++done; });
    EXPECT_EQ(text->text(), "s");
    Step(20);
    EXPECT_EQ(text->text(), "second");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(done, 1);
}

TEST_F(TextWriterTest, TheTypeSpeedIsTheWaitBetweenSteps) {
    writer->SetText("abc", 0.1f);
    // The first wait of 0.1 s ends on the fourth frame, at 0.12 s; what remains is too short for a
    // second.
    Step(5, 0.03f);  // 0.15 s: one wait over
    EXPECT_EQ(text->text(), "ab");
    EXPECT_FLOAT_EQ(writer->m_typeSpeed, 0.1f);
}

TEST_F(TextWriterTest, AnEmptyMessageCallsBackAtOnce) {
    writer->SetText("", 0.001f, [this] { ++done; });
    // No step comes before this check, so the callback has to run inside SetText.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(text->text(), "");
}

}  // namespace
