// Layout groups, fitters, rect conversions, canvas scaling, canvas-group alpha,
// safe area, text entry and text versions.
#include "engine/ui/UiFixture.h"

#include "engine/scene/TextMesh.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <cstring>
#include <functional>
#include <string>
#include <string_view>

using namespace eng;
using uitest::UiFixture;

class UiLayoutTest : public UiFixture {};

TEST_F(UiLayoutTest, HorizontalGroupWithFitterPlacesCellsAndSizesTheStrip) {
    auto* strip = Element("strip", 640, 360, 10, 80);
    auto* group = strip->AddComponent<HorizontalLayoutGroup>();
    group->padding = {5, 7, 0, 0};
    group->spacing = 10;
    auto* fitter = strip->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i) Element("cell" + std::to_string(i), 0, 0, 50, 80, strip);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*strip->GetComponent<RectTransform>());
    auto* rt = strip->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(rt->size().x, 5 + 50 * 3 + 10 * 2 + 7);
    // Cell i's left edge is padding + i * (width + spacing) from the strip's left edge.
    const Rect sr = rt->worldRect();
    for (int i = 0; i < 3; ++i) {
        const Rect cr = strip->transform.GetChild(i)->gameObject()->GetComponent<RectTransform>()->worldRect();
        EXPECT_NEAR(cr.xMin() - sr.xMin(), 5 + i * 60.0f, 1e-3f) << i;
        EXPECT_NEAR(cr.yMax(), sr.yMax(), 1e-3f);
    }
}

TEST_F(UiLayoutTest, OnlyEnabledLayoutElementsStateSizesOrLeaveChildrenOut) {
    // A row sized by its children: a cell with a stated size, one whose element states a size but
    // is switched off, one left out by a switched-off element (so it counts), one left out.
    auto* strip = Element("strip", 640, 360, 10, 80);
    auto* group = strip->AddComponent<HorizontalLayoutGroup>();
    group->childControlWidth = true;
    auto* fitter = strip->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto* stated = Element("stated", 0, 0, 50, 80, strip);
    stated->AddComponent<LayoutElement>(30.0f, 80.0f);
    auto* off = Element("off", 0, 0, 60, 80, strip);
    off->AddComponent<LayoutElement>(5.0f, 80.0f)->SetEnabled(false);
    auto* ignoredOff = Element("ignoredOff", 0, 0, 70, 80, strip);
    auto* ignoring = ignoredOff->AddComponent<LayoutElement>();
    ignoring->SetIgnoreLayout(true);
    ignoring->SetEnabled(false);
    auto* ignored = Element("ignored", 0, 0, 90, 80, strip);
    ignored->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    runner.Step(2);
    EXPECT_FLOAT_EQ(strip->GetComponent<RectTransform>()->size().x, 30 + 60 + 70);
    EXPECT_FLOAT_EQ(stated->GetComponent<RectTransform>()->size().x, 30);
    EXPECT_FLOAT_EQ(off->GetComponent<RectTransform>()->size().x, 60);
    const Rect sr = strip->GetComponent<RectTransform>()->worldRect();
    EXPECT_NEAR(ignoredOff->GetComponent<RectTransform>()->worldRect().xMin() - sr.xMin(), 90, 1e-3f);
    EXPECT_FLOAT_EQ(ignored->GetComponent<RectTransform>()->size().x, 90);   // not placed
}

TEST_F(UiLayoutTest, DisabledGroupLeavesChildrenWhereTheyAre) {
    auto* box = Element("box", 640, 360, 300, 300);
    auto* group = box->AddComponent<VerticalLayoutGroup>();
    auto* a = Element("a", 0, 0, 50, 50, box);
    auto* b = Element("b", 0, 0, 50, 50, box);
    runner.Step();
    const Rect placed = b->GetComponent<RectTransform>()->worldRect();
    EXPECT_NEAR(a->GetComponent<RectTransform>()->worldRect().yMin(), placed.yMax(), 1e-3f);   // stacked
    group->SetEnabled(false);
    b->GetComponent<RectTransform>()->SetAnchoredPosition(b->GetComponent<RectTransform>()->anchoredPosition() + glm::vec2(40, 0));
    runner.Step();
    EXPECT_NEAR(b->GetComponent<RectTransform>()->worldRect().xMin(), placed.xMin() + 40, 1e-3f);
}

TEST_F(UiLayoutTest, GridFillsRowsOfFixedColumns) {
    auto* grid = Element("grid", 640, 360, 400, 400);
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {40, 30};
    g->spacing = {2, 4};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    for (int i = 0; i < 7; ++i) Element("c", 0, 0, 1, 1, grid);
    Canvas::ForceUpdateCanvases();
    const Rect gr = grid->GetComponent<RectTransform>()->worldRect();
    const Rect last = grid->transform.GetChild(6)->gameObject()->GetComponent<RectTransform>()->worldRect();
    EXPECT_NEAR(last.xMin(), gr.xMin(), 1e-3f);                 // row 2, column 0
    EXPECT_NEAR(gr.yMax() - last.yMax(), 2 * (30 + 4), 1e-3f);
    EXPECT_FLOAT_EQ(last.width, 40);
}

TEST_F(UiLayoutTest, AnchoredPositionSurvivesAParentResizeAndStretchFollowsIt) {
    auto* parent = Element("parent", 640, 360, 200, 100);
    auto* corner = Element("corner", 0, 0, 20, 20, parent);
    auto* crt = corner->GetComponent<RectTransform>();
    crt->SetAnchors({1, 1}, {1, 1});
    crt->SetAnchoredPosition({-10, -10});
    auto* fill = Element("fill", 0, 0, 0, 0, parent);
    auto* frt = fill->GetComponent<RectTransform>();
    frt->SetAnchors({0, 0}, {1, 1});
    frt->SetSizeDelta({-20, -20});
    parent->GetComponent<RectTransform>()->SetSizeDelta({400, 300});
    runner.Step();
    EXPECT_EQ(crt->anchoredPosition(), glm::vec2(-10, -10));
    EXPECT_NEAR(crt->worldRect().xMax(), 640 + 200, 1e-3f);     // its centre 10 px in from the right edge
    EXPECT_NEAR(crt->worldRect().yMax(), 360 + 150, 1e-3f);
    EXPECT_EQ(frt->size(), glm::vec2(380, 280));
}

TEST_F(UiLayoutTest, RememberedSizesFollowOwnChangesAndChangesAbove) {
    auto* holder = Element("holder", 640, 360, 200, 100);
    auto* leaf = Element("leaf", 0, 0, 30, 30, holder);
    auto* lrt = leaf->GetComponent<RectTransform>();
    auto* hrt = holder->GetComponent<RectTransform>();
    EXPECT_EQ(lrt->size(), glm::vec2(30, 30));
    EXPECT_EQ(hrt->size(), glm::vec2(200, 100));
    // A rect with nothing inside it changes: its own size follows, the one around it stays.
    lrt->SetSizeDelta({40, 10});
    EXPECT_EQ(lrt->size(), glm::vec2(40, 10));
    lrt->SetAnchors({0, 0}, {1, 0});
    EXPECT_EQ(lrt->size(), glm::vec2(240, 10));
    EXPECT_EQ(hrt->size(), glm::vec2(200, 100));
    // The former leaf now holds a stretched rect, asked once before the leaf changes again.
    auto* inner = Element("inner", 0, 0, 0, 0, leaf);
    auto* irt = inner->GetComponent<RectTransform>();
    irt->SetAnchors({0, 0}, {1, 1});
    EXPECT_EQ(irt->size(), glm::vec2(240, 10));
    lrt->SetSizeDelta({0, 50});
    EXPECT_EQ(irt->size(), glm::vec2(200, 50));
    lrt->SetPivot({0, 0});
    hrt->SetSizeDelta({300, 100});
    EXPECT_EQ(irt->size(), glm::vec2(300, 50));
}

TEST_F(UiLayoutTest, SetLayoutEndsWhereTheFourStepsEnd) {
    struct Case {
        glm::vec2 min, max, pivot, size, position;
    };
    const Case cases[] = {{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {58, 64}, {0, 0}},
                          {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {480, 264}, {0, 20}},
                          {{1, 1}, {1, 1}, {0.2f, 0.7f}, {33.3f, 17.1f}, {-12.7f, 3.3f}},
                          {{0, 0}, {1, 1}, {0.3f, 0.6f}, {-20, -10}, {1.1f, -2.9f}},
                          {{0.1f, 0.2f}, {0.7f, 0.9f}, {0.5f, 0.5f}, {5, 5}, {7.77f, 0.01f}}};
    auto* parent = Element("parent", 611, 333, 317.3f, 141.9f);
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i++);
        // A fresh element, and one that had other values and whose parent was resized since it last looked.
        for (bool used : {false, true}) {
            auto* one = GameObject::Create("one", &parent->transform)->AddComponent<RectTransform>();
            auto* four = GameObject::Create("four", &parent->transform)->AddComponent<RectTransform>();
            if (used) {
                for (RectTransform* rt : {one, four}) {
                    rt->SetAnchors({0.2f, 0.1f}, {0.6f, 0.4f});
                    rt->SetAnchoredPosition({9.3f, -4.1f});
                }
                parent->GetComponent<RectTransform>()->SetSizeDelta({401.7f, 199.3f});
            }
            one->SetLayout(c.min, c.max, c.pivot, c.size, c.position);
            four->SetAnchors(c.min, c.max);
            four->SetPivot(c.pivot);
            four->SetSizeDelta(c.size);
            four->SetAnchoredPosition(c.position);
            EXPECT_EQ(one->transform().localPosition(), four->transform().localPosition());
            EXPECT_EQ(one->anchoredPosition(), four->anchoredPosition());
            EXPECT_EQ(one->anchorMin(), four->anchorMin());
            EXPECT_EQ(one->anchorMax(), four->anchorMax());
            EXPECT_EQ(one->pivot(), four->pivot());
            EXPECT_EQ(one->sizeDelta(), four->sizeDelta());
            parent->GetComponent<RectTransform>()->SetSizeDelta({250.1f, 120.9f});   // both follow alike
            EXPECT_EQ(one->anchoredPosition(), four->anchoredPosition());
            EXPECT_EQ(one->rect().size(), four->rect().size());
            EXPECT_EQ(one->worldRect().center(), four->worldRect().center());
            parent->GetComponent<RectTransform>()->SetSizeDelta({317.3f, 141.9f});
        }
    }
}

TEST_F(UiLayoutTest, AnchorsAndPivotInOneStepEndWhereTheTwoSettersEnd) {
    struct Case {
        glm::vec2 startMin, startMax, startPivot, min, max, pivot;
    };
    // A cell a row placed (top-left anchors) re-anchored on its centre; values that stay; a pivot
    // that changes too; stretched anchors.
    const Case cases[] = {{{0, 1}, {0, 1}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
                          {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
                          {{0, 1}, {0, 1}, {0.2f, 0.9f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
                          {{0.1f, 0.3f}, {0.8f, 0.7f}, {0.3f, 0.6f}, {0.7f, 0.1f}, {0.9f, 0.2f}, {0.3f, 0.6f}},
                          {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1, 1}, {0.5f, 0.5f}}};
    auto* parent = Element("parent", 611, 333, 317.3f, 141.9f);
    auto* parentRect = parent->GetComponent<RectTransform>();
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i++);
        // The parent resized between the element's last look and the change, or not.
        for (bool resized : {false, true}) {
            auto* one = GameObject::Create("one", &parent->transform)->AddComponent<RectTransform>();
            auto* two = GameObject::Create("two", &parent->transform)->AddComponent<RectTransform>();
            for (RectTransform* rt : {one, two}) {
                rt->SetLayout(c.startMin, c.startMax, c.startPivot, {58.3f, 64.1f}, {-123.7f, 9.31f});
                (void)rt->anchoredPosition();
            }
            if (resized) parentRect->SetSizeDelta({401.7f, 199.3f});
            one->SetAnchorsAndPivot(c.min, c.max, c.pivot);
            two->SetAnchors(c.min, c.max);
            two->SetPivot(c.pivot);
            EXPECT_EQ(one->transform().localPosition(), two->transform().localPosition());
            EXPECT_EQ(one->anchorMin(), two->anchorMin());
            EXPECT_EQ(one->anchorMax(), two->anchorMax());
            EXPECT_EQ(one->pivot(), two->pivot());
            EXPECT_EQ(one->sizeDelta(), two->sizeDelta());
            EXPECT_EQ(one->anchoredPosition(), two->anchoredPosition());
            parentRect->SetSizeDelta({250.1f, 120.9f});   // both follow alike
            EXPECT_EQ(one->transform().localPosition(), two->transform().localPosition());
            EXPECT_EQ(one->anchoredPosition(), two->anchoredPosition());
            EXPECT_EQ(one->worldRect().center(), two->worldRect().center());
            parentRect->SetSizeDelta({317.3f, 141.9f});
        }
    }
}

TEST_F(UiLayoutTest, RememberedSizesFollowNewPartsThatChangeThem) {
    // A rect inside an object without one sits in the screen, until that object gets a rect.
    auto* frame = GameObject::Create("frame", &canvasObject->transform);
    auto* irt = Element("inner", 0, 0, 0, 0, frame)->GetComponent<RectTransform>();
    irt->SetAnchors({0, 0}, {1, 1});
    EXPECT_EQ(irt->size(), glm::vec2(1280, 720));
    frame->AddComponent<RectTransform>();
    EXPECT_EQ(irt->size(), glm::vec2(100, 100));
    // Other parts of a rect with nothing inside it leave the sizes as they are.
    auto* leaf = Element("leaf", 0, 0, 30, 30);
    auto* lrt = leaf->GetComponent<RectTransform>();
    EXPECT_EQ(lrt->size(), glm::vec2(30, 30));
    leaf->AddComponent<Image>();
    leaf->AddComponent<LayoutElement>();
    EXPECT_EQ(lrt->size(), glm::vec2(30, 30));
    EXPECT_EQ(irt->size(), glm::vec2(100, 100));
    // A rect with nothing inside it, outside every canvas, that becomes a canvas takes the canvas's size.
    auto* loose = GameObject::Create("loose");
    auto* loosert = loose->AddComponent<RectTransform>();
    loosert->SetSizeDelta({30, 30});
    EXPECT_EQ(loosert->size(), glm::vec2(30, 30));
    loose->AddComponent<Canvas>();
    EXPECT_EQ(loosert->size(), glm::vec2(1280, 720));
}

TEST_F(UiLayoutTest, RememberedSizesFollowTheFrameAfterAnArrangementChange) {
    // Hiding a cell, moving one to the front or changing a cell's preferred width leaves every
    // size as it is until the frame's pass, which then sizes the strip (and the stretched rect in
    // it) for the new arrangement.
    struct Change {
        const char* what;
        std::function<void(GameObject& cell0, GameObject& cell2)> apply;
        float stripWidth;
    };
    const Change changes[] = {
        {"hide a cell", [](GameObject& c0, GameObject&) { c0.SetActive(false); }, 50 * 2 + 10},
        {"reorder", [](GameObject&, GameObject& c2) { c2.transform.SetSiblingIndex(0); }, 50 * 3 + 10 * 2},
        {"preferred width",
         [](GameObject& c0, GameObject&) { c0.AddComponent<LayoutElement>()->SetPreferredWidth(90); }, 50 * 2 + 90 + 10 * 2},
        {"preferred sizes given at creation",
         [](GameObject& c0, GameObject&) { c0.AddComponent<LayoutElement>(90.0f, 80.0f); }, 50 * 2 + 90 + 10 * 2},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        auto* strip = Element("strip", 640, 360, 10, 80);
        strip->AddComponent<HorizontalLayoutGroup>()->spacing = 10;
        strip->AddComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
        GameObject* cells[3];
        for (int i = 0; i < 3; ++i) cells[i] = Element("cell" + std::to_string(i), 0, 0, 50, 80, strip);
        auto* inner = Element("inner", 0, 0, 0, 0, strip)->GetComponent<RectTransform>();
        inner->gameObject()->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
        inner->SetAnchors({0, 0}, {1, 1});
        runner.Step();
        auto* rt = strip->GetComponent<RectTransform>();
        ASSERT_FLOAT_EQ(rt->size().x, 50 * 3 + 10 * 2);
        change.apply(*cells[0], *cells[2]);
        EXPECT_FLOAT_EQ(rt->size().x, 50 * 3 + 10 * 2);
        runner.Step();
        EXPECT_FLOAT_EQ(rt->size().x, change.stripWidth);
        EXPECT_FLOAT_EQ(inner->size().x, change.stripWidth);
        Destroy(strip);
        runner.Step();
    }
}

TEST_F(UiLayoutTest, CanvasScalesFromTheReferenceResolution) {
    canvas->SetReferenceResolution({640, 360});
    canvas->SetMatchWidthOrHeight(0);
    auto* box = Element("box", 0, 0, 100, 50);
    box->GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
    runner.Step();
    const Rect r = box->GetComponent<RectTransform>()->worldRect();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    EXPECT_NEAR(r.width, 200, 1e-3f);
    EXPECT_NEAR(r.center().x, 640, 1e-3f);
}

TEST_F(UiLayoutTest, ScreenPointToLocalPointFollowsPivotScaleAndRotation) {
    auto* box = Element("box", 640, 360, 200, 100);
    auto* rt = box->GetComponent<RectTransform>();
    rt->SetPivot({0, 0});
    box->transform.SetLocalScale({2, 2, 1});
    box->transform.SetLocalEulerAngles({0, 0, 90});
    glm::vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {620, 380}, local));
    // 90 degrees counter-clockwise: screen +y is local +x, screen -x is local +y; scale 2 halves both.
    EXPECT_NEAR(local.x, 10, 1e-3f);
    EXPECT_NEAR(local.y, 10, 1e-3f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {620, 380}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {660, 380}));
}

TEST_F(UiLayoutTest, CanvasGroupAlphaMultipliesDownUntilAGroupIgnoresParents) {
    auto* outer = Element("outer", 640, 360, 100, 100);
    outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* inner = Element("inner", 0, 0, 50, 50, outer);
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    innerGroup->alpha = 0.5f;
    auto* image = ImageElement("img", 0, 0, 10, 10, inner);
    image->GetComponent<Image>()->color = Color(1, 1, 1, 0.8f);
    EXPECT_FLOAT_EQ(image->GetComponent<Image>()->DrawColor().a, 0.2f);
    innerGroup->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(image->GetComponent<Image>()->DrawColor().a, 0.4f);
}

TEST_F(UiLayoutTest, SafeAreaSetsAnchorsFromTheOverride) {
    auto* panel = Element("panel", 0, 0, 10, 10);
    panel->AddComponent<SafeArea>();
    SafeArea::SetOverride(Rect{64, 0, 1280 - 128, 720 - 36});
    runner.Step();
    const Rect r = panel->GetComponent<RectTransform>()->worldRect();
    SafeArea::SetOverride(std::nullopt);
    EXPECT_NEAR(r.xMin(), 64, 1e-3f);
    EXPECT_NEAR(r.xMax(), 1280 - 64, 1e-3f);
    EXPECT_NEAR(r.yMax(), 720 - 36, 1e-3f);
}

// Fits and layouts remember a text by its version: it moves with every change of the text and
// never with an equal one, and no two texts ever share a version (a label replaced by another one
// with its own first text must not look unchanged). The same holds for world texts.
template <class Label>
void ExpectTextVersionsMoveOnlyWithTheTextAndNeverRepeat(Label& a, Label& b) {
    EXPECT_EQ(a.textVersion(), 0u);   // never set: empty
    a.SetText("");
    EXPECT_EQ(a.textVersion(), 0u);
    a.SetText("Tres");
    const auto first = a.textVersion();
    EXPECT_NE(first, 0u);
    a.SetText(std::string("Tres"));
    EXPECT_EQ(a.textVersion(), first);
    b.SetText("Tres");   // the same text on another label
    EXPECT_NE(b.textVersion(), first);
    a.SetText("Cuatro");
    EXPECT_NE(a.textVersion(), first);
    EXPECT_NE(a.textVersion(), b.textVersion());
    const auto second = a.textVersion();
    a.SetText("Tres");   // back to an earlier text
    EXPECT_NE(a.textVersion(), first);
    EXPECT_NE(a.textVersion(), second);
    EXPECT_EQ(a.text, "Tres");
    a.SetText(std::string_view(a.text).substr(1));   // from its own text
    EXPECT_EQ(a.text, "res");
}

TEST_F(UiLayoutTest, TextVersionsMoveOnlyWithTheTextAndNeverRepeat) {
    auto* one = Element("one", 0, 0, 100, 30)->AddComponent<Text>();
    auto* two = Element("two", 0, 0, 100, 30)->AddComponent<Text>();
    ExpectTextVersionsMoveOnlyWithTheTextAndNeverRepeat(*one, *two);
    auto* near = GameObject::Create("near")->AddComponent<TextMesh>();
    auto* far = GameObject::Create("far")->AddComponent<TextMesh>();
    const auto changes = TextMesh::TextChanges();
    ExpectTextVersionsMoveOnlyWithTheTextAndNeverRepeat(*near, *far);
    EXPECT_EQ(TextMesh::TextChanges(), changes + 5);   // one for each real change
    EXPECT_NE(GameObject::Create("given")->AddComponent<TextMesh>("12")->textVersion(), 0u);
}

TEST_F(UiLayoutTest, InputFieldTakesTypedTextBackspaceAndLimit) {
    auto* field = ImageElement("field", 640, 360, 300, 60);
    auto* input = field->AddComponent<InputField>();
    auto* label = ImageElement("label", 0, 0, 300, 60, field);
    label->GetComponent<Image>()->raycastTarget = false;
    input->textComponent = label->AddComponent<Text>();
    input->characterLimit = 4;
    std::vector<std::string> changes, ends;
    input->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    input->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
    runner.Step();
    runner.Text("ignored");   // not focused yet
    runner.Tap(640, 360);
    ASSERT_TRUE(input->isFocused());
    runner.Text("Жа<b>");
    runner.Step();
    EXPECT_EQ(input->text(), "Жа<b");
    runner.Key(Key::Backspace);
    runner.Key(Key::Backspace);
    runner.Key(Key::Backspace);
    EXPECT_EQ(input->text(), "Ж");
    EXPECT_FALSE(input->textComponent->richText);
    EXPECT_EQ(input->textComponent->text, "Ж");
    runner.Tap(100, 100);   // a press elsewhere ends the edit
    EXPECT_FALSE(input->isFocused());
    EXPECT_EQ(changes, (std::vector<std::string>{"Жа<b", "Жа<", "Жа", "Ж"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"Ж"}));
}

TEST_F(UiLayoutTest, ToggleFlipsOnClickAndShowsItsCheck) {
    auto* t = ImageElement("toggle", 640, 360, 50, 50);
    auto* toggle = t->AddComponent<Toggle>();
    auto* check = ImageElement("check", 0, 0, 40, 40, t);
    toggle->checkmark = check;
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    runner.Step();
    EXPECT_FALSE(check->activeSelf());
    runner.Tap(640, 360);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->activeSelf());
    toggle->SetIsOnWithoutNotify(false);
    runner.Tap(640, 360);
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
}

// An element holding only plain parts (a rect, a label, an image, a layout element) is known to
// hold no layout part and no canvas; parts added later are found at the next look.
TEST_F(UiLayoutTest, LayoutPartsAndCanvasesAddedToAPlainElementAreFound) {
    auto* holder = ImageElement("holder", 640, 360, 300, 100);
    holder->AddComponent<Text>()->SetText("12");
    holder->AddComponent<LayoutElement>()->SetPreferredWidth(300);
    auto* a = Element("a", 0, 0, 40, 30, holder);
    auto* b = Element("b", 0, 0, 50, 30, holder);
    runner.Step(2);
    auto* rt = holder->GetComponent<RectTransform>();
    EXPECT_EQ(rt->layoutParts().group, nullptr);
    EXPECT_EQ(rt->layoutParts().fitter, nullptr);
    const Rect before = b->GetComponent<RectTransform>()->worldRect();
    // A group added now places its children on the next pass.
    auto* group = holder->AddComponent<HorizontalLayoutGroup>();
    group->spacing = 10;
    auto* fitter = holder->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    EXPECT_EQ(rt->layoutParts().group, group);
    EXPECT_EQ(rt->layoutParts().fitter, fitter);
    runner.Step(2);
    const Rect ar = a->GetComponent<RectTransform>()->worldRect(), br = b->GetComponent<RectTransform>()->worldRect();
    EXPECT_NE(br.min(), before.min());
    EXPECT_NEAR(br.xMin() - ar.xMin(), 50.0f, 1e-3f);   // a's width and the spacing
    // The layout element states the holder's width, which the fitter follows.
    EXPECT_NEAR(rt->rect().width, 300.0f, 1e-3f);
    // A canvas added to a plain element under no canvas makes it a root: its rect is the canvas size.
    auto* loose = GameObject::Create("loose");
    auto* looseRect = loose->AddComponent<RectTransform>();
    looseRect->SetSizeDelta({30, 20});
    loose->AddComponent<Text>();
    EXPECT_EQ(looseRect->rect().size(), glm::vec2(30, 20));
    auto* own = loose->AddComponent<Canvas>();
    own->SetReferenceResolution({1280, 720});
    EXPECT_EQ(looseRect->rect().size(), own->CanvasSize());
}

// World corners come out bit for bit as the full matrix product of each corner gives them, for
// rotated, scaled, mirrored and far-off elements (the corners share their products).
TEST_F(UiLayoutTest, WorldCornersAreTheFullMatrixProductsBitForBit) {
    struct Pose {
        glm::vec3 position, euler, scale;
        glm::vec2 size, pivot;
    };
    const Pose poses[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {100, 50}, {0.5f, 0.5f}},
        {{13.7f, -2.1f, 0.3f}, {0, 0, 33}, {1.3f, 0.7f, 1}, {61.3f, 17.9f}, {0.2f, 0.9f}},
        {{-0.0f, -0.0f, -0.0f}, {10, 20, 30}, {-1, 2.5f, 0.5f}, {0.1f, 1e4f}, {0, 1}},
        {{1e5f, -3e4f, 7}, {45, 0, -60}, {1e-3f, 3e3f, 2}, {333.3f, 0.0f}, {1, 0}},
    };
    auto* parent = Element("parent", 640, 360, 400, 300);
    for (const Pose& pose : poses) {
        parent->transform.SetLocalEulerAngles(pose.euler * 0.5f);
        auto* go = Element("posed", 0, 0, pose.size.x, pose.size.y, parent);
        auto* rt = go->GetComponent<RectTransform>();
        rt->SetPivot(pose.pivot);
        go->transform.SetLocalPosition(pose.position);
        go->transform.SetLocalEulerAngles(pose.euler);
        go->transform.SetLocalScale(pose.scale);
        glm::vec3 got[4];
        rt->GetWorldCorners(got);
        const Rect r = rt->rect();
        const glm::mat4 m = go->transform.localToWorldMatrix();
        const glm::vec2 at[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
        for (int i = 0; i < 4; ++i) {
            const glm::vec3 want(m * glm::vec4(at[i].x, at[i].y, 0.0f, 1.0f));
            EXPECT_EQ(0, std::memcmp(&got[i], &want, sizeof want))
                << "corner " << i << ": " << got[i].x << "," << got[i].y << "," << got[i].z << " vs " << want.x << ","
                << want.y << "," << want.z;
        }
        Destroy(go);
    }
}
