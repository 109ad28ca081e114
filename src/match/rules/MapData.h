#pragma once
// The battle map as the designers ship it: lands, their drawn views with the neighbour links,
// the seats, the capital candidates and the two tutorial lands. Plain data, no engine objects;
// the match scene builds its land states and land views from it.
//
// File format (assets/maps/world.json, written by tools/gen_map):
//
// {
//   "format": "ostrane-map", "version": 1,
//   "name": "World",
//   "worldWidth": 40,            // period of the wrap-around in x (world units); 0 = no wrap
//   "worldHeight": 24,           // height of the playing area, y from 0 (south) to this (north)
//   "neutralColor": [r,g,b,a],   // colour of neutral lands (floats 0..1)
//   "capitalColor": [r,g,b,a],   // capital colour of the target marker
//   "seats": [                   // seat order; "id" must equal the index, seat 0 is the human
//     { "id": 0, "name": "Player", "computer": false,
//       "color": [..], "colorBordes": [..], "colorBgIcono": [..],
//       "colorArrow": [..], "colorAssets": [..] }, ...
//   ],
//   "lands": [                   // file order is the match's land order; "id" equals the index
//     { "id": 0, "name": "Varnholt",
//       "owner": -1,             // initial owner seat id, -1 neutral
//       "troops": 3,             // initial troops (an owned land needs at least 1)
//       "polygon": [[x,y], ...], // outline in world units, y up, counter-clockwise, simple;
//                                // neighbouring lands share their border points exactly
//       "badge": [x,y],          // number badge position (inside the outline)
//       "marchPoints": [[dx,dy], [dx,dy], [dx,dy]]
//                                // the three march points of the view's march-point group,
//                                // relative to the badge, in the group's own frame (+x faces
//                                // the march direction; the group is turned before a march)
//       "decorations": [[x,y,kind], ...]
//                                // optional: small pieces standing on the land, kind 0 a house,
//                                // 1 a banner; their roof or cloth takes the owner's colour
//     }, ...
//   ],
//   "capitalCandidates": [3, 17, ...],               // land ids, in the match's list order
//   "tutorial": { "playerLand": 3, "enemyLand": 9 }, // the two tutorial capitals
//   "views": [                   // every drawn view; "id" equals the index
//     { "id": 0, "land": 0, "copy": false, "offset": [0,0], "links": [5, 1, 38] }, ...
//   ]
// }
//
// A view draws its land's polygon, badge and march points moved by "offset". Every land has
// exactly one main view (copy false, offset 0); copies sit one world width to the left or right
// ("offset" [+-worldWidth, 0]) so that the land shows on both sides of the wrap-around seam.
// "links" name neighbouring views (not lands), in the order of the neighbour arrows; links go
// both ways, and a link across the seam joins a view with the copy drawn beside it.
// Lands whose placed outlines share edge points are border neighbours; links between views
// that share no border are sea routes.
#include <glm/vec2.hpp>

#include <optional>
#include <string>
#include <vector>

// An RGBA colour with float channels in 0..1.
struct MapColor {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

// What a land is used for by the tutorial (the two scene-chosen tutorial capitals).
enum class TutorialRole { None, PlayerLand, EnemyLand };

// A small decoration standing on a land (its roof or cloth takes the owner's colour).
inline constexpr int kDecorationKinds = 2;   // 0 a house, 1 a banner
struct MapDecoration {
    glm::vec2 at{0.0f, 0.0f};   // main placement
    int kind = 0;
};

// One land of the map as the designers set it up.
struct MapLand {
    int id = 0;
    std::string name;
    std::vector<glm::vec2> polygon;     // main placement, counter-clockwise
    glm::vec2 badge{0.0f, 0.0f};        // main placement
    std::vector<glm::vec2> marchPoints; // three offsets from the badge, group frame
    int initialOwner = -1;              // seat id or -1
    int initialTroops = 0;
    bool isCapitalCandidate = false;
    TutorialRole tutorialRole = TutorialRole::None;
    std::vector<int> views;             // view ids of this land, the main view first
    std::vector<MapDecoration> decorations;
};

// One drawn view of a land (the main one or a copy across the seam).
struct MapView {
    int id = 0;
    int land = 0;
    bool isCopy = false;
    glm::vec2 offset{0.0f, 0.0f};       // added to the land's polygon, badge and centre
    std::vector<int> links;             // neighbouring view ids, in order
};

// One seat of the match.
struct MapSeat {
    int id = 0;
    std::string name;
    bool isComputer = false;
    MapColor color;        // main colour: land fill, numbers, recruit cards
    MapColor colorBordes;  // selected outline, capital badge border, shifted arrows
    MapColor colorBgIcono; // standings icon and capital badge background, same-owner borders
    MapColor colorArrow;   // order arrows
    MapColor colorAssets;  // decorations on the seat's lands
};

// Axis-aligned box in world units.
struct MapBounds {
    glm::vec2 min{0.0f, 0.0f};
    glm::vec2 max{0.0f, 0.0f};
};

// The whole map: what the match scene needs to build its lands, views and seats.
struct MapData {
    std::string name;
    float worldWidth = 0.0f;
    float worldHeight = 0.0f;
    MapColor neutralColor;
    MapColor capitalColor;
    std::vector<MapLand> lands;
    std::vector<MapView> views;
    std::vector<MapSeat> seats;
    std::vector<int> capitalCandidates; // land ids, list order of the match
    int tutorialPlayerLand = -1;
    int tutorialEnemyLand = -1;
    MapBounds bounds;                   // of every drawn view (computed when loading)

    const MapView& MainView(int landId) const { return views[lands[landId].views.front()]; }
    // Outline, badge and march points of a view as drawn (the land's data moved by the offset).
    std::vector<glm::vec2> ViewPolygon(int viewId) const;
    glm::vec2 ViewBadge(int viewId) const;
    // Centre of the view as drawn (camera focus, aim of the neighbour arrows): the outline's
    // centroid, or the badge when a bent outline leaves its centroid outside.
    glm::vec2 ViewCentre(int viewId) const;
    // Distinct neighbour land ids of a land: the union of its views' links, across the seam,
    // in order of first appearance (views in order, links in order).
    std::vector<int> NeighbourLands(int landId) const;
    // The border that two linked views share as drawn, as polylines in the first view's
    // placement (empty for a sea route).
    std::vector<std::vector<glm::vec2>> SharedBorder(int viewA, int viewB) const;
    // The view whose drawn outline contains the point, or -1 (sea).
    int ViewAt(glm::vec2 worldPoint) const;
};

// Whether the point lies inside the polygon (even-odd rule; points on an edge may go either way).
bool PointInPolygon(const std::vector<glm::vec2>& polygon, glm::vec2 point);
// Signed area, positive for counter-clockwise outlines.
float PolygonSignedArea(const std::vector<glm::vec2>& polygon);
glm::vec2 PolygonCentroid(const std::vector<glm::vec2>& polygon);
// Whether no two non-adjacent edges touch and no edge has zero length.
bool PolygonIsSimple(const std::vector<glm::vec2>& polygon);

// Whether two maps hold the same data bit for bit (a float's sign and NaN payload count), so that
// whatever is derived from one holds for the other. A field added to the map's structs is
// compared here too.
bool SameBits(const MapData& a, const MapData& b);

// Checks every rule a shipped map must keep; returns the first broken one as one sentence,
// or an empty string when the map is sound.
std::string ValidateMap(const MapData& map);

// Parses and validates a map. On failure returns nothing, writes one clear message to *error
// (when given) and one error line to the developer log.
std::optional<MapData> LoadMap(const std::string& jsonText, std::string* error);
// Reads the file and loads it as LoadMap does; a missing file is one more failure message.
std::optional<MapData> LoadMapFile(const std::string& path, std::string* error);
