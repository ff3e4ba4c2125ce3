#pragma once

#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace avatar {

class ZELDnaBase;

/// Names a DNA set type: what converters declare they read and what a recipe creates for them.
struct DnaType {
    /// The class name ("ZELDnaHumanoid"); its name hash is the type's hash.
    std::string name;
    /// Makes a fresh set of this type.
    std::unique_ptr<ZELDnaBase> (*create)() = nullptr;

    bool operator==(const DnaType& o) const { return name == o.name; }
};

/// One DNA set: named float values, 0.5 neutral, addressed by index. Handles to it
/// (engine::Handle<ZELDnaBase>, as DnaSetter keeps) read as empty once it is destroyed.
class ZELDnaBase : public engine::Object {
public:
    ZELDnaBase() = default;
    /// A copy is a set of its own: handles to the original do not reach it.
    ZELDnaBase(const ZELDnaBase& o) : engine::Object(), dnaTypeHash_(o.dnaTypeHash_) {}
    ZELDnaBase& operator=(const ZELDnaBase& o) {
        dnaTypeHash_ = o.dnaTypeHash_;
        return *this;
    }
    ~ZELDnaBase() override = default;

    virtual int Count() const = 0;
    virtual std::vector<std::string> Names() const = 0;
    /// A new array of every value, in the order of Names().
    virtual std::vector<float> Values() const = 0;
    /// Assigns the values in order; see each set for length rules.
    virtual void SetValues(const std::vector<float>& values) = 0;
    /// Throws std::out_of_range for an index outside 0..Count()-1.
    virtual float GetValue(int idx) const = 0;
    virtual void SetValue(int idx, float value) = 0;
    /// Identifies the set's type; computed from the type name on first read.
    virtual std::int32_t DNATypeHash() const;
    virtual void SetDNATypeHash(std::int32_t hash) { dnaTypeHash_ = hash; }
    /// The class name of the set.
    virtual std::string TypeName() const = 0;

protected:
    mutable std::int32_t dnaTypeHash_ = 0;
};

/// A DNA set whose names are fixed by its class.
class ZELDna : public ZELDnaBase {};

using ZELDnaPtr = std::unique_ptr<ZELDnaBase>;

} // namespace avatar
