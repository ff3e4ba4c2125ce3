#pragma once

#include "avatar/core/ZELDnaBase.h"

namespace avatar {

/// The small DNA set of the tutorial race: one value, the spacing of the eyes (0.5 neutral).
class ZELDnaTutorial : public ZELDna {
public:
    float eyeSpacing = 0.5f;

    static const DnaType& Type();

    int Count() const override { return 1; }
    std::vector<std::string> Names() const override { return {"eyeSpacing"}; }
    std::vector<float> Values() const override { return {eyeSpacing}; }
    void SetValues(const std::vector<float>& values) override;
    float GetValue(int idx) const override;
    void SetValue(int idx, float value) override;
    std::string TypeName() const override { return "ZELDnaTutorial"; }
};

} // namespace avatar
