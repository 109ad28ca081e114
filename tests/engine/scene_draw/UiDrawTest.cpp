// UI drawn headless into an offscreen frame: pixels at known points.
#include "engine/headless/HeadlessRunner.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

using namespace eng;

// Runner and canvas reference are both 320x180, so one canvas unit is one pixel and the canvas
// centre is pixel (160, 90). No camera is created, so uncovered pixels show the drawer's no-camera
// background.
TEST(UiDrawTest, ImagesLandOnTheirRectsInTheirTintAndGroupAlpha) {
    HeadlessRunner runner(320, 180, 60);
    auto* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>()->SetReferenceResolution({320, 180});
    auto image = [&](glm::vec2 at, Color c) {
        auto* go = GameObject::Create("img", &canvasObject->transform);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetSizeDelta({40, 40});
        rt->SetAnchoredPosition(at);
        go->AddComponent<Image>()->color = c;
        return go;
    };
    image({-80, 0}, Color::Red());
    image({80, 0}, Color::Blue())->AddComponent<CanvasGroup>()->alpha = 0.5f;
    runner.Step();
    ASSERT_TRUE(runner.CaptureFrame());
    // Offsets of -80 and 80 put the 40-wide images at x 60 to 100 and 220 to 260: two samples hit
    // their centres, the third the gap.
    const glm::u8vec3 red = runner.ReadPixel(80, 90), blue = runner.ReadPixel(240, 90), empty = runner.ReadPixel(160, 90);
    EXPECT_EQ(red, glm::u8vec3(255, 0, 0));
    const Color bg = SceneDrawer::kNoCameraBackground;
    // The cast truncates, so adding 0.5 first rounds each channel to the nearest byte.
    const glm::u8vec3 background(static_cast<int>(bg.r * 255 + 0.5f), static_cast<int>(bg.g * 255 + 0.5f),
                                 static_cast<int>(bg.b * 255 + 0.5f));
    EXPECT_NEAR(blue.z, (255 + background.z) / 2, 2);   // half over the background
    EXPECT_NEAR(blue.x, background.x / 2, 2);
    EXPECT_EQ(empty, background);
}
