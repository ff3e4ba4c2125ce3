/*
 * Keeps a tree of transforms in which the local values are stored and the world values derived on
 * demand. Setters change a local value and mark the subtree dirty; localToWorldMatrix() later
 * rebuilds the cached matrix and world rotation together, refreshing the parent first. World
 * setters convert through the parent into local values and then take the same path. A dirty node
 * never has a clean descendant, which is what lets marking stop early.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

#include <algorithm>

namespace engine {

const std::string& Transform::name() const {
    return owner_->name;
}

void Transform::markDirty() {
    if (dirty_) return; // descendants are already dirty
    dirty_ = true;
    for (Transform* c : children_)
        c->markDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        Matrix4x4 local = Matrix4x4::trs(localPosition_, localRotation_, localScale_);
        if (parent_) {
            localToWorld_ = parent_->localToWorldMatrix() * local;
            // Normalised so that rounding errors do not build up down a deep chain.
            worldRotation_ = (parent_->rotation() * localRotation_).normalized();
        } else {
            localToWorld_ = local;
            worldRotation_ = localRotation_;
        }
        dirty_ = false;
    }
    return localToWorld_;
}

void Transform::setLocalPosition(Vector3 p) {
    localPosition_ = p;
    dirty_ = true;
    for (Transform* c : children_)
        c->markDirty();
}

void Transform::setLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    dirty_ = true;
    for (Transform* c : children_)
        c->markDirty();
}

void Transform::setLocalScale(Vector3 s) {
    localScale_ = s;
    dirty_ = true;
    for (Transform* c : children_)
        c->markDirty();
}

Vector3 Transform::position() const {
    const Matrix4x4& m = localToWorldMatrix();
    // The first index of m is the column, so m[3] holds the translation.
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

void Transform::setPosition(Vector3 p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    // Called for its side effect: it brings worldRotation_ up to date.
    localToWorldMatrix();
    return worldRotation_;
}

void Transform::setRotation(Quaternion q) {
    // Solves parent * local = q for the local rotation.
    setLocalRotation(parent_ ? Quaternion::inverse(parent_->rotation()) * q : q);
}

void Transform::setPositionAndRotation(Vector3 p, Quaternion q) {
    setPosition(p);
    setRotation(q);
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::translate(Vector3 delta, Space space) {
    // Only rotated, not scaled, so a delta of length 1 moves one world unit whatever the object's
    // scale.
    if (space == Space::Self) delta = rotation() * delta;
    setPosition(position() + delta);
}

void Transform::rotate(Vector3 eulerDeg, Space space) {
    Quaternion e = Quaternion::euler(eulerDeg);
    if (space == Space::Self) {
        setLocalRotation(localRotation_ * e);
    } else {
        setRotation(e * rotation());
    }
}

void Transform::rotate(Vector3 axis, float angleDeg, Space space) {
    if (space == Space::Self) {
        setLocalRotation(localRotation_ * Quaternion::angleAxis(angleDeg, axis));
    } else {
        setRotation(Quaternion::angleAxis(angleDeg, axis) * rotation());
    }
}

void Transform::rotateAround(Vector3 point, Vector3 axis, float angleDeg) {
    Quaternion q = Quaternion::angleAxis(angleDeg, axis);
    // Turns the offset from the pivot: position (3,0,0) turned 180 degrees about the y axis
    // through (1,0,0) lands on (-1,0,0).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 dir = worldPoint - position();
    // Closer than 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (dir.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::lookRotation(dir, worldUp));
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    // Refuses itself and its descendants, since a cycle would make the walks up and down the tree
    // endless.
    if (parent == parent_ || parent == this || (parent && parent->isChildOf(*this))) return;
    // Read before relinking, because world values are computed through the current parent.
    Vector3 p = position();
    Quaternion r = rotation();
    Vector3 s = lossyScale();
    if (parent_) parent_->detachChild(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
        localRotation_ = parent_ ? (Quaternion::inverse(parent_->rotation()) * r).normalized() : r;
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // Divides out the parent's scale: world 6 under a parent of 2 gives local 3. An axis where
        // the parent's scale is 0 takes the world value unchanged.
        localScale_ = {ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y,
                       ps.z != 0 ? s.z / ps.z : s.z};
    }
    dirty_ = true;
    for (Transform* c : children_)
        c->markDirty();
    // Comes last, so that the owner sees the new links and dirty marks.
    owner_->parentChanged();
}

void Transform::detachChild(Transform* child) {
    // Leaves child->parent_ alone; setParent overwrites it next.
    std::erase(children_, child);
}

Transform* Transform::find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    // With <=, the empty part after a trailing slash is still looked up, so "a/" needs a child of
    // a with an empty name.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        Transform* next = nullptr;
        // Among children of the same name the first one wins, with no backtracking if the rest of
        // the path fails there.
        for (Transform* c : cur->children_) {
            if (c->name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return const_cast<Transform*>(t);
}

// Starts at this transform itself, so a transform counts as its own child.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

int Transform::siblingIndex() const {
    // A root has no parent list to search, so it reports 0.
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

std::string Transform::path() const {
    return parent_ ? parent_->path() + "/" + name() : name();
}

} // namespace engine
