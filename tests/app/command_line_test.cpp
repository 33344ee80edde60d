/*
 * Checks how the game's command line is turned into options, by calling the parser directly on
 * lists of arguments without starting the game. A call gives a result that is either ok with its
 * options filled in or carries an error text. The tests cover accepted options, refused input and
 * the defaults of an empty line. Options that may be absent are kept as optionals, so "not given"
 * stays apart from a given 0. Calls do not depend on each other, so many checks parse a short line
 * of their own in place.
 */
#include "command_line.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLineTest, ReadsEveryOption) {
    ParseResult r = ParseCommandLine({"--headless", "--frames", "120", "--seed", "7", "--scene", "CrowdPlayground",
                                      "--report", "out.json", "--data-dir", "/tmp/x"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 120);
    // The length of a run is given either in frames or in seconds, so the one not used must stay
    // empty and not become 0.
    EXPECT_FALSE(r.options.seconds.has_value());
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.scene, "CrowdPlayground");
    EXPECT_EQ(r.options.reportPath, "out.json");
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    // Parsed on its own line because --seconds is refused beside the --frames above.
    EXPECT_DOUBLE_EQ(*ParseCommandLine({"--seconds", "2.5"}).options.seconds, 2.5);
}

TEST(CommandLineTest, ReadsThePictureInputAndStartOptions) {
    ParseResult r = ParseCommandLine({"--input", "finger.json", "--screenshot", "shot.png", "--at", "1.5", "--size",
                                      "720x1280", "--level", "3", "--stage", "0"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.inputPath, "finger.json");
    EXPECT_EQ(r.options.screenshotPath, "shot.png");
    EXPECT_DOUBLE_EQ(*r.options.screenshotAt, 1.5);
    EXPECT_EQ(r.options.width, 720);
    EXPECT_EQ(r.options.height, 1280);
    EXPECT_EQ(r.options.level, 3);
    // Stage 0 is a real stage, so it must arrive as a set value. Level and stage are given as a
    // pair, since either one alone is an error.
    EXPECT_EQ(r.options.stage, 0);
    EXPECT_FALSE(r.options.crowd.has_value());
    EXPECT_EQ(ParseCommandLine({"--crowd", "1000"}).options.crowd, 1000);
    // A crowd of 0 is a valid request and has to differ from the empty value above, which means
    // that no crowd was asked for.
    EXPECT_EQ(ParseCommandLine({"--crowd", "0"}).options.crowd, 0);
}

// Several rows guard against lenient number parsing. "12x" starts with a number but must be
// refused whole; "-1" as a seed would wrap to 18446744073709551615 if converted to unsigned; "nan"
// is neither below nor above zero, so a plain check for negative values lets it through.
// "--report" followed by "--headless" must not take the option as a file name. 20001 lies one past
// the largest crowd. Other rows are valid one by one and fail in combination, such as "--at"
// without "--screenshot".
TEST(CommandLineTest, BadInputNamesTheProblem) {
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "--frames needs"},
        {{"--frames", "ten"}, "'ten' is not a whole number"},
        {{"--frames", "-3"}, "'-3' is not a whole number"},
        {{"--seconds", "abc"}, "'abc' is not a non-negative number"},
        {{"--seconds", "nan"}, "'nan'"},
        {{"--seconds", "-1"}, "'-1'"},
        {{"--seed", "-1"}, "--seed: '-1'"},
        {{"--seed", "12x"}, "--seed: '12x'"},
        {{"--report", "--headless"}, "--report needs a file name"},
        {{"--frames", "10", "--seconds", "1"}, "cannot be used together"},
        {{"headless"}, "unknown option 'headless'"},
        {{"--input"}, "--input needs a file name"},
        {{"--screenshot", "a.png", "--at", "soon"}, "--at: 'soon'"},
        {{"--at", "2"}, "--at needs --screenshot"},
        {{"--size", "540"}, "--size: '540'"},
        {{"--size", "0x960"}, "--size: '0x960'"},
        {{"--size", "540x-960"}, "--size: '540x-960'"},
        {{"--size", "99999x960"}, "--size: '99999x960'"},
        {{"--level", "2"}, "--level and --stage go together"},
        {{"--level", "x", "--stage", "1"}, "--level: 'x'"},
        {{"--level", "1", "--stage", "-1"}, "--stage: '-1'"},
        {{"--crowd"}, "--crowd needs a number of pawns"},
        {{"--crowd", "-5"}, "--crowd: '-5'"},
        {{"--crowd", "lots"}, "--crowd: 'lots'"},
        {{"--crowd", "20001"}, "--crowd: '20001' is not a whole number of pawns from 0 to 20000"},
        {{"--autoplay", "--input", "finger.json"}, "--autoplay and --input both drive the finger"},
    };
    for (const auto& c : cases) {
        ParseResult r = ParseCommandLine(c.args);
        // The fragment is printed because it is what identifies the row; the loop goes on, so one
        // run shows all failing rows.
        EXPECT_FALSE(r.ok()) << c.fragment;
        // A fragment is enough here, so the wording around it may change as long as the option or
        // the value is still named.
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << "got: " << r.error;
    }
}

TEST(CommandLineTest, HelpAndDefaults) {
    // An empty line is valid: no option is required, and the values below are the defaults.
    ParseResult r = ParseCommandLine({});
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.options.headless);
    EXPECT_EQ(r.options.seed, 1u);
    EXPECT_EQ(r.options.width, 540);
    EXPECT_EQ(r.options.height, 960);
    EXPECT_FALSE(r.options.level.has_value());
    EXPECT_TRUE(ParseCommandLine({"--help"}).options.help);
    EXPECT_NE(std::string(UsageText()).find("--data-dir"), std::string::npos);
    EXPECT_FALSE(r.options.autoplay);
    EXPECT_TRUE(ParseCommandLine({"--autoplay", "--headless"}).options.autoplay);
    EXPECT_NE(std::string(UsageText()).find("--autoplay"), std::string::npos);
}

}  // namespace
