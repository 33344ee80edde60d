/*
 * Passes static calls on to the publisher layer's advert, audio, haptics, stored-value and
 * connection services, moving callbacks along so that they are run from there. Two groups do more
 * than forward. The increment helper joins a read and a write, and the delayed actions start tasks
 * on the shared runner and return a handle, which is what a caller needs to stop them later.
 */
#include "services/facade/zembrik.h"

#include "platform/publisher/orvane_audio.h"
#include "platform/publisher/orvane_haptics.h"
#include "platform/tasks/timed_task_runner.h"
#include "util/tween/timed_task_utils.h"

namespace {

// The action is taken by value so that the task owns it across its waits, after the caller's copy
// is gone. With delay 1, repeatRate 2 and repetitions 3, the calls come at 1, 3 and 5 seconds and
// the task ends at 7.
engine::TimedTask RepeatTask(Zembrik::Action action, float delay, float repeatRate, int repetitions) {
    co_await engine::WaitForSeconds(delay);
    // Counting down from 0 or below never meets 0 again, so those repeat until stopped.
    int64_t remaining = repetitions;
    for (;;) {
        // Calling an empty std::function throws, so an empty action just lets the rounds pass.
        if (action) action();
        // Counting in 64 bits keeps an endless repeat well away from the overflow an int would
        // reach after about two billion rounds.
        --remaining;
        co_await engine::WaitForSeconds(repeatRate);
        // Tested after the wait, so the task is still running for one repeatRate after its last
        // call.
        if (remaining == 0) co_return;
    }
}

// The result can be null, so callers test it before use.
engine::TimedTaskRunner* Runner() { return engine::TimedTaskRunner::Instance(); }

}  // namespace

// ---- Adverts ----

void Zembrik::ShowRewardAd(const std::string& location, Action success, Action fail) {
    engine::Orvane::Ads().ShowRewardAd(location, std::move(success), std::move(fail));
}
void Zembrik::ShowInterstitialAd(const std::string& location, Action finished) {
    engine::Orvane::Ads().ShowInterstitialAd(location, std::move(finished));
}
void Zembrik::EnableBannerAds(bool enabled) { engine::Orvane::Ads().EnableBannerAds(enabled); }
void Zembrik::IncreaseRewardAdOfferedCount() {
    engine::Orvane::Analytics().GetOrJoinEvent<engine::RewardAdOfferedSchema>().OfferedCount += 1;
}

// ---- Audio ----

void Zembrik::PlaySFX(const ZBAudio::AudioClipReference* clipRef, uint64_t delay, bool force, bool looping,
                      Action callback, int channel, float pitch) {
    engine::Orvane::Audio().PlaySFX(clipRef, delay, force, looping, std::move(callback), channel, pitch);
}
void Zembrik::PlayMusic(const ZBAudio::AudioClipReference* clipRef, uint64_t delay, bool force, bool looping,
                        Action callback, int channel, float pitch) {
    engine::Orvane::Audio().PlayMusic(clipRef, delay, force, looping, std::move(callback), channel, pitch);
}
void Zembrik::StopSFX(int channel) { engine::Orvane::Audio().StopSFX(channel); }
void Zembrik::PlayOneShotSFX(const ZBAudio::AudioClipReference* clip, float volume, int channel, float pitch) {
    engine::Orvane::Audio().PlayOneShotSFX(clip, volume, channel, pitch);
}
void Zembrik::PlayRandomOneShotSFX(const std::vector<ZBAudio::AudioClipReference>& clips, float volume, int channel,
                                   float pitch) {
    engine::Orvane::Audio().PlayRandomOneShotSFX(clips, volume, channel, pitch);
}
ZBAudio::AudioChannel& Zembrik::GetChannel(int channel) { return engine::Orvane::Audio().GetChannel(channel); }
void Zembrik::SetChannelVolume(int channel, float volume) {
    // An immediate change is a fade of zero length, so both setters take the same path through the
    // audio layer.
    engine::Orvane::Audio().SetChannelVolumeInTime(channel, volume, 0.0f);
}
void Zembrik::SetChannelVolumeInTime(int channel, float volume, float time) {
    engine::Orvane::Audio().SetChannelVolumeInTime(channel, volume, time);
}

// ---- Haptics ----

void Zembrik::TriggerHaptics(ZBHaptics::HapticType type) { engine::Orvane::Haptics().Trigger(type); }
void Zembrik::TriggerHapticsBurst(int hapticBurstAmount, float timeBetweenHapticsBurst,
                                  ZBHaptics::HapticType hapticType, bool useRealTime, Action onComplete) {
    engine::Orvane::Haptics().TriggerBurst(hapticBurstAmount, timeBetweenHapticsBurst, hapticType, useRealTime,
                                           std::move(onComplete));
}

// ---- Stored values ----

int Zembrik::GetInt(std::string_view k, int d, std::string_view s) { return engine::Orvane::Core().GetInt(k, d, s); }
void Zembrik::SetInt(std::string_view k, int v, std::string_view s) { engine::Orvane::Core().SetInt(k, v, s); }
// The default is the starting value when nothing is stored: with default 0 and increment 1, the
// first call stores and returns 1, the second 2. The read and the write are separate steps, and
// the sum has to fit an int.
int Zembrik::IncrementAndSetInt(std::string_view k, int d, std::string_view s, int increment) {
    int sum = GetInt(k, d, s) + increment;
    SetInt(k, sum, s);
    return sum;
}
float Zembrik::GetFloat(std::string_view k, float d, std::string_view s) {
    return engine::Orvane::Core().GetFloat(k, d, s);
}
void Zembrik::SetFloat(std::string_view k, float v, std::string_view s) { engine::Orvane::Core().SetFloat(k, v, s); }
bool Zembrik::GetBool(std::string_view k, bool d, std::string_view s) {
    return engine::Orvane::Core().GetBool(k, d, s);
}
void Zembrik::SetBool(std::string_view k, bool v, std::string_view s) { engine::Orvane::Core().SetBool(k, v, s); }
int64_t Zembrik::GetLong(std::string_view k, int64_t d, std::string_view s) {
    return engine::Orvane::Core().GetLong(k, d, s);
}
void Zembrik::SetLong(std::string_view k, int64_t v, std::string_view s) { engine::Orvane::Core().SetLong(k, v, s); }
// The result is an owned string, so it stays valid after the key, default and sub-key views are
// gone.
std::string Zembrik::GetString(std::string_view k, std::string_view d, std::string_view s) {
    return engine::Orvane::Core().GetString(k, d, s);
}
void Zembrik::SetString(std::string_view k, std::string_view v, std::string_view s) {
    engine::Orvane::Core().SetString(k, v, s);
}
// None of the setters above calls this, so a caller that needs its values kept at a certain moment
// has to ask for it.
void Zembrik::Save() { engine::Orvane::Core().SaveBucketData(); }

// ---- Delayed and repeated actions ----

engine::TaskHandle Zembrik::Invoke(Action action, float delay) {
    engine::TimedTaskRunner* runner = Runner();
    // Without a runner the action is dropped unrun, and the caller gets a default-constructed
    // handle.
    if (!runner) return {};
    return runner->Run(ZBGameplay::TimedTaskUtils::Delay(delay, std::move(action)));
}

engine::TaskHandle Zembrik::InvokeRepeating(Action action, float delay, float repeatRate, int repetitions) {
    engine::TimedTaskRunner* runner = Runner();
    // As in Invoke, a lack of a runner means that no call is ever made, not that the calls are put
    // off.
    if (!runner) return {};
    return runner->Run(RepeatTask(std::move(action), delay, repeatRate, repetitions));
}

void Zembrik::StopInvoke(engine::TaskHandle handle) {
    // With no runner there is no task to stop, and the call does nothing.
    if (engine::TimedTaskRunner* runner = Runner()) runner->Stop(handle);
}

// ---- Other services ----

bool Zembrik::CheckCanPlay(Action closeCallback) {
    return engine::Orvane::Core().CheckForConnectionToPlay(std::move(closeCallback));
}
bool Zembrik::IsInAirplaneMode() { return engine::Orvane::Core().IsAirplaneMode(); }
void Zembrik::RecordNewPlay() { engine::Orvane::Core().RecordANewPlay(); }
void Zembrik::ShowPopUpInfo(Action closedCallback, std::optional<std::string> overrideBodyText) {
    // An absent override stays absent on the way through, which the service can tell apart from an
    // empty text.
    engine::Orvane::Core().ShowPopUpInfo(std::move(closedCallback), std::move(overrideBodyText));
}
