// Lifecycle order of objects and components, as later game code relies on it.
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace eng;

namespace {

std::vector<std::string> journal;

// Writes every handler call to the journal as "<tag>.<handler>".
class Tracer : public Component {
public:
    explicit Tracer(std::string tag, bool destroyInAwake = false) : tag_(std::move(tag)), destroyInAwake_(destroyInAwake) {}
    void Awake() override {
        journal.push_back(tag_ + ".Awake");
        if (destroyInAwake_) Destroy(gameObject());
    }
    void OnEnable() override { journal.push_back(tag_ + ".OnEnable"); }
    void Start() override { journal.push_back(tag_ + ".Start"); }
    void Update() override { journal.push_back(tag_ + ".Update"); }
    void LateUpdate() override { journal.push_back(tag_ + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(tag_ + ".OnDestroy"); }
    void OnApplicationPause(bool p) override { journal.push_back(tag_ + (p ? ".Pause" : ".Resume")); }
    void OnApplicationFocus(bool f) override { journal.push_back(tag_ + (f ? ".Focus" : ".Blur")); }

private:
    std::string tag_;
    bool destroyInAwake_;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    HeadlessRunner runner;
};

}  // namespace

TEST_F(LifecycleTest, SceneCreationHandlersAllRunBeforeAnyStart) {
    runner.BuildScene([] {
        GameObject::Create("a")->AddComponent<Tracer>("a");
        GameObject::Create("b")->AddComponent<Tracer>("b");
    });
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    journal.clear();
    runner.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                                                 "b.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectDestroyedInItsOwnCreationHandlerNeverStarts) {
    Ref<GameObject> doomed;
    runner.BuildScene([&] {
        GameObject* go = GameObject::Create("doomed");
        go->AddComponent<Tracer>("d", true);
        go->AddComponent<Tracer>("d2");
        doomed = go;
        GameObject::Create("other")->AddComponent<Tracer>("o");
    });
    EXPECT_FALSE(doomed);  // compares as none at once
    runner.Step(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"d.Awake", "d.OnDestroy", "o.Awake", "o.OnEnable", "o.Start",
                                                 "o.Update", "o.LateUpdate", "o.Update", "o.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationDisablesTheSubtreeAndReactivationEnablesWithoutSecondAwake) {
    GameObject* parent = nullptr;
    runner.BuildScene([&] {
        parent = GameObject::Create("p");
        GameObject* child = GameObject::Create("c", &parent->transform);
        child->AddComponent<Tracer>("c");
    });
    runner.Step();
    journal.clear();
    parent->SetActive(false);
    runner.Step();
    parent->SetActive(true);
    runner.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable", "c.OnEnable", "c.Update", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedInactiveAwakesWhenFirstShown) {
    GameObject* go = nullptr;
    runner.BuildScene([&] {
        go = GameObject::Create("hidden");
        go->SetActive(false);
        go->AddComponent<Tracer>("h");
    });
    runner.Step();
    EXPECT_TRUE(journal.empty());
    go->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"h.Awake", "h.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyMarksDeadAtOnceAndFreesAtEndOfFrame) {
    GameObject* go = nullptr;
    runner.BuildScene([&] { go = GameObject::Create("x"); go->AddComponent<Tracer>("x"); });
    runner.Step();
    Ref<GameObject> ref(go);
    Ref<Tracer> comp(go->GetComponent<Tracer>());
    Destroy(go);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    EXPECT_EQ(GameObject::Find("x"), nullptr);
    journal.clear();
    runner.Step();
    EXPECT_TRUE(journal.empty());  // no Update after destruction
    EXPECT_TRUE(runner.engine().world().objects().empty());
}

TEST_F(LifecycleTest, RemovingOneComponentLeavesTheOthers) {
    GameObject* go = nullptr;
    runner.BuildScene([&] {
        go = GameObject::Create("x");
        go->AddComponent<Tracer>("one");
        go->AddComponent<Tracer>("two");
    });
    runner.Step();
    Destroy(go->GetComponent<Tracer>());
    journal.clear();
    runner.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"two.Update", "two.LateUpdate"}));
    EXPECT_EQ(go->GetComponents<Tracer>().size(), 1u);
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeAwakesAtOnceAndStartsNextFrame) {
    GameObject* go = nullptr;
    runner.BuildScene([&] { go = GameObject::Create("x"); });
    runner.Step();
    go->AddComponent<Tracer>("late");
    EXPECT_EQ(journal, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    runner.Step();
    EXPECT_EQ(journal.at(2), "late.Start");
}

namespace {

// Overrides Update only; can add a Tracer in its first Update.
class OnlyUpdate : public Component {
public:
    explicit OnlyUpdate(std::string tag, bool spawn = false) : tag_(std::move(tag)), spawn_(spawn) {}
    void Update() override {
        journal.push_back(tag_ + ".Update");
        if (spawn_) {
            spawn_ = false;
            GameObject::Create("spawned")->AddComponent<Tracer>("s");
        }
    }

private:
    std::string tag_;
    bool spawn_;
};

// Overrides no frame handler at all.
class NoHandlers : public Component {};

}  // namespace

// Frame handlers run in creation order; components that do not override one drop out of it
// without disturbing the others, and a component hidden for many frames still runs once shown.
TEST_F(LifecycleTest, FrameHandlersKeepCreationOrderAcrossSkippedAndLateComponents) {
    GameObject* hidden = nullptr;
    runner.BuildScene([&] {
        GameObject::Create("quiet")->AddComponent<NoHandlers>();
        GameObject::Create("a")->AddComponent<OnlyUpdate>("a", true);
        GameObject::Create("t")->AddComponent<Tracer>("t");
        hidden = GameObject::Create("h");
        hidden->AddComponent<OnlyUpdate>("h");
        hidden->SetActive(false);
        GameObject::Create("quiet2")->AddComponent<NoHandlers>();
    });
    runner.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"t.Awake", "t.OnEnable", "t.Start", "a.Update", "s.Awake",
                                                 "s.OnEnable", "t.Update", "t.LateUpdate"}));
    runner.Step(3);
    journal.clear();
    hidden->SetActive(true);
    runner.Step();
    runner.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "t.Update", "h.Update", "s.Update",
                                                 "t.LateUpdate", "s.LateUpdate", "a.Update", "t.Update", "h.Update",
                                                 "s.Update", "t.LateUpdate", "s.LateUpdate"}));
}

namespace {

// Shows the objects it is given in its next Update.
class Shower : public Component {
public:
    std::vector<GameObject*> toShow;
    void Update() override {
        journal.push_back("shower.Update");
        for (GameObject* go : toShow) go->SetActive(true);
        toShow.clear();
    }
};

}  // namespace

// Components hidden after they started leave the frame handlers; shown again by a handler of the
// same pass, one later in creation order still gets its call in that pass, an earlier one waits
// for the next frame, and neither runs twice.
TEST_F(LifecycleTest, ComponentShownDuringAPassRunsThereOnlyWhenItsTurnIsStillToCome) {
    GameObject *early = nullptr, *late = nullptr, *blinking = nullptr;
    Shower* shower = nullptr;
    runner.BuildScene([&] {
        early = GameObject::Create("early");
        early->AddComponent<Tracer>("e");
        shower = GameObject::Create("shower")->AddComponent<Shower>();
        blinking = GameObject::Create("blinking");
        blinking->AddComponent<Tracer>("b");
        late = GameObject::Create("late");
        late->AddComponent<Tracer>("l");
    });
    runner.Step(2);
    early->SetActive(false);
    late->SetActive(false);
    runner.Step(2);
    journal.clear();
    // The blinking one goes off and on again before its turn: it stays where it was.
    blinking->SetActive(false);
    shower->toShow = {early, late, blinking};
    runner.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"b.OnDisable", "shower.Update", "e.OnEnable", "l.OnEnable",
                                                 "b.OnEnable", "b.Update", "l.Update", "e.LateUpdate", "b.LateUpdate",
                                                 "l.LateUpdate"}));
    journal.clear();
    runner.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"e.Update", "shower.Update", "b.Update", "l.Update", "e.LateUpdate",
                                                 "b.LateUpdate", "l.LateUpdate"}));
}

namespace {

// Journals its Update and then leaves the frame list when told to.
class Napper : public Component {
public:
    explicit Napper(std::string tag) : tag_(std::move(tag)) {}
    bool napAfterUpdate = false;
    void Update() override {
        journal.push_back(tag_ + ".Update");
        if (napAfterUpdate) Engine::Get().world().SleepUpdates(this);
    }

private:
    std::string tag_;
};

// Wakes the components it is given in its next Update.
class UpdateWaker : public Component {
public:
    std::vector<Component*> toWake;
    void Update() override {
        journal.push_back("waker.Update");
        for (Component* c : toWake) Engine::Get().world().WakeUpdates(c);
        toWake.clear();
    }
};

}  // namespace

// A sleeping component gets no Update until it is woken; woken by a handler of the same pass, one
// later in creation order still gets its call there, an earlier one on the next frame, both in
// their creation-order place. Switched off and on while asleep, it stays asleep; woken while
// switched off, it runs once it is switched on.
TEST_F(LifecycleTest, SleepingComponentsRunAgainInTheirPlaceOnceWoken) {
    Napper *early = nullptr, *late = nullptr, *away = nullptr;
    UpdateWaker* waker = nullptr;
    runner.BuildScene([&] {
        early = GameObject::Create("early")->AddComponent<Napper>("e");
        waker = GameObject::Create("waker")->AddComponent<UpdateWaker>();
        late = GameObject::Create("late")->AddComponent<Napper>("l");
        away = GameObject::Create("away")->AddComponent<Napper>("a");
    });
    runner.Step();
    for (Napper* n : {early, late, away}) n->napAfterUpdate = true;
    runner.Step();
    journal.clear();
    runner.Step(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"waker.Update", "waker.Update", "waker.Update"}));
    journal.clear();
    away->gameObject()->SetActive(false);
    away->gameObject()->SetActive(true);
    for (Napper* n : {early, late}) n->napAfterUpdate = false;
    waker->toWake = {early, late};
    runner.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"waker.Update", "l.Update"}));
    journal.clear();
    runner.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"e.Update", "waker.Update", "l.Update"}));
    journal.clear();
    // Woken while switched off: nothing until it is shown, then in its place.
    away->gameObject()->SetActive(false);
    away->napAfterUpdate = false;
    Engine::Get().world().WakeUpdates(away);
    runner.Step();
    away->gameObject()->SetActive(true);
    runner.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"e.Update", "waker.Update", "l.Update", "e.Update", "waker.Update",
                                                 "l.Update", "a.Update"}));
    // Asleep and woken again before a pass met it: it never leaves its place.
    journal.clear();
    early->napAfterUpdate = true;
    runner.Step();
    Engine::Get().world().WakeUpdates(early);
    early->napAfterUpdate = false;
    runner.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"e.Update", "waker.Update", "l.Update", "a.Update", "e.Update",
                                                 "waker.Update", "l.Update", "a.Update"}));
}

TEST_F(LifecycleTest, TemplateInstantiatedUnderParentRunsCreationAfterWholeTreeExists) {
    GameObject* parent = nullptr;
    runner.BuildScene([&] { parent = GameObject::Create("parent"); });
    runner.Step();
    int childrenSeenInAwake = -1;
    struct Counter : Component {
        int* seen;
        explicit Counter(int* s) : seen(s) {}
        void Awake() override { *seen = transform().childCount(); }
    };
    Template prefab = [&](Transform* under) {
        GameObject* root = GameObject::Create("root", under);
        root->AddComponent<Counter>(&childrenSeenInAwake);
        GameObject::Create("kid1", &root->transform);
        GameObject::Create("kid2", &root->transform);
        return root;
    };
    GameObject* a = Instantiate(prefab, &parent->transform);
    GameObject* b = Instantiate(prefab, &parent->transform);
    EXPECT_EQ(childrenSeenInAwake, 2);
    EXPECT_NE(a, b);
    EXPECT_EQ(parent->transform.childCount(), 2);
    EXPECT_EQ(parent->transform.Find("root/kid2")->gameObject()->name, "kid2");
}

TEST_F(LifecycleTest, LookupsInChildrenSkipInactiveUnlessAsked) {
    GameObject* root = nullptr;
    runner.BuildScene([&] {
        root = GameObject::Create("root");
        GameObject* hidden = GameObject::Create("hidden", &root->transform);
        hidden->AddComponent<Tracer>("h");
        hidden->SetActive(false);
        GameObject* shown = GameObject::Create("shown", &root->transform);
        shown->AddComponent<Tracer>("s");
    });
    EXPECT_EQ(root->GetComponentsInChildren<Tracer>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Tracer>(true).size(), 2u);
    GameObject* shown = root->transform.Find("shown")->gameObject();
    EXPECT_EQ(shown->GetComponentInParent<Tracer>(), shown->GetComponent<Tracer>());
}

// Lookups by a base class: a class found not to be one is skipped quickly next time, and
// never hides a class that is one.
class Shape : public Component {};
class Circle : public Shape {};
class Ring : public Circle {};
class Label : public Component {};

TEST_F(LifecycleTest, LookupsByABaseClassFindEveryKindOfIt) {
    GameObject* plain = nullptr;
    GameObject* round = nullptr;
    GameObject* ringed = nullptr;
    runner.BuildScene([&] {
        plain = GameObject::Create("plain");
        plain->AddComponent<Label>();
        round = GameObject::Create("round");
        round->AddComponent<Label>();
        round->AddComponent<Circle>();
        ringed = GameObject::Create("ringed");
        ringed->AddComponent<Ring>();
    });
    for (int pass = 0; pass < 2; ++pass) {   // the second pass asks with every answer known
        EXPECT_EQ(plain->GetComponent<Shape>(), nullptr);
        EXPECT_NE(round->GetComponent<Shape>(), nullptr);
        EXPECT_EQ(round->GetComponent<Shape>(), round->GetComponent<Circle>());
        EXPECT_NE(ringed->GetComponent<Circle>(), nullptr);
        EXPECT_EQ(ringed->GetComponent<Label>(), nullptr);
        EXPECT_EQ(round->GetComponents<Shape>().size(), 1u);
    }
    auto* added = plain->AddComponent<Ring>();
    EXPECT_EQ(plain->GetComponent<Shape>(), added);
}

// A part whose Component does not sit at its start: a base class found on one object is found
// at the same place on the next ones, once the class is known to be one.
class Tagged {
public:
    virtual ~Tagged() = default;
    int tag = 7;
};
class TaggedPart : public Tagged, public Component {};
class TaggedRing : public TaggedPart {};

TEST_F(LifecycleTest, LookupsByABaseClassOfAKnownClassPointAtThatBase) {
    std::vector<TaggedRing*> parts;
    std::vector<GameObject*> objects;
    runner.BuildScene([&] {
        for (int i = 0; i < 3; ++i) {
            objects.push_back(GameObject::Create("tagged" + std::to_string(i)));
            objects.back()->AddComponent<Label>();
            parts.push_back(objects.back()->AddComponent<TaggedRing>());
        }
    });
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(i);
        TaggedPart* part = objects[i]->GetComponent<TaggedPart>();
        EXPECT_EQ(part, static_cast<TaggedPart*>(parts[i]));
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->tag, 7);
        EXPECT_EQ(objects[i]->GetComponent<Label>(), objects[i]->components().front().get());
        EXPECT_EQ(objects[i]->GetComponents<TaggedPart>().size(), 1u);
        EXPECT_EQ(objects[i]->GetComponent<Shape>(), nullptr);
    }
}


// Many kinds of part, to ask one object for more kinds than it remembers answers for.
template <int N>
class Kind : public Component {};

template <int... N>
void ExpectKindsAnswered(const GameObject& go, const Component* only, std::integer_sequence<int, N...>) {
    // Kind<3> is the one part of that kind; every other kind is missing.
    const Component* found[] = {go.GetComponent<Kind<N>>()...};
    for (int n : {N...}) EXPECT_EQ(found[n], n == 3 ? only : nullptr) << n;
}

TEST_F(LifecycleTest, LookupsOfMoreKindsThanRememberedStillAnswerRight) {
    GameObject* go = nullptr;
    Component* three = nullptr;
    runner.BuildScene([&] {
        go = GameObject::Create("many");
        go->AddComponent<Label>();
        three = go->AddComponent<Kind<3>>();
    });
    for (int pass = 0; pass < 3; ++pass) {   // 40 kinds asked round and round
        SCOPED_TRACE(pass);
        ExpectKindsAnswered(*go, three, std::make_integer_sequence<int, 40>{});
        EXPECT_NE(go->GetComponent<Label>(), nullptr);
    }
    auto* late = go->AddComponent<Kind<7>>();   // answers remembered before a new part are dropped
    EXPECT_EQ(go->GetComponent<Kind<7>>(), late);
    EXPECT_EQ(go->GetComponent<Kind<3>>(), three);
}
// Classes asked about one base class, more than the casts' table of answers holds.
class Marker : public Component {};
class MarkedPart : public Marker {};

template <int... N>
std::vector<GameObject*> ObjectsOfEveryKind(std::integer_sequence<int, N...>) {
    std::vector<GameObject*> objects;
    ((objects.push_back(GameObject::Create("kind" + std::to_string(N))), objects.back()->AddComponent<Kind<N>>()), ...);
    return objects;
}

TEST_F(LifecycleTest, CastsOfMoreClassesThanRememberedStillAnswerRight) {
    std::vector<GameObject*> kinds;
    GameObject* marked = nullptr;
    runner.BuildScene([&] {
        kinds = ObjectsOfEveryKind(std::make_integer_sequence<int, 70>{});
        marked = GameObject::Create("marked");
        marked->AddComponent<MarkedPart>();
    });
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        for (GameObject* go : kinds) {
            EXPECT_EQ(go->GetComponent<Marker>(), nullptr) << go->name;
            EXPECT_EQ(go->GetComponent<Component>(), go->components().front().get()) << go->name;
        }
        ASSERT_NE(marked->GetComponent<Marker>(), nullptr);
        EXPECT_EQ(marked->GetComponent<Marker>(), marked->components().front().get());
        auto* late = kinds.back()->AddComponent<MarkedPart>();   // a known class on a crowded table
        EXPECT_EQ(kinds.back()->GetComponent<Marker>(), late);
        Destroy(late);
    }
}

class Plate final : public Component {};
class Badge final : public Component {};

// Answers for a final class are kept while parts of other classes come; every other answer, and
// any answer of the new part's own class, is worked out again. The sixth part moves the list
// out of the object onto the heap.
TEST_F(LifecycleTest, AnswersKeptAcrossNewPartsMatchTheParts) {
    GameObject* go = nullptr;
    Plate* first = nullptr;
    runner.BuildScene([&] {
        go = GameObject::Create("parts");
        first = go->AddComponent<Plate>();
    });
    auto expectAnswers = [&](const Plate* plate, std::size_t plates, const Badge* badge, const Shape* shape) {
        for (int ask = 0; ask < 2; ++ask) {   // the second time from the remembered answers
            EXPECT_EQ(go->GetComponent<Plate>(), plate);
            EXPECT_EQ(go->GetComponents<Plate>().size(), plates);
            EXPECT_EQ(go->GetComponent<Badge>(), badge);
            EXPECT_EQ(go->GetComponent<Shape>(), shape);
            const Component* firstLive = nullptr;
            for (const auto& part : go->components())
                if (part->IsAlive() && !firstLive) firstLive = part.get();
            EXPECT_EQ(go->GetComponent<Component>(), firstLive);
        }
    };
    expectAnswers(first, 1, nullptr, nullptr);
    auto* badge = go->AddComponent<Badge>();
    expectAnswers(first, 1, badge, nullptr);
    auto* circle = go->AddComponent<Circle>();
    expectAnswers(first, 1, badge, circle);
    auto* second = go->AddComponent<Plate>();
    expectAnswers(first, 2, badge, circle);
    go->AddComponent<Label>();
    auto* ring = go->AddComponent<Ring>();
    expectAnswers(first, 2, badge, circle);
    Destroy(first);
    expectAnswers(second, 1, badge, circle);
    Destroy(circle);
    expectAnswers(second, 1, badge, ring);
    runner.Step();
    expectAnswers(second, 1, badge, ring);
    std::vector<const Component*> left;
    for (const auto& part : go->components()) left.push_back(part.get());
    ASSERT_EQ(left.size(), 4u);
    EXPECT_EQ(left[0], badge);
    EXPECT_EQ(left[1], second);
    EXPECT_EQ(left[3], ring);
}

TEST_F(LifecycleTest, PersistentObjectSurvivesSceneLoads) {
    SceneManager::Register("one", [] {
        GameObject* keep = GameObject::Create("keeper");
        keep->AddComponent<Tracer>("k");
        DontDestroyOnLoad(keep);
        GameObject::Create("local")->AddComponent<Tracer>("l");
    });
    SceneManager::Register("two", [] { GameObject::Create("next"); });
    runner.LoadScene("one");
    runner.Step();
    journal.clear();
    SceneManager::LoadScene("two");
    runner.Step();
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_EQ(GameObject::Find("local"), nullptr);
    EXPECT_NE(GameObject::Find("next"), nullptr);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "l.OnDestroy"), journal.end());
    EXPECT_EQ(std::find(journal.begin(), journal.end(), "k.OnDestroy"), journal.end());
}

TEST_F(LifecycleTest, PauseAndFocusReachActiveComponents) {
    runner.BuildScene([] { GameObject::Create("x")->AddComponent<Tracer>("x"); });
    runner.Step();
    journal.clear();
    runner.Pause(true);
    runner.Focus(false);
    runner.Step();
    EXPECT_EQ(journal.at(0), "x.Pause");
    EXPECT_EQ(journal.at(1), "x.Blur");
}

TEST(TransformTest, WorldPositionThroughParentsAndReparenting) {
    HeadlessRunner runner;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    runner.BuildScene([&] {
        a = GameObject::Create("a");
        b = GameObject::Create("b", &a->transform);
    });
    a->transform.SetLocalPosition({10, 0, 0});
    a->transform.SetLocalEulerAngles({0, 0, 90});
    a->transform.SetLocalScale({2, 2, 2});
    b->transform.SetLocalPosition({1, 0, 0});
    const glm::vec3 p = b->transform.position();
    EXPECT_NEAR(p.x, 10.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    b->transform.SetParent(nullptr, true);
    EXPECT_NEAR(b->transform.position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(b->transform.localScale().x, 2.0f, 1e-5f);
    const glm::vec3 e = EulerToQuat({30, 45, 60}) * glm::vec3(0, 0, 1);
    const glm::vec3 back = QuatToEuler(EulerToQuat({30, 45, 60}));
    EXPECT_NEAR(back.x, 30, 1e-3);
    EXPECT_NEAR(back.y, 45, 1e-3);
    EXPECT_NEAR(back.z, 60, 1e-3);
    const glm::vec3 f = LookRotation(e) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::length(f - e), 0.0f, 1e-4f);
}

TEST(TransformTest, WorldPositionOfADeepHierarchyFollowsAChangeHighUp) {
    HeadlessRunner runner;
    std::vector<GameObject*> chain;
    runner.BuildScene([&] {
        Transform* parent = nullptr;
        for (int i = 0; i < 50; ++i) {
            chain.push_back(GameObject::Create("level" + std::to_string(i), parent));
            parent = &chain.back()->transform;
        }
    });
    for (GameObject* go : chain) go->transform.SetLocalPosition({1, 0, 0});
    Transform& leaf = chain.back()->transform;
    EXPECT_NEAR(leaf.position().x, 50.0f, 1e-4f);
    chain[2]->transform.SetLocalPosition({2, 0, 0});   // far above the leaf
    EXPECT_NEAR(leaf.position().x, 51.0f, 1e-4f);
    chain[40]->transform.SetLocalScale({2, 2, 2});
    EXPECT_NEAR(leaf.position().x, 51.0f + 9.0f, 1e-4f);
    chain[0]->transform.SetLocalPosition({0, 3, 0});
    EXPECT_NEAR(leaf.position().x, 59.0f, 1e-4f);
    EXPECT_NEAR(leaf.position().y, 3.0f, 1e-4f);
}

TEST(TransformTest, WorldRotationFollowsChangesAnywhereAboveAndANewParent) {
    HeadlessRunner runner;
    std::vector<GameObject*> chain;
    GameObject* other = nullptr;
    runner.BuildScene([&] {
        Transform* parent = nullptr;
        for (int i = 0; i < 40; ++i) {
            chain.push_back(GameObject::Create("level" + std::to_string(i), parent));
            parent = &chain.back()->transform;
        }
        other = GameObject::Create("other");
    });
    for (GameObject* go : chain) go->transform.SetLocalEulerAngles({0, 0, 2});
    Transform& leaf = chain.back()->transform;
    auto turnOf = [](const Transform& t) { return (t.rotation() * glm::vec3(1, 0, 0)); };
    auto expectTurn = [&](float degrees) {
        const glm::vec3 x = turnOf(leaf);
        EXPECT_NEAR(x.x, std::cos(glm::radians(degrees)), 1e-4f) << degrees;
        EXPECT_NEAR(x.y, std::sin(glm::radians(degrees)), 1e-4f) << degrees;
    };
    expectTurn(80);
    chain[1]->transform.SetLocalEulerAngles({0, 0, 12});   // far above the leaf
    expectTurn(90);
    chain[35]->transform.SetLocalRotation(glm::quat(1, 0, 0, 0));
    expectTurn(88);
    other->transform.SetLocalEulerAngles({0, 0, -30});
    chain[20]->transform.SetParent(&other->transform, false);   // levels 20..39 now under "other"
    expectTurn(-30 + 19 * 2);   // twenty levels of 2 degrees, one of them straightened
}

namespace {

glm::mat4 WorldFromLocals(const Transform& t) {
    const glm::mat4 m = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                        glm::scale(glm::mat4(1.0f), t.localScale());
    return t.parent() ? WorldFromLocals(*t.parent()) * m : m;
}

glm::quat RotationFromLocals(const Transform& t) {
    return t.parent() ? RotationFromLocals(*t.parent()) * t.localRotation() : t.localRotation();
}

}  // namespace

TEST(TransformTest, RememberedWorldValuesMatchTheLocalsAfterEveryKindOfChange) {
    HeadlessRunner runner;
    std::vector<GameObject*> nodes;
    runner.BuildScene([&] {
        // 0 is the root of 1..3, 1 of 4..5, 4 of 6; 7 stands alone.
        const int parents[] = {-1, 0, 0, 0, 1, 1, 4, -1};
        for (int p : parents)
            nodes.push_back(GameObject::Create("n" + std::to_string(nodes.size()),
                                               p < 0 ? nullptr : &nodes[static_cast<std::size_t>(p)]->transform));
    });
    // Points through the remembered matrices against glm's own products on fresh matrices.
    auto expectPointsMatch = [](const Transform& t, int step) {
        const glm::vec3 q{0.5f, -2.0f, 3.25f};
        const glm::mat4 world = WorldFromLocals(t);
        const glm::mat4 parentWorld = t.parent() ? WorldFromLocals(*t.parent()) : glm::mat4(1.0f);
        EXPECT_EQ(t.position(), glm::vec3(parentWorld * glm::vec4(t.localPosition(), 1.0f))) << "step " << step;
        EXPECT_EQ(t.TransformPoint(q), glm::vec3(world * glm::vec4(q, 1.0f))) << "step " << step;
        EXPECT_EQ(t.InverseTransformPoint(q), glm::vec3(glm::inverse(world) * glm::vec4(q, 1.0f))) << "step " << step;
    };
    auto expectAllMatch = [&](int step) {
        for (GameObject* go : nodes) {
            const Transform& t = go->transform;
            EXPECT_EQ(t.localToWorldMatrix(), WorldFromLocals(t)) << go->name << " after step " << step;
            EXPECT_EQ(t.rotation(), RotationFromLocals(t)) << go->name << " after step " << step;
            expectPointsMatch(t, step);
        }
    };
    expectAllMatch(-1);
    std::uint32_t seed = 12345;
    auto next = [&](int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(n));
    };
    for (int step = 0; step < 600; ++step) {
        Transform& t = nodes[static_cast<std::size_t>(next(static_cast<int>(nodes.size())))]->transform;
        const float v = static_cast<float>(next(7)) - 3.0f;
        switch (next(7)) {
            case 0: t.SetLocalPosition({v, v * 0.5f, 1.0f}); break;
            case 1: t.SetLocalEulerAngles({v * 10.0f, 5.0f, v * 20.0f}); break;
            case 2: t.SetLocalScale({1.0f + v * 0.1f, 1.0f, 2.0f}); break;
            case 3: t.SetLocalPosition(t.localPosition()); break;   // the same value again
            case 4: {
                // A new parent (not one below it), keeping the world place or not.
                Transform& p = nodes[static_cast<std::size_t>(next(static_cast<int>(nodes.size())))]->transform;
                if (!p.IsChildOf(&t)) t.SetParent(&p, next(2) == 0);
                break;
            }
            case 5: t.SetParent(nullptr, next(2) == 0); break;
            default: t.SetPosition({v, 2.0f, -v}); break;
        }
        // Ask only one node now and then, so that parts above stay unasked while others change.
        // Sometimes a node's rotation alone, or one point, so that matrices and rotations fall out of step.
        switch (next(5)) {
            case 0: expectAllMatch(step); break;
            case 1: EXPECT_EQ(t.rotation(), RotationFromLocals(t)) << "step " << step; break;
            case 2: expectPointsMatch(t, step); break;
            default: EXPECT_EQ(t.localToWorldMatrix(), WorldFromLocals(t)) << "step " << step; break;
        }
    }
    expectAllMatch(600);
}

TEST(TransformTest, AnUnchangedTurnStampMeansTheRememberedWorldRotationStillHolds) {
    HeadlessRunner runner;
    std::vector<GameObject*> nodes;
    runner.BuildScene([&] {
        // 0 is the root of 1..3, 1 of 4..5, 4 of 6; 7 stands alone.
        const int parents[] = {-1, 0, 0, 0, 1, 1, 4, -1};
        for (int p : parents)
            nodes.push_back(GameObject::Create("n" + std::to_string(nodes.size()),
                                               p < 0 ? nullptr : &nodes[static_cast<std::size_t>(p)]->transform));
    });
    // What a reader remembers of each node: the stamp and the rotation read with it.
    struct Seen {
        std::uint64_t stamp = 0;
        glm::quat rotation{0.0f, 0.0f, 0.0f, 0.0f};
    };
    std::vector<Seen> seen(nodes.size());
    // An unchanged stamp must mean an unchanged rotation, bit for bit; then the reader looks again.
    auto look = [&](std::size_t i, int step) {
        const Transform& t = nodes[i]->transform;
        const std::uint64_t stamp = t.turnVersion();
        if (stamp == seen[i].stamp) {
            EXPECT_EQ(RotationFromLocals(t), seen[i].rotation) << "stale rotation of n" << i << " at step " << step;
        }
        seen[i] = {stamp, t.rotation()};
    };
    for (std::size_t i = 0; i < nodes.size(); ++i) look(i, -1);
    std::uint32_t seed = 777;
    auto next = [&](int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(n));
    };
    const int count = static_cast<int>(nodes.size());
    for (int step = 0; step < 3000; ++step) {
        Transform& t = nodes[static_cast<std::size_t>(next(count))]->transform;
        const float v = static_cast<float>(next(7)) - 3.0f;
        switch (next(8)) {
            case 0: t.SetLocalPosition({v, v * 0.5f, 1.0f}); break;
            case 1: t.SetLocalEulerAngles({v * 10.0f, 5.0f, v * 20.0f}); break;
            case 2: t.SetLocalScale({1.0f + v * 0.1f, 1.0f, 2.0f}); break;
            case 3: t.SetLocalRotation(t.localRotation()); break;   // the same value again
            case 4: {
                Transform& p = nodes[static_cast<std::size_t>(next(count))]->transform;
                if (!p.IsChildOf(&t)) t.SetParent(&p, next(2) == 0);
                break;
            }
            case 5: t.SetParent(nullptr, next(2) == 0); break;
            case 6: t.SetRotation(EulerToQuat({0.0f, v * 15.0f, 0.0f})); break;
            default: t.SetPosition({v, 2.0f, -v}); break;
        }
        // Readers look at a few nodes now and then (so parts above stay unasked while others
        // change), and some only at matrices, so that matrices and rotations fall out of step.
        for (int k = next(4); k > 0; --k) {
            const auto i = static_cast<std::size_t>(next(count));
            if (next(3) == 0) (void)nodes[i]->transform.localToWorldMatrix();
            else look(i, step);
        }
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) look(i, 3000);

    // The stamp stands where nothing turned: a move or a change elsewhere does not count.
    for (GameObject* go : nodes) go->transform.SetParent(nullptr, false);
    nodes[6]->transform.SetParent(&nodes[4]->transform, false);
    const std::uint64_t turn = nodes[6]->transform.turnVersion();
    nodes[7]->transform.SetLocalEulerAngles({0, 0, 33});
    nodes[6]->transform.SetLocalRotation(nodes[6]->transform.localRotation());
    nodes[4]->transform.SetLocalPosition({9, 9, 9});
    nodes[4]->transform.SetLocalScale({2, 2, 2});
    EXPECT_EQ(nodes[6]->transform.turnVersion(), turn);
    nodes[4]->transform.SetLocalEulerAngles({0, 0, 45});
    EXPECT_NE(nodes[6]->transform.turnVersion(), turn);
    // No number is handed out twice, not even by two transforms: one remembered tells whose it was.
    std::vector<std::uint64_t> stamps;
    for (GameObject* go : nodes) stamps.push_back(go->transform.turnVersion());
    std::sort(stamps.begin(), stamps.end());
    EXPECT_EQ(std::adjacent_find(stamps.begin(), stamps.end()), stamps.end());
}

TEST(TransformTest, TheInverseXAndYRowsAreTheWholeInversesBitForBit) {
    HeadlessRunner runner;
    std::vector<GameObject*> nodes;
    runner.BuildScene([&] {
        Transform* parent = nullptr;
        for (int i = 0; i < 5; ++i) {
            nodes.push_back(GameObject::Create("n" + std::to_string(i), parent));
            parent = &nodes.back()->transform;
        }
    });
    std::uint32_t seed = 4242;
    auto next = [&](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
    };
    auto sameBits = [](glm::vec2 a, glm::vec2 b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (int step = 0; step < 400; ++step) {
        for (GameObject* go : nodes) {
            Transform& t = go->transform;
            t.SetLocalPosition({next(-900, 900), next(-500, 500), next(-3, 3)});
            t.SetLocalEulerAngles({next(-40, 40), next(-40, 40), next(-180, 180)});
            // Now and then a squashed, a huge or a mirrored scale.
            const float k = step % 7 == 0 ? 1e-3f : step % 11 == 0 ? 300.0f : 1.0f;
            t.SetLocalScale({next(0.2f, 3.0f) * k, next(0.2f, 3.0f) * (step % 5 == 0 ? -1.0f : 1.0f), next(0.5f, 2.0f)});
        }
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const Transform& t = nodes[i]->transform;
            // First while the whole inverse is not remembered, then from the remembered one.
            const Transform::InverseXY rows = t.worldToLocalXY();
            const glm::mat4 whole = glm::inverse(t.localToWorldMatrix());
            (void)t.InverseTransformPoint(glm::vec3(0.0f));
            const Transform::InverseXY remembered = t.worldToLocalXY();
            for (int c = 0; c < 4; ++c) {
                EXPECT_TRUE(sameBits(rows.columns[c], glm::vec2(whole[c]))) << "step " << step << " n" << i << " column " << c;
                EXPECT_TRUE(sameBits(remembered.columns[c], glm::vec2(whole[c]))) << "step " << step << " n" << i << " column " << c;
            }
        }
    }
}

TEST_F(LifecycleTest, DestroyedSiblingsLeaveTheOthersInTheirOrder) {
    GameObject* parent = nullptr;
    std::vector<GameObject*> kids;
    runner.BuildScene([&] {
        parent = GameObject::Create("parent");
        for (int i = 0; i < 6; ++i) {
            kids.push_back(GameObject::Create("kid" + std::to_string(i), &parent->transform));
            GameObject::Create("grandchild", &kids.back()->transform);
        }
    });
    Destroy(kids[1]);
    Destroy(kids[4]);
    Destroy(kids[0]);
    runner.Step();
    std::vector<std::string> names;
    for (const Transform* t : parent->transform.children()) names.push_back(t->gameObject()->name);
    EXPECT_EQ(names, (std::vector<std::string>{"kid2", "kid3", "kid5"}));
    EXPECT_EQ(kids[2]->transform.GetChild(0)->parent(), &kids[2]->transform);
    // The world's list loses exactly the dead (the earliest of them destroyed last), the rest in creation order.
    std::vector<std::string> listed;
    for (const auto& go : runner.engine().world().objects())
        if (go->name != "parent") listed.push_back(go->name);
    EXPECT_EQ(listed, (std::vector<std::string>{"kid2", "grandchild", "kid3", "grandchild", "kid5", "grandchild"}));
}

TEST_F(LifecycleTest, WaitingComponentsStartOnceActivatedOrMovedUnderAnActiveParent) {
    GameObject* hidden = nullptr;
    GameObject* offParent = nullptr;
    GameObject* child = nullptr;
    GameObject* onParent = nullptr;
    runner.BuildScene([&] {
        hidden = GameObject::Create("hidden");
        hidden->AddComponent<Tracer>("h");
        hidden->SetActive(false);
        offParent = GameObject::Create("off");
        offParent->SetActive(false);
        child = GameObject::Create("child", &offParent->transform);
        child->AddComponent<Tracer>("c");
        onParent = GameObject::Create("on");
    });
    runner.Step(5);   // nothing was activated: both keep waiting
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "h.Start"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "c.Start"), 0);

    child->transform.SetParent(&onParent->transform, false);
    EXPECT_TRUE(child->activeInHierarchy()) << "a new parent changes the answer at once";
    runner.Step();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "c.Start"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "h.Start"), 0);

    runner.Step(3);
    hidden->SetActive(true);
    runner.Step();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "h.Start"), 1);

    onParent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy()) << "a parent switched off switches its children off";
    onParent->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
}

namespace {

// Adds three more tracers to its object when switched off or destroyed (the object's list grows
// past the room it had while the engine walks it).
// Switches the given objects on in its Start.
class Waker : public Tracer {
public:
    Waker(std::string tag, std::vector<GameObject*> wake) : Tracer(std::move(tag)), wake_(std::move(wake)) {}
    void Start() override {
        Tracer::Start();
        for (GameObject* go : wake_) go->SetActive(true);
    }

private:
    std::vector<GameObject*> wake_;
};

class Breeder : public Tracer {
public:
    using Tracer::Tracer;
    void OnDisable() override {
        Tracer::OnDisable();
        Breed("d");
    }
    void OnDestroy() override {
        Tracer::OnDestroy();
        Breed("x");
    }

private:
    void Breed(const std::string& prefix) {
        for (int i = 0; i < 3; ++i) gameObject()->AddComponent<Tracer>(prefix + std::to_string(bred_++));
    }
    int bred_ = 0;
};

}  // namespace

// Components queued for Start and switched off before it wait aside; switched on again they start
// in their first place in the order: in the same pass when the pass has not gone by it yet, else
// in the next one.
TEST_F(LifecycleTest, WaitingComponentsKeepTheirPlaceInTheStartOrder) {
    std::vector<GameObject*> objects;
    const std::vector<std::string> names{"early", "waker", "late", "last", "never"};
    runner.BuildScene([&] {
        for (const std::string& name : names) objects.push_back(GameObject::Create(name));
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == "waker")
                objects[i]->AddComponent<Waker>(names[i], std::vector<GameObject*>{objects[0], objects[2]});
            else
                objects[i]->AddComponent<Tracer>(names[i]);
        }
    });
    // Queued, then switched off before their first frame.
    for (std::size_t i : {0u, 1u, 2u, 4u}) objects[i]->SetActive(false);
    auto starts = [] {
        std::vector<std::string> seen;
        for (const std::string& line : journal)
            if (line.size() > 6 && line.compare(line.size() - 6, 6, ".Start") == 0) seen.push_back(line);
        journal.clear();
        return seen;
    };
    journal.clear();
    runner.Step();
    EXPECT_EQ(starts(), (std::vector<std::string>{"last.Start"}));
    // "waker" wakes "early" (its place is passed by then) and "late" (still ahead).
    objects[1]->SetActive(true);
    runner.Step();
    EXPECT_EQ(starts(), (std::vector<std::string>{"waker.Start", "late.Start"}));
    runner.Step();
    EXPECT_EQ(starts(), (std::vector<std::string>{"early.Start"}));

    // Woken between frames: in first-queued order, ahead of one queued since.
    GameObject* fresh = GameObject::Create("fresh");
    fresh->AddComponent<Tracer>("fresh");
    objects[4]->SetActive(true);
    runner.Step();
    EXPECT_EQ(starts(), (std::vector<std::string>{"never.Start", "fresh.Start"}));
    runner.Step(2);
    EXPECT_TRUE(starts().empty());
}

TEST_F(LifecycleTest, ComponentsAddedWhileTheirObjectIsSwitchedOffOrDestroyedAreLeftToTheirOwnHandlers) {
    GameObject* go = nullptr;
    runner.BuildScene([&] {
        go = GameObject::Create("breeder");
        go->AddComponent<Breeder>("b");
        for (const char* tag : {"t1", "t2", "t3"}) go->AddComponent<Tracer>(tag);
    });
    runner.Step();
    journal.clear();
    go->SetActive(false);
    // The four that were there are switched off once each, in order; the three new ones never woke.
    EXPECT_EQ(journal, (std::vector<std::string>{"b.OnDisable", "t1.OnDisable", "t2.OnDisable", "t3.OnDisable"}));
    EXPECT_EQ(go->components().size(), 7u);

    go->SetActive(true);
    journal.clear();
    Destroy(go);
    const std::vector<std::string> expected{"b.OnDisable", "b.OnDestroy", "t1.OnDisable", "t1.OnDestroy", "t2.OnDisable",
                                            "t2.OnDestroy", "t3.OnDisable", "t3.OnDestroy"};
    std::vector<std::string> seen;   // the newcomers' own handlers are left out
    for (const std::string& line : journal)
        if (line.rfind("b.", 0) == 0 || line.rfind("t", 0) == 0) seen.push_back(line);
    EXPECT_EQ(seen, expected);
    runner.Step();
    EXPECT_TRUE(runner.engine().world().objects().empty());
}

namespace {

// Many component classes: some tick, some have no frame handler of their own.
int ticks = 0;
template <int N>
class Ticking : public Component {
public:
    void Update() override { ++ticks; }
};
template <int N>
class Quiet : public Component {};

template <int... N>
void AddClasses(GameObject* go, std::integer_sequence<int, N...>) {
    ((go->AddComponent<Quiet<N>>(), go->AddComponent<Ticking<N>>()), ...);
}

}  // namespace

// What the world learns of a class's unused handlers stays with that class, however many
// classes come by in turns: every ticking part keeps its Update, a new one of a class seen
// before included.
TEST_F(LifecycleTest, UnusedHandlersAreLearntPerClassAmongManyClasses) {
    constexpr int kClasses = 40;
    auto* first = GameObject::Create("first");
    AddClasses(first, std::make_integer_sequence<int, kClasses>{});
    runner.Step(2);   // the quiet classes are found to have no Update
    auto* second = GameObject::Create("second");
    AddClasses(second, std::make_integer_sequence<int, kClasses>{});
    runner.Step(1);
    ticks = 0;
    runner.Step(3);
    EXPECT_EQ(ticks, 3 * 2 * kClasses);
}

namespace {

// Parts with few handlers of their own, each declared in another way.
class Plain : public Component {};
class OnlyCreation : public Component {
public:
    void Awake() override { journal.push_back("creation.Awake"); }
    void OnEnable() override { journal.push_back("creation.OnEnable"); }
};
class PrivateStart : public Component {
    void Start() override { journal.push_back("private.Start"); }
};
class PrivateLateUpdate : public Component {
    void LateUpdate() override { journal.push_back("private.LateUpdate"); }
};
class TicksInItsBase : public Component {
public:
    void Update() override { journal.push_back("base.Update"); }
};
class TicksThroughItsBase : public TicksInItsBase {};
class OnlyPause : public Component {
public:
    void OnApplicationPause(bool p) override { journal.push_back(p ? "pause.Pause" : "pause.Resume"); }
};

}  // namespace

// A part's own handlers are found however its class declares them (privately, or in a base
// class), and parts with nothing of their own to run from Start on keep out of the order of
// the others' Starts.
TEST_F(LifecycleTest, PartsRunTheHandlersTheirClassesHaveHoweverDeclared) {
    runner.BuildScene([] {
        GameObject* go = GameObject::Create("mixed");
        go->AddComponent<Plain>();
        go->AddComponent<Tracer>("a");
        go->AddComponent<OnlyCreation>();
        go->AddComponent<PrivateStart>();
        go->AddComponent<Plain>();
        go->AddComponent<PrivateLateUpdate>();
        go->AddComponent<TicksThroughItsBase>();
        GameObject::Create("other")->AddComponent<Tracer>("b");
    });
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "creation.Awake", "creation.OnEnable",
                                                 "b.Awake", "b.OnEnable"}));
    journal.clear();
    runner.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "private.Start", "b.Start", "a.Update", "base.Update",
                                                 "b.Update", "a.LateUpdate", "private.LateUpdate", "b.LateUpdate"}));
}

// An application handler reaches only started parts: a part whose only handler is one is not
// counted as started before its first frame.
TEST_F(LifecycleTest, PartWithOnlyAnApplicationHandlerHearsItFromItsFirstFrameOn) {
    GameObject* go = nullptr;
    runner.BuildScene([&] {
        go = GameObject::Create("listener");
        go->AddComponent<OnlyPause>();
    });
    runner.Pause(true);   // delivered before the frame's Starts
    runner.Step();
    EXPECT_TRUE(journal.empty());
    // Added to a running scene, switched off before its first frame and on again later.
    auto* late = go->AddComponent<OnlyPause>();
    late->SetEnabled(false);
    runner.Pause(false);
    runner.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"pause.Resume"}));
    journal.clear();
    late->SetEnabled(true);
    runner.Pause(true);
    runner.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"pause.Pause"}));
}

namespace {

// Creation and teardown handlers declared privately or in a base class.
class PrivateCreation : public Component {
    void Awake() override { journal.push_back("private.Awake"); }
    void OnEnable() override { journal.push_back("private.OnEnable"); }
};
class TeardownInItsBase : public Component {
public:
    void OnDisable() override { journal.push_back("base.OnDisable"); }

private:
    void OnDestroy() override { journal.push_back("base.OnDestroy"); }
};
class TeardownThroughItsBase : public TeardownInItsBase {};

}  // namespace

TEST_F(LifecycleTest, CreationAndTeardownHandlersRunHoweverDeclared) {
    GameObject* go = nullptr;
    runner.BuildScene([&] {
        go = GameObject::Create("parts");
        go->AddComponent<Plain>();
        go->AddComponent<PrivateCreation>();
        go->AddComponent<TeardownThroughItsBase>();
    });
    runner.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"private.Awake", "private.OnEnable"}));
    journal.clear();
    go->SetActive(false);
    go->SetActive(true);
    Destroy(go);
    runner.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"base.OnDisable", "private.OnEnable", "base.OnDisable",
                                                 "base.OnDestroy"}));
}

// Whether an object is active in the hierarchy, worked out from the flags alone (no remembered answer).
static bool ActiveByFlags(const GameObject& go) {
    for (const Transform* t = &go.transform; t; t = t->parent())
        if (!t->gameObject()->activeSelf()) return false;
    return true;
}

// The remembered answers follow every switch: of a leaf (only its own answer changes), of an
// object with children, and of a leaf whose only child was destroyed this frame.
TEST_F(LifecycleTest, RememberedActivityFollowsEverySwitch) {
    std::vector<GameObject*> all;
    auto* root = GameObject::Create("root");
    all.push_back(root);
    for (int i = 0; i < 3; ++i) {
        auto* mid = GameObject::Create("mid", &root->transform);
        all.push_back(mid);
        for (int j = 0; j < 3; ++j) all.push_back(GameObject::Create("leaf", &mid->transform));
    }
    auto* withDoomedChild = GameObject::Create("withDoomedChild", &all[1]->transform);
    all.push_back(withDoomedChild);
    Destroy(GameObject::Create("doomed", &withDoomedChild->transform));
    std::uint32_t seed = 12345;
    for (int step = 0; step < 400; ++step) {
        seed = seed * 1664525u + 1013904223u;
        GameObject* go = all[(seed >> 8) % all.size()];
        for (GameObject* g : all) (void)g->activeInHierarchy();   // every answer remembered first
        go->SetActive(!go->activeSelf());
        for (GameObject* g : all) ASSERT_EQ(g->activeInHierarchy(), ActiveByFlags(*g)) << "step " << step;
    }
}

namespace {
// What a scan with casts finds on an object: the parts of class T that are not destroyed, in order.
template <class T>
std::vector<T*> CastScan(const GameObject& go) {
    std::vector<T*> out;
    for (const auto& part : go.components())
        if (auto* t = dynamic_cast<T*>(part.get()); t && part->IsAlive()) out.push_back(t);
    return out;
}
template <class T>
void ExpectLookupsMatchCasts(const GameObject& go, const std::string& what) {
    const std::vector<T*> cast = CastScan<T>(go);
    EXPECT_EQ(go.GetComponent<T>(), cast.empty() ? nullptr : cast.front()) << what;
    EXPECT_EQ(go.GetComponents<T>(), cast) << what;
}
}  // namespace

TEST_F(LifecycleTest, RectCanvasAndLayoutElementLookupsFindExactlyThoseParts) {
    // Objects mixing rects, canvases and layout elements with parts of other classes (also a
    // graphic), in every order; each is asked before and after its parts change.
    enum Part { kRect, kCanvas, kText, kLayout, kPlain };
    const std::vector<std::vector<Part>> cases = {
        {kText, kLayout, kRect},   {kRect, kText},   {kCanvas, kRect}, {kPlain, kCanvas, kText, kRect, kRect, kLayout},
        {kText, kLayout, kPlain},  {kRect},          {kCanvas},        {kLayout, kLayout},        {kLayout, kText, kCanvas, kPlain, kRect, kCanvas},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        auto* go = GameObject::Create("ui" + std::to_string(i));
        const std::string what = "case " + std::to_string(i);
        for (Part part : cases[i]) {
            switch (part) {
                case kRect: go->AddComponent<RectTransform>(); break;
                case kCanvas: go->AddComponent<Canvas>(); break;
                case kText: go->AddComponent<Text>(); break;
                case kLayout: go->AddComponent<LayoutElement>(); break;
                case kPlain: go->AddComponent<Tracer>("p"); break;
            }
            ExpectLookupsMatchCasts<RectTransform>(*go, what);
            ExpectLookupsMatchCasts<Canvas>(*go, what);
            ExpectLookupsMatchCasts<LayoutElement>(*go, what);
            ExpectLookupsMatchCasts<Text>(*go, what);
        }
        // The first rect, canvas and layout element go: the next ones (if any) answer.
        if (auto* rect = go->GetComponent<RectTransform>()) Destroy(rect);
        if (auto* canvas = go->GetComponent<Canvas>()) Destroy(canvas);
        if (auto* element = go->GetComponent<LayoutElement>()) Destroy(element);
        ExpectLookupsMatchCasts<RectTransform>(*go, what + " after removals");
        ExpectLookupsMatchCasts<Canvas>(*go, what + " after removals");
        ExpectLookupsMatchCasts<LayoutElement>(*go, what + " after removals");
        runner.Step();
        ExpectLookupsMatchCasts<RectTransform>(*go, what + " next frame");
        ExpectLookupsMatchCasts<Canvas>(*go, what + " next frame");
        ExpectLookupsMatchCasts<LayoutElement>(*go, what + " next frame");
        ExpectLookupsMatchCasts<Text>(*go, what + " next frame");
    }
    journal.clear();
}
