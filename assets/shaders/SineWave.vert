#version 300 es
// One triangle over the target (as FullScreen.vert). What is the same for every pixel is worked
// out here: the wave's angle in turns (linear in the position, so it interpolates exactly), the
// picture moved by the offset across the wave, and the shift of a whole sine along the axis the
// pixels move on. The fragment stage only bends the angle into a sine.
uniform float _XAxis;
uniform float _HorizontalOffset;
uniform float _VerticalOffset;
uniform float _Frequency;
uniform float _Amplitude;
out vec2 v_uv;
out float v_turns;
flat out vec2 v_wave;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    bool alongX = _XAxis > 0.5;
    // The wave's phase moves with the offset along its own axis; the other offset moves the
    // picture the way the pixels are shifted.
    float along = alongX ? p.x + _HorizontalOffset : p.y + _VerticalOffset;
    v_turns = _Frequency * along * 0.15915494; // radians to turns: 1 / (2 pi)
    vec2 shiftAxis = alongX ? vec2(0.0, 1.0) : vec2(1.0, 0.0);
    v_uv = p + shiftAxis * (alongX ? _VerticalOffset : _HorizontalOffset);
    v_wave = shiftAxis * (_Amplitude * 0.1);
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
