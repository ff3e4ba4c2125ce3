#version 300 es
precision highp float;
// Diffuse and a soft highlight from up to four lights, plus ambient and emission.
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform float _Glossiness;
// Texels less opaque than this are holes in the surface (hair, lashes); 0 keeps every texel.
uniform float _Cutoff;
uniform vec3 u_ambient;
uniform vec3 u_cameraPos;
uniform int u_lightCount;
uniform vec4 u_lightPos[4];
uniform vec4 u_lightColor[4];
out vec4 fragColor;
void main() {
    // Texture rows are stored top first; mesh v counts from the bottom.
    vec4 albedo = texture(_MainTex, vec2(v_uv.x, 1.0 - v_uv.y)) * _Color * v_color;
    if (albedo.a < _Cutoff) discard;
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = normalize(u_cameraPos - v_world);
    // Hemisphere ambient: a little brighter from above.
    vec3 light = u_ambient * (0.75 + 0.25 * n.y);
    for (int i = 0; i < 4; ++i) {
        if (i >= u_lightCount) break;
        vec3 l;
        float fade = 1.0;
        if (u_lightPos[i].w == 0.0) {
            l = -normalize(u_lightPos[i].xyz);
        } else {
            vec3 d = u_lightPos[i].xyz - v_world;
            float dist = length(d);
            l = d / max(dist, 1e-4);
            fade = clamp(1.0 - dist / u_lightColor[i].a, 0.0, 1.0);
            fade *= fade;
        }
        float diffuse = max(dot(n, l), 0.0);
        vec3 h = normalize(l + toEye);
        float spec = pow(max(dot(n, h), 0.0), 8.0 + 56.0 * _Glossiness) * _Glossiness;
        light += u_lightColor[i].rgb * fade * (diffuse + spec);
    }
    // What a cut-out surface keeps is opaque.
    fragColor = vec4(albedo.rgb * light + _EmissionColor.rgb, _Cutoff > 0.0 ? 1.0 : albedo.a);
}
