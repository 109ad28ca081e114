// Building the match scene: the drawn parts of the lands are what their own outlines give,
// whichever parts are shared between lands and scenes.
#include "MatchFixture.h"
#include "engine/GameObject.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/input/Physics.h"
#include "engine/render/Shapes.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/OutlineRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/map/Ctrl_Map.h"
#include "match/map/Ctrl_SelectTropas.h"
#include "match/rules/MatchPrefs.h"
#include "scenes/MatchScene.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Every fill of a freshly built match scene, by the name of its object.
std::multimap<std::string, const eng::MeshRenderer*> FillsOfScene() {
    std::multimap<std::string, const eng::MeshRenderer*> fills;
    const eng::GameObject* root = eng::GameObject::Find("Match");
    if (!root) return fills;
    for (const eng::MeshRenderer* fill : root->GetComponentsInChildren<eng::MeshRenderer>(true))
        fills.emplace(fill->gameObject()->name, fill);
    return fills;
}

TEST(MatchSceneBuild, EveryFillHoldsTheTrianglesOfItsOwnOutline) {
    MemoryMatchPrefs prefs;
    MatchPrefs::Install(&prefs);
    for (int scene = 0; scene < 2; ++scene) {   // the second scene meets what the first left behind
        eng::HeadlessRunner runner(1280, 720, 60, 3);
        runner.BuildScene([] { ASSERT_TRUE(BuildMatchScene({})); }, kMatchSceneName);
        const auto fills = FillsOfScene();
        for (const char* part : {"Base", "Poligono", "Muros", "Puerta", "Tejado", "Mastil", "Tela"})
            EXPECT_GT(fills.count(part), 0u) << part;
        for (const auto& [name, fill] : fills) {
            const eng::PolygonMesh fresh = eng::PolygonMesh::FromOutline(fill->mesh.points);
            EXPECT_EQ(fill->mesh.indices, fresh.indices) << name;
            EXPECT_FALSE(fill->mesh.indices.empty()) << name;
        }
    }
    MatchPrefs::Install(nullptr);
}

// What a built scene shows of its map: where each view stands, its fill and touch area, and
// every shared border line.
struct DrawnScene {
    std::vector<glm::vec3> centres;
    std::vector<std::vector<glm::vec2>> fills;
    std::vector<std::vector<std::uint32_t>> triangles;
    std::vector<std::vector<glm::vec2>> touchAreas;
    std::vector<std::vector<glm::vec3>> borders;
    bool operator==(const DrawnScene&) const = default;
};

DrawnScene SceneOn(std::shared_ptr<const MapData> map) {
    MatchFixture f(std::move(map));
    DrawnScene drawn;
    for (const Ctrl_MapLand* view : Ctrl_Map::Instance->lLands) {
        drawn.centres.push_back(view->transform().position());
        const auto* fill = view->transform().Find("Base")->gameObject()->GetComponent<eng::MeshRenderer>();
        drawn.fills.push_back(fill->mesh.points);
        drawn.triangles.push_back(fill->mesh.indices);
        drawn.touchAreas.push_back(view->GetComponent<eng::PolygonCollider>()->paths.front());
    }
    for (const eng::OutlineRenderer* line : eng::GameObject::Find("Match")->GetComponentsInChildren<eng::OutlineRenderer>(true))
        if (line->gameObject()->name == "Frontera") drawn.borders.push_back(line->points);
    return drawn;
}

// Two lands side by side sharing their edge, and a third out at sea linked to the second.
std::shared_ptr<MapData> ThreeLands() {
    auto map = MakeFixtureMap({{0, 3}, {1, 3}, {-1, 2}}, {{0, 1}, {1, 2}}, 2, {0, 1});
    map->lands[2].polygon = {{10, 0}, {14, 0}, {14, 4}, {12, 6}, {10, 4}};
    map->lands[2].badge = {12, 2};
    return map;
}

TEST(MatchSceneBuild, ScenesOnTheSameMapShareItsShapesAndAChangedOrOtherMapIsDrawnAfresh) {
    eng::Log().set_level(spdlog::level::warn);
    const auto map = ThreeLands();
    const auto other = MakeFixtureMap({{0, 3}, {1, 3}}, {{0, 1}}, 2, {0, 1});
    SceneOn(other);
    const DrawnScene first = SceneOn(map);
    ASSERT_EQ(first.centres.size(), 3u);
    EXPECT_EQ(first.borders.size(), 1u);   // the sea route draws no border
    EXPECT_EQ(SceneOn(map), first);
    EXPECT_NE(SceneOn(other), first);

    // The same map object changed in place: an outline, then a view's offset, then a new shared edge.
    map->lands[2].polygon[3] = {12, 7};
    const DrawnScene bent = SceneOn(map);
    EXPECT_NE(bent.fills[2], first.fills[2]);
    SceneOn(other);
    EXPECT_EQ(SceneOn(map), bent);

    map->views[2].offset = {1, 0};
    const DrawnScene moved = SceneOn(map);
    EXPECT_NE(moved.centres[2], bent.centres[2]);
    SceneOn(other);
    EXPECT_EQ(SceneOn(map), moved);

    map->views[2].offset = {0, 0};
    map->lands[2].polygon = {{8, 0}, {14, 0}, {14, 4}, {12, 7}, {8, 4}};
    const DrawnScene touching = SceneOn(map);
    EXPECT_EQ(touching.borders.size(), 2u);
    SceneOn(other);
    EXPECT_EQ(SceneOn(map), touching);
}

// The troop selector's cell: an empty, centred, white label 58 x 64 that takes no taps, laid out
// by the strip's row one beside the other.
TEST(MatchSceneBuild, TheStripCellIsAnEmptyCentredLabelThatTheRowLaysOut) {
    MatchFixture f(ThreeLands());
    Ctrl_SelectTropas* selector = Ctrl_Map::Instance->pNumTropas;
    ASSERT_NE(selector, nullptr);
    ASSERT_TRUE(selector->pfTextNum);
    eng::GameObject* strip = selector->hNums->gameObject();
    eng::GameObject* cell = eng::Instantiate(selector->pfTextNum, &strip->transform);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->name, "Num");
    EXPECT_EQ(cell->transform.parent(), &strip->transform);
    ASSERT_EQ(cell->components().size(), 3u);
    const auto* rect = cell->GetComponent<eng::RectTransform>();
    const auto* label = cell->GetComponent<eng::Text>();
    const auto* element = cell->GetComponent<eng::LayoutElement>();
    ASSERT_TRUE(rect && label && element);
    EXPECT_EQ(rect->anchorMin(), glm::vec2(0.5f));
    EXPECT_EQ(rect->anchorMax(), glm::vec2(0.5f));
    EXPECT_EQ(rect->pivot(), glm::vec2(0.5f));
    EXPECT_EQ(rect->sizeDelta(), glm::vec2(58.0f, 64.0f));
    EXPECT_EQ(rect->anchoredPosition(), glm::vec2(0.0f));
    EXPECT_EQ(rect->rect().size(), glm::vec2(58.0f, 64.0f));
    EXPECT_EQ(label->text, "");
    EXPECT_EQ(label->fontSize, 34);
    EXPECT_EQ(label->alignment, eng::TextAnchor::MiddleCenter);
    EXPECT_EQ(label->color, eng::Color::White());
    EXPECT_FALSE(label->raycastTarget);
    EXPECT_EQ(element->preferredWidth(), 58.0f);
    EXPECT_EQ(element->preferredHeight(), 64.0f);
    eng::Destroy(cell);

    // Called directly under a showing parent, outside a copy's batch, the template still makes one
    // cell with one rect (the strip's pop-up is hidden now, so its parts would not wake).
    eng::GameObject* shown = eng::GameObject::Create("Shown");
    shown->AddComponent<eng::RectTransform>();
    eng::GameObject* direct = selector->pfTextNum(&shown->transform);
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(direct->components().size(), 3u);
    EXPECT_EQ(direct->GetComponents<eng::RectTransform>().size(), 1u);
    EXPECT_EQ(direct->GetComponent<eng::RectTransform>()->sizeDelta(), glm::vec2(58.0f, 64.0f));
    eng::Destroy(shown);
    f.runner().Step();

    // Opened on five numbers: the row puts every cell one cell's width right of the one before.
    selector->IniciarConNum(5);
    f.runner().Step(3);
    eng::Canvas::ForceUpdateCanvases();
    ASSERT_EQ(selector->lNums.size(), 5u);
    ASSERT_EQ(strip->transform.children().size(), 11u);   // three blank cells on each side
    for (std::size_t i = 0; i < selector->lNums.size(); ++i) {
        const eng::RectTransform* number = selector->lNums[i];
        EXPECT_EQ(number->gameObject()->GetComponent<eng::Text>()->text, std::to_string(i + 1));
        EXPECT_EQ(number->rect().size(), glm::vec2(58.0f, 64.0f));
        if (i == 0) continue;
        const float step = number->worldRect().center().x - selector->lNums[i - 1]->worldRect().center().x;
        const float width = number->worldRect().width;
        EXPECT_NEAR(step, width, 1e-3f * width) << i;
    }
}

}  // namespace
