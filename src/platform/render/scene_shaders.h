/*
 * Supplies the GLSL for two vertex and fragment pairs: one draws lit, unlit and outlined
 * instances, the other fills the shadow map with depth alone. The first vertex stage projects each
 * world position twice, for the screen and for the shadow lookup, and its fragment stage compares
 * the second result with the stored depth. The map therefore has to be filled first, with the same
 * uShadowViewProjection.
 */
#pragma once
// GLSL sources of the scene passes. Every pass rebuilds an instance's transform
// from its position, rotation quaternion and scale; normals are divided by the
// scale before rotating, which is the inverse transpose of a rotate-scale matrix.

namespace engine::scene_shaders {

// A scale of 0 would divide the normals by zero, so safeScale makes it 1e-4, while -2 stays -2;
// positions keep the raw scale. Swing follows scaling, hence the pivot is multiplied by iScale.y;
// directions turn about 0. With a pivot of 1, a point at y 0, z 0 swung by +90 degrees lands at y
// 1, z -1. The outline offset is added after rotation, in world units, so instance scale doesn't
// thicken it.
inline constexpr const char* kInstanceVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aSmoothNormal;
layout(location = 3) in vec3 iPosition;
layout(location = 4) in vec3 iScale;
layout(location = 5) in vec4 iRotation;
layout(location = 6) in vec4 iColor;
layout(location = 7) in float iOutlineWidth;
layout(location = 8) in vec3 aPaint;
layout(location = 9) in vec4 aShape;  // tint, alpha, swing sign, swing pivot height
layout(location = 10) in float iSwing;

uniform mat4 uViewProjection;
uniform mat4 uShadowViewProjection;
uniform int uOutline;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vColor;
out vec4 vShadowPosition;

vec3 Rotate(vec4 q, vec3 v) {
    vec3 t = 2.0 * cross(q.xyz, v);
    return v + q.w * t + cross(q.xyz, t);
}

// Turns a scaled local point (or direction) about the x axis through height pivot.
vec3 Swing(vec3 p, float angle, float pivot) {
    float c = cos(angle), s = sin(angle);
    float y = p.y - pivot;
    return vec3(p.x, pivot + y * c - p.z * s, y * s + p.z * c);
}

void main() {
    vec3 safeScale = max(abs(iScale), vec3(1e-4)) * sign(iScale + vec3(1e-9));
    vec3 local = iScale * aPosition;
    vec3 normal = aNormal / safeScale;
    vec3 smoothNormal = aSmoothNormal / safeScale;
    float angle = iSwing * aShape.z;
    if (angle != 0.0) {
        float pivot = aShape.w * iScale.y;
        local = Swing(local, angle, pivot);
        normal = Swing(normal, angle, 0.0);
        smoothNormal = Swing(smoothNormal, angle, 0.0);
    }
    vec3 world = iPosition + Rotate(iRotation, local);
    if (uOutline != 0) {
        world += normalize(Rotate(iRotation, smoothNormal)) * iOutlineWidth;
    }
    vWorldPosition = world;
    vNormal = Rotate(iRotation, normal);
    vColor = uOutline != 0 ? iColor : vec4(mix(aPaint, iColor.rgb, aShape.x), iColor.a * aShape.y);
    vShadowPosition = uShadowViewProjection * vec4(world, 1.0);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Vignette measures in fractions of the camera's rectangle: with strength 0.22 an edge midpoint (d
// squared 0.25) keeps about 0.87 and a corner 0.78. Points outside the shadow map count as lit,
// and the 0.0015 taken off the depth helps keep surfaces from shadowing themselves. Squaring the
// fog thins it nearby: over a range of 28 to 90, distance 59 gives 0.5 and blends in 0.25. Colour
// is capped at 1 before the vignette so that over-bright corners still darken.
inline constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColor;
in vec4 vShadowPosition;

uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform int uShadowsOn;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform int uUnlit;
uniform float uExposure;  // scales an over-bright light down so lit tops show their own colour
uniform float uVignette;  // how much the corners darken
uniform vec4 uViewportRect;  // the camera's rectangle: centre / size, then 1 / size (pixels)

out vec4 oColor;

float Vignette() {
    // 1 - strength * smoothstep(0.15, 0.75, 2 r^2) with the smoothstep's ease left out:
    // the frame's every fragment pays for this on a software renderer.
    vec2 d = gl_FragCoord.xy * uViewportRect.zw - uViewportRect.xy;
    return 1.0 - uVignette * clamp(dot(d, d) * 3.3333 - 0.25, 0.0, 1.0);
}

float Lit() {
    if (uShadowsOn == 0) return 1.0;
    vec3 p = vShadowPosition.xyz / vShadowPosition.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Four taps of the hardware 2x2 comparison: soft edges at a quarter of the cost of nine.
    float z = p.z - 0.0015;
    float s = uShadowTexel * 0.75;
    float sum = texture(uShadowMap, vec3(p.xy + vec2(-s, -s), z)) + texture(uShadowMap, vec3(p.xy + vec2(s, -s), z)) +
                texture(uShadowMap, vec3(p.xy + vec2(-s, s), z)) + texture(uShadowMap, vec3(p.xy + vec2(s, s), z));
    return sum * 0.25;
}

void main() {
    if (uUnlit != 0) {
        oColor = vec4(vColor.rgb * Vignette(), vColor.a);
        return;
    }
    vec3 n = normalize(vNormal);
    float facing = max(dot(n, -uLightDirection), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    float shade = mix(1.0 - uShadowStrength, 1.0, Lit());
    vec3 colour = vColor.rgb * (ambient + uLightColor * facing * shade) * uExposure;
    // Ambient alone darkens surfaces in the cast shadow too, not only those facing away.
    colour *= mix(1.0, 0.92, (1.0 - shade) * (1.0 - facing));
    float fog = clamp((length(vWorldPosition - uEye) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
    colour = mix(colour, uFogColor, fog * fog);
    oColor = vec4(min(colour, vec3(1.0)) * Vignette(), vColor.a);
}
)";

// Attribute locations equal those in kInstanceVertex, so one instance buffer layout can feed both.
// Rotate expects a unit quaternion here as well; another length would distort the caster.
inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec3 iPosition;
layout(location = 4) in vec3 iScale;
layout(location = 5) in vec4 iRotation;
uniform mat4 uShadowViewProjection;

vec3 Rotate(vec4 q, vec3 v) {
    vec3 t = 2.0 * cross(q.xyz, v);
    return v + q.w * t + cross(q.xyz, t);
}

void main() {
    gl_Position = uShadowViewProjection * vec4(iPosition + Rotate(iRotation, iScale * aPosition), 1.0);
}
)";

// No colour output is needed: the rasterizer writes depth from gl_Position by itself.
inline constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

}  // namespace engine::scene_shaders
