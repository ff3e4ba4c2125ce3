#pragma once

#include "avatar/core/ZELDnaBase.h"

#include <string>

namespace avatar {

/// A handle to one DNA value of a set.
class DnaSetter {
public:
    DnaSetter(std::string name, float value, int ownerIndex, ZELDnaBase& owner, std::string category = "");

    std::string Name;
    /// The value when the handle was made or last set through it.
    float Value;
    std::string Category;
    int OwnerIndex;
    ZELDnaBase* Owner;

    /// Stores the value here and in the owner.
    void Set(float value);
    /// The owner's live value.
    float Get() const { return Owner->GetValue(OwnerIndex); }
};

} // namespace avatar
