#version 300 es
precision highp float;
precision highp int;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec3 v_front;
in vec3 v_back;
in vec3 v_shadow;
in vec2 v_sun;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform float _Glossiness;
uniform float _Cutoff;
uniform vec3 u_cameraPos;
uniform int u_lightCount;
uniform vec4 u_lightPos[4];
uniform vec4 u_lightColor[4];
uniform float u_shadowOn;
uniform highp sampler2DShadow u_shadowMap;
uniform float u_shadowTexel;
out vec4 fragColor;

// Share of the main light that reaches this point: four filtered depth comparisons around
// it, for a soft edge. Outside the map everything is lit.
float sunlight() {
    if (u_shadowOn < 0.5) return 1.0;
    if (any(greaterThan(abs(v_shadow.xy - 0.5), vec2(0.5))) || v_shadow.z > 1.0) return 1.0;
    float d = 0.75 * u_shadowTexel;
    return 0.25 * (texture(u_shadowMap, vec3(v_shadow.xy + vec2(-d, -d), v_shadow.z)) +
                   texture(u_shadowMap, vec3(v_shadow.xy + vec2(d, -d), v_shadow.z)) +
                   texture(u_shadowMap, vec3(v_shadow.xy + vec2(-d, d), v_shadow.z)) +
                   texture(u_shadowMap, vec3(v_shadow.xy + vec2(d, d), v_shadow.z)));
}

void main() {
    vec4 albedo = texture(_MainTex, vec2(v_uv.x, 1.0 - v_uv.y)) * _Color * v_color;
    if (albedo.a < _Cutoff) discard;
    float sun = sunlight();
    vec3 light = gl_FrontFacing ? v_front : v_back;
    light += u_lightColor[0].rgb * ((gl_FrontFacing ? v_sun.x : v_sun.y) * sun);
    if (_Glossiness > 0.0) {
        vec3 n = normalize(v_normal);
        if (!gl_FrontFacing) n = -n;
        vec3 toEye = normalize(u_cameraPos - v_world);
        float shininess = 8.0 + 56.0 * _Glossiness;
        for (int i = 0; i < 4; ++i) {
            if (i >= u_lightCount) break;
            vec3 l = u_lightPos[i].w == 0.0 ? -u_lightPos[i].xyz : normalize(u_lightPos[i].xyz - v_world);
            vec3 h = normalize(l + toEye);
            float shade = i == 0 ? sun : 1.0;
            light += u_lightColor[i].rgb * (pow(max(dot(n, h), 0.0), shininess) * _Glossiness * shade);
        }
    }
    fragColor = vec4(albedo.rgb * light + _EmissionColor.rgb, _Cutoff > 0.0 ? 1.0 : albedo.a);
}
