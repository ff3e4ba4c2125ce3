#pragma once

#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

namespace testing_support {

/// Each component of a within tol of b's.
inline void expectNear(engine::Vector3 a, engine::Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

} // namespace testing_support
