#pragma once
// The executable's command line. Parsing never exits: it returns what was wrong
// so main can print it with the usage and exit with status 2.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    bool headless = false;
    bool help = false;
    bool fixedStep = false;  // a windowed run steps the fixed frame time instead of the real one
    bool readOnly = false;   // run on a data folder another process holds, saving nothing
    bool autoplay = false;   // the autopilot drives the finger
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    uint64_t seed = 1;
    bool seedGiven = false;  // --seed was on the command line (else a recording's seed is used)
    std::string scene;       // empty: the main scene
    std::string reportPath;
    std::string dataDir;     // empty: the default data directory
    std::string inputPath;   // a scripted finger to replay; empty: the real pointer
    std::string recordPath;  // write the run's finger and keys here as a script; empty: none
    std::string screenshotPath;
    std::optional<double> screenshotAt;  // game seconds; unset: the last frame
    int width = 540;                     // the window, portrait like a phone
    int height = 960;
    bool sizeGiven = false;
    std::optional<int> level;  // start on this level and stage instead of the saved one
    std::optional<int> stage;
    std::optional<int64_t> money;  // set the main balance at start-up (and store it)
    std::optional<int> crowd;      // development: this many crowd pawns behind the leader
};

struct ParseResult {
    CommandLine options;
    std::string error;  // empty when the command line was good
    bool ok() const { return error.empty(); }
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
const char* UsageText();
