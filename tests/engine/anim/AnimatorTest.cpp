// The animator's state machine, tracks and events, and the skeletal figures' tracks.
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonFigure.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

AnimationEvent Ev(float time, const char* function) {
    AnimationEvent e;
    e.time = time;
    e.function = function;
    return e;
}

// A curtain-like controller: "closing" (0.5 s, event "Closed" at its end) on show,
// trigger "exit" -> "opening" (0.5 s, event "Opened" at its end, position track).
std::shared_ptr<AnimatorController> Curtain() {
    auto c = std::make_shared<AnimatorController>();
    c->entryState = "closing";
    c->parameters = {{"exit", ParameterType::Trigger, 0}, {"win", ParameterType::Bool, 0},
                     {"skip", ParameterType::Trigger, 0}};
    AnimationClip closing{"closing", 0.5f, false, {}, {Ev(0.0f, "Began"), Ev(0.5f, "Closed")}};
    AnimationClip opening{"opening", 0.5f, false, {}, {Ev(0.5f, "Opened")}};
    opening.tracks.push_back({"", TrackProperty::LocalPosition, {{0, {0, 0, 0, 0}}, {0.5f, {0, 100, 0, 0}}}});
    opening.tracks.push_back({"panel", TrackProperty::Active, {{0, {1, 0, 0, 0}}, {0.25f, {0, 0, 0, 0}}}});
    c->clips = {closing, opening};
    c->states = {{"closing", "closing"}, {"opening", "opening"}, {"won", ""}};
    c->transitions = {{"Any", "opening", {{"exit", ConditionMode::If}}},
                      {"Any", "won", {{"skip", ConditionMode::If}}},
                      {"opening", "won", {{"win", ConditionMode::If}}, true, 1.0f}};
    return c;
}

// Journals the animation events it receives.
class Receiver : public Component, public AnimationEventReceiver {
public:
    explicit Receiver(std::vector<std::string>& journal) : journal_(journal) {
        for (const char* name : {"Began", "Closed", "Opened"})
            RegisterAnimationEvent(name, [this, name] { journal_.push_back(name); });
    }

private:
    std::vector<std::string>& journal_;
};

}  // namespace

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        go = GameObject::Create("curtain");
        GameObject::Create("panel", &go->transform);
        go->AddComponent<Receiver>(journal);
        animator = go->AddComponent<Animator>(Curtain());
    }
    HeadlessRunner runner{1280, 720, 60};
    std::vector<std::string> journal;
    GameObject* go = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerLeadsToTheNextClipWhoseTracksAndEndEventRun) {
    runner.Step(40);
    EXPECT_EQ(journal, (std::vector<std::string>{"Began", "Closed"}));
    animator->SetTrigger("exit");
    runner.Step();
    EXPECT_TRUE(animator->IsInState("opening"));
    EXPECT_FALSE(animator->IsTriggerSet("exit"));   // consumed
    runner.Step(15);
    EXPECT_NEAR(go->transform.localPosition().y, 50.0f, 4.0f);
    runner.Step(5);
    EXPECT_FALSE(go->transform.GetChild(0)->gameObject()->activeSelf());
    runner.Step(25);
    EXPECT_FLOAT_EQ(go->transform.localPosition().y, 100.0f);
    EXPECT_EQ(journal.back(), "Opened");
}

TEST_F(AnimatorTest, EndEventsFireAfterALongFrameAndWhenATransitionCutsTheClip) {
    runner.Step();
    runner.StepWithDelta(300'000);
    runner.StepWithDelta(300'000);     // a hitch that jumps past the clip's end
    EXPECT_EQ(journal, (std::vector<std::string>{"Began", "Closed"}));
    animator->SetTrigger("exit");
    runner.Step(5);
    animator->SetTrigger("skip");      // cuts "opening" short: its end event still fires
    runner.Step();
    EXPECT_TRUE(animator->IsInState("won"));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Opened"), 1);
}

TEST_F(AnimatorTest, ShowingRestartsTheEntryStateAndHidingClearsTriggers) {
    runner.Step(10);
    animator->SetTrigger("exit");
    runner.Step(5);
    ASSERT_TRUE(animator->IsInState("opening"));
    go->SetActive(false);
    animator->SetTrigger("exit");      // ignored while hidden
    go->SetActive(true);
    EXPECT_TRUE(animator->IsInState("closing"));
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
    journal.clear();
    runner.Step(40);
    EXPECT_TRUE(animator->IsInState("closing"));
    EXPECT_EQ(journal, (std::vector<std::string>{"Began", "Closed"}));

    animator->SetTrigger("exit");
    go->SetActive(false);               // a latched trigger does not survive hiding
    go->SetActive(true);
    runner.Step(40);
    EXPECT_TRUE(animator->IsInState("closing"));
}

TEST_F(AnimatorTest, AnEventMayHideItsOwnObject) {
    animator->AddEventListener("Closed", go, [this](const AnimationEvent&) { go->SetActive(false); });
    runner.Step(40);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(journal.back(), "Closed");
}

TEST_F(AnimatorTest, ExitTimeWithABoolAndUnknownParametersLogOnce) {
    LogCapture capture;
    animator->SetBool("win", true);
    animator->SetTrigger("nope");
    animator->SetTrigger("nope");
    animator->SetTrigger("exit");
    runner.Step(20);
    EXPECT_TRUE(animator->IsInState("opening"));   // exit time not reached
    runner.Step(20);
    EXPECT_TRUE(animator->IsInState("won"));
    EXPECT_EQ(capture.Count("nope"), 1);
}

TEST(SkeletonFigureTest, OnceThenLoopOnTrackZeroWithCompletionCallbacks) {
    HeadlessRunner runner{1280, 720, 60};
    auto* figure = GameObject::Create("figure")->AddComponent<SkeletonFigure>(
        SkeletonFigure::MakePlaceholder({"victoryReaction", "victory"}));
    int reactionDone = 0, loops = 0;
    figure->SetAnimation(0, "victoryReaction", false)->onComplete = [&](TrackEntry&) { ++reactionDone; };
    runner.Step(90);
    EXPECT_EQ(reactionDone, 1);
    figure->SetAnimation(0, "victory", true)->onComplete = [&](TrackEntry&) { ++loops; };
    runner.Step(150);
    EXPECT_EQ(loops, 2);
    EXPECT_EQ(figure->GetCurrent(0)->animation, "victory");
    EXPECT_EQ(figure->pose().size(), 6u);
    LogCapture capture;
    EXPECT_EQ(figure->SetAnimation(0, "missing", true), nullptr);
    EXPECT_EQ(figure->GetCurrent(0)->animation, "victory");
}
