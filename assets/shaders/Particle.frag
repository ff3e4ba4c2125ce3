#version 300 es
precision mediump float;
// The sprite's texture times the particle's colour of the moment and the material's colour.
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, v_uv) * v_color * _Color;
}
