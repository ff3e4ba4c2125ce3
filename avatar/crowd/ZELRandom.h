#pragma once

#include "engine/core/Random.h"

namespace avatar {

/// The random draws of the crowd code, behind one seam so that a test can script them.
class ZELRandom {
public:
    virtual ~ZELRandom() = default;
    /// Uniform float between min and max, both ends included.
    virtual float Range(float min, float max) = 0;
    /// Uniform integer in [min, max): the upper end is excluded.
    virtual int Range(int min, int max) = 0;
};

/// Draws from an engine random source, so that the app's --seed fixes every crowd.
class ZELEngineRandom : public ZELRandom {
public:
    explicit ZELEngineRandom(engine::Random& source) : source_(&source) {}
    float Range(float min, float max) override { return source_->range(min, max); }
    int Range(int min, int max) override { return source_->range(min, max); }

private:
    engine::Random* source_;
};

} // namespace avatar
