#pragma once

#include "avatar/core/ZELDnaBase.h"
#include "engine/core/Behaviour.h"

#include <cstdint>
#include <functional>
#include <string>

namespace avatar {

class ZELData;
class ZELSkeleton;

/// What a DNA converter does to a built avatar: reads its DNA, writes its skeleton and measures.
using DNAConvertDelegate = std::function<void(ZELData&, ZELSkeleton&)>;

/// A DNA converter as the avatar system sees it.
class IDNAConverter {
public:
    virtual ~IDNAConverter() = default;
    virtual const DnaType& DNAType() const = 0;
    virtual std::string name() const = 0;
    virtual const std::string& DisplayValue() const = 0;
    virtual std::int32_t DNATypeHash() const = 0;
    virtual const DNAConvertDelegate& PreApplyDnaAction() const = 0;
    virtual const DNAConvertDelegate& ApplyDnaAction() const = 0;
    virtual void Prepare() = 0;
};

/// Base of every DNA converter. A race lists its converters; the avatar system runs their
/// apply actions while it applies DNA. Converters also live outside scenes, as shared assets
/// of the races that list them: then `name` is the name they were registered under.
class DnaConverterBehaviour : public engine::Behaviour, public IDNAConverter {
public:
    const DnaType& DNAType() const override { return dnaType_; }
    /// The converter's object name (or asset name when it is not on a scene object).
    std::string name() const override;
    const std::string& DisplayValue() const override { return displayValue_; }
    /// The hash of the DNA type's name, computed on first read.
    std::int32_t DNATypeHash() const override;
    virtual void SetDNATypeHash(std::int32_t hash) { dnaTypeHash_ = hash; }
    const DNAConvertDelegate& PreApplyDnaAction() const override { return preApplyDnaAction_; }
    const DNAConvertDelegate& ApplyDnaAction() const override { return applyDnaAction_; }
    /// Does nothing here; subclasses build their shared tables.
    void Prepare() override {}

    void setAssetName(std::string n) { assetName_ = std::move(n); }
    void setDisplayValue(std::string v) { displayValue_ = std::move(v); }

protected:
    DnaConverterBehaviour() = default;

    DnaType dnaType_;
    std::string displayValue_;
    mutable std::int32_t dnaTypeHash_ = 0;
    DNAConvertDelegate preApplyDnaAction_;
    DNAConvertDelegate applyDnaAction_;
    std::string assetName_;
};

} // namespace avatar
