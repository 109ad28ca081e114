// Tweens on the virtual clock: end values, callbacks, delays, sequences, loops,
// easing and lifetimes.
#include "engine/anim/Tweens.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

using namespace eng;

class TweenTest : public ::testing::Test {
protected:
    HeadlessRunner runner{1280, 720, 60};
    GameObject* go = GameObject::Create("thing");
};

TEST_F(TweenTest, EndsExactlyOnItsLastFrameAndCompletesOnce) {
    int completions = 0;
    std::int64_t completedFrame = -1;
    DOMove(go->transform, {3, 4, 5}, 0.5f)->SetEase(Ease::OutBack).OnComplete([&] {
        ++completions;
        completedFrame = Time::frameCount();
    });
    runner.Step(29);
    EXPECT_NE(go->transform.position(), glm::vec3(3, 4, 5));
    EXPECT_EQ(completions, 0);
    runner.Step(1);   // 30 frames = 0.5 s
    EXPECT_EQ(go->transform.position(), glm::vec3(3, 4, 5));
    runner.Step(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(completedFrame, 30);
    EXPECT_EQ(DOTween::TotalPlayingTweens(), 0);
}

TEST_F(TweenTest, DelayReadsTheStartValueWhenTheTweenBegins) {
    DOLocalMove(go->transform, {10, 0, 0}, 1.0f)->SetDelay(0.5f).SetEase(Ease::Linear);
    runner.Step(15);
    go->transform.SetLocalPosition({4, 0, 0});   // moved during the delay: the tween starts from here
    runner.Step(45);                           // 0.5 s into the tween
    EXPECT_NEAR(go->transform.localPosition().x, 7.0f, 1e-3f);
    runner.Step(30);
    EXPECT_FLOAT_EQ(go->transform.localPosition().x, 10.0f);
}

TEST_F(TweenTest, SequenceAppendsJoinsAndCallsBackInOrder) {
    std::vector<std::string> journal;
    auto* other = GameObject::Create("other");
    auto seq = DOTween::Sequence();
    seq->Append(DOScale(go->transform, 2.0f, 0.5f)->OnComplete([&] { journal.push_back("scaled"); }));
    seq->Join(DOLocalMove(other->transform, {1, 0, 0}, 0.25f)->OnComplete([&] { journal.push_back("moved"); }));
    seq->AppendCallback([&] { journal.push_back("callback"); });
    seq->AppendInterval(0.5f);
    seq->Append(DOLocalMove(go->transform, {0, 2, 0}, 0.5f));
    seq->OnComplete([&] { journal.push_back("done"); });
    EXPECT_FLOAT_EQ(seq->duration(), 1.5f);
    runner.Step(30);
    EXPECT_EQ(journal, (std::vector<std::string>{"moved", "scaled", "callback"}));
    EXPECT_EQ(go->transform.localScale(), glm::vec3(2.0f));
    EXPECT_EQ(go->transform.localPosition(), glm::vec3(0.0f));   // the last move waits behind the interval
    runner.Step(60);
    EXPECT_EQ(go->transform.localPosition(), glm::vec3(0, 2, 0));
    EXPECT_EQ(journal.back(), "done");
}

TEST_F(TweenTest, RestartLoopsReplayFromTheStartAndCompleteAfterTheLast) {
    int completions = 0;
    DOLocalMove(go->transform, {1, 0, 0}, 0.5f)->SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++completions; });
    runner.Step(45);   // 1.5 loops: halfway through the second play
    EXPECT_NEAR(go->transform.localPosition().x, 0.5f, 1e-3f);
    runner.Step(45);
    EXPECT_FLOAT_EQ(go->transform.localPosition().x, 1.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillByTargetAndDeathWithTheTargetSkipCompletion) {
    int completions = 0;
    auto* image = GameObject::Create("img")->AddComponent<Image>();
    DOFade(*image, 0.0f, 1.0f)->OnComplete([&] { ++completions; });
    DOScale(go->transform, 3.0f, 1.0f)->OnComplete([&] { ++completions; });
    auto* doomed = GameObject::Create("doomed");
    DOLocalMove(doomed->transform, {5, 5, 5}, 1.0f)->OnComplete([&] { ++completions; });
    runner.Step(30);
    EXPECT_EQ(DOKill(go->transform), 1);
    Destroy(doomed);
    const float alpha = image->color.a;
    EXPECT_GT(alpha, 0.0f);
    EXPECT_LT(alpha, 1.0f);
    runner.Step(60);
    EXPECT_EQ(completions, 1);   // only the fade ran to its end
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    // Kill with completion jumps to the end and calls back.
    DOScale(go->transform, 5.0f, 1.0f)->OnComplete([&] { ++completions; });
    DOTween::Kill(go, true);
    EXPECT_EQ(go->transform.localScale(), glm::vec3(5.0f));
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, JumpRisesByItsPowerAndLandsOnTheTarget) {
    float highest = 0;
    DOLocalJump(go->transform, {10, 0, 0}, 150, 1, 0.3f)->SetEase(Ease::Linear).OnUpdate([&] {
        highest = std::max(highest, go->transform.localPosition().y);
    });
    runner.Step(18);
    EXPECT_EQ(go->transform.localPosition(), glm::vec3(10, 0, 0));
    EXPECT_NEAR(highest, 150.0f, 2.0f);
}

// The running list lets go of a tween once it is done with it, however it ended: killed
// between frames, killed from another tween's callback, taken into a sequence, or finished,
// also on frames where nothing else ends.
TEST_F(TweenTest, TheManagerLetsGoOfEveryTweenThatLeft) {
    GameObject* other = GameObject::Create("other");
    std::weak_ptr<Tween> betweenFrames = DOMove(go->transform, {1, 0, 0}, 5.0f);
    TweenPtr keeper = DOMove(other->transform, {0, 1, 0}, 5.0f);   // runs on throughout
    runner.Step(3);
    DOKill(go->transform);
    runner.Step();
    EXPECT_TRUE(betweenFrames.expired());

    std::weak_ptr<Tween> fromCallback = DOScale(go->transform, 2.0f, 5.0f);
    TweenPtr killer = DOTween::To<float>([] { return 0.0f; }, [](const float&) {}, 1.0f, 5.0f);
    bool killed = false;
    killer->OnUpdate([&] {
        if (!killed) killed = DOKill(go->transform) == 1;
    });
    killer.reset();
    runner.Step(2);
    EXPECT_TRUE(killed);
    EXPECT_TRUE(fromCallback.expired());

    std::weak_ptr<Tween> finished = DOScale(go->transform, 3.0f, 0.1f);
    runner.Step(7);
    EXPECT_TRUE(finished.expired());
    EXPECT_EQ(go->transform.localScale(), glm::vec3(3.0f));
    EXPECT_EQ(DOTween::TotalPlayingTweens(), 2);   // the keeper and the killer
}

// A callback that empties the running list mid-frame: the tweens it let go of stay alive
// until the frame's pass is over (the pass still holds them), then they are released.
TEST_F(TweenTest, ClearingTheListFromACallbackWaitsForTheFramesPassToEnd) {
    GameObject* other = GameObject::Create("other");
    int cleared = 0;
    std::weak_ptr<Tween> clearer = DOTween::To<float>([] { return 0.0f; }, [](const float&) {}, 1.0f, 5.0f);
    clearer.lock()->OnUpdate([&] {
        ++cleared;
        TweenManager::Clear();
    });
    std::weak_ptr<Tween> after = DOScale(other->transform, 2.0f, 5.0f);
    runner.Step();
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(clearer.expired());
    EXPECT_TRUE(after.expired());
    EXPECT_EQ(other->transform.localScale(), glm::vec3(1.0f));   // not advanced after the clear
    runner.Step(3);
    EXPECT_EQ(cleared, 1);
    DOScale(other->transform, 2.0f, 0.1f);   // the manager runs on afterwards
    runner.Step(6);
    EXPECT_EQ(other->transform.localScale(), glm::vec3(2.0f));
}

// Every transform tween reads its own value at the start, writes only that value, and adds
// its end to the start when relative.
TEST_F(TweenTest, TransformTweensDriveTheirOwnValueAndAddWhenRelative) {
    struct Case {
        const char* name;
        TweenPtr (*start)(Transform&, const glm::vec3&);
        glm::vec3 (*read)(const Transform&);
    };
    const Case cases[] = {
        {"move", [](Transform& t, const glm::vec3& v) { return DOMove(t, v, 0.5f); },
         [](const Transform& t) { return t.position(); }},
        {"local move", [](Transform& t, const glm::vec3& v) { return DOLocalMove(t, v, 0.5f); },
         [](const Transform& t) { return t.localPosition(); }},
        {"scale", [](Transform& t, const glm::vec3& v) { return DOScale(t, v, 0.5f); },
         [](const Transform& t) { return t.localScale(); }},
        {"rotate", [](Transform& t, const glm::vec3& v) { return DORotate(t, v, 0.5f); },
         [](const Transform& t) { return t.eulerAngles(); }},
        {"local rotate", [](Transform& t, const glm::vec3& v) { return DOLocalRotate(t, v, 0.5f); },
         [](const Transform& t) { return t.localEulerAngles(); }},
    };
    GameObject* parent = GameObject::Create("parent");
    parent->transform.SetPosition({100, 0, 0});
    for (const Case& c : cases) {
        GameObject* thing = GameObject::Create(c.name);
        thing->transform.SetParent(&parent->transform, false);
        thing->transform.SetLocalPosition({1, 2, 3});
        thing->transform.SetLocalScale(glm::vec3(2.0f));
        thing->transform.SetLocalEulerAngles({0, 0, 10});
        const glm::vec3 from = c.read(thing->transform);
        const glm::vec3 position = thing->transform.localPosition(), scale = thing->transform.localScale();
        const glm::vec3 turn = thing->transform.localEulerAngles();
        c.start(thing->transform, {0, 0, 20})->SetRelative().SetEase(Ease::Linear);
        runner.Step(15);
        const glm::vec3 halfway = c.read(thing->transform);
        EXPECT_NEAR(halfway.z, from.z + 10.0f, 1e-3f) << c.name;
        runner.Step(15);
        const glm::vec3 end = c.read(thing->transform);
        EXPECT_NEAR(end.x, from.x, 1e-3f) << c.name;
        EXPECT_NEAR(end.y, from.y, 1e-3f) << c.name;
        EXPECT_NEAR(end.z, from.z + 20.0f, 1e-3f) << c.name;
        const int touched = (thing->transform.localPosition() != position) + (thing->transform.localScale() != scale) +
                            (thing->transform.localEulerAngles() != turn);
        EXPECT_EQ(touched, 1) << c.name;
    }
}

// A restarted tween plays frame for frame what a new tween started at that moment plays,
// also when the restart comes from a callback during the frame's pass.
TEST_F(TweenTest, ARestartedTweenPlaysLikeANewOne) {
    for (const bool fromCallback : {false, true}) {
        GameObject* replaced = GameObject::Create("replaced");
        GameObject* restarted = GameObject::Create("restarted");
        TweenPtr trigger;   // ahead of both in the running list, so its callback lands mid-pass
        if (fromCallback) trigger = DOTween::To<float>([] { return 0.0f; }, [](const float&) {}, 1.0f, 0.08f);
        TweenPtr reused = DOScale(restarted->transform, 1.0f, 0.25f);
        reused->SetEase(Ease::OutBack);
        DOScale(replaced->transform, 1.0f, 0.25f)->SetEase(Ease::OutBack);
        int pops = 0;
        auto popBoth = [&] {
            ++pops;
            DOKill(replaced->transform);
            replaced->transform.SetLocalScale(glm::vec3(1.3f));
            DOScale(replaced->transform, 1.0f, 0.25f)->SetEase(Ease::OutBack);
            restarted->transform.SetLocalScale(glm::vec3(1.3f));
            reused->Restart();
        };
        if (trigger) trigger->OnComplete(popBoth);
        runner.Step(5);
        if (!trigger) popBoth();
        EXPECT_EQ(pops, 1) << fromCallback;
        for (int frame = 0; frame < 20; ++frame) {
            runner.Step();
            EXPECT_EQ(restarted->transform.localScale(), replaced->transform.localScale()) << fromCallback << frame;
        }
        EXPECT_EQ(restarted->transform.localScale(), glm::vec3(1.0f));
        EXPECT_FALSE(reused->IsActive());
    }
}

namespace {

// Starts a move of its object in its next Update.
class MoveStarter : public Component {
public:
    bool armed = false;
    void Update() override {
        if (!armed) return;
        armed = false;
        DOLocalMove(transform(), {10, 0, 0}, 0.5f)->SetEase(Ease::Linear);
    }
};

}  // namespace

// With nothing to run the tween driver leaves the frame loop; a new tween wakes it so that it
// runs on the very frame it would have, also when it is added earlier in the same frame's pass.
TEST_F(TweenTest, TweensAddedAfterAQuietSpellRunOnTheirFirstFrame) {
    auto* starter = go->AddComponent<MoveStarter>();   // its Update comes before the driver's
    GameObject* other = GameObject::Create("other");
    DOScale(other->transform, 2.0f, 0.1f);             // makes the driver
    runner.Step(30);                                   // done, and quiet for a while
    ASSERT_EQ(DOTween::TotalPlayingTweens(), 0);
    starter->armed = true;
    runner.Step();
    EXPECT_NEAR(go->transform.localPosition().x, 10.0f / 30.0f, 1e-3f);
    runner.Step(28);
    EXPECT_LT(go->transform.localPosition().x, 10.0f);
    runner.Step();   // 30 frames = 0.5 s
    EXPECT_EQ(go->transform.localPosition().x, 10.0f);
    runner.Step(20);
    DOLocalMove(other->transform, {0, 6, 0}, 0.1f)->SetEase(Ease::Linear);   // between frames
    runner.Step();
    EXPECT_NEAR(other->transform.localPosition().y, 1.0f, 1e-4f);
}

// The manager's step looks the target up once; code that runs between that look and a write
// (the start value's getter, the tween's own callbacks) may destroy the target, and the tween
// must then not write it.
TEST_F(TweenTest, ATargetDestroyedByTheTweensOwnCodeIsNotWrittenAfterwards) {
    // The start value's getter destroys the target on the tween's first step.
    GameObject* readDoomed = GameObject::Create("read doomed");
    int writes = 0;
    DOTween::To<float>([&] { Destroy(readDoomed); return 0.0f; }, [&](const float&) { ++writes; }, 1.0f, 0.5f,
                       readDoomed);
    // The tween's update callback destroys the target, then asks the tween to finish at once.
    GameObject* updateDoomed = GameObject::Create("update doomed");
    TweenPtr finisher = DOLocalMove(updateDoomed->transform, {8, 0, 0}, 0.5f);
    glm::vec3 atDestroy{0.0f}, afterComplete{0.0f};
    bool destroyed = false;
    int updates = 0;
    finisher->SetEase(Ease::Linear).OnUpdate([&] {
        if (++updates < 2 || destroyed) return;   // past the first step, which reads the start value
        destroyed = true;
        atDestroy = updateDoomed->transform.localPosition();
        Destroy(updateDoomed);
        finisher->Complete();   // still the same frame: the object is dead but not freed yet
        afterComplete = updateDoomed->transform.localPosition();
    });
    runner.Step(3);
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(destroyed);
    EXPECT_GT(atDestroy.x, 0.0f);
    EXPECT_EQ(afterComplete, atDestroy);
}

TEST(EasingTest, CurvesStartAtZeroEndAtOneAndOvershootWhereTheyShould) {
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0), 0.0f, 1e-5f) << e;
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1), 1.0f, 1e-5f) << e;
    }
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f), 1.0f);
    EXPECT_NEAR(Evaluate(Ease::InOutQuad, 0.25f), 0.125f, 1e-6f);
    EXPECT_NEAR(Evaluate(Ease::OutCubic, 0.5f), 0.875f, 1e-6f);
}

// Every curve keeps its exact values (tween positions depend on them bit for bit): a few points of each,
// in the order of the Ease values.
TEST(EasingTest, CurvesKeepTheirExactValues) {
    const float points[] = {0.1f, 0.37f, 0.5f, 0.81f, 0.97f};
    const std::uint32_t expected[][5] = {
        {0x3dcccccdu, 0x3ebd70a4u, 0x3f000000u, 0x3f4f5c29u, 0x3f7851ecu},
        {0x3c49b6c0u, 0x3e28221cu, 0x3e95f61au, 0x3f34b9c6u, 0x3f73f0d7u},
        {0x3e20305cu, 0x3f0c8cc2u, 0x3f3504f3u, 0x3f74aedau, 0x3f7fb73fu},
        {0x3cc878f0u, 0x3e9a5484u, 0x3f000000u, 0x3f69ddc6u, 0x3f7f6e93u},
        {0x3c23d70bu, 0x3e0c2f84u, 0x3e800000u, 0x3f27f62bu, 0x3f70ded3u},
        {0x3e428f60u, 0x3f1a64c3u, 0x3f400000u, 0x3f76c226u, 0x3f7fc505u},
        {0x3ca3d70bu, 0x3e8c2f84u, 0x3f000000u, 0x3f6d844du, 0x3f7f8a09u},
        {0x3a83126fu, 0x3d4f7986u, 0x3e000000u, 0x3f080c84u, 0x3f69a4f1u},
        {0x3e8ac086u, 0x3f3ffcecu, 0x3f600000u, 0x3f7e3e7du, 0x3f7ffe3bu},
        {0x3b83126fu, 0x3e4f7986u, 0x3f000000u, 0x3f78f9f4u, 0x3f7ff8ecu},
        {0x38d1b718u, 0x3c998802u, 0x3d800000u, 0x3edc6632u, 0x3f62a28eu},
        {0x3eb013acu, 0x3f57ac24u, 0x3f700000u, 0x3f7faa98u, 0x3f7ffff2u},
        {0x3a51b718u, 0x3e198802u, 0x3f000000u, 0x3f7d54beu, 0x3f7fff93u},
        {0x3b000000u, 0x3c4fefc4u, 0x3d000000u, 0x3e892fe2u, 0x3f4fefcdu},
        {0x3f000000u, 0x3f6c4d3bu, 0x3f780000u, 0x3f7f1125u, 0x3f7fb135u},
        {0x3b000000u, 0x3da8e5a3u, 0x3f000000u, 0x3f7e4247u, 0x3f7fcf7fu},
        {0xbc6a8632u, 0xbdc4d1beu, 0xbdb39ac0u, 0x3ea37e67u, 0x3f5d5938u},
        {0x3ed151eau, 0x3f7ff532u, 0x3f8b39acu, 0x3f857da5u, 0x3f802fcbu},
        {0xbcbe42f2u, 0x3da6def2u, 0x3f000000u, 0x3f863ce6u, 0x3f805acdu},
        {0x3b000000u, 0x3c28395eu, 0xbc7ffff3u, 0xbe379799u, 0x3f28397bu},
        {0x3fa00001u, 0x3f7df0e3u, 0x3f820000u, 0x3f8024e8u, 0x3f7ff7c4u},
        {0xba7fffe0u, 0x3d62073eu, 0x3f000000u, 0x3f7e68d0u, 0x3f7fdf8cu},
        {0x3c428f80u, 0x3e48a57cu, 0x3e700000u, 0x3f3a1c44u, 0x3f7e41f2u},
        {0x3d9ae148u, 0x3f7b9931u, 0x3f440000u, 0x3f70212du, 0x3f7c7660u},
        {0x3cf5c290u, 0x3e7a40b8u, 0x3f000000u, 0x3f656113u, 0x3f7e346eu},
    };
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e)
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(Evaluate(static_cast<Ease>(e), points[i])), expected[e][i])
                << "ease " << e << " at " << points[i];
}
