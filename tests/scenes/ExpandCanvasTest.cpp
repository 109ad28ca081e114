// The canvas fit: wide screens match the height, narrower ones the width, and it follows
// every change of the screen, of the canvas's reference, of the setting itself and of the canvas.
#include "engine/GameObject.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/ui/Canvas.h"
#include "scenes/UiKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// The cases share one canvas and run in order, each starting from the screen and reference the one
// before left behind.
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
    // The fit compares the screen's shape with the reference's. 960 by 720 is 1.33, narrower than
    // 16:9 (1.78), so 0; 1560 by 720 is 2.17, so 1; 1560 by 1000 is 1.56, so 0 again. Against a
    // square reference the same 1.56 is wide, so 1.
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
             // The variable is captured by reference, so later cases and the checks follow the new
             // canvas. It starts with its own reference instead of the square one, which is why
             // 1.56 counts as narrow again.
             canvas = go->AddComponent<eng::Canvas>();
         },
         0.0f},
        {"the same screen and reference again", [&] { canvas->SetMatchWidthOrHeight(0.5f); }, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        runner.Step();
        // One frame must be enough to react; the three after it show that the value then holds.
        EXPECT_EQ(canvas->matchWidthOrHeight(), c.expected);
        runner.Step(3);
        EXPECT_EQ(canvas->matchWidthOrHeight(), c.expected);
    }
}

namespace {

// Runs a change from inside the update pass (before or after the canvases, by creation order).
class PassChange final : public eng::Component {
public:
    std::function<void()> change;
    void Update() override {
        if (!change) return;
        change();
        // Each change runs in one frame only. Without the reset it would be repeated in every
        // later frame and hide whether the fit holds its value.
        change = nullptr;
    }
};

}  // namespace

// Two canvases get identical changes, one with a fit that may sleep and one with a fit that never
// does. The second serves as the reference, so no expected values are written down.
TEST(ExpandCanvasTest, ASleepingFitFollowsEveryChangeInTheFrameAFitThatNeverSleepsDoes) {
    eng::HeadlessRunner runner(1280, 720, 60);
    struct Fitted {
        eng::GameObject* go = nullptr;
        eng::Canvas* canvas = nullptr;
        eng::Canvas* second = nullptr;
        scenes::ui::ExpandCanvas* fit = nullptr;
    };
    Fitted sleeping, twin;
    PassChange* before = nullptr;
    PassChange* after = nullptr;
    runner.BuildScene([&] {
        // Objects update in creation order: Before, the two canvases, After. A change made by the
        // first is there when the fits run in that frame; one made by the last comes when they
        // have already run.
        before = eng::GameObject::Create("Before")->AddComponent<PassChange>();
        for (auto [f, neverSleeps] : {std::pair{&sleeping, false}, std::pair{&twin, true}}) {
            f->go = eng::GameObject::Create("Canvas");
            f->canvas = f->go->AddComponent<eng::Canvas>();
            f->fit = f->go->AddComponent<scenes::ui::ExpandCanvas>(neverSleeps);
        }
        after = eng::GameObject::Create("After")->AddComponent<PassChange>();
    });
    auto both = [&](const std::function<void(Fitted&)>& change) {
        // The change is copied into the returned function, because the argument is a temporary
        // that is gone by the time a case runs. The two canvases stay references, so each case
        // sees their current pointers.
        return [&, change] {
            change(sleeping);
            change(twin);
        };
    };
    struct Case {
        const char* name;
        std::function<void()> between;   // between frames
        std::function<void()> inPass;    // from the update pass
        bool fromBehind = false;         // inPass runs after the canvases
    };
    const std::vector<Case> cases = {
        {"a quiet spell", {}, {}},
        {"4:3 screen", [&] { runner.engine().screenWidth = 960; }, {}},
        {"a wide phone", [&] { runner.engine().screenWidth = 1560; }, {}},
        {"a write before the fit in the pass", {}, both([](Fitted& f) { f.canvas->SetMatchWidthOrHeight(0.3f); })},
        {"a write after the fit in the pass", {}, both([](Fitted& f) { f.canvas->SetMatchWidthOrHeight(0.6f); }),
         true},
        {"a squarer reference in the pass", {},
         both([](Fitted& f) { f.canvas->SetReferenceResolution({1000.0f, 1000.0f}); })},
        {"a taller screen while the fit is off",
         [&] {
             // The screen changes while both fits are off, and they come back on inside the pass,
             // so a fit has to catch up with a change it could not have seen happen.
             sleeping.fit->SetEnabled(false);
             twin.fit->SetEnabled(false);
             runner.engine().screenHeight = 1400;
         },
         both([](Fitted& f) { f.fit->SetEnabled(true); })},
        {"the canvas taken away",
         both([](Fitted& f) {
             eng::Destroy(f.canvas);
             f.canvas = nullptr;
         }),
         {}},
        {"a new canvas", {}, both([](Fitted& f) { f.canvas = f.go->AddComponent<eng::Canvas>(); })},
        {"a new canvas after the fit",
         both([](Fitted& f) {
             eng::Destroy(f.canvas);
             // The object has no canvas when the fits run in this frame, since the new one is
             // added behind them.
             f.canvas = nullptr;
         }),
         both([](Fitted& f) { f.canvas = f.go->AddComponent<eng::Canvas>(); }), true},
        {"a second canvas", both([](Fitted& f) { f.second = f.go->AddComponent<eng::Canvas>(); }), {}},
        {"the first canvas taken away, the second left",
         both([](Fitted& f) {
             eng::Destroy(f.canvas);
             // From here on the second canvas is the one compared, as the first pointer no longer
             // names a live component.
             f.canvas = f.second;
         }),
         {}},
        {"the screen back", [&] { runner.engine().screenHeight = 720; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Calling an empty std::function throws, so a case that leaves out a part must be tested
        // for it.
        if (c.between) c.between();
        // Only stored here: the change runs in the first of the three frames below, and the other
        // two show whether both fits settle alike.
        if (c.inPass) (c.fromBehind ? after : before)->change = c.inPass;
        for (int frame = 0; frame < 3; ++frame) {
            runner.Step();
            SCOPED_TRACE(frame);
            ASSERT_EQ(sleeping.canvas != nullptr, twin.canvas != nullptr);
            if (sleeping.canvas) {
                // Compared after every frame, so a sleeping fit that reaches the right value one
                // frame late still fails. The assertion stops the test because later cases build
                // on this state.
                ASSERT_EQ(sleeping.canvas->matchWidthOrHeight(), twin.canvas->matchWidthOrHeight());
            }
        }
    }
}
