/*
 * Draws a world's cameras with instanced OpenGL calls into an offscreen frame. BeginFrame sizes
 * and clears that frame, RenderWorld sorts the cameras and hands each one to RenderCamera, and
 * BindFrame, PresentTo and ReadPixels then work on the finished colour. For one camera the data
 * runs from the render queue through Upload into instance buffers, which Draw reads for the shadow
 * map, the opaque meshes, the outlines and the transparent meshes, in that order. Init has to
 * succeed first, and the cameras of a frame share one queue and one set of stats.
 */
#include "platform/render/scene_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/mathf.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/gl_api.h"
#include "platform/render/gl_program.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/scene_shaders.h"
#include "platform/window/screen.h"

namespace engine {

namespace {

// One float attribute of the bound array buffer.
struct VertexAttribute {
    GLuint location;
    // Counts floats, while offset below counts bytes from the start of the vertex or instance.
    GLint size;
    size_t offset;
};

// Points each attribute at the bound buffer; a divisor of 1 steps it once per instance.
template <size_t N>
void BindAttributes(const VertexAttribute (&attributes)[N], size_t stride, GLuint divisor) {
    for (const VertexAttribute& a : attributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                              reinterpret_cast<const void*>(a.offset));
        // A new vertex array starts with divisor 0, which steps per vertex, so only the instance
        // attributes need the call.
        if (divisor != 0) glVertexAttribDivisor(a.location, divisor);
    }
}

// Same convention as Camera::ViewMatrix: the pose looks along its +Z with +Y up,
// and eye space looks down -Z. Sharing it keeps the winding of faces the same in
// the shadow map as on screen.
glm::mat4 ViewFromPose(Vector3 position, Quaternion rotation) {
    // The inverse rotation carries world axes into the pose's own frame; the rotated axes become
    // the matrix columns, and the rotated position, negated, the translation.
    const Quaternion inv = Quaternion::Inverse(rotation);
    const Vector3 ax = inv * Vector3::right(), ay = inv * Vector3::up(), az = inv * Vector3::forward();
    const Vector3 p = inv * position;
    // Column-major, four values to a column. The z row has its sign flipped to turn the pose's +Z
    // into eye space's -Z. With no rotation and a position of (0, 0, -10), the world origin gets z
    // = p.z = -10, which is 10 units in front of the eye.
    const float m[16] = {ax.x, ax.y, -ax.z, 0.0f, ay.x, ay.y, -ay.z, 0.0f,
                         az.x, az.y, -az.z, 0.0f, -p.x, -p.y, p.z,   1.0f};
    return glm::make_mat4(m);
}

// What one camera's drawing needs to know of the light. The direction is of unit length and points
// the way the light travels, so subtracting it from a point moves towards the light.
struct LightSetup {
    Vector3 direction;
    Color color;
    float intensity;
    float shadowStrength;
    Color sky, ground;
};

// Picks the first active light of this world in list order; further lights have no effect. The
// list holds lights of other worlds too, hence the world test. Without a match, a
// default-constructed Light supplies the colours and strengths, so a scene with no light is still
// lit.
LightSetup FindLight(const World& world) {
    for (Light* light : RenderList<Light>::All()) {
        if (&light->world() != &world || !light->isActiveAndEnabled()) continue;
        return {light->transform().forward().normalized(),
                light->color(),
                light->intensity(),
                light->shadowStrength(),
                light->ambientSky(),
                light->ambientGround()};
    }
    // A high sun from behind the right shoulder of a camera looking along +Z.
    const Light defaults;
    return {(Quaternion::Euler(55.0f, -35.0f, 0.0f) * Vector3::forward()).normalized(),
            defaults.color(),
            defaults.intensity(),
            defaults.shadowStrength(),
            defaults.ambientSky(),
            defaults.ambientGround()};
}

}  // namespace

// Holds every GL object and the per-frame state. Buffers and vertex arrays are indexed by pass and
// then mesh kind, in step with the queue's batches, so the enum values double as array indices and
// must stay dense from 0.
struct SceneRenderer::Impl {
    bool ready = false;
    GlProgram lit, shadow;
    std::string glRenderer;
    bool software = false;
    // An explicit msaaSamples of 0 or more wins over the quality setting, and 1 means off just
    // like 0. A negative value leaves the choice to the quality: Low gives 0, High gives 4, and
    // Auto gives 4 unless GL runs in software, where extra samples cost CPU time.
    int WantedSamples() const {
        if (style.msaaSamples >= 0) return style.msaaSamples < 2 ? 0 : style.msaaSamples;
        switch (style.quality) {
            case RenderQuality::Low: return 0;
            case RenderQuality::High: return 4;
            case RenderQuality::Auto: break;
        }
        return software ? 0 : 4;
    }
    // One vertex and index buffer per mesh kind, shared by the vertex arrays of all passes; only
    // the instance buffers differ between passes.
    std::array<GLuint, kPrimitiveMeshCount> meshVbo{};
    std::array<GLuint, kPrimitiveMeshCount> meshIbo{};
    std::array<GLsizei, kPrimitiveMeshCount> meshIndices{};
    std::array<std::array<GLuint, kPrimitiveMeshCount>, kRenderPassCount> instanceVbo{};
    std::array<std::array<GLuint, kPrimitiveMeshCount>, kRenderPassCount> vao{};

    GLuint shadowFbo = 0, shadowTexture = 0;
    int shadowSize = 0;

    GLuint frameFbo = 0, frameColor = 0, frameDepth = 0;
    // With multisampling the scene is drawn here and resolved into the frame.
    GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
    // The count really in use, 0 without multisampling. It can be lower than WantedSamples() when
    // the driver allows fewer.
    int samples = 0;
    int width = 0, height = 0;

    // Where the cameras draw. With multisampling this is not the frame itself, which gets its
    // colour only from the resolve at the end of RenderWorld.
    GLuint SceneTarget() const { return msaaFbo ? msaaFbo : frameFbo; }

    RenderStyle style;
    RenderStats stats;
    RenderQueue queue;

    void CreateShadowMap(int size);
    void CreateFrame(int w, int h);
    void DestroyFrame();
    void Upload(RenderPass pass);
    void Draw(RenderPass pass, PrimitiveMesh kind, size_t count);
    void RenderCamera(World& world, const Camera& camera);
};

SceneRenderer::SceneRenderer() : m(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it. It does not call Shutdown,
// so the owner has to do that while the GL context is still alive.
SceneRenderer::~SceneRenderer() = default;

// Looks for known names of CPU rasterizers anywhere in the driver's string, with case mattering.
// The result steers the Auto quality in WantedSamples.
bool IsSoftwareRenderer(const std::string& glRenderer) {
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"}) {
        if (glRenderer.find(software) != std::string::npos) return true;
    }
    return false;
}

bool SceneRenderer::initialized() const { return m->ready; }
const std::string& SceneRenderer::glRenderer() const { return m->glRenderer; }
bool SceneRenderer::softwareRenderer() const { return m->software; }
int SceneRenderer::multisampling() const { return m->samples; }
RenderStyle& SceneRenderer::style() { return m->style; }
const RenderStats& SceneRenderer::stats() const { return m->stats; }
const RenderQueue& SceneRenderer::lastQueue() const { return m->queue; }
int SceneRenderer::frameWidth() const { return m->width; }
int SceneRenderer::frameHeight() const { return m->height; }

bool SceneRenderer::Init(std::string& error) {
    if (m->ready) return true;
    if (!m->lit.Build(scene_shaders::kInstanceVertex, scene_shaders::kLitFragment, error)) return false;
    if (!m->shadow.Build(scene_shaders::kShadowVertex, scene_shaders::kShadowFragment, error)) return false;
    const GLubyte* name = glGetString(GL_RENDERER);
    m->glRenderer = name ? reinterpret_cast<const char*>(name) : "";
    m->software = IsSoftwareRenderer(m->glRenderer);

    glGenBuffers(kPrimitiveMeshCount, m->meshVbo.data());
    glGenBuffers(kPrimitiveMeshCount, m->meshIbo.data());
    std::array<MeshData, kPrimitiveMeshCount> meshes;
    for (int k = 0; k < kPrimitiveMeshCount; ++k) {
        const auto i = static_cast<size_t>(k);
        meshes[i] = mesh_builder::Build(static_cast<PrimitiveMesh>(k));
        // Kept for Draw, because the mesh data itself is gone once Init returns.
        m->meshIndices[i] = static_cast<GLsizei>(meshes[i].indices.size());
        glBindBuffer(GL_ARRAY_BUFFER, m->meshVbo[i]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(meshes[i].vertices.size() * sizeof(MeshVertex)),
                     meshes[i].vertices.data(), GL_STATIC_DRAW);
    }
    static_assert(sizeof(MeshVertex) == 16 * sizeof(float), "mesh vertices are uploaded as-is");
    // Each pass gets its own vertex array per mesh kind, since a vertex array remembers which
    // instance buffer its attributes read. That lets Draw switch batches with a single bind.
    for (size_t p = 0; p < kRenderPassCount; ++p) {
        glGenBuffers(kPrimitiveMeshCount, m->instanceVbo[p].data());
        glGenVertexArrays(kPrimitiveMeshCount, m->vao[p].data());
        for (size_t k = 0; k < kPrimitiveMeshCount; ++k) {
            glBindVertexArray(m->vao[p][k]);
            // The element buffer belongs to the vertex array: bound once here.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m->meshIbo[k]);
            // The index buffers are shared between passes, so the first round fills them and later
            // rounds only attach them.
            if (p == 0) {
                glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                             static_cast<GLsizeiptr>(meshes[k].indices.size() * sizeof(uint16_t)),
                             meshes[k].indices.data(), GL_STATIC_DRAW);
            }
            glBindBuffer(GL_ARRAY_BUFFER, m->meshVbo[k]);
            // Both tables share one range of locations, which must match the vertex shader inputs
            // and must not overlap: the mesh takes 0 to 2, 8 and 9, the instance 3 to 7 and 10.
            // The mesh sizes 3+3+3+3+4 add up to the 16 floats asserted above, so a new field
            // needs an entry here as well.
            static constexpr VertexAttribute kMeshAttributes[] = {{0, 3, offsetof(MeshVertex, position)},
                                                                  {1, 3, offsetof(MeshVertex, normal)},
                                                                  {2, 3, offsetof(MeshVertex, smoothNormal)},
                                                                  {8, 3, offsetof(MeshVertex, paint)},
                                                                  {9, 4, offsetof(MeshVertex, tint)}};
            BindAttributes(kMeshAttributes, sizeof(MeshVertex), 0);
            glBindBuffer(GL_ARRAY_BUFFER, m->instanceVbo[p][k]);
            static constexpr VertexAttribute kInstanceAttributes[] = {
                {3, 3, offsetof(InstanceData, position)},     {4, 3, offsetof(InstanceData, scale)},
                {5, 4, offsetof(InstanceData, rotation)},     {6, 4, offsetof(InstanceData, color)},
                {7, 1, offsetof(InstanceData, outlineWidth)}, {10, 1, offsetof(InstanceData, swing)}};
            BindAttributes(kInstanceAttributes, sizeof(InstanceData), 1);
        }
    }
    // Unbound before anything else, so that a later element buffer binding cannot alter the last
    // vertex array.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // The style's size is read at this point, so it has to be set before Init to take effect.
    m->CreateShadowMap(m->style.shadowMapSize);
    if (glGetError() != GL_NO_ERROR) {
        error = "the GL context refused the renderer's buffers";
        return false;
    }
    m->ready = true;
    return true;
}

// Makes a square depth texture and a framebuffer that renders into it, replacing an earlier pair
// if there is one. The framebuffer has no colour at all.
void SceneRenderer::Impl::CreateShadowMap(int size) {
    if (shadowFbo) {
        glDeleteFramebuffers(1, &shadowFbo);
        glDeleteTextures(1, &shadowTexture);
    }
    shadowSize = size;
    glGenTextures(1, &shadowTexture);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Compare mode makes a texture lookup return the result of a depth test instead of the depth.
    // GL_LEQUAL counts a point as lit when it is no farther from the light than the stored caster,
    // and with linear filtering neighbouring results can be blended into a softer edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    // There is no colour attachment, so drawing and reading colour are both switched off; older GL
    // versions treat the framebuffer as incomplete otherwise.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Zeroing the names and sizes makes a second call harmless and makes the next BeginFrame build a
// new frame.
void SceneRenderer::Impl::DestroyFrame() {
    if (frameFbo) glDeleteFramebuffers(1, &frameFbo);
    if (frameColor) glDeleteTextures(1, &frameColor);
    if (frameDepth) glDeleteRenderbuffers(1, &frameDepth);
    if (msaaFbo) glDeleteFramebuffers(1, &msaaFbo);
    if (msaaColor) glDeleteRenderbuffers(1, &msaaColor);
    if (msaaDepth) glDeleteRenderbuffers(1, &msaaDepth);
    frameFbo = frameColor = frameDepth = 0;
    msaaFbo = msaaColor = msaaDepth = 0;
    samples = 0;
    width = height = 0;
}

void SceneRenderer::Impl::CreateFrame(int w, int h) {
    // Has to come before the size is stored, because it resets width and height to 0.
    DestroyFrame();
    width = w;
    height = h;
    // The colour is a texture that every reader uses in the end; depth is only tested against,
    // never sampled, so a renderbuffer is enough.
    glGenTextures(1, &frameColor);
    glBindTexture(GL_TEXTURE_2D, frameColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &frameDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, frameDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &frameFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, frameDepth);

    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for more samples than the driver offers is a GL error, so a wish for 4 on a driver
    // with a limit of 2 becomes 2. Below 2 there is nothing to resolve, and the cameras draw into
    // the frame directly.
    samples = std::min(WantedSamples(), static_cast<int>(maxSamples));
    if (samples < 2) {
        samples = 0;
        return;
    }
    glGenRenderbuffers(1, &msaaColor);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
    // Same format and size as the frame's colour, as a multisample resolve by blit requires.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glGenRenderbuffers(1, &msaaDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &msaaFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Drawing without multisampling beats not drawing.
        glDeleteFramebuffers(1, &msaaFbo);
        glDeleteRenderbuffers(1, &msaaColor);
        glDeleteRenderbuffers(1, &msaaDepth);
        // With msaaFbo back at 0, SceneTarget() falls back to the plain frame and RenderWorld
        // skips the resolve.
        msaaFbo = msaaColor = msaaDepth = 0;
        samples = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
}

// Needs the GL context to be current. The ready flag makes a repeated call do nothing.
void SceneRenderer::Shutdown() {
    if (!m->ready) return;
    m->DestroyFrame();
    glDeleteFramebuffers(1, &m->shadowFbo);
    glDeleteTextures(1, &m->shadowTexture);
    for (size_t p = 0; p < kRenderPassCount; ++p) {
        glDeleteVertexArrays(kPrimitiveMeshCount, m->vao[p].data());
        glDeleteBuffers(kPrimitiveMeshCount, m->instanceVbo[p].data());
    }
    glDeleteBuffers(kPrimitiveMeshCount, m->meshVbo.data());
    glDeleteBuffers(kPrimitiveMeshCount, m->meshIbo.data());
    m->lit.Destroy();
    m->shadow.Destroy();
    m->shadowFbo = m->shadowTexture = 0;
    m->ready = false;
}

void SceneRenderer::BeginFrame(int width, int height) {
    // A minimised window can report a size of 0; one pixel keeps the attachments valid and later
    // divisions by the size finite.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The frame is the screen: cameras map their rectangles onto it.
    Screen::SetSize(width, height);
    const int wantedSamples = m->WantedSamples();
    if (width != m->width || height != m->height || !m->frameFbo || (wantedSamples == 0) != (m->samples == 0)) {
        m->CreateFrame(width, height);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m->SceneTarget());
    glViewport(0, 0, width, height);
    // glClear obeys the scissor rectangle and the write masks, so whatever earlier drawing left
    // behind is reset first; otherwise parts of the last frame could survive.
    glDisable(GL_SCISSOR_TEST);
    const Color c = m->style.letterbox;
    // This colour stays visible wherever no camera's rectangle covers the frame.
    glClearColor(c.r, c.g, c.b, 1.0f);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Counted afresh for each frame; the cameras then add to the same stats.
    m->stats = {};
}

// Binds the resolved frame, not the multisampled target, so anything drawn after this lies over
// the finished scene. Drawing here before RenderWorld would be overwritten by the resolve when
// multisampling is on.
void SceneRenderer::BindFrame() {
    glBindFramebuffer(GL_FRAMEBUFFER, m->frameFbo);
    glViewport(0, 0, m->width, m->height);
}

// Copies each batch of the pass into its own buffer. An empty batch is skipped and its buffer
// keeps old data, which is harmless because Draw gets a count of 0 for it and returns.
void SceneRenderer::Impl::Upload(RenderPass pass) {
    for (size_t k = 0; k < kPrimitiveMeshCount; ++k) {
        const MeshBatch& b = queue.batch(pass, static_cast<PrimitiveMesh>(k));
        if (b.instances.empty()) continue;
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo[static_cast<size_t>(pass)][k]);
        const auto bytes = static_cast<GLsizeiptr>(b.instances.size() * sizeof(InstanceData));
        // Orphan, then fill: the driver need not wait for last frame's draws.
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, b.instances.data());
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Draws the first count instances of a batch. The shadow pass relies on this: it passes
// shadowCasters for the same buffer that the opaque pass draws in full. Indices are 16 bits wide,
// so a mesh can address at most 65536 vertices.
void SceneRenderer::Impl::Draw(RenderPass pass, PrimitiveMesh kind, size_t count) {
    if (count == 0) return;
    const size_t k = static_cast<size_t>(kind);
    glBindVertexArray(vao[static_cast<size_t>(pass)][k]);
    glDrawElementsInstanced(GL_TRIANGLES, meshIndices[k], GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
    ++stats.drawCalls;
}

void SceneRenderer::RenderWorld(World& world) {
    if (!m->ready || !m->frameFbo) return;
    std::vector<Camera*> cameras;
    for (Camera* c : RenderList<Camera>::All()) {
        if (&c->world() == &world && c->isActiveAndEnabled()) cameras.push_back(c);
    }
    // Lower depth draws first, so a camera with a higher depth lies on top where rectangles
    // overlap. The stable sort keeps list order for equal depths, which avoids flicker between
    // frames.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
    for (Camera* camera : cameras) m->RenderCamera(world, *camera);
    m->stats.cameras = static_cast<int>(cameras.size());
    if (m->msaaFbo) {
        // A blit is clipped by the scissor rectangle too, and the last camera left its own one
        // active.
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m->msaaFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m->frameFbo);
        // Only colour is resolved. The scene's depth stays in the multisampled buffer, so later
        // drawing cannot test against it.
        glBlitFramebuffer(0, 0, m->width, m->height, 0, 0, m->width, m->height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // Leaves the pipeline neutral for the UI, which follows without culling, depth test or a
    // leftover program.
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    BindFrame();
}

void SceneRenderer::Impl::RenderCamera(World& world, const Camera& camera) {
    // Set before Build, which uses it to decide which casters outside the view to keep. It must be
    // the same distance as the shadow projection below covers.
    queue.SetShadowDistance(style.shadowDistance);
    queue.Build(world, &camera);
    // Adds up over cameras, so an object seen by two of them counts twice.
    stats.instances += queue.InstanceCount();
    // All passes go up before the first draw, because the shadow pass already reads the opaque
    // buffers.
    for (int p = 0; p < kRenderPassCount; ++p) Upload(static_cast<RenderPass>(p));

    const LightSetup light = FindLight(world);
    const Transform& eye = camera.transform();
    const Vector3 eyePosition = eye.position();

    // The shadow square follows what the camera looks at on the ground.
    const Vector3 focus = RenderQueue::ShadowFocus(camera);
    // Half the side of the square: a distance of 36 covers 18 units to each side of the focus.
    const float half = style.shadowDistance * 0.5f;
    const float lightBack = 80.0f;
    const glm::mat4 lightView =
        ViewFromPose(focus - light.direction * lightBack, Quaternion::LookRotation(light.direction));
    // The light's eye sits 80 units back from the focus and sees depths from 0.5 to 160, so
    // casters nearly 80 units before or behind the focus along the light still fit.
    const glm::mat4 shadowViewProjection = glm::ortho(-half, half, -half, half, 0.5f, lightBack * 2.0f) * lightView;

    bool anyCaster = false;
    for (int k = 0; k < kPrimitiveMeshCount; ++k) {
        anyCaster = anyCaster || queue.batch(RenderPass::Opaque, static_cast<PrimitiveMesh>(k)).shadowCasters > 0;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    // Outward faces run clockwise on screen in this engine's left-handed space.
    glFrontFace(GL_CW);
    // Without casters the map is not even cleared and may hold an earlier camera's shadows;
    // uShadowsOn tells the shader to ignore it.
    if (anyCaster) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, shadowSize, shadowSize);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        // Back faces only: lit surfaces never shadow themselves, and floors (one-sided
        // planes) stay out of the map.
        glCullFace(GL_FRONT);
        shadow.Use();
        glUniformMatrix4fv(shadow.Uniform("uShadowViewProjection"), 1, GL_FALSE, glm::value_ptr(shadowViewProjection));
        const int before = stats.drawCalls;
        for (int k = 0; k < kPrimitiveMeshCount; ++k) {
            const auto kind = static_cast<PrimitiveMesh>(k);
            Draw(RenderPass::Opaque, kind, queue.batch(RenderPass::Opaque, kind).shadowCasters);
        }
        // These calls are also part of drawCalls, so the two numbers must not be added together.
        stats.shadowDrawCalls += stats.drawCalls - before;
    }

    // The camera's rectangle of the frame.
    const ViewportRect r = camera.rect();
    // The edges are rounded, not the widths, so neighbouring cameras share a border without gap or
    // overlap. On a frame 801 wide, halves split at 400.5, which rounds to 401: one covers 0 to
    // 401, the other 401 to 801.
    const int x0 = static_cast<int>(std::lround(Mathf::Clamp(r.x, 0.0f, 1.0f) * static_cast<float>(width)));
    const int y0 = static_cast<int>(std::lround(Mathf::Clamp(r.y, 0.0f, 1.0f) * static_cast<float>(height)));
    const int x1 = static_cast<int>(std::lround(Mathf::Clamp(r.x + r.width, 0.0f, 1.0f) * static_cast<float>(width)));
    const int y1 = static_cast<int>(std::lround(Mathf::Clamp(r.y + r.height, 0.0f, 1.0f) * static_cast<float>(height)));
    if (x1 <= x0 || y1 <= y0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, SceneTarget());
    glViewport(x0, y0, x1 - x0, y1 - y0);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    // A viewport does not limit glClear; the scissor keeps this camera's clear inside its
    // rectangle.
    glEnable(GL_SCISSOR_TEST);
    const Color bg = camera.backgroundColor();
    glDepthMask(GL_TRUE);
    // With any other flag nothing is cleared, and the camera draws into the colour and depth left
    // by those before it.
    if (camera.clearFlags() == CameraClearFlags::SolidColor) {
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags() == CameraClearFlags::DepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    float view[16], projection[16];
    camera.ViewMatrix(view);
    camera.ProjectionMatrix(projection);
    // Applied to column vectors, so the view comes first and the projection second.
    const glm::mat4 viewProjection = glm::make_mat4(projection) * glm::make_mat4(view);

    lit.Use();
    glUniformMatrix4fv(lit.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(lit.Uniform("uShadowViewProjection"), 1, GL_FALSE, glm::value_ptr(shadowViewProjection));
    glUniform3f(lit.Uniform("uLightDirection"), light.direction.x, light.direction.y, light.direction.z);
    glUniform3f(lit.Uniform("uLightColor"), light.color.r * light.intensity, light.color.g * light.intensity,
                light.color.b * light.intensity);
    glUniform3f(lit.Uniform("uAmbientSky"), light.sky.r, light.sky.g, light.sky.b);
    glUniform3f(lit.Uniform("uAmbientGround"), light.ground.r, light.ground.g, light.ground.b);
    glUniform1f(lit.Uniform("uShadowStrength"), Mathf::Clamp01(light.shadowStrength));
    {
        // A surface facing straight up in full sun shows its material colour: light and
        // ambient that add up to more than 1 there are scaled down instead of clipping
        // every bright surface to white. Dimmer settings are kept as they are.
        const float up = std::fmax(-light.direction.y, 0.0f);
        const float peak = std::fmax(std::fmax(light.sky.r + light.color.r * light.intensity * up,
                                               light.sky.g + light.color.g * light.intensity * up),
                                     light.sky.b + light.color.b * light.intensity * up);
        // With sky 0.4, light 1.0 at intensity 1 and a direction.y of -0.8, the peak is 0.4 + 0.8
        // = 1.2 and the exposure 1 / 1.2, about 0.83. The brightest channel decides for all three,
        // which preserves the hue.
        glUniform1f(lit.Uniform("uExposure"), peak > 1.0f ? 1.0f / peak : 1.0f);
    }
    glUniform1i(lit.Uniform("uShadowsOn"), anyCaster ? 1 : 0);
    glUniform1f(lit.Uniform("uShadowTexel"), 1.0f / static_cast<float>(shadowSize));
    glUniform3f(lit.Uniform("uEye"), eyePosition.x, eyePosition.y, eyePosition.z);
    // Fog fades to the camera's background colour, so distant objects merge with a solid
    // background.
    glUniform3f(lit.Uniform("uFogColor"), bg.r, bg.g, bg.b);
    glUniform2f(lit.Uniform("uFogRange"), style.fogStart, style.fogEnd);
    glUniform1i(lit.Uniform("uOutline"), 0);
    glUniform1i(lit.Uniform("uUnlit"), 0);
    glUniform1f(lit.Uniform("uVignette"), std::fmax(style.vignette, 0.0f));
    {
        // The vignette's d = (fragment - centre) / size as one multiply-add per fragment.
        const float w = static_cast<float>(x1 - x0), h = static_cast<float>(y1 - y0);
        // For a camera at x0 = 400 and 400 wide, the first value is (400 + 200) / 400 = 1.5 and
        // the scale 1 / 400; a fragment at x = 600 then gives 600 / 400 - 1.5 = 0, the centre.
        glUniform4f(lit.Uniform("uViewportRect"), (static_cast<float>(x0) + 0.5f * w) / w,
                    (static_cast<float>(y0) + 0.5f * h) / h, 1.0f / w, 1.0f / h);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glUniform1i(lit.Uniform("uShadowMap"), 0);

    // The shadow pass culled front faces, so this has to be switched back before visible surfaces
    // are drawn.
    glCullFace(GL_BACK);
    for (int k = 0; k < kPrimitiveMeshCount; ++k) {
        const auto kind = static_cast<PrimitiveMesh>(k);
        Draw(RenderPass::Opaque, kind, queue.batch(RenderPass::Opaque, kind).instances.size());
    }

    // Outlines: the pushed-out hull seen from inside shows only around the silhouette.
    glUniform1i(lit.Uniform("uOutline"), 1);
    glUniform1i(lit.Uniform("uUnlit"), 1);
    glCullFace(GL_FRONT);
    for (int k = 0; k < kPrimitiveMeshCount; ++k) {
        const auto kind = static_cast<PrimitiveMesh>(k);
        Draw(RenderPass::Outline, kind, queue.batch(RenderPass::Outline, kind).instances.size());
    }
    // The transparent pass uses the same program, and uniforms keep their values, so both switches
    // go back.
    glUniform1i(lit.Uniform("uOutline"), 0);
    glUniform1i(lit.Uniform("uUnlit"), 0);

    glCullFace(GL_BACK);
    glEnable(GL_BLEND);
    // Colour blends by source alpha, while the frame's own alpha stays as it was.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    // Transparent surfaces are still hidden by opaque ones but write no depth, so they do not cut
    // holes into each other. The mask is restored afterwards because a depth clear needs it.
    glDepthMask(GL_FALSE);
    for (int k = 0; k < kPrimitiveMeshCount; ++k) {
        const auto kind = static_cast<PrimitiveMesh>(k);
        Draw(RenderPass::Transparent, kind, queue.batch(RenderPass::Transparent, kind).instances.size());
    }
    glDepthMask(GL_TRUE);

    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void SceneRenderer::PresentTo(int drawableWidth, int drawableHeight) {
    if (!m->frameFbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m->frameFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    // Equal sizes copy pixel for pixel; only a differing window size, as after a resize, needs
    // linear filtering.
    glBlitFramebuffer(0, 0, m->width, m->height, 0, 0, drawableWidth, drawableHeight, GL_COLOR_BUFFER_BIT,
                      m->width == drawableWidth && m->height == drawableHeight ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Reads the resolved frame back into memory, which waits for the GPU to finish it. The outputs are
// left untouched when there is no frame.
bool SceneRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!m->frameFbo) return false;
    width = m->width;
    height = m->height;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m->frameFbo);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // No padding between rows, so each takes exactly width * 4 bytes, as the copy below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    rgba.resize(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        // GL returns the bottom row first. At a height of 3, output row 0 comes from row 2, row 1
        // stays in place and row 2 comes from row 0.
        std::memcpy(&rgba[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
    }
    // Screenshots are opaque whatever the blending left in the alpha channel.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    glBindFramebuffer(GL_FRAMEBUFFER, m->frameFbo);
    return true;
}

}  // namespace engine
