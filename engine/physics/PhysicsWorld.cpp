/*
 * Keeps a Bullet world in step with the scene's colliders and rigid bodies, steps it and answers
 * queries. refresh builds the library objects of one scene object, after removeObjectsOf has taken
 * the old ones out. fixedStep pushes transforms in, steps, writes the resulting poses back and
 * then reports new trigger overlaps, so hooks see the updated scene. raycast syncs by itself,
 * while shapeCast and overlaps use the poses of the last sync, so callers run syncTransforms first
 * if something has moved.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/SystemRegistry.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

static const bool registered = SystemRegistry::instance().add(
    "physics", 100, [](Engine& e) { return std::make_unique<PhysicsWorld>(e); });

namespace {

// Used as both group and mask, so Bullet's own filter passes each pair and layers are judged in
// LayerDispatcher and the query callbacks.
constexpr int AllGroups = btBroadphaseProxy::AllFilter;

/// The component a library object stands for: a standalone collider or a rigid body.
Component* ownerOf(const btCollisionObject* o) {
    // refresh stores a Component* here, and a void* has to be cast back to the type it was made
    // from. Shapes store a Collider* instead.
    return static_cast<Component*>(o->getUserPointer());
}

/// The collider of a library object; `child` picks the part of a body's compound shape.
Collider* colliderOf(const btCollisionObject* o, int child) {
    const btCollisionShape* s = o->getCollisionShape();
    if (s->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(s);
        const int n = compound->getNumChildShapes();
        if (n == 0) return nullptr;
        // Results without a usable child index fall back to the first part.
        const int i = child >= 0 && child < n ? child : 0;
        return static_cast<Collider*>(compound->getChildShape(i)->getUserPointer());
    }
    return static_cast<Collider*>(s->getUserPointer());
}

bool isTriggerObject(const btCollisionObject* o) {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Layers outside 0 to 31 are in no mask, which also keeps the shift valid. The default ray mask
// ~(1 << 2) has bit 2 clear, so layer 2 is skipped.
bool inMask(int layerMask, int layer) {
    return layer >= 0 && layer < Physics::LayerCount &&
           ((static_cast<std::uint32_t>(layerMask) >> layer) & 1u);
}

/// Colliders of one object never touch each other, and the layer matrix decides the rest.
bool ownersMayTouch(const btCollisionObject* a, const btCollisionObject* b) {
    const Component* oa = ownerOf(a);
    const Component* ob = ownerOf(b);
    if (!oa || !ob) return false;
    // Otherwise a trigger beside a rigid body would report its own object.
    if (&oa->sceneObject() == &ob->sceneObject()) return false;
    return Physics::layersCollide(oa->sceneObject().layer, ob->sceneObject().layer);
}

class LayerDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    // Decides whether a pair reaches contact generation. Contacts already cached for a pair are
    // not removed by a refusal here, so layer changes also clean the pair cache.
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return btCollisionDispatcher::needsCollision(a, b) && ownersMayTouch(a, b);
    }
};

bool triggerAware(QueryTriggerInteraction q) {
    switch (q) {
    case QueryTriggerInteraction::Ignore:
        return false;
    case QueryTriggerInteraction::Collide:
        return true;
    default:
        return Physics::queriesHitTriggers;
    }
}

// Shapes are built from scale magnitudes, so flipping the sign of an axis does not cause a
// rebuild.
Vector3 absolute(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

void fillHit(RaycastHit& hit, Collider* c, const btVector3& point, const btVector3& normal, float distance) {
    hit.collider = Handle<Collider>(c);
    hit.rigidBody = Handle<RigidBody>(c->attachedRigidBody());
    hit.point = fromBt(point);
    hit.normal = fromBt(normal).normalized();
    hit.distance = distance;
}

} // namespace

// The lists hold plain pointers to components, which own the library objects. An entry must leave
// its list and the Bullet world before those objects are freed.
struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    LayerDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    /// Standalone colliders and bodies in the world, in the order they joined.
    std::vector<Collider*> colliders;
    std::vector<RigidBody*> bodies;
    struct Pair {
        Handle<Collider> a, b;
    };
    /// Trigger pairs overlapping after the last step, by collider ids.
    std::map<std::pair<std::uint64_t, std::uint64_t>, Pair> overlapping;
    // Starts at the current version, since a new world has no contacts from before earlier matrix
    // edits.
    std::uint32_t matrixVersion = Physics::layerMatrixVersion();
};

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
    impl_->world.setGravity(toBt(gravity_));
    // Colliders attached before the world existed join it now.
    for (auto& object : engine.scene().objects())
        refresh(*object);
}

PhysicsWorld::~PhysicsWorld() {
    // Walks copies, because removeObjectsOf erases from these lists. An object listed twice is
    // simply found empty the second time.
    for (auto* c : std::vector<Collider*>(impl_->colliders))
        removeObjectsOf(c->sceneObject());
    for (auto* b : std::vector<RigidBody*>(impl_->bodies))
        removeObjectsOf(b->sceneObject());
}

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() const {
    return impl_->world;
}

// Bodies opt out of world gravity in refresh, so they receive the new value at the next
// syncToLibrary.
void PhysicsWorld::setGravity(Vector3 g) {
    gravity_ = g;
    impl_->world.setGravity(toBt(g));
}

void PhysicsWorld::removeObjectsOf(SceneObject& object) {
    auto& world = impl_->world;
    // Velocities are saved to the component first, so a rebuild after a scale or shape change does
    // not stop a moving body. The body then leaves the world and is freed before the compound
    // shape it points to.
    std::erase_if(impl_->bodies, [&](RigidBody* b) {
        if (&b->sceneObject() != &object) return false;
        b->velocity_ = fromBt(b->body_->getLinearVelocity());
        b->angularVelocity_ = fromBt(b->body_->getAngularVelocity());
        world.removeRigidBody(b->body_.get());
        b->body_.reset();
        b->shape_.reset();
        return true;
    });
    std::erase_if(impl_->colliders, [&](Collider* c) {
        if (&c->sceneObject() != &object) return false;
        world.removeCollisionObject(c->object_.get());
        c->object_.reset();
        return true;
    });
}

void PhysicsWorld::refresh(SceneObject& object) {
    removeObjectsOf(object);
    // Shapes are dropped only now, when no library object uses them any more.
    for (auto* c : object.getComponents<Collider>())
        c->shape_.reset();
    // Dead or inactive objects end here with nothing in the world.
    if (!object.alive() || !object.activeInHierarchy()) return;

    RigidBody* body = nullptr;
    for (auto* b : object.getComponents<RigidBody>())
        if (b->participating_) {
            body = b;
            break;
        }
    Transform& t = object.transform();
    const Vector3 scale = absolute(t.lossyScale());
    const btTransform pose = toBt(t.position(), t.rotation());
    auto& world = impl_->world;

    std::vector<Collider*> parts;
    for (auto* c : object.getComponents<Collider>()) {
        if (!c->participating_) continue;
        c->shape_ = c->makeShape(scale);
        // Stored as a Collider*, the type colliderOf casts back to. This is how a hit on one part
        // of a compound finds its collider.
        c->shape_->setUserPointer(c);
        c->builtScale_ = scale;
        c->builtLayer_ = object.layer;
        // Solid colliders become parts of the body's shape. Triggers and movers keep their own
        // object, which syncToLibrary moves with the transform.
        if (body && !c->isTrigger_ && !c->alwaysStandalone()) {
            parts.push_back(c);
            continue;
        }
        c->object_ = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *c->object_;
        o.setCollisionShape(c->shape_.get());
        o.setUserPointer(static_cast<Component*>(c));
        int flags =
            c->isMover() ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (c->isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setCollisionFlags(flags);
        o.setWorldTransform(
            toBt(t.transformPoint(c->center_), c->isMover() ? Quaternion::identity() : t.rotation()));
        // Bullet skips pairs in which both objects sleep, so staying awake lets a trigger notice
        // another standalone collider.
        o.setActivationState(DISABLE_DEACTIVATION);
        world.addCollisionObject(&o, AllGroups, AllGroups);
        impl_->colliders.push_back(c);
    }
    if (!body) return;

    body->shape_ = std::make_unique<btCompoundShape>();
    btCompoundShape& compound = *body->shape_;
    // The body's pose carries no scale, so the offset is scaled here: scale (2, 1, 1) and centre
    // (0.5, 0, 0) put the part at (1, 0, 0).
    for (auto* c : parts)
        compound.addChildShape(
            btTransform(btQuaternion::getIdentity(), toBt(Vector3::scale(scale, c->center_))),
            c->shape_.get());
    if (parts.empty()) {
        // A body without colliders still moves; an empty part gives it bounds but no contacts.
        static btEmptyShape empty;
        // The empty shape is shared and has no user pointer, so colliderOf gives nullptr for it
        // and callers skip such results.
        compound.addChildShape(btTransform::getIdentity(), &empty);
    }
    // Bullet treats zero mass as immovable by forces, which kinematic bodies require.
    const float mass = body->isKinematic_ ? 0.0f : body->mass_;
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f) {
        if (parts.size() == 1) {
            // Exact inertia of the one shape, moved to the body's origin (parallel axes).
            parts[0]->shape_->calculateLocalInertia(mass, inertia);
            const btVector3 d = compound.getChildTransform(0).getOrigin();
            // Each axis gains mass times the squared distance from it: mass 2 at offset (0, 1, 0)
            // adds (2, 0, 2).
            inertia += mass * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                                        d.x() * d.x() + d.y() * d.y());
        } else if (parts.empty()) {
            // 2/5 of mass times radius squared is 0.4 * 0.25 = 0.1 times the mass. With zero
            // inertia, Bullet would let no torque turn the body.
            inertia = btVector3(1, 1, 1) * (0.1f * mass); // a solid ball of radius 0.5
        } else {
            // Bullet approximates a compound by its bounding box, which is why a single part is
            // handled separately above.
            compound.calculateLocalInertia(mass, inertia);
        }
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &compound, inertia);
    body->body_ = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *body->body_;
    rb.setUserPointer(static_cast<Component*>(body));
    rb.setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the change since this pose. Left at the
    // origin, it would make the first step look like a huge jump.
    rb.setInterpolationWorldTransform(pose);
    if (body->isKinematic_)
        rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb.setActivationState(DISABLE_DEACTIVATION);
    // Without this flag the world would overwrite the body's own gravity when the body is added or
    // world gravity is set.
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (!body->isKinematic_) {
        rb.setLinearVelocity(toBt(body->velocity_));
        rb.setAngularVelocity(toBt(body->angularVelocity_));
    }
    if (body->freezeRotation_) rb.setAngularFactor(0.0f);
    world.addRigidBody(&rb, AllGroups, AllGroups);
    rb.setGravity(toBt(body->useGravity_ ? gravity_ : Vector3::zero()));
    body->builtScale_ = scale;
    body->builtLayer_ = object.layer;
    // Remembered so that syncToLibrary can tell a move made by code from the result of the last
    // step.
    body->writtenPosition_ = t.position();
    body->writtenRotation_ = t.rotation();
    impl_->bodies.push_back(body);
}

// Frees cached contacts of pairs the matrix now forbids. The dispatcher only stops updating such
// pairs, so their old contacts would go on being solved.
void PhysicsWorld::dropForbiddenContacts() {
    btOverlappingPairCache* cache = impl_->broadphase.getOverlappingPairCache();
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        auto* a = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        if (pairs[i].m_algorithm && !ownersMayTouch(a, b))
            cache->cleanOverlappingPair(pairs[i], &impl_->dispatcher);
    }
}

void PhysicsWorld::syncToLibrary() {
    if (impl_->matrixVersion != Physics::layerMatrixVersion()) {
        impl_->matrixVersion = Physics::layerMatrixVersion();
        dropForbiddenContacts();
    }
    btOverlappingPairCache* cache = impl_->broadphase.getOverlappingPairCache();
    // Objects whose scale changed get new shapes; that changes the lists, so it waits.
    std::vector<Handle<SceneObject>> rebuild;
    // Drops the cached contacts of an object that changed layer, so its pairs are judged afresh;
    // the overlapping pairs themselves stay in the cache.
    auto layerCheck = [&](btCollisionObject& o, int& builtLayer, int layer) {
        if (builtLayer == layer) return;
        builtLayer = layer;
        cache->cleanProxyFromPairs(o.getBroadphaseHandle(), &impl_->dispatcher);
    };
    // First pass: standalone colliders take the pose of their transform. Movers stay upright
    // whatever the object's rotation is.
    for (Collider* c : impl_->colliders) {
        Transform& t = c->transform();
        if (absolute(t.lossyScale()) != c->builtScale_) {
            rebuild.emplace_back(&c->sceneObject());
            continue;
        }
        layerCheck(*c->object_, c->builtLayer_, c->sceneObject().layer);
        c->object_->setWorldTransform(
            toBt(t.transformPoint(c->center_), c->isMover() ? Quaternion::identity() : t.rotation()));
    }
    for (RigidBody* b : impl_->bodies) {
        Transform& t = b->transform();
        if (absolute(t.lossyScale()) != b->builtScale_) {
            rebuild.emplace_back(&b->sceneObject());
            continue;
        }
        btRigidBody& rb = *b->body_;
        layerCheck(rb, b->builtLayer_, b->sceneObject().layer);
        // Set at each sync, so changes to gravity or to a body's use of it need no rebuild.
        rb.setGravity(toBt(b->useGravity_ ? gravity_ : Vector3::zero()));
        const Vector3 p = t.position();
        const Quaternion q = t.rotation();
        if (b->isKinematic_) {
            // Only the world pose is set. The interpolation pose keeps the previous value, and the
            // difference gives the velocity with which a kinematic body pushes others.
            rb.setWorldTransform(toBt(p, q));
        } else if (p != b->writtenPosition_ || q != b->writtenRotation_) {
            // Code moved the object since the last step: the body jumps there.
            rb.setWorldTransform(toBt(p, q));
            // Both poses are set for a jump, and the velocities are kept.
            rb.setInterpolationWorldTransform(toBt(p, q));
            b->writtenPosition_ = p;
            b->writtenRotation_ = q;
        }
    }
    for (auto& h : rebuild)
        if (SceneObject* o = h.get()) refresh(*o);
}

void PhysicsWorld::syncTransforms() {
    syncToLibrary();
    // Setting a pose does not move an object's broadphase box, and queries would search the old
    // boxes. A simulation step updates them itself.
    impl_->world.updateAabbs();
}

void PhysicsWorld::writeBack() {
    for (RigidBody* b : impl_->bodies) {
        // For kinematic bodies the transform is the source, so nothing is copied back.
        if (b->isKinematic_) continue;
        const btTransform& x = b->body_->getWorldTransform();
        Transform& t = b->transform();
        t.setPositionAndRotation(fromBt(x.getOrigin()), fromBt(x.getRotation()));
        // Reads the pose back from the transform instead of keeping Bullet's numbers. Conversion
        // may round them, and the exact comparison in syncToLibrary would then take the difference
        // for a move.
        b->writtenPosition_ = t.position();
        b->writtenRotation_ = t.rotation();
    }
}

void PhysicsWorld::fixedStep(float dt) {
    syncToLibrary();
    for (RigidBody* b : impl_->bodies) {
        // Damping d of the library scales velocity by (1 - d)^dt; this d makes that 1 / (1 + drag dt).
        auto damping = [dt](float drag) {
            // With drag 1 and dt = 0.02, d = 1 - 1.02^-50, about 0.63, and one step scales
            // velocity by 1 / 1.02, about 0.98. dt must be above zero.
            return drag <= 0.0f ? 0.0f : 1.0f - std::pow(1.0f + drag * dt, -1.0f / dt);
        };
        b->body_->setDamping(damping(b->drag_), damping(b->angularDrag_));
    }
    // Zero substeps means one step of exactly dt, so writeBack reads the pose at its end.
    impl_->world.stepSimulation(dt, 0);
    writeBack();
    dispatchTriggerContacts();
}

// Compares the trigger pairs touching after this step with those of the previous one and reports
// just the new ones. Leaving an overlap calls no hook.
void PhysicsWorld::dispatchTriggerContacts() {
    std::map<std::pair<std::uint64_t, std::uint64_t>, Impl::Pair> now;
    btDispatcher& d = impl_->dispatcher;
    for (int i = 0; i < d.getNumManifolds(); ++i) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        if (!isTriggerObject(m->getBody0()) && !isTriggerObject(m->getBody1())) continue;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            // Bullet also keeps points for shapes that are near but still apart; those have a
            // positive distance.
            if (p.getDistance() > 0.0f) continue;
            Collider* a = colliderOf(m->getBody0(), p.m_index0);
            Collider* b = colliderOf(m->getBody1(), p.m_index1);
            if (!a || !b) continue;
            // Ordering by id gives a pair one key whichever way Bullet lists it, and emplace
            // ignores its further contact points. A rebuilt collider keeps its id, so an ongoing
            // overlap does not begin again.
            if (a->id_ > b->id_) std::swap(a, b);
            now.emplace(std::make_pair(a->id_, b->id_), Impl::Pair{Handle<Collider>(a), Handle<Collider>(b)});
        }
    }
    std::vector<Impl::Pair> begun;
    for (auto& [key, pair] : now)
        if (!impl_->overlapping.contains(key)) begun.push_back(pair);
    // Stored before any hook runs; the loop below uses its own copies of the handles.
    impl_->overlapping = std::move(now);

    auto notify = [this](const Handle<Collider>& self, const Handle<Collider>& other) {
        if (!self || !other) return;
        // Collected first because a hook may add or remove components while the list is being
        // walked.
        std::vector<Handle<Behaviour>> targets;
        for (auto& c : self->sceneObject().components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get());
                b && b->alive() && (b->hookMask() & HookTriggerContact))
                targets.emplace_back(b);
        for (auto& h : targets) {
            Behaviour* b = h.get();
            Collider* o = other.get();
            // Checked again for each target, since an earlier hook may have destroyed or disabled
            // it.
            if (!b || !o || !b->isActiveAndEnabled()) continue;
            engine_.guarded(*b, "onTriggerContact", [&] { b->onTriggerContact(*o); });
        }
    };
    // Both sides are told, so the solid collider's object hears of the trigger too.
    for (auto& pair : begun) {
        notify(pair.a, pair.b);
        notify(pair.b, pair.a);
    }
}

namespace {

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to, int mask_, bool triggers_,
               const btCollisionObject* ignore_)
        : ClosestRayResultCallback(from, to), mask(mask_), triggers(triggers_), ignore(ignore_) {}
    // Replaces Bullet's group test: the layer must be in the query's mask, and triggers count only
    // if asked for.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Component* owner = ownerOf(o);
        if (o == ignore || !owner || !inMask(mask, owner->sceneObject().layer)) return false;
        return triggers || !isTriggerObject(o);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound, Bullet reports the child's index as the triangle index. Results no
        // nearer than the closest so far are filtered out beforehand, so the last value kept
        // belongs to the final hit.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    int mask;
    bool triggers;
    const btCollisionObject* ignore;
    int child = -1;
};

// Unlike a ray, a sweep is filtered by the layer matrix for the moving shape's layer, and triggers
// do not stop it.
struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
    ClosestSweep(const btVector3& from, const btVector3& to, int layer_, const btCollisionObject* ignore_)
        : ClosestConvexResultCallback(from, to), layer(layer_), ignore(ignore_) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Component* owner = ownerOf(o);
        if (o == ignore || !owner || isTriggerObject(o)) return false;
        return Physics::layersCollide(layer, owner->sceneObject().layer);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    int layer;
    const btCollisionObject* ignore;
    int child = -1;
};

struct Contacts : btCollisionWorld::ContactResultCallback {
    Contacts(const btCollisionObject* self_, int layer_, const btCollisionObject* ignore_)
        : self(self_), layer(layer_), ignore(ignore_) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Component* owner = ownerOf(o);
        if (o == ignore || o == self || !owner || isTriggerObject(o)) return false;
        return Physics::layersCollide(layer, owner->sceneObject().layer);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Touching or merely near shapes are not penetrating. The returned value carries no
        // meaning here.
        if (cp.getDistance() >= 0.0f) return 0;
        // Bullet may put the probe on either side of a pair, so the other object, its child index
        // and the normal's sign depend on which side it took.
        const bool selfIsA = w0->getCollisionObject() == self;
        const btCollisionObject* other = selfIsA ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = colliderOf(other, selfIsA ? index1 : index0);
        if (!c) return 0;
        // The normal points from the other shape toward this one when this one is A.
        const Vector3 n = fromBt(selfIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
        const float depth = -cp.getDistance();
        // One entry per collider, holding its deepest point: contacts 0.01, 0.03 and 0.02 deep
        // leave just the 0.03 one.
        auto it = std::find_if(found.begin(), found.end(), [&](auto& p) { return p.collider == c; });
        if (it == found.end()) {
            found.push_back({c, n, depth});
        } else if (depth > it->depth) {
            *it = {c, n, depth};
        }
        return 0;
    }
    const btCollisionObject* self;
    int layer;
    const btCollisionObject* ignore;
    std::vector<PhysicsWorld::Penetration> found;
};

} // namespace

bool PhysicsWorld::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers, const btCollisionObject* ignore) {
    // Written as a negation so that a NaN distance is refused as well.
    if (impl_->world.getNumCollisionObjects() == 0 || !(maxDistance > 0.0f)) return false;
    syncTransforms();
    // An unbounded ray only needs to reach past the bounds of everything in the world; a
    // shorter segment keeps the hit distance precise.
    btVector3 lo, hi;
    impl_->broadphase.getBroadphaseAabb(lo, hi);
    float reach = 0.0f;
    // The bits of i pick the low or high bound per axis: i = 5 takes high x, low y and high z. No
    // point of the box lies farther from the origin than its farthest corner.
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner{(i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(), (i & 4) ? hi.z() : lo.z()};
        reach = std::max(reach, Vector3::distance(ray.origin, corner));
    }
    // With bounds of -10 to 10 on each axis and the ray starting at 0, reach is about 17.3, so an
    // infinite ray is cut to about 18.3. The extra unit keeps the farthest corner inside the
    // segment.
    const float length = std::min(maxDistance, reach + 1.0f);
    const Vector3 dir = ray.direction.normalized();
    const btVector3 from = toBt(ray.origin), to = toBt(ray.origin + dir * length);
    ClosestRay cb(from, to, layerMask, triggerAware(triggers), ignore);
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    Collider* c = colliderOf(cb.m_collisionObject, cb.child);
    if (!c) return false;
    // The direction has unit length, so the hit fraction times the segment length is the distance.
    // hit is written only on success.
    fillHit(hit, c, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * length);
    return true;
}

bool PhysicsWorld::linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask,
                            QueryTriggerInteraction triggers, const btCollisionObject* ignore) {
    const float length = Vector3::distance(start, end);
    if (length <= 0.0f) return false;
    // The difference need not have unit length, as raycast normalises it; length ends the ray at
    // the end point.
    return raycast(Ray(start, end - start), hit, length, layerMask, triggers, ignore);
}

// Sweeps the shape without turning it. hit.distance is how far the shape travels before it
// touches, not the distance from its centre to the contact point.
bool PhysicsWorld::shapeCast(const btConvexShape& shape, Vector3 from, Vector3 to, Quaternion rotation,
                             int layer, const btCollisionObject* ignore, RaycastHit& hit) const {
    const float length = Vector3::distance(from, to);
    if (length <= 0.0f) return false;
    const btTransform a = toBt(from, rotation), b = toBt(to, rotation);
    ClosestSweep cb(a.getOrigin(), b.getOrigin(), layer, ignore);
    impl_->world.convexSweepTest(&shape, a, b, cb);
    if (!cb.hasHit()) return false;
    Collider* c = colliderOf(cb.m_hitCollisionObject, cb.child);
    if (!c) return false;
    fillHit(hit, c, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * length);
    return true;
}

// Places a temporary object at the pose without adding it to the world, and returns one entry per
// solid collider it penetrates. Each entry's normal points from that collider toward the shape,
// the direction that separates them.
std::vector<PhysicsWorld::Penetration> PhysicsWorld::overlaps(btConvexShape& shape, Vector3 position,
                                                              Quaternion rotation, int layer,
                                                              const btCollisionObject* ignore) const {
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(toBt(position, rotation));
    Contacts cb(&probe, layer, ignore);
    impl_->world.contactTest(&probe, cb);
    return cb.found;
}

} // namespace engine
