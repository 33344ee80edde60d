/*
 * Walks the game's assets breadth first, loading each one and then queueing the resource paths
 * found in its strings. CheckReachableAssets seeds the queue with the build scenes and the paths
 * the code names, and CheckAll drains it until it is empty or one asset fails. ReachableAssets
 * keeps the queue and the set of paths already named, so assets that name each other are still
 * checked once. The list of paths read is a static that CheckReachableAssets clears and
 * CheckedAssets exposes.
 */
#include "startup_asset_check.h"

#include <deque>
#include <filesystem>
#include <set>

#include "levels/scenario/scene_list_data.h"
#include "platform/anim/animator_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_interface.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_sound_list.h"
#include "platform/core/asset_builder.h"
#include "platform/core/asset_node.h"
#include "platform/core/field_codec.h"
#include "platform/core/project_settings.h"
#include "platform/core/resources.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "ui/popups/pop_up_full_screen_fade.h"
#include "ui/popups/pop_up_settings.h"
#include "ui/screens/game_screen_manager.h"

namespace {

std::vector<std::string>& Checked() {
    static std::vector<std::string> checked;
    return checked;
}

// With a start position of 0, rfind can match only at the front and does not scan the rest of s.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// A string that could be a resource path: one word of letters, digits, '_', '-' and '/'.
bool LooksLikeResourcePath(const std::string& s) {
    // The shortest path that passes is of the form "a/b". "Hello" fails for want of a slash, and
    // "a/b.wav" fails in the loop on its dot.
    if (s.size() < 3 || s.find('/') == std::string::npos || s.front() == '/') return false;
    for (char c : s) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '/' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// Resource paths carry no extension, so it is added here. The error_code overload makes a file
// system failure read as false instead of throwing.
bool SoundClipExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(engine::Resources::Root() + "/" + path + ".wav", ec);
}

class ReachableAssets {
public:
    explicit ReachableAssets(engine::World& world) : m_world(world) {}

    // Queues a path only the first time it is named, which is what ends the walk when assets form
    // a cycle.
    void Name(const std::string& path) {
        if (m_seen.insert(path).second) m_queue.push_back(path);
    }

    bool CheckAll(std::string& error) {
        while (!m_queue.empty()) {
            const std::string path = m_queue.front();
            m_queue.pop_front();
            // Recorded before the check, so after a failure the last entry is the broken asset.
            Checked().push_back(path);
            if (!CheckOne(path, error)) return false;
        }
        return true;
    }

private:
    bool CheckOne(const std::string& path, std::string& error) {
        if (!engine::Resources::Exists(path)) {
            // A sound has no document to search for further paths, so the walk goes no deeper
            // here.
            if (SoundClipExists(path)) return engine::AudioClip::Load(path, &error) != nullptr;
            error = "missing asset '" + path + "' (" + engine::Resources::FilePath(path) + ")";
            return false;
        }
        const engine::AssetNode doc = engine::Resources::Load(path, &error);
        // Non-empty text is the failure signal, so error has to be empty on entry;
        // CheckReachableAssets clears it before the walk.
        if (!error.empty()) return false;
        bool ok = true;
        // The first matching case picks the loader, so the order matters. A document that matches
        // none is accepted once it has parsed.
        if (doc.IsObject() && (doc.Has("objects") || StartsWith(path, "Prefabs/"))) {
            ok = engine::AssetBuilder::CheckAsset(m_world, path, error);
        } else if (StartsWith(path, "Animators/")) {
            ok = engine::AnimatorController::Load(path, &error) != nullptr;
        } else if (path == ZBAudio::AudioInterface::MIXER_PATH) {
            ok = engine::AudioMixer::Load(path, &error) != nullptr;
        } else if (path == ZBAudio::AudioSoundList::RESOURCE_PATH) {
            ZBAudio::AudioSoundList list;
            ok = ZBAudio::AudioSoundList::Load(path, list, error);
        } else if (doc.IsObject() && doc.Has("levels") && doc.Has("startScene")) {
            ok = CheckSceneList(path, doc, error);
        }
        if (!ok) {
            // Makes sure a failure names its file even when the loader left no text.
            if (error.empty()) error = engine::Resources::FilePath(path) + ": cannot be loaded";
            return false;
        }
        NameWhatItNames(doc);
        return true;
    }

    // Every scene a scene list names must be in the build list, or the stage that
    // needs it could never load.
    bool CheckSceneList(const std::string& path, const engine::AssetNode& doc, std::string& error) {
        engine::LoadContext ctx(engine::Resources::FilePath(path));
        ZBGameplay::MultiSceneListData list;
        if (!engine::FieldCodec<ZBGameplay::MultiSceneListData>::Read(doc, list, ctx)) {
            error = ctx.error();
            return false;
        }
        std::vector<std::string> names{list.startScene.GetName(), list.inbetweenScene.GetName(),
                                       list.finalScene.GetName()};
        for (const auto& level : list.levels) {
            for (const auto& scene : level.scenes) names.push_back(scene.GetName());
        }
        for (const std::string& name : names) {
            // An empty name counts as a scene left unset and is passed over.
            if (name.empty() || m_world.scenes().CanLoad(name)) continue;
            error = ctx.file() + ": scene '" + name + "' is not in the build list";
            return false;
        }
        return true;
    }

    void NameWhatItNames(const engine::AssetNode& node) {
        if (node.IsString()) {
            const std::string s = node.AsString();
            // Text such as "yes/no" has the shape of a path, so only strings with an existing
            // asset or sound are queued; the rest are not reported as missing.
            if (LooksLikeResourcePath(s) && (engine::Resources::Exists(s) || SoundClipExists(s))) Name(s);
            return;
        }
        for (size_t i = 0; node.IsArray() && i < node.size(); ++i) NameWhatItNames(node[i]);
        if (node.IsObject()) {
            // Only member values are searched, not the keys themselves.
            for (const std::string& key : node.Keys()) NameWhatItNames(node[key]);
        }
    }

    engine::World& m_world;
    std::set<std::string> m_seen;
    std::deque<std::string> m_queue;
};

}  // namespace

bool CheckReachableAssets(std::string& error) {
    error.clear();
    // The list is refilled in place, so a reference obtained earlier from CheckedAssets shows the
    // new run.
    Checked().clear();
    // A world of its own: nothing built here wakes, and all of it goes with the world.
    engine::World scratch(0);
    ReachableAssets assets(scratch);
    for (const std::string& scene : engine::ProjectSettings::BuildScenes()) assets.Name(scene);
    // Starts at 1, so entry 0 of ScreenDir is not queued from here.
    for (size_t i = 1; i < GameScreenManager::ScreenDir.size(); ++i) assets.Name(GameScreenManager::ScreenDir[i]);
    assets.Name(PopUpSettings::POPUP_PATH);
    assets.Name(PopUpFullScreenFade::POPUP_PATH);
    assets.Name(ZBAudio::AudioInterface::MIXER_PATH);
    assets.Name(ZBAudio::AudioSoundList::RESOURCE_PATH);
    return assets.CheckAll(error);
}

const std::vector<std::string>& CheckedAssets() { return Checked(); }
