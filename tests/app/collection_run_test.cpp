// The shop as a newcomer uses it, through the executable: open it from the start
// screen, buy a cap with stored money, leave; the next run's shoppers wear the cap.
#include <gtest/gtest.h>

#include <string>

#include "economy/bank/local_bank.h"
#include "platform/core/asset_node.h"
#include "platform/publisher/orvane.h"
#include "support/run_executable.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ReadFile;

// SDL's offscreen driver lets the game run on a machine without a display, and the audio and
// haptics settings keep it from needing those devices.
int RunGame(const std::string& args) {
    return testing_support::RunGameExecutable("--headless " + args, "/dev/null",
                                              "SDL_VIDEODRIVER=offscreen AISLEMOB_AUDIO=none AISLEMOB_HAPTICS=none");
}

engine::AssetNode Report(const std::string& path) {
    std::string error;
    engine::AssetNode report = engine::AssetNode::Parse(ReadFile(path), &error);
    // An empty error text means the report was parsed. The check does not stop the test, as the
    // function has to return a node; the reason is printed beside the failures that follow.
    EXPECT_TRUE(error.empty()) << error;
    return report;
}

// Compares whole ids one by one, so "hat_cap" does not match a longer id that contains it, as a
// text search would. An empty list gives false.
bool Contains(const engine::AssetNode& list, const std::string& id) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].AsString() == id) return true;
    }
    return false;
}

// Money as a player would have it from earlier rounds: stored in the data folder.
void SeedMoney(const std::string& dir, int64_t money) {
    // The game runs as another process and sees just what is on disk, so the value is saved before
    // the store of this process is switched to memory and leaves the folder.
    engine::Orvane::Open(dir);
    engine::Orvane::Core().SetLong(ZBGameplay::LocalBank::MONEY_KEY, money);
    engine::Orvane::Core().SaveBucketData();
    engine::Orvane::OpenInMemory();
}

std::string Finger(const char* name) { return std::string(AISLEMOB_TEST_DATA_DIR) + "/collection_run/" + name; }

// One run on the data folder; its report.
engine::AssetNode Play(const testing_support::TempDir& data, const std::string& args, const std::string& reportName) {
    // The report lies in the data folder itself, so two runs sharing a folder need different
    // report names, or the second would overwrite the first.
    const std::string path = data.File(reportName);
    EXPECT_EQ(RunGame(args + " --data-dir " + data.path() + " --report " + path), 0) << args;
    return Report(path);
}

TEST(CollectionRunTest, TheShopButtonOpensTheShopAndTheReportSaysSo) {
    testing_support::TempDir data("aislemob-shop-open");
    const engine::AssetNode report = Play(data, "--seconds 1.2 --input " + Finger("open_shop.json"), "report.json");
    EXPECT_EQ(report["screen"].AsString(), "CUSTOMISATION");
    EXPECT_EQ(report["errors"].size(), 0u);
    const engine::AssetNode ociid = report["collection"]["ociid"];
    EXPECT_EQ(ociid["unlocked"].AsInt(), 4) << "the four defaults";
    EXPECT_EQ(report["collection"]["cosmetics"]["equipped"].AsInt(), 1);
}

TEST(CollectionRunTest, TheBackKeyClosesTheShopAndTheGameGoesOn) {
    testing_support::TempDir data("aislemob-shop-back");
    const engine::AssetNode report =
        Play(data, "--seconds 2 --input " + Finger("open_shop_then_escape.json"), "report.json");
    EXPECT_EQ(report["screen"].AsString(), "START_SCREEN");
    // Two seconds at 60 frames a second make 120 frames. Had the key left the game, the run would
    // have ended with fewer.
    EXPECT_EQ(report["frames"].AsInt(), 120) << "back on the start screen, not quit";
}

TEST(CollectionRunTest, ACapBoughtInTheShopIsWornByTheShoppersInTheNextRun) {
    testing_support::TempDir data("aislemob-shop-buy");
    // The money is exactly what the cap costs: the report must show 0 afterwards, which also tells
    // a purchase apart from trying the cap on.
    SeedMoney(data.path(), 100);
    engine::AssetNode report = Play(data, "--seconds 3 --input " + Finger("buy_a_cap.json"), "first.json");
    EXPECT_EQ(report["screen"].AsString(), "START_SCREEN") << "the shop closed again";
    EXPECT_EQ(report["money"].AsInt(), 0);
    EXPECT_TRUE(Contains(report["collection"]["ociid"]["equipped_ids"], "hat_cap"));
    EXPECT_EQ(report["outfits"]["hat"].AsString(), "hat_cap") << "worn at once";
    EXPECT_EQ(report["errors"].size(), 0u);
    const std::string analytics = ReadFile(data.File("analytics.jsonl"));
    // The text stops after the item's id, so parameters that follow in the same event are not
    // checked.
    EXPECT_NE(analytics.find("\"event\":\"shop_cosmetic\",\"params\":{\"s0\":\"hats\",\"s1\":\"hat_cap\""),
              std::string::npos)
        << analytics;

    const std::string picture = data.File("shoppers.png");
    // Same folder, new process and no finger script: the cap can only come from what the first run
    // stored. The picture is taken at 1.5 s, inside the 2 s played.
    report = Play(data, "--seconds 2 --screenshot " + picture + " --at 1.5", "second.json");
    EXPECT_EQ(report["money"].AsInt(), 0);
    const engine::AssetNode outfits = report["outfits"];
    EXPECT_EQ(outfits["hat"].AsString(), "hat_cap");
    // Without this the next check could pass with nobody wearing a hat: one dressed pawn and no
    // hats also satisfies 0 = 1 - 1.
    EXPECT_GT(outfits["hats_worn"].AsInt(), 0);
    EXPECT_EQ(outfits["hats_worn"].AsInt(), outfits["pawns_dressed"].AsInt() - 1) << "every shopper but the leader";
    EXPECT_EQ(outfits["leader_carries"].AsString(), "cart_basket");
    EXPECT_FALSE(ReadFile(picture).empty());
}

}  // namespace
