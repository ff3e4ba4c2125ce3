/*
 * Finds a converter's name and caches its DNA type's hash.
 */
#include "avatar/core/DnaConverterBehaviour.h"

#include "avatar/core/ZELUtils.h"
#include "engine/core/SceneObject.h"

namespace avatar {

std::string DnaConverterBehaviour::name() const {
    if (alive() && hasOwner()) return sceneObject().name;
    return assetName_;
}

std::int32_t DnaConverterBehaviour::DNATypeHash() const {
    // Zero marks a hash not yet computed, so setting it to 0 makes the next read compute it again.
    if (dnaTypeHash_ == 0) dnaTypeHash_ = ZELUtils::StringToHash(dnaType_.name);
    return dnaTypeHash_;
}

} // namespace avatar
