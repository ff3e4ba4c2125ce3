#version 300 es
// The picture as u_strips strips across the wave (rows, or columns with _XAxis), each moved by
// the wave at its two edges: the sine is worked out per vertex, and with 256 strips the straight
// pieces between them stay within a fraction of a pixel of the curve.
uniform float u_strips;
uniform float _XAxis;
uniform float _HorizontalOffset;
uniform float _VerticalOffset;
uniform float _Amplitude;
uniform float _Frequency;
out vec2 v_uv;
void main() {
    int strip = gl_VertexID / 6;
    int corner = gl_VertexID - strip * 6;
    // Two triangles a strip: corners (0,0) (1,0) (1,1) and (0,0) (1,1) (0,1) of its rectangle.
    float across = (corner == 1 || corner == 2 || corner == 4) ? 1.0 : 0.0;
    float along = (corner == 2 || corner == 4 || corner == 5) ? 1.0 : 0.0;
    float t = (float(strip) + along) / u_strips;
    vec2 p = _XAxis > 0.5 ? vec2(t, across) : vec2(across, t);
    vec2 uv = p;
    if (_XAxis > 0.5) {
        // The wave runs along x: columns move up and down.
        uv.y += _Amplitude * sin(_Frequency * (p.x + _HorizontalOffset)) * 0.1 + _VerticalOffset;
    } else {
        // The wave runs along y: rows move left and right.
        uv.x += _Amplitude * sin(_Frequency * (p.y + _VerticalOffset)) * 0.1 + _HorizontalOffset;
    }
    v_uv = uv;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
