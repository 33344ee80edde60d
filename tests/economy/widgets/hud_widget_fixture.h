#pragma once
// A world with in-memory stored values, a bank, the economy's components and a
// sound list whose tally, record and upgrade clips can be read back by name.
#include <string>
#include <vector>

#include "economy/bank/local_bank.h"
#include "economy/economy_registration.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"
#include "services/facade/zembrik.h"
#include "ui/widgets/widget_test_support.h"

namespace hud_testing {

struct CountingHaptics final : ZBHaptics::HapticsBase {
    explicit CountingHaptics(std::vector<ZBHaptics::HapticType>* out) : pulses(out) {}
    bool IsSupported() override { return true; }
    void Trigger(ZBHaptics::HapticType type) override { pulses->push_back(type); }
    std::vector<ZBHaptics::HapticType>* pulses;
};

class HudWidgetTest : public widget_testing::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ZBHaptics::HapticsManager::SetPlatformFactory([this] { return std::make_unique<CountingHaptics>(&pulses); });
        world = std::make_unique<engine::World>(42);  // a fresh haptics manager on the counting device
        RegisterEconomyComponents();
        mixer = audio_test::MakeMixer();
        ZBAudio::AudioSoundList list;
        list.CoinWidgetTallyUp = {audio_test::MakeClip("tally_up", 5.0f), 1.0f};
        list.CoinWidgetTallyDown = {audio_test::MakeClip("tally_down", 5.0f), 1.0f};
        list.NewRecord = {audio_test::MakeClip("record", 0.5f), 1.0f};
        list.UpgradeButton = {audio_test::MakeClip("upgrade", 0.3f), 1.0f};
        engine::Orvane::Audio().SetDelegate(std::make_unique<ZBAudio::AudioInterface>(mixer, list));
        engine::Orvane::Audio().Initialise();
        output->ClearStarted();
    }
    ZBGameplay::LocalBank* MakeBank(int64_t balance) {
        Zembrik::SetLong(ZBGameplay::LocalBank::MONEY_KEY, balance);
        return Make("Bank")->AddComponent<ZBGameplay::LocalBank>();
    }
    engine::Text* MakeText(const std::string& name, engine::GameObject* parent = nullptr) {
        engine::GameObject* o = Make(name);
        if (parent) o->transform().SetParent(&parent->transform(), false);
        return o->AddComponent<engine::Text>();
    }
    // Steps frames until the text stops changing (or max frames), recording every new text.
    std::vector<std::string> Watch(const engine::Text& text, int maxFrames, float dt = 1.0f / 60.0f) {
        std::vector<std::string> seen{text.text()};
        for (int i = 0; i < maxFrames; ++i) {
            Step(1, dt);
            if (text.text() != seen.back()) seen.push_back(text.text());
        }
        return seen;
    }

    std::vector<ZBHaptics::HapticType> pulses;
};

}  // namespace hud_testing
