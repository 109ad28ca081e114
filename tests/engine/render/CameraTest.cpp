/*
 * Checks that the camera's two mappings, world to screen and screen to ray, undo each other, and
 * that points nearer than the near plane have no screen position. The parameterised tests repeat
 * this for several pitches, from looking up to looking down; the plain ones fix the directions of
 * the axes, the sign of the pitch and the cases where a ray misses a plane.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Placed off the origin on every axis, so that leaving the position out of a calculation would
// show. At pitch 0 it looks along +z.
eng::Camera MapCamera(float pitch) {
    eng::Camera camera;
    camera.position = {1.5f, -4.0f, -12.0f};
    camera.pitchDegrees = pitch;
    camera.fieldOfViewDegrees = 50.0f;
    camera.viewportSize = {1280.0f, 720.0f};
    return camera;
}

class CameraAtPitch : public testing::TestWithParam<float> {};

TEST_P(CameraAtPitch, RayThroughProjectedPointHitsItAgain) {
    const eng::Camera camera = MapCamera(GetParam());
    // The last point is off the z = 0 plane, which is why the ray is intersected with the plane at
    // the point's own z.
    const glm::vec3 points[] = {{0.0f, 0.0f, 0.0f}, {3.0f, -2.5f, 0.0f}, {-4.0f, 1.0f, 0.0f}, {2.0f, 0.5f, -0.5f}};
    for (const glm::vec3& point : points) {
        SCOPED_TRACE(testing::Message() << "point " << point.x << "," << point.y << "," << point.z);
        const auto screen = camera.WorldToScreen(point);
        ASSERT_TRUE(screen.has_value());
        // Only the pixel part goes back in; the third component is a depth, checked separately
        // below.
        const eng::Ray ray = camera.ScreenPointToRay(glm::vec2(*screen));
        const auto hit = eng::IntersectPlaneZ(ray, point.z);
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(hit->x, point.x, 1e-3f);
        EXPECT_NEAR(hit->y, point.y, 1e-3f);
        // The depth is the distance along the view direction.
        EXPECT_NEAR(screen->z, glm::dot(point - camera.position, camera.Forward()), 1e-3f);
    }
}

TEST_P(CameraAtPitch, ScreenCentreLooksAlongForward) {
    const eng::Camera camera = MapCamera(GetParam());
    const eng::Ray ray = camera.ScreenPointToRay(camera.viewportSize * 0.5f);
    EXPECT_NEAR(glm::dot(ray.direction, camera.Forward()), 1.0f, 1e-5f);
    // A point 7 units straight ahead must land in the middle of the 1280 by 720 viewport with
    // depth 7.
    const auto ahead = camera.WorldToScreen(camera.position + camera.Forward() * 7.0f);
    ASSERT_TRUE(ahead.has_value());
    EXPECT_NEAR(ahead->x, 640.0f, 1e-2f);
    EXPECT_NEAR(ahead->y, 360.0f, 1e-2f);
    EXPECT_NEAR(ahead->z, 7.0f, 1e-4f);
}

TEST_P(CameraAtPitch, PointsBehindTheCameraAreClipped) {
    const eng::Camera camera = MapCamera(GetParam());
    EXPECT_FALSE(camera.WorldToScreen(camera.position - camera.Forward() * 2.0f).has_value());
    // The camera's own position has depth 0, so it has no projection either.
    EXPECT_FALSE(camera.WorldToScreen(camera.position).has_value());
    EXPECT_FALSE(camera.WorldToScreen(camera.position + camera.Forward() * (camera.nearPlane * 0.5f)).has_value());
    EXPECT_TRUE(camera.WorldToScreen(camera.position + camera.Forward() * (camera.nearPlane * 2.0f)).has_value());
}

INSTANTIATE_TEST_SUITE_P(Pitches, CameraAtPitch, testing::Values(-40.0f, -20.0f, 0.0f, 15.0f, 35.0f));

TEST(Camera, ScreenYGrowsUpAndXRight) {
    const eng::Camera camera = MapCamera(0.0f);
    // Same x and y as the camera, so it lies straight ahead; the second point is one unit right
    // and one up from it.
    const auto centre = camera.WorldToScreen({1.5f, -4.0f, 0.0f});
    const auto upRight = camera.WorldToScreen({2.5f, -3.0f, 0.0f});
    ASSERT_TRUE(centre && upRight);
    EXPECT_GT(upRight->x, centre->x);
    EXPECT_GT(upRight->y, centre->y);
}

TEST(Camera, PositivePitchTurnsTheViewTowardNegativeY) {
    const eng::Camera camera = MapCamera(30.0f);
    const glm::vec3 forward = camera.Forward();
    // At 30 degrees the view direction is about (0, -0.5, 0.87).
    EXPECT_NEAR(forward.y, -std::sin(glm::radians(30.0f)), 1e-5f);
    EXPECT_NEAR(forward.z, std::cos(glm::radians(30.0f)), 1e-5f);
}

TEST(Camera, RayParallelToOrAwayFromThePlaneMissesIt) {
    // Without a second argument the plane is z = 0.
    EXPECT_FALSE(eng::IntersectPlaneZ(eng::Ray{{0, 0, -5}, {1, 0, 0}}).has_value());
    EXPECT_FALSE(eng::IntersectPlaneZ(eng::Ray{{0, 0, -5}, {0, 0, -1}}).has_value());
    // This direction gains as much y as z, so covering the 5 units to the plane also raises y to
    // 5.
    const auto hit = eng::IntersectPlaneZ(eng::Ray{{0, 0, -5}, glm::normalize(glm::vec3{0, 1, 1})});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->y, 5.0f, 1e-5f);
}

}  // namespace
