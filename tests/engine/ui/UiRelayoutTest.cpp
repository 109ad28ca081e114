// Canvases skip their layout pass while nothing it depends on changed. Each case here changes
// one thing after the screen has been quiet for a while and checks that the next frames show
// it laid out: a pass forced afterwards finds nothing left to move.
#include "engine/ui/UiFixture.h"

#include "engine/Engine.h"
#include "engine/ui/Layout.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"

#include <array>
#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include <ostream>

using namespace eng;
using uitest::UiFixture;

namespace {

// A safe-area panel holding a fitted column of three rows (a wrapped label, a sized row,
// a row left out of the layout) and a corner badge anchored to the panel's top right.
struct Screen {
    GameObject* panel = nullptr;
    GameObject* column = nullptr;
    GameObject* label = nullptr;
    GameObject* sized = nullptr;
    GameObject* loose = nullptr;
    GameObject* badge = nullptr;
    GameObject* card = nullptr;    // plain rects only: a card, a stretched inset, a corner mark
    GameObject* inset = nullptr;
    GameObject* mark = nullptr;
};

struct Change {
    const char* what;
    std::function<void(Screen&, Canvas&)> apply;
};

void PrintTo(const Change& change, std::ostream* out) { *out << change.what; }

RectTransform* RectOf(GameObject* go) { return go->GetComponent<RectTransform>(); }

class UiRelayoutTest : public UiFixture, public ::testing::WithParamInterface<Change> {
protected:
    Screen Build() {
        Screen s;
        s.panel = Element("panel", 640, 360, 0, 0);
        RectOf(s.panel)->SetAnchors({0, 0}, {1, 1});
        s.panel->AddComponent<SafeArea>();
        s.column = Element("column", 0, 0, 400, 10, s.panel);
        auto* group = s.column->AddComponent<VerticalLayoutGroup>();
        group->spacing = 6;
        group->padding = {4, 4, 8, 8};
        group->childControlHeight = true;
        auto* fitter = s.column->AddComponent<ContentSizeFitter>();
        fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        s.label = Element("label", 0, 0, 300, 20, s.column);
        auto* text = s.label->AddComponent<Text>();
        text->SetText("Twelve troops march");
        text->SetFontSize(20);
        s.sized = Element("sized", 0, 0, 200, 30, s.column);
        s.sized->AddComponent<LayoutElement>()->SetPreferredHeight(44);
        s.loose = Element("loose", 0, 0, 120, 25, s.column);
        s.badge = Element("badge", 0, 0, 50, 50, s.panel);
        RectOf(s.badge)->SetAnchors({1, 1}, {1, 1});
        RectOf(s.badge)->SetAnchoredPosition({-30, -30});
        s.card = Element("card", 0, 0, 220, 140, s.panel);
        RectOf(s.card)->SetAnchors({0, 0}, {0, 0});
        RectOf(s.card)->SetAnchoredPosition({130, 90});
        s.inset = Element("inset", 0, 0, -20, -20, s.card);
        RectOf(s.inset)->SetAnchors({0, 0}, {1, 1});
        s.mark = Element("mark", 0, 0, 24, 24, s.inset);
        RectOf(s.mark)->SetAnchors({1, 1}, {1, 1});
        RectOf(s.mark)->SetAnchoredPosition({-12, -12});
        return s;
    }

    static std::map<std::string, Rect> Rects(const Screen& s) {
        std::map<std::string, Rect> out;
        for (GameObject* go : {s.panel, s.column, s.label, s.sized, s.loose, s.badge, s.card, s.inset, s.mark})
            if (go) out[go->name] = RectOf(go)->worldRect();
        return out;
    }

    // Positions and rect values as they stand, read without bringing anything up to date.
    static std::map<std::string, std::array<glm::vec3, 3>> Raw(const Screen& s) {
        std::map<std::string, std::array<glm::vec3, 3>> out;
        for (GameObject* go : {s.panel, s.column, s.label, s.sized, s.loose, s.badge, s.card, s.inset, s.mark}) {
            if (!go) continue;
            const RectTransform* rt = RectOf(go);
            out[go->name] = {go->transform.localPosition(), glm::vec3(rt->sizeDelta(), 0),
                             glm::vec3(rt->anchorMin().x, rt->anchorMin().y, rt->anchorMax().x + 10 * rt->anchorMax().y)};
        }
        return out;
    }

    // The screen as it stands is what a full pass over the whole canvas leaves.
    void ExpectSettled(const Screen& s, const std::string& what) {
        const auto raw = Raw(s);
        const auto now = Rects(s);
        LayoutRebuilder::ForceRebuildLayoutImmediate(*canvas->GetComponent<RectTransform>());
        const auto rawFull = Raw(s);
        const auto full = Rects(s);
        for (const auto& [name, values] : rawFull)
            for (std::size_t i = 0; i < values.size(); ++i)
                EXPECT_EQ(raw.at(name)[i], values[i]) << what << ": " << name << " value " << i;
        for (const auto& [name, rect] : full) {
            const Rect& got = now.at(name);
            EXPECT_EQ(got.min(), rect.min()) << what << ": " << name;
            EXPECT_EQ(got.size(), rect.size()) << what << ": " << name;
        }
    }

    void TearDown() override { SafeArea::SetOverride(std::nullopt); }
};

TEST_P(UiRelayoutTest, AChangeAfterQuietFramesIsLaidOutAtOnce) {
    const Change& change = GetParam();
    Screen screen = Build();
    runner.Step(10);
    const auto before = Rects(screen);
    change.apply(screen, *canvas);
    runner.Step(2);
    const auto after = Rects(screen);
    // A pass forced now must find nothing left to do.
    Canvas::ForceUpdateCanvases();
    const auto forced = Rects(screen);
    ASSERT_EQ(after.size(), forced.size()) << change.what;
    bool anyMoved = false;
    for (const auto& [name, rect] : forced) {
        const Rect& got = after.at(name);
        EXPECT_NEAR(got.xMin(), rect.xMin(), 1e-3f) << change.what << ": " << name;
        EXPECT_NEAR(got.yMin(), rect.yMin(), 1e-3f) << change.what << ": " << name;
        EXPECT_NEAR(got.width, rect.width, 1e-3f) << change.what << ": " << name;
        EXPECT_NEAR(got.height, rect.height, 1e-3f) << change.what << ": " << name;
        const auto old = before.find(name);
        if (old == before.end() || old->second.min() != got.min() || old->second.size() != got.size()) anyMoved = true;
    }
    EXPECT_TRUE(anyMoved) << change.what << ": the change should have moved something";
    ExpectSettled(screen, change.what);
}

// A second canvas of plain rects rests while the first changes, and follows its own changes.
TEST_F(UiRelayoutTest, APlainCanvasFollowsItsOwnChangesWhileAnotherChanges) {
    Screen s = Build();
    auto* otherObject = GameObject::Create("Other");
    otherObject->AddComponent<Canvas>()->SetReferenceResolution({1280, 720});
    auto* box = GameObject::Create("box", &otherObject->transform);
    auto* boxRect = box->AddComponent<RectTransform>();
    boxRect->SetSizeDelta({200, 100});
    auto* tip = GameObject::Create("tip", &box->transform);
    auto* tipRect = tip->AddComponent<RectTransform>();
    tipRect->SetSizeDelta({20, 20});
    tipRect->SetAnchors({1, 1}, {1, 1});
    runner.Step(10);
    auto expectOtherSettled = [&](const char* what) {
        const glm::vec3 tipAt = tip->transform.localPosition(), boxAt = box->transform.localPosition();
        LayoutRebuilder::ForceRebuildLayoutImmediate(*otherObject->GetComponent<RectTransform>());
        EXPECT_EQ(tipAt, tip->transform.localPosition()) << what;
        EXPECT_EQ(boxAt, box->transform.localPosition()) << what;
    };
    RectOf(s.column)->SetSizeDelta({500, 10});
    runner.Step(2);
    expectOtherSettled("the first canvas changed");
    ExpectSettled(s, "the first canvas changed");
    boxRect->SetSizeDelta({300, 160});
    runner.Step(1);
    expectOtherSettled("the box resized");
    boxRect->SetAnchors({0, 0}, {0, 0});
    RectOf(s.card)->SetSizeDelta({90, 90});
    runner.Step(1);
    expectOtherSettled("the box re-anchored while the card changes");
    ExpectSettled(s, "the box re-anchored while the card changes");
}

// Changes in turn in separate parts of the screen, each laid out while the others rest.
TEST_F(UiRelayoutTest, ChangesInTurnInSeparatePartsAreEachLaidOut) {
    Screen s = Build();
    runner.Step(10);
    GameObject* loose = nullptr;
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"the column resized", [&] { RectOf(s.column)->SetSizeDelta({500, 10}); }},
        {"the mark re-anchored", [&] { RectOf(s.mark)->SetAnchors({0, 0}, {0, 0}); }},
        {"the card resized", [&] { RectOf(s.card)->SetSizeDelta({300, 90}); }},
        {"a row nudged by hand while the card moves", [&] {
             s.sized->transform.Translate(glm::vec3(13, 7, 0));
             RectOf(s.card)->SetAnchors({1, 0}, {1, 0});
         }},
        {"the label longer while the inset shrinks", [&] {
             s.label->GetComponent<Text>()->SetText("Twelve troops march across the river into the hills at dawn");
             RectOf(s.inset)->SetSizeDelta({-60, -40});
         }},
        {"the mark hidden and the card's pivot moved", [&] {
             s.mark->SetActive(false);
             RectOf(s.card)->SetPivot({0, 0});
         }},
        {"the mark shown again", [&] { s.mark->SetActive(true); }},
        {"the card resized and back, the mark read in between", [&] {
             const glm::vec2 size = RectOf(s.card)->sizeDelta();
             RectOf(s.card)->SetSizeDelta(size + glm::vec2(80, 50));
             (void)RectOf(s.mark)->anchoredPosition();
             RectOf(s.card)->SetSizeDelta(size);
         }},
        {"a rect made outside the canvas", [&] {
             loose = GameObject::Create("outside");
             loose->AddComponent<RectTransform>()->SetSizeDelta({90, 27});
             RectOf(loose)->SetAnchors({1, 0}, {1, 0});
         }},
        {"that rect resized, given its first parent in the inset and resized again", [&] {
             RectOf(loose)->SetSizeDelta({95, 29});
             loose->transform.SetParent(&s.inset->transform, false);
             RectOf(loose)->SetSizeDelta({97, 31});
             s.card = loose;   // checked from now on in the card's place
         }},
        {"a bigger window", [&] {
             Engine::Get().screenWidth = 1600;
             Engine::Get().screenHeight = 900;
         }},
    };
    for (const auto& [what, apply] : steps) {
        const auto sizedBefore = RectOf(s.sized)->worldRect();
        apply();
        runner.Step(2);
        ExpectSettled(s, what);
        if (std::string(what).find("nudged") != std::string::npos) {
            // The column's group puts its row back where it belongs.
            EXPECT_EQ(RectOf(s.sized)->worldRect().min(), sizedBefore.min()) << what;
        }
    }
}

// Destroyed rects leave their places: a group closes the gap, plain rects around stay put, and
// nothing else has to be redone (the other parts rest).
TEST_F(UiRelayoutTest, DestroyedRectsAreLaidOutWithoutThem) {
    Screen s = Build();
    runner.Step(10);
    const glm::vec3 cardAt = s.card->transform.localPosition();
    Destroy(s.loose);   // a row of the column's group
    s.loose = nullptr;
    Destroy(s.mark);    // a plain corner mark
    s.mark = nullptr;
    runner.Step(1);
    ExpectSettled(s, "a row and a mark destroyed");
    runner.Step(1);
    ExpectSettled(s, "a row and a mark destroyed, a frame later");
    EXPECT_EQ(cardAt, s.card->transform.localPosition());
    // A row destroyed is left out at once, before it is freed at the end of the frame: a pass
    // forced now places the others where the frame's own pass and the next one leave them.
    GameObject* extra = Element("extra", 0, 0, 150, 40, s.column);
    runner.Step(2);
    Destroy(extra);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*canvas->GetComponent<RectTransform>());
    const auto rightAway = Rects(s);
    runner.Step(2);
    for (const auto& [name, rect] : Rects(s)) {
        EXPECT_EQ(rightAway.at(name).min(), rect.min()) << "a row destroyed, forced at once: " << name;
        EXPECT_EQ(rightAway.at(name).size(), rect.size()) << "a row destroyed, forced at once: " << name;
    }
    // A row destroyed while the column is resized in the same frame.
    Destroy(s.sized);
    s.sized = nullptr;
    RectOf(s.column)->SetSizeDelta({520, 10});
    runner.Step(1);
    ExpectSettled(s, "a row destroyed while the column resized");
    runner.Step(1);
    ExpectSettled(s, "a row destroyed while the column resized, a frame later");
    // The inset destroyed with everything in it, while a new mark goes into the card.
    Destroy(s.inset);
    s.inset = nullptr;
    s.mark = Element("mark2", 0, 0, 16, 16, s.card);
    RectOf(s.mark)->SetAnchors({0, 1}, {0, 1});
    runner.Step(2);
    ExpectSettled(s, "the inset destroyed, a new mark in the card");
}

// A part taken from a living row counts for the layouts: a row left out of the column's group
// comes back in when its layout element goes, and the column grows around it.
TEST_F(UiRelayoutTest, APartRemovedFromALivingRowIsLaidOutAtOnce) {
    Screen s = Build();
    s.loose->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    runner.Step(10);
    const Rect columnBefore = RectOf(s.column)->worldRect();
    Destroy(s.loose->GetComponent<LayoutElement>());
    runner.Step(1);
    EXPECT_NE(columnBefore.size(), RectOf(s.column)->worldRect().size());
    ExpectSettled(s, "a row's layout element removed");
    runner.Step(1);
    ExpectSettled(s, "a row's layout element removed, a frame later");
}

INSTANTIATE_TEST_SUITE_P(
    Changes, UiRelayoutTest,
    ::testing::Values(
        Change{"a longer label", [](Screen& s, Canvas&) {
                   s.label->GetComponent<Text>()->SetText("Twelve troops march across the river into the hills at dawn");
               }},
        Change{"a larger font", [](Screen& s, Canvas&) { s.label->GetComponent<Text>()->SetFontSize(40); }},
        Change{"the group's spacing", [](Screen& s, Canvas&) { s.column->GetComponent<VerticalLayoutGroup>()->spacing = 20; }},
        Change{"the group's padding", [](Screen& s, Canvas&) { s.column->GetComponent<VerticalLayoutGroup>()->padding.top = 30; }},
        Change{"a preferred height", [](Screen& s, Canvas&) { s.sized->GetComponent<LayoutElement>()->SetPreferredHeight(90); }},
        Change{"a row left out", [](Screen& s, Canvas&) { s.sized->GetComponent<LayoutElement>()->SetIgnoreLayout(true); }},
        Change{"the fitter's mode", [](Screen& s, Canvas&) {
                   s.column->GetComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
               }},
        Change{"a row hidden", [](Screen& s, Canvas&) { s.label->SetActive(false); }},
        Change{"rows reordered", [](Screen& s, Canvas&) { s.loose->transform.SetSiblingIndex(0); }},
        Change{"a row added", [](Screen& s, Canvas&) {
                   auto* extra = GameObject::Create("extra", &s.column->transform);
                   extra->AddComponent<RectTransform>()->SetSizeDelta({80, 33});
               }},
        Change{"a row moved in from a plain object", [](Screen& s, Canvas&) {
                   auto* holder = GameObject::Create("holder");
                   auto* row = GameObject::Create("moved", &holder->transform);
                   row->AddComponent<RectTransform>()->SetSizeDelta({90, 27});
                   row->transform.SetParent(&s.column->transform, false);
               }},
        Change{"a row removed", [](Screen& s, Canvas&) {
                   Destroy(s.sized);
                   s.sized = nullptr;
               }},
        Change{"a resized column", [](Screen& s, Canvas&) { RectOf(s.column)->SetSizeDelta({700, 10}); }},
        Change{"a bigger window", [](Screen&, Canvas&) {
                   Engine::Get().screenWidth = 1600;
                   Engine::Get().screenHeight = 900;
               }},
        Change{"another reference resolution", [](Screen&, Canvas& c) { c.SetReferenceResolution({1920, 1080}); }},
        Change{"a notch", [](Screen&, Canvas&) { SafeArea::SetOverride(Rect{80, 0, 1280 - 160, 720 - 40}); }}),
    [](const ::testing::TestParamInfo<Change>& info) {
        std::string name;
        for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

}  // namespace

namespace {

// The root canvas sits at the screen's centre, scaled from its reference resolution, whatever
// moved it or changed its scaling after quiet frames: it stands as a canvas made afresh would.
struct RootChange {
    const char* what;
    std::function<void(Canvas&)> apply;
};

void PrintTo(const RootChange& change, std::ostream* out) { *out << change.what; }

class CanvasRootTest : public UiFixture, public ::testing::WithParamInterface<RootChange> {};

TEST_P(CanvasRootTest, TheRootIsPlacedAgainAfterAChange) {
    const RootChange& change = GetParam();
    runner.Step(10);
    change.apply(*canvas);
    runner.Step(1);
    const float scale = canvas->scaleFactor();
    const glm::vec3 position = canvasObject->transform.localPosition();
    const glm::vec3 size = canvasObject->transform.localScale();
    const glm::vec2 pivot = canvas->GetComponent<RectTransform>()->pivot();
    const glm::vec2 canvasSize = canvas->CanvasSize();
    auto* freshObject = GameObject::Create("fresh");
    auto* fresh = freshObject->AddComponent<Canvas>();
    fresh->SetReferenceResolution(canvas->referenceResolution());
    fresh->SetMatchWidthOrHeight(canvas->matchWidthOrHeight());
    fresh->SetScaleWithScreenSize(canvas->scaleWithScreenSize());
    fresh->SetScaleFactorOverride(canvas->scaleFactorOverride());
    runner.Step(1);
    EXPECT_EQ(scale, fresh->scaleFactor()) << change.what;
    EXPECT_EQ(position, freshObject->transform.localPosition()) << change.what;
    EXPECT_EQ(size, freshObject->transform.localScale()) << change.what;
    EXPECT_EQ(pivot, glm::vec2(0.5f)) << change.what;
    EXPECT_EQ(canvasSize, fresh->CanvasSize()) << change.what;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CanvasRootTest,
    ::testing::Values(
        RootChange{"moved away", [](Canvas& c) { c.transform().SetLocalPosition({5, 7, 1}); }},
        RootChange{"scaled", [](Canvas& c) { c.transform().SetLocalScale({3, 3, 3}); }},
        RootChange{"pivot moved", [](Canvas& c) { c.GetComponent<RectTransform>()->SetPivot({0, 0}); }},
        RootChange{"a bigger window", [](Canvas&) {
                       Engine::Get().screenWidth = 1600;
                       Engine::Get().screenHeight = 900;
                   }},
        RootChange{"another reference resolution", [](Canvas& c) { c.SetReferenceResolution({640, 480}); }},
        RootChange{"matching height", [](Canvas& c) { c.SetMatchWidthOrHeight(1.0f); }},
        RootChange{"a fixed scale", [](Canvas& c) {
                       c.SetScaleWithScreenSize(false);
                       c.SetScaleFactorOverride(1.5f);
                   }}),
    [](const ::testing::TestParamInfo<RootChange>& info) {
        std::string name;
        for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

}  // namespace

namespace {

// A canvas that says its layout is up to date must be right: a pass that never leaves anything
// alone then finds nothing to move. Rows of several shapes are built and changed; after every
// frame in which the canvas calls itself up to date, every rect's raw values are compared with
// what such a pass leaves. Some rows settle in one pass (a pass may then stand for the next one),
// others need two, and those must not be taken for settled after the first.
struct RowCase {
    const char* what;
    bool settlesAtOnce;   // one pass leaves the canvas up to date
    // Builds the row under `holder`, returns every rect to check; `change` applies a change later.
    std::function<std::vector<GameObject*>(GameObject* holder)> build;
    std::function<void(const std::vector<GameObject*>&)> change;
};

void PrintTo(const RowCase& c, std::ostream* out) { *out << c.what; }

class SettledPassTest : public UiFixture, public ::testing::WithParamInterface<RowCase> {
protected:
    using RawValues = std::vector<std::array<float, 8>>;
    static RawValues Raw(const std::vector<GameObject*>& objects) {
        RawValues out;
        for (GameObject* go : objects) {
            const RectTransform* rt = RectOf(go);
            const glm::vec3 p = go->transform.localPosition();
            out.push_back({p.x, p.y, rt->sizeDelta().x, rt->sizeDelta().y, rt->anchorMin().x, rt->anchorMin().y,
                           rt->anchorMax().x, rt->anchorMax().y});
        }
        return out;
    }
    // When the canvas calls itself up to date, a full pass moves nothing.
    void ExpectTrueWhenUpToDate(const std::vector<GameObject*>& objects, const std::string& when) {
        if (canvas->LayoutOutOfDate()) return;
        const RawValues before = Raw(objects);
        LayoutRebuilder::ForceRebuildLayoutImmediate(*canvas->GetComponent<RectTransform>());
        const RawValues after = Raw(objects);
        for (std::size_t i = 0; i < objects.size(); ++i)
            for (std::size_t k = 0; k < before[i].size(); ++k)
                EXPECT_EQ(before[i][k], after[i][k]) << when << ": " << objects[i]->name << " value " << k;
    }
    void Frames(const std::vector<GameObject*>& objects, const std::string& when) {
        for (int frame = 1; frame <= 3; ++frame) {
            runner.Step(1);
            ExpectTrueWhenUpToDate(objects, when + ", frame " + std::to_string(frame));
        }
    }
};

// A rect of w x h with centred anchors under `parent`.
GameObject* Child(const std::string& name, float w, float h, GameObject* parent) {
    auto* go = GameObject::Create(name, &parent->transform);
    go->AddComponent<RectTransform>()->SetSizeDelta({w, h});
    return go;
}

// Cells of 60 x 64 stated by their layout elements, made with centred anchors.
std::vector<GameObject*> StatedCells(GameObject* row, int count) {
    std::vector<GameObject*> cells;
    for (int i = 0; i < count; ++i) {
        GameObject* cell = Child("cell" + std::to_string(i), 60, 64, row);
        auto* size = cell->AddComponent<LayoutElement>();
        size->SetPreferredWidth(60);
        size->SetPreferredHeight(64);
        cells.push_back(cell);
    }
    return cells;
}

// A row that grows with its children (horizontal group and fitter), centred in a plain view.
GameObject* FittedRow(GameObject* parent) {
    GameObject* row = Child("row", 60, 72, parent);
    row->AddComponent<HorizontalLayoutGroup>()->childAlignment = TextAnchor::MiddleCenter;
    row->AddComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    return row;
}

TEST_P(SettledPassTest, ACanvasUpToDateAfterAPassIsTrulySettled) {
    const RowCase& c = GetParam();
    GameObject* holder = Element("holder", 640, 360, 420, 72);
    runner.Step(3);
    std::vector<GameObject*> objects = c.build(holder);
    objects.push_back(holder);
    runner.Step(1);
    EXPECT_EQ(c.settlesAtOnce, !canvas->LayoutOutOfDate()) << c.what << ": up to date after one pass";
    ExpectTrueWhenUpToDate(objects, std::string(c.what) + ", frame 1");
    Frames(objects, c.what);
    c.change(objects);
    runner.Step(1);
    EXPECT_EQ(c.settlesAtOnce, !canvas->LayoutOutOfDate()) << c.what << ": up to date after the change's pass";
    ExpectTrueWhenUpToDate(objects, std::string(c.what) + " changed, frame 1");
    Frames(objects, std::string(c.what) + " changed");
    // The same change forced at once, as the troop selector does after re-anchoring its cells.
    c.change(objects);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(c.settlesAtOnce, !canvas->LayoutOutOfDate()) << c.what << ": up to date after a forced pass";
    ExpectTrueWhenUpToDate(objects, std::string(c.what) + " changed, forced");
    Frames(objects, std::string(c.what) + " changed and forced");
}

// Every cell re-anchored and pivoted on its centre (the group puts them back on its own anchors).
void Recentre(const std::vector<GameObject*>& objects) {
    for (GameObject* go : objects)
        if (go->name.rfind("cell", 0) == 0) RectOf(go)->SetAnchorsAndPivot({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f});
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SettledPassTest,
    ::testing::Values(
        RowCase{"stated cells in a fitted row", true,
                [](GameObject* holder) {
                    GameObject* row = FittedRow(holder);
                    std::vector<GameObject*> all = StatedCells(row, 9);
                    all.push_back(row);
                    return all;
                },
                Recentre},
        RowCase{"stated cells spaced and stretched across by their group", true,
                [](GameObject* holder) {
                    GameObject* row = FittedRow(holder);
                    auto* group = row->GetComponent<HorizontalLayoutGroup>();
                    group->spacing = 7;
                    group->padding = {3, 5, 2, 4};
                    group->childControlHeight = true;
                    group->childForceExpandHeight = true;
                    std::vector<GameObject*> all = StatedCells(row, 5);
                    all.push_back(row);
                    return all;
                },
                Recentre},
        RowCase{"cells stretched along a fitted row", false,
                [](GameObject* holder) {
                    GameObject* row = FittedRow(holder);
                    std::vector<GameObject*> all;
                    for (int i = 0; i < 4; ++i) {
                        GameObject* cell = Child("cell" + std::to_string(i), 20, 64, row);
                        RectOf(cell)->SetAnchors({0, 0.5f}, {1, 0.5f});
                        all.push_back(cell);
                    }
                    all.push_back(row);
                    return all;
                },
                [](const std::vector<GameObject*>& objects) {
                    for (GameObject* go : objects)
                        if (go->name.rfind("cell", 0) == 0) RectOf(go)->SetAnchors({0, 0.5f}, {1, 0.5f});
                }},
        RowCase{"a fitted row of stated cells placed by a group with a box after it", false,
                [](GameObject* holder) {
                    holder->AddComponent<HorizontalLayoutGroup>();
                    GameObject* row = FittedRow(holder);
                    std::vector<GameObject*> all = StatedCells(row, 4);
                    all.push_back(row);
                    all.push_back(Child("box", 30, 30, holder));
                    return all;
                },
                [](const std::vector<GameObject*>& objects) {
                    // One more cell: the row grows, and the box after it must follow.
                    GameObject* row = nullptr;
                    for (GameObject* go : objects)
                        if (go->name == "row") row = go;
                    auto* more = GameObject::Create("cell-more", &row->transform);
                    more->AddComponent<RectTransform>()->SetSizeDelta({60, 64});
                    auto* size = more->AddComponent<LayoutElement>();
                    size->SetPreferredWidth(60);
                    size->SetPreferredHeight(64);
                }},
        RowCase{"a group of its own sized by a stretched child, in a row that sizes it", false,
                [](GameObject* holder) {
                    auto* outer = holder->AddComponent<HorizontalLayoutGroup>();
                    outer->childControlWidth = true;
                    GameObject* inner = Child("inner", 50, 40, holder);
                    inner->AddComponent<HorizontalLayoutGroup>();
                    GameObject* cell = Child("cell", 10, 30, inner);
                    RectOf(cell)->SetAnchors({0, 0.5f}, {1, 0.5f});
                    return std::vector<GameObject*>{inner, cell};
                },
                [](const std::vector<GameObject*>& objects) {
                    RectOf(objects[0])->SetSizeDelta({70, 40});
                    RectOf(objects[1])->SetAnchors({0, 0.5f}, {1, 0.5f});
                }}),
    [](const ::testing::TestParamInfo<RowCase>& info) {
        std::string name;
        for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

}  // namespace

namespace {

// A canvas of plain rects only is left alone while the layout changes elsewhere (another canvas
// resizes a bar every frame); a change under it, or one that reaches every canvas, must still be
// laid out in the next frame: its rects then stand as a pass that leaves nothing alone leaves
// them, and its root as a fresh placing puts it.
struct QuietChange {
    const char* what;
    std::function<void(Canvas&, GameObject* panel, GameObject* corner)> apply;
};

void PrintTo(const QuietChange& c, std::ostream* out) { *out << c.what; }

class QuietCanvasTest : public UiFixture, public ::testing::WithParamInterface<QuietChange> {};

// Every raw value a pass may write, for the rects below `root`.
std::vector<float> RawValues(Transform& root) {
    std::vector<float> out;
    for (Transform* c : root.children()) {
        if (auto* rt = c->gameObject()->GetComponent<RectTransform>()) {
            const glm::vec3 p = c->localPosition();
            out.insert(out.end(), {p.x, p.y, rt->sizeDelta().x, rt->sizeDelta().y, rt->anchorMin().x,
                                   rt->anchorMin().y, rt->anchorMax().x, rt->anchorMax().y});
        }
        const std::vector<float> below = RawValues(*c);
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

TEST_P(QuietCanvasTest, AChangeUnderAQuietCanvasIsLaidOutInTheNextFrame) {
    const QuietChange& change = GetParam();
    GameObject* panel = Element("panel", 640, 360, 400, 300);
    GameObject* corner = Element("corner", 0, 0, 40, 40, panel);
    corner->GetComponent<RectTransform>()->SetAnchors({1, 1}, {1, 1});
    GameObject* inset = Element("inset", 0, 0, -20, -20, panel);
    inset->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
    Element("dot", 0, 0, 4, 4, inset)->GetComponent<RectTransform>()->SetAnchors({0, 0}, {0, 0});
    auto* busyObject = GameObject::Create("busy");
    busyObject->AddComponent<Canvas>();
    auto* bar = GameObject::Create("bar", &busyObject->transform)->AddComponent<RectTransform>();
    int frame = 0;
    auto step = [&] {
        bar->SetSizeDelta({static_cast<float>(100 + frame++ % 7), 10});
        runner.Step(1);
    };
    for (int i = 0; i < 6; ++i) step();
    change.apply(*canvas, panel, corner);
    for (int i = 0; i < 3; ++i) {
        step();
        SCOPED_TRACE(i);
        const std::vector<float> seen = RawValues(canvasObject->transform);
        LayoutRebuilder::ForceRebuildLayoutImmediate(*canvas->GetComponent<RectTransform>());
        EXPECT_EQ(seen, RawValues(canvasObject->transform)) << change.what;
        const float s = canvas->scaleFactor();
        EXPECT_EQ(canvasObject->transform.localPosition(),
                  glm::vec3(Engine::Get().screenWidth * 0.5f, Engine::Get().screenHeight * 0.5f, 0.0f))
            << change.what;
        EXPECT_EQ(canvasObject->transform.localScale(), glm::vec3(s, s, 1.0f)) << change.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, QuietCanvasTest,
    ::testing::Values(
        QuietChange{"a resized panel",
                    [](Canvas&, GameObject* panel, GameObject*) {
                        panel->GetComponent<RectTransform>()->SetSizeDelta({300, 200});
                    }},
        QuietChange{"a corner anchored elsewhere",
                    [](Canvas&, GameObject*, GameObject* corner) {
                        corner->GetComponent<RectTransform>()->SetAnchors({0, 1}, {0, 1});
                    }},
        QuietChange{"a panel taken under another parent",
                    [](Canvas& c, GameObject* panel, GameObject*) {
                        auto* holder = GameObject::Create("holder", &c.transform());
                        auto* rt = holder->AddComponent<RectTransform>();
                        rt->SetAnchors({0, 0}, {0.5f, 1});
                        rt->SetSizeDelta({0, 0});
                        panel->transform.SetParent(&holder->transform, false);
                    }},
        QuietChange{"a new screen size",
                    [](Canvas&, GameObject*, GameObject*) {
                        Engine::Get().screenWidth = 1000;
                        Engine::Get().screenHeight = 800;
                    }},
        QuietChange{"another scaling", [](Canvas& c, GameObject*, GameObject*) { c.SetMatchWidthOrHeight(1.0f); }},
        QuietChange{"the root moved by hand",
                    [](Canvas& c, GameObject*, GameObject*) { c.transform().SetLocalPosition({3, 4, 0}); }},
        QuietChange{"the root's pivot moved",
                    [](Canvas& c, GameObject*, GameObject*) { c.GetComponent<RectTransform>()->SetPivot({0, 0}); }}),
    [](const ::testing::TestParamInfo<QuietChange>& info) {
        std::string name;
        for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

}  // namespace
