#version 300 es
precision highp float;
// Shifts each row (or column, with _XAxis) of the picture sideways by a sine of its position:
// offset = _Amplitude * sin(_Frequency * t + phase), where t runs 0..1 across the picture and
// the offsets _HorizontalOffset / _VerticalOffset move the wave's phase along each axis.
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform float _XAxis;
uniform float _HorizontalOffset;
uniform float _VerticalOffset;
uniform float _Amplitude;
uniform float _Frequency;
out vec4 fragColor;
void main() {
    vec2 uv = v_uv;
    if (_XAxis > 0.5) {
        // The wave runs along x: columns move up and down.
        uv.y += _Amplitude * sin(_Frequency * (uv.x + _HorizontalOffset)) * 0.1 + _VerticalOffset;
    } else {
        // The wave runs along y: rows move left and right.
        uv.x += _Amplitude * sin(_Frequency * (uv.y + _VerticalOffset)) * 0.1 + _HorizontalOffset;
    }
    // Pixels pushed past an edge repeat the edge rather than wrap to the other side.
    fragColor = texture(_MainTex, clamp(uv, 0.0, 1.0));
}
