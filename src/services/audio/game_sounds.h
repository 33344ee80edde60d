#pragma once
// The sounds of a round, played as its moments are announced on the event bus:
// tap to play, a pawn joining, falling or bumping into something, goods grabbed and
// landing in the truck, coin bursts and coins collected, stage and level complete.
// Sounds that a crowd makes many times a second (falls, bumps, grabs, coins) are
// rate-limited in real time so a pile-up is one sound, not a roar.
//
// It also plays the music: the menu tune on the start screen and the round's tune
// while a round runs, cross-faded over m_crossFadeSeconds between two music
// channels (the mixer's "Music" group and the "MusicCrossFade" group below it);
// with a single music channel the tunes simply switch.
//
// Editor fields: one clip reference per moment (below), "m_crossFadeSeconds".
#include "flow/events/subscription.h"
#include "platform/audio/audio_clip_reference.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/tasks/timed_task.h"

class Pickupable;

class GameSounds : public engine::Component {
public:
    static constexpr int CHANNEL_MUSIC_CROSSFADE = 3;
    // The shortest real time between two plays of one rate-limited sound.
    static constexpr double MIN_FALL_INTERVAL = 0.15;
    static constexpr double MIN_BUMP_INTERVAL = 0.12;
    static constexpr double MIN_GRAB_INTERVAL = 0.06;
    static constexpr double MIN_COIN_INTERVAL = 0.04;

    static void DescribeFields(engine::FieldTable<GameSounds>& t) {
        t.Field("m_tapToPlay", &GameSounds::m_tapToPlay)
            .Field("m_pawnJoined", &GameSounds::m_pawnJoined)
            .Field("m_pawnFell", &GameSounds::m_pawnFell)
            .Field("m_pawnBumped", &GameSounds::m_pawnBumped)
            .Field("m_itemGrabbed", &GameSounds::m_itemGrabbed)
            .Field("m_itemLanded", &GameSounds::m_itemLanded)
            .Field("m_coinsShotOut", &GameSounds::m_coinsShotOut)
            .Field("m_coinCollected", &GameSounds::m_coinCollected)
            .Field("m_stageComplete", &GameSounds::m_stageComplete)
            .Field("m_levelComplete", &GameSounds::m_levelComplete)
            .Field("m_crossFadeSeconds", &GameSounds::m_crossFadeSeconds);
    }

    ZBAudio::AudioClipReference m_tapToPlay, m_pawnJoined, m_pawnFell, m_pawnBumped, m_itemGrabbed, m_itemLanded,
        m_coinsShotOut, m_coinCollected, m_stageComplete, m_levelComplete;
    float m_crossFadeSeconds = 1.0f;

    // The channel the current tune plays on (-1 before the first).
    int musicChannel() const { return m_musicChannel; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;

private:
    void OnGameStarted();
    void OnStageComplete();
    void OnLevelComplete();
    void OnRestartedGame();
    void OnPawnJoined();
    void OnPawnFell();
    void OnPawnBumped(float push);
    void OnItemGrabbed(Pickupable* item);
    void OnItemLanded(Pickupable* item);
    void OnCoinsShotOut(int coins);
    void OnCoinCollected();

    void Play(const ZBAudio::AudioClipReference& clip);
    // Plays unless the same sound played less than minInterval real seconds ago.
    void PlayLimited(const ZBAudio::AudioClipReference& clip, double& lastPlayed, double minInterval);
    // Starts the tune on the free music channel and fades it in as the current one fades out.
    void CrossFadeTo(const ZBAudio::AudioClipReference* tune);
    engine::TimedTask StopAfter(int channel, float seconds);
    double Now() const;

    SubscriptionSet m_events;
    int m_musicChannel = -1;
    const ZBAudio::AudioClipReference* m_tune = nullptr;
    int64_t m_levelCompleteFrame = -1;
    double m_lastFall = -1e9, m_lastBump = -1e9, m_lastGrab = -1e9, m_lastCoin = -1e9;
};
