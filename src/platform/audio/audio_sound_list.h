#pragma once
// The game's named sounds, read from the "Audio/AudioSoundList" asset: one clip
// reference per use. AutoButton is the click of every selectable control, Talk the
// typewriter tick, CoinWidgetTallyUp/Down the coin counter, UpgradeButton an upgrade
// purchase, ButtonPositive/Negative the settings pop-up, NewRecord a new best score,
// PrizeBoxKeyUnlocked a prize-box key. The others are kept for the sound designers.
#include <string>
#include <string_view>

#include "platform/audio/audio_clip_reference.h"

namespace ZBAudio {

struct AudioSoundList {
    AudioClipReference Example;
    AudioClipReference ButtonPositive;
    AudioClipReference ButtonNegative;
    AudioClipReference AutoButton;
    AudioClipReference MusicMain;
    AudioClipReference MusicMenu;
    AudioClipReference UpgradeButton;
    AudioClipReference Talk;
    AudioClipReference NewRecord;
    AudioClipReference PrizeBoxCoins;
    AudioClipReference PrizeBoxTopReward;
    AudioClipReference PrizeBoxKeyUnlocked;
    AudioClipReference ProgressRewardTargetHit;
    AudioClipReference CoinWidgetTallyUp;
    AudioClipReference CoinWidgetTallyDown;

    static constexpr const char* RESOURCE_PATH = "Audio/AudioSoundList";

    static void DescribeFields(engine::FieldTable<AudioSoundList>& t);
    // False with error set when the asset is missing, malformed or names a missing clip.
    static bool Load(std::string_view resourcePath, AudioSoundList& out, std::string& error);
};

}  // namespace ZBAudio
