// Hit order, clicks and the drag threshold of the UI event system.
#include "engine/ui/UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"

using namespace eng;
using uitest::UiFixture;

namespace {

// Writes every pointer event it hears to a shared journal.
class Recorder : public Component,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public BeginDragHandler,
                 public DragHandler,
                 public EndDragHandler {
public:
    // The journal is held by reference, so it must outlive the component's last event. Entries are
    // the tag plus a suffix, such as "panel.down", in the order the handlers run.
    Recorder(std::string tag, std::vector<std::string>& journal) : tag_(std::move(tag)), journal_(journal) {}
    void OnPointerDown(PointerEventData&) override { journal_.push_back(tag_ + ".down"); }
    void OnPointerUp(PointerEventData&) override { journal_.push_back(tag_ + ".up"); }
    void OnPointerClick(PointerEventData&) override { journal_.push_back(tag_ + ".click"); }
    void OnBeginDrag(PointerEventData&) override { journal_.push_back(tag_ + ".begin"); }
    void OnDrag(PointerEventData&) override { journal_.push_back(tag_ + ".drag"); }
    void OnEndDrag(PointerEventData&) override { journal_.push_back(tag_ + ".end"); }

private:
    std::string tag_;
    std::vector<std::string>& journal_;
};

// The listener copies the tag but refers to the journal, so the caller's vector must still exist
// whenever the button can be clicked.
Button* AddButton(GameObject* go, std::vector<std::string>& journal, const std::string& tag) {
    auto* b = go->AddComponent<Button>();
    b->onClick.AddListener([&journal, tag] { journal.push_back(tag); });
    return b;
}

}  // namespace

class UiHitTest : public UiFixture {
protected:
    // Tags of the clicked buttons in click order. GoogleTest builds a new fixture object for each
    // test, so it starts empty.
    std::vector<std::string> clicks;
};

// The buttons span x 200 to 400 and 250 to 450, so x 320 lies in both and x 220 only in the first
// one created. The single "over" entry for the first tap also shows that a click does not go on to
// the element underneath.
TEST_F(UiHitTest, LaterSiblingOnTopTakesTheClick) {
    AddButton(ImageElement("under", 300, 300, 200, 200), clicks, "under");
    AddButton(ImageElement("over", 350, 300, 200, 200), clicks, "over");
    runner.Step();
    runner.Tap(320, 300);   // both cover it
    runner.Tap(220, 300);   // only the one below
    EXPECT_EQ(clicks, (std::vector<std::string>{"over", "under"}));
}

// Two buttons of equal size lie on the same spot and each case changes the top one before a tap.
// Elements that are no raycast target, or are inactive, let the tap reach the bottom button.
// Elements that are merely not interactable are still hit, so neither button reports a click.
TEST_F(UiHitTest, WhatLetsPointersThrough) {
    struct Case {
        const char* name;
        void (*setup)(GameObject* top);
        const char* expected;
    } cases[] = {
        {"plain", [](GameObject*) {}, "top"},
        {"no raycast target", [](GameObject* t) { t->GetComponent<Image>()->raycastTarget = false; }, "bottom"},
        {"group blocks nothing", [](GameObject* t) { t->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, "bottom"},
        {"inactive", [](GameObject* t) { t->SetActive(false); }, "bottom"},
        {"not interactable eats the click", [](GameObject* t) { t->GetComponent<Button>()->interactable = false; }, ""},
        {"group not interactable", [](GameObject* t) { t->AddComponent<CanvasGroup>()->interactable = false; }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> got;
        auto* bottom = ImageElement("bottom", 500, 400, 100, 100);
        auto* top = ImageElement("top", 500, 400, 100, 100);
        AddButton(bottom, got, "bottom");
        AddButton(top, got, "top");
        c.setup(top);
        runner.Step();
        runner.Tap(500, 400);
        // A case without an expected tag must compare with an empty list, not with a list holding
        // one empty string.
        EXPECT_EQ(got, c.expected[0] ? std::vector<std::string>{c.expected} : std::vector<std::string>{});
        // Both elements go, and a step runs, before the next pair is built on the same spot; a
        // leftover button could otherwise take its tap. It also happens while the journal their
        // listeners refer to still exists.
        Destroy(bottom);
        Destroy(top);
        runner.Step();
    }
}

TEST_F(UiHitTest, HigherSortingOrderCanvasIsOnTopWhateverTheCreationOrder) {
    auto* popupObject = GameObject::Create("Popup");
    auto* popup = popupObject->AddComponent<Canvas>();
    popup->SetReferenceResolution({1280, 720});
    // The popup canvas is created later but starts with the lower order, 5 against 10, so the
    // first tap must go to the base button. Raising it to 20 turns the result round without
    // rebuilding anything.
    popup->sortingOrder = 5;
    canvas->sortingOrder = 10;
    AddButton(ImageElement("base", 640, 360, 300, 300), clicks, "base");
    auto* pb = GameObject::Create("popupButton", &popupObject->transform);
    pb->AddComponent<RectTransform>()->SetSizeDelta({300, 300});
    pb->AddComponent<Image>();
    AddButton(pb, clicks, "popup");
    runner.Step();
    runner.Tap(640, 360);
    popup->sortingOrder = 20;
    runner.Step();
    runner.Tap(640, 360);
    EXPECT_EQ(clicks, (std::vector<std::string>{"base", "popup"}));
}

// The label is centred in the panel and covers x 590 to 690 and y 335 to 385, so the tap hits the
// label's image while the recorder sits on its parent.
TEST_F(UiHitTest, EventsBubbleToTheFirstParentWithAHandler) {
    std::vector<std::string> journal;
    auto* panel = ImageElement("panel", 640, 360, 400, 400);
    panel->AddComponent<Recorder>("panel", journal);
    auto* label = ImageElement("label", 0, 0, 100, 50, panel);   // no handlers of its own
    (void)label;
    runner.Step();
    runner.Tap(640, 360);
    EXPECT_EQ(journal, (std::vector<std::string>{"panel.down", "panel.up", "panel.click"}));
}

// The threshold is inclusive: a move of 9 stays a click, a move of exactly 10 begins a drag.
TEST_F(UiHitTest, DragStartsOnlyPastTheThreshold) {
    EventSystem::Get().dragThreshold = 10;
    struct Case {
        float move;
        std::vector<std::string> expected;
    } cases[] = {
        {9.0f, {"e.down", "e.up", "e.click"}},
        // The pressed object also took the drag: its click still follows (another dragger would cancel it).
        {10.0f, {"e.down", "e.begin", "e.drag", "e.up", "e.click", "e.end"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> journal;
        auto* e = ImageElement("e", 640, 360, 300, 300);
        e->AddComponent<Recorder>("e", journal);
        runner.Step();
        runner.PointerDown(640, 360);
        runner.Step();
        // The factors 0.6 and 0.8 form a vector of length 1, so the pointer travels exactly the
        // stated distance. A move of 10 is (6, 8): neither axis reaches 10 alone, so the test also
        // pins the straight-line distance as the measure.
        runner.PointerMove(640 + c.move * 0.6f, 360 + c.move * 0.8f);
        runner.Step();
        runner.PointerUp(640 + c.move * 0.6f, 360 + c.move * 0.8f);
        runner.Step();
        EXPECT_EQ(journal, c.expected) << "moved " << c.move;
        Destroy(e);
        runner.Step();
    }
}

// The press lands on the cell's button, which sits at the centre of the content and the view, but
// the drag is taken by the scroll view further up.
TEST_F(UiHitTest, DragOfAScrollViewCancelsTheClickOfTheButtonPressed) {
    auto* view = ImageElement("view", 640, 360, 400, 100);
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->vertical = false;
    // Without inertia or limits the content rests exactly where the drag leaves it, which the
    // check for 60 needs.
    scroll->inertia = false;
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    auto* content = Element("content", 0, 0, 1200, 100, view);
    scroll->content = content->GetComponent<RectTransform>();
    AddButton(ImageElement("cell", 0, 0, 100, 100, content), clicks, "cell");
    std::vector<glm::vec2> changes;
    scroll->onValueChanged.AddListener([&](glm::vec2 v) { changes.push_back(v); });
    runner.Step();
    runner.PointerDown(640, 360);
    runner.Step();
    runner.PointerMove(700, 360);
    runner.Step();
    // The content has moved 60 along with the pointer, so the cell now spans x 650 to 750 and the
    // release is still over it. The missing click is therefore due to the drag, not to a release
    // outside the button.
    runner.PointerUp(700, 360);
    runner.Step();
    EXPECT_TRUE(clicks.empty());
    EXPECT_NEAR(scroll->content->anchoredPosition().x, 60.0f, 0.01f);
    EXPECT_FALSE(changes.empty());
    // Without the drag the same press is a click.
    runner.Tap(640 + 60, 360);
    EXPECT_EQ(clicks, (std::vector<std::string>{"cell"}));
}

TEST_F(UiHitTest, ScrollViewReportsProgrammaticMovesAndGlidesAfterRelease) {
    auto* view = ImageElement("view", 640, 360, 400, 100);
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->vertical = false;
    // With no limits, an edge cannot cut the glide short; inertia keeps its default here.
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    auto* content = Element("content", 0, 0, 1200, 100, view);
    scroll->content = content->GetComponent<RectTransform>();
    int changes = 0;
    scroll->onValueChanged.AddListener([&](glm::vec2) { ++changes; });
    // This step runs before the move, so the scroll view has already seen the content at its
    // starting place and the move to -50 counts as one change.
    runner.Step();
    scroll->content->SetAnchoredPosition({-50, 0});
    runner.Step();
    EXPECT_EQ(changes, 1);
    runner.Step();
    EXPECT_EQ(changes, 1);   // no move, no report

    // A quick swipe leaves velocity; the content keeps going after the release, then stops.
    runner.PointerDown(640, 360);
    runner.Step();
    // One step per move spreads the swipe over several frames. The last move ends at 640 - 120 =
    // 520, the release point, so the release itself adds no distance.
    for (int i = 1; i <= 4; ++i) {
        runner.PointerMove(640 - 30.0f * i, 360);
        runner.Step();
    }
    runner.PointerUp(520, 360);
    runner.Step();
    const float released = scroll->content->anchoredPosition().x;
    runner.Step(10);
    EXPECT_LT(scroll->content->anchoredPosition().x, released - 5);
    runner.StepSeconds(5);
    // The comparison is exact: the glide has to end at zero velocity, not just become slow.
    EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));
    scroll->StopMovement();
}

// No pointer is used here: the scroll view has to correct its content during a plain step after
// each change of position, size, scale or content object.
TEST_F(UiHitTest, ClampedScrollViewFollowsEveryChangeOfItsContentBetweenFrames) {
    auto* view = ImageElement("view", 640, 360, 400, 100);
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->vertical = false;
    scroll->inertia = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->content = Element("content", 0, 0, 1200, 100, view)->GetComponent<RectTransform>();
    runner.Step(2);
    EXPECT_EQ(scroll->content->anchoredPosition().x, 0.0f);   // inside: left alone
    // Moved past the left edge: held at it.
    scroll->content->SetAnchoredPosition({500, 0});
    // Content 1200 wide in a view 400 wide may shift by (1200 - 400) / 2 = 400 either way from the
    // centre, so 500 comes back to 400.
    runner.Step();
    EXPECT_NEAR(scroll->content->anchoredPosition().x, 400.0f, 0.01f);
    // Narrower than the view: its left edge on the view's.
    scroll->content->SetSizeDelta({300, 100});
    // The view's left edge is at -200 from its centre and half the content is 150, giving -200 +
    // 150 = -50.
    runner.Step();
    EXPECT_NEAR(scroll->content->anchoredPosition().x, -50.0f, 0.01f);
    // The view scaled: nothing changes in its own space.
    view->transform.SetLocalScale({2.0f, 2.0f, 1.0f});
    runner.Step();
    EXPECT_NEAR(scroll->content->anchoredPosition().x, -50.0f, 0.01f);
    // Only the content scaled (360 wide in the view, still narrower): its left edge comes to the view's again.
    scroll->content->transform().SetLocalScale({1.2f, 1.0f, 1.0f});
    // Scaled by 1.2 the content is 360 wide in the view, so its centre goes to -200 + 180 = -20.
    runner.Step();
    EXPECT_NEAR(scroll->content->anchoredPosition().x, -20.0f, 0.01f);
    // Another content, past the right edge.
    scroll->content = Element("other", -700, 0, 1200, 100, view)->GetComponent<RectTransform>();
    // The new content starts at -700 and is held at -400, where its right edge meets the view's;
    // the normalized position reads 1 at that end.
    runner.Step();
    EXPECT_NEAR(scroll->content->anchoredPosition().x, -400.0f, 0.01f);
    EXPECT_NEAR(scroll->normalizedPosition().x, 1.0f, 1e-4f);
}
