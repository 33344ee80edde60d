/*
 * Turns the argument list into a filled set of options or one error message. A single pass reads
 * the options from left to right, with small strict parsers for numbers and sizes and a range
 * check before a value is stored. Rules that involve two options wait until the pass is over, so
 * the order in which they were typed does not matter. The first problem ends the parsing, and a
 * repeated option that takes a value keeps the last one given.
 */
#include "command_line.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "flow/config/config_params.h"

namespace {
// The crowd's own limit: beyond it the start-up placement alone takes minutes.
constexpr int64_t kMaxCrowd = ConfigParams::kMaxCrowdSize;

// Accepts the text only if the number reaches its end, so "12x" fails, and leaves out untouched on
// failure. Empty text is refused first because strtoll would stop at once on the terminator and
// pass it as 0.
bool ParseInteger(const std::string& text, int64_t& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

bool ParseUnsigned(const std::string& text, uint64_t& out) {
    // strtoull accepts a minus sign and wraps the value, turning -1 into 18446744073709551615, so
    // text that starts with one is refused beforehand.
    if (text.empty() || text[0] == '-') return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

bool ParseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    // strtod also reads "inf" and "nan" without an error; the finite test keeps them from reaching
    // the range checks, where a comparison with nan is false and would let it through.
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// "540x960": both sides positive and small enough for any screen or offscreen buffer.
bool ParseSize(const std::string& text, int& width, int& height) {
    // For "540x960" the split is at index 3, giving "540" and "960". A side left out, as in
    // "540x", becomes empty text, which ParseInteger refuses.
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int64_t w = 0, h = 0;
    if (!ParseInteger(text.substr(0, x), w) || !ParseInteger(text.substr(x + 1), h)) return false;
    // Checked while still 64 bits wide, so a huge side is refused instead of being cut down to an
    // int. Width and height are written only once both sides pass.
    if (w < 64 || h < 64 || w > 8192 || h > 8192) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Longer runs are refused before the frame count is computed from them: about 115
// days of game time, far past any scripted run.
constexpr double kMaxRunSeconds = 1e7;
// Small enough for an int, which the cast to the level or stage relies on.
constexpr int64_t kMaxLevelOrStage = 1000000;

// Prints no decimals and no exponent, so the limit reads 10000000 in messages.
std::string SecondsText(double s) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f", s);
    return buffer;
}

}  // namespace

// The defaults and limits quoted here are plain text, not taken from the code: a change to the
// default seed or window size in CommandLine has to be repeated here.
const char* UsageText() {
    return "usage: aislemob [options]\n"
           "  --headless          run the frame loop without a window, as fast as it goes\n"
           "  --fixed-step        step a fixed 1/60 s per frame in a window too (headless and\n"
           "                      scripted runs always do); otherwise a window steps real time\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop after S seconds (game time at the fixed step; wall time\n"
           "                      in a real-time window); headless default: 60, a windowed\n"
           "                      run goes on until the window is closed\n"
           "  --seed N            seed of the random source (default 1)\n"
           "  --scene NAME        load this scene of the build list instead of the main one\n"
           "  --report FILE       write a JSON summary of the run to FILE\n"
           "  --data-dir DIR      keep saved data in DIR (default $XDG_DATA_HOME/aislemob);\n"
           "                      one process at a time holds a data folder\n"
           "  --read-only         with --data-dir: run on a folder another process holds,\n"
           "                      saving nothing\n"
           "  --input FILE        replay a scripted finger (JSON list of down/move/up/key events)\n"
           "                      or a recording (its seed, stage and length unless given)\n"
           "  --record FILE       write every finger and key event of the run to FILE in the\n"
           "                      --input format, with the seed and the stage it started on\n"
           "  --screenshot FILE   write a PNG of one frame to FILE (headless: no display needed)\n"
           "  --at S              ... the frame at S seconds of game time (default: the last);\n"
           "                      without --frames or --seconds the run ends after the shot\n"
           "  --size WxH          window size in pixels (default 540x960)\n"
           "  --level L           start on level L (with --stage) instead of the saved one\n"
           "  --stage S           start on stage S of that level\n"
           "  --money N           set the bank's balance to N at start-up and store it\n"
           "  --crowd N           start every stage with N crowd pawns behind the leader (development)\n"
           "  --autoplay          a built-in player drives the finger: plays, steers the leader to\n"
           "                      the goods, the truck and the upgrade area, goes on after each round;\n"
           "                      --report gains \"autoplay\" (distance walked, times stuck, decisions)\n"
           "  --help              show this text\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    CommandLine& o = r.options;
    // Returns a copy of the result, so that "return fail(...)" both records the message and leaves
    // the parser. The options read before the error stay filled in, so callers have to look at
    // ok() first.
    auto fail = [&](std::string message) {
        if (r.error.empty()) r.error = std::move(message);
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i past it, so the loop does not read it again as an
        // option. One that starts with two dashes is not taken: "--report --headless" is a missing
        // file name. A single dash does pass, so "--money -5" gets the message about the amount.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after help, so a mistake elsewhere on the line is still reported as
            // an error.
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fixed-step") {
            o.fixedStep = true;
        } else if (a == "--read-only") {
            o.readOnly = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--frames") {
            int64_t n = 0;
            if (!value(v)) return fail("--frames needs a number of frames");
            if (!ParseInteger(v, n) || n < 0) return fail("--frames: '" + v + "' is not a whole number of frames");
            o.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v)) return fail("--seconds needs a number of seconds");
            if (!ParseSeconds(v, s) || s < 0)
                return fail("--seconds: '" + v + "' is not a non-negative number of seconds");
            // Tested apart from the syntax so that a well-formed but too large number gets a
            // message naming the limit.
            if (s > kMaxRunSeconds) {
                return fail("--seconds: '" + v + "' is out of range: at most " + SecondsText(kMaxRunSeconds) +
                            " seconds");
            }
            o.seconds = s;
        } else if (a == "--seed") {
            if (!value(v)) return fail("--seed needs a number");
            if (!ParseUnsigned(v, o.seed)) return fail("--seed: '" + v + "' is not a non-negative whole number");
            // Lets a typed "--seed 1" be told from the default, which is also 1.
            o.seedGiven = true;
        } else if (a == "--scene") {
            // An empty argument counts as a value for the lambda, so it is tested separately:
            // stored, it would look the same as the option not being given.
            if (!value(o.scene) || o.scene.empty()) return fail("--scene needs a scene name");
        } else if (a == "--report") {
            if (!value(o.reportPath) || o.reportPath.empty()) return fail("--report needs a file name");
        } else if (a == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a directory");
        } else if (a == "--input") {
            if (!value(o.inputPath) || o.inputPath.empty()) return fail("--input needs a file name");
        } else if (a == "--record") {
            if (!value(o.recordPath) || o.recordPath.empty()) return fail("--record needs a file name");
        } else if (a == "--screenshot") {
            if (!value(o.screenshotPath) || o.screenshotPath.empty()) return fail("--screenshot needs a file name");
        } else if (a == "--at") {
            double s = 0;
            if (!value(v)) return fail("--at needs a number of seconds");
            if (!ParseSeconds(v, s) || s < 0) return fail("--at: '" + v + "' is not a non-negative number of seconds");
            if (s > kMaxRunSeconds) {
                return fail("--at: '" + v + "' is out of range: at most " + SecondsText(kMaxRunSeconds) + " seconds");
            }
            o.screenshotAt = s;
        } else if (a == "--size") {
            if (!value(v)) return fail("--size needs WIDTHxHEIGHT, e.g. 540x960");
            if (!ParseSize(v, o.width, o.height))
                return fail("--size: '" + v + "' is not WIDTHxHEIGHT between 64 and 8192");
            o.sizeGiven = true;
        } else if (a == "--level" || a == "--stage") {
            // Both options share one check; a holds the name as typed, which picks the wording of
            // the message and the field to fill.
            int64_t n = 0;
            if (!value(v)) return fail(a + " needs a number");
            if (!ParseInteger(v, n) || n < 0 || n > kMaxLevelOrStage) {
                return fail(a + ": '" + v + "' is not a whole number from 0 to " + std::to_string(kMaxLevelOrStage));
            }
            (a == "--level" ? o.level : o.stage) = static_cast<int>(n);
        } else if (a == "--money") {
            int64_t n = 0;
            if (!value(v)) return fail("--money needs an amount");
            if (!ParseInteger(v, n) || n < 0) return fail("--money: '" + v + "' is not a whole amount from 0");
            // Zero is a real amount here: the optional then holds 0, which differs from being
            // unset.
            o.money = n;
        } else if (a == "--crowd") {
            int64_t n = 0;
            if (!value(v)) return fail("--crowd needs a number of pawns");
            // Compared before the cast to int, so an oversized number is refused rather than
            // wrapped into range.
            if (!ParseInteger(v, n) || n < 0 || n > kMaxCrowd) {
                return fail("--crowd: '" + v + "' is not a whole number of pawns from 0 to " +
                            std::to_string(kMaxCrowd));
            }
            o.crowd = static_cast<int>(n);
        } else {
            // Names have to match exactly, so "--frames=10" and a bare word both end here.
            return fail("unknown option '" + a + "'");
        }
    }
    // Tests whether each was given, not its value, so "--frames 0 --seconds 5" is refused too.
    if (o.frames && o.seconds) return fail("--frames and --seconds cannot be used together");
    if (o.screenshotAt && o.screenshotPath.empty()) return fail("--at needs --screenshot FILE");
    // Passes when both or neither are given: level 3 without a stage is refused.
    if (o.level.has_value() != o.stage.has_value()) return fail("--level and --stage go together");
    // The emptiness test matters because both paths are empty by default and would otherwise count
    // as the same file.
    if (!o.recordPath.empty() && o.recordPath == o.inputPath)
        return fail("--record: '" + o.recordPath + "' is the --input file; record to another file");
    if (o.autoplay && !o.inputPath.empty()) return fail("--autoplay and --input both drive the finger: give one");
    if (o.readOnly && o.dataDir.empty()) return fail("--read-only needs --data-dir DIR (the folder to share)");
    return r;
}
