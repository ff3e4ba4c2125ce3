/*
 * Builds queued avatars one at a time, spreading the work over frames. Each frame Work calls
 * OnDirtyUpdate a limited number of times, and that passes the head of the queue to
 * HandleDirtyUpdate, which handles texture, mesh and shape in this order and returns true once the
 * head can leave. Between calls zelData remembers the avatar in progress and
 * activeGeneratorCoroutine its unfinished texture job, so the two are dropped together.
 */
#include "avatar/core/ZELGeneratorBuiltin.h"

#include "avatar/core/OverlayData.h"
#include "avatar/core/ZELTime.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/platform/memory/ProcessMemory.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace avatar {

namespace {
void logDevError(engine::Engine& e, const std::string& message) {
    if (e.log().developmentBuild) e.log().error(message);
}
} // namespace

void ZELGeneratorBuiltin::onActivated() {
    activeGeneratorCoroutine.reset();
}

void ZELGeneratorBuiltin::onCreated() {
    activeGeneratorCoroutine.reset();
    if (atlasResolution == 0) atlasResolution = 256;
    if (defaultOverlayAsset) _defaultOverlayData = std::make_shared<OverlayData>(defaultOverlayAsset);
    if (!textureMerge) logDevError(engine(), "No TextureMerge set!");
    // Growing the heap once up front keeps the first builds from paying for it.
    // Where the heap cannot be counted, it is left to grow as the builds need.
    if (engine::ProcessMemory::heapInUse().value_or(StartupHeapBytes) < StartupHeapBytes) {
        // The volatile writes at both ends keep the compiler from removing the unused allocation.
        // If malloc fails, the step is skipped.
        auto* block = static_cast<volatile char*>(std::malloc(StartupHeapBytes));
        if (block) {
            block[0] = 1;
            block[StartupHeapBytes - 1] = 1;
            std::free(const_cast<char*>(block));
        }
    }
}

bool ZELGeneratorBuiltin::CheckRenderTextures() {
    for (const auto& h : cleanZels) {
        ZELData* d = h.get();
        if (!d) continue;
        if (d->GetFirstRenderTexture()) {
            // Atlases are kept in memory and cannot lose their contents; nothing to rebuild.
            return false;
        }
    }
    return false;
}

void ZELGeneratorBuiltin::onFrame() {
    if (CheckRenderTextures()) return;
    // The counter rises by one per mesh build. With a rate of 5 the sixth build takes it past the
    // limit, and the next frame releases memory instead of building.
    if (forceGarbageCollect > garbageCollectionRate) {
        engine::ProcessMemory::releaseFreeHeap();
        ++CollectionPauses;
        forceGarbageCollect = 0;
        // With a negative rate the counter, just reset to 0, would exceed it again in every frame
        // and Work would never be reached.
        if (garbageCollectionRate <= 0) garbageCollectionRate = 1;
        return;
    }
    Work();
}

void ZELGeneratorBuiltin::Work() {
    if (IsIdle()) return;
    stopWatch.Reset();
    stopWatch.Start();
    const int queued = QueueSize();
    // The bound is fixed before the loop, so avatars that queue themselves again cannot keep it
    // running. With 3 waiting, processAllPending allows 3 rounds in fast mode and 6 otherwise.
    const int n = processAllPending ? (fastGeneration ? queued : queued * 2) : IterationCount;
    for (int i = 0; i < n; ++i) {
        OnDirtyUpdate();
        if (IsIdle()) break;
    }
    const std::int64_t ticks = stopWatch.ElapsedTicks();
    ElapsedTicks += ticks;
    stopWatch.Stop();
    ZELTime::ReportTimeSpendtThisFrameTicks(ticks);
}

void ZELGeneratorBuiltin::OnDirtyUpdate() {
    try {
        auto finishHead = [&] {
            ZELData* head = zelDirtyList.front().get();
            zelDirtyList.erase(zelDirtyList.begin());
            ZELData* done = zelData.get() ? zelData.get() : head;
            // An avatar its own events queued again stays on the dirty list.
            const bool queuedAgain = done && std::any_of(zelDirtyList.begin(), zelDirtyList.end(),
                                                         [&](const auto& h) { return h.get() == done; });
            if (done && !queuedAgain) done->MoveToList(cleanZels);
            DropHead();
        };
        if (zelDirtyList.empty()) return;
        // The handle is copied because events raised during the build can append to the queue and
        // move its storage.
        const auto headHandle = zelDirtyList.front();
        // In fast mode a false result earns the head a second call at once, which lets a mesh that
        // the texture step has just made dirty be built in the same round.
        if (HandleDirtyUpdate(headHandle.get())) {
            finishHead();
        } else if (fastGeneration && HandleDirtyUpdate(zelDirtyList.front().get())) {
            finishHead();
        }
    } catch (const std::exception& e) {
        // An exception from a build step leaves the head in the queue, so a later round calls it
        // again with whatever dirty flags are still set.
        logDevError(engine(), std::string("ZELGenerator: ") + e.what());
    }
}

void ZELGeneratorBuiltin::DropHead() {
    activeGeneratorCoroutine.reset();
    zelData = {};
}

void ZELGeneratorBuiltin::removeZEL(ZELData& zelToRemove) {
    // The texture job was made for this avatar, so it goes before the base class takes the avatar
    // out of the queue.
    if (zelData.get() == &zelToRemove) DropHead();
    ZELGeneratorBase::removeZEL(zelToRemove);
}

bool ZELGeneratorBuiltin::HandleDirtyUpdate(ZELData* dataPtr) {
    if (!dataPtr || !dataPtr->alive()) {
        DropHead();
        // True makes the caller erase the entry, so a destroyed avatar does not block those behind
        // it.
        return true;
    }
    ZELData& data = *dataPtr;
    if (zelData.get() != &data) {
        // A new head: whatever job is left belongs to an avatar that is no longer built.
        activeGeneratorCoroutine.reset();
        zelData = engine::Handle<ZELData>(&data);
        // Also true without a build: an invalid avatar leaves the queue before the begun events
        // and the DNA pre-pass.
        if (!data.Validate()) return true;
        if (ZELMeshCombiner* combiner = meshCombiner.get()) combiner->Preprocess(data);
        data.FireCharacterBegunEvents();
        PreApply(data);
    }
    if (data.isTextureDirty) {
        // Remembered before the texture job runs, to tell below whether the mesh became dirty
        // during it.
        const bool meshWasDirty = data.isMeshDirty;
        if (!activeGeneratorCoroutine) {
            auto process = std::make_unique<ZELTextureProcess>();
            process->Prepare(data, *this, InitialScaleFactor);
            activeGeneratorCoroutine = std::make_unique<ZELGeneratorCoroutine>(
                *this, data, std::move(process), !data.isMeshDirty, InitialScaleFactor);
        }
        // An unfinished job is kept, and the next call for the same head carries on with it.
        if (!activeGeneratorCoroutine->Work()) return false;
        activeGeneratorCoroutine.reset();
        data.isTextureDirty = false;
        data.isAtlasDirty |= data.isMeshDirty;
        ++TextureChanged;
        // Outside fast mode each call ends after one stage, so an avatar with all three flags set
        // needs at least three calls: texture, mesh, then shape.
        if (!fastGeneration) return false;
        if (!meshWasDirty && data.isMeshDirty) return false;
    }
    if (data.isMeshDirty) {
        // Both flags are cleared only after the mesh update returns; if it throws, they stay set
        // and the mesh is tried again.
        UpdateZELMesh(data.isAtlasDirty);
        data.isAtlasDirty = false;
        data.isMeshDirty = false;
        ++SlotsChanged;
        ++forceGarbageCollect;
        if (!fastGeneration) return false;
    }
    if (data.isShapeDirty) {
        if (data.skeleton && !data.skeleton->isUpdating()) data.skeleton->BeginSkeletonUpdate();
        UpdateZELBody(data);
        data.isShapeDirty = false;
        ++DnaChanged;
    } else if (data.skeleton && data.skeleton->isUpdating()) {
        // Closes a skeleton update that an earlier step left open; when the shape is dirty,
        // UpdateZELBody closes it instead.
        data.skeleton->EndSkeletonUpdate();
    }
    ZELReady();
    return true;
}

void ZELGeneratorBuiltin::UpdateZELMesh(bool updatedAtlas) {
    ZELData* data = zelData.get();
    if (!data) return;
    if (ZELMeshCombiner* combiner = meshCombiner.get()) {
        combiner->UpdateZELMesh(updatedAtlas, *data, atlasResolution);
    } else if (engine().log().developmentBuild) {
        engine().log().error("ZELGenerator.UpdateZELMesh, no MeshCombiner specified (" + sceneObject().name +
                             ")");
    }
}

void ZELGeneratorBuiltin::PreApply(ZELData& data) {
    data.PreApplyDNA();
}

void ZELGeneratorBuiltin::UpdateZELBody(ZELData& data) {
    if (!data.alive() || !data.skeleton) return;
    // Reset and T-pose come before the DNA is applied. The DNA listeners run while the skeleton
    // update is still open, so their bone changes precede its end.
    data.skeleton->ResetAll();
    data.GotoTPose();
    data.ApplyDNA();
    data.FireDNAAppliedEvents();
    data.skeleton->EndSkeletonUpdate();
    UpdateAvatar(data);
}

void ZELGeneratorBuiltin::ZELReady() {
    ZELData* data = zelData.get();
    if (!data) return;
    data->Show();
    data->FireUpdatedEvent(false);
    // Must precede the check below, because Dirty() ignores an avatar that still counts as
    // waiting. The new entry goes behind the current one, [A] becoming [A, A], and finishHead then
    // erases the first.
    data->FireCharacterCompletedEvents();
    // A change asked for inside those events found the avatar still counted as queued, so it only
    // set its flags; now that the build is over it joins the queue again.
    if (data->alive() && (data->isShapeDirty || data->isTextureDirty || data->isMeshDirty)) data->Dirty();
    if (engine().log().developmentBuild && data->skeleton && data->skeleton->BoneCount() > 300)
        engine().log().warning("Skeleton has " + std::to_string(data->skeleton->BoneCount()) +
                               " bones, may be an error with slots!");
}

void ZELGeneratorBuiltin::RebuildRenderTexture(ZELData& data) {
    engine::Texture* t = data.GetFirstRenderTexture();
    if (!t) return;
    auto process = std::make_unique<ZELTextureProcess>();
    process->Prepare(data, *this, InitialScaleFactor);
    ZELGeneratorCoroutine job(*this, data, std::move(process), !data.isMeshDirty, InitialScaleFactor);
    // Runs the local job to its end within this call, leaving the queue and
    // activeGeneratorCoroutine untouched.
    while (!job.Work()) {
    }
}

using G = ZELGeneratorBuiltin;
// The casts are needed for fields inherited from ZELGeneratorBase: the type of &G::fitAtlas names
// the base class, not G.
static const auto reg =
    engine::ComponentType<G>("ZELGeneratorBuiltin")
        .field("fitAtlas", static_cast<bool G::*>(&G::fitAtlas))
        .field("atlasResolution", static_cast<std::int32_t G::*>(&G::atlasResolution))
        .field("textureMerge", static_cast<engine::Handle<ZELTextureMerge> G::*>(&G::textureMerge))
        .field("meshCombiner", &ZELGeneratorBuiltin::meshCombiner)
        .field("InitialScaleFactor", &ZELGeneratorBuiltin::InitialScaleFactor)
        .field("IterationCount", &ZELGeneratorBuiltin::IterationCount)
        .field("fastGeneration", &ZELGeneratorBuiltin::fastGeneration)
        .field("processAllPending", &ZELGeneratorBuiltin::processAllPending)
        .field("garbageCollectionRate", &ZELGeneratorBuiltin::garbageCollectionRate);

} // namespace avatar
