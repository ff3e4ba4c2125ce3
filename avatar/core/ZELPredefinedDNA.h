#pragma once

#include <string>
#include <vector>

namespace avatar {

/// One named DNA value waiting to be applied.
struct DnaValue {
    std::string Name;
    float Value = 0.0f;
};

/// DNA values an avatar applies at its next build.
struct ZELPredefinedDNA {
    std::vector<DnaValue> PreloadValues;

    void AddDNA(std::string Name, float Value) { PreloadValues.push_back({std::move(Name), Value}); }
};

} // namespace avatar
