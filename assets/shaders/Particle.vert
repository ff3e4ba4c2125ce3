#version 300 es
// Sprites that face the camera: every corner arrives at its particle's centre (world space)
// with its offset in a_normal.xy and the sprite's size in a_normal.z.
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_view;
uniform mat4 u_projection;
out vec2 v_uv;
out vec4 v_color;
void main() {
    vec4 centre = u_view * vec4(a_position, 1.0);
    centre.xy += a_normal.xy * a_normal.z;
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_projection * centre;
}
