// Up to four lights, as many as the keyword ONE_LIGHT, TWO_LIGHTS, THREE_LIGHTS or FOUR_LIGHTS
// says (none without one). u_lightPos: a point light's position with
// w = 1, or for a directional light the way towards it with w = 0. u_lightColor: colour times
// intensity, and in a one over a point light's range (0 for a directional light, whose light does
// not fade).
#if defined(FOUR_LIGHTS)
#define LIGHT_COUNT 4
#elif defined(THREE_LIGHTS)
#define LIGHT_COUNT 3
#elif defined(TWO_LIGHTS)
#define LIGHT_COUNT 2
#elif defined(ONE_LIGHT)
#define LIGHT_COUNT 1
#else
#define LIGHT_COUNT 0
#endif
uniform vec4 u_lightPos[4];
uniform vec4 u_lightColor[4];

// The direction from `world` towards light i, and in `fade` the share of its light left at
// that distance. Both kinds go through the same arithmetic: a branch would cost a software
// rasteriser's pixels both of its sides.
vec3 towardsLight(int i, vec3 world, out float fade) {
    vec3 d = u_lightPos[i].xyz - world * u_lightPos[i].w;
    float dist = length(d);
    fade = clamp(1.0 - dist * u_lightColor[i].a, 0.0, 1.0);
    fade *= fade;
    return d / max(dist, 1e-4);
}

// The sum of term(i) over the lights, written out light by light (term is a macro of the
// light's index). A loop stays a loop even over a count known when compiling, and a software
// rasteriser pays for it at every pixel, however few times it runs.
#if LIGHT_COUNT > 0
#define LIGHT_0(term) +term(0)
#else
#define LIGHT_0(term)
#endif
#if LIGHT_COUNT > 1
#define LIGHT_1(term) +term(1)
#else
#define LIGHT_1(term)
#endif
#if LIGHT_COUNT > 2
#define LIGHT_2(term) +term(2)
#else
#define LIGHT_2(term)
#endif
#if LIGHT_COUNT > 3
#define LIGHT_3(term) +term(3)
#else
#define LIGHT_3(term)
#endif
#define SUM_OVER_LIGHTS(term) (vec3(0.0) LIGHT_0(term) LIGHT_1(term) LIGHT_2(term) LIGHT_3(term))
