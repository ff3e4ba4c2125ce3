#version 300 es
precision highp float;
// Shifts each row (or column, with _XAxis) of the picture sideways by a sine of its position:
// offset = _Amplitude * 0.1 * sin(_Frequency * (t + phase)), where t runs 0..1 across the
// picture and the offsets _HorizontalOffset / _VerticalOffset move the wave's phase along its
// own axis and the picture along the other. One triangle over the target (FullScreen.vert):
// each pixel is shaded once. The axis is picked by arithmetic, not a branch, so that the sine
// is worked out once per pixel rather than on both sides of an if.
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform float _XAxis;
uniform float _HorizontalOffset;
uniform float _VerticalOffset;
uniform float _Amplitude;
uniform float _Frequency;
out vec4 fragColor;
void main() {
    float x = _XAxis > 0.5 ? 1.0 : 0.0;
    float along = mix(v_uv.y, v_uv.x, x);
    float phase = mix(_VerticalOffset, _HorizontalOffset, x);
    float shift = _Amplitude * 0.1 * sin(_Frequency * (along + phase)) + mix(_HorizontalOffset, _VerticalOffset, x);
    // Pixels pushed past an edge repeat the edge rather than wrap to the other side: filter
    // images clamp to their edge texels.
    fragColor = texture(_MainTex, v_uv + shift * vec2(1.0 - x, x));
}
