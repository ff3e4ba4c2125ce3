#include "avatar/core/DnaSetter.h"

namespace avatar {

DnaSetter::DnaSetter(std::string name, float value, int ownerIndex, ZELDnaBase& owner, std::string category)
    : Name(std::move(name)), Value(value), Category(std::move(category)), OwnerIndex(ownerIndex),
      Owner(&owner) {}

void DnaSetter::Set(float value) {
    Value = value;
    Owner->SetValue(OwnerIndex, value);
}

} // namespace avatar
