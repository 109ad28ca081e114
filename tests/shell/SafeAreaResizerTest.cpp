// The safe-area panel component: anchors follow the engine's safe rect; an object without a
// UI rect is reported and removed.
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "shell/SafeAreaResizer.h"

#include <gtest/gtest.h>

namespace {

// Checks that SafeAreaResizer turns the engine's safe rect into anchors, and what it does on an
// object without a RectTransform. The safe rect is faked through SafeArea's override, which is
// global state, so TearDown clears it before another test can see it. Each check follows a runner
// step, because the component reacts on a frame.
class SafeAreaResizerTest : public ::testing::Test {
protected:
    void TearDown() override { eng::SafeArea::SetOverride(std::nullopt); }
    eng::HeadlessRunner runner{1280, 720};
};

TEST_F(SafeAreaResizerTest, AnchorsFollowTheSafeAreaWheneverItChanges) {
    struct Case {
        eng::Rect safe;
        glm::vec2 min, max;
    };
    // Anchors are the rect's edges divided by the 1280x720 screen. The second row gives 64 / 1280
    // = 0.05 and (64 + 1152) / 1280 = 0.95; the last gives (72 + 360) / 720 = 0.6 for the top.
    const Case cases[] = {
        {{0, 0, 1280, 720}, {0, 0}, {1, 1}},
        {{64, 0, 1152, 720}, {0.05f, 0}, {0.95f, 1}},             // cut-outs left and right
        {{0, 36, 1280, 648}, {0, 0.05f}, {1, 0.95f}},             // bars top and bottom
        {{128, 72, 640, 360}, {0.1f, 0.1f}, {0.6f, 0.6f}},
    };
    eng::GameObject* panel = eng::GameObject::Create("Panel");
    panel->AddComponent<eng::RectTransform>();
    eng::SafeArea::SetOverride(cases[0].safe);
    auto* resizer = panel->AddComponent<Vandrel::SafeAreaResizer>();
    runner.Step();
    // The first pass sets the rect already in force, so it also covers a frame without a change.
    for (const Case& c : cases) {
        eng::SafeArea::SetOverride(c.safe);
        runner.Step();   // the next frame re-anchors
        EXPECT_EQ(resizer->LastSafeArea, c.safe);
        auto* rt = panel->GetComponent<eng::RectTransform>();
        EXPECT_NEAR(rt->anchorMin().x, c.min.x, 1e-6f);
        EXPECT_NEAR(rt->anchorMin().y, c.min.y, 1e-6f);
        EXPECT_NEAR(rt->anchorMax().x, c.max.x, 1e-6f);
        EXPECT_NEAR(rt->anchorMax().y, c.max.y, 1e-6f);
    }
}

TEST_F(SafeAreaResizerTest, ObjectWithoutARectIsReportedAndRemoved) {
    eng::LogCapture log;
    eng::GameObject* plain = eng::GameObject::Create("NoRectHere");
    plain->AddComponent<Vandrel::SafeAreaResizer>();
    runner.Step();
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(log.Count("NoRectHere"), 1);
    // The whole object is gone after one frame, not just the component.
    EXPECT_EQ(eng::GameObject::Find("NoRectHere"), nullptr);
}

}  // namespace
