#version 300 es
// One triangle over the target (as FullScreen.vert), with the wave's angle in turns worked out
// here: it is linear in the position, so it interpolates exactly and the fragment stage only
// wraps it and bends it into a sine.
uniform float _XAxis;
uniform float _HorizontalOffset;
uniform float _VerticalOffset;
uniform float _Frequency;
out vec2 v_uv;
out float v_turns;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    bool alongX = _XAxis > 0.5;
    // The wave's phase moves with the offset along its own axis.
    float along = alongX ? p.x + _HorizontalOffset : p.y + _VerticalOffset;
    v_turns = _Frequency * along * 0.15915494; // radians to turns: 1 / (2 pi)
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
