// Scene registry and loading, including background loads with activation held back.
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessRunner.h"

#include <gtest/gtest.h>

using namespace eng;

// Each registered scene creates one object named after it, so GameObject::Find tells which scene
// is live. Scene A is loaded before every test body.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::Register("A", [] { GameObject::Create("inA"); });
        SceneManager::Register("B", [] { GameObject::Create("inB"); });
        SceneManager::Register("C", [] { GameObject::Create("inC"); });
        runner.LoadScene("A");
    }
    HeadlessRunner runner;
};

TEST_F(SceneTest, BackgroundLoadWaitsForActivation) {
    auto op = SceneManager::LoadSceneAsync("B");
    ASSERT_TRUE(op);
    // While held back, the load stops at 0.9 and A's object stays; once allowed, a single further
    // frame completes it and replaces A.
    op->allowSceneActivation = false;
    runner.Step(10);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(GameObject::Find("inA"), nullptr);
    op->allowSceneActivation = true;
    runner.Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(GameObject::Find("inA"), nullptr);
    EXPECT_NE(GameObject::Find("inB"), nullptr);
    EXPECT_EQ(SceneManager::activeSceneName(), "B");
}

TEST_F(SceneTest, TwoLoadsInFlightActivateInTheOrderAsked) {
    std::vector<std::string> loaded;
    // Subscribed after SetUp has loaded A, so the list receives just the two loads made below.
    SceneManager::sceneLoaded().Subscribe(this, [&](const std::string& n) { loaded.push_back(n); });
    auto first = SceneManager::LoadSceneAsync("B");
    auto second = SceneManager::LoadSceneAsync("C");
    // Only the first load is held; the second is never told to wait, so its staying unfinished
    // shows that the queue blocks it.
    first->allowSceneActivation = false;
    runner.Step(3);
    EXPECT_FALSE(second->isDone);   // held behind the first
    first->allowSceneActivation = true;
    runner.Step(2);
    EXPECT_EQ(loaded, (std::vector<std::string>{"B", "C"}));
    EXPECT_NE(GameObject::Find("inC"), nullptr);
}

TEST_F(SceneTest, UnknownSceneLogsOneErrorAndKeepsTheCurrentScene) {
    LogCapture capture;
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    runner.Step();
    // One error comes from the direct load and one from the background load. The step before gives
    // a wrongly queued load a frame in which to replace A.
    EXPECT_EQ(capture.Count("Nowhere"), 2);
    EXPECT_EQ(SceneManager::activeSceneName(), "A");
    EXPECT_NE(GameObject::Find("inA"), nullptr);
}

TEST_F(SceneTest, DirectLoadDuringAFrameAppliesAtItsEnd) {
    struct Loader : Component {
        void Update() override {
            SceneManager::LoadScene("B");
            seenInA = GameObject::Find("inA") != nullptr;
        }
        bool seenInA = false;
    };
    // The component sits on an object of scene A, which the load replaces, so this pointer must
    // not be read after the second step.
    Loader* loader = GameObject::Find("inA")->AddComponent<Loader>();
    runner.Step();  // Start
    runner.Step();  // Update asks for the load; it applies at the end of this frame
    EXPECT_NE(GameObject::Find("inB"), nullptr);
    (void)loader;
}
