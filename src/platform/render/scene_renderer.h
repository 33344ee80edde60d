#pragma once
// Draws worlds with OpenGL 3.3 into an offscreen frame (colour + depth), which is
// then shown in the window, read back for screenshots, or both. Per camera, in
// depth order: a shadow map of the opaque casters from the sun, the opaque pass,
// outlines and the transparent pass back to front, each darkened towards the
// corners by a light vignette in the same shader (no full-screen pass of its own;
// the cleared background keeps its colour). Each pass makes one instanced draw per
// mesh kind that has instances.
//
// Quality: multisampling costs a software renderer more than all the geometry of a
// big crowd, so by default (Auto) it is off on one (Mesa's llvmpipe or softpipe,
// SwiftShader: told by the GL renderer string) and 4x on hardware; Low and High force
// it off or on. An explicit msaaSamples (0 or more) overrides the quality.
// Needs a current GL context for everything but construction.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/render/render_queue.h"

namespace engine {

class World;
class Camera;

struct RenderStats {
    int drawCalls = 0;        // scene draws of the last frame (shadow passes included)
    int shadowDrawCalls = 0;  // of which the shadow map's
    size_t instances = 0;
    int cameras = 0;
};

enum class RenderQuality { Auto = 0, Low = 1, High = 2 };

// Whether a GL renderer string names a software rasterizer.
bool IsSoftwareRenderer(const std::string& glRenderer);

struct RenderStyle {
    int shadowMapSize = 1024;
    float shadowDistance = 36.0f;  // side of the square around the view that casts shadows
    float fogStart = 28.0f;
    float fogEnd = 90.0f;
    float vignette = 0.22f;  // 0 off
    RenderQuality quality = RenderQuality::Auto;
    int msaaSamples = -1;                       // below 0: from the quality; below 2: no multisampling
    Color letterbox{0.08f, 0.08f, 0.1f, 1.0f};  // outside every camera's rectangle
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Builds programs, meshes and the shadow map. False with error when GL refuses.
    bool Init(std::string& error);
    bool initialized() const;
    // Frees the GL objects; the context must still be current.
    void Shutdown();

    RenderStyle& style();

    // Makes the offscreen frame width x height pixels, binds it and clears it.
    void BeginFrame(int width, int height);
    // Draws every active camera of the world, lowest depth first. Without a camera
    // the frame stays cleared.
    void RenderWorld(World& world);
    // Binds the offscreen frame again (for 2D drawing on top) with a full viewport.
    void BindFrame();
    // Copies the frame to the window's framebuffer of the given size.
    void PresentTo(int drawableWidth, int drawableHeight);
    // The frame as RGBA rows from the top; false when there is no frame yet.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);

    const RenderStats& stats() const;
    // The GL renderer string (after Init), whether it is a software one, and the
    // multisampling the frame is drawn with.
    const std::string& glRenderer() const;
    bool softwareRenderer() const;
    int multisampling() const;
    const RenderQueue& lastQueue() const;
    int frameWidth() const;
    int frameHeight() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace engine
