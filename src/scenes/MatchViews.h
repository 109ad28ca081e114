#pragma once
// The drawn and touchable parts of the match scene: the map camera, each land view's polygons,
// outlines, touch area and number badge, the templates of order arrows, neighbour arrows, unit
// figures and fight sparks, and the troop-count pop-up of the HUD canvas.
// The match scene builder adds them to the state objects the rules use.
#include "match/map/Ctrl_PoolSoldados.h"
#include "match/rules/MapData.h"

#include "engine/GameObject.h"
#include "engine/render/Shapes.h"

#include <vector>

class Ctrl_Map;
class Ctrl_MapLand;

namespace matchviews {

// Layer of the land views' touch areas.
inline constexpr int kLandLayer = 6;
// Layers of the badges' touch areas and of the sea.
inline constexpr int kBadgeLayer = 7;
inline constexpr int kSeaLayer = 4;
// The map is drawn at this scale of its file's units, so that at the playing depth a pan, which
// moves the camera a fixed share of its depth per pixel, follows the finger with a usual lens.
inline constexpr float kWorldScale = 0.5f;
// Camera pitch (degrees about x; negative: the camera stands south of what it looks at).
inline constexpr float kPitch = -28.0f;

// The map camera's vertical field of view (degrees) for a screen height in pixels, with which a
// pan of the map follows the finger.
float FollowFingerFieldOfView(int screenHeight, float pitchDegrees);
void BuildMapCamera(const MapData& map, Ctrl_Map& ctrlMap, eng::Transform* parent);
// The sea under the map: its taps clear the selection.
void BuildSea(const MapData& map, eng::Transform* parent);
// What the scene draws of one view that follows from the map alone.
struct ViewShape {
    glm::vec2 centre{0.0f, 0.0f};      // where the view stands
    std::vector<glm::vec2> outline;    // the drawn outline, around the centre
    eng::PolygonMesh mesh;             // the outline's fill
};
ViewShape ShapeOfView(const MapData& map, int viewId);
// Builds the drawn parts of one land view: fills, border, selection outline, decorations, touch
// area and badge.
void DecorateView(const MapData& map, int viewId, const ViewShape& shape, Ctrl_MapLand& view);
// The one component per scene that keeps the numbers of the badges and order arrows inside their discs.
void AddNumberFits(eng::GameObject* go);
// One stretch of the border two linked views share (in the first view's placement).
struct BorderLine {
    int viewA = 0, viewB = 0;
    std::vector<glm::vec2> points;
};
// Every shared border of the map, one set of lines per pair of linked views.
std::vector<BorderLine> BorderLines(const MapData& map);
// One line per border line whose two views are built, shown while both lands have one owner.
void BuildBorders(const std::vector<BorderLine>& lines, const std::vector<Ctrl_MapLand*>& views, eng::Transform* parent);
eng::Template OrderArrowTemplate();
eng::Template NeighbourArrowTemplate();
eng::Template FigureTemplate(Ctrl_PoolSoldados::eTipo tipo);
eng::Template FightSparksTemplate();
// The troop-count pop-up on the HUD canvas.
void BuildSelector(eng::Transform* canvas, Ctrl_Map& ctrlMap);
// Lets taps reach the scene's colliders through the main camera (once per run).
void InstallInput();

}  // namespace matchviews
