#pragma once
// The game's one door to the publisher services: adverts, sound, haptics, stored
// values, delayed and repeated actions, and a few pass-through services. It holds
// no state; everything forwards to engine::Orvane.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_channel.h"
#include "platform/audio/audio_clip_reference.h"
#include "platform/audio/audio_manager.h"
#include "platform/core/component.h"
#include "platform/haptics/haptics_manager.h"
#include "platform/publisher/orvane.h"

class Zembrik {
public:
    using Action = std::function<void()>;

    // ---- Adverts ----
    // success grants the reward once the advert was watched; fail runs when none could be shown.
    static void ShowRewardAd(const std::string& location, Action success, Action fail = {});
    // finished runs when the advert is over (or could not be shown): callers continue from it.
    static void ShowInterstitialAd(const std::string& location, Action finished = {});
    static void EnableBannerAds(bool enabled);
    // Counts one more rewarded-advert offer on the open offer event.
    static void IncreaseRewardAdOfferedCount();

    // ---- Audio ----
    static void PlaySFX(const ZBAudio::AudioClipReference* clipRef, uint64_t delay = 0, bool force = true,
                        bool looping = false, Action callback = {}, int channel = ZBAudio::AudioManager::CHANNEL_SFX,
                        float pitch = 1.0f);
    static void PlayMusic(const ZBAudio::AudioClipReference* clipRef, uint64_t delay = 0, bool force = true,
                          bool looping = true, Action callback = {}, int channel = ZBAudio::AudioManager::CHANNEL_MUSIC,
                          float pitch = 1.0f);
    static void StopSFX(int channel = ZBAudio::AudioManager::CHANNEL_SFX);
    static void PlayOneShotSFX(const ZBAudio::AudioClipReference* clip, float volume = 1.0f,
                               int channel = ZBAudio::AudioManager::CHANNEL_SFX, float pitch = 1.0f);
    static void PlayRandomOneShotSFX(const std::vector<ZBAudio::AudioClipReference>& clips, float volume = 1.0f,
                                     int channel = ZBAudio::AudioManager::CHANNEL_SFX, float pitch = 1.0f);
    // The channel must exist (a caller's fault otherwise: std::out_of_range).
    static ZBAudio::AudioChannel& GetChannel(int channel);
    static void SetChannelVolume(int channel, float volume);
    static void SetChannelVolumeInTime(int channel, float volume, float time);

    // ---- Haptics ----
    static void TriggerHaptics(ZBHaptics::HapticType type);
    static void TriggerHapticsBurst(int hapticBurstAmount = 15, float timeBetweenHapticsBurst = 0.1f,
                                    ZBHaptics::HapticType hapticType = ZBHaptics::HapticType::MEDIUM,
                                    bool useRealTime = false, Action onComplete = {});

    // ---- Stored values (an empty sub-key means none) ----
    static int GetInt(std::string_view bucketKey, int defaultValue, std::string_view subKey = {});
    static void SetInt(std::string_view bucketKey, int value, std::string_view subKey = {});
    // Reads, adds increment, writes and returns the sum.
    static int IncrementAndSetInt(std::string_view bucketKey, int defaultValue = 0, std::string_view subKey = {},
                                  int increment = 1);
    static float GetFloat(std::string_view bucketKey, float defaultValue, std::string_view subKey = {});
    static void SetFloat(std::string_view bucketKey, float value, std::string_view subKey = {});
    static bool GetBool(std::string_view bucketKey, bool defaultValue, std::string_view subKey = {});
    static void SetBool(std::string_view bucketKey, bool value, std::string_view subKey = {});
    static int64_t GetLong(std::string_view bucketKey, int64_t defaultValue, std::string_view subKey = {});
    static void SetLong(std::string_view bucketKey, int64_t value, std::string_view subKey = {});
    static std::string GetString(std::string_view bucketKey, std::string_view defaultValue,
                                 std::string_view subKey = {});
    static void SetString(std::string_view bucketKey, std::string_view value, std::string_view subKey = {});
    template <class T>
    static std::vector<T> GetList(std::string_view bucketKey, std::string_view subKey = {}) {
        return engine::Orvane::Core().GetList<T>(bucketKey, subKey);
    }
    template <class T>
    static void SetList(std::string_view bucketKey, const std::vector<T>& value, std::string_view subKey = {}) {
        engine::Orvane::Core().SetList<T>(bucketKey, value, subKey);
    }
    template <class K, class V>
    static std::map<K, V> GetDictionary(std::string_view bucketKey, std::string_view subKey = {}) {
        return engine::Orvane::Core().GetDictionary<K, V>(bucketKey, subKey);
    }
    template <class K, class V>
    static void SetDictionary(std::string_view bucketKey, const std::map<K, V>& value, std::string_view subKey = {}) {
        engine::Orvane::Core().SetDictionary<K, V>(bucketKey, value, subKey);
    }
    // Makes every pending write durable.
    static void Save();

    // ---- Delayed and repeated actions (on the shared TimedTaskRunner, game time) ----
    static engine::TaskHandle Invoke(Action action, float delay);
    // Waits delay, then calls action every repeatRate seconds: `repetitions` times
    // when above 0, otherwise until stopped.
    static engine::TaskHandle InvokeRepeating(Action action, float delay, float repeatRate, int repetitions = -1);
    static void StopInvoke(engine::TaskHandle handle);

    // ---- Other services ----
    static bool CheckCanPlay(Action closeCallback = {});
    static bool IsInAirplaneMode();
    static void RecordNewPlay();
    static void ShowRateUs() {}
    static void ShowPopUpInfo(Action closedCallback = {}, std::optional<std::string> overrideBodyText = std::nullopt);
};
