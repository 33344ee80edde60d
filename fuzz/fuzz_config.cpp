// Each configuration loader on the same bytes: project settings, tuning values,
// the animator controller, the audio mixer and sound list, upgrades, experience
// levels and the scene list. The first byte picks the loader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "economy/experience/exp_data.h"
#include "economy/upgrades/upgrade_data.h"
#include "flow/config/config_params.h"
#include "fuzz_support.h"
#include "levels/scenario/scene_list_data.h"
#include "platform/anim/animator_controller.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_sound_list.h"
#include "platform/core/field_codec.h"
#include "platform/core/log.h"
#include "platform/core/project_settings.h"
#include "platform/core/resources.h"

namespace {

const std::string& AssetRoot() {
    // Runs once, on the first input that gets this far; later inputs reuse the folder and the
    // logging set-up.
    static const std::string root = [] {
        const std::string dir = fuzz_support::ScratchDir("config");
        engine::Log::SetEcho(false);
        engine::Log::SetInfoEcho(false);
        engine::Resources::SetRoot(dir);
        return dir;
    }();
    return root;
}

// Loads the resource through the cache and decodes it into a default-constructed T. The record and
// the messages are thrown away: what counts is that decoding returns.
template <class T>
void ReadRecord(const std::string& resource) {
    std::string error;
    const engine::AssetNode node = engine::Resources::Load(resource, &error);
    engine::LoadContext ctx(resource);
    T record;
    (void)engine::FieldCodec<T>::Read(node, record, ctx);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An empty input has no selector byte to read.
    if (size == 0) return 0;
    const std::string& root = AssetRoot();
    // Indexes kNames and picks the case below, so the two must stay in the same order. A first
    // byte of 10 gives 2: the name Animator and case 2.
    const uint8_t which = data[0] % 8;
    static const char* const kNames[8] = {"ProjectSettings", "ConfigParams", "Animator", "Mixer",
                                          "Sounds",          "Upgrade",      "Exp",      "SceneList"};
    const std::string resource = kNames[which];
    // The selector byte is left out of the file; a one-byte input therefore writes an empty file.
    if (!fuzz_support::WriteFile(root + "/" + resource + ".json", data + 1, size - 1)) return 0;
    // Inputs with the same selector reuse one resource name, so a document cached from an earlier
    // input must not answer for this one.
    engine::Resources::ClearCache();
    engine::Log::ClearErrors();
    std::string error;
    switch (which) {
        case 0:
            engine::ProjectSettings::Reload();
            (void)engine::ProjectSettings::LoadError();
            (void)engine::ProjectSettings::NameToLayer("Pawn");
            (void)engine::ProjectSettings::BuildScenes();
            break;
        case 1:
            // Reset before the call, so that the instance is made from this input, and after it,
            // so that none made from these bytes is left for the next input.
            ConfigParams::ResetInstance();
            (void)ConfigParams::Instance();
            ConfigParams::ResetInstance();
            break;
        // Parses the bytes straight from memory; the file written above is not used here.
        case 2:
            (void)engine::AnimatorController::Parse(std::string(reinterpret_cast<const char*>(data + 1), size - 1),
                                                    "Animator.json", &error);
            break;
        case 3: (void)engine::AudioMixer::Load(resource, &error); break;
        case 4: {
            ZBAudio::AudioSoundList list;
            (void)ZBAudio::AudioSoundList::Load(resource, list, error);
            break;
        }
        case 5: (void)ZBGameplay::UpgradeData::Load(resource); break;
        case 6: (void)ZBGameplay::ExpData::Load(resource, error); break;
        // Selector 7: the same document is read as both scene list types.
        default:
            ReadRecord<ZBGameplay::SimpleSceneListData>(resource);
            ReadRecord<ZBGameplay::MultiSceneListData>(resource);
            break;
    }
    return 0;
}
