// The exact report of a fixed, seeded 240-frame run of the shipped game, pinned. A
// change that moves it on purpose (new report fields, a tuning value, the crowd's
// steering) updates kReportHash in a commit that says why the run changed. Two runs
// must also agree with each other, which says whether a mismatch is a change or a
// lost guarantee of bit-identical runs. The pin holds in every build (optimised,
// debug, sanitizers): the build does not let the compiler fuse multiplies and adds,
// the one freedom that made an optimised build's crowd differ.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>

#include "support/fnv_hash.h"
#include "support/run_executable.h"
#include "support/temp_dir.h"

namespace {

constexpr uint64_t kReportHash = 0x088856d779714f41ull;

std::string RunPinnedRound(const testing_support::TempDir& data, const std::string& name) {
    const std::string finger = std::string(AISLEMOB_TEST_DATA_DIR) + "/round_run/whole_round.json";
    const std::string report = data.File(name);
    const int status =
        testing_support::RunGameExecutable("--headless --frames 240 --seed 7 --input " + finger + " --data-dir " +
                                               data.path() + "/" + name + ".data --report " + report,
                                           "/dev/null", "AISLEMOB_AUDIO=none AISLEMOB_HAPTICS=none");
    EXPECT_EQ(status, 0);
    return testing_support::ReadFile(report);
}

TEST(DeterminismTest, ASeededRunReportsTheSameBitsEveryTimeAndMatchesThePin) {
    testing_support::TempDir data("aislemob-determinism");
    const std::string first = RunPinnedRound(data, "first.json");
    const std::string second = RunPinnedRound(data, "second.json");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second) << "two identical runs differ: the simulation is no longer deterministic";
    testing_support::FnvHash hash;
    hash.Add(first);
    char text[32];
    std::snprintf(text, sizeof text, "0x%016" PRIx64, hash.value());
    EXPECT_EQ(hash.value(), kReportHash) << "the pinned run now hashes to " << text << "; its report:\n" << first;
}

}  // namespace
