#include "tools/meshes/ShowcaseMeshes.h"

#include "engine/render/ProceduralMesh.h"
#include "tools/meshes/MeshBuilder.h"

#include <cmath>
#include <map>
#include <string>

using namespace engine;

namespace meshgen {

namespace {
constexpr float Pi = 3.14159265358979f;

Matrix4x4 place(Vector3 position, Vector3 scale, Quaternion rotation = Quaternion::identity()) {
    return Matrix4x4::trs(position, rotation, scale);
}

/// A wing (or fin) from a root edge to a tip edge: each edge is its front and back point, and
/// the wing is `rootThickness` / `tipThickness` thick across `across`.
void wing(MeshBuilder& b, Vector3 rootFront, Vector3 rootBack, Vector3 tipFront, Vector3 tipBack,
          float rootThickness, float tipThickness, Vector3 across, Color c) {
    const Vector3 r = across * (rootThickness * 0.5f), t = across * (tipThickness * 0.5f);
    // Bits: x = tip, y = upper side, z = back edge.
    b.hexahedron({rootFront - r, tipFront - t, rootFront + r, tipFront + t, rootBack - r, tipBack - t,
                  rootBack + r, tipBack + t},
                 c);
}

const Color Gunmetal{0.36f, 0.37f, 0.42f}, EnemyRed{0.78f, 0.13f, 0.1f}, Dark{0.13f, 0.13f, 0.15f},
    Glass{0.08f, 0.2f, 0.38f}, White{0.88f, 0.9f, 0.93f}, Blue{0.15f, 0.35f, 0.85f};

/// Enemy fighter, nose towards -z: a grey fuselage with a red nose, swept red wings with
/// cannons at the tips, a tail fin, a canopy and two engines at the back.
std::shared_ptr<Mesh> enemyFighter() {
    MeshBuilder b;
    b.loft({{-1.75f, 0.04f, 0.03f, 0, -0.04f}, {-1.1f, 0.3f, 0.22f}}, 8, EnemyRed);
    b.loft({{-1.1f, 0.3f, 0.22f}, {0.0f, 0.46f, 0.32f}, {0.9f, 0.42f, 0.3f}, {1.4f, 0.3f, 0.22f}}, 8,
           Gunmetal);
    for (float side : {-1.0f, 1.0f}) {
        wing(b, {0.35f * side, -0.05f, -0.35f}, {0.35f * side, -0.05f, 0.95f}, {1.65f * side, -0.2f, 0.45f},
             {1.65f * side, -0.2f, 1.0f}, 0.1f, 0.04f, Vector3::up(), EnemyRed);
        b.loft({{-0.5f, 0.05f, 0.05f, 1.65f * side, -0.2f},
                {-0.35f, 0.07f, 0.07f, 1.65f * side, -0.2f},
                {1.05f, 0.07f, 0.07f, 1.65f * side, -0.2f}},
               6, Dark);
        b.loft({{0.55f, 0.15f, 0.15f, 0.34f * side, 0.0f},
                {1.45f, 0.19f, 0.19f, 0.34f * side, 0.0f},
                {1.6f, 0.16f, 0.16f, 0.34f * side, 0.0f}},
               10, Dark);
    }
    wing(b, {0, 0.25f, 0.55f}, {0, 0.25f, 1.35f}, {0, 0.8f, 1.1f}, {0, 0.8f, 1.45f}, 0.08f, 0.04f,
         Vector3::right(), EnemyRed);
    b.add(*ProceduralMesh::sphere(0.5f, 16, 10), place({0, 0.26f, -0.35f}, {0.46f, 0.36f, 1.0f}), Glass);
    return b.mesh("EnemyFighter");
}

/// Flames out of the enemy's two engines, drawn unlit.
std::shared_ptr<Mesh> enemyFighterGlow() {
    MeshBuilder b;
    for (float side : {-1.0f, 1.0f}) {
        b.loft({{1.55f, 0.15f, 0.15f, 0.34f * side},
                {1.75f, 0.12f, 0.12f, 0.34f * side},
                {2.3f, 0, 0, 0.34f * side}},
               10, {1.0f, 0.55f, 0.15f});
    }
    return b.mesh("EnemyFighterGlow");
}

/// The player's ship, nose towards +z: white with blue wing tips, a delta wing, twin fins, a
/// canopy and one big engine.
std::shared_ptr<Mesh> playerShip() {
    MeshBuilder b;
    b.loft({{1.6f, 0.02f, 0.02f, 0, -0.02f},
            {0.9f, 0.2f, 0.14f},
            {0.0f, 0.32f, 0.2f},
            {-0.8f, 0.3f, 0.18f},
            {-1.1f, 0.24f, 0.16f}},
           8, White);
    b.loft({{-1.05f, 0.2f, 0.2f}, {-1.3f, 0.17f, 0.17f}}, 12, Dark);
    for (float side : {-1.0f, 1.0f}) {
        wing(b, {0.25f * side, -0.03f, 0.45f}, {0.25f * side, -0.03f, -0.95f}, {0.95f * side, -0.05f, -0.45f},
             {0.95f * side, -0.05f, -0.95f}, 0.08f, 0.04f, Vector3::up(), White);
        wing(b, {0.95f * side, -0.05f, -0.45f}, {0.95f * side, -0.05f, -0.95f},
             {1.15f * side, -0.06f, -0.62f}, {1.15f * side, -0.06f, -0.95f}, 0.04f, 0.03f, Vector3::up(),
             Blue);
        wing(b, {0.2f * side, 0.1f, -0.45f}, {0.2f * side, 0.1f, -1.05f}, {0.42f * side, 0.55f, -0.85f},
             {0.42f * side, 0.55f, -1.1f}, 0.05f, 0.03f, Vector3::right(), Blue);
    }
    b.add(*ProceduralMesh::sphere(0.5f, 16, 10), place({0, 0.16f, 0.35f}, {0.34f, 0.26f, 0.9f}), Glass);
    return b.mesh("PlayerShip");
}

/// The flame behind the player's engine, drawn unlit.
std::shared_ptr<Mesh> playerShipGlow() {
    MeshBuilder b;
    b.loft({{-1.28f, 0.16f, 0.16f}, {-1.5f, 0.13f, 0.13f}, {-2.2f, 0, 0}}, 12, {0.45f, 0.8f, 1.0f});
    return b.mesh("PlayerShipGlow");
}

/// A missile along +z: white body, red nose, four tail fins and a nozzle.
std::shared_ptr<Mesh> missile() {
    MeshBuilder b;
    b.loft({{-1.0f, 0.2f, 0.2f}, {0.75f, 0.22f, 0.22f}}, 10, White);
    b.loft({{0.75f, 0.22f, 0.22f}, {1.15f, 0.15f, 0.15f}, {1.4f, 0.0f, 0.0f}}, 10, EnemyRed);
    b.loft({{-1.15f, 0.14f, 0.14f}, {-1.0f, 0.18f, 0.18f}}, 10, Dark);
    for (int i = 0; i < 4; ++i) {
        const Quaternion q = Quaternion::angleAxis(45.0f + 90.0f * static_cast<float>(i), Vector3::forward());
        const Vector3 out = q * Vector3::up(), across = q * Vector3::right();
        wing(b, out * 0.18f + Vector3{0, 0, -0.3f}, out * 0.18f + Vector3{0, 0, -1.0f},
             out * 0.5f + Vector3{0, 0, -0.8f}, out * 0.5f + Vector3{0, 0, -1.05f}, 0.05f, 0.03f, across,
             EnemyRed);
    }
    return b.mesh("Missile");
}

/// The missile's exhaust flame behind it, drawn unlit.
std::shared_ptr<Mesh> missileFlame() {
    MeshBuilder b;
    b.loft({{-1.1f, 0.15f, 0.15f}, {-1.4f, 0.2f, 0.2f}, {-2.6f, 0, 0}}, 10, {1.0f, 0.75f, 0.25f});
    return b.mesh("MissileFlame");
}

/// A patrol drone: a grey saucer with a glass dome and red lights around the rim.
std::shared_ptr<Mesh> drone() {
    MeshBuilder b;
    const Quaternion up = Quaternion::fromToRotation(Vector3::forward(), Vector3::up());
    b.loft({{-0.3f, 0.35f, 0.35f}, {-0.1f, 0.95f, 0.95f}, {0.05f, 1.0f, 1.0f}, {0.2f, 0.55f, 0.55f}}, 16,
           Gunmetal, Matrix4x4::rotate(up));
    b.add(*ProceduralMesh::sphere(0.5f, 16, 10), place({0, 0.25f, 0}, {0.75f, 0.6f, 0.75f}), Glass);
    for (int i = 0; i < 8; ++i) {
        const float a = 2 * Pi * static_cast<float>(i) / 8.0f;
        b.add(*ProceduralMesh::sphere(0.5f, 8, 6),
              place({0.98f * std::cos(a), 0.0f, 0.98f * std::sin(a)}, Vector3::one() * 0.14f),
              {1.0f, 0.2f, 0.15f});
    }
    return b.mesh("Drone");
}

/// A person two units tall from y = -1 (the soles) to 1, facing +z: shoes, jeans, a shirt, bare
/// forearms, a head with hair and eyes, and a small backpack that shows which way is front. Each
/// part that moves on its own is a mesh whose origin is its pivot (see figurePivots).
std::vector<std::shared_ptr<Mesh>> figureParts() {
    const Color skin{0.93f, 0.74f, 0.6f}, shirt{0.85f, 0.36f, 0.14f}, jeans{0.2f, 0.29f, 0.48f},
        shoes{0.25f, 0.16f, 0.1f}, hair{0.3f, 0.18f, 0.08f}, pack{0.25f, 0.45f, 0.25f};
    const std::map<std::string, Vector3> pivots = figurePivots();
    std::vector<std::shared_ptr<Mesh>> parts;
    // Each part is modelled in figure space and moved so that its pivot is its origin.
    auto part = [&](const std::string& name, auto&& build) {
        MeshBuilder b;
        const Vector3 o = pivots.at(name);
        auto box = [&](Vector3 at, Vector3 size, Color c, Quaternion q = Quaternion::identity()) {
            b.box(at - o, size, c, q);
        };
        auto ball = [&](Vector3 at, Vector3 size, Color c) {
            b.add(*ProceduralMesh::sphere(0.5f, 16, 10), place(at - o, size), c);
        };
        auto solid = [&](std::array<Vector3, 8> corners, Color c) {
            for (Vector3& p : corners)
                p = p - o;
            b.hexahedron(corners, c);
        };
        build(box, ball, solid);
        parts.push_back(b.mesh(name));
    };
    part("FigureBody", [&](auto box, auto ball, auto solid) {
        box({0, -0.06f, 0}, {0.4f, 0.16f, 0.22f}, jeans);
        // The torso widens from the waist to the shoulders.
        solid({Vector3{-0.19f, 0.02f, -0.11f},
               {0.19f, 0.02f, -0.11f},
               {-0.25f, 0.54f, -0.13f},
               {0.25f, 0.54f, -0.13f},
               {-0.19f, 0.02f, 0.11f},
               {0.19f, 0.02f, 0.11f},
               {-0.25f, 0.54f, 0.13f},
               {0.25f, 0.54f, 0.13f}},
              shirt);
        box({0, 0.58f, 0}, {0.1f, 0.1f, 0.1f}, skin);
        ball({0, 0.76f, 0}, {0.26f, 0.3f, 0.27f}, skin);
        ball({0, 0.83f, -0.025f}, {0.28f, 0.2f, 0.28f}, hair);
        for (float side : {-1.0f, 1.0f})
            ball({0.055f * side, 0.77f, 0.12f}, {0.04f, 0.045f, 0.03f}, Dark);
        box({0, 0.3f, -0.19f}, {0.32f, 0.38f, 0.12f}, pack);
    });
    for (float side : {-1.0f, 1.0f}) {
        const std::string name = side < 0 ? "Left" : "Right";
        part("Figure" + name + "Arm", [&](auto box, auto ball, auto) {
            box({0.31f * side, 0.36f, 0}, {0.13f, 0.34f, 0.14f}, shirt,
                Quaternion::euler(0, 0, -6.0f * side));
            box({0.33f * side, 0.02f, 0.01f}, {0.1f, 0.36f, 0.11f}, skin,
                Quaternion::euler(0, 0, -4.0f * side));
            ball({0.34f * side, -0.2f, 0.01f}, {0.11f, 0.13f, 0.11f}, skin);
        });
        part("Figure" + name + "Leg", [&](auto box, auto, auto) {
            box({0.11f * side, -0.95f, 0.04f}, {0.16f, 0.1f, 0.3f}, shoes);
            box({0.11f * side, -0.5f, 0}, {0.16f, 0.82f, 0.18f}, jeans);
        });
    }
    return parts;
}

/// A pickup crystal: a hexagonal prism with pointed ends, one unit tall and wide.
std::shared_ptr<Mesh> crystal() {
    MeshBuilder b;
    const Quaternion up = Quaternion::fromToRotation(Vector3::forward(), Vector3::up());
    b.loft({{-0.5f, 0, 0}, {-0.2f, 0.42f, 0.42f}, {0.22f, 0.42f, 0.42f}, {0.5f, 0, 0}}, 6, Color::white(),
           Matrix4x4::rotate(up));
    return b.mesh("Crystal");
}

/// A spinning bar three units long with a hub and a coin at each end.
std::shared_ptr<Mesh> turnstile() {
    MeshBuilder b;
    const Color gold{1.0f, 0.78f, 0.3f}, darkGold{0.7f, 0.48f, 0.12f};
    const Quaternion up = Quaternion::fromToRotation(Vector3::forward(), Vector3::up());
    const Quaternion sideways = Quaternion::fromToRotation(Vector3::forward(), Vector3::right());
    b.box({0, 0, 0}, {2.7f, 0.12f, 0.12f}, darkGold);
    b.loft({{-0.3f, 0.16f, 0.16f}, {0.2f, 0.16f, 0.16f}, {0.28f, 0.1f, 0.1f}}, 12, darkGold,
           Matrix4x4::rotate(up));
    for (float side : {-1.0f, 1.0f})
        b.loft({{-0.04f, 0.26f, 0.26f}, {-0.06f, 0.3f, 0.3f}, {0.06f, 0.3f, 0.3f}, {0.04f, 0.26f, 0.26f}}, 20,
               gold, Matrix4x4::trs({1.5f * side, 0, 0}, sideways, Vector3::one()));
    return b.mesh("Turnstile");
}

/// A flat ring in the xz plane between radius 0.7 and 1, for the shock wave of an explosion.
std::shared_ptr<Mesh> shockwave() {
    MeshBuilder b;
    const int n = 40;
    for (int i = 0; i < n; ++i) {
        const float a0 = 2 * Pi * static_cast<float>(i) / n, a1 = 2 * Pi * static_cast<float>(i + 1) / n;
        auto at = [](float a, float r) { return Vector3{r * std::cos(a), 0, r * std::sin(a)}; };
        b.face({at(a0, 0.7f), at(a1, 0.7f), at(a1, 1.0f), at(a0, 1.0f)}, {0, -1, 0}, Color::white());
    }
    return b.mesh("Shockwave");
}
} // namespace

std::map<std::string, Vector3> figurePivots() {
    return {{"FigureBody", {0, -0.06f, 0}},
            {"FigureLeftArm", {-0.31f, 0.5f, 0}},
            {"FigureRightArm", {0.31f, 0.5f, 0}},
            {"FigureLeftLeg", {-0.11f, -0.1f, 0}},
            {"FigureRightLeg", {0.11f, -0.1f, 0}}};
}

std::vector<std::shared_ptr<Mesh>> showcaseMeshes() {
    std::vector<std::shared_ptr<Mesh>> meshes = {enemyFighter(),   enemyFighterGlow(), playerShip(),
                                                 playerShipGlow(), missile(),          missileFlame(),
                                                 drone()};
    for (auto& part : figureParts())
        meshes.push_back(part);
    for (auto& m : {crystal(), turnstile(), shockwave()})
        meshes.push_back(m);
    return meshes;
}

} // namespace meshgen
