// Ray casts against scene colliders, world presses through the event system, and
// the wheel's stand-in pinch.
#include "engine/ui/UiFixture.h"

#include "engine/input/Physics.h"
#include "engine/input/WheelPinch.h"
#include "engine/ui/Button.h"

using namespace eng;
using uitest::UiFixture;

namespace {

// Corners run counter-clockwise around the origin; the side is twice the given half.
std::vector<glm::vec2> Square(float half) { return {{-half, -half}, {half, -half}, {half, half}, {-half, half}}; }

// Makes an object with a flat square collider in its local XY plane, so an unrotated one is hit
// exactly at its own z.
GameObject* Land(const std::string& name, glm::vec3 at, int layer, float half = 1.0f) {
    auto* go = GameObject::Create(name);
    go->transform.SetLocalPosition(at);
    go->layer = layer;
    go->AddComponent<PolygonCollider>()->paths = {Square(half)};
    return go;
}

// Counts presses and releases heard on a scene object.
class PressCounter : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    int downs = 0, ups = 0;
    void OnPointerDown(PointerEventData&) override { ++downs; }
    void OnPointerUp(PointerEventData&) override { ++ups; }
};

// A straight-down camera stand-in: screen pixel (x, y) looks at world (x/100, y/100) from z = -10.
bool TopDownRay(glm::vec2 p, Ray& ray) {
    // Pixel (200, 100) becomes a ray through world (2, 1), so tests can aim at colliders with
    // round numbers.
    ray = Ray{{p.x / 100.0f, p.y / 100.0f, -10.0f}, {0, 0, 1}};
    return true;
}

}  // namespace

class RaycastTest : public UiFixture {};

TEST_F(RaycastTest, NearestHitWinsAmongTheLayersOfTheMask) {
    Land("far", {0, 0, 5}, 6);
    Land("near", {0, 0, 2}, 3);
    // Shares layer 6 with "far" but lies behind it even when tilted: at y = 0.5 its plane is about
    // 0.87 away from z = 8. It must never be the nearest hit.
    Land("tilted", {0, 0, 8}, 6)->transform.SetLocalEulerAngles({60, 0, 0});
    runner.Step();
    const Ray ray{{0.5f, 0.5f, -10}, {0, 0, 1}};
    struct Case {
        int mask;
        float maxDistance;
        // An empty name means that no hit is expected.
        const char* expected;
        // Measured from the ray's start at z = -10, so "near" at z = 2 is 12 away and "far" at z =
        // 5 is 15.
        float distance;
    } cases[] = {
        {Physics::AllLayers, 1000, "near", 12},
        {1 << 6, 1000, "far", 15},
        {1 << 6, 14, "", 0},         // too short for "far"
        {1 << 4, 1000, "", 0},
    };
    for (const auto& c : cases) {
        RaycastHit hit;
        const bool got = Physics::Raycast(ray, hit, c.maxDistance, c.mask);
        EXPECT_EQ(got, c.expected[0] != 0) << c.mask;
        if (!got) continue;
        EXPECT_EQ(hit.gameObject()->name, c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(hit.point.z, c.distance - 10, 1e-4f);
    }
}

TEST_F(RaycastTest, RotatedAndScaledCollidersAndBoxesAreHitWhereTheyAre) {
    auto* plate = Land("plate", {10, 0, 0}, 0, 1.0f);
    // The outline now spans x from 7 to 13 while y stays within 1 of zero, so x = 12.5 hits and y
    // = 1.5 misses.
    plate->transform.SetLocalScale({3, 1, 1});
    auto* box = GameObject::Create("box");
    box->transform.SetLocalPosition({0, 0, 20});
    box->AddComponent<BoxCollider>()->size = {2, 2, 2};
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({{12.5f, 0, -5}, {0, 0, 1}}, hit));   // inside the stretched outline
    EXPECT_FALSE(Physics::Raycast({{10, 1.5f, -5}, {0, 0, 1}}, hit));
    ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {0, 0, 2}}, hit));        // direction need not be unit length
    EXPECT_EQ(hit.gameObject(), box);
    // The front face is at 20 - 1 = 19. The distance is in world units, not in multiples of the
    // direction, which would give 9.5.
    EXPECT_NEAR(hit.distance, 19, 1e-4f);
    box->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit));
}

TEST_F(RaycastTest, WorldObjectsGetPressesUnlessUiCoversThem) {
    EventSystem::Get().screenPointToRay = TopDownRay;
    auto* land = Land("land", {2, 2, 0}, 6, 0.5f);
    auto* counter = land->AddComponent<PressCounter>();
    int uiClicks = 0;
    auto* panel = ImageElement("panel", 200, 100, 100, 100);   // covers world (2, 1) but not (2, 2)
    panel->AddComponent<Button>()->onClick.AddListener([&] { ++uiClicks; });
    runner.Step();
    runner.Tap(200, 200);
    EXPECT_EQ(counter->downs, 1);
    EXPECT_EQ(counter->ups, 1);
    // Moves the land beneath the panel, so the next tap finds both. The button takes it and the
    // counter stays at 1.
    land->transform.SetLocalPosition({2, 1, 0});
    runner.Tap(200, 100);
    EXPECT_EQ(counter->downs, 1);
    EXPECT_EQ(uiClicks, 1);
}

TEST_F(RaycastTest, TwoFingersAreTrackedOnTheirOwn) {
    EventSystem::Get().screenPointToRay = TopDownRay;
    auto* a = Land("a", {1, 1, 0}, 0, 0.5f)->AddComponent<PressCounter>();
    auto* b = Land("b", {5, 1, 0}, 0, 0.5f)->AddComponent<PressCounter>();
    runner.Step();
    // Pixel (100, 100) falls on the first square and (500, 100) on the second, each pressed by its
    // own finger id.
    runner.PointerDown(100, 100, 1);
    runner.PointerDown(500, 100, 2);
    runner.Step();
    runner.PointerUp(500, 100, 2);
    runner.Step();
    EXPECT_EQ(a->downs, 1);
    EXPECT_EQ(a->ups, 0);
    EXPECT_EQ(b->ups, 1);
    // A lifted touch is still listed in the frame of its release; one more step leaves just the
    // finger that is down.
    runner.Step();
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(RaycastTest, WheelBecomesATwoTouchPinchOverThreeFrames) {
    InputEvent wheel;
    wheel.type = InputEvent::Type::Wheel;
    wheel.wheel = 2;
    runner.PointerMove(300, 300);
    Engine::Get().PostInput(wheel);
    // Gives -1 unless there are exactly two touches, so a missing pinch cannot pass for a
    // distance.
    auto distance = [] {
        return Input::touchCount() == 2 ? glm::length(Input::GetTouch(0).position - Input::GetTouch(1).position) : -1.0f;
    };
    // The first frame puts the two touches at the start distance, the second moves them apart by
    // two notches' worth of pixels, and the third lifts them.
    runner.Step();
    const float first = distance();
    runner.Step();
    const float second = distance();
    runner.Step();
    EXPECT_FLOAT_EQ(first, WheelPinch::Get().startDistance);
    EXPECT_FLOAT_EQ(second - first, 2 * WheelPinch::Get().pixelsPerNotch);
    EXPECT_EQ(Input::touchCount(), 2);   // lifted this frame, gone on the next
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    runner.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}
