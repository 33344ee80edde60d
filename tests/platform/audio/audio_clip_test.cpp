/*
 * Encodes samples to WAV bytes in memory and parses them back, then damages such bytes to fix
 * which inputs are refused and which still load. Failures must return no clip and name the clip or
 * path in the error.
 */
#include "platform/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AudioClipTest, WavRoundTripKeepsRateAndLength) {
    std::string error;
    // 11025 mono samples at 22050 Hz last 0.5 s.
    auto clip =
        engine::AudioClip::FromWavBytes("t", engine::AudioClip::EncodeWav(22050, std::vector<int16_t>(11025)), &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->samples(), 11025);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
}

TEST(AudioClipTest, RejectsWhatIsNotAPcmWav) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string wav = engine::AudioClip::EncodeWav(8000, std::vector<int16_t>(10));
    std::string floatWav = wav;
    floatWav[20] = 3;  // IEEE float format tag
    // The first 36 bytes are the RIFF header (12) and the format chunk (24), so the cut falls just
    // before the data chunk.
    std::string noData = wav.substr(0, 36);
    const Case cases[] = {
        {"empty", ""}, {"text", "hello, this is not a wav file"}, {"float", floatWav}, {"no data", noData}};
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::AudioClip::FromWavBytes("bad", c.bytes, &error)) << c.what;
        EXPECT_NE(error.find("bad"), std::string::npos) << c.what;
    }
}

TEST(AudioClipTest, TruncatedDataPlaysWhatIsThere) {
    std::string wav = engine::AudioClip::EncodeWav(1000, std::vector<int16_t>(1000));
    wav.resize(44 + 400);  // the header still says 2000 bytes
    auto clip = engine::AudioClip::FromWavBytes("cut", wav, nullptr);
    ASSERT_TRUE(clip);
    // The 400 bytes left after the 44-byte header hold 200 samples of 2 bytes.
    EXPECT_EQ(clip->samples(), 200);
}

TEST(AudioClipTest, MissingClipIsAnErrorNamingThePath) {
    std::string error;
    EXPECT_FALSE(engine::AudioClip::Load("Audio/NoSuchSound", &error));
    EXPECT_NE(error.find("Audio/NoSuchSound.wav"), std::string::npos) << error;
}

}  // namespace
