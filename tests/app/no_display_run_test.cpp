// A run that needs a window and cannot get one says why and exits 1, instead of
// running invisibly on the offscreen driver for ever.
#include <gtest/gtest.h>

#include <string>

#include "support/run_executable.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ReadFile;

// Both cases must end with status 1 well before the 30 s are over, and the message must name the
// cause and offer the headless flag.
TEST(NoDisplayRunTest, WithoutADisplayAWindowedRunFailsSuggestingHeadless) {
    testing_support::TempDir data("aislemob-nodisplay");
    const std::string output = data.File("output.txt");
    struct Case {
        // Put before the command: env -u drops variables inherited from the machine running the
        // tests, so its own display cannot change the result. The second case needs a display
        // number that no server answers on.
        const char* env;
        const char* names;  // what the message must name
    } cases[] = {
        {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "DISPLAY is not set"},
        {"env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:8191", "display ':8191'"},
    };
    for (const Case& c : cases) {
        // Output goes to a file because the wording is checked too; each case reads it before the
        // next run.
        const int status = testing_support::RunGameExecutable("--seconds 30 --data-dir " + data.path(), output,
                                                              std::string(c.env) + " AISLEMOB_AUDIO=none");
        const std::string text = ReadFile(output);
        EXPECT_EQ(status, 1) << c.env << ": " << text;
        EXPECT_NE(text.find(c.names), std::string::npos) << text;
        EXPECT_NE(text.find("--headless"), std::string::npos) << text;
    }
}

// Runs twice without a display, once plain and once with a screenshot, as an image has to be
// produced even though no window exists.
TEST(NoDisplayRunTest, HeadlessRunsNeedNoDisplay) {
    testing_support::TempDir data("aislemob-nodisplay-headless");
    const std::string shot = data.File("shot.png");
    EXPECT_EQ(testing_support::RunGameExecutable("--headless --frames 5 --data-dir " + data.path(), "/dev/null",
                                                 "env -u DISPLAY -u WAYLAND_DISPLAY AISLEMOB_AUDIO=none"),
              0);
    EXPECT_EQ(
        testing_support::RunGameExecutable("--headless --frames 5 --screenshot " + shot + " --data-dir " + data.path(),
                                           "/dev/null", "env -u DISPLAY -u WAYLAND_DISPLAY AISLEMOB_AUDIO=none"),
        0);
    // An exit status of 0 alone would not show that an image was written.
    EXPECT_FALSE(ReadFile(shot).empty());
}

}  // namespace
