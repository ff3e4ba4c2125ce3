#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

/// Raised when code uses a handle whose target was destroyed or never set. The engine reports it
/// as an error of the hook that used the handle and carries on.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Raised by the engine's own lookups (an unknown template, component type or scene).
class EngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Base of everything a handle can point at: scene objects and components. It owns a small
/// shared record that outlives it, so that handles can tell that it is gone.
class Object {
public:
    struct Life {
        Object* target;
    };

    Object() : life_(std::make_shared<Life>(Life{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->target = nullptr; }

    const std::shared_ptr<Life>& life() const { return life_; }
    /// False once the engine has destroyed the object (it may still be in memory until the frame ends).
    bool alive() const { return !destroyed_; }

private:
    friend class Scene;
    friend class SceneObject;
    std::shared_ptr<Life> life_;

protected:
    bool destroyed_ = false;
};

/// A reference to a scene object or component that reads as empty once its target is destroyed.
template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : life_(target ? target->life() : nullptr) {}
    template <class U> Handle(const Handle<U>& o) : Handle(static_cast<T*>(o.get())) {}

    /// The target, or nullptr when it is unset or destroyed.
    T* get() const {
        if (!life_ || !life_->target || !life_->target->alive()) return nullptr;
        return static_cast<T*>(life_->target);
    }
    /// The target; throws MissingReferenceError when empty.
    T* operator->() const { return require(); }
    T& operator*() const { return *require(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() { life_.reset(); }

private:
    T* require() const {
        T* t = get();
        if (!t)
            throw MissingReferenceError(life_ ? "the referenced object has been destroyed"
                                              : "a reference is not set");
        return t;
    }
    std::shared_ptr<Object::Life> life_;
};

} // namespace engine
