#pragma once
// A clip and the volume it is always played at.
//
// Fields: "audioClip" (resource path of a clip, may be empty), "volume" (default 1).
#include <memory>

#include "platform/audio/audio_clip_field.h"
#include "platform/core/field_table.h"

namespace ZBAudio {

struct AudioClipReference {
    std::shared_ptr<const engine::AudioClip> audioClip;
    float volume = 1.0f;

    static void DescribeFields(engine::FieldTable<AudioClipReference>& t) {
        t.Field("audioClip", &AudioClipReference::audioClip).Field("volume", &AudioClipReference::volume);
    }
};

}  // namespace ZBAudio
