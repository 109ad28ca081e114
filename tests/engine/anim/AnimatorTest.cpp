// The animator's state machine, tracks and events, and the skeletal figures' tracks.
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonFigure.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <functional>
#include <vector>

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

namespace {

// A state whose clip ends and then holds, with ways out by exit time, by a bool, by an int and
// by a trigger into a looping clip.
std::shared_ptr<AnimatorController> Holder() {
    auto c = std::make_shared<AnimatorController>();
    c->entryState = "hold";
    c->parameters = {{"go", ParameterType::Trigger, 0}, {"on", ParameterType::Bool, 0},
                     {"level", ParameterType::Int, 0}};
    AnimationClip hold{"hold", 0.5f, false, {}, {Ev(0.5f, "Held")}};
    hold.tracks.push_back({"", TrackProperty::LocalScale, {{0, {1, 1, 1, 0}}, {0.5f, {2, 2, 2, 0}}}});
    AnimationClip spin{"spin", 0.5f, true, {}, {}};
    spin.tracks.push_back({"", TrackProperty::LocalPosition, {{0, {0, 0, 0, 0}}, {0.5f, {10, 0, 0, 0}}}});
    c->clips = {hold, spin};
    c->states = {{"hold", "hold"}, {"late", ""}, {"flag", ""}, {"spin", "spin"}};
    c->transitions = {{"hold", "late", {}, true, 4.0f},
                      {"hold", "flag", {{"on", ConditionMode::If}}},
                      {"hold", "flag", {{"level", ConditionMode::Greater, 2}}},
                      {"hold", "spin", {{"go", ConditionMode::If}}}};
    return c;
}

// The same, but its held state leaves at once for the loop.
std::shared_ptr<AnimatorController> HolderLeavingAtOnce() {
    auto c = Holder();
    c->transitions = {{"hold", "spin", {}, true, 0.0f}};
    return c;
}

}  // namespace

// Once its clip has ended, an animator waits cheaply; every way out must still be taken on time.
TEST(AnimatorRestTest, AHeldStateStillLeavesOnEveryKindOfChange) {
    struct Case {
        const char* name;
        std::function<void(Animator&)> change;   // done after 40 frames in the held state
        const char* stateAfter;                  // one frame after the change
    };
    const std::vector<Case> cases = {
        {"nothing", [](Animator&) {}, "hold"},
        {"bool", [](Animator& a) { a.SetBool("on", true); }, "flag"},
        {"int above", [](Animator& a) { a.SetInteger("level", 3); }, "flag"},
        {"int below", [](Animator& a) { a.SetInteger("level", 2); }, "hold"},
        {"trigger", [](Animator& a) { a.SetTrigger("go"); }, "spin"},
        {"controller",
         [](Animator& a) {
             static std::vector<std::shared_ptr<const AnimatorController>> kept;   // its state lives there
             kept.push_back(a.controller);
             a.controller = HolderLeavingAtOnce();
         },
         "spin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessRunner runner{1280, 720, 60};
        GameObject* go = GameObject::Create("holder");
        auto* animator = go->AddComponent<Animator>(Holder());
        int held = 0;
        animator->AddEventListener("Held", nullptr, [&](const AnimationEvent&) { ++held; });
        runner.Step(40);
        EXPECT_EQ(held, 1);
        EXPECT_FLOAT_EQ(go->transform.localScale().x, 2.0f);
        // Time goes on at rest, step by step as the frames went.
        float seconds = 0.0f;
        for (Micros frame = 1; frame <= 40; ++frame)
            seconds += MicrosToSeconds(frame * kMicrosPerSecond / 60 - (frame - 1) * kMicrosPerSecond / 60);
        EXPECT_EQ(animator->normalizedTime(), seconds / 0.5f);
        c.change(*animator);
        runner.Step();
        EXPECT_TRUE(animator->IsInState(c.stateAfter)) << animator->currentStateName();
        EXPECT_EQ(held, 1);
    }
}

TEST(AnimatorRestTest, ExitTimeAfterTheClipEndedAndALoopKeepsSampling) {
    HeadlessRunner runner{1280, 720, 60};
    GameObject* go = GameObject::Create("holder");
    auto* animator = go->AddComponent<Animator>(Holder());
    runner.Step(110);   // 1.83 s: the exit time of 2 s (4 plays of 0.5 s) is still ahead
    EXPECT_TRUE(animator->IsInState("hold"));
    runner.Step(10);
    EXPECT_TRUE(animator->IsInState("late"));

    animator->Play("spin");
    std::vector<float> seen;
    for (int i = 0; i < 40; ++i) {
        runner.Step();
        seen.push_back(go->transform.localPosition().x);
    }
    // 0.5 s loops at 60 Hz: the position climbs in steps of 1/3 and starts over.
    EXPECT_NEAR(seen[0], 10.0f / 30.0f, 1e-3f);
    EXPECT_NEAR(seen[34], 5 * 10.0f / 30.0f, 1e-2f);
    EXPECT_LT(seen[31], seen[28]);
}

namespace {

// A resting idle pose left by a trigger into a short pop that returns by exit time; with a far
// exit time the idle state never rests for good, so its animator runs every frame.
std::shared_ptr<AnimatorController> Popper(bool farExit) {
    auto c = std::make_shared<AnimatorController>();
    c->entryState = "idle";
    c->parameters = {{"pop", ParameterType::Trigger, 0}};
    AnimationClip idle{"idle", 0.1f, false, {}, {}};
    idle.tracks.push_back({"", TrackProperty::LocalScale, {{0, {0.5f, 0.5f, 1, 0}}, {0.1f, {1, 1, 1, 0}}}});
    AnimationClip pop{"pop", 0.16f, false, {}, {}};
    pop.tracks.push_back({"", TrackProperty::LocalScale, {{0, {1, 1, 1, 0}}, {0.06f, {1.2f, 1.2f, 1, 0}}, {0.16f, {1, 1, 1, 0}}}});
    c->clips = {idle, pop};
    c->states = {{"idle", "idle"}, {"pop", "pop"}, {"far", ""}};
    c->transitions = {{"Any", "pop", {{"pop", ConditionMode::If}}}, {"pop", "idle", {}, true, 1.0f}};
    if (farExit) c->transitions.push_back({"idle", "far", {}, true, 1e9f});
    return c;
}

// Reads both animators' time in its Update and pops both on the frames it is told.
class TwinWatcher : public Component {
public:
    Animator* resting = nullptr;
    Animator* awake = nullptr;
    std::vector<std::int64_t> popFrames;
    int mismatches = 0;
    void Update() override {
        if (std::find(popFrames.begin(), popFrames.end(), Time::frameCount()) == popFrames.end()) return;
        if (std::bit_cast<std::uint32_t>(resting->normalizedTime()) != std::bit_cast<std::uint32_t>(awake->normalizedTime()))
            ++mismatches;
        resting->SetTrigger("pop");
        awake->SetTrigger("pop");
    }
};

}  // namespace

// An animator at rest leaves the frame loop and counts its frames afterwards; read or woken at any
// point of a frame (before or after its place in the pass, between frames, after long sleeps), it
// matches an animator that ran every frame bit for bit.
TEST(AnimatorRestTest, ASleepingAnimatorMatchesOneThatRanEveryFrame) {
    HeadlessRunner runner{1280, 720, 60};
    auto* early = GameObject::Create("early")->AddComponent<TwinWatcher>();
    GameObject* restingGo = GameObject::Create("resting");
    GameObject* awakeGo = GameObject::Create("awake");
    auto* resting = restingGo->AddComponent<Animator>(Popper(false));
    auto* awake = awakeGo->AddComponent<Animator>(Popper(true));
    resting->speed = awake->speed = 0.7f;
    auto* late = GameObject::Create("late")->AddComponent<TwinWatcher>();
    for (TwinWatcher* w : {early, late}) {
        w->resting = resting;
        w->awake = awake;
    }
    // Sleeps of up to 1150 frames, longer than the clock keeps steps for.
    early->popFrames = {40, 1700};
    late->popFrames = {90, 2850};
    int mismatches = 0, stateMismatches = 0;
    for (int frame = 1; frame <= 3000; ++frame) {
        runner.Step();
        if (frame == 1200 || frame == 3000) {   // between frames
            if (std::bit_cast<std::uint32_t>(resting->normalizedTime()) != std::bit_cast<std::uint32_t>(awake->normalizedTime()))
                ++mismatches;
            resting->SetTrigger("pop");
            awake->SetTrigger("pop");
        }
        if (frame == 2000) Time::SetTimeScale(0.0f);
        if (frame == 2050) Time::SetTimeScale(2.0f);
        if (resting->currentStateName() != awake->currentStateName() ||
            restingGo->transform.localScale() != awakeGo->transform.localScale())
            ++stateMismatches;
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(stateMismatches, 0);
    EXPECT_EQ(early->mismatches + late->mismatches, 0);
    runner.Step();
    EXPECT_TRUE(resting->IsInState("pop"));
}

namespace {

// Switches both twins' objects off in its Update on the frame it is told.
class TwinSwitcher : public Component {
public:
    GameObject* resting = nullptr;
    GameObject* awake = nullptr;
    std::int64_t offFrame = -1;
    void Update() override {
        if (Time::frameCount() != offFrame) return;
        resting->SetActive(false);
        awake->SetActive(false);
    }
};

}  // namespace

// An animator switched off while asleep counts no more frames, with the speed it had then, however
// long it stays off (past the clock's log of steps), and whether it is switched off between frames
// or before or after its place in the frame's pass; destroyed while off, it simply goes.
TEST(AnimatorRestTest, ASleeperSwitchedOffStopsCountingLikeOneThatRanEveryFrame) {
    for (const char* when : {"between frames", "early in the pass", "late in the pass"}) {
        SCOPED_TRACE(when);
        HeadlessRunner runner{1280, 720, 60};
        auto* early = GameObject::Create("early")->AddComponent<TwinSwitcher>();
        GameObject* restingGo = GameObject::Create("resting");
        GameObject* awakeGo = GameObject::Create("awake");
        auto* resting = restingGo->AddComponent<Animator>(Popper(false));
        auto* awake = awakeGo->AddComponent<Animator>(Popper(true));
        resting->speed = awake->speed = 0.7f;
        auto* late = GameObject::Create("late")->AddComponent<TwinSwitcher>();
        for (TwinSwitcher* s : {early, late}) {
            s->resting = restingGo;
            s->awake = awakeGo;
        }
        const std::string moment = when;
        if (moment == "early in the pass") early->offFrame = 300;
        if (moment == "late in the pass") late->offFrame = 300;
        runner.Step(299);
        if (moment == "between frames") {
            restingGo->SetActive(false);
            awakeGo->SetActive(false);
        }
        runner.Step();
        ASSERT_FALSE(restingGo->activeSelf());
        resting->speed = awake->speed = 3.0f;   // changed while off: the frames before do not see it
        for (int frames : {1, 10, 1500}) {
            runner.Step(frames);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(resting->normalizedTime()), std::bit_cast<std::uint32_t>(awake->normalizedTime()))
                << frames;
        }
        restingGo->SetActive(true);
        awakeGo->SetActive(true);
        runner.Step(3);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(resting->normalizedTime()), std::bit_cast<std::uint32_t>(awake->normalizedTime()));
        EXPECT_EQ(restingGo->transform.localScale(), awakeGo->transform.localScale());
        runner.Step(60);   // asleep again, then off and destroyed
        restingGo->SetActive(false);
        Destroy(restingGo);
        runner.Step(1100);   // the clock's catch-ups of sleepers must not meet it
        EXPECT_TRUE(awake->IsInState("idle"));
    }
}

// Each state met again keeps its own clip and its own ways out: "a" waits for its trigger however
// long, "b" returns by its exit time; round after round, and after the controller was swapped away
// and back.
TEST(AnimatorStatesTest, StatesMetAgainKeepTheirOwnClipsAndTransitions) {
    auto controller = std::make_shared<AnimatorController>();
    controller->entryState = "a";
    controller->parameters = {{"go", ParameterType::Trigger, 0}};
    AnimationClip a{"a", 0.1f, false, {}, {}};
    a.tracks.push_back({"", TrackProperty::LocalScale, {{0, {1, 1, 1, 0}}, {0.1f, {2, 2, 2, 0}}}});
    AnimationClip b{"b", 0.2f, false, {}, {}};
    b.tracks.push_back({"", TrackProperty::LocalScale, {{0, {3, 3, 3, 0}}, {0.2f, {4, 4, 4, 0}}}});
    controller->clips = {a, b};
    controller->states = {{"a", "a"}, {"b", "b"}};
    controller->transitions = {{"a", "b", {{"go", ConditionMode::If}}}, {"b", "a", {}, true, 1.0f}};
    HeadlessRunner runner{1280, 720, 60};
    GameObject* go = GameObject::Create("cycler");
    auto* animator = go->AddComponent<Animator>(controller);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        if (round == 2) {   // away to another controller and back
            animator->controller = Holder();
            runner.Step(3);
            EXPECT_TRUE(animator->IsInState("a")) << animator->currentStateName();   // still the old state object
            animator->controller = controller;
            animator->Play("a");
        }
        runner.Step(90);
        EXPECT_TRUE(animator->IsInState("a"));
        EXPECT_EQ(go->transform.localScale(), glm::vec3(2.0f));
        animator->SetTrigger("go");
        runner.Step(6);
        EXPECT_TRUE(animator->IsInState("b"));
        EXPECT_GT(go->transform.localScale().x, 3.0f);
        runner.Step(12);   // past b's 0.2 s: back to a
        EXPECT_TRUE(animator->IsInState("a")) << animator->currentStateName();
    }
}
