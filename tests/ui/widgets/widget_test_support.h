#pragma once
// A world with in-memory stored values, a silent sound output whose started
// clips can be read back by name, a haptics device whose support a test chooses,
// and every UI, pop-up and widget component registered.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_interface.h"
#include "platform/audio/audio_test_support.h"
#include "platform/haptics/haptics_base.h"
#include "platform/haptics/haptics_manager.h"
#include "platform/publisher/orvane_audio.h"
#include "platform/publisher/publisher_registration.h"
#include "platform/ui/ui_registration.h"
#include "platform/window/screen.h"
#include "ui/widgets/widgets_registration.h"

namespace widget_testing {

struct FakeHaptics final : ZBHaptics::HapticsBase {
    explicit FakeHaptics(bool isSupported) : supported(isSupported) {}
    bool IsSupported() override { return supported; }
    void Trigger(ZBHaptics::HapticType) override {}
    bool supported;
};

class WidgetTest : public audio_test::AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        engine::RegisterUiComponents();
        engine::RegisterPublisherComponents();
        RegisterWidgetComponents();
        savedWidth = engine::Screen::width();
        savedHeight = engine::Screen::height();
        engine::Screen::SetSize(540, 960);
        UseHapticsDevice(true);
        UseSounds();
    }
    void TearDown() override {
        ZBHaptics::HapticsManager::SetPlatformFactory({});
        AudioTest::TearDown();
        engine::Screen::SetSize(savedWidth, savedHeight);
    }

    // Takes effect for a haptics manager made after the call (a fresh world).
    void UseHapticsDevice(bool supported) {
        ZBHaptics::HapticsManager::SetPlatformFactory([supported] { return std::make_unique<FakeHaptics>(supported); });
    }
    // A sound list whose settings and typewriter sounds have recognisable clips.
    void UseSounds() {
        mixer = audio_test::MakeMixer();
        ZBAudio::AudioSoundList list;
        list.ButtonPositive = {audio_test::MakeClip("positive", 0.1f), 1.0f};
        list.ButtonNegative = {audio_test::MakeClip("negative", 0.1f), 1.0f};
        list.Talk = {audio_test::MakeClip("talk", 0.05f), 1.0f};
        engine::Orvane::Audio().SetDelegate(std::make_unique<ZBAudio::AudioInterface>(mixer, list));
        engine::Orvane::Audio().Initialise();
        output->ClearStarted();
    }
    // The errors logged so far, for failure messages.
    static std::string Errors() {
        std::string all;
        for (const std::string& e : engine::Log::Errors()) all += e + "\n";
        return all;
    }
    size_t Played(const std::string& clip) const {
        size_t n = 0;
        for (const auto& s : output->started()) n += s.clip == clip ? 1u : 0u;
        return n;
    }

    int savedWidth = 0;
    int savedHeight = 0;
};

}  // namespace widget_testing
