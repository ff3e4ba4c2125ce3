/*
 * Checks that a screen pixel becomes the right world ray for a known view and projection matrix.
 * Pixel y grows upwards, so the top edge must give a ray that points up.
 */
#include "engine/physics/ScreenRay.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(ScreenRayTest, PixelsFromTheBottomLeftMapThroughTheCamera) {
    // A camera at (0, 0, -10) looking along +z, 90 degrees of vertical view, square screen.
    const Matrix4x4 view = Matrix4x4::translate({0, 0, 10});
    const Matrix4x4 vp = Matrix4x4::perspective(90.0f, 1.0f, 0.5f, 100.0f) * view;
    const Vector2 screen{200, 200};
    struct Case {
        Vector2 pixel;
        Vector3 direction;
    };
    // At 90 degrees the view's half height equals its depth, so pixel (100, 200) on the top edge
    // gives (0, 1, 1), normalized to about 0.707 for y and z.
    const float d = 1.0f / std::sqrt(2.0f);
    for (const Case& c :
         {Case{{100, 100}, {0, 0, 1}}, Case{{100, 200}, {0, d, d}}, Case{{100, 0}, {0, -d, d}},
          Case{{200, 100}, {d, 0, d}}, Case{{0, 100}, {-d, 0, d}}}) {
        const Ray r = screenPointToRay(vp, c.pixel, screen);
        EXPECT_NEAR(r.direction.x, c.direction.x, 1e-4f);
        EXPECT_NEAR(r.direction.y, c.direction.y, 1e-4f);
        EXPECT_NEAR(r.direction.z, c.direction.z, 1e-4f);
    }
    const Ray centre = screenPointToRay(vp, {100, 100}, screen);
    // The camera is at z = -10 and the near plane lies 0.5 ahead of it.
    EXPECT_NEAR(centre.origin.z, -9.5f, 1e-3f) << "rays start on the near plane";
}
