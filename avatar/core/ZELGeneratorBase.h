#pragma once

#include "avatar/core/ZELData.h"
#include "avatar/core/ZELTextureMerge.h"
#include "engine/core/Behaviour.h"

#include <memory>

namespace avatar {

struct OverlayDataAsset;
class OverlayData;

/// An avatar generator: keeps the avatars waiting to be built and builds them in later frames.
class ZELGeneratorBase : public engine::Behaviour {
public:
    bool fitAtlas = false;
    engine::Handle<ZELTextureMerge> textureMerge;
    bool convertRenderTexture = false;
    bool convertMipMaps = false;
    /// Pixels per atlas side; 0 becomes 256 at creation.
    std::int32_t atlasResolution = 256;
    std::shared_ptr<OverlayDataAsset> defaultOverlayAsset;

    /// True when the avatar waits in the queue behind the head.
    virtual bool updatePending(ZELData& zelToCheck);
    /// True when the avatar is the head of the queue.
    virtual bool updateProcessing(ZELData& zelToCheck);
    virtual void removeZEL(ZELData& zelToRemove);
    virtual void addDirtyZEL(ZELData& zelToAdd);
    /// No avatar waits or is being built.
    virtual bool IsIdle();
    /// Every generator of the engine's scene is idle.
    static bool AllIdle(engine::Engine& engine);
    virtual int QueueSize();
    virtual void Work() = 0;
    /// Brings the animator's description of the avatar up to date.
    virtual void UpdateAvatar(ZELData& zelData);

    /// The queue; entry 0 is the avatar being worked on.
    std::vector<engine::Handle<ZELData>> zelDirtyList;
    ZELDataList cleanZels;
    ZELDataList dirtyZels;

protected:
    std::shared_ptr<OverlayData> _defaultOverlayData;
};

} // namespace avatar
