/*
 * Shared set-up for the audio tests. AudioTest installs a simulated output before each test and
 * keeps a plain pointer to it, through which tests read the started and active voices. A test that
 * needs the game's audio layer calls UseTestAudio, which builds the mixer and sound list and hands
 * them to the Orvane audio front as its delegate. AnalyticsDir swaps the in-memory store for one
 * on disk as long as it lives.
 */
#pragma once
// A fresh world, in-memory stored values and a silent simulated sound output per
// test, plus a three-group mixer and clips of known length.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_interface.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/simulated_audio_backend.h"
#include "platform/audio/ui_interaction.h"
#include "platform/publisher/orvane.h"
#include "platform/publisher/orvane_audio.h"
#include "support/world_fixture.h"

namespace audio_test {

// A clip of `seconds` at 1000 samples per second.
inline std::shared_ptr<const engine::AudioClip> MakeClip(const std::string& name, float seconds) {
    // The length is cut to whole samples: 0.1 s gives 100 samples and 0.5 s gives 500.
    return engine::AudioClip::FromSamples(name, 1000,
                                          std::vector<int16_t>(static_cast<size_t>(seconds * 1000.0f), 100));
}

inline std::shared_ptr<engine::AudioMixer> MakeMixer() {
    std::string error;
    // Gains in a snapshot follow the order of the groups, so {1, 1, 0} keeps Master and Music and
    // silences SFX.
    auto mixer = engine::AudioMixer::Create(
        "TestMixer", {{"Master", ""}, {"Music", "Master"}, {"SFX", "Master"}},
        {{"All", {1, 1, 1}}, {"None", {0, 0, 0}}, {"Music", {1, 1, 0}}, {"SFX", {1, 0, 1}}}, &error);
    // EXPECT is used because gtest's ASSERT macros cannot stand in a function that returns a
    // value. On failure the caller still gets the null mixer.
    EXPECT_TRUE(mixer) << error;
    return mixer;
}

class AudioTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Log::SetEcho(false);
        engine::Orvane::OpenInMemory();
        auto sim = std::make_unique<engine::SimulatedAudioBackend>();
        // The pointer must be taken before the move, since sim is null afterwards.
        output = sim.get();
        engine::AudioOutput::Use(std::move(sim));
        engine::UiInteraction::Reset();
        beep = MakeClip("beep", 0.5f);
        music = MakeClip("music", 2.0f);
        click = MakeClip("click", 0.1f);
    }
    void TearDown() override {
        // The delegate goes first, while the world and the output are still there. The fresh
        // output installed below replaces the one that `output` points to, so `output` must not be
        // used after that.
        engine::Orvane::Audio().SetDelegate(nullptr);
        WorldFixture::TearDown();
        engine::AudioOutput::Use(std::make_unique<engine::SimulatedAudioBackend>());
        engine::UiInteraction::Reset();
        engine::Log::SetEcho(true);
    }

    // Installs a set-up with the test mixer and a sound list whose AutoButton is `click`.
    ZBAudio::AudioManager& UseTestAudio() {
        // Kept in the fixture as well, so a test can look at the same mixer that the delegate
        // drives.
        mixer = MakeMixer();
        ZBAudio::AudioSoundList list;
        list.AutoButton = {click, 0.7f};
        list.UpgradeButton = {beep, 0.5f};
        engine::Orvane::Audio().SetDelegate(std::make_unique<ZBAudio::AudioInterface>(mixer, list));
        return engine::Orvane::Audio().Manager();
    }
    const char* CurrentSnapshot() const {
        // No mixer or no current snapshot gives an empty string, so tests can compare without a
        // null check.
        return mixer && mixer->currentSnapshot() ? mixer->currentSnapshot()->name().c_str() : "";
    }
    std::vector<std::string> StartedClips() const {
        std::vector<std::string> names;
        for (const auto& s : output->started()) names.push_back(s.clip);
        return names;
    }

    // Not owned: AudioOutput holds the backend, and the pointer is good until Use installs
    // another.
    engine::SimulatedAudioBackend* output = nullptr;
    std::shared_ptr<engine::AudioMixer> mixer;
    std::shared_ptr<const engine::AudioClip> beep, music, click;
};

// Stored values and analytics in a temporary directory, to read the analytics lines back.
class AnalyticsDir {
public:
    AnalyticsDir() {
        // The address keeps two objects that live at once apart, and the random number helps when
        // a later object lands on the same address.
        m_dir =
            std::filesystem::temp_directory_path() /
            ("aislemob_audio_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "_" + std::to_string(std::rand()));
        std::filesystem::create_directories(m_dir);
        engine::Orvane::Open(m_dir.string());
    }
    ~AnalyticsDir() {
        // Moves the store back to memory before its directory is deleted.
        engine::Orvane::OpenInMemory();
        std::error_code ec;
        // The error_code form does not throw on a file system error, which would end the program
        // if it left a destructor.
        std::filesystem::remove_all(m_dir, ec);
    }
    // Lines of the analytics file that mention `text`.
    std::vector<std::string> LinesWith(const std::string& text) const {
        std::vector<std::string> out;
        // If the file cannot be opened the loop does not run, and the result is empty.
        std::ifstream in(m_dir / engine::OrvaneAnalytics::FILE_NAME);
        for (std::string line; std::getline(in, line);) {
            if (line.find(text) != std::string::npos) out.push_back(line);
        }
        return out;
    }

private:
    std::filesystem::path m_dir;
};

}  // namespace audio_test
