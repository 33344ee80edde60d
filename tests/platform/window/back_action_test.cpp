/*
 * Checks the order in which back listeners are asked and when the asking stops. Subscriptions are
 * static and outlive a test, so the fixture collects the ids it gets from Listen and removes them
 * in TearDown. Each listener writes its name into a shared list, which Raise's result is checked
 * against.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/back_action.h"

using engine::BackAction;

namespace {

class BackActionTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The listeners capture this fixture, so they must be gone before it is destroyed.
        for (int id : ids) BackAction::Unsubscribe(id);
    }
    int Listen(std::string name, bool handles) {
        const int id = BackAction::Subscribe([this, name, handles] {
            asked.push_back(name);
            return handles;
        });
        ids.push_back(id);
        return id;
    }
    std::vector<int> ids;
    std::vector<std::string> asked;
};

}  // namespace

TEST_F(BackActionTest, TheNewestListenerIsAskedFirstAndAHandledBackStops) {
    Listen("screen", true);
    Listen("popup", true);
    EXPECT_TRUE(BackAction::Raise());
    EXPECT_EQ(asked, (std::vector<std::string>{"popup"}));
}

TEST_F(BackActionTest, UnhandledBacksAskEveryoneAndReportIt) {
    Listen("a", false);
    Listen("b", false);
    EXPECT_FALSE(BackAction::Raise());
    EXPECT_EQ(asked, (std::vector<std::string>{"b", "a"}));
}

TEST_F(BackActionTest, AListenerMayUnsubscribeItselfWhileBeingAsked) {
    Listen("below", false);
    int self = 0;
    // The id is known after Subscribe returns, so the lambda captures self by reference and reads
    // it when it is asked.
    self = BackAction::Subscribe([&] {
        asked.push_back("closing");
        BackAction::Unsubscribe(self);
        return false;
    });
    EXPECT_FALSE(BackAction::Raise());
    EXPECT_EQ(asked, (std::vector<std::string>{"closing", "below"})) << "this raise still asks everyone";
    asked.clear();
    EXPECT_FALSE(BackAction::Raise());
    EXPECT_EQ(asked, (std::vector<std::string>{"below"})) << "gone from the next raise on";
}
