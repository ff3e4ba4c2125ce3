#pragma once

#include "engine/core/Behaviour.h"

#include <string>

namespace avatar {

class ZELCustomization;

/// Hands one DNA value's changes to the customisation screen.
class ZELDnaTweaker : public engine::Behaviour {
public:
    std::string dnaToTweak;
    engine::Handle<ZELCustomization> customizer;

    void TweakDNA(float newValue);
};

} // namespace avatar
