#pragma once

#include <cstdint>
#include <string_view>

namespace engine {
class Component;
class SceneObject;
} // namespace engine

namespace avatar {

/// Small helpers shared by the whole avatar package.
struct ZELUtils {
    /// The one 32-bit name hash of the package (32-bit FNV-1a, read as signed): bone tables,
    /// converters, asset lookups by hash and DNA type hashes all use it, so they always agree.
    static constexpr std::int32_t StringToHash(std::string_view name) {
        std::uint32_t h = 2166136261u;
        for (char c : name) {
            h ^= static_cast<std::uint8_t>(c);
            h *= 16777619u;
        }
        return static_cast<std::int32_t>(h);
    }

    /// Destroys the scene object (or component) through the engine's deferred destroy; null
    /// does nothing.
    static void DestroySceneObject(engine::SceneObject* obj);
    static void DestroySceneObject(engine::Component* component);
};

} // namespace avatar
