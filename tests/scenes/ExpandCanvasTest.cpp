// The canvas fit: wide screens match the height, narrower ones the width, and it follows
// every change of the screen, of the canvas's reference, of the setting itself and of the canvas.
#include "engine/GameObject.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/ui/Canvas.h"
#include "scenes/UiKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

TEST(ExpandCanvasTest, FollowsTheScreenTheReferenceAndOutsideWritesBetweenFrames) {
    eng::HeadlessRunner runner(1280, 720, 60);
    eng::Canvas* canvas = nullptr;
    eng::GameObject* go = nullptr;
    runner.BuildScene([&] {
        go = eng::GameObject::Create("Canvas");
        canvas = go->AddComponent<eng::Canvas>();
        go->AddComponent<scenes::ui::ExpandCanvas>();
    });
    struct Case {
        const char* name;
        std::function<void()> change;
        float expected;   // 1 matches the height, 0 the width
    };
    const std::vector<Case> cases = {
        {"16:9 on a 16:9 reference", [] {}, 1.0f},
        {"4:3 screen", [&] { runner.engine().screenWidth = 960; }, 0.0f},
        {"an outside write", [&] { canvas->SetMatchWidthOrHeight(1.0f); }, 0.0f},
        {"a wide phone", [&] { runner.engine().screenWidth = 1560; }, 1.0f},
        {"a taller screen", [&] { runner.engine().screenHeight = 1000; }, 0.0f},
        {"a squarer reference", [&] { canvas->SetReferenceResolution({1000.0f, 1000.0f}); }, 1.0f},
        {"another canvas on the object",
         [&] {
             eng::Destroy(canvas);
             canvas = go->AddComponent<eng::Canvas>();
         },
         0.0f},
        {"the same screen and reference again", [&] { canvas->SetMatchWidthOrHeight(0.5f); }, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        runner.Step();
        EXPECT_EQ(canvas->matchWidthOrHeight(), c.expected);
        runner.Step(3);
        EXPECT_EQ(canvas->matchWidthOrHeight(), c.expected);
    }
}
