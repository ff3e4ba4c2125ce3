#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Slider.h"

#include <string>
#include <vector>

namespace avatar {

/// The on-demand loading sample: its loading package is not part of this app, so it says so.
class Preloader : public engine::Behaviour {
public:
    /// Not read: the loading package would take them.
    std::vector<std::string> Labels;
    engine::Handle<engine::Slider> LoadingSlider;

    void onFirstFrame() override;
};

} // namespace avatar
