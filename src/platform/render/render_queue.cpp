/*
 * Turns a world's drawable components into per-pass, per-mesh batches of instances for one frame.
 * Build clears the queue, takes the frustum planes from the camera, then walks mesh renderers,
 * outlines, lines and particles, sending whatever Visible accepts to Add. Opaque instances that
 * cast no shadow wait in m_opaqueNonCasters until Finish appends them behind the casters, so one
 * batch serves both the shadow and the colour pass. Finish therefore has to come after the last
 * Add, and it also sorts the transparent batches.
 */
#include "platform/render/render_queue.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/mathf.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/outline.h"
#include "platform/render/particle_system.h"

namespace engine {

namespace {

// Alpha this close to 1 draws opaque: tweens that end at 0.999 must not drop an
// object into the unsorted, shadowless transparent pass.
constexpr float kOpaqueAlpha = 0.995f;

// The render lists hold components of every world, so each walk in Build filters through this
// first.
bool Draws(const Component& c, const World& world) { return &c.world() == &world && c.isActiveAndEnabled(); }

}  // namespace

// Clearing the vectors keeps their capacity, so a queue reused each frame soon stops allocating.
void RenderQueue::Clear() {
    for (auto& pass : m_batches) {
        for (MeshBatch& b : pass) {
            b.instances.clear();
            b.shadowCasters = 0;
        }
    }
    for (MeshBatch& b : m_opaqueNonCasters) b.instances.clear();
}

void RenderQueue::Add(RenderPass pass, PrimitiveMesh mesh, Vector3 position, Quaternion rotation, Vector3 scale,
                      Color color, bool castsShadow, float outlineWidth, float swing) {
    // Callers ask for Opaque and alpha decides: 0.997 stays opaque, 0.5 moves to Transparent. This
    // precedes the zero test so that a fully faded object is dropped rather than drawn solid.
    if (pass == RenderPass::Opaque && color.a < kOpaqueAlpha) pass = RenderPass::Transparent;
    if (pass == RenderPass::Transparent && color.a <= 0.0f) return;
    InstanceData d{{position.x, position.y, position.z},
                   {scale.x, scale.y, scale.z},
                   {rotation.x, rotation.y, rotation.z, rotation.w},
                   {color.r, color.g, color.b, pass == RenderPass::Opaque ? 1.0f : color.a},
                   outlineWidth,
                   swing};
    const size_t kind = static_cast<size_t>(mesh);
    // Only casters go straight into the opaque batch, which keeps them contiguous at its front.
    if (pass == RenderPass::Opaque && !castsShadow) {
        m_opaqueNonCasters[kind].instances.push_back(d);
        return;
    }
    m_batches[static_cast<size_t>(pass)][kind].instances.push_back(d);
}

// Estimates the ground point the camera looks at by following the view ray to y = 0. From height
// 10 with forward.y = -0.5 that is 20 units along. A level or rising view has no usable hit and
// takes 15 units instead; the clamp keeps steep or shallow angles within 2 to 60.
Vector3 RenderQueue::ShadowFocus(const Camera& camera) {
    const Vector3 eye = camera.transform().position();
    const Vector3 forward = camera.transform().forward();
    float distance = 15.0f;
    if (forward.y < -0.05f) distance = Mathf::Clamp(-eye.y / forward.y, 2.0f, 60.0f);
    return eye + forward * distance;
}

// Has to run before any Visible call of the frame. Without a camera it turns culling off, and
// Visible then accepts everything.
void RenderQueue::PrepareCulling(const Camera* camera) {
    m_culled = 0;
    m_culling = camera != nullptr;
    if (!camera) return;
    float view[16], projection[16], m[16];
    camera->ViewMatrix(view);
    camera->ProjectionMatrix(projection);
    // Multiplies projection by view, both column-major, so element (row r, column c) sits at c * 4
    // + r.
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += projection[k * 4 + r] * view[c * 4 + k];
            m[c * 4 + r] = sum;
        }
    }
    // Planes from the rows of the view-projection matrix (row i is m[i], m[4+i], ...).
    auto row = [&](int i, int j) { return m[j * 4 + i]; };
    // Each axis gives two planes, w + axis >= 0 for even p and w - axis >= 0 for odd p, with the
    // inside on the positive side. Dividing by the normal's length turns plane values into world
    // distances, which Visible compares with a radius.
    for (int p = 0; p < 6; ++p) {
        const int axis = p / 2;
        const float sign = (p % 2 == 0) ? 1.0f : -1.0f;
        float len = 0.0f;
        for (int j = 0; j < 4; ++j) m_planes[p][j] = row(3, j) + sign * row(axis, j);
        len = std::sqrt(m_planes[p][0] * m_planes[p][0] + m_planes[p][1] * m_planes[p][1] +
                        m_planes[p][2] * m_planes[p][2]);
        if (len > 0.0f) {
            for (float& v : m_planes[p]) v /= len;
        }
    }
    m_focus = ShadowFocus(*camera);
}

// Tests a bounding sphere, so rotation does not matter. The factor is half the unit cube's
// diagonal: scale (2, 1, 1) gives a radius of about 1.73. The margin covers geometry pushed beyond
// the mesh, such as an outline.
bool RenderQueue::Visible(Vector3 centre, Vector3 scale, float margin, bool castsShadow) const {
    if (!m_culling) return true;
    // The unit box's bounding sphere, stretched by the largest scale.
    const float radius =
        0.8660254f * std::fmax(std::fabs(scale.x), std::fmax(std::fabs(scale.y), std::fabs(scale.z))) + margin;
    bool inside = true;
    for (const auto& plane : m_planes) {
        // Being wholly behind a single plane is enough to rule the sphere out; one that straddles
        // a plane stays.
        if (plane[0] * centre.x + plane[1] * centre.y + plane[2] * centre.z + plane[3] < -radius) {
            inside = false;
            break;
        }
    }
    if (inside) return true;
    if (!castsShadow) return false;
    // A caster out of view can still throw its shadow into view, so it is kept while it lies in a
    // square around the focus. Height is ignored. With a shadow distance of 40 and a radius of 1
    // the reach is 31 units along x and z.
    const float reach = m_shadowDistance * 0.75f + radius;
    return std::fabs(centre.x - m_focus.x) < reach && std::fabs(centre.z - m_focus.z) < reach;
}

void RenderQueue::Build(World& world, const Camera* camera) {
    Clear();
    PrepareCulling(camera);
    const bool haveEye = camera != nullptr;
    const Vector3 eye = haveEye ? camera->transform().position() : Vector3::zero();
    for (MeshRenderer* r : RenderList<MeshRenderer>::All()) {
        if (!Draws(*r, world)) continue;
        const Transform& t = r->transform();
        const Vector3 scale = Vector3::Scale(t.lossyScale(), r->size());
        const Vector3 centre = r->center() == Vector3::zero() ? t.position() : t.TransformPoint(r->center());
        const float extent = std::fmax(std::fabs(scale.x), std::fmax(std::fabs(scale.y), std::fabs(scale.z)));
        // Decided before culling, because only a caster may survive outside the frustum.
        const bool casts = r->castShadows() && extent >= kMinShadowCasterSize;
        if (!Visible(centre, scale, 0.0f, casts)) {
            ++m_culled;
            continue;
        }
        // MeshAt remembers its choice, so it is asked only for renderers that passed culling, and
        // only when there is an eye to measure from.
        const PrimitiveMesh mesh = haveEye ? r->MeshAt(Vector3::Distance(centre, eye)) : r->mesh();
        Add(RenderPass::Opaque, mesh, centre, t.rotation(), scale, r->color(), casts, 0.0f, r->swing());
    }

    for (Outline* o : RenderList<Outline>::All()) {
        if (!Draws(*o, world) || o->outlineWidth() <= 0.0f) continue;
        std::vector<MeshRenderer*> renderers;
        o->gameObject().GetComponentsInChildren<MeshRenderer>(renderers);
        for (MeshRenderer* r : renderers) {
            if (!r->enabled()) continue;
            const Transform& t = r->transform();
            const Vector3 scale = Vector3::Scale(t.lossyScale(), r->size());
            const Vector3 centre = r->center() == Vector3::zero() ? t.position() : t.TransformPoint(r->center());
            // The rim is wider than its mesh by the outline width, so that width becomes the
            // margin; otherwise rims would vanish early at the screen edge.
            if (!Visible(centre, scale, o->outlineWidth(), false)) continue;
            Add(RenderPass::Outline, r->mesh(), centre, t.rotation(), scale, o->outlineColor(), false,
                o->outlineWidth());
        }
    }

    std::vector<std::pair<Vector3, Vector3>> segments;
    for (LineRenderer* line : RenderList<LineRenderer>::All()) {
        if (!Draws(*line, world) || line->width() <= 0.0f) continue;
        line->WorldSegments(segments);
        for (const auto& [a, b] : segments) {
            const Vector3 d = b - a;
            const float length = d.magnitude();
            // Coincident points have no direction to divide out or to rotate towards.
            if (length < 1e-6f) continue;
            // Ribbons lie flat: their up is the world's up unless the segment is vertical.
            const Vector3 dir = d / length;
            // An up vector parallel to the direction would leave the rotation undefined, so
            // near-vertical segments use world forward.
            const Vector3 up = std::fabs(dir.y) > 0.999f ? Vector3::forward() : Vector3::up();
            // The box runs along its z axis. Half a width of extra length, a quarter at each end,
            // makes neighbouring segments overlap at bends: a width of 0.2 adds 0.05 per end.
            const Vector3 scale{line->width(), line->thickness(), length + line->width() * 0.5f};
            if (!Visible((a + b) * 0.5f, scale, 0.0f, false)) continue;
            Add(RenderPass::Opaque, PrimitiveMesh::Box, (a + b) * 0.5f, Quaternion::LookRotation(dir, up), scale,
                line->color(), false);
        }
    }

    for (ParticleSystem* ps : RenderList<ParticleSystem>::All()) {
        if (!Draws(*ps, world)) continue;
        for (const Particle& p : ps->particles()) {
            const float size = ps->SizeOf(p);
            // A particle shrunk to nothing is skipped, which happens at the end of life when the
            // end size is zero.
            if (size <= 0.0f || !Visible(p.position, {size, size, size}, 0.0f, false)) continue;
            Add(RenderPass::Opaque, ps->mesh(), p.position, p.rotation, {size, size, size}, ps->ColorOf(p), false);
        }
    }
    Finish(camera);
}

// Call once per filled queue: a second call would count the non-casters already appended as
// casters.
void RenderQueue::Finish(const Camera* camera) {
    PassBatches& opaque = m_batches[static_cast<size_t>(RenderPass::Opaque)];
    for (size_t k = 0; k < opaque.size(); ++k) {
        // Taken before the append, so it marks the casters as the first entries. Three casters and
        // two others give five instances with shadowCasters at 3.
        opaque[k].shadowCasters = opaque[k].instances.size();
        auto& rest = m_opaqueNonCasters[k].instances;
        opaque[k].instances.insert(opaque[k].instances.end(), rest.begin(), rest.end());
        rest.clear();
    }
    if (!camera) return;
    const Vector3 eye = camera->transform().position();
    for (MeshBatch& b : m_batches[static_cast<size_t>(RenderPass::Transparent)]) {
        // Blending needs the farthest first within the batch. Squared distances give the same
        // order without a root, and the stable sort leaves ties in the order they were added, so
        // frames stay reproducible.
        std::stable_sort(b.instances.begin(), b.instances.end(), [&](const InstanceData& x, const InstanceData& y) {
            const Vector3 px{x.position[0], x.position[1], x.position[2]};
            const Vector3 py{y.position[0], y.position[1], y.position[2]};
            return (px - eye).sqrMagnitude() > (py - eye).sqrMagnitude();
        });
    }
}

// An empty batch costs no draw, so only filled ones count.
int RenderQueue::BatchCount(RenderPass pass) const {
    int n = 0;
    for (const MeshBatch& b : m_batches[static_cast<size_t>(pass)]) n += b.instances.empty() ? 0 : 1;
    return n;
}

int RenderQueue::ShadowBatchCount() const {
    int n = 0;
    for (const MeshBatch& b : m_batches[static_cast<size_t>(RenderPass::Opaque)]) n += b.shadowCasters > 0 ? 1 : 0;
    return n;
}

// Sums all passes; opaque non-casters are included only once Finish has merged them.
size_t RenderQueue::InstanceCount() const {
    size_t n = 0;
    for (const auto& pass : m_batches) {
        for (const MeshBatch& b : pass) n += b.instances.size();
    }
    return n;
}

}  // namespace engine
