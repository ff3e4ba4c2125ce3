// Writes the app's generated textures: the eleven sky cube maps and the surface textures of the
// scenes. Run from the repository root: build/tools/texture_generator assets/textures
// The output is committed, so a build never needs to run it.

#include "engine/core/Numbers.h"
#include "engine/core/ToolArguments.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Noise.h"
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
    float h = noise::hash(x, y, z, seed);
    if (h < 1.0f - density) return 0.0f;
    Vector3 c{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, static_cast<float>(z) + 0.5f};
    float dist = (p - c).magnitude();
    return smooth(0.45f, 0.0f, dist) * (0.4f + 0.6f * noise::hash(x, y, z, seed + 7));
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
    return height * (0.3f + 0.7f * noise::fbm(p, seed, 4));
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
        float clouds = smooth(0.55f, 0.75f, noise::fbm(Vector3{d.x, d.y * 4, d.z} * 3.0f, 21));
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
        float n = noise::fbm(d * 4.0f, 44);
        return mix({0.55f, 0.57f, 0.60f}, {0.80f, 0.81f, 0.83f}, n);
    });
    // 5: white clouds on a deep blue sky.
    s.push_back([](Vector3 d) {
        if (d.y < 0) return groundColor(d, {0.10f, 0.22f, 0.36f}, {0.50f, 0.65f, 0.80f});
        Color c = mix({0.55f, 0.72f, 0.95f}, {0.05f, 0.25f, 0.70f}, Mathf::clamp01(d.y));
        Vector3 p = Vector3{d.x, 0, d.z} / std::max(d.y + 0.15f, 0.05f);
        float clouds = smooth(0.45f, 0.70f, noise::fbm(p * 0.9f, 55));
        return mix(c, {0.97f, 0.97f, 1.0f}, clouds * smooth(0.0f, 0.15f, d.y));
    });
    // 6: a purple and teal nebula in deep space.
    s.push_back([](Vector3 d) {
        float n1 = noise::fbm(d * 2.5f, 66), n2 = noise::fbm(d * 3.5f + Vector3{5, 1, 2}, 67);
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
        float curtain = noise::fbm(Vector3{az * 4.0f, d.y * 2, 0}, 99, 3);
        c = c + Color{0.1f, 0.9f, 0.45f, 0} * (band * curtain * 1.4f);
        float st = stars(d, 9, 0.03f);
        return c + Color{st, st, st, 0};
    });
    // 10: a dark storm with a lightning glow.
    s.push_back([](Vector3 d) {
        if (d.y < 0) return groundColor(d, {0.05f, 0.06f, 0.05f}, {0.15f, 0.17f, 0.16f});
        float n = noise::fbm(d * 3.0f, 1010);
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

// ---- Tileable surfaces ---------------------------------------------------------------------

/// Distances to the nearest and second-nearest jittered cell points (in cell units) of a
/// tileable cellular pattern with `cells` cells across, plus the nearest cell's hash.
struct Cellular {
    float f1, f2, id;
};
Cellular cellular(float u, float v, int cells, std::uint32_t seed) {
    const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    Cellular r{1e9f, 1e9f, 0};
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            const int gx = cx + i, gy = cy + j;
            const int wx = ((gx % cells) + cells) % cells, wy = ((gy % cells) + cells) % cells;
            const float px = static_cast<float>(gx) + 0.15f + 0.7f * noise::hash(wx, wy, 1, seed);
            const float py = static_cast<float>(gy) + 0.15f + 0.7f * noise::hash(wx, wy, 2, seed);
            const float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
            if (d < r.f1) {
                r.f2 = r.f1;
                r.f1 = d;
                r.id = noise::hash(wx, wy, 3, seed);
            } else if (d < r.f2) {
                r.f2 = d;
            }
        }
    return r;
}

float unit(int x, int n) {
    return (static_cast<float>(x) + 0.5f) / static_cast<float>(n);
}

void writeSurfaces(const std::string& dir) {
    const int n = 256;
    // Rock: grey-brown, cratered.
    writeImage(dir + "/rock.png", n, n, [&](int x, int y) {
        float a = noise::tiled(x, y, n, n, 4, 1), b = noise::tiled(x, y, n, n, 12, 2);
        float crater = smooth(0.62f, 0.7f, noise::tiled(x, y, n, n, 6, 3, 3));
        Color c = mix({0.32f, 0.29f, 0.26f}, {0.62f, 0.58f, 0.52f}, a);
        return c * (0.75f + 0.35f * b) * (1.0f - 0.35f * crater);
    });
    // Hull metal: panels with seams and rivets.
    writeImage(dir + "/hull.png", n, n, [&](int x, int y) {
        const bool seam = x % 64 < 2 || y % 64 < 2;
        const bool rivet = (x % 64 - 6) * (x % 64 - 6) + (y % 64 - 6) * (y % 64 - 6) < 5;
        float grime = noise::tiled(x, y, n, n, 8, 5);
        Color c = mix({0.62f, 0.64f, 0.70f}, {0.88f, 0.90f, 0.93f}, grime);
        if (seam) c = c * 0.45f;
        if (rivet) c = c * 1.2f;
        return c;
    });
    // Grass: patches of lighter and darker green, fine blades and a few small flowers.
    writeImage(dir + "/grass.png", n, n, [&](int x, int y) {
        float patch = noise::tiled(x, y, n, n, 4, 7), blade = noise::tiled(x, y, n, n, 32, 8, 2);
        float grain = noise::hash(x, y, 0, 13);
        Color c = mix({0.13f, 0.27f, 0.08f}, {0.30f, 0.46f, 0.15f}, smooth(0.3f, 0.7f, patch));
        c = c * (0.7f + 0.45f * blade) * (0.85f + 0.25f * grain);
        const Cellular f = cellular(unit(x, n), unit(y, n), 12, 14);
        if (f.id > 0.94f && f.f1 < 0.07f)
            c = f.id > 0.97f ? Color{0.85f, 0.8f, 0.4f} : Color{0.8f, 0.8f, 0.85f};
        return c;
    });
    // Lava: bright molten rock with darker crust plates drifting on it; the glow is hottest in the
    // gaps between the plates.
    writeImage(dir + "/lava.png", n, n, [&](int x, int y) {
        const float u = unit(x, n), v = unit(y, n);
        // A tileable warp keeps the plate edges from looking like a grid.
        const float wu = u + 0.06f * (noise::tiled(x, y, n, n, 3, 21) - 0.5f);
        const float wv = v + 0.06f * (noise::tiled(x, y, n, n, 3, 22) - 0.5f);
        const Cellular f = cellular(wu - std::floor(wu), wv - std::floor(wv), 6, 23);
        const float gap = f.f2 - f.f1;
        const float heat = noise::tiled(x, y, n, n, 4, 24);
        Color molten = mix({1.0f, 0.36f, 0.02f}, {1.0f, 0.9f, 0.4f}, smooth(0.3f, 0.7f, heat));
        // Plates cool towards their middles; fine glowing cracks run through them.
        const float crust = smooth(0.03f, 0.22f, gap) * (0.7f + 0.3f * f.id);
        const float vein = 1.0f - std::abs(noise::tiled(x, y, n, n, 8, 26, 3) - 0.5f) * 14.0f;
        Color plate = mix({0.34f, 0.07f, 0.02f}, {0.13f, 0.03f, 0.02f}, noise::tiled(x, y, n, n, 16, 25, 3));
        plate = mix(plate, {0.95f, 0.3f, 0.03f}, Mathf::clamp01(vein) * 0.7f);
        return mix(molten, plate, crust);
    });
    // Flagstones: irregular stones in dark mortar.
    writeImage(dir + "/stone.png", n, n, [&](int x, int y) {
        const Cellular f = cellular(unit(x, n), unit(y, n), 5, 11);
        const float a = noise::tiled(x, y, n, n, 10, 12);
        Color c = mix({0.46f, 0.44f, 0.41f}, {0.70f, 0.67f, 0.62f}, a) * (0.8f + 0.35f * f.id);
        const float edge = smooth(0.03f, 0.09f, f.f2 - f.f1);
        return mix({0.16f, 0.15f, 0.14f}, c, edge);
    });
    // Fire for explosions: hot yellow cores in orange and red, mostly opaque.
    writeImage(dir + "/fire.png", n, n, [&](int x, int y) {
        const float t = noise::tiled(x, y, n, n, 6, 31);
        Color c = mix({0.75f, 0.12f, 0.02f}, {1.0f, 0.65f, 0.1f}, smooth(0.3f, 0.55f, t));
        c = mix(c, {1.0f, 0.97f, 0.75f}, smooth(0.55f, 0.8f, t));
        c.a = 0.55f + 0.45f * smooth(0.25f, 0.6f, t);
        return c;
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

const char* Usage = "usage: texture_generator [FOLDER [FACE_SIZE]]\n"
                    "  Writes the sky cube maps and surface textures into FOLDER (default assets/textures),\n"
                    "  each sky face FACE_SIZE pixels square (default 256, at most 4096).\n"
                    "  -h, --help  this text\n";

} // namespace

int main(int argc, char** argv) {
    const engine::ToolArguments args(argc, argv, Usage, 2, std::cout, std::cerr);
    if (args.done()) return args.exitCode();
    try {
        const std::string dir = args.positional(0, "assets/textures");
        const int faceSize =
            static_cast<int>(engine::parseInteger(args.positional(1, "256"), "FACE_SIZE", 1, 4096));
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
    } catch (const std::exception& e) {
        std::cerr << "texture_generator: " << e.what() << "\n";
        return 1;
    }
}
