#include "avatar/core/ZELData.h"

#include "engine/core/ComponentRegistry.h"

namespace avatar {

// Defined here so that every user of the class links this file and its registration.
ZELData::~ZELData() = default;

static const auto reg = engine::ComponentType<ZELData>("ZELData")
                            .field("characterHeight", &ZELData::characterHeight)
                            .field("characterRadius", &ZELData::characterRadius)
                            .field("characterMass", &ZELData::characterMass);

} // namespace avatar
