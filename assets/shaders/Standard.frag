#version 300 es
precision highp float;
precision highp int;
// Keywords, chosen per draw: UNTEXTURED (no "_MainTex": the colour alone), SHADOWS (the main
// light's shadow map), LINEAR (shading in linear light: textures decoded here, colours before
// they arrive, the result encoded again), TONE_MAP, ALPHA_TEST (a material "_Cutoff" above 0:
// pixels under it are dropped and the rest are opaque), TWO_SIDED (drawn without culling, so
// the back may face the viewer), NORMAL_MAP, MATTE, NO_REFLECTION and the number of lights (see
// Lights.glsl). A feature compiled out costs nothing, where a branch on a uniform is paid by
// every pixel of a software rasteriser.
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec3 v_front;
#ifdef TWO_SIDED
in vec3 v_back;
#endif
#ifdef SHADOWS
in vec3 v_shadow;
in vec2 v_sun;
uniform highp sampler2DShadow u_shadowMap;
#endif
#ifdef NORMAL_MAP
in vec4 v_tangent;
// Tangent-space normals, y up the image.
uniform sampler2D _BumpMap;
#endif
#include "Lights.glsl"
uniform sampler2D _MainTex;
uniform vec4 _EmissionColor;
uniform float _Glossiness;
uniform float _Metallic;
#ifdef ALPHA_TEST
uniform float _Cutoff;
#endif
uniform vec3 u_cameraPos;
// The sky's blurred cube, reflected by glossy surfaces when u_skyOn is 1 (see Standard.vert).
uniform float u_skyOn;
uniform samplerCube u_reflection;
uniform float u_reflectionLod;
uniform vec2 u_skyTurn;
uniform vec3 u_skyScale;
out vec4 fragColor;

#ifdef TWO_SIDED
#define FRONT_OR_BACK(front, back) (gl_FrontFacing ? (front) : (back))
#else
#define FRONT_OR_BACK(front, back) (front)
#endif

// Share of the main light that reaches this point: one comparison, which the map's linear
// filter turns into a blend of the four nearest texels' results, for a soft edge. Outside the
// map everything is lit: the map's edge texels stay at the far plane and a lookup beyond them
// clamps to them.
float sunlight() {
#ifdef SHADOWS
    return texture(u_shadowMap, vec3(v_shadow.xy, min(v_shadow.z, 1.0)));
#else
    return 1.0;
#endif
}

// sRGB to linear and back, by a cubic and by three square roots: within about 0.5% of the
// exact curves, at a fraction of pow's cost per pixel.
vec3 decode(vec3 c) {
#ifdef LINEAR
    return c * (c * (c * 0.305306 + 0.682171) + 0.012523);
#else
    return c;
#endif
}
vec3 encode(vec3 c) {
#ifdef LINEAR
    vec3 s1 = sqrt(c), s2 = sqrt(s1), s3 = sqrt(s2);
    return max(0.585122 * s1 + 0.783140 * s2 - 0.368263 * s3, vec3(0.0));
#else
    return c;
#endif
}

// Linear up to 0.8, then a smooth shoulder that reaches white only at infinity.
vec3 toneMap(vec3 c) {
#ifdef TONE_MAP
    vec3 t = 5.0 * max(c - 0.8, vec3(0.0));
    return min(c, vec3(0.8)) + 0.2 * t / (1.0 + t);
#else
    return c;
#endif
}

#ifdef NORMAL_MAP
// The normal from the map in the world, turned to the side the viewer sees.
vec3 mappedNormal(vec2 uv) {
    vec3 n = normalize(v_normal);
    vec3 t = normalize(v_tangent.xyz - n * dot(n, v_tangent.xyz));
    vec3 b = cross(t, n) * v_tangent.w;
    vec3 m = texture(_BumpMap, uv).xyz * 2.0 - 1.0;
    vec3 mapped = normalize(t * m.x + b * m.y + n * m.z);
    return FRONT_OR_BACK(mapped, -mapped);
}

// Diffuse light of light i on normal n, times `share`.
vec3 diffuseOf(int i, vec3 n, float share) {
    float fade;
    vec3 l = towardsLight(i, v_world, fade);
    return u_lightColor[i].rgb * (fade * max(dot(n, l), 0.0) * share);
}
#endif

#ifndef MATTE
// The highlight of light i on normal n seen along toEye, times `share`.
vec3 highlightOf(int i, vec3 n, vec3 toEye, float shininess, float share) {
    float fade;
    vec3 l = towardsLight(i, v_world, fade);
    vec3 h = normalize(l + toEye);
    return u_lightColor[i].rgb * (fade * pow(max(dot(n, h), 0.0), shininess) * _Glossiness * share);
}
#endif

void main() {
#ifdef UNTEXTURED
    vec4 texel = vec4(1.0);
#else
    vec4 texel = texture(_MainTex, v_uv);
#endif
    vec4 albedo = vec4(decode(texel.rgb), texel.a) * v_color;
#ifdef ALPHA_TEST
    if (albedo.a < _Cutoff) discard;
#endif
    float sun = sunlight();
    vec3 light = FRONT_OR_BACK(v_front, v_back);
#ifdef NORMAL_MAP
    vec3 n = mappedNormal(v_uv);
    // Every light's diffuse light on the mapped normal, the main light's by its share `sun`.
#define DIFFUSE(i) diffuseOf(i, n, i == 0 ? sun : 1.0)
    light += SUM_OVER_LIGHTS(DIFFUSE);
#elif defined(SHADOWS)
    light += u_lightColor[0].rgb * (FRONT_OR_BACK(v_sun.x, v_sun.y) * sun);
#endif
    vec3 color = albedo.rgb * light;
#ifndef MATTE
    if (_Glossiness > 0.0) {
#ifndef NORMAL_MAP
        vec3 n = normalize(v_normal);
#ifdef TWO_SIDED
        if (!gl_FrontFacing) n = -n;
#endif
#endif
        vec3 toEye = normalize(u_cameraPos - v_world);
        float shininess = 8.0 + 56.0 * _Glossiness;
#define HIGHLIGHT(i) highlightOf(i, n, toEye, shininess, i == 0 ? sun : 1.0)
        vec3 highlight = SUM_OVER_LIGHTS(HIGHLIGHT);
#ifndef NO_REFLECTION
        if (u_skyOn > 0.5 && _Glossiness >= 0.5) {
            // Shiny surfaces reflect the sky: metals in their own colour, with no diffuse light;
            // others a little, more at grazing angles. Duller ones keep only their highlight.
            vec3 r = reflect(-toEye, n);
            r = vec3(u_skyTurn.x * r.x + u_skyTurn.y * r.z, r.y, -u_skyTurn.y * r.x + u_skyTurn.x * r.z);
            vec3 sky = decode(textureLod(u_reflection, r, (1.0 - _Glossiness) * u_reflectionLod).rgb) * u_skyScale;
            float grazing = pow(1.0 - max(dot(n, toEye), 0.0), 5.0);
            vec3 f0 = mix(vec3(0.04), albedo.rgb, _Metallic);
            vec3 share = (f0 + (1.0 - f0) * grazing) * _Glossiness;
            color = color * (1.0 - _Metallic) + sky * share;
            highlight *= mix(vec3(1.0), albedo.rgb, _Metallic);
        }
#endif
        color += highlight;
    }
#endif
    color = encode(toneMap(color + _EmissionColor.rgb));
#ifdef ALPHA_TEST
    fragColor = vec4(color, 1.0);
#else
    fragColor = vec4(color, albedo.a);
#endif
}
