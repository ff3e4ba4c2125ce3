#version 300 es
precision highp float;
// Shifts each row (or column, with _XAxis) of the picture sideways by a sine of its position:
// offset = _Amplitude * sin(_Frequency * t + phase), where t runs 0..1 across the picture and
// the offsets _HorizontalOffset / _VerticalOffset move the wave's phase along each axis. The
// shifted coordinates come from the vertex stage (SineWave.vert).
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
    // Pixels pushed past an edge repeat the edge rather than wrap to the other side.
    fragColor = texture(_MainTex, clamp(v_uv, 0.0, 1.0));
}
