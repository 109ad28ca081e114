// The window loop on SDL's dummy video driver: a frame limit ends it after exactly that many
// presented frames, so start-up can be timed from outside.
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/sdl/WindowBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace eng;

namespace {

int framesSeen = 0;

// Counts frames; quits well past any limit under test, so a loop that ignores its limit fails
// instead of running for ever.
class FrameCounter : public Component {
public:
    void Update() override {
        if (++framesSeen >= 100) Engine::Get().quitRequested = true;
    }
};

class WindowLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        framesSeen = 0;
    }
};

}  // namespace

TEST_F(WindowLoopTest, FrameLimitEndsTheLoopAfterThatManyPresentedFrames) {
    for (long limit : {1L, 4L}) {
        framesSeen = 0;
        const int rc = RunWindowLoop("loop test", 320, 200, [] { GameObject::Create("counter")->AddComponent<FrameCounter>(); },
                                     limit);
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(framesSeen, limit) << "limit " << limit;
        EXPECT_EQ(Engine::Get().backend(), nullptr);
        Engine::Get().quitRequested = false;
    }
}

TEST_F(WindowLoopTest, WithoutALimitTheLoopRunsUntilTheGameQuits) {
    RunWindowLoop("loop test", 320, 200, [] {
        struct QuitAfterTen : Component {
            void Update() override {
                if (++framesSeen == 10) Engine::Get().quitRequested = true;
            }
        };
        GameObject::Create("quitter")->AddComponent<QuitAfterTen>();
    });
    EXPECT_EQ(framesSeen, 10);
    Engine::Get().quitRequested = false;
}
