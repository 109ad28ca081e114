// UI drawn headless into an offscreen frame: pixels at known points.
#include "engine/headless/HeadlessRunner.h"
#include "engine/render/Offscreen.h"
#include "engine/scene_draw/SceneDraw.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

using namespace eng;

TEST(UiDrawTest, ImagesLandOnTheirRectsInTheirTintAndGroupAlpha) {
    HeadlessRunner runner(320, 180, 60);
    OffscreenTarget target(320, 180);
    ASSERT_TRUE(target.Valid());
    SceneDraw::InstallOffscreen(&target, nullptr, {});
    auto* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>()->referenceResolution = {320, 180};
    auto image = [&](glm::vec2 at, Color c) {
        auto* go = GameObject::Create("img", &canvasObject->transform);
        auto* rt = go->AddComponent<RectTransform>();
        rt->sizeDelta = {40, 40};
        rt->SetAnchoredPosition(at);
        go->AddComponent<Image>()->color = c;
        return go;
    };
    image({-80, 0}, Color::Red());
    image({80, 0}, Color::Blue())->AddComponent<CanvasGroup>()->alpha = 0.5f;
    runner.Step();
    Engine::Get().drawHook = nullptr;
    const glm::u8vec3 red = target.ReadPixel(80, 90), blue = target.ReadPixel(240, 90), empty = target.ReadPixel(160, 90);
    EXPECT_EQ(red, glm::u8vec3(255, 0, 0));
    EXPECT_NEAR(blue.z, 128, 2);
    EXPECT_EQ(blue.x, 0);
    EXPECT_EQ(empty, glm::u8vec3(0, 0, 0));
}
