// Writes the app's generated textures: the eleven sky cube maps and the surface textures of the
// scenes. Run from the repository root: build/tools/texture_generator assets/textures
// The output is committed, so a build never needs to run it.

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/render/ImageFile.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float Pi = 3.14159265f;

// ---- Noise ----------------------------------------------------------------------------------

float hash(int x, int y, int z, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B1u ^ static_cast<std::uint32_t>(x) * 0x85EBCA77u ^
                      static_cast<std::uint32_t>(y) * 0xC2B2AE3Du ^
                      static_cast<std::uint32_t>(z) * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float valueNoise(Vector3 p, std::uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(p.x)), y0 = static_cast<int>(std::floor(p.y)),
              z0 = static_cast<int>(std::floor(p.z));
    auto fade = [](float t) { return t * t * (3 - 2 * t); };
    const float fx = fade(p.x - static_cast<float>(x0)), fy = fade(p.y - static_cast<float>(y0)),
                fz = fade(p.z - static_cast<float>(z0));
    float v = 0;
    for (int k = 0; k < 8; ++k) {
        const int dx = k & 1, dy = (k >> 1) & 1, dz = (k >> 2) & 1;
        v += (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy) * (dz ? fz : 1 - fz) *
             hash(x0 + dx, y0 + dy, z0 + dz, seed);
    }
    return v;
}

float fbm(Vector3 p, std::uint32_t seed, int octaves = 5) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * valueNoise(p, seed + static_cast<std::uint32_t>(i) * 101u);
        norm += amp;
        amp *= 0.5f;
        p = p * 2.03f;
    }
    return sum / norm;
}

Color mix(Color a, Color b, float t) {
    return Color::lerp(a, b, t);
}
float smooth(float e0, float e1, float x) {
    float t = Mathf::clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

/// Stars: bright points where a fine noise cell's hash is high.
float stars(Vector3 d, std::uint32_t seed, float density) {
    Vector3 p = d * 180.0f;
    const int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y)),
              z = static_cast<int>(std::floor(p.z));
    float h = hash(x, y, z, seed);
    if (h < 1.0f - density) return 0.0f;
    Vector3 c{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, static_cast<float>(z) + 0.5f};
    float dist = (p - c).magnitude();
    return smooth(0.45f, 0.0f, dist) * (0.4f + 0.6f * hash(x, y, z, seed + 7));
}

/// A disc of angular radius `size` (radians) with a glow around it.
float sun(Vector3 d, Vector3 sunDir, float size, float glow) {
    const float a = std::acos(Mathf::clamp(Vector3::dot(d, sunDir.normalized()), -1.0f, 1.0f));
    return smooth(size * 1.1f, size * 0.9f, a) + glow * std::exp(-a * 6.0f);
}

/// Height of a mountain skyline at a direction's azimuth (radians above the horizon).
float skyline(Vector3 d, std::uint32_t seed, float height) {
    const float az = std::atan2(d.x, d.z);
    Vector3 p{std::cos(az) * 3.0f, std::sin(az) * 3.0f, 0};
    return height * (0.3f + 0.7f * fbm(p, seed, 4));
}

Vector3 dirFromAngles(float azimuthDeg, float elevationDeg) {
    const float az = azimuthDeg * Mathf::Deg2Rad, el = elevationDeg * Mathf::Deg2Rad;
    return {std::cos(el) * std::sin(az), std::sin(el), std::cos(el) * std::cos(az)};
}

// ---- The eleven skies ---------------------------------------------------------------------------

using Sky = std::function<Color(Vector3)>;

Color groundColor(Vector3 d, Color near, Color far) {
    return mix(far, near, Mathf::clamp01(-d.y * 3.0f));
}

std::vector<Sky> skies() {
    std::vector<Sky> s;
    // 1: clear noon over green hills.
    s.push_back([](Vector3 d) {
        const float elev = std::asin(Mathf::clamp(d.y, -1.0f, 1.0f));
        if (elev < skyline(d, 11, 0.08f)) return groundColor(d, {0.16f, 0.32f, 0.12f}, {0.32f, 0.45f, 0.30f});
        Color c = mix({0.62f, 0.80f, 0.96f}, {0.12f, 0.35f, 0.80f}, std::pow(Mathf::clamp01(d.y), 0.6f));
        return c + Color{1, 0.95f, 0.8f, 0} * sun(d, dirFromAngles(30, 55), 0.04f, 0.35f);
    });
    // 2: sunset with a low orange sun.
    s.push_back([](Vector3 d) {
        if (d.y < -0.02f) return groundColor(d, {0.08f, 0.04f, 0.06f}, {0.25f, 0.10f, 0.08f});
        float t = std::pow(Mathf::clamp01(d.y), 0.45f);
        Color c = mix({1.0f, 0.45f, 0.15f}, {0.20f, 0.10f, 0.35f}, t);
        float clouds = smooth(0.55f, 0.75f, fbm(Vector3{d.x, d.y * 4, d.z} * 3.0f, 21));
        c = mix(c, {0.9f, 0.35f, 0.35f}, clouds * 0.6f * (1 - t));
        return c + Color{1, 0.7f, 0.3f, 0} * sun(d, dirFromAngles(-60, 3), 0.06f, 0.8f);
    });
    // 3: starry night with a moon.
    s.push_back([](Vector3 d) {
        Color c = mix({0.05f, 0.07f, 0.16f}, {0.01f, 0.01f, 0.04f}, Mathf::clamp01(d.y * 1.5f));
        if (std::asin(Mathf::clamp(d.y, -1.0f, 1.0f)) < skyline(d, 33, 0.12f))
            return Color{0.01f, 0.01f, 0.02f};
        float st = stars(d, 3, 0.035f);
        c = c + Color{st, st, st * 0.9f, 0};
        return c + Color{0.9f, 0.9f, 0.8f, 0} * sun(d, dirFromAngles(120, 35), 0.035f, 0.15f);
    });
    // 4: overcast grey.
    s.push_back([](Vector3 d) {
        if (d.y < 0) return groundColor(d, {0.22f, 0.23f, 0.22f}, {0.45f, 0.46f, 0.47f});
        float n = fbm(d * 4.0f, 44);
        return mix({0.55f, 0.57f, 0.60f}, {0.80f, 0.81f, 0.83f}, n);
    });
    // 5: white clouds on a deep blue sky.
    s.push_back([](Vector3 d) {
        if (d.y < 0) return groundColor(d, {0.10f, 0.22f, 0.36f}, {0.50f, 0.65f, 0.80f});
        Color c = mix({0.55f, 0.72f, 0.95f}, {0.05f, 0.25f, 0.70f}, Mathf::clamp01(d.y));
        Vector3 p = Vector3{d.x, 0, d.z} / std::max(d.y + 0.15f, 0.05f);
        float clouds = smooth(0.45f, 0.70f, fbm(p * 0.9f, 55));
        return mix(c, {0.97f, 0.97f, 1.0f}, clouds * smooth(0.0f, 0.15f, d.y));
    });
    // 6: a purple and teal nebula in deep space.
    s.push_back([](Vector3 d) {
        float n1 = fbm(d * 2.5f, 66), n2 = fbm(d * 3.5f + Vector3{5, 1, 2}, 67);
        Color c = Color{0.55f, 0.15f, 0.65f} * smooth(0.5f, 0.8f, n1) +
                  Color{0.05f, 0.55f, 0.60f} * smooth(0.55f, 0.85f, n2);
        float st = stars(d, 6, 0.05f);
        return c * 0.9f + Color{0.01f, 0.01f, 0.03f} + Color{st, st, st, 0};
    });
    // 7: an alien green sky with two suns.
    s.push_back([](Vector3 d) {
        if (std::asin(Mathf::clamp(d.y, -1.0f, 1.0f)) < skyline(d, 77, 0.15f))
            return groundColor(d, {0.05f, 0.10f, 0.05f}, {0.12f, 0.22f, 0.10f});
        Color c = mix({0.55f, 0.85f, 0.45f}, {0.05f, 0.30f, 0.20f}, Mathf::clamp01(d.y));
        c = c + Color{1, 1, 0.7f, 0} * sun(d, dirFromAngles(80, 25), 0.05f, 0.4f);
        return c + Color{1, 0.5f, 0.4f, 0} * sun(d, dirFromAngles(100, 40), 0.025f, 0.2f);
    });
    // 8: a desert at dusk with dunes on the horizon.
    s.push_back([](Vector3 d) {
        const float elev = std::asin(Mathf::clamp(d.y, -1.0f, 1.0f));
        if (elev < skyline(d, 88, 0.05f)) return groundColor(d, {0.45f, 0.28f, 0.15f}, {0.80f, 0.55f, 0.35f});
        Color c = mix({0.98f, 0.78f, 0.55f}, {0.45f, 0.45f, 0.75f}, std::pow(Mathf::clamp01(d.y), 0.5f));
        return c + Color{1, 0.9f, 0.6f, 0} * sun(d, dirFromAngles(200, 10), 0.05f, 0.5f);
    });
    // 9: green aurora over snow.
    s.push_back([](Vector3 d) {
        if (d.y < 0) return groundColor(d, {0.55f, 0.60f, 0.70f}, {0.25f, 0.28f, 0.35f});
        Color c = mix({0.03f, 0.06f, 0.12f}, {0.0f, 0.01f, 0.04f}, d.y);
        const float az = std::atan2(d.x, d.z);
        float band = std::exp(-std::pow((d.y - 0.35f - 0.12f * std::sin(az * 3.0f)) * 7.0f, 2.0f));
        float curtain = fbm(Vector3{az * 4.0f, d.y * 2, 0}, 99, 3);
        c = c + Color{0.1f, 0.9f, 0.45f, 0} * (band * curtain * 1.4f);
        float st = stars(d, 9, 0.03f);
        return c + Color{st, st, st, 0};
    });
    // 10: a dark storm with a lightning glow.
    s.push_back([](Vector3 d) {
        if (d.y < 0) return groundColor(d, {0.05f, 0.06f, 0.05f}, {0.15f, 0.17f, 0.16f});
        float n = fbm(d * 3.0f, 1010);
        Color c = mix({0.10f, 0.12f, 0.13f}, {0.32f, 0.36f, 0.36f}, n);
        return c + Color{0.5f, 0.55f, 0.9f, 0} *
                       (0.7f * std::exp(-(d - dirFromAngles(-150, 20)).magnitude() * 5.0f));
    });
    // 11: a red planet's dusty sky with a pale blue sun.
    s.push_back([](Vector3 d) {
        const float elev = std::asin(Mathf::clamp(d.y, -1.0f, 1.0f));
        if (elev < skyline(d, 1111, 0.10f))
            return groundColor(d, {0.30f, 0.10f, 0.05f}, {0.55f, 0.25f, 0.12f});
        Color c = mix({0.85f, 0.50f, 0.30f}, {0.35f, 0.12f, 0.10f}, std::pow(Mathf::clamp01(d.y), 0.7f));
        return c + Color{0.7f, 0.85f, 1.0f, 0} * sun(d, dirFromAngles(-20, 20), 0.025f, 0.45f);
    });
    return s;
}

/// The world direction of texel (i, j) (row j from the top) of cube face f, as GL samples it.
Vector3 faceDirection(int face, int i, int j, int n) {
    const float sc = 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(n) - 1.0f;
    const float tc = 2.0f * (static_cast<float>(j) + 0.5f) / static_cast<float>(n) - 1.0f;
    switch (face) {
    case 0:
        return Vector3{1, -tc, -sc}.normalized();
    case 1:
        return Vector3{-1, -tc, sc}.normalized();
    case 2:
        return Vector3{sc, 1, tc}.normalized();
    case 3:
        return Vector3{sc, -1, -tc}.normalized();
    case 4:
        return Vector3{sc, -tc, 1}.normalized();
    default:
        return Vector3{-sc, -tc, -1}.normalized();
    }
}

void writeImage(const std::string& file, int w, int h, const std::function<Color(int, int)>& pixel) {
    // writePng takes rows from the bottom; generators think from the top.
    std::vector<Color32> px(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                toColor32(pixel(x, y));
    writePng(file, px, w, h);
}

void writeCube(const std::string& folder, const Sky& sky, int n) {
    std::filesystem::create_directories(folder);
    const char* names[6] = {"px", "nx", "py", "ny", "pz", "nz"};
    for (int f = 0; f < 6; ++f)
        writeImage(folder + "/" + names[f] + ".png", n, n, [&](int x, int y) {
            Color c = sky(faceDirection(f, x, y, n));
            c.a = 1;
            return c;
        });
}

/// Tileable noise over a w x h image: sample a torus so that the edges meet.
float tileNoise(int x, int y, int w, int h, float scale, std::uint32_t seed, int octaves = 5) {
    const float u = 2 * Pi * static_cast<float>(x) / static_cast<float>(w),
                v = 2 * Pi * static_cast<float>(y) / static_cast<float>(h);
    Vector3 p{std::cos(u) * scale, std::sin(u) * scale, std::cos(v) * scale};
    return fbm(p + Vector3{0, 0, std::sin(v) * scale * 0.7f}, seed, octaves);
}

void writeSurfaces(const std::string& dir) {
    const int n = 256;
    // Rock: grey-brown, cratered.
    writeImage(dir + "/rock.png", n, n, [&](int x, int y) {
        float a = tileNoise(x, y, n, n, 2.0f, 1), b = tileNoise(x, y, n, n, 6.0f, 2);
        float crater = smooth(0.62f, 0.7f, tileNoise(x, y, n, n, 3.0f, 3, 3));
        Color c = mix({0.32f, 0.29f, 0.26f}, {0.62f, 0.58f, 0.52f}, a);
        return c * (0.75f + 0.35f * b) * (1.0f - 0.35f * crater);
    });
    // Hull metal: panels with seams and rivets.
    writeImage(dir + "/hull.png", n, n, [&](int x, int y) {
        const bool seam = x % 64 < 2 || y % 64 < 2;
        const bool rivet = (x % 64 - 6) * (x % 64 - 6) + (y % 64 - 6) * (y % 64 - 6) < 5;
        float grime = tileNoise(x, y, n, n, 4.0f, 5);
        Color c = mix({0.55f, 0.58f, 0.64f}, {0.78f, 0.80f, 0.84f}, grime);
        if (seam) c = c * 0.45f;
        if (rivet) c = c * 1.25f;
        return c;
    });
    // Grass ground.
    writeImage(dir + "/grass.png", n, n, [&](int x, int y) {
        float a = tileNoise(x, y, n, n, 3.0f, 7), b = tileNoise(x, y, n, n, 12.0f, 8, 3);
        return mix({0.18f, 0.36f, 0.12f}, {0.38f, 0.58f, 0.22f}, a) * (0.8f + 0.3f * b);
    });
    // Lava: glowing cracks in dark crust; scrolled by the walker scene.
    writeImage(dir + "/lava.png", n, n, [&](int x, int y) {
        float a = tileNoise(x, y, n, n, 3.0f, 9);
        float crack = 1.0f - std::abs(a - 0.5f) * 6.0f;
        Color hot = mix({0.9f, 0.25f, 0.02f}, {1.0f, 0.85f, 0.3f}, Mathf::clamp01(crack));
        return mix({0.20f, 0.04f, 0.02f}, hot, smooth(0.0f, 0.6f, crack) + 0.25f);
    });
    // Stone tiles for paths and props.
    writeImage(dir + "/stone.png", n, n, [&](int x, int y) {
        const bool joint = x % 128 < 3 || (y % 64 < 3) || ((y / 64) % 2 == 0 && (x + 64) % 128 < 3);
        float a = tileNoise(x, y, n, n, 5.0f, 11);
        Color c = mix({0.45f, 0.44f, 0.42f}, {0.68f, 0.66f, 0.62f}, a);
        return joint ? c * 0.4f : c;
    });
    // A soft round glow (explosions, shots, sparks).
    writeImage(dir + "/glow.png", 128, 128, [&](int x, int y) {
        float dx = (static_cast<float>(x) - 63.5f) / 64.0f, dy = (static_cast<float>(y) - 63.5f) / 64.0f;
        float r = std::sqrt(dx * dx + dy * dy);
        float a = Mathf::clamp01(1.0f - r);
        return Color{1, 1, 1, a * a};
    });
    // Checker for the camera scene and tests.
    writeImage(dir + "/checker.png", 64, 64, [&](int x, int y) {
        return ((x / 8 + y / 8) % 2) ? Color{0.85f, 0.85f, 0.85f} : Color{0.25f, 0.25f, 0.3f};
    });
}

} // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "assets/textures";
    const int faceSize = argc > 2 ? std::stoi(argv[2]) : 256;
    std::filesystem::create_directories(dir);
    const auto all = skies();
    for (size_t i = 0; i < all.size(); ++i) {
        const std::string name = "Skybox2_" + std::to_string(i + 1);
        writeCube(dir + "/skies/" + name, all[i], faceSize);
        std::cout << "wrote " << dir << "/skies/" << name << "\n";
    }
    writeSurfaces(dir);
    std::cout << "wrote surface textures to " << dir << "\n";
    return 0;
}
