/*
 * Checks the analytics sink that writes each finished event as one JSON line to a file. Tests open
 * a session in a temporary directory, send events directly or open them by key or by type, and
 * read the file back through Lines. Opened events can be changed until they are closed, and
 * closing is what writes them. Sequence numbers, rotation to a second file, reopening and a full
 * disk are checked on the same output.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <sstream>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "orvane_test_support.h"
#include "platform/publisher/orvane.h"
#include "support/invariants.h"

namespace {

using engine::GenericEvent;
using engine::Orvane;
using engine::OrvaneAnalytics;
using publisher_testing::ReadBytes;
using publisher_testing::TempDir;

// json::parse throws on malformed text, so a half-written or blank line fails the test instead of
// being skipped.
std::vector<nlohmann::json> Lines(const std::string& path) {
    std::vector<nlohmann::json> out;
    std::istringstream in(ReadBytes(path));
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // Errors recorded by an earlier test would otherwise be counted by the tests that expect
        // an exact number.
        engine::Log::ClearErrors();
        analytics.Open(dir.path());
        // A fixed time makes the whole line predictable, so it can be compared as one object.
        analytics.SetClock([] { return int64_t{1700000000123}; });
    }
    void TearDown() override { engine::Log::SetEcho(true); }
    std::string FilePath() const { return dir.File(OrvaneAnalytics::FILE_NAME); }

    // Members are destroyed in reverse order, so declaring the directory first keeps it there
    // until analytics is gone.
    TempDir dir;
    OrvaneAnalytics analytics;
};

TEST_F(AnalyticsTest, AGenericEventIsOneJsonLineWithItsNumberedParameters) {
    GenericEvent event("currency_earned");
    event.SetIntParam(0, 25);
    event.SetIntParam(1, 125);
    event.SetStringParam(2, "truck \"delivery\"");
    // Each parameter type has its own numbering: int 0 and bool 0 do not clash and come out as i0
    // and b0.
    event.SetBoolParam(0, true);
    int key = analytics.AddEventWithKey(event);
    analytics.CloseEventWithKey(key);

    auto lines = Lines(FilePath());
    ASSERT_EQ(lines.size(), 1u);
    nlohmann::json expected = {{"seq", 1},
                               {"time", 1700000000123},
                               {"kind", "generic"},
                               {"event", "currency_earned"},
                               {"params", {{"s2", "truck \"delivery\""}, {"i0", 25}, {"i1", 125}, {"b0", true}}}};
    EXPECT_EQ(lines[0], expected);
}

TEST_F(AnalyticsTest, AnOpenEventIsJoinedByItsKeyAndSentOnlyWhenClosed) {
    testing_support::ExpectLoggedErrors();
    int a = analytics.AddEventWithKey(GenericEvent("item_unlocked"));
    int b = analytics.AddEventWithKey(GenericEvent("purchase"));
    EXPECT_NE(a, b);
    GenericEvent* joined = analytics.GetOrJoinEventWithKey(a);
    ASSERT_NE(joined, nullptr);
    // The pointer refers to the open event itself, so what is set here appears in the line written
    // when key a is closed.
    joined->SetEventName("item_unlocked");
    joined->SetStringParam(0, "speed_3");
    // Opening the session and two events has not created the file; the first closed event does.
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
    analytics.CloseEventWithKey(a);
    auto lines = Lines(FilePath());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["params"]["s0"], "speed_3");
    // Closed handles are gone; closing again is logged, nothing sent.
    EXPECT_EQ(analytics.GetOrJoinEventWithKey(a), nullptr);
    analytics.CloseEventWithKey(a);
    // Two calls used the closed key, the join that returned null and the second close, and each
    // logged an error.
    EXPECT_EQ(engine::Log::Errors().size(), 2u);
    EXPECT_EQ(Lines(FilePath()).size(), 1u);
    // Still open at the end of the session: sent on Close.
    analytics.Close();
    lines = Lines(FilePath());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["event"], "purchase");
}

TEST_F(AnalyticsTest, SchemaEventsCarryTheirNamedParameters) {
    analytics.AddEvent(
        engine::PlayerInteractionSchema("Audio Music", engine::PlayerInteractionSchema::Action::TOGGLED, false));
    // Without a key, the schema type identifies the open event, so both additions reach the same
    // object and the count becomes 2.
    analytics.GetOrJoinEvent<engine::RewardAdOfferedSchema>().OfferedCount += 1;
    analytics.GetOrJoinEvent<engine::RewardAdOfferedSchema>().OfferedCount += 1;
    analytics.CloseEvent<engine::RewardAdOfferedSchema>();
    EXPECT_EQ(analytics.GetOrJoinEvent<engine::RewardAdOfferedSchema>().OfferedCount, 0);  // a fresh one
    // The check above opened another offer event. It is still open, so it adds no third line.
    auto lines = Lines(FilePath());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["kind"], "player_interaction");
    EXPECT_EQ(lines[0]["params"],
              (nlohmann::json{{"interacted_system", "Audio Music"}, {"action", "TOGGLED"}, {"value", "false"}}));
    EXPECT_EQ(lines[1]["params"]["offered_count"], 2);
    EXPECT_EQ(lines[1]["seq"], 2);
}

TEST_F(AnalyticsTest, PastTheRotationSizeTheFileBecomesDotOneAndAFreshOneStarts) {
    // Even written compactly, each line takes over 90 bytes, so twelve exceed the 800 that two
    // files of 400 can hold. The file must rotate at least twice, and a later rotation replaces
    // the earlier .1 file.
    analytics.SetRotateBytes(400);
    for (int i = 0; i < 12; ++i) {
        GenericEvent e("in_game_rv_offered");
        e.SetIntParam(0, i);
        analytics.AddEvent(e);
    }
    std::string rotated = FilePath() + ".1";
    ASSERT_TRUE(std::filesystem::exists(rotated));
    auto current = Lines(FilePath());
    auto old = Lines(rotated);
    EXPECT_LE(std::filesystem::file_size(FilePath()), 400u);
    EXPECT_LE(std::filesystem::file_size(rotated), 400u);
    ASSERT_FALSE(current.empty());
    // The newest line is last in the current file; lines run on without gaps.
    EXPECT_EQ(current.back()["params"]["i0"], 11);
    EXPECT_EQ(old.back()["seq"].get<int>() + 1, current.front()["seq"].get<int>());
    // Only one old file is kept.
    EXPECT_FALSE(std::filesystem::exists(FilePath() + ".2"));
}

TEST_F(AnalyticsTest, AReopenedSessionAppendsAndRotatesAFullLeftoverFile) {
    analytics.AddEvent(GenericEvent("first"));
    analytics.Close();
    OrvaneAnalytics next;
    next.Open(dir.path());
    next.AddEvent(GenericEvent("second"));
    EXPECT_EQ(Lines(FilePath()).size(), 2u);
    // The file is already over this limit, so the next event moves both old lines to .1 before it
    // is written. Its own line is longer than 10 bytes too, but it is still written, alone in the
    // new file.
    next.SetRotateBytes(10);
    next.AddEvent(GenericEvent("third"));
    EXPECT_EQ(Lines(FilePath()).size(), 1u);
    EXPECT_EQ(Lines(FilePath() + ".1").size(), 2u);
}

TEST_F(AnalyticsTest, AFullDiskIsReportedOnceNamingTheFile) {
    testing_support::ExpectLoggedErrors();
    // On Linux, /dev/full fails every write as if the disk had no space left. The link can take
    // the file's name because opening the session did not create the file.
    std::filesystem::create_symlink("/dev/full", FilePath());
    for (int i = 0; i < 3; ++i) analytics.CloseEventWithKey(analytics.AddEventWithKey(GenericEvent("level_start")));
    // Three events fail to be written, but only the first failure is logged, so a full disk does
    // not flood the log.
    ASSERT_EQ(engine::Log::Errors().size(), 1u);
    EXPECT_NE(engine::Log::Errors()[0].find(FilePath()), std::string::npos) << engine::Log::Errors()[0];
    EXPECT_NE(engine::Log::Errors()[0].find("No space left on device"), std::string::npos) << engine::Log::Errors()[0];
}

TEST(AnalyticsInMemory, SendsNothingToDisk) {
    OrvaneAnalytics analytics;
    analytics.Open("");
    analytics.AddEvent(GenericEvent("x"));
    // The event counts as sent even though the session has no file path.
    EXPECT_EQ(analytics.EventsSent(), 1u);
    EXPECT_TRUE(analytics.FilePath().empty());
}

}  // namespace
