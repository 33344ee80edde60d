// A round of the shipped game as the runner builds it has its music and effects:
// the menu tune, tap to play and the round's tune, a pawn joining, falls, and the
// fanfare at the end. Heard through the silent simulated output a headless run uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "game_runner.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/simulated_audio_backend.h"
#include "platform/core/log.h"
#include "support/temp_dir.h"

namespace {

std::vector<std::string> PlayedDuring(const std::string& finger, double seconds) {
    engine::Log::SetInfoEcho(false);
    testing_support::TempDir data("aislemob-sounds");
    CommandLine o;
    o.headless = true;
    o.dataDir = data.path();
    o.seconds = seconds;
    o.inputPath = finger;
    GameRunner runner(o);
    std::string error;
    EXPECT_TRUE(runner.StartUp(error)) << error;
    runner.RunLoop();
    std::vector<std::string> clips;
    if (auto* output = dynamic_cast<engine::SimulatedAudioBackend*>(&engine::AudioOutput::Backend())) {
        for (const auto& s : output->started()) clips.push_back(s.clip);
    }
    EXPECT_TRUE(runner.ShutDown(error)) << error;
    return clips;
}

size_t Count(const std::vector<std::string>& clips, const std::string& fragment) {
    return static_cast<size_t>(std::count_if(
        clips.begin(), clips.end(), [&](const std::string& c) { return c.find(fragment) != std::string::npos; }));
}

std::string All(const std::vector<std::string>& clips) {
    std::string all;
    for (const auto& c : clips) all += c + " ";
    return all;
}

TEST(RoundSoundsRunTest, AWholeRoundHasMusicAndEffects) {
    const std::string finger = std::string(AISLEMOB_TEST_DATA_DIR) + "/round_run/whole_round.json";
    const std::vector<std::string> clips = PlayedDuring(finger, 63.0);
    EXPECT_EQ(Count(clips, "MusicMenu"), 1u) << All(clips);
    EXPECT_EQ(Count(clips, "TapToPlay"), 1u) << All(clips);
    // The buttons the finger presses (tap to play, continue) click as any button does.
    EXPECT_GE(Count(clips, "Click"), 1u) << All(clips);
    EXPECT_EQ(Count(clips, "MusicMain"), 1u) << All(clips);
    EXPECT_EQ(Count(clips, "StageComplete"), 1u) << All(clips);
    EXPECT_GE(Count(clips, "Fall") + Count(clips, "Bump"), 1u)
        << "a crowd steered for a minute meets something: " << All(clips);
}

TEST(RoundSoundsRunTest, APawnAddedWithTheAKeyJoinsWithASound) {
    testing_support::TempDir dir("aislemob-join");
    const std::string finger = dir.File("finger.json");
    std::ofstream(finger) << R"([{"t": 1.0, "type": "down", "x": 0.5, "y": 0.7}, {"t": 1.1, "type": "up"},)"
                          << R"( {"t": 2.0, "type": "key", "key": "a"}, {"t": 2.5, "type": "key", "key": "a"}])";
    const std::vector<std::string> clips = PlayedDuring(finger, 3.0);
    EXPECT_EQ(Count(clips, "Join"), 2u) << All(clips);
}

}  // namespace
