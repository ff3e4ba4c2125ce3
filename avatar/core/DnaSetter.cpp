/*
 * Reads and writes one DNA value by index, going through owner() so that each access first checks
 * that the set still exists.
 */
#include "avatar/core/DnaSetter.h"

namespace avatar {

DnaSetter::DnaSetter(std::string name, float value, int ownerIndex, ZELDnaBase& owner, std::string category)
    : Name(std::move(name)), Value(value), Category(std::move(category)), OwnerIndex(ownerIndex),
      Owner(&owner) {}

void DnaSetter::Set(float value) {
    // The owner is written first: if that throws, Value keeps its old number.
    owner().SetValue(OwnerIndex, value);
    Value = value;
}

float DnaSetter::Get() const {
    return owner().GetValue(OwnerIndex);
}

ZELDnaBase& DnaSetter::owner() const {
    ZELDnaBase* set = Owner.get();
    if (!set)
        throw engine::MissingReferenceError("DNA value '" + Name +
                                            "': its DNA set is gone (the recipe was rebuilt); take a new "
                                            "handle from GetDNA");
    return *set;
}

} // namespace avatar
