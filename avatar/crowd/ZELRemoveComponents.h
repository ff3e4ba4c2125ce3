#pragma once

#include "engine/core/Behaviour.h"

#include <string>
#include <vector>

namespace avatar {

class ZELAvatarBase;
class ZELData;

/// After each build, destroys or disables named components on the avatar's animator object.
class ZELRemoveComponents : public engine::Behaviour {
public:
    /// The avatar whose update event this listens to; the one on this object when unset.
    engine::Handle<ZELAvatarBase> avatar;
    std::vector<std::string> removeComponentNames;
    std::vector<std::string> disableComponentNames;

    void onCreated() override;
    void OnCharacterUpdate(ZELData& data);
};

} // namespace avatar
