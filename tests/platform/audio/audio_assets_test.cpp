// The shipped sound list, mixer and clips.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "audio_test_support.h"
#include "platform/audio/audio_sound_list.h"
#include "platform/core/resources.h"

namespace {

using audio_test::AudioTest;
using AudioAssetsTest = AudioTest;

TEST_F(AudioAssetsTest, EverySoundOfTheListIsAShortMonoClip) {
    ZBAudio::AudioSoundList list;
    std::string error;
    ASSERT_TRUE(ZBAudio::AudioSoundList::Load(ZBAudio::AudioSoundList::RESOURCE_PATH, list, error)) << error;
    // The fields are listed by hand, so a sound added to the list is checked here once its address
    // is added too.
    const ZBAudio::AudioClipReference* refs[] = {&list.Example,
                                                 &list.ButtonPositive,
                                                 &list.ButtonNegative,
                                                 &list.AutoButton,
                                                 &list.MusicMain,
                                                 &list.MusicMenu,
                                                 &list.UpgradeButton,
                                                 &list.Talk,
                                                 &list.NewRecord,
                                                 &list.PrizeBoxCoins,
                                                 &list.PrizeBoxTopReward,
                                                 &list.PrizeBoxKeyUnlocked,
                                                 &list.ProgressRewardTargetHit,
                                                 &list.CoinWidgetTallyUp,
                                                 &list.CoinWidgetTallyDown};
    for (const auto* ref : refs) {
        // This is a fatal check because the lines below dereference the clip.
        ASSERT_TRUE(ref->audioClip);
        EXPECT_EQ(ref->audioClip->frequency(), 22050) << ref->audioClip->name();
        EXPECT_EQ(ref->audioClip->channels(), 1) << ref->audioClip->name();
        EXPECT_GT(ref->audioClip->length(), 0.01f) << ref->audioClip->name();
        EXPECT_GT(ref->volume, 0.0f);
        EXPECT_LE(ref->volume, 1.0f);
    }
}

TEST_F(AudioAssetsTest, SoundFilesStayUnderTheirSizeBudget) {
    uintmax_t total = 0;
    // The iterator does not descend into subfolders, so just the .wav files directly in Audio
    // count towards the total.
    for (const auto& entry : std::filesystem::directory_iterator(engine::Resources::Root() + "/Audio")) {
        if (entry.path().extension() == ".wav") total += entry.file_size();
    }
    // Without this lower bound, a folder holding no .wav files would pass the budget check with a
    // total of 0.
    EXPECT_GT(total, 0u);
    // The budget is 1500 * 1024 = 1,536,000 bytes for all those files together.
    EXPECT_LT(total, 1500u * 1024u);
}

TEST_F(AudioAssetsTest, DefaultSetUpLoadsTheGameMixerAndSoundList) {
    // Errors logged by earlier code are dropped first, so the check below sees what the
    // constructor itself logs.
    engine::Log::ClearErrors();
    ZBAudio::AudioInterface setUp;
    EXPECT_TRUE(engine::Log::Errors().empty());
    ASSERT_TRUE(setUp.GetAudioMixer());
    EXPECT_TRUE(setUp.GetAllSnapshot());
    EXPECT_TRUE(setUp.GetNoneSnapshot());
    EXPECT_TRUE(setUp.GetMusicSnapshot());
    EXPECT_TRUE(setUp.GetSFXSnapshot());
    ASSERT_TRUE(setUp.GetAudioSoundList());
    EXPECT_TRUE(setUp.GetAudioSoundList()->AutoButton.audioClip);
}

TEST_F(AudioAssetsTest, BrokenSoundListsAreReportedWithTheField) {
    struct Case {
        const char* json;
        const char* mentions;
    };
    // The three cases are a clip that does not exist, a value of the wrong type and an unknown
    // field. The error has to contain the name in the second column.
    const Case cases[] = {
        {R"({"AutoButton": {"audioClip": "Audio/NoSuchClip"}})", "AutoButton"},
        {R"({"AutoButton": {"volume": "loud"}})", "volume"},
        {R"({"Honk": {}})", "Honk"},
    };
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "aislemob_sound_list_test";
    std::filesystem::create_directories(dir / "Audio");
    // The real root is kept before the loop changes it, since other tests load their assets
    // through it.
    const std::string root = engine::Resources::Root();
    for (const Case& c : cases) {
        { std::ofstream(dir / "Audio" / "List.json") << c.json; }
        // The stream above is closed by now, so the text is on disk before Load resolves
        // "Audio/List" under this root.
        engine::Resources::SetRoot(dir.string());
        ZBAudio::AudioSoundList list;
        std::string error;
        EXPECT_FALSE(ZBAudio::AudioSoundList::Load("Audio/List", list, error)) << c.json;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        // The root is static state shared with other tests. A fatal ASSERT between the two SetRoot
        // calls would return early and leave it pointing at the temporary folder.
        engine::Resources::SetRoot(root);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
