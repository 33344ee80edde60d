#pragma once
// A scene named by the build list. In assets it is written as the bare name.
#include <string>

#include "platform/core/field_codec.h"

namespace ZBGameplay {

class SceneReference {
public:
    SceneReference() = default;
    explicit SceneReference(std::string name) : m_name(std::move(name)) {}

    const std::string& GetName() const { return m_name; }
    bool Exists() const { return !m_name.empty(); }

    std::string m_name;
};

}  // namespace ZBGameplay

template <>
struct engine::FieldCodec<ZBGameplay::SceneReference> {
    static bool Read(const AssetNode& n, ZBGameplay::SceneReference& out, LoadContext& ctx) {
        // The long form {"m_name": "..."} is what an editor would write; accept both.
        if (n.IsObject()) {
            if (n.size() != 1 || !n.Has("m_name")) return ctx.Fail("a scene reference object holds only 'm_name'");
            return FieldCodec<std::string>::Read(n["m_name"], out.m_name, ctx);
        }
        return FieldCodec<std::string>::Read(n, out.m_name, ctx);
    }
};
