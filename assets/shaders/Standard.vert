#version 300 es
// Lit surfaces. Ambient and diffuse light are summed per vertex (exact on flat faces under
// directional light, and cheap: a software rasteriser pays per pixel); the highlight of
// glossy surfaces is per pixel from the world-space position and normal.
precision highp float;
precision highp int;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform mat3 u_normalMatrix;
uniform vec4 _MainTex_ST;
uniform vec3 u_ambient;
uniform int u_lightCount;
uniform vec4 u_lightPos[4];
uniform vec4 u_lightColor[4];
// Light 0 casts shadows when this is 1: its diffuse light goes apart in v_sun, to be shaded per
// pixel, and v_shadow is the position in its shadow map.
uniform float u_shadowOn;
uniform mat4 u_shadowMatrix;
// World units the map lookup moves out along the normal, so a surface does not shadow itself.
uniform float u_shadowNormalOffset;
out vec3 v_shadow;
out vec2 v_sun;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_front;
out vec3 v_back;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    vec3 n = normalize(u_normalMatrix * a_normal);
    v_normal = n;
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_color = a_color;
    // Both sides, for surfaces seen from behind (cut-outs, transparent shells).
    v_front = u_ambient * (0.75 + 0.25 * n.y);
    v_back = u_ambient * (0.75 - 0.25 * n.y);
    v_sun = vec2(0.0);
    for (int i = 0; i < 4; ++i) {
        if (i >= u_lightCount) break;
        vec3 l;
        float fade = 1.0;
        if (u_lightPos[i].w == 0.0) {
            l = -u_lightPos[i].xyz;
        } else {
            vec3 d = u_lightPos[i].xyz - world.xyz;
            float dist = length(d);
            l = d / max(dist, 1e-4);
            fade = clamp(1.0 - dist / u_lightColor[i].a, 0.0, 1.0);
            fade *= fade;
        }
        float facing = dot(n, l);
        if (i == 0 && u_shadowOn > 0.5) {
            v_sun = vec2(max(facing, 0.0), max(-facing, 0.0));
            continue;
        }
        v_front += u_lightColor[i].rgb * fade * max(facing, 0.0);
        v_back += u_lightColor[i].rgb * fade * max(-facing, 0.0);
    }
    // The light's projection is orthographic, so the position interpolates exactly.
    v_shadow = (u_shadowMatrix * vec4(world.xyz + n * u_shadowNormalOffset, 1.0)).xyz;
    gl_Position = u_projection * u_view * world;
}
