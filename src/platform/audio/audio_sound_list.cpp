/*
 * Maps asset field names to clip references and loads a complete sound list through that table.
 * Load() fetches the asset, decodes it and hands the result over only when both steps worked.
 */
#include "platform/audio/audio_sound_list.h"

#include "platform/core/load_context.h"
#include "platform/core/resources.h"

namespace ZBAudio {

void AudioSoundList::DescribeFields(engine::FieldTable<AudioSoundList>& t) {
    using L = AudioSoundList;
    t.Field("Example", &L::Example)
        .Field("ButtonPositive", &L::ButtonPositive)
        .Field("ButtonNegative", &L::ButtonNegative)
        .Field("AutoButton", &L::AutoButton)
        .Field("MusicMain", &L::MusicMain)
        .Field("MusicMenu", &L::MusicMenu)
        .Field("UpgradeButton", &L::UpgradeButton)
        .Field("Talk", &L::Talk)
        .Field("NewRecord", &L::NewRecord)
        .Field("PrizeBoxCoins", &L::PrizeBoxCoins)
        .Field("PrizeBoxTopReward", &L::PrizeBoxTopReward)
        .Field("PrizeBoxKeyUnlocked", &L::PrizeBoxKeyUnlocked)
        .Field("ProgressRewardTargetHit", &L::ProgressRewardTargetHit)
        .Field("CoinWidgetTallyUp", &L::CoinWidgetTallyUp)
        .Field("CoinWidgetTallyDown", &L::CoinWidgetTallyDown);
}

bool AudioSoundList::Load(std::string_view resourcePath, AudioSoundList& out, std::string& error) {
    // Any text in error counts as failure below, so text left by an earlier call must go first.
    error.clear();
    engine::AssetNode root = engine::Resources::Load(resourcePath, &error);
    if (!error.empty()) return false;
    if (!root.exists()) {
        error = "sound list '" + std::string(resourcePath) + "' does not exist";
        return false;
    }
    engine::LoadContext ctx(engine::Resources::FilePath(resourcePath));
    // Decoding goes into a local list, so a failure half-way leaves the caller's out untouched.
    AudioSoundList list;
    if (!engine::FieldCodec<AudioSoundList>::Read(root, list, ctx)) {
        error = ctx.error();
        return false;
    }
    out = std::move(list);
    return true;
}

}  // namespace ZBAudio
