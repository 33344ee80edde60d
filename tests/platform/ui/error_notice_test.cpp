// The notice over the game: every line, long file paths included, stays inside its
// card and no text is lost; it goes by itself after its time.
#include "platform/ui/error_notice.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/world.h"
#include "platform/ui/ui_system.h"

namespace {

// Takes out spaces only, on a copy, so any other lost or changed character still shows in the
// comparison.
std::string WithoutSpaces(std::string s) {
    std::erase(s, ' ');
    return s;
}

TEST(ErrorNoticeTest, EveryLineFitsTheCardAndNothingIsLost) {
    engine::UiFont::EnsureContext();
    engine::World world(1);
    const std::string message =
        "This stage could not be loaded. "
        "/home/player/aislemob/assets/Scenes/Stages/Level2Stage2WithAVeryLongName.json: "
        "line 1, column 81012: syntax error while parsing array - unexpected end of input";
    engine::ErrorNotice::Show(world, message);
    EXPECT_EQ(engine::ErrorNotice::Current(world), message);
    engine::UiDrawList list;
    engine::UiSystem::Of(world).errorNotice().Draw(list, {540.0f, 960.0f});
    ASSERT_FALSE(list.commands().empty());
    // The card has to be the first command, because its rect gives the bounds for every text line
    // below.
    ASSERT_EQ(list.commands()[0].kind, engine::UiDrawKind::RoundedRect);
    const engine::UiRect card = list.commands()[0].rect;
    std::string shown;
    int lines = 0;
    for (const auto& c : list.commands()) {
        if (c.kind != engine::UiDrawKind::Text) continue;
        const std::string_view text = list.TextOf(c);
        // Uses the command's own font size and weight, so the width is that of the line as drawn,
        // whatever size the notice chose.
        const float width = engine::UiFont::Measure(text, c.fontSize, c.bold).x;
        EXPECT_GE(c.p0.x, card.x) << text;
        EXPECT_LE(c.p0.x + width, card.x + card.width) << text;
        // Joined in draw order, so a line that is missing, repeated or out of place makes the
        // final comparison fail.
        shown += std::string(text);
        ++lines;
    }
    EXPECT_GT(lines, 2);
    // Spaces are left out on both sides because a line break may take the place of one.
    EXPECT_EQ(WithoutSpaces(shown), WithoutSpaces(message));
}

TEST(ErrorNoticeTest, GoesAfterItsTimeOfUnscaledPlay) {
    engine::World world(1);
    engine::ErrorNotice::Show(world, "gone soon", 1.0f);
    engine::ErrorNotice& notice = engine::UiSystem::Of(world).errorNotice();
    // The notice lasts 1.0 s: after 0.6 it still shows, and the second call brings the total to
    // 1.2, past its end.
    notice.Advance(0.6f);
    EXPECT_TRUE(notice.showing());
    notice.Advance(0.6f);
    EXPECT_FALSE(notice.showing());
    // Once its time is over the message itself is gone too, not just the drawing of it.
    EXPECT_EQ(engine::ErrorNotice::Current(world), "");
}

}  // namespace
