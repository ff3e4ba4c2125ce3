#pragma once

#include "avatar/core/ZELRecipe.h"
#include "avatar/core/ZELSkeleton.h"
#include "engine/core/Behaviour.h"

#include <memory>

namespace avatar {

/// A built avatar: its recipe, its skeleton and the body measures its DNA gives. It lives on
/// the avatar's scene object and dies with it.
class ZELData : public engine::Behaviour {
public:
    ~ZELData() override;

    ZELRecipe zelRecipe;
    std::unique_ptr<ZELSkeleton> skeleton;
    /// Metres; written by the race's DNA converters.
    float characterHeight = 2.0f;
    /// Metres.
    float characterRadius = 0.25f;
    /// Kilograms.
    float characterMass = 50.0f;

    /// The recipe's DNA set of type T, or nullptr.
    template <class T> T* GetDna() const {
        static const std::int32_t hash = T().DNATypeHash();
        return dynamic_cast<T*>(zelRecipe.GetDna(hash));
    }
};

} // namespace avatar
