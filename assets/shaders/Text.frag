#version 300 es
precision highp float;
// Glyph coverage from the font atlas, tinted by the text's colour.
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
    float coverage = texture(_MainTex, vec2(v_uv.x, 1.0 - v_uv.y)).a;
    fragColor = vec4(v_color.rgb, v_color.a * coverage);
}
