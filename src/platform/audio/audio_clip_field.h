#pragma once
// Editor fields that hold a clip name it by resource path ("Audio/Click"); null or
// "" leaves the field empty, and a path with no clip behind it fails the load.
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/core/field_codec.h"

namespace engine {

template <>
struct FieldCodec<std::shared_ptr<const AudioClip>> {
    static bool Read(const AssetNode& n, std::shared_ptr<const AudioClip>& out, LoadContext& ctx) {
        if (n.IsNull()) {
            out.reset();
            return true;
        }
        if (!ExpectKind(n, n.IsString(), "an audio clip path or null", ctx)) return false;
        std::string path = n.AsString();
        if (path.empty()) {
            out.reset();
            return true;
        }
        std::string error;
        out = AudioClip::Load(path, &error);
        return out ? true : ctx.Fail(error);
    }
};

}  // namespace engine
