#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform float u_alphaOnly;
out vec4 fragColor;
void main() {
    // Overlay UVs count v from the top of the image, as texture rows are stored.
    vec4 t = texture(_MainTex, v_uv);
    fragColor = u_alphaOnly > 0.5 ? vec4(v_color.rgb, v_color.a * t.a) : t * v_color;
}
