#pragma once

#include "engine/core/Object.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"

#include <string>
#include <vector>

namespace engine {

class SceneObject;

/// Which axes a translation or rotation is expressed in.
enum class Space { Self, World };

/// Position, rotation and scale of a scene object, relative to its parent; the hierarchy.
class Transform : public Object {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}

    SceneObject& sceneObject() const { return *owner_; }
    const std::string& name() const;

    // Hierarchy.
    Transform* parent() const { return parent_; }
    /// Re-parents; with worldPositionStays the world position, rotation and scale are kept.
    void setParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* getChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    /// The descendant at "a/b/c" (names of children, then of their children); nullptr if absent.
    Transform* find(const std::string& path) const;
    Transform* root() const;
    bool isChildOf(const Transform& ancestor) const;
    int siblingIndex() const;

    // Local values, relative to the parent.
    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(Quaternion q);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vector3 deg) { setLocalRotation(Quaternion::euler(deg)); }
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 s);

    // World values.
    Vector3 position() const;
    void setPosition(Vector3 p);
    Quaternion rotation() const;
    void setRotation(Quaternion q);
    /// World Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 deg) { setRotation(Quaternion::euler(deg)); }
    /// World scale, approximated as the product of the local scales (exact without skew).
    Vector3 lossyScale() const;
    void setPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }

    // Movement.
    void translate(Vector3 delta, Space space = Space::Self);
    void translate(float x, float y, float z, Space space = Space::Self) { translate({x, y, z}, space); }
    /// Own axes: rotation * euler; world axes: euler * rotation.
    void rotate(Vector3 eulerDeg, Space space = Space::Self);
    void rotate(float x, float y, float z, Space space = Space::Self) { rotate({x, y, z}, space); }
    void rotate(Vector3 axis, float angleDeg, Space space = Space::Self);
    void rotateAround(Vector3 point, Vector3 axis, float angleDeg);
    /// Turns forward toward the world point, up as close to worldUp as possible.
    void lookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
    void lookAt(const Transform& target, Vector3 worldUp = Vector3::up()) {
        lookAt(target.position(), worldUp);
    }

    // Conversion between local and world space.
    Vector3 transformPoint(Vector3 p) const { return localToWorldMatrix().multiplyPoint3x4(p); }
    Vector3 inverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().multiplyPoint3x4(p); }
    /// Directions are rotated only (unaffected by scale and position).
    Vector3 transformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 inverseTransformDirection(Vector3 d) const { return Quaternion::inverse(rotation()) * d; }
    /// Vectors are rotated and scaled, not moved.
    Vector3 transformVector(Vector3 v) const { return localToWorldMatrix().multiplyVector(v); }
    Vector3 inverseTransformVector(Vector3 v) const { return worldToLocalMatrix().multiplyVector(v); }
    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    /// "Parent/Child" path from the root, as references in data files name it.
    std::string path() const;

private:
    friend class SceneObject;
    friend class Scene;
    void markDirty();
    void detachChild(Transform* child);

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    mutable Matrix4x4 localToWorld_;
    mutable Quaternion worldRotation_;
    mutable bool dirty_ = true;
};

} // namespace engine
