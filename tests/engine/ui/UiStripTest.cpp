// Rows of cells made afresh again and again (as the troop selector makes its strip): the old
// cells destroyed and the new ones made in the same frame, the new ones re-anchored before a
// forced pass, in rows of a column. Whatever the rows held before, the forced pass (while the
// destroyed cells are still listed under the rows) and the frame's own passes must leave every
// raw rect value as they stand in a copy built fresh with the same cells.
#include "engine/ui/UiFixture.h"

#include "engine/ui/Layout.h"

#include <array>
#include <ostream>
#include <string>
#include <vector>

using namespace eng;
using uitest::UiFixture;

namespace {

struct StripRound {
    std::array<int, 2> cells;   // the cells of each row
    bool ignored;               // each row also holds a cell left out of its layout
    bool reanchored;            // the new cells are anchored on their centres before the pass
};

void PrintTo(const StripRound& r, std::ostream* out) {
    *out << r.cells[0] << "+" << r.cells[1] << (r.ignored ? " ignored" : "") << (r.reanchored ? " reanchored" : "");
}

// A column fitted to two rows, each row sized to its cells by the column and its own fitter.
struct Strips {
    GameObject* root = nullptr;
    std::array<GameObject*, 2> rows{};
};

RectTransform* NewRect(const std::string& name, Transform& parent, glm::vec2 size) {
    auto* rt = GameObject::Create(name, &parent)->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    return rt;
}

Strips BuildStrips(Transform& canvas) {
    Strips s;
    RectTransform* column = NewRect("column", canvas, {10, 10});
    s.root = column->gameObject();
    auto* group = s.root->AddComponent<VerticalLayoutGroup>();
    group->spacing = 4;
    group->padding = {3, 5, 2, 6};
    group->childControlWidth = group->childControlHeight = true;   // each row gets its size in the same pass
    auto* fitter = s.root->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (std::size_t i = 0; i < s.rows.size(); ++i) {
        s.rows[i] = NewRect("row", s.root->transform, {10, 40})->gameObject();
        auto* row = s.rows[i]->AddComponent<HorizontalLayoutGroup>();
        row->spacing = 2;
        row->childAlignment = TextAnchor::MiddleCenter;
        s.rows[i]->AddComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    }
    return s;
}

// Destroys the row's cells and makes the round's new ones.
void Refill(GameObject& row, int count, const StripRound& round) {
    for (Transform* child : std::vector<Transform*>(row.transform.children())) Destroy(child->gameObject());
    if (round.ignored) {
        RectTransform* loose = NewRect("loose", row.transform, {7, 9});
        loose->gameObject()->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    }
    std::vector<RectTransform*> made;
    for (int i = 0; i < count; ++i) {
        const float width = 20.0f + static_cast<float>(i % 3) * 1.5f;
        RectTransform* cell = NewRect("cell", row.transform, {width, 30});
        cell->gameObject()->AddComponent<LayoutElement>(width, 30.0f);
        made.push_back(cell);
    }
    if (round.reanchored)
        for (RectTransform* cell : made) cell->SetAnchorsAndPivot({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f});
}

// Every raw value a pass may write, for the living rects below `root`.
std::vector<float> RawValues(const Transform& root) {
    std::vector<float> out;
    for (const Transform* c : root.children()) {
        if (!c->gameObject()->IsAlive()) continue;
        if (auto* rt = c->gameObject()->GetComponent<RectTransform>()) {
            const glm::vec3 p = c->localPosition();
            out.insert(out.end(), {p.x, p.y, rt->sizeDelta().x, rt->sizeDelta().y, rt->anchorMin().x,
                                   rt->anchorMin().y, rt->anchorMax().x, rt->anchorMax().y, rt->pivot().x,
                                   rt->pivot().y});
        }
        const std::vector<float> below = RawValues(*c);
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

const StripRound kRounds[] = {
    {{5, 3}, false, true}, {{1, 8}, true, true},   {{0, 2}, false, false}, {{7, 0}, true, true},
    {{54, 54}, false, true}, {{2, 1}, true, false}, {{9, 23}, false, true}, {{3, 3}, true, true},
};

}  // namespace

class UiStripTest : public UiFixture {};

TEST_F(UiStripTest, RowsMadeAfreshAreLaidOutAsFreshCopiesWhateverTheyHeldBefore) {
    const Strips kept = BuildStrips(canvasObject->transform);
    runner.Step(2);
    for (const StripRound& round : kRounds) {
        SCOPED_TRACE(::testing::PrintToString(round));
        for (std::size_t i = 0; i < kept.rows.size(); ++i) Refill(*kept.rows[i], round.cells[i], round);
        // The copy: a canvas of its own, built from nothing with the same cells.
        GameObject* copyCanvas = GameObject::Create("copy");
        copyCanvas->AddComponent<Canvas>()->SetReferenceResolution({1280, 720});
        const Strips copy = BuildStrips(copyCanvas->transform);
        for (std::size_t i = 0; i < copy.rows.size(); ++i) Refill(*copy.rows[i], round.cells[i], round);
        Canvas::ForceUpdateCanvases();
        const std::vector<float> forced = RawValues(canvasObject->transform);
        EXPECT_EQ(forced, RawValues(copyCanvas->transform)) << "forced while the old cells are still listed";
        runner.Step(1);
        EXPECT_EQ(RawValues(canvasObject->transform), RawValues(copyCanvas->transform)) << "after the frame";
        EXPECT_EQ(forced, RawValues(canvasObject->transform)) << "the frame's passes moved the forced layout";
        Destroy(copyCanvas);
        runner.Step(1);
    }
}
