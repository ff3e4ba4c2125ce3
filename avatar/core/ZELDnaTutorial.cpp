/*
 * Exposes a single float through the indexed DNA interface, where 0 is the one valid index and
 * others throw.
 */
#include "avatar/core/ZELDnaTutorial.h"

#include <stdexcept>

namespace avatar {

namespace {
std::unique_ptr<ZELDnaBase> createTutorial() {
    return std::make_unique<ZELDnaTutorial>();
}
} // namespace

const DnaType& ZELDnaTutorial::Type() {
    static const DnaType type{"ZELDnaTutorial", &createTutorial};
    return type;
}

void ZELDnaTutorial::SetValues(const std::vector<float>& values) {
    // An empty array leaves the value unchanged and entries after the first are ignored, so no
    // length throws, unlike in the humanoid set.
    if (!values.empty()) eyeSpacing = values[0];
}

float ZELDnaTutorial::GetValue(int idx) const {
    if (idx != 0)
        throw std::out_of_range("ZELDnaTutorial: index " + std::to_string(idx) + " is outside 0..0");
    return eyeSpacing;
}

void ZELDnaTutorial::SetValue(int idx, float value) {
    if (idx != 0)
        throw std::out_of_range("ZELDnaTutorial: index " + std::to_string(idx) + " is outside 0..0");
    eyeSpacing = value;
}

} // namespace avatar
