#version 300 es
precision highp float;
// Screen-space 2D: a texture times the vertex colour; UNTEXTURED for solid colours (nothing to
// read per pixel), ALPHA_ONLY for glyphs, whose texture gives only coverage.
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
    // Overlay UVs count v from the top of the image, as texture rows are stored.
#if defined(UNTEXTURED)
    fragColor = v_color;
#elif defined(ALPHA_ONLY)
    fragColor = vec4(v_color.rgb, v_color.a * texture(_MainTex, v_uv).a);
#else
    fragColor = texture(_MainTex, v_uv) * v_color;
#endif
}
