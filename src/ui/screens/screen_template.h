#pragma once
// A reference to a screen's object template, as an editor field holds one:
//   "m_settingsScreen": "Prefabs/Screens/SettingsScreen"
// Reading the field fails the load (naming file and field) when no such template
// exists, so a broken reference shows when its scene loads, not when the screen is
// first wanted. The screen stack takes one wherever it takes a template path.
#include <string>

#include "platform/core/field_codec.h"
#include "platform/core/resources.h"

namespace ZBUserInterface {

struct ScreenTemplate {
    std::string path;
    explicit operator bool() const { return !path.empty(); }
};

}  // namespace ZBUserInterface

template <>
struct engine::FieldCodec<ZBUserInterface::ScreenTemplate> {
    static bool Read(const AssetNode& n, ZBUserInterface::ScreenTemplate& out, LoadContext& ctx) {
        if (!ExpectKind(n, n.IsString(), "a screen template path", ctx)) return false;
        std::string path = n.AsString();
        if (!path.empty() && !Resources::Exists(path)) {
            return ctx.Fail("no screen template '" + path + "' (" + Resources::FilePath(path) + ")");
        }
        out.path = std::move(path);
        return true;
    }
};
