#pragma once

#include "avatar/core/ZELGeneratorBase.h"
#include "avatar/core/ZELMeshCombiner.h"
#include "avatar/core/ZELTextureProcess.h"

#include <chrono>
#include <cstdint>
#include <memory>

namespace avatar {

/// The scene's avatar generator: works on the head of its queue a bounded number of steps per
/// frame, each step taking the head through at most its texture, mesh and shape stages.
class ZELGeneratorBuiltin : public ZELGeneratorBase {
public:
    /// Below this much memory in use at creation the heap is grown once by this much (bytes).
    static constexpr std::size_t StartupHeapBytes = 10485760;

    engine::Handle<ZELData> zelData;
    std::unique_ptr<ZELGeneratorCoroutine> activeGeneratorCoroutine;
    engine::Handle<ZELMeshCombiner> meshCombiner;
    std::int32_t InitialScaleFactor = 1;
    /// Steps per frame when processAllPending is off.
    std::int32_t IterationCount = 1;
    bool fastGeneration = true;
    bool processAllPending = false;
    /// Mesh rebuilds since the last collection pause.
    std::int32_t forceGarbageCollect = 0;
    std::int32_t garbageCollectionRate = 8;
    /// Nanosecond ticks.
    struct Stopwatch {
        std::chrono::steady_clock::time_point start;
        bool running = false;
        void Reset() { running = false; }
        void Start() { start = std::chrono::steady_clock::now(), running = true; }
        std::int64_t ElapsedTicks() const {
            return running ? std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::steady_clock::now() - start)
                                 .count()
                           : 0;
        }
        void Stop() { running = false; }
    } stopWatch;
    std::int64_t ElapsedTicks = 0;
    std::int64_t DnaChanged = 0;
    std::int64_t TextureChanged = 0;
    std::int64_t SlotsChanged = 0;
    /// Collection pauses taken (frames spent on a memory collection).
    std::int64_t CollectionPauses = 0;

    void onActivated() override;
    void onCreated() override;
    void onFrame() override;
    /// True when the avatar is finished (or gone); `data` may be null or destroyed.
    virtual bool HandleDirtyUpdate(ZELData* data);
    virtual void OnDirtyUpdate();
    virtual void ZELReady();
    virtual void PreApply(ZELData& data);
    virtual void UpdateZELBody(ZELData& data);

    void Work() override;
    /// Also drops the avatar's unfinished build when it is the one taken up.
    void removeZEL(ZELData& zelToRemove) override;
    void UpdateZELMesh(bool updatedAtlas);
    /// Rebuilds the avatar's render textures when they lost their contents, at once.
    void RebuildRenderTexture(ZELData& data);

private:
    bool CheckRenderTextures();
    /// Forgets the avatar taken up and its texture job: the next step takes the head up afresh.
    void DropHead();
};

} // namespace avatar
