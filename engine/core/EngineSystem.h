#pragma once

namespace engine {

class Scene;

/// A subsystem the frame loop drives (physics, rendering, GUI). Systems run in the order they
/// were added to the engine.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// One fixed step of `dt` seconds, after the behaviours' onPhysicsStep.
    virtual void fixedStep(float /*dt*/) {}
    /// The frame's rendering: visibility (onLeftView), drawing, camera image filters.
    virtual void render() {}
    /// The immediate-mode GUI passes of the frame.
    virtual void guiPasses() {}
    /// Before a scene's objects are destroyed by a scene load.
    virtual void sceneUnloading(Scene& /*scene*/) {}
    /// After a scene was loaded and its objects created.
    virtual void sceneLoaded(Scene& /*scene*/) {}
};

} // namespace engine
