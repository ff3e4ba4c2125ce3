#version 300 es
precision highp float;
// A cube map seen from its centre, turned by _Rotation degrees about the vertical axis.
in vec2 v_ndc;
uniform mat4 u_invViewProj;
uniform samplerCube _Tex;
uniform vec4 _Tint;
uniform float _Exposure;
uniform float _Rotation;
out vec4 fragColor;
void main() {
    vec4 farPoint = u_invViewProj * vec4(v_ndc, 1.0, 1.0);
    vec4 nearPoint = u_invViewProj * vec4(v_ndc, -1.0, 1.0);
    vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    // Turning the sky by +r shows, in a fixed direction, what lay r degrees the other way.
    float a = radians(_Rotation);
    float c = cos(a), s = sin(a);
    dir = vec3(c * dir.x + s * dir.z, dir.y, -s * dir.x + c * dir.z);
    vec3 color = texture(_Tex, dir).rgb * _Tint.rgb * 2.0 * _Exposure;
    fragColor = vec4(color, 1.0);
}
