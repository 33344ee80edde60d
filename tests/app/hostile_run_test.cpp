// The executable against what a careless user, a broken disk or a hostile file
// gives it: every case ends with the exit status the README promises (2 for a bad
// argument or --input file, 1 for a broken asset or a failed write) and a message
// naming the file and what was wrong; none ends in a crash.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>

#include "support/run_executable.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ReadFile;
using testing_support::RunGameExecutable;
namespace fs = std::filesystem;

// Feeds the executable bad files, numbers, assets and output paths, then checks the exit status
// and the message it printed. Inputs, the data folder, the asset copy and the captured output sit
// in one temporary folder per test. Run and the direct launches send their output to the same
// out.txt, so Output has to be read before the next launch. Asset tests pass what AssetsWith
// returns to Run as part of env, which points the game at the altered copy.
class HostileRunTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return dir.File(name); }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(Path(name), std::ios::binary) << text;
    }
    // Runs the game headless for a few frames; output collects stdout and stderr.
    int Run(const std::string& args, const std::string& env = "") {
        // env goes in front of the command, so it can carry a wrapper such as timeout as well as
        // variables.
        return RunGameExecutable("--headless --frames 5 --data-dir " + Path("data") + " " + args, Path("out.txt"), env);
    }
    std::string Output() const { return ReadFile(Path("out.txt")); }

    // A copy of the shipped assets with one file changed by edit.
    std::string AssetsWith(const std::string& file, const std::function<std::string(std::string)>& edit) {
        const std::string root = Path("assets");
        // Starts from a fresh copy, so the edit of one case does not carry over into the next.
        fs::remove_all(root);
        fs::copy(AISLEMOB_SOURCE_ASSET_DIR, root, fs::copy_options::recursive);
        const std::string path = root + "/" + file;
        // Read before the stream below opens, because opening with trunc empties the file.
        const std::string text = ReadFile(path);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << edit(text);
        return "AISLEMOB_ASSETS=" + root;
    }

    testing_support::TempDir dir{"aislemob-hostile"};
};

TEST_F(HostileRunTest, MalformedInputFilesAreBadArguments) {
    // 1e400 is past the largest double, about 1.8e308, though the event around it is well formed.
    // 7e755 is the whole document, so the number is refused even with no event list around it. The
    // 5000 brackets are balanced, which leaves their depth as the fault.
    struct Case {
        const char* name;
        std::string text;
        const char* fragment;
    } cases[] = {
        {"huge_t.json", R"([{"t": 1e400, "type": "down", "x": 0.5, "y": 0.5}])", "the number 1e400 is out of range"},
        {"just_a_number.json", "7e755", "out of range"},
        {"deep.json", std::string(5000, '[') + std::string(5000, ']'), "nest deeper than 100 levels"},
    };
    for (const Case& c : cases) {
        Write(c.name, c.text);
        EXPECT_EQ(Run("--input " + Path(c.name)), 2) << c.name << ": " << Output();
        EXPECT_NE(Output().find(Path(c.name)), std::string::npos) << Output();
        EXPECT_NE(Output().find(c.fragment), std::string::npos) << Output();
    }
}

TEST_F(HostileRunTest, InputsThatAreNotRegularFilesOrTooLargeAreRefusedAtOnce) {
    // Before, a FIFO with no writer blocked start-up where no signal could stop it,
    // and /dev/zero was read until memory ran out.
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    // If the game hangs, timeout kills it after 60 s and the status is no longer 2, so the test
    // fails instead of blocking the suite.
    EXPECT_EQ(Run("--input " + Path("fifo"), "timeout -s KILL 60"), 2) << Output();
    EXPECT_NE(Output().find("is not a regular file"), std::string::npos) << Output();
    EXPECT_EQ(Run("--input /dev/zero", "timeout -s KILL 60"), 2) << Output();
    EXPECT_NE(Output().find("/dev/zero: is not a regular file"), std::string::npos) << Output();
    {
        // The inner scope closes the stream, so the bracket is on disk before the file is resized.
        std::ofstream big(Path("big.json"));
        big << "[";
    }
    // 16 MiB is 16777216 bytes; one more is the smallest size over the limit.
    fs::resize_file(Path("big.json"), (size_t{16} << 20) + 1);  // sparse: no time spent writing it
    EXPECT_EQ(Run("--input " + Path("big.json"), "timeout -s KILL 60"), 2) << Output();
    EXPECT_NE(Output().find("is larger than the limit of 16 MiB"), std::string::npos) << Output();
}

TEST_F(HostileRunTest, NumbersPastTheirLimitsAreBadArgumentsNamingTheLimit) {
    // The last stage value has twenty digits and does not fit in 64 bits, so it must be refused as
    // overflow and not wrapped into some smaller number. 2000000 does fit and is refused by the
    // limit of 1000000 alone.
    struct Case {
        const char* args;
        const char* fragment;
    } cases[] = {
        {"--seconds 1e300", "--seconds: '1e300' is out of range: at most 10000000 seconds"},
        {"--screenshot x.png --at 1e20", "--at: '1e20' is out of range: at most 10000000 seconds"},
        {"--level 2000000 --stage 0", "--level: '2000000' is not a whole number from 0 to 1000000"},
        {"--level 0 --stage 99999999999999999999",
         "--stage: '99999999999999999999' is not a whole number from 0 to 1000000"},
    };
    for (const Case& c : cases) {
        // No --frames here: --seconds and --frames cannot go together.
        EXPECT_EQ(RunGameExecutable(std::string("--headless ") + c.args, Path("out.txt"), "timeout -s KILL 60"), 2)
            << c.args;
        EXPECT_NE(Output().find(c.fragment), std::string::npos) << c.args << ": " << Output();
    }
}

TEST_F(HostileRunTest, BrokenShippedAssetsStopStartUpNamingThem) {
    // Replaces the first match; a pattern the shipped file no longer has fails the test
    // rather than leaving the file intact.
    auto replace = [](const std::string& pattern, const std::string& to) {
        // Captures by value, since the returned edit runs long after the strings passed to replace
        // are gone.
        return [pattern, to](std::string text) {
            const std::regex re(pattern);
            EXPECT_TRUE(std::regex_search(text, re)) << "no '" << pattern << "' in the shipped file";
            return std::regex_replace(text, re, to, std::regex_constants::format_first_only);
        };
    };
    auto truncate = [](std::string text) { return text.substr(0, text.size() / 2); };
    // Every opener gets its closer, so the text is valid JSON and only its depth is wrong: each of
    // the 100000 levels opens an object and an array, against a limit of 100.
    const std::string deepChildren = [] {
        std::string t;
        for (int i = 0; i < 100000; ++i) t += R"({"name":"N","children":[)";
        t += R"({"name":"Leaf"})";
        for (int i = 0; i < 100000; ++i) t += "]}";
        return t;
    }();
    // The first fragment of a case is also looked for in the report, so it has to name the file.
    // The two huge session lengths take different paths: 1e30 is a valid double outside the
    // field's range, while 1e400 cannot be held as a double and is refused as a number.
    struct Case {
        const char* file;
        std::function<std::string(std::string)> edit;
        std::vector<const char*> fragments;
    } cases[] = {
        {"ProjectSettings.json", truncate, {"ProjectSettings.json", "line"}},
        {"ProjectSettings.json", replace("\"8\": \"Pawn\"", "\"-1\": \"Pawn\""), {"ProjectSettings.json", "layers.-1"}},
        {"Prefabs/Crowd/LeaderPawn.json",
         replace("\"#[0-9A-Fa-f]{6}\"", "\"#GGGGGG\""),
         {"LeaderPawn.json", "expected a colour as \"#RRGGBB\"", "#GGGGGG"}},
        {"Prefabs/Crowd/CrowdPawn.json",
         [&](std::string) { return deepChildren; },
         {"CrowdPawn.json", "nest deeper than 100 levels"}},
        {"ConfigParams.json",
         replace("\"initialCrowdSize\": [0-9]+", "\"initialCrowdSize\": 100000"),
         {"ConfigParams.json", "initialCrowdSize", "value 100000 is out of range: from 0 to 20000"}},
        {"ConfigParams.json",
         replace("\"m_sessionLength\": [0-9.]+", "\"m_sessionLength\": 1e30"),
         {"ConfigParams.json", "m_sessionLength", "out of range"}},
        {"ConfigParams.json",
         replace("\"m_sessionLength\": [0-9.]+", "\"m_sessionLength\": 1e400"),
         {"ConfigParams.json", "1e400 is out of range"}},
        {"Scenes/Stages/Level2Stage2.json", truncate, {"Scenes/Stages/Level2Stage2.json"}},
        {"Prefabs/Screens/StageCompleteScreen.json", truncate, {"Prefabs/Screens/StageCompleteScreen.json"}},
        {"Animators/CrowdPawn.json", truncate, {"Animators/CrowdPawn.json"}},
        {"Audio/MainMixer.json", truncate, {"Audio/MainMixer.json"}},
        {"Levels/SceneList.json",
         replace("\"Level3Stage2\"", "\"Level9Stage9\""),
         {"SceneList.json", "'Level9Stage9' is not in the build list"}},
    };
    for (const Case& c : cases) {
        // timeout expects a command next, so the asset variable is set through env.
        const std::string env = "timeout -s KILL 120 env " + AssetsWith(c.file, c.edit);
        const std::string report = Path("report.json");
        // Without this, a run that wrote no report would be judged by the one the previous case
        // left.
        fs::remove(report);
        EXPECT_EQ(Run("--report " + report, env), 1) << c.file << ": " << Output();
        for (const char* f : c.fragments) EXPECT_NE(Output().find(f), std::string::npos) << c.file << ": " << Output();
        // The failed start's report says why.
        const std::string text = ReadFile(report);
        EXPECT_NE(text.find("\"errors\""), std::string::npos) << c.file << ": " << text;
        // An empty error list would satisfy the check above, so it is ruled out separately.
        EXPECT_EQ(text.find("\"errors\": []"), std::string::npos) << c.file << ": " << text;
        EXPECT_NE(text.find(c.fragments[0]), std::string::npos) << c.file << ": " << text;
    }
}

TEST_F(HostileRunTest, AFailedStartListsItsReasonInTheReport) {
    const std::string report = Path("report.json");
    EXPECT_EQ(Run("--scene Nowhere --report " + report), 1);
    const std::string text = ReadFile(report);
    // The pattern cannot cross a closing quote, so the scene's name must stand in the first error
    // listed, not just somewhere in the report.
    EXPECT_TRUE(std::regex_search(text, std::regex(R"("errors": \[\s*"[^"]*'Nowhere')"))) << text;
}

TEST_F(HostileRunTest, AReportThatCannotBeWrittenFailsTheRunNamingIt) {
    // /dev/full opens normally and fails on writing with "No space left on device", so this covers
    // an error that shows up only once data is written or flushed. The missing folder below fails
    // earlier, at opening.
    EXPECT_EQ(Run("--report /dev/full"), 1) << Output();
    EXPECT_NE(Output().find("cannot write '/dev/full'"), std::string::npos) << Output();
    EXPECT_NE(Output().find("No space left on device"), std::string::npos) << Output();
    EXPECT_EQ(Run("--report " + Path("no/such/folder/report.json")), 1) << Output();
    EXPECT_NE(Output().find("no/such/folder/report.json"), std::string::npos) << Output();
}

TEST_F(HostileRunTest, AScreenshotThatCannotBeWrittenFailsTheRunNamingIt) {
    // SDL's offscreen driver needs no display, so the run can get as far as writing the picture.
    EXPECT_EQ(Run("--screenshot /dev/full", "SDL_VIDEODRIVER=offscreen"), 1) << Output();
    EXPECT_NE(Output().find("screenshot cannot write '/dev/full'"), std::string::npos) << Output();
}

}  // namespace
