/*
 * Turns gameplay events into one-shot sounds and into changes of the background tune. While
 * enabled, the component holds a set of event subscriptions, whose handlers play a clip directly
 * or through a limiter that remembers when that sound last played. Tune changes go through one
 * cross-fade routine that records the current tune and its channel; the ducking at stage complete
 * and the delayed stop of the old channel both rely on that record. Within a frame, level complete
 * has to arrive before stage complete, because it leaves the frame number that holds back the
 * shorter fanfare.
 */
#include "services/audio/game_sounds.h"

#include "flow/gameplay_events.h"
#include "platform/audio/audio_manager.h"
#include "platform/core/world.h"
#include "platform/publisher/orvane_audio.h"

namespace {
using ZBAudio::AudioManager;
// How far the round's tune drops under the stage-complete fanfare.
constexpr float kDuckedMusic = 0.35f;
constexpr float kDuckSeconds = 0.25f;
}  // namespace

void GameSounds::OnEnable() {
    // Connecting again while subscribed would run each handler twice per event.
    if (!m_events.empty()) return;
    m_events += GameplayEvents::GameStarted.Connect(BasicDelegate::Bind<&GameSounds::OnGameStarted>(this));
    m_events += GameplayEvents::StageComplete.Connect(BasicDelegate::Bind<&GameSounds::OnStageComplete>(this));
    m_events += GameplayEvents::LevelComplete.Connect(BasicDelegate::Bind<&GameSounds::OnLevelComplete>(this));
    m_events += GameplayEvents::RestartedGame.Connect(BasicDelegate::Bind<&GameSounds::OnRestartedGame>(this));
    m_events += GameplayEvents::PawnJoined.Connect(BasicDelegate::Bind<&GameSounds::OnPawnJoined>(this));
    m_events += GameplayEvents::PawnFell.Connect(BasicDelegate::Bind<&GameSounds::OnPawnFell>(this));
    m_events += GameplayEvents::PawnBumped.Connect(FloatDelegate::Bind<&GameSounds::OnPawnBumped>(this));
    m_events += GameplayEvents::ItemGrabbed.Connect(ItemDelegate::Bind<&GameSounds::OnItemGrabbed>(this));
    m_events += GameplayEvents::ItemLanded.Connect(ItemDelegate::Bind<&GameSounds::OnItemLanded>(this));
    m_events += GameplayEvents::CoinsShotOut.Connect(IntDelegate::Bind<&GameSounds::OnCoinsShotOut>(this));
    m_events += GameplayEvents::CoinCollected.Connect(BasicDelegate::Bind<&GameSounds::OnCoinCollected>(this));
}
void GameSounds::OnDisable() { m_events.reset(); }
void GameSounds::OnDestroy() { m_events.reset(); }

void GameSounds::Start() {
    // With no sound list nothing starts and m_musicChannel stays -1, so the first tune to come
    // later enters at full volume with no fade.
    if (const ZBAudio::AudioSoundList* list = engine::Orvane::Audio().AudioSoundList()) CrossFadeTo(&list->MusicMenu);
}

// Unscaled time keeps the rate limits the same when game time is slowed or stopped.
double GameSounds::Now() const { return world().time().unscaledTime; }

void GameSounds::Play(const ZBAudio::AudioClipReference& clip) {
    if (!clip.audioClip) return;
    engine::Orvane::Audio().PlayOneShotSFX(&clip);
}

void GameSounds::PlayLimited(const ZBAudio::AudioClipReference& clip, double& lastPlayed, double minInterval) {
    const double now = Now();
    // A refused call leaves lastPlayed alone, so a steady stream still sounds once per interval:
    // with 0.12 s, bumps at 0.00, 0.05, 0.10 and 0.13 play at 0.00 and 0.13.
    if (now - lastPlayed < minInterval) return;
    lastPlayed = now;
    Play(clip);
}

void GameSounds::OnGameStarted() {
    Play(m_tapToPlay);
    if (const ZBAudio::AudioSoundList* list = engine::Orvane::Audio().AudioSoundList()) CrossFadeTo(&list->MusicMain);
}

void GameSounds::OnLevelComplete() {
    m_levelCompleteFrame = world().frameCount();
    Play(m_levelComplete);
}

void GameSounds::OnStageComplete() {
    // The last stage of a level has its own, longer fanfare, announced just before.
    if (m_levelCompleteFrame != world().frameCount()) Play(m_stageComplete);
    // The level set here replaces the channel's present one, so it is built from the tune's and
    // the channel's own volumes: 0.8 * 0.5 * 0.35 gives 0.14.
    if (m_musicChannel >= 0 && m_tune && m_tune->audioClip) {
        engine::OrvaneAudio& audio = engine::Orvane::Audio();
        audio.SetChannelVolumeInTime(
            m_musicChannel, m_tune->volume * audio.GetChannel(m_musicChannel).GetVolume() * kDuckedMusic, kDuckSeconds);
    }
}

void GameSounds::OnRestartedGame() {
    if (const ZBAudio::AudioSoundList* list = engine::Orvane::Audio().AudioSoundList()) CrossFadeTo(&list->MusicMenu);
}

void GameSounds::OnPawnJoined() { Play(m_pawnJoined); }
void GameSounds::OnPawnFell() { PlayLimited(m_pawnFell, m_lastFall, MIN_FALL_INTERVAL); }
void GameSounds::OnPawnBumped(float) { PlayLimited(m_pawnBumped, m_lastBump, MIN_BUMP_INTERVAL); }
void GameSounds::OnItemGrabbed(Pickupable*) { PlayLimited(m_itemGrabbed, m_lastGrab, MIN_GRAB_INTERVAL); }
void GameSounds::OnItemLanded(Pickupable*) { Play(m_itemLanded); }
void GameSounds::OnCoinsShotOut(int coins) {
    if (coins > 0) Play(m_coinsShotOut);
}
void GameSounds::OnCoinCollected() { PlayLimited(m_coinCollected, m_lastCoin, MIN_COIN_INTERVAL); }

void GameSounds::CrossFadeTo(const ZBAudio::AudioClipReference* tune) {
    // Tunes are compared by address, so asking for the one already current lets it run on instead
    // of restarting it.
    if (!tune || !tune->audioClip || tune == m_tune) return;
    engine::OrvaneAudio& audio = engine::Orvane::Audio();
    const int channels = audio.Manager().channelCount();
    if (channels <= AudioManager::CHANNEL_MUSIC) return;  // no music channel at all
    // Channel index 3 exists only with four or more channels; with fewer, or with a fade time of
    // zero, the tune is switched on the one music channel.
    const bool canCrossFade = channels > CHANNEL_MUSIC_CROSSFADE && m_crossFadeSeconds > 0.0f;
    const int previous = m_musicChannel;
    // The channels alternate: the first cross-fading tune takes CHANNEL_MUSIC_CROSSFADE, the next
    // CHANNEL_MUSIC, then back again.
    const int next =
        !canCrossFade || previous == CHANNEL_MUSIC_CROSSFADE ? AudioManager::CHANNEL_MUSIC : CHANNEL_MUSIC_CROSSFADE;
    m_tune = tune;
    m_musicChannel = next;
    audio.PlayMusic(tune, 0, true, true, {}, next);
    if (!canCrossFade || previous < 0) return;
    // Play set the tune's full volume; start it silent and bring it up as the other goes down.
    const float full = tune->volume * audio.GetChannel(next).GetVolume();
    audio.SetChannelVolume(next, 0.0f);
    audio.SetChannelVolumeInTime(next, full, m_crossFadeSeconds);
    audio.SetChannelVolumeInTime(previous, 0.0f, m_crossFadeSeconds);
    StartTask(StopAfter(previous, m_crossFadeSeconds));
}

engine::TimedTask GameSounds::StopAfter(int channel, float seconds) {
    // The wait runs in real time, so a stopped game clock can't keep the faded-out tune occupying
    // its channel.
    co_await engine::WaitForSecondsRealtime{seconds};
    // A quick back-and-forth may have put a tune on this channel again meanwhile.
    if (m_musicChannel != channel) engine::Orvane::Audio().StopSFX(channel);
}
