/*
 * Checks how scene cameras and renderers register themselves and how a camera maps between world
 * and screen. The pitch tests send world points to the screen and back along a ray. The other two
 * follow the main camera and the list of enabled renderers while components are switched off, on
 * and destroyed, where the order of enabling decides the result.
 */
#include "SceneTestSupport.h"

#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Renderer.h"

#include <glm/gtx/norm.hpp>

#include <algorithm>

namespace {

using namespace scenetest;

class CameraPitch : public SceneFrame, public testing::WithParamInterface<float> {};

TEST_P(CameraPitch, RayThroughTheScreenPointOfAWorldPointHitsIt) {
    Build([] {}, GetParam(), {1.0f, -2.0f, -12.0f});
    EXPECT_LT(glm::distance(camera->ToCamera().Forward(), camera->transform().forward()), 1e-4f);
    for (const glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(3, -4, 0), glm::vec3(-5, 2, 1.5f)}) {
        const auto screen = camera->WorldToScreenPoint(world);
        ASSERT_TRUE(screen.has_value());
        const eng::Ray ray = camera->ScreenPointToRay(glm::vec2(*screen));
        // The projection gives the right ray parameter only for a direction of length one, so this
        // also catches a ray that is not normalised.
        const float along = glm::dot(world - ray.origin, ray.direction);
        EXPECT_LT(glm::distance(ray.PointAt(along), world), 1e-3f) << world.x << "," << world.y;
    }
}

INSTANTIATE_TEST_SUITE_P(SceneCamera, CameraPitch, testing::Values(0.0f, 15.0f, -30.0f, 45.0f));

TEST_F(SceneFrame, MainCameraIsTheFirstEnabledOneAndFollowsTheScreenSize) {
    eng::SceneCamera* second = nullptr;
    Build([&] { second = eng::GameObject::Create("Other")->AddComponent<eng::SceneCamera>(); });
    EXPECT_EQ(eng::SceneCamera::main(), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(eng::SceneCamera::main(), second);
    camera->SetEnabled(true);
    // Enabling again puts the camera behind the one that stayed enabled, so it does not take its
    // place back.
    EXPECT_EQ(eng::SceneCamera::main(), second);
    eng::Destroy(second->gameObject());
    // No frame has run since Destroy: the destroyed camera stops being the main one at once.
    EXPECT_EQ(eng::SceneCamera::main(), camera);
    runner.engine().screenWidth = 640;
    EXPECT_EQ(camera->ToCamera().viewportSize, glm::vec2(640.0f, static_cast<float>(kHeight)));
}

TEST_F(SceneFrame, RenderersJoinInEnableOrderWhileEnabledOnActiveObjects) {
    std::vector<eng::MeshRenderer*> made;
    Build([&] {
        for (const char* name : {"a", "b", "c"}) made.push_back(eng::GameObject::Create(name)->AddComponent<eng::MeshRenderer>());
    });
    // Copies the list so that it can be compared with an expected vector.
    auto enabled = [] {
        const auto span = eng::Renderer::Enabled();
        return std::vector<eng::Renderer*>(span.begin(), span.end());
    };
    EXPECT_EQ(enabled(), (std::vector<eng::Renderer*>{made[0], made[1], made[2]}));
    made[0]->gameObject()->SetActive(false);
    made[1]->SetEnabled(false);
    EXPECT_EQ(enabled(), (std::vector<eng::Renderer*>{made[2]}));
    made[1]->SetEnabled(true);
    made[0]->gameObject()->SetActive(true);
    // The order is that of the latest enabling, not of creation: c never left, then b returned,
    // then a.
    EXPECT_EQ(enabled(), (std::vector<eng::Renderer*>{made[2], made[1], made[0]}));
    eng::Destroy(made[2]);
    // Checked before the next Step, so a destroyed renderer must leave the list immediately.
    EXPECT_EQ(enabled(), (std::vector<eng::Renderer*>{made[1], made[0]}));
    runner.Step();
    eng::Destroy(made[1]->gameObject());
    runner.Step();
    EXPECT_EQ(enabled(), (std::vector<eng::Renderer*>{made[0]}));
}

}  // namespace
