#version 300 es
precision highp float;
// A cube map seen from its centre, turned by _Rotation degrees about the vertical axis (the
// turned view ray comes from the vertex stage).
in vec3 v_dir;
uniform samplerCube _Tex;
uniform vec4 _Tint;
uniform float _Exposure;
out vec4 fragColor;
void main() {
    // A cube lookup needs no unit vector: the face and the texel follow from the direction alone.
    vec3 color = texture(_Tex, v_dir).rgb * _Tint.rgb * (2.0 * _Exposure);
    fragColor = vec4(color, 1.0);
}
