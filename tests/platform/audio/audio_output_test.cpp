// The real output: SDL's dummy driver, the fall-back to it, and audio switched off.
// These open SDL audio in-process; with no sound card they must still pass.
#include "platform/audio/audio_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sdl_audio_backend.h"
#include "platform/audio/simulated_audio_backend.h"
#include "platform/core/log.h"
#include "support/world_fixture.h"

namespace {

// Sets an environment variable for the life of the object and then puts back what was there. The
// name is kept as a bare pointer, so it must outlive the object; the tests pass string literals.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    // Empty when the variable was not set before. The destructor then removes it instead of
    // leaving it set to an empty value.
    std::optional<std::string> m_old;
};

// 1102 samples at 22050 per second last 0.04998 s, short enough for tests that wait in real time.
std::shared_ptr<const engine::AudioClip> ShortClip() {
    return engine::AudioClip::FromSamples("blip", 22050, std::vector<int16_t>(1102, 2000));  // 50 ms
}

// Polls until done() or about five seconds of real time have gone; never hangs.
template <class Done>
bool WaitFor(Done done) {
    for (int i = 0; i < 500; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last look, since the condition may have come true during the final 10 ms sleep.
    return done();
}

// Tests here open SDL outputs that run on the real clock, so most of them wait with WaitFor or a
// sleep instead of counting frames.
class AudioOutputTest : public testing_support::WorldFixture {
protected:
    // Puts a simulated output back before the world is torn down, so the next test does not
    // inherit an SDL or silent one.
    void TearDown() override {
        engine::AudioOutput::Use(std::make_unique<engine::SimulatedAudioBackend>());
        WorldFixture::TearDown();
    }
};

TEST_F(AudioOutputTest, MissingDeviceFallsBackToTheDummyDriver) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_audio_driver");
    engine::AudioOutput::Use(nullptr);
    engine::AudioOpenResult opened = engine::OpenSdlAudio(false);
    ASSERT_TRUE(opened.backend) << opened.message;
    EXPECT_TRUE(opened.fellBack);
    EXPECT_EQ(opened.backend->Name(), "sdl:dummy");
    // The dummy driver accepts and finishes sounds but nobody hears them, which audible() has to
    // report.
    EXPECT_FALSE(opened.backend->audible());
    EXPECT_NE(opened.message.find("dummy"), std::string::npos) << opened.message;
}

TEST_F(AudioOutputTest, FallBackIsAnnouncedOnce) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_audio_driver");
    ScopedEnv mode("AISLEMOB_AUDIO", "");
    engine::Log::SetEcho(true);
    engine::Log::SetInfoEcho(true);
    // Drops the current output, so that the next Backend() call opens a new one under the
    // environment set above.
    engine::AudioOutput::Shutdown();
    ::testing::internal::CaptureStderr();
    // The first call opens the output and logs the fall-back. The two calls after it must reuse
    // that output, or the message would appear again in the captured text.
    std::string name = engine::AudioOutput::Backend().Name();
    engine::AudioOutput::Backend();
    engine::AudioOutput::Backend();
    std::string err = ::testing::internal::GetCapturedStderr();
    engine::Log::SetInfoEcho(false);
    EXPECT_EQ(name, "sdl:dummy");
    size_t count = 0;
    // Each search starts one character past the last hit, so repeated messages are counted
    // separately.
    for (size_t at = err.find("dummy audio driver"); at != std::string::npos;
         at = err.find("dummy audio driver", at + 1))
        ++count;
    EXPECT_EQ(count, 1u) << err;
}

TEST_F(AudioOutputTest, DummyDriverFinishesVoicesAndReportsThemOnTheMainThread) {
    engine::AudioOpenResult opened = engine::OpenSdlAudio(true);
    ASSERT_TRUE(opened.backend) << opened.message;
    EXPECT_FALSE(opened.fellBack);
    auto clip = ShortClip();
    engine::VoiceId voice = opened.backend->Start(clip, {});
    ASSERT_TRUE(voice.valid());
    // The voice ends on the real clock without any world frame, because the backend is used
    // directly here and no AudioSource takes part.
    EXPECT_TRUE(WaitFor([&] { return !opened.backend->IsActive(voice); }));
    // The slot is free again for the next voice.
    EXPECT_TRUE(opened.backend->Start(clip, {}).valid());
}

TEST_F(AudioOutputTest, SourceOnTheDummyDriverCallsBackInTheFrame) {
    ScopedEnv mode("AISLEMOB_AUDIO", "dummy");
    engine::AudioOutput::Shutdown();
    EXPECT_EQ(engine::AudioOutput::Backend().Name(), "sdl:dummy");
    auto* source = Make("Speaker")->AddComponent<engine::AudioSource>();
    source->SetClip(ShortClip());
    int finished = 0;
    source->SetFinishedCallback([&] { ++finished; });
    source->Play();
    // Stepping inside the poll matters: the clip runs out in real time, but the source makes its
    // callback during a world frame. Waiting without Step would leave finished at 0.
    EXPECT_TRUE(WaitFor([&] {
        Step();
        return finished > 0;
    }));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioOutputTest, PitchedVoicesPlayAndFinishOnTheDummyDriver) {
    engine::AudioOpenResult opened = engine::OpenSdlAudio(true);
    ASSERT_TRUE(opened.backend);
    auto clip = ShortClip();
    // 1.5 comes twice with 2.0 in between, so a pitch is also started again after a different one
    // has played.
    for (float pitch : {0.5f, 1.5f, 2.0f, 1.5f}) {
        engine::VoiceStart start;
        start.pitch = pitch;
        engine::VoiceId voice = opened.backend->Start(clip, start);
        ASSERT_TRUE(voice.valid()) << pitch;
        EXPECT_TRUE(WaitFor([&] { return !opened.backend->IsActive(voice); })) << pitch;
    }
}

TEST_F(AudioOutputTest, StoppedAndLoopingVoicesOnTheDummyDriver) {
    engine::AudioOpenResult opened = engine::OpenSdlAudio(true);
    ASSERT_TRUE(opened.backend);
    auto clip = ShortClip();
    engine::VoiceStart looping;
    looping.loop = true;
    engine::VoiceId voice = opened.backend->Start(clip, looping);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // three passes
    // Without the loop flag the 50 ms clip would have ended long before this check.
    EXPECT_TRUE(opened.backend->IsActive(voice));
    opened.backend->Stop(voice);
    // No wait stands between Stop and this check, so a stopped voice must be inactive at once.
    EXPECT_FALSE(opened.backend->IsActive(voice));
}

TEST_F(AudioOutputTest, AudioSwitchedOffUsesTheSilentOutput) {
    ScopedEnv mode("AISLEMOB_AUDIO", "none");
    engine::AudioOutput::Shutdown();
    EXPECT_EQ(engine::AudioOutput::Backend().Name(), "none");
    auto* source = Make("Speaker")->AddComponent<engine::AudioSource>();
    source->SetClip(ShortClip());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // The silent output still keeps time with the world's frames. Four frames are 0.067 s, just
    // past the 50 ms clip, so the source ends without any real waiting.
    Step(4);
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
