#version 300 es
precision highp float;
// A cube map seen from its centre, turned by _Rotation degrees about the vertical axis and
// scaled by _Tint times twice _Exposure (the turned view ray and the scale come from the vertex
// stage).
in vec3 v_dir;
flat in vec3 v_scale;
uniform samplerCube _Tex;
out vec4 fragColor;
void main() {
    // A cube lookup needs no unit vector: the face and the texel follow from the direction alone.
    vec3 color = texture(_Tex, v_dir).rgb * v_scale;
    fragColor = vec4(color, 1.0);
}
