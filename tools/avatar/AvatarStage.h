#pragma once

#include "avatar/definition/AvatarDefinition.h"
#include "engine/math/Vector3.h"

#include <string>

namespace engine {
class Engine;
}

namespace avatar {

class DynamicCharacterAvatar;
class ZELContextBase;

/// Frame time of the tool's headless runs, in seconds.
constexpr float ToolFrameSeconds = 0.02f;

/// Avatars built without a window: an engine with the asset context and a generator that takes
/// many steps a frame, stepped at a fixed frame time.
class AvatarStage {
public:
    /// `atlasResolution`: the side of each material's atlas, in pixels.
    explicit AvatarStage(engine::Engine& engine, int atlasResolution = 1024);

    ZELContextBase& context() { return *context_; }
    /// A new avatar object that will wear `adf` (its wardrobe only, not the race's default); a
    /// shared colour the definition leaves out takes the first colour of its colour table.
    DynamicCharacterAvatar& add(const AvatarDefinition& adf, engine::Vector3 position = {});
    /// A new avatar with a random race, wardrobe, colours and DNA, from the engine's random source.
    DynamicCharacterAvatar& addRandom(engine::Vector3 position);

private:
    engine::Engine& engine_;
    ZELContextBase* context_ = nullptr;
    int count_ = 0;
};

/// Steps `engine` at least `minFrames` frames and then until every avatar of its scene is built
/// and every generator idle, so that nothing is drawn or saved half-built. Throws
/// std::runtime_error saying so when that takes more than `maxFrames`. Returns the frames run.
int settleAvatars(engine::Engine& engine, int maxFrames, int minFrames = 0);

/// Whether `path` names a regular file; false for text no file name can be.
bool isFile(const std::string& path);

/// The definition an argument names: a file in any form the tool reads (detected from its
/// bytes), or definition text itself ("AA*..." or "{...}"). Throws naming the argument.
AvatarDefinition readDefinitionArgument(const std::string& arg, ZELContextBase& context);

} // namespace avatar
