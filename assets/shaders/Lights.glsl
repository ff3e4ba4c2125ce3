// Up to four lights: a directional one has w = 0 and the direction it shines in xyz, a point
// light w = 1 and its position; colours are times intensity, with a point light's range in a.
uniform int u_lightCount;
uniform vec4 u_lightPos[4];
uniform vec4 u_lightColor[4];

// The direction from `world` towards light i, and in `fade` the share of its light left at
// that distance.
vec3 towardsLight(int i, vec3 world, out float fade) {
    fade = 1.0;
    if (u_lightPos[i].w == 0.0) return -u_lightPos[i].xyz;
    vec3 d = u_lightPos[i].xyz - world;
    float dist = length(d);
    fade = clamp(1.0 - dist / u_lightColor[i].a, 0.0, 1.0);
    fade *= fade;
    return d / max(dist, 1e-4);
}
