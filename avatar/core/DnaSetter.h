#pragma once

#include "avatar/core/ZELDnaBase.h"

#include <string>

namespace avatar {

/// A handle to one DNA value of a set. The set is held by an engine handle: once the recipe
/// that held it is replaced, Owner reads as empty and Get and Set throw
/// engine::MissingReferenceError naming the DNA value (take fresh handles from GetDNA).
class DnaSetter {
public:
    DnaSetter(std::string name, float value, int ownerIndex, ZELDnaBase& owner, std::string category = "");

    std::string Name;
    /// The value when the handle was made or last set through it.
    float Value;
    std::string Category;
    int OwnerIndex;
    /// Owner.get() is the set, or nullptr once it is gone.
    engine::Handle<ZELDnaBase> Owner;

    /// Stores the value here and in the owner.
    void Set(float value);
    /// The owner's live value.
    float Get() const;

private:
    ZELDnaBase& owner() const;
};

} // namespace avatar
