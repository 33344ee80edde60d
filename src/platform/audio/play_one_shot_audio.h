#pragma once
// A sound for a control or an animation event to fire: Play() plays m_audio,
// PlayRandom() one of m_audioArray picked uniformly, both as one-shots on the
// effects channel at the clip's own volume.
//
// Fields: "m_audio" (a clip reference), "m_audioArray" (an array of them).
#include <vector>

#include "platform/audio/audio_clip_reference.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"

namespace ZBAudio {

class PlayOneShotAudio : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<PlayOneShotAudio>& t) {
        t.Field("m_audio", &PlayOneShotAudio::m_audio).Field("m_audioArray", &PlayOneShotAudio::m_audioArray);
    }

    void Play();
    void PlayRandom();

    AudioClipReference m_audio;
    std::vector<AudioClipReference> m_audioArray;
};

}  // namespace ZBAudio
