#include "command_line.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLineTest, ReadsEveryOption) {
    ParseResult r = ParseCommandLine({"--headless", "--frames", "120", "--seed", "7", "--scene", "CrowdPlayground",
                                      "--report", "out.json", "--data-dir", "/tmp/x"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 120);
    EXPECT_FALSE(r.options.seconds.has_value());
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.scene, "CrowdPlayground");
    EXPECT_EQ(r.options.reportPath, "out.json");
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    EXPECT_DOUBLE_EQ(*ParseCommandLine({"--seconds", "2.5"}).options.seconds, 2.5);
}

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
    };
    for (const auto& c : cases) {
        ParseResult r = ParseCommandLine(c.args);
        EXPECT_FALSE(r.ok()) << c.fragment;
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << "got: " << r.error;
    }
}

TEST(CommandLineTest, HelpAndDefaults) {
    ParseResult r = ParseCommandLine({});
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.options.headless);
    EXPECT_EQ(r.options.seed, 1u);
    EXPECT_TRUE(ParseCommandLine({"--help"}).options.help);
    EXPECT_NE(std::string(UsageText()).find("--data-dir"), std::string::npos);
}

}  // namespace
