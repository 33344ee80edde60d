#pragma once
// The size of the drawable surface in pixels, for everything that maps between
// pixels and the world (cameras, the UI scaler, the pointer). The window keeps it
// current as it is resized; a headless run sets it once from the --size option.
// One surface per process, so the value is process-wide.

namespace engine {

class Screen {
public:
    static int width() { return s_width; }
    static int height() { return s_height; }
    // Height over width: above 1 for a portrait surface.
    static float tallness() { return s_width > 0 ? static_cast<float>(s_height) / static_cast<float>(s_width) : 0.0f; }
    // Sizes below one pixel are raised to one, so ratios never divide by zero.
    static void SetSize(int width, int height) {
        s_width = width < 1 ? 1 : width;
        s_height = height < 1 ? 1 : height;
    }

private:
    static inline int s_width = 540;
    static inline int s_height = 960;
};

}  // namespace engine
