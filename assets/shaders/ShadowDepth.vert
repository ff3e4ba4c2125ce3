#version 300 es
// Depth from the main light, for the shadow map.
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_lightViewProj;
#ifdef SKINNED
#include "Skinning.glsl"
#endif
void main() {
#ifdef SKINNED
    vec4 world = vec4((skinMatrix() * vec4(a_position, 1.0)).xyz, 1.0);
#else
    vec4 world = u_model * vec4(a_position, 1.0);
#endif
    gl_Position = u_lightViewProj * world;
}
