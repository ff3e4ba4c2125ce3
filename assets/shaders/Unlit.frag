#version 300 es
precision highp float;
// Texture times colour, no lighting (lava, glowing shots, screens).
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, vec2(v_uv.x, 1.0 - v_uv.y)) * _Color * v_color;
}
