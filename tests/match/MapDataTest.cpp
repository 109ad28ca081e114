/*
 * Checks map loading, validation and geometry in three groups. The first loads the shipped world
 * once and tests properties a match relies on, such as spread capitals and borders that agree from
 * both sides. The second builds a four-land map as JSON, loads it through the same text parser and
 * compares neighbours, borders, hit tests and bitwise equality with values worked out by hand. The
 * third damages that small map in one way per case and expects a refusal with a single logged
 * error. The small map must therefore stay valid, and its ids must equal array positions, because
 * the cases edit it by index.
 */
#include "match/rules/MapData.h"

#include "engine/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>
#include <set>

using nlohmann::json;

namespace {

const std::string kShippedMap = std::string(OSTRANE_SOURCE_ASSETS) + "/maps/world.json";

// Corners run counter-clockwise from the lower left, the winding the loader demands. Squares side
// by side repeat the same two corner points, e.g. (3,0) and (3,3) for 0..3 and 3..6, which is what
// makes them share a border.
json Square(float x0, float x1) { return json::array({{x0, 0}, {x1, 0}, {x1, 3}, {x0, 3}}); }

// The badge sits at the centre, (7.5, 1.5) for a land from 6 to 9. March points are offsets from
// the badge, not map positions.
json Land(int id, const char* name, float x0, float x1) {
    return json{{"id", id}, {"name", name}, {"owner", -1}, {"troops", 3}, {"polygon", Square(x0, x1)},
                {"badge", {(x0 + x1) / 2, 1.5}}, {"marchPoints", {{0, 0.25}, {0, 0}, {0, -0.25}}}};
}

// A view counts as a copy exactly when it is shifted sideways, so the flag and the offset cannot
// disagree unless a case edits one of them.
json View(int id, int land, float offsetX, std::vector<int> links) {
    return json{{"id", id}, {"land", land}, {"copy", offsetX != 0}, {"offset", {offsetX, 0}}, {"links", links}};
}

json Seat(int id, bool computer) {
    const json c = {0.5, 0.5, 0.5, 1};
    return json{{"id", id}, {"name", "S" + std::to_string(id)}, {"computer", computer}, {"color", c},
                {"colorBordes", c}, {"colorBgIcono", c}, {"colorArrow", c}, {"colorAssets", c}};
}

// Four square lands in a row on a world 12 wide; West (0) and East (3) meet across the seam,
// each drawn a second time beside the other: view 4 is West at +12, view 5 is East at -12.
json SmallMap() {
    // Links join views, not lands: West's main view links to East's copy (5) and East's main view
    // to West's copy (4), so no link spans the whole world. Views 0 to 3 are the main views of the
    // lands with the same ids.
    return json{{"format", "ostrane-map"}, {"version", 1}, {"name", "Small"}, {"worldWidth", 12}, {"worldHeight", 3},
                {"neutralColor", {0.8, 0.8, 0.8, 1}}, {"capitalColor", {1, 0.8, 0, 1}},
                {"seats", {Seat(0, false), Seat(1, true)}},
                {"lands", {Land(0, "West", 0, 3), Land(1, "Middle", 3, 6), Land(2, "Centre", 6, 9), Land(3, "East", 9, 12)}},
                {"capitalCandidates", {0, 2}},
                {"tutorial", {{"playerLand", 0}, {"enemyLand", 2}}},
                {"views", {View(0, 0, 0, {1, 5}), View(1, 1, 0, {0, 2}), View(2, 2, 0, {1, 3}), View(3, 3, 0, {2, 4}),
                           View(4, 0, 12, {3}), View(5, 3, -12, {0})}}};
}

// Removes one direction only; the link back stays until it is removed by a second call with the
// arguments swapped.
void RemoveLink(json& map, int from, int to) {
    auto& links = map["views"][from]["links"];
    for (auto it = links.begin(); it != links.end(); ++it)
        if (*it == to) {
            // Erasing invalidates the iterators of the loop, so the function has to leave at once.
            links.erase(it);
            return;
        }
}

// The map goes through text and the real parser. On failure the test is marked failed but
// continues with an empty MapData, so callers that index into lands or seats need their own check
// first.
MapData LoadOk(const json& map) {
    std::string error;
    auto loaded = LoadMap(map.dump(), &error);
    EXPECT_TRUE(loaded.has_value()) << error;
    return loaded.value_or(MapData{});
}

// Turns the points counter-clockwise about the origin: (0, 0.25) turned by a quarter circle
// becomes (-0.25, 0). It therefore suits offsets from a badge, not absolute positions.
std::vector<glm::vec2> Rotated(const std::vector<glm::vec2>& points, float radians) {
    std::vector<glm::vec2> out;
    for (glm::vec2 p : points)
        out.push_back({p.x * std::cos(radians) - p.y * std::sin(radians), p.x * std::sin(radians) + p.y * std::cos(radians)});
    return out;
}

// Breadth-first search over land neighbours, so the first distance written to a land is the
// shortest. The value -1 marks a land not visited yet and remains for one that cannot be reached.
// On the small map, land 0 has lands 1 and 3 at one hop and land 2 at two.
std::vector<int> HopsFrom(const MapData& map, int land) {
    std::vector<int> hops(map.lands.size(), -1);
    std::queue<int> queue;
    queue.push(land);
    hops[land] = 0;
    while (!queue.empty()) {
        const int l = queue.front();
        queue.pop();
        for (int n : map.NeighbourLands(l))
            if (hops[n] < 0) {
                hops[n] = hops[l] + 1;
                queue.push(n);
            }
    }
    return hops;
}

}  // namespace

// ---- the shipped map --------------------------------------------------------------------------

class ShippedMap : public ::testing::Test {
protected:
    // The file is parsed once for the whole suite. The tests read it through const references, so
    // none can alter what the next one sees.
    static void SetUpTestSuite() {
        std::string error;
        auto loaded = LoadMapFile(kShippedMap, &error);
        ASSERT_TRUE(loaded.has_value()) << error;
        map_ = new MapData(std::move(*loaded));
    }
    static void TearDownTestSuite() {
        delete map_;
        // Cleared so that no dangling pointer remains and a repeated run of the suite starts from
        // null again.
        map_ = nullptr;
    }
    static MapData* map_;
};
MapData* ShippedMap::map_ = nullptr;

TEST_F(ShippedMap, HasTheSeatsLandsAndCandidatesTheMatchNeeds) {
    const MapData& map = *map_;
    EXPECT_GE(map.lands.size(), 30u);
    EXPECT_LE(map.lands.size(), 40u);
    ASSERT_EQ(map.seats.size(), 4u);
    EXPECT_FALSE(map.seats[0].isComputer);
    for (int s = 1; s < 4; ++s) EXPECT_TRUE(map.seats[s].isComputer) << s;
    // Validation only asks for as many candidates as seats, 4 here; the shipped map must offer at
    // least two more.
    EXPECT_GE(map.capitalCandidates.size(), 6u);
    // Two tutorial lands, both capitals (the tutorial hands them out as the first capitals).
    ASSERT_NE(map.tutorialPlayerLand, map.tutorialEnemyLand);
    // The role stored on each land has to agree with the two land ids stored on the map.
    EXPECT_EQ(map.lands[map.tutorialPlayerLand].tutorialRole, TutorialRole::PlayerLand);
    EXPECT_EQ(map.lands[map.tutorialEnemyLand].tutorialRole, TutorialRole::EnemyLand);
    EXPECT_TRUE(map.lands[map.tutorialPlayerLand].isCapitalCandidate);
    EXPECT_TRUE(map.lands[map.tutorialEnemyLand].isCapitalCandidate);
    for (const MapLand& land : map.lands) {
        EXPECT_EQ(land.initialOwner, -1) << land.name;
        EXPECT_GE(land.initialTroops, 1) << land.name;
    }
}

TEST_F(ShippedMap, CapitalCandidatesAreSpreadApart) {
    const MapData& map = *map_;
    for (int a : map.capitalCandidates) {
        const std::vector<int> hops = HopsFrom(map, a);
        for (int b : map.capitalCandidates) {
            if (a != b) {
                // Two hops mean at least one land lies between any two candidates. An unreachable
                // candidate has -1 and fails here too.
                EXPECT_GE(hops[b], 2) << map.lands[a].name << " - " << map.lands[b].name;
            }
        }
    }
}

// Copies are tested like main views, since each is drawn and hit-tested at its own offset. The
// rotation step of 0.785398 is an eighth of a circle, so eight steps cover a full turn.
TEST_F(ShippedMap, BadgesAndMarchPointsLieInsideTheirLandsAndHitTestToTheirView) {
    const MapData& map = *map_;
    for (const MapView& view : map.views) {
        const MapLand& land = map.lands[view.land];
        const std::vector<glm::vec2> outline = map.ViewPolygon(view.id);
        // Holds only if no other view covers this badge in the hit test.
        EXPECT_EQ(map.ViewAt(map.ViewBadge(view.id)), view.id) << land.name;
        // The march-point group turns toward every march direction.
        for (int step = 0; step < 8; ++step)
            for (glm::vec2 p : Rotated(land.marchPoints, static_cast<float>(step) * 0.785398f))
                EXPECT_TRUE(PointInPolygon(outline, map.ViewBadge(view.id) + p)) << land.name;
    }
}

TEST_F(ShippedMap, EveryLandBorderIsSharedPointForPointAndSeaRoutesBridgeTheGaps) {
    const MapData& map = *map_;
    int seaRoutes = 0;
    for (const MapView& view : map.views)
        for (int link : view.links) {
            // Asked from both sides, the border must have as many lines and as many points in
            // total; the order of the points is not compared.
            const auto border = map.SharedBorder(view.id, link);
            const auto back = map.SharedBorder(link, view.id);
            ASSERT_EQ(border.size(), back.size()) << view.id << " " << link;
            std::size_t points = 0, backPoints = 0;
            for (const auto& line : border) points += line.size();
            for (const auto& line : back) backPoints += line.size();
            EXPECT_EQ(points, backPoints) << view.id << " " << link;
            // Linked views without a common edge are joined by sea. Links are listed in both
            // directions, so counting only toward the higher id takes each pair of views once.
            if (border.empty() && link > view.id) ++seaRoutes;
        }
    EXPECT_GE(seaRoutes, 3);
}

TEST_F(ShippedMap, LandsOnTheSeamAreDrawnOnBothSidesAndNeighbourAcrossIt) {
    const MapData& map = *map_;
    int left = 0, right = 0, acrossSeam = 0;
    for (const MapView& view : map.views) {
        if (!view.isCopy) continue;
        (view.offset.x > 0 ? right : left) += 1;
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
    for (const MapLand& land : map.lands) {
        const std::vector<int> neighbours = map.NeighbourLands(land.id);
        for (int n : neighbours) {
            const std::vector<int> back = map.NeighbourLands(n);
            // Being neighbours must be mutual, even where the link exists only between a main view
            // and a copy.
            EXPECT_NE(std::find(back.begin(), back.end(), land.id), back.end()) << land.name;
            // Neighbours whose main views lie more than half a world apart must touch the other
            // way round. On the small map West's badge is at 1.5 and East's at 10.5: 9 apart, more
            // than half of 12.
            if (std::abs(map.ViewBadge(map.MainView(n).id).x - map.ViewBadge(map.MainView(land.id).id).x) >
                map.worldWidth / 2)
                ++acrossSeam;
        }
    }
    // Each pair is counted from both of its lands, so 4 stands for two pairs.
    EXPECT_GE(acrossSeam, 4);
}

// ---- neighbours, borders and hit tests on a small map with a seam --------------------------------

TEST(MapData, NeighbourListsJoinTheLinksOfEveryViewAcrossTheSeam) {
    const MapData map = LoadOk(SmallMap());
    // View 0 links to views 1 and 5, view 4 to view 3. Views 5 and 3 are both East, so land 3
    // appears once.
    EXPECT_EQ(map.NeighbourLands(0), (std::vector<int>{1, 3}));
    // The order is that in which the links are met, not sorted: view 3 gives lands 2 and 0, and
    // view 5 gives 0 again.
    EXPECT_EQ(map.NeighbourLands(3), (std::vector<int>{2, 0}));
    EXPECT_EQ(map.NeighbourLands(1), (std::vector<int>{0, 2}));
    EXPECT_EQ(map.lands[0].views, (std::vector<int>{0, 4}));
    EXPECT_EQ(map.lands[3].views, (std::vector<int>{3, 5}));
    EXPECT_TRUE(map.lands[0].isCapitalCandidate);
    EXPECT_FALSE(map.lands[1].isCapitalCandidate);
    // The bounds include the copies: East shifted by -12 spans -3 to 0, and West shifted by 12
    // spans 12 to 15.
    EXPECT_FLOAT_EQ(map.bounds.min.x, -3.0f);
    EXPECT_FLOAT_EQ(map.bounds.max.x, 15.0f);
}

TEST(MapData, SharedBordersFollowTheDrawnViews) {
    const MapData map = LoadOk(SmallMap());
    using Lines = std::vector<std::vector<glm::vec2>>;
    EXPECT_EQ(map.SharedBorder(0, 1), (Lines{{{3, 0}, {3, 3}}}));
    // Borders come in the coordinates of the drawn views. View 3 ends at x = 12, where West's copy
    // begins, while the same two lands meet at x = 0 for views 5 and 0 below.
    EXPECT_EQ(map.SharedBorder(3, 4), (Lines{{{12, 0}, {12, 3}}}));
    EXPECT_EQ(map.SharedBorder(5, 0), (Lines{{{0, 0}, {0, 3}}}));
    EXPECT_TRUE(map.SharedBorder(0, 2).empty());
}

// Borders worked out once are remembered; a map changed in place is worked out again.
TEST(MapData, SharedBordersFollowAMapChangedInPlace) {
    // This map is not const because its fields are edited directly, with no call that announces
    // the change. A remembered border must therefore be checked against the current outlines and
    // offsets.
    MapData map = LoadOk(SmallMap());
    using Lines = std::vector<std::vector<glm::vec2>>;
    // This first call is what gives the map something to remember; without it the later checks
    // would not exercise reuse.
    const Lines before = map.SharedBorder(0, 1);
    ASSERT_EQ(before, (Lines{{{3, 0}, {3, 3}}}));
    // Middle now spans 4 to 7 and leaves a gap of 1 beside West, which ends at 3.
    for (glm::vec2& p : map.lands[1].polygon) p.x += 1.0f;   // the land moves away
    EXPECT_TRUE(map.SharedBorder(0, 1).empty());
    // An offset of -1 brings the drawn Middle back to 3 to 6, although its stored outline is still
    // shifted.
    map.views[1].offset.x = -1.0f;                           // and its view is drawn back in place
    EXPECT_EQ(map.SharedBorder(0, 1), before);
    // West now spans y 1 to 4 against Middle's 0 to 3. The sides still overlap along x = 3 but no
    // longer have the same end points, so overlap alone makes no border.
    map.views[0].offset.y = 1.0f;                            // the first view moves up: no common edge
    EXPECT_TRUE(map.SharedBorder(0, 1).empty());
    // A map loaded separately must give its own border, unaffected by what was worked out for the
    // edited one.
    const MapData fresh = LoadOk(SmallMap());
    EXPECT_EQ(fresh.SharedBorder(0, 1), before);
}

// Scenes share what they derive from a map only with maps that hold the same bits.
TEST(MapData, SameBitsSeesAChangeOfAnyField) {
    const MapData map = LoadOk(SmallMap());
    // The changes below index the first land, view and seat, and LoadOk returns an empty map when
    // loading fails.
    ASSERT_FALSE(map.lands.empty());
    ASSERT_FALSE(map.seats.empty());
    EXPECT_TRUE(SameBits(map, MapData(map)));
    // Each entry alters one field, so a failure names the field the comparison overlooks; a field
    // added to the map needs an entry too. The sign-of-zero entry turns 0 into -0, which == treats
    // as equal but whose bits differ.
    const std::vector<std::pair<const char*, std::function<void(MapData&)>>> changes = {
        {"name", [](MapData& m) { m.name += "x"; }},
        {"world width", [](MapData& m) { m.worldWidth += 1.0f; }},
        {"world height", [](MapData& m) { m.worldHeight += 1.0f; }},
        {"neutral colour", [](MapData& m) { m.neutralColor.g += 0.25f; }},
        {"capital colour", [](MapData& m) { m.capitalColor.a += 0.25f; }},
        {"bounds", [](MapData& m) { m.bounds.max.y += 1.0f; }},
        {"candidates", [](MapData& m) { m.capitalCandidates.push_back(0); }},
        {"tutorial land", [](MapData& m) { m.tutorialPlayerLand += 1; }},
        {"tutorial enemy", [](MapData& m) { m.tutorialEnemyLand += 1; }},
        {"land name", [](MapData& m) { m.lands[0].name += "x"; }},
        {"outline point", [](MapData& m) { m.lands[0].polygon[1].y += 0.001f; }},
        {"outline sign of zero", [](MapData& m) { m.lands[0].polygon[0].y = -m.lands[0].polygon[0].y; }},
        {"badge", [](MapData& m) { m.lands[0].badge.x += 0.5f; }},
        {"march point", [](MapData& m) { m.lands[0].marchPoints[0].x += 0.5f; }},
        {"owner", [](MapData& m) { m.lands[0].initialOwner += 1; }},
        {"troops", [](MapData& m) { m.lands[0].initialTroops += 1; }},
        {"candidate flag", [](MapData& m) { m.lands[0].isCapitalCandidate = !m.lands[0].isCapitalCandidate; }},
        {"tutorial role", [](MapData& m) { m.lands[0].tutorialRole = TutorialRole::EnemyLand; }},
        {"land views", [](MapData& m) { m.lands[0].views.push_back(0); }},
        {"decoration", [](MapData& m) { m.lands[0].decorations.push_back({{1.0f, 1.0f}, 1}); }},
        {"view land", [](MapData& m) { m.views[0].land += 1; }},
        {"view copy", [](MapData& m) { m.views[0].isCopy = !m.views[0].isCopy; }},
        {"view offset", [](MapData& m) { m.views[0].offset.y += 1.0f; }},
        {"view links", [](MapData& m) { m.views[0].links.push_back(0); }},
        {"seat name", [](MapData& m) { m.seats[0].name += "x"; }},
        {"seat computer", [](MapData& m) { m.seats[0].isComputer = !m.seats[0].isComputer; }},
        {"seat colour", [](MapData& m) { m.seats[0].color.r += 0.25f; }},
        {"seat border colour", [](MapData& m) { m.seats[0].colorBordes.r += 0.25f; }},
        {"seat icon colour", [](MapData& m) { m.seats[0].colorBgIcono.r += 0.25f; }},
        {"seat arrow colour", [](MapData& m) { m.seats[0].colorArrow.r += 0.25f; }},
        {"seat assets colour", [](MapData& m) { m.seats[0].colorAssets.r += 0.25f; }},
    };
    for (const auto& [what, change] : changes) {
        MapData changed = map;
        change(changed);
        EXPECT_FALSE(SameBits(map, changed)) << what;
        // Compared in both orders because some changes lengthen a list, and a comparison that
        // walks only the shorter list would miss the extra element.
        EXPECT_FALSE(SameBits(changed, map)) << what;
    }
}

TEST(MapData, ViewAtFindsCopiesAndTheSea) {
    const MapData map = LoadOk(SmallMap());
    // x = 13 lies outside the 12-wide world but inside West's copy. The result is the id of the
    // view, 4, not that of the land, 0.
    EXPECT_EQ(map.ViewAt({13, 1}), 4);
    EXPECT_EQ(map.ViewAt({-1, 1}), 5);
    EXPECT_EQ(map.ViewAt({7, 1}), 2);
    // A point above every outline belongs to no view and gives -1.
    EXPECT_EQ(map.ViewAt({5, 10}), -1);
}

TEST(MapData, PointInPolygonHandlesConcaveOutlines) {
    // An L: the notch at the top right is outside.
    const std::vector<glm::vec2> ell = {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}};
    struct Case {
        glm::vec2 p;
        bool inside;
    };
    // The points (3,3) and (2.5,2.5) lie within the outline's bounding box but in the notch, so a
    // box test would wrongly accept them.
    for (const Case& c : std::vector<Case>{{{1, 1}, true}, {{3, 1}, true}, {{1, 3}, true}, {{3, 3}, false},
                                            {{-1, 1}, false}, {{5, 1}, false}, {{1, 5}, false}, {{2.5f, 2.5f}, false}})
        EXPECT_EQ(PointInPolygon(ell, c.p), c.inside) << c.p.x << "," << c.p.y;
    // The area is positive because the points run counter-clockwise; this L covers 12 units.
    EXPECT_GT(PolygonSignedArea(ell), 0.0f);
    EXPECT_TRUE(PolygonIsSimple(ell));
    // The edges from (0,0) to (2,2) and from (2,0) to (0,2) cross at (1,1).
    EXPECT_FALSE(PolygonIsSimple({{0, 0}, {2, 2}, {2, 0}, {0, 2}}));  // a bow tie
}

// ---- broken maps ------------------------------------------------------------------------------------

struct BrokenCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    std::function<void(json&)> breakIt;
    const char* message;  // part of the one message expected
};

// GoogleTest finds this overload through the type's namespace and prints the case by name;
// otherwise it would dump the bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenMap : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenMap, IsRejectedWithOneClearMessage) {
    // Each case damages a map of its own, so no damage carries over to another case.
    json map = SmallMap();
    GetParam().breakIt(map);
    // The capture must exist before the load, or the logged error would be missed.
    eng::LogCapture log;
    std::string error;
    const auto loaded = LoadMap(map.dump(), &error);
    EXPECT_FALSE(loaded.has_value());
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    // One error in total, and that one contains the expected text: a broken map must not set off a
    // chain of follow-up messages.
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(log.Count(GetParam().message), 1);
}

TEST(BrokenMapFile, MalformedJsonAndMissingFilesAreOneMessageEach) {
    // The text [1, 2] is valid JSON, so it has to be refused for its shape and not by the parser.
    for (const std::string text : {"{ \"format\": ", "", "[1, 2]", "not json"}) {
        eng::LogCapture log;
        std::string error;
        EXPECT_FALSE(LoadMap(text, &error).has_value()) << text;
        EXPECT_EQ(log.ErrorCount(), 1) << text;
        // A search from the end limited to position 0 matches only if the message starts with this
        // prefix.
        EXPECT_EQ(error.rfind("map: ", 0), 0u) << error;
    }
    // A new capture starts at zero errors; those of the loop ended with their iterations.
    eng::LogCapture log;
    std::string error;
    EXPECT_FALSE(LoadMapFile("/nonexistent/world.json", &error).has_value());
    EXPECT_NE(error.find("cannot open map file"), std::string::npos);
    EXPECT_EQ(log.ErrorCount(), 1);
}

// Each case should break just the rule it names, or another message may come first. Oversized
// values such as 3e38 still fit a float, so it takes a range check to refuse them.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenMap,
    ::testing::Values(
        BrokenCase{"AsymmetricLink", [](json& m) { RemoveLink(m, 1, 0); }, "the link from view 0 to view 1 has no link back"},
        BrokenCase{"Disconnected",
                   [](json& m) {
                       // Cutting both directions between Middle and Centre and at both seam
                       // meetings leaves two halves, lands 0 and 1 and lands 2 and 3. Middle and
                       // Centre also touch without a link now, so the expected text requires
                       // reachability to be reported first.
                       RemoveLink(m, 1, 2);
                       RemoveLink(m, 2, 1);
                       RemoveLink(m, 3, 4);
                       RemoveLink(m, 4, 3);
                       RemoveLink(m, 0, 5);
                       RemoveLink(m, 5, 0);
                   },
                   "land 2 (Centre) cannot be reached"},
        BrokenCase{"SeamWithoutCopy",
                   [](json& m) {
                       // View 5 is the last entry, so the remaining ids still equal their
                       // positions. Its own link disappears with it; only the link from view 0 has
                       // to be removed.
                       m["views"].erase(5);
                       RemoveLink(m, 0, 5);
                   },
                   "meet across the seam, but land 3 (East) has no copy at x offset -12"},
        BrokenCase{"SeamLinkBetweenMainViews",
                   [](json& m) {
                       // The higher index goes first: erasing 4 first would move view 5 into its
                       // place and leave nothing at index 5.
                       m["views"].erase(5);
                       m["views"].erase(4);
                       RemoveLink(m, 0, 5);
                       RemoveLink(m, 3, 4);
                       // The new link is added in both directions, so the check for a link back
                       // passes and the jump between main views is what fails.
                       m["views"][0]["links"].push_back(3);
                       m["views"][3]["links"].push_back(0);
                   },
                   "jumps across the seam"},
        BrokenCase{"TouchingWithoutLink",
                   [](json& m) {
                       // Without this link the lands still form a chain through the seam, so all
                       // stay reachable and the missing link itself is reported.
                       RemoveLink(m, 1, 2);
                       RemoveLink(m, 2, 1);
                   },
                   "view 1 of land 1 (Middle) touches view 2 of land 2 (Centre) but has no link to it"},
        BrokenCase{"DecorationOfUnknownKind", [](json& m) { m["lands"][1]["decorations"] = {{4.0, 1.0, 7}}; },
                   "land 1 decoration 0 has an unknown kind"},
        BrokenCase{"DecorationNotATriple", [](json& m) { m["lands"][1]["decorations"] = {{4.0, 1.0}}; },
                   "land 1 decoration 0 is not [x, y, kind]"},
        BrokenCase{"CopyNotOneWorldAway", [](json& m) { m["views"][4]["offset"] = {6, 0}; },
                   "offset is not one world width"},
        BrokenCase{"OwnedLandWithoutTroops",
                   [](json& m) {
                       // Seat 1 exists, so the owner is valid and only the troop count is at
                       // fault.
                       m["lands"][1]["owner"] = 1;
                       m["lands"][1]["troops"] = 0;
                   },
                   "is owned by seat 1 but starts with no troops"},
        BrokenCase{"OwnerIsNoSeat", [](json& m) { m["lands"][1]["owner"] = 2; }, "starts with owner 2, which is no seat"},
        BrokenCase{"OneCandidate", [](json& m) { m["capitalCandidates"] = {0}; }, "the map has 1 capital candidates"},
        BrokenCase{"FewerCandidatesThanSeats", [](json& m) { m["seats"].push_back(Seat(2, true)); },
                   "the map has 2 capital candidates for 3 seats"},
        BrokenCase{"CandidateTwice", [](json& m) { m["capitalCandidates"] = {0, 2, 0}; }, "listed twice"},
        BrokenCase{"CandidateNoLand", [](json& m) { m["capitalCandidates"] = {0, 9}; }, "capital candidate 9 is not a land"},
        BrokenCase{"BadSeatIds", [](json& m) { m["seats"][1]["id"] = 5; }, "seat 1 has id 5"},
        BrokenCase{"SeatZeroComputer", [](json& m) { m["seats"][0]["computer"] = true; },
                   "seat 0 is the human seat and must not be a computer seat"},
        BrokenCase{"LinkToMissingView", [](json& m) { m["views"][2]["links"].push_back(17); },
                   "view 2 links to view 17, which does not exist"},
        BrokenCase{"TwoPointPolygon", [](json& m) { m["lands"][2]["polygon"] = {{6, 0}, {9, 0}}; },
                   "land 2 (Centre) has an outline of fewer than 3 points"},
        BrokenCase{"ClockwisePolygon", [](json& m) { m["lands"][2]["polygon"] = {{6, 0}, {6, 3}, {9, 3}, {9, 0}}; },
                   "not counter-clockwise"},
        BrokenCase{"BadgeOutside", [](json& m) { m["lands"][2]["badge"] = {1, 1}; }, "number badge outside"},
        BrokenCase{"MissingField", [](json& m) { m["lands"][2].erase("polygon"); }, "land 2: missing field \"polygon\""},
        BrokenCase{"WrongType", [](json& m) { m["lands"][1]["troops"] = "many"; }, "\"troops\" is not an integer"},
        BrokenCase{"NotAnObject", [](json& m) { m = json("{ \"lands\": [ "); }, "the file is not a JSON object"},
        BrokenCase{"HugeCoordinate", [](json& m) { m["lands"][2]["polygon"][1][0] = 1.8e19; },
                   "land 2 has a point out of range"},
        BrokenCase{"HugeBadge", [](json& m) { m["lands"][1]["badge"][1] = -2e5; }, "land 1 has a point out of range"},
        BrokenCase{"HugeOffset", [](json& m) { m["views"][4]["offset"] = {1e30, 0}; }, "view 4 has an offset out of range"},
        BrokenCase{"HugeWorld", [](json& m) { m["worldWidth"] = 3e38; }, "the world size is out of range"},
        BrokenCase{"HugeColour", [](json& m) { m["seats"][1]["colorArrow"][0] = 1e24; },
                   "seat 1 has a colour component outside 0..1"},
        BrokenCase{"NegativeColour", [](json& m) { m["neutralColor"][3] = -0.5; }, "neutral colour has a component"},
        BrokenCase{"TooDeep", [](json& m) { m["extra"] = json::array(); json* at = &m["extra"];
                                             // Each pass puts an empty array into the innermost
                                             // one and moves the pointer down to it, giving 200
                                             // further levels.
                                             for (int i = 0; i < 200; ++i) { at->push_back(json::array()); at = &(*at)[0]; } },
                   "values nested too deeply"},
        BrokenCase{"TutorialLandsEqual", [](json& m) { m["tutorial"]["enemyLand"] = 0; }, "tutorial lands are the same"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });
