#pragma once

#include "avatar/core/DynamicZELDnaAsset.h"
#include "avatar/core/ZELDnaBase.h"

namespace avatar {

/// A DNA set whose names come from its DNA asset; values start at 0.5.
class DynamicZELDna : public ZELDnaBase {
public:
    DynamicZELDna() = default;
    explicit DynamicZELDna(DynamicZELDnaAssetPtr asset);

    DynamicZELDnaAssetPtr dnaAsset;

    static const DnaType& Type();

    int Count() const override { return static_cast<int>(values_.size()); }
    std::vector<std::string> Names() const override;
    std::vector<float> Values() const override { return values_; }
    /// Assigns as many values as both the set and the array have.
    void SetValues(const std::vector<float>& values) override;
    float GetValue(int idx) const override;
    void SetValue(int idx, float value) override;
    std::int32_t DNATypeHash() const override;
    std::string TypeName() const override { return "DynamicZELDna"; }

    /// Index of a DNA name, or -1.
    int IndexOf(const std::string& dnaName) const;
    /// Sets the value of that name; false when the set has no such name.
    bool SetValue(const std::string& name, float value);
    /// The value of that name; a missing name gives 0 when failSilently, otherwise throws
    /// std::invalid_argument naming it.
    float GetValue(const std::string& dnaName, bool failSilently) const;

private:
    std::vector<float> values_;
};

} // namespace avatar
