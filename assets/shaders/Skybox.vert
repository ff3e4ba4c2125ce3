#version 300 es
// One triangle that covers the whole target; no vertex buffer needed. The view ray of each
// corner is worked out here and interpolated, so the fragment stage only normalises it.
uniform mat4 u_invViewProj;
uniform float _Rotation;
out vec3 v_dir;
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
    gl_Position = vec4(ndc, 1.0, 1.0);
}
