/*
 * Simulates a hanging cloth with Bullet soft bodies and publishes its node positions and
 * triangles. Rebuild turns the settings into a soft body, pins its top row, copies the listed
 * capsules and fills positions_ and triangles_. It runs in onCreated, and later changes to
 * stiffness, damping, mass or the capsule list take effect only after another call. onPhysicsStep
 * moves the pins and capsule copies to their transforms, steps the private world and then
 * refreshes positions_.
 */
#include "engine/physics/Cloth.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletSoftBody/btSoftBodyHelpers.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace engine {

namespace {
const auto reg = ComponentType<Cloth>("Cloth")
                     .field("width", &Cloth::width)
                     .field("height", &Cloth::height)
                     .field("resolutionX", &Cloth::resolutionX)
                     .field("resolutionY", &Cloth::resolutionY)
                     .field("mass", &Cloth::mass)
                     .field("stretchingStiffness", &Cloth::stretchingStiffness)
                     .field("bendingStiffness", &Cloth::bendingStiffness)
                     .field("damping", &Cloth::damping)
                     .field("externalAcceleration", &Cloth::externalAcceleration)
                     .field("capsules", &Cloth::capsules);
}

/// The cloth has a small soft-body world of its own, holding it and kinematic copies of its
/// capsules, so the rigid world's step and layers are left as they are.
struct Cloth::Impl {
    // The world keeps pointers to these four parts, so they are declared before it and destroyed
    // after it.
    btSoftBodyRigidBodyCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btSoftRigidDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btSoftBody* body = nullptr;
    struct Capsule {
        Handle<CapsuleCollider> source;
        // Declared before the body that points to it, so it is freed after that body.
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btRigidBody> rigid;
    };
    std::vector<Capsule> capsules;

    // Empties the world while it still exists, since members are destroyed after this destructor
    // body has run.
    ~Impl() { clear(); }
    void clear() {
        for (auto& c : capsules)
            world.removeRigidBody(c.rigid.get());
        capsules.clear();
        if (body) {
            world.removeSoftBody(body);
            delete body;
            body = nullptr;
        }
    }
};

Cloth::Cloth() : impl_(std::make_unique<Impl>()) {}
// Defined here because deleting impl_ needs the complete Impl type.
Cloth::~Cloth() = default;

void Cloth::onCreated() {
    Rebuild();
}

// Splits the index into column and row, then spreads the columns around x = 0 and the rows
// downward from y = 0. With the default 9 x 9 grid, node 8 is the top right corner at (0.25, 0,
// 0), and node 9 starts the second row at (-0.25, -0.075, 0).
Vector3 Cloth::restPosition(int node) const {
    const int x = node % resolutionX, y = node / resolutionX;
    const float fx = resolutionX > 1 ? static_cast<float>(x) / static_cast<float>(resolutionX - 1) : 0.5f;
    const float fy = resolutionY > 1 ? static_cast<float>(y) / static_cast<float>(resolutionY - 1) : 0.0f;
    return {(fx - 0.5f) * width, -fy * height, 0};
}

void Cloth::Rebuild() {
    // CreatePatch returns no body for fewer than two nodes a side, so the settings themselves are
    // raised; the loops below rely on the same counts.
    resolutionX = std::max(2, resolutionX);
    resolutionY = std::max(2, resolutionY);
    Impl& im = *impl_;
    im.clear();
    // Soft bodies take their gravity from the world info, not from the world's own setting, so
    // both are set.
    im.world.getWorldInfo().m_gravity = toBt(PhysicsWorld::DefaultGravity);
    // Empties the cached shape distances used for contact, which are looked up by shape address
    // and may come from capsules just freed.
    im.world.getWorldInfo().m_sparsesdf.Initialize();
    im.world.setGravity(toBt(PhysicsWorld::DefaultGravity));

    const Transform& t = transform();
    // Same layout as restPosition, with fractions in place of a node index; if the two differed,
    // the first step would jerk the pinned row.
    auto corner = [&](float fx, float fy) {
        return toBt(t.transformPoint({(fx - 0.5f) * width, -fy * height, 0}));
    };
    // Fixed corners 1 and 2 pin the top row's ends; the rest of the top row is pinned below.
    im.body =
        btSoftBodyHelpers::CreatePatch(im.world.getWorldInfo(), corner(0, 0), corner(1, 0), corner(0, 1),
                                       corner(1, 1), resolutionX, resolutionY, 1 + 2, true);
    btSoftBody& b = *im.body;
    b.getCollisionShape()->setMargin(0.01f);
    b.m_materials[0]->m_kLST = std::clamp(stretchingStiffness, 0.0f, 1.0f);
    b.m_materials[0]->m_kAST = std::clamp(bendingStiffness, 0.0f, 1.0f);
    b.generateBendingConstraints(2, b.m_materials[0]);
    b.m_cfg.kDP = std::clamp(damping, 0.0f, 1.0f);
    b.m_cfg.piterations = 6;
    // Replaces the whole mask: contact with rigid bodies through distance fields, and no contact
    // of the cloth with itself.
    b.m_cfg.collisions = btSoftBody::fCollision::SDF_RS;
    b.setTotalMass(mass, false);
    // A cloth at rest must still answer when its pins or its acceleration change.
    b.setActivationState(DISABLE_DEACTIVATION);
    // Zero mass makes a node immovable for the solver. This follows setTotalMass, which spreads
    // the mass over the nodes.
    for (int x = 0; x < resolutionX; ++x)
        b.setMass(x, 0);
    im.world.addSoftBody(im.body);

    for (const auto& handle : capsules) {
        CapsuleCollider* c = handle.get();
        if (!c) continue;
        Impl::Capsule cap;
        cap.source = c;
        // Size and scale are copied here, so later changes to the capsule reach the cloth with the
        // next Rebuild. The pose is set before each step.
        cap.shape = CapsuleCollider::makeCapsule(c->radius(), c->height(), c->direction(),
                                                 c->transform().lossyScale());
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, cap.shape.get());
        cap.rigid = std::make_unique<btRigidBody>(info);
        cap.rigid->setCollisionFlags(cap.rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        cap.rigid->setActivationState(DISABLE_DEACTIVATION);
        im.world.addRigidBody(cap.rigid.get());
        im.capsules.push_back(std::move(cap));
    }

    positions_.assign(static_cast<size_t>(nodeCount()), Vector3{});
    for (int i = 0; i < nodeCount(); ++i)
        positions_[static_cast<size_t>(i)] = fromBt(b.m_nodes[i].m_x);
    triangles_.clear();
    // Faces hold node pointers; subtracting the start of the contiguous node array gives the index
    // into positions_.
    for (int f = 0; f < b.m_faces.size(); ++f)
        for (int k = 0; k < 3; ++k)
            triangles_.push_back(static_cast<std::uint32_t>(b.m_faces[f].m_n[k] - &b.m_nodes[0]));
}

void Cloth::onPhysicsStep() {
    Impl& im = *impl_;
    if (!im.body) return;
    const float dt = engine().time().fixedDeltaTime();
    btSoftBody& b = *im.body;
    // The pinned row moves with the transform: its velocity lets the cloth feel the motion, and
    // it is put exactly in place after the step.
    std::vector<btVector3> pins(static_cast<size_t>(resolutionX));
    for (int x = 0; x < resolutionX; ++x) {
        pins[static_cast<size_t>(x)] = toBt(transform().transformPoint(restPosition(x)));
        // The velocity that covers the remaining way in one step: a pin 0.01 units away with dt =
        // 0.02 gives 0.5 units per second.
        b.m_nodes[x].m_v = (pins[static_cast<size_t>(x)] - b.m_nodes[x].m_x) / dt;
    }
    for (auto& cap : im.capsules) {
        CapsuleCollider* c = cap.source.get();
        if (!c) continue;
        const Transform& ct = c->transform();
        cap.rigid->setWorldTransform(toBt(ct.transformPoint(c->center()), ct.rotation()));
    }
    b.addVelocity(toBt(externalAcceleration * dt));
    // Zero substeps makes Bullet take one step of exactly dt, without splitting or interpolating
    // it.
    im.world.stepSimulation(dt, 0);
    for (int x = 0; x < resolutionX; ++x)
        b.m_nodes[x].m_x = pins[static_cast<size_t>(x)];
    for (int i = 0; i < nodeCount(); ++i)
        positions_[static_cast<size_t>(i)] = fromBt(b.m_nodes[i].m_x);
}

} // namespace engine
