// The leader's looks (cycling, the button's count) and the progress rewards after
// completed stages (filling, the offer at 100 %, declining).
#include <gtest/gtest.h>

#include "collection/cosmetics/cosmetic_button.h"
#include "collection/cosmetics/cosmetic_manager.h"
#include "collection/rewards/pop_up_progress_reward.h"
#include "collection/rewards/progress_reward_manager.h"
#include "collection_fixture.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace {

using collection_testing::CollectionFixture;

engine::AssetRef<CosmeticData> Look(const std::string& id) {
    auto c = std::make_shared<CosmeticData>();
    c->clientID = id;
    c->localKey = id;
    return engine::AssetRef<CosmeticData>(c, "Cosmetics/" + id);
}

class CosmeticsTest : public CollectionFixture {
protected:
    // Ids run from "A", so a count of 3 gives A, B and C. The count must be at least 1, since
    // front() on an empty vector is undefined.
    CosmeticManager* MakeCosmetics(int count) {
        engine::GameObject* object = Make("Cosmetics");
        object->SetActive(false);
        auto* manager = object->AddComponent<CosmeticManager>();
        manager->m_subKey = "looks";
        for (int i = 0; i < count; ++i)
            manager->m_cosmetics.push_back(Look(std::string(1, static_cast<char>('A' + i))));
        // The default look counts as unlocked from the start, which is why the tests see one more
        // than they unlock.
        manager->m_defaultCosmetic = manager->m_cosmetics.front();
        object->SetActive(true);
        return manager;
    }
    // Hands the label back through count, so a test can read what the button writes. The label is
    // attached before the button wakes.
    CosmeticButton* MakeButton(engine::Text*& count) {
        engine::GameObject* object = Make("CosmeticButton");
        object->SetActive(false);
        auto* button = object->AddComponent<CosmeticButton>();
        count = Make("Count")->AddComponent<engine::Text>();
        button->m_unlockNumDisplay = count;
        object->SetActive(true);
        return button;
    }
};

TEST_F(CosmeticsTest, TheButtonCyclesThroughUnlockedLooksAndWrapsPastTheEnd) {
    CosmeticManager* manager = MakeCosmetics(3);
    // Unlocking through the inventory does not put the look on: A stays worn, so C is the next one
    // and the locked B is passed over.
    manager->inventory().UnlockItem("C");
    engine::Text* count = nullptr;
    CosmeticButton* button = MakeButton(count);
    Step(1);
    ASSERT_TRUE(button->gameObject().activeSelf());
    EXPECT_EQ(count->text(), "2/3");
    EXPECT_EQ(manager->GetNextCosmeticID(), "C");
    button->OnCosmticButtonPressed();
    EXPECT_EQ(manager->GetEquippedCosmetic()->clientID, "C");
    button->OnCosmticButtonPressed();  // past the end: back to the first
    EXPECT_EQ(manager->GetEquippedCosmetic()->clientID, "A");
    // An unknown id falls back to A, which at this point is the default, the first and the worn
    // look alike.
    EXPECT_EQ(manager->GetCosmeticFromClientID("nobody")->clientID, "A");
}

TEST_F(CosmeticsTest, WithOneUnlockedLookTheButtonHides) {
    MakeCosmetics(8);
    engine::Text* count = nullptr;
    CosmeticButton* button = MakeButton(count);
    Step(1);
    EXPECT_FALSE(button->gameObject().activeSelf());
    // The label is still written although the button hides.
    EXPECT_EQ(count->text(), "1/8");
}

TEST_F(CosmeticsTest, AProgressRewardUnlockWearsTheLookAndABadIdIsLogged) {
    CosmeticManager* manager = MakeCosmetics(4);
    manager->UnlockItemWithClientId("B", false);
    EXPECT_EQ(manager->GetEquippedCosmetic()->clientID, "B");
    // Four looks end at D, so Z matches none of them.
    manager->UnlockCosmeticWithClientID("Z", true);
    ASSERT_EQ(engine::Log::Errors().size(), 1u);
    // The two spaces after Z are part of the logged message.
    EXPECT_NE(engine::Log::Errors()[0].find("Z  is not a valid unlock id"), std::string::npos);
    // The error list is static, so the expected entry would otherwise outlast this test.
    engine::Log::ClearErrors();
}

class ProgressRewardTest : public CollectionFixture {
protected:
    void SetUp() override {
        CollectionFixture::SetUp();
        manager = MakeManager();
        rewards = manager->gameObject().AddComponent<ProgressRewardManager>();
        // Three stages fill a reward: 34, 68, then 102, which passes 100.
        rewards->m_rewardIncreasePerStage = 34.0f;
    }
    // One completed stage: the flow runs to its end (the offer is answered by `answer`).
    ProgressRewardManager::Result CompleteStage(const std::function<void(PopUpProgressReward&)>& answer = {}) {
        // Stays empty while the flow is running; the callback fills it and so ends the loop below.
        std::optional<ProgressRewardManager::Result> result;
        PopUpProgressReward* popup =
            rewards->TryDoUnlockFlow(0, [&result](ProgressRewardManager::Result r) { result = r; });
        // The pop-up can go away while frames are stepped, so it is looked up through the handle
        // each time instead of through the raw pointer.
        engine::Handle<PopUpProgressReward> handle(popup);
        // The limit keeps a flow that never calls back from hanging the test. Such a flow is
        // returned as PopupNotShown.
        for (int i = 0; i < 600 && !result; ++i) {
            Step(1);
            // The answer is given once per offer. The flag is set by OnOffered, so a test that
            // passes an answer must first connect that method to ItemAtTargetPercent.
            if (handle.get() && offered && answer) {
                answer(*handle.get());
                offered = false;
            }
        }
        Step(30);  // the pop-up's close
        return result.value_or(ProgressRewardManager::Result::PopupNotShown);
    }

public:
    // Public because TEST_F bodies belong to a derived class, and C++ does not let those form
    // &ProgressRewardTest::OnOffered from a protected member.
    void OnOffered(const std::string& id) {
        offers.push_back(id);
        offered = true;
    }

protected:
    ObjectCustomisationManager* manager = nullptr;
    ProgressRewardManager* rewards = nullptr;
    std::vector<std::string> offers;
    bool offered = false;
};

// Two stages bring the crown to 68 without an offer, and the third makes the offer, which is
// declined. Declining marks the crown as skipped and sets its progress back to 0, so the fourth
// stage goes to the gold shirt.
TEST_F(ProgressRewardTest, ReachingFullOffersOnceAndDecliningSkipsItForGood) {
    auto onOffer = RewardIdDelegate::Bind<&ProgressRewardTest::OnOffered>(this);
    Subscription onOfferConnection = ProgressRewardManager::ItemAtTargetPercent.Connect(onOffer);
    auto decline = [](PopUpProgressReward& p) { p.OnNoThanksPressed(); };

    EXPECT_EQ(CompleteStage(decline), ProgressRewardManager::Result::RewardInProgress);
    EXPECT_FLOAT_EQ(ProgressRewardManager::GetRewardProgressFromClientID("hat_crown"), 34.0f);
    EXPECT_EQ(CompleteStage(decline), ProgressRewardManager::Result::RewardInProgress);
    EXPECT_TRUE(offers.empty());
    EXPECT_EQ(CompleteStage(decline), ProgressRewardManager::Result::RewardRejected);
    EXPECT_EQ(offers, std::vector<std::string>{"hat_crown"});
    EXPECT_TRUE(manager->IsProgressRewardSkipped(*crown));
    EXPECT_FALSE(manager->HasUnlocked("hat_crown"));
    EXPECT_FLOAT_EQ(ProgressRewardManager::GetRewardProgressFromClientID("hat_crown"), 0.0f);

    // The next stage fills the following reward; the declined one is not offered again.
    EXPECT_EQ(CompleteStage(decline), ProgressRewardManager::Result::RewardInProgress);
    EXPECT_FLOAT_EQ(ProgressRewardManager::GetRewardProgressFromClientID("shirt_gold"), 34.0f);
    EXPECT_FLOAT_EQ(ProgressRewardManager::GetRewardProgressFromClientID("hat_crown"), 0.0f);
    EXPECT_EQ(offers.size(), 1u);
    // The event is static and outlives this test object, so the connection is dropped before the
    // object goes away.
    onOfferConnection.reset();

    engine::Orvane::Analytics().Close();
    const auto sent = SentEventsNamed("progress_reward");
    // Four stages but a single event: filling alone is not reported, the answered offer is. The
    // assertion also stops the test before sent[0] is read from an empty list.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Str("s0"), "hat_crown");
    EXPECT_FALSE(sent[0].params["b0"].AsBool());
}

TEST_F(ProgressRewardTest, AnOfferNeverAnsweredCountsAsDeclinedAndWithRewardsOffNothingShows) {
    // Leaves the crown full with no answer on record. The next stage skips it, and its 34 points
    // go to the gold shirt.
    ProgressRewardManager::SetNewProgressForClientID("hat_crown", 100.0f);  // the game closed on the offer
    EXPECT_EQ(CompleteStage(), ProgressRewardManager::Result::RewardInProgress);
    EXPECT_TRUE(manager->IsProgressRewardSkipped(*crown));
    EXPECT_FLOAT_EQ(ProgressRewardManager::GetRewardProgressFromClientID("shirt_gold"), 34.0f);

    rewards->m_rewardIncreasePerStage = 0.0f;
    EXPECT_EQ(CompleteStage(), ProgressRewardManager::Result::PopupNotShown);
    // Checked separately because CompleteStage also returns PopupNotShown when no result arrives
    // in time.
    EXPECT_FALSE(PopUpProgressReward::IsShowing());
}

// Both halves are exact in a float. 12.5 is the telling one: rounding halves up would give 13,
// while 13.5 gives 14 either way.
TEST_F(ProgressRewardTest, TheCardShowsPercentRoundedHalvesToEven) {
    engine::GameObject* object = Make("Item");
    auto* item = object->AddComponent<ProgressRewardItem>();
    auto* text = Make("Percent")->AddComponent<engine::Text>();
    auto* cover = Make("Cover")->AddComponent<engine::Image>();
    item->m_progressDisplayText = text;
    item->m_fillImageDisplay = cover;
    item->DisplayProgress(12.5f);
    EXPECT_EQ(text->text(), "12%");
    item->DisplayProgress(13.5f);
    EXPECT_EQ(text->text(), "14%");
    item->DisplayProgress(25.0f);
    // The cover hides what is still missing, so it shrinks as progress grows: 1 - 25 / 100 = 0.75.
    EXPECT_FLOAT_EQ(cover->fillAmount(), 0.75f);
}

}  // namespace
