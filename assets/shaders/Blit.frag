#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
    // Render images are stored bottom row first, so no flip here.
    fragColor = texture(_MainTex, v_uv);
}
