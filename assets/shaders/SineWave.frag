#version 300 es
precision highp float;
// Shifts each row (or column, with _XAxis) of the picture sideways by a sine of its position:
// offset = _Amplitude * 0.1 * sin(_Frequency * (t + phase)), where t runs 0..1 across the
// picture and the offsets _HorizontalOffset / _VerticalOffset move the wave's phase along its
// own axis and the picture along the other. The angle, the offset and the shift's axis times
// its size come from the vertex stage.
in vec2 v_uv;
in float v_turns;
flat in vec2 v_wave;
uniform sampler2D _MainTex;
out vec4 fragColor;

// sin(2 pi turns) by a corrected parabola on the wrapped angle: within 0.001 of the sine (a
// hundredth of a pixel at the default amplitude) for a fraction of the library sine's cost,
// which the software rasteriser pays per pixel.
float sineOfTurns(float turns) {
    float s = 2.0 * fract(turns + 0.5) - 1.0; // the same angle in half turns, -1..1
    float y = 4.0 * s * (1.0 - abs(s));
    return y + 0.225 * (y * abs(y) - y);
}

void main() {
    // Pixels pushed past an edge repeat the edge rather than wrap to the other side: filter
    // images clamp to their edge texels.
    fragColor = texture(_MainTex, v_uv + v_wave * sineOfTurns(v_turns));
}
