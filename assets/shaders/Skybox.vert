#version 300 es
// One triangle that covers the whole target; no vertex buffer needed. The view ray of each
// corner is worked out here and interpolated, and so is the tint times exposure, which is the
// same for every pixel: the fragment stage only looks the cube up and scales it.
uniform mat4 u_invViewProj;
uniform float _Rotation;
uniform vec4 _Tint;
uniform float _Exposure;
out vec3 v_dir;
flat out vec3 v_scale;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vec2 ndc = p * 2.0 - 1.0;
    vec4 farPoint = u_invViewProj * vec4(ndc, 1.0, 1.0);
    vec4 nearPoint = u_invViewProj * vec4(ndc, -1.0, 1.0);
    // Not normalised: a linear ray interpolates exactly across the triangle.
    vec3 dir = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    // Turning the sky by +r shows, in a fixed direction, what lay r degrees the other way.
    float a = radians(_Rotation);
    float c = cos(a), s = sin(a);
    v_dir = vec3(c * dir.x + s * dir.z, dir.y, -s * dir.x + c * dir.z);
    v_scale = _Tint.rgb * (2.0 * _Exposure);
    gl_Position = vec4(ndc, 1.0, 1.0);
}
