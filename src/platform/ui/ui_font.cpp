// The fonts live in the one ImGui context of the process (see ui_draw_list.h).
#include <imgui.h>

#include <cfloat>
#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/ui/ui_draw_list.h"

namespace engine {
namespace {

constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct LoadedFonts {
    ImGuiContext* context = nullptr;  // the context whose atlas holds them
    ImFont* regular = nullptr;
    ImFont* bold = nullptr;
    ImFont* fallback = nullptr;  // ImGui's own font, used when a file is missing
};

LoadedFonts& Fonts() {
    static LoadedFonts fonts;
    return fonts;
}

ImFont* LoadFont(ImFontAtlas& atlas, const char* path) {
    std::error_code ec;
    // ImGui asserts on a missing file, so look first.
    if (!std::filesystem::exists(path, ec)) {
        Log::Error(std::string("UI font not found: ") + path + " (install fonts-dejavu-core)");
        return nullptr;
    }
    // Latin-1 and the common punctuation beyond it: dashes, quotes, the ellipsis and
    // bullet that the game's texts use ("Level 2 – 1").
    static const ImWchar kRanges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0};
    return atlas.AddFontFromFileTTF(path, UiFont::kBakedSize, nullptr, kRanges);
}

}  // namespace

void UiFont::EnsureContext() {
    LoadedFonts& fonts = Fonts();
    ImGuiContext* current = ImGui::GetCurrentContext();
    if (!current) current = ImGui::CreateContext();
    if (fonts.context == current) return;

    fonts = {};
    fonts.context = current;
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    fonts.regular = LoadFont(atlas, kRegularPath);
    fonts.bold = LoadFont(atlas, kBoldPath);
    if (!fonts.regular || !fonts.bold) {
        ImFontConfig config;
        config.SizePixels = kBakedSize;
        fonts.fallback = atlas.AddFontDefault(&config);
    }
    atlas.Build();
}

ImFont* UiFont::ImGuiFont(bool bold) {
    EnsureContext();
    LoadedFonts& fonts = Fonts();
    ImFont* font = bold ? fonts.bold : fonts.regular;
    return font ? font : fonts.fallback;
}

Vector2 UiFont::Measure(std::string_view text, float fontSize, bool bold) {
    if (text.empty() || fontSize <= 0.0f) return {0.0f, text.empty() ? 0.0f : fontSize};
    ImFont* font = ImGuiFont(bold);
    ImVec2 size = font->CalcTextSizeA(fontSize, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
    return {size.x, size.y};
}

}  // namespace engine
