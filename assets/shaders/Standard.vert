#version 300 es
// Lit surfaces. Ambient and diffuse light are summed per vertex (exact on flat faces under
// directional light, and cheap: a software rasteriser pays per pixel); the highlight of
// glossy surfaces is per pixel from the world-space position and normal. Variants: SKINNED
// moves each vertex with its bones; NORMAL_MAP hands the tangent on and leaves direct light to
// the pixels, whose normal comes from the map; SHADOWS keeps the main light's diffuse light
// apart for the pixels to shade; TWO_SIDED lights the back of the surface too (drawn without
// culling); LINEAR decodes vertex colours from sRGB. Whatever is the same for every pixel of a
// draw is folded in here (the material's colour, the image's row order), so no pixel pays it.
precision highp float;
precision highp int;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
#ifdef SKINNED
#include "Skinning.glsl"
#endif
#ifdef NORMAL_MAP
layout(location = 6) in vec4 a_tangent;
out vec4 v_tangent;
#endif
#include "Lights.glsl"
uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform mat3 u_normalMatrix;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
uniform vec3 u_ambient;
#ifdef SHADOWS
// Light 0 casts shadows: its diffuse light goes apart in v_sun (front, back), to be shaded per
// pixel, and v_shadow is the position in its shadow map.
uniform mat4 u_shadowMatrix;
// World units the map lookup moves out along the normal, so a surface does not shadow itself.
uniform float u_shadowNormalOffset;
out vec3 v_shadow;
out vec2 v_sun;
#endif
// Ambient light from the sky when 1: nine spherical-harmonic coefficients of its irradiance in
// the cube's axes, the sky's turn (cosine, sine) and its tint times exposure.
uniform float u_skyOn;
uniform vec3 u_sh[9];
uniform vec2 u_skyTurn;
uniform vec3 u_skyScale;
uniform float u_ambientScale;
// Box mapping when 1: coordinates from the position in world-sized object axes, projected
// along the axis the face looks down, _TileSize units per repeat.
uniform float u_boxUV;
uniform float _TileSize;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_front;
#ifdef TWO_SIDED
out vec3 v_back;
#endif

vec3 skyIrradiance(vec3 n) {
    vec3 d = vec3(u_skyTurn.x * n.x + u_skyTurn.y * n.z, n.y, -u_skyTurn.y * n.x + u_skyTurn.x * n.z);
    vec3 e = u_sh[0] * 0.282095 + (u_sh[1] * d.y + u_sh[2] * d.z + u_sh[3] * d.x) * 0.488603 +
             (u_sh[4] * (d.x * d.y) + u_sh[5] * (d.y * d.z) + u_sh[7] * (d.x * d.z)) * 1.092548 +
             u_sh[6] * (0.315392 * (3.0 * d.z * d.z - 1.0)) + u_sh[8] * (0.546274 * (d.x * d.x - d.y * d.y));
    return max(e, vec3(0.0)) * u_skyScale * u_ambientScale;
}

void main() {
#ifdef SKINNED
    mat4 skin = skinMatrix();
    vec4 world = vec4((skin * vec4(a_position, 1.0)).xyz, 1.0);
    mat3 toWorld = mat3(skin);
    vec3 n = normalize(toWorld * a_normal);
#else
    vec4 world = u_model * vec4(a_position, 1.0);
    mat3 toWorld = mat3(u_model);
    vec3 n = normalize(u_normalMatrix * a_normal);
#endif
    v_world = world.xyz;
    v_normal = n;
#ifdef NORMAL_MAP
    v_tangent = vec4(normalize(toWorld * a_tangent.xyz), a_tangent.w);
#endif
    vec2 uv;
    if (u_boxUV > 0.5) {
        vec3 p = a_position * vec3(length(u_model[0].xyz), length(u_model[1].xyz), length(u_model[2].xyz));
        vec3 a = abs(a_normal);
        vec2 face = a.x > max(a.y, a.z) ? p.zy : (a.y > a.z ? p.xz : p.xy);
        uv = face / (_TileSize > 0.0 ? _TileSize : 1.0) + _MainTex_ST.zw;
    } else {
        uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
    }
    // Images are stored top row first.
    v_uv = vec2(uv.x, 1.0 - uv.y);
#ifdef LINEAR
    v_color = vec4(pow(a_color.rgb, vec3(2.2)), a_color.a) * _Color;
#else
    v_color = a_color * _Color;
#endif
    // The back too where surfaces may be seen from behind (cut-outs, transparent shells).
    vec3 back;
    if (u_skyOn > 0.5) {
        v_front = skyIrradiance(n);
        back = skyIrradiance(-n);
    } else {
        v_front = u_ambient * (0.75 + 0.25 * n.y);
        back = u_ambient * (0.75 - 0.25 * n.y);
    }
#ifdef SHADOWS
    v_sun = vec2(0.0);
#endif
#ifndef NORMAL_MAP
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        float fade;
        vec3 l = towardsLight(i, world.xyz, fade);
        float facing = dot(n, l);
#ifdef SHADOWS
        if (i == 0) {
            v_sun = vec2(max(facing, 0.0), max(-facing, 0.0));
            continue;
        }
#endif
        v_front += u_lightColor[i].rgb * fade * max(facing, 0.0);
        back += u_lightColor[i].rgb * fade * max(-facing, 0.0);
    }
#endif
#ifdef TWO_SIDED
    v_back = back;
#endif
#ifdef SHADOWS
    // The light's projection is orthographic, so the position interpolates exactly.
    v_shadow = (u_shadowMatrix * vec4(world.xyz + n * u_shadowNormalOffset, 1.0)).xyz;
#endif
    gl_Position = u_projection * u_view * world;
}
