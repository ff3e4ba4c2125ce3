/*
 * Keeps the bookkeeping of the build queue that concrete generators work through. An avatar being
 * queued gets a handle at the back of zelDirtyList and its node moves to dirtyZels; removal undoes
 * both.
 */
#include "avatar/core/ZELGeneratorBase.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace avatar {

bool ZELGeneratorBase::updatePending(ZELData& zelToCheck) {
    if (zelDirtyList.size() < 2) return false;
    return std::any_of(zelDirtyList.begin() + 1, zelDirtyList.end(),
                       [&](const engine::Handle<ZELData>& h) { return h.get() == &zelToCheck; });
}

bool ZELGeneratorBase::updateProcessing(ZELData& zelToCheck) {
    return !zelDirtyList.empty() && zelDirtyList.front().get() == &zelToCheck;
}

void ZELGeneratorBase::removeZEL(ZELData& zelToRemove) {
    // Erases every entry of the avatar, since it can be queued twice. Handles of destroyed avatars
    // read as null, match nothing here and stay until they reach the head.
    std::erase_if(zelDirtyList, [&](const engine::Handle<ZELData>& h) { return h.get() == &zelToRemove; });
    if (zelToRemove.currentList() == &cleanZels || zelToRemove.currentList() == &dirtyZels)
        zelToRemove.RemoveFromList();
}

void ZELGeneratorBase::addDirtyZEL(ZELData& zelToAdd) {
    // The head does not count as pending: with [A, B] queued, adding B changes nothing, while
    // adding A gives [A, B, A] and so a second build.
    if (!zelToAdd.alive() || updatePending(zelToAdd)) return;
    zelDirtyList.emplace_back(&zelToAdd);
    zelToAdd.MoveToList(dirtyZels);
}

bool ZELGeneratorBase::IsIdle() {
    return zelDirtyList.empty();
}

bool ZELGeneratorBase::AllIdle(engine::Engine& engine) {
    for (const auto& o : engine.scene().objects())
        for (auto* g : o->getComponents<ZELGeneratorBase>())
            if (!g->IsIdle()) return false;
    return true;
}

int ZELGeneratorBase::QueueSize() {
    return static_cast<int>(zelDirtyList.size());
}

void ZELGeneratorBase::UpdateAvatar(ZELData& zelData) {
    // The animator keeps no cached bone description here: it reads the bones as they are.
    (void)zelData;
}

} // namespace avatar
