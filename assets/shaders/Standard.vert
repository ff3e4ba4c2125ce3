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
        v_front += u_lightColor[i].rgb * fade * max(facing, 0.0);
        v_back += u_lightColor[i].rgb * fade * max(-facing, 0.0);
    }
    gl_Position = u_projection * u_view * world;
}
