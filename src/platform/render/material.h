#pragma once
// Surface settings a renderer draws with. For now only the data the game changes at
// run time (the main colour that tweens fade and tint); drawing reads it once the
// renderer is in place. Materials are shared between renderers through
// std::shared_ptr, so a task or widget that holds one keeps it alive.
//
// Assets write a material as {"name": "Crate", "color": [r, g, b, a] or "#RRGGBB"}.
#include <memory>
#include <string>
#include <utility>

#include "platform/core/color.h"
#include "platform/core/field_codec.h"
#include "platform/core/vector.h"

namespace engine {

class Material {
public:
    Material() = default;
    explicit Material(std::string name, Color color = Color::white()) : m_name(std::move(name)), m_color(color) {}

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // The main colour: the tint multiplied into the surface.
    Color color() const { return m_color; }
    void SetColor(Color color) { m_color = color; }

    // Where the surface pattern starts, in pattern repeats; scrolling belts move it.
    Vector2 mainTextureOffset() const { return m_mainTextureOffset; }
    void SetMainTextureOffset(Vector2 offset) { m_mainTextureOffset = offset; }

private:
    std::string m_name = "Default";
    Color m_color = Color::white();
    Vector2 m_mainTextureOffset;
};

template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static bool Read(const AssetNode& n, std::shared_ptr<Material>& out, LoadContext& ctx) {
        if (n.IsNull()) {
            out.reset();
            return true;
        }
        if (!ExpectKind(n, n.IsObject(), "a material {\"name\", \"color\"} or null", ctx)) return false;
        auto material = std::make_shared<Material>();
        const std::string field = ctx.field;
        for (const std::string& key : n.Keys()) {
            ctx.field = field + "." + key;
            if (key == "name") {
                std::string name;
                if (!FieldCodec<std::string>::Read(n[key], name, ctx)) return false;
                material->SetName(std::move(name));
            } else if (key == "color") {
                Color color;
                if (!FieldCodec<Color>::Read(n[key], color, ctx)) return false;
                material->SetColor(color);
            } else {
                return ctx.Fail("unknown material field");
            }
        }
        ctx.field = field;
        out = std::move(material);
        return true;
    }
};

}  // namespace engine
