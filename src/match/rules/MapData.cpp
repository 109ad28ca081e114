/*
 * Reads a map from JSON text into a MapData, refuses it with a readable message if a check fails,
 * and answers geometric questions about the lands as drawn. LoadMapFile hands its text to LoadMap,
 * which runs ReadMap, then ValidateMap, then DeriveLandData. The readers report a fault by
 * throwing, the checks by returning a message that is empty when all is well, and LoadMap turns
 * both into one logged line. Ids double as list indexes throughout, so the id checks must pass
 * before anything looks up a land or view.
 */
#include "match/rules/MapData.h"

#include "engine/FileRead.h"
#include "engine/JsonRead.h"
#include "engine/Log.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

using nlohmann::json;

namespace {

// In map units. It absorbs float rounding when offsets are compared, and ValidateSeam also uses it
// to tell a link within one picture of the map from a link across the seam.
constexpr float kOffsetTolerance = 1e-3f;

// Thrown by the readers below when the file lacks a field or has the wrong type.
struct MapFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// The result refers into obj, so the parsed JSON tree must outlive it. The where text opens each
// message, so a fault names its seat, land or view.
const json& Field(const json& obj, const char* key, const std::string& where) {
    // Tested first because find on a list or a number just finds nothing, which would be reported
    // as a missing field instead of the wrong type.
    if (!obj.is_object()) throw MapFormatError(where + " is not an object");
    auto it = obj.find(key);
    if (it == obj.end()) throw MapFormatError(where + ": missing field " + Quoted(key));
    return *it;
}

// Only the double is tested for being finite here. The allowed range is left to ValidateNumbers,
// which looks at the stored float.
float ReadNumber(const json& value, const std::string& what) {
    if (!value.is_number()) throw MapFormatError(what + " is not a number");
    const double d = value.get<double>();
    if (!std::isfinite(d)) throw MapFormatError(what + " is not a finite number");
    return static_cast<float>(d);
}

// A number written with a fraction, such as 5.0, is refused, because the library keeps it as
// floating point.
int ReadInt(const json& obj, const char* key, const std::string& where) {
    const json& v = Field(obj, key, where);
    if (!v.is_number_integer()) throw MapFormatError(where + ": " + Quoted(key) + " is not an integer");
    const auto i = v.get<long long>();
    // Checked while still a long long, so the cast below cannot cut the value.
    if (i < -1000000 || i > 1000000) throw MapFormatError(where + ": " + Quoted(key) + " is out of range");
    return static_cast<int>(i);
}

bool ReadBool(const json& obj, const char* key, const std::string& where) {
    const json& v = Field(obj, key, where);
    if (!v.is_boolean()) throw MapFormatError(where + ": " + Quoted(key) + " is not true or false");
    return v.get<bool>();
}

std::string ReadString(const json& obj, const char* key, const std::string& where) {
    const json& v = Field(obj, key, where);
    if (!v.is_string()) throw MapFormatError(where + ": " + Quoted(key) + " is not a string");
    return v.get<std::string>();
}

const json& ReadArray(const json& obj, const char* key, const std::string& where) {
    const json& v = Field(obj, key, where);
    if (!v.is_array()) throw MapFormatError(where + ": " + Quoted(key) + " is not a list");
    return v;
}

glm::vec2 ReadPoint(const json& value, const std::string& what) {
    if (!value.is_array() || value.size() != 2) throw MapFormatError(what + " is not a point [x, y]");
    return {ReadNumber(value[0], what + " x"), ReadNumber(value[1], what + " y")};
}

// Takes three or four numbers; [1, 0, 0] gives an opaque red with a = 1. The 0..1 range is checked
// later, by ValidateNumbers.
MapColor ReadColor(const json& obj, const char* key, const std::string& where) {
    const json& v = Field(obj, key, where);
    const std::string what = where + ": " + Quoted(key);
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        throw MapFormatError(what + " is not a colour [r, g, b, a]");
    MapColor c;
    c.r = ReadNumber(v[0], what);
    c.g = ReadNumber(v[1], what);
    c.b = ReadNumber(v[2], what);
    c.a = v.size() == 4 ? ReadNumber(v[3], what) : 1.0f;
    return c;
}

std::vector<glm::vec2> ReadPoints(const json& list, const std::string& what) {
    std::vector<glm::vec2> points;
    points.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        points.push_back(ReadPoint(list[i], what + " point " + std::to_string(i)));
    return points;
}

// The label uses the place in the list rather than the id, because the id has not been read yet
// and may itself be the fault.
MapSeat ReadSeat(const json& s, std::size_t index) {
    const std::string where = "seat " + std::to_string(index);
    MapSeat seat;
    seat.id = ReadInt(s, "id", where);
    seat.name = ReadString(s, "name", where);
    seat.isComputer = ReadBool(s, "computer", where);
    seat.color = ReadColor(s, "color", where);
    seat.colorBordes = ReadColor(s, "colorBordes", where);
    seat.colorBgIcono = ReadColor(s, "colorBgIcono", where);
    seat.colorArrow = ReadColor(s, "colorArrow", where);
    seat.colorAssets = ReadColor(s, "colorAssets", where);
    return seat;
}

// Checks only shapes and types. Whether the owner is a seat, the outline is sound and there are
// three march points is decided by ValidateLands.
MapLand ReadLand(const json& l, std::size_t index) {
    const std::string where = "land " + std::to_string(index);
    MapLand land;
    land.id = ReadInt(l, "id", where);
    land.name = ReadString(l, "name", where);
    land.initialOwner = ReadInt(l, "owner", where);
    land.initialTroops = ReadInt(l, "troops", where);
    land.polygon = ReadPoints(ReadArray(l, "polygon", where), where + " polygon");
    land.badge = ReadPoint(Field(l, "badge", where), where + " badge");
    land.marchPoints = ReadPoints(ReadArray(l, "marchPoints", where), where + " march");
    // Optional: the small decorations standing on the land, each [x, y, kind].
    if (l.contains("decorations")) {
        const json& list = ReadArray(l, "decorations", where);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string what = where + " decoration " + std::to_string(i);
            const json& d = list[i];
            // The order of these tests matters: the size must be known to be 3 before d[2] is
            // looked at.
            if (!d.is_array() || d.size() != 3 || !d[2].is_number_integer())
                throw MapFormatError(what + " is not [x, y, kind]");
            const int kind = d[2].get<int>();
            if (kind < 0 || kind >= kDecorationKinds) throw MapFormatError(what + " has an unknown kind");
            land.decorations.push_back({{ReadNumber(d[0], what + " x"), ReadNumber(d[1], what + " y")}, kind});
        }
    }
    return land;
}

MapView ReadView(const json& v, std::size_t index) {
    const std::string where = "view " + std::to_string(index);
    MapView view;
    view.id = ReadInt(v, "id", where);
    view.land = ReadInt(v, "land", where);
    view.isCopy = ReadBool(v, "copy", where);
    view.offset = ReadPoint(Field(v, "offset", where), where + " offset");
    const json& links = ReadArray(v, "links", where);
    for (const json& link : links) {
        if (!link.is_number_integer()) throw MapFormatError(where + ": a link is not a view id");
        // Clamping lets any id fit an int without making a bad one look good: -7 becomes -1, which
        // ValidateIds refuses as a view that does not exist.
        view.links.push_back(static_cast<int>(std::clamp<long long>(link.get<long long>(), -1, 1000000)));
    }
    return view;
}

// Throws at the first fault, so a returned map has every required field with the right type, but
// its ids and references are still unchecked.
MapData ReadMap(const json& root) {
    if (!root.is_object()) throw MapFormatError("the file is not a JSON object");
    // Format and version come before the other fields, so a foreign file is reported as such and
    // not as lacking some field.
    if (ReadString(root, "format", "map") != "ostrane-map")
        throw MapFormatError("\"format\" is not \"ostrane-map\"");
    if (ReadInt(root, "version", "map") != 1) throw MapFormatError("unknown \"version\" (expected 1)");
    MapData map;
    map.name = ReadString(root, "name", "map");
    map.worldWidth = ReadNumber(Field(root, "worldWidth", "map"), "\"worldWidth\"");
    map.worldHeight = ReadNumber(Field(root, "worldHeight", "map"), "\"worldHeight\"");
    map.neutralColor = ReadColor(root, "neutralColor", "map");
    map.capitalColor = ReadColor(root, "capitalColor", "map");

    const json& seats = ReadArray(root, "seats", "map");
    for (std::size_t i = 0; i < seats.size(); ++i) map.seats.push_back(ReadSeat(seats[i], i));
    const json& lands = ReadArray(root, "lands", "map");
    for (std::size_t i = 0; i < lands.size(); ++i) map.lands.push_back(ReadLand(lands[i], i));
    const json& views = ReadArray(root, "views", "map");
    for (std::size_t i = 0; i < views.size(); ++i) map.views.push_back(ReadView(views[i], i));

    for (const json& c : ReadArray(root, "capitalCandidates", "map")) {
        if (!c.is_number_integer()) throw MapFormatError("a capital candidate is not a land id");
        // Clamped for the same reason as the links of a view; ValidateIds refuses -1 here too.
        map.capitalCandidates.push_back(static_cast<int>(std::clamp<long long>(c.get<long long>(), -1, 1000000)));
    }
    // If tutorial is not an object, the first ReadInt below reports it through Field.
    const json& tutorial = Field(root, "tutorial", "map");
    map.tutorialPlayerLand = ReadInt(tutorial, "playerLand", "tutorial");
    map.tutorialEnemyLand = ReadInt(tutorial, "enemyLand", "tutorial");
    return map;
}

// ---- derived data -----------------------------------------------------------------------

// Fills what the file states only once: each land's view list, flags and roles, the bounds.
// Expects the ids to be sound (ValidateIds).
void DeriveLandData(MapData& map) {
    // Emptied first, so that running this on a map already derived does not list each view twice.
    for (MapLand& land : map.lands) land.views.clear();
    for (const MapView& view : map.views) {
        // Indexes by the view's land, so an id outside the list must have been refused before.
        auto& list = map.lands[view.land].views;
        // Copies go to the back and the main view to the front, whatever the file's order: copy 5,
        // main 2, copy 7 gives 2, 5, 7.
        if (view.isCopy) list.push_back(view.id);
        else list.insert(list.begin(), view.id);
    }
    for (int c : map.capitalCandidates) map.lands[c].isCapitalCandidate = true;
    // If both ids named one land, the second write would win; ValidateCapitals refuses such a map.
    map.lands[map.tutorialPlayerLand].tutorialRole = TutorialRole::PlayerLand;
    map.lands[map.tutorialEnemyLand].tutorialRole = TutorialRole::EnemyLand;

    // The bounds start from the first point met, not from zero. A map lying between x = 10 and x =
    // 50 would otherwise get bounds reaching back to 0.
    bool first = true;
    for (const MapView& view : map.views) {
        // Copies count too, so the bounds cover the wrapped lands drawn beyond the seam as well as
        // the main views.
        for (const glm::vec2& p : map.ViewPolygon(view.id)) {
            if (first) {
                map.bounds.min = map.bounds.max = p;
                first = false;
            }
            map.bounds.min = glm::min(map.bounds.min, p);
            map.bounds.max = glm::max(map.bounds.max, p);
        }
    }
}

// ---- validation -------------------------------------------------------------------------

std::string LandLabel(const MapData& map, int land) {
    // Looks the name up by index, so it may be called only once ValidateIds has accepted the map.
    return "land " + std::to_string(land) + " (" + map.lands[land].name + ")";
}

// Each axis is compared by itself. With a world 40 wide, an offset of 40.0005 still counts as 40,
// while 40.01 does not.
bool SameOffset(glm::vec2 a, glm::vec2 b) {
    return std::abs(a.x - b.x) < kOffsetTolerance && std::abs(a.y - b.y) < kOffsetTolerance;
}

// Ids, references and counts that the rest of the checks and DeriveLandData rely on.
// Coordinates beyond this are no map of ours (the shipped one spans some 40 units); far
// bigger ones put the lands outside every view and overflow the drawing's arithmetic.
constexpr float kMaxCoordinate = 100000.0f;

// The limit itself is allowed, on either side of zero.
bool SaneCoordinate(float v) { return std::isfinite(v) && std::abs(v) <= kMaxCoordinate; }
bool SanePoint(glm::vec2 p) { return SaneCoordinate(p.x) && SaneCoordinate(p.y); }
bool SaneComponent(float c) { return std::isfinite(c) && c >= 0.0f && c <= 1.0f; }
bool SaneColor(const MapColor& c) { return SaneComponent(c.r) && SaneComponent(c.g) && SaneComponent(c.b) && SaneComponent(c.a); }

// Every number the map states is finite and within bounds: points within kMaxCoordinate,
// colour components from 0 to 1.
std::string ValidateNumbers(const MapData& map) {
    // Runs before the ids are checked, so the messages below name a place in the list and do not
    // use LandLabel.
    const std::string range = " (allowed: finite, at most " + std::to_string(static_cast<int>(kMaxCoordinate)) + " away from 0)";
    // Zero is accepted for both sizes; ValidateViews reads a width of zero as a map that does not
    // wrap around.
    if (!SaneCoordinate(map.worldWidth) || map.worldWidth < 0.0f || !SaneCoordinate(map.worldHeight) ||
        map.worldHeight < 0.0f)
        return "the world size is out of range" + range;
    if (!SaneColor(map.neutralColor)) return "the neutral colour has a component outside 0..1";
    if (!SaneColor(map.capitalColor)) return "the capital colour has a component outside 0..1";
    for (std::size_t i = 0; i < map.seats.size(); ++i) {
        const MapSeat& s = map.seats[i];
        for (const MapColor* c : {&s.color, &s.colorBordes, &s.colorBgIcono, &s.colorArrow, &s.colorAssets})
            if (!SaneColor(*c)) return "seat " + std::to_string(i) + " has a colour component outside 0..1";
    }
    for (std::size_t i = 0; i < map.lands.size(); ++i) {
        const MapLand& land = map.lands[i];
        bool sane = SanePoint(land.badge);
        for (const glm::vec2& p : land.polygon) sane = sane && SanePoint(p);
        for (const glm::vec2& p : land.marchPoints) sane = sane && SanePoint(p);
        if (!sane) return "land " + std::to_string(i) + " has a point out of range" + range;
    }
    for (std::size_t i = 0; i < map.views.size(); ++i)
        if (!SanePoint(map.views[i].offset)) return "view " + std::to_string(i) + " has an offset out of range" + range;
    return {};
}

// Once this returns an empty string, an id can index its list directly and no reference points
// outside one. DeriveLandData and the later checks do both without testing again.
std::string ValidateIds(const MapData& map) {
    if (map.seats.empty()) return "the map has no seats";
    for (std::size_t i = 0; i < map.seats.size(); ++i)
        if (map.seats[i].id != static_cast<int>(i))
            return "seat " + std::to_string(i) + " has id " + std::to_string(map.seats[i].id) +
                   "; seat ids must equal their places in the seat list";
    // Reading seats[0] relies on the test for an empty list above.
    if (map.seats[0].isComputer) return "seat 0 is the human seat and must not be a computer seat";
    if (map.lands.empty()) return "the map has no lands";
    for (std::size_t i = 0; i < map.lands.size(); ++i)
        if (map.lands[i].id != static_cast<int>(i))
            return "land " + std::to_string(i) + " has id " + std::to_string(map.lands[i].id) +
                   "; land ids must equal their places in the land list";
    const int landCount = static_cast<int>(map.lands.size());
    for (std::size_t i = 0; i < map.views.size(); ++i) {
        const MapView& v = map.views[i];
        if (v.id != static_cast<int>(i))
            return "view " + std::to_string(i) + " has id " + std::to_string(v.id) +
                   "; view ids must equal their places in the view list";
        if (v.land < 0 || v.land >= landCount)
            return "view " + std::to_string(i) + " belongs to land " + std::to_string(v.land) + ", which does not exist";
    }
    // Links are checked in a second pass over the views, after every view's own id and land have
    // been accepted.
    const int viewCount = static_cast<int>(map.views.size());
    for (const MapView& v : map.views)
        for (int link : v.links)
            if (link < 0 || link >= viewCount)
                return "view " + std::to_string(v.id) + " links to view " + std::to_string(link) +
                       ", which does not exist";
    for (int c : map.capitalCandidates)
        if (c < 0 || c >= landCount)
            return "capital candidate " + std::to_string(c) + " is not a land of the map";
    for (int t : {map.tutorialPlayerLand, map.tutorialEnemyLand})
        if (t < 0 || t >= landCount) return "tutorial land " + std::to_string(t) + " is not a land of the map";
    return {};
}

// The order goes from cheap to dependent: the area and crossing tests need an outline of three
// points, and the badge test means little before the outline is known to be simple.
std::string ValidateLands(const MapData& map) {
    const int seatCount = static_cast<int>(map.seats.size());
    for (const MapLand& land : map.lands) {
        const std::string label = LandLabel(map, land.id);
        if (land.polygon.size() < 3) return label + " has an outline of fewer than 3 points";
        // Zero is refused along with negative areas, so a flat outline fails too. BorderOfOutlines
        // depends on this direction, since it looks for shared edges running opposite ways.
        if (PolygonSignedArea(land.polygon) <= 0.0f) return label + " has an outline that is not counter-clockwise";
        if (!PolygonIsSimple(land.polygon)) return label + " has an outline that crosses itself";
        if (!PointInPolygon(land.polygon, land.badge)) return label + " has its number badge outside its outline";
        if (land.marchPoints.size() != 3) return label + " needs exactly 3 march points";
        // An owner of -1 means that no seat holds the land. With 4 seats the allowed values are -1
        // to 3.
        if (land.initialOwner < -1 || land.initialOwner >= seatCount)
            return label + " starts with owner " + std::to_string(land.initialOwner) + ", which is no seat";
        if (land.initialTroops < 0) return label + " starts with a negative number of troops";
        // A land without an owner may start with 0 troops; one with an owner may not.
        if (land.initialOwner != -1 && land.initialTroops < 1)
            return label + " is owned by seat " + std::to_string(land.initialOwner) +
                   " but starts with no troops; an owned land needs at least 1";
    }
    return {};
}

// Main view and copies: one main view per land at offset 0, copies one world width away.
std::string ValidateViews(const MapData& map) {
    // Counts main views by land id, so that both a land with none and a land with two are caught
    // after the loop.
    std::vector<int> mainViews(map.lands.size(), 0);
    for (const MapView& v : map.views) {
        const std::string label = "view " + std::to_string(v.id) + " of " + LandLabel(map, v.land);
        if (!v.isCopy) {
            if (!SameOffset(v.offset, {0.0f, 0.0f})) return label + " is a main view with an offset";
            ++mainViews[v.land];
            continue;
        }
        if (map.worldWidth <= 0.0f) return label + " is a copy, but the map has no wrap-around width";
        // A copy may stand one width to either side: with a width of 40, only x offsets of 40 and
        // -40 pass, both with y at 0.
        if (!SameOffset(v.offset, {map.worldWidth, 0.0f}) && !SameOffset(v.offset, {-map.worldWidth, 0.0f}))
            return label + " is a copy whose offset is not one world width left or right";
    }
    for (const MapLand& land : map.lands)
        if (mainViews[land.id] != 1)
            return LandLabel(map, land.id) + " has " + std::to_string(mainViews[land.id]) +
                   " main views; every land needs exactly one";
    // A land may have one copy on the left and another on the right, but not two at the same
    // offset, which would leave a lookup by offset ambiguous.
    for (std::size_t a = 0; a < map.views.size(); ++a)
        for (std::size_t b = a + 1; b < map.views.size(); ++b)
            if (map.views[a].land == map.views[b].land && SameOffset(map.views[a].offset, map.views[b].offset))
                return "views " + std::to_string(a) + " and " + std::to_string(b) + " draw " +
                       LandLabel(map, map.views[a].land) + " twice at the same place";
    return {};
}

bool Linked(const MapView& from, int to) {
    return std::find(from.links.begin(), from.links.end(), to) != from.links.end();
}

// Guarantees that links are mutual, which ValidateSeam, ValidateTouching and ValidateConnected
// build on by testing one direction only.
std::string ValidateLinks(const MapData& map) {
    for (const MapView& v : map.views) {
        // Made anew for each view: two views of a land may link to the same view, but one view may
        // not list it twice.
        std::set<int> seen;
        for (int link : v.links) {
            const MapView& w = map.views[link];
            const std::string pair = "view " + std::to_string(v.id) + " to view " + std::to_string(w.id);
            if (w.land == v.land) return "the link from " + pair + " joins " + LandLabel(map, v.land) + " to itself";
            if (!seen.insert(link).second) return "the link from " + pair + " is listed twice";
            if (!Linked(w, v.id)) return "the link from " + pair + " has no link back";
        }
    }
    return {};
}

// Links across the wrap-around seam must join a view with the copy drawn beside it, and both
// sides of the seam must show the two lands together.
std::string ValidateSeam(const MapData& map) {
    // Finds the view of a land drawn at a given x offset, or null if it has none there. It walks
    // the land's view list, so DeriveLandData must have run.
    auto viewAt = [&map](int land, float offsetX) -> const MapView* {
        for (int id : map.lands[land].views)
            if (SameOffset(map.views[id].offset, {offsetX, 0.0f})) return &map.views[id];
        return nullptr;
    };
    for (const MapView& v : map.views) {
        for (int link : v.links) {
            const MapView& w = map.views[link];
            // A link longer than half the world goes the long way round. With a width of 40,
            // badges at x = 2 and x = 38 are 36 apart and refused; a copy of the second at offset
            // -40 has its badge at -2, only 4 away.
            if (map.worldWidth > 0.0f &&
                std::abs(map.ViewBadge(w.id).x - map.ViewBadge(v.id).x) > map.worldWidth * 0.5f)
                return "the link from view " + std::to_string(v.id) + " to view " + std::to_string(w.id) +
                       " jumps across the seam; it must go to a copy drawn beside it";
            // How far w's picture is shifted against v's. Zero means both belong to the same
            // picture, so the seam plays no part in the link.
            const float d = w.offset.x - v.offset.x;
            if (std::abs(d) < kOffsetTolerance) continue;
            // The same meeting seen from each side: v's land drawn at home, then w's land.
            const MapView* homeV = viewAt(v.land, 0.0f);
            // Example with a width of 40: v is a main view and w a copy at -40, so d is -40. Then
            // w's land needs its view at -40, and v's land needs a copy at 40 to stand beside w's
            // main view.
            const MapView* besideW = viewAt(w.land, d);
            const MapView* besideV = viewAt(v.land, -d);
            const MapView* homeW = viewAt(w.land, 0.0f);
            const std::string meet = LandLabel(map, v.land) + " and " + LandLabel(map, w.land) +
                                     " meet across the seam, but ";
            if (!besideW) return meet + LandLabel(map, w.land) + " has no copy at x offset " + std::to_string(d);
            if (!besideV) return meet + LandLabel(map, v.land) + " has no copy at x offset " + std::to_string(-d);
            // The two home views cannot be null, because ValidateViews has already required a main
            // view at offset 0 for every land. One direction is enough, since links are mutual.
            if (!Linked(*homeV, besideW->id) || !Linked(*besideV, homeW->id))
                return meet + "they are not linked on both sides of the seam";
        }
    }
    return {};
}

// Every view must be linked to each view of another land that it touches as drawn, so that the
// player can order to every neighbour drawn beside a land.
std::string ValidateTouching(const MapData& map) {
    struct Box {
        glm::vec2 lo, hi;
    };
    std::vector<Box> boxes;
    for (const MapView& v : map.views) {
        // Starts inside out, so that the first point sets both corners.
        Box b{glm::vec2(1e30f), glm::vec2(-1e30f)};
        for (glm::vec2 p : map.ViewPolygon(v.id)) {
            b.lo = glm::min(b.lo, p);
            b.hi = glm::max(b.hi, p);
        }
        boxes.push_back(b);
    }
    const float eps = 0.001f;
    for (const MapView& v : map.views)
        for (const MapView& w : map.views) {
            // Takes each pair once, with the smaller id first. That is enough because links are
            // mutual, and views of one land are never linked.
            if (w.id <= v.id || w.land == v.land) continue;
            const Box& a = boxes[static_cast<std::size_t>(v.id)];
            const Box& b = boxes[static_cast<std::size_t>(w.id)];
            // Boxes clearly apart cannot share an edge, which spares most distant pairs the full
            // border search. The small margin keeps pairs whose boxes meet only up to rounding.
            if (a.lo.x > b.hi.x + eps || b.lo.x > a.hi.x + eps || a.lo.y > b.hi.y + eps || b.lo.y > a.hi.y + eps)
                continue;
            // Touching means sharing a whole edge with both its end points, as SharedBorder finds
            // it. Lands that meet only at a corner need no link.
            if (map.SharedBorder(v.id, w.id).empty() || Linked(v, w.id)) continue;
            return "view " + std::to_string(v.id) + " of " + LandLabel(map, v.land) + " touches view " +
                   std::to_string(w.id) + " of " + LandLabel(map, w.land) + " but has no link to it";
        }
    return {};
}

// A flood fill from land 0, which exists because ValidateIds refuses a map without lands. As links
// are mutual, reaching every land from land 0 means every land can reach every other.
std::string ValidateConnected(const MapData& map) {
    std::vector<char> reached(map.lands.size(), 0);
    std::vector<int> stack{0};
    reached[0] = 1;
    while (!stack.empty()) {
        const int land = stack.back();
        stack.pop_back();
        for (int n : map.NeighbourLands(land))
            if (!reached[n]) {
                // Marked when pushed, not when popped, so no land goes on the stack twice.
                reached[n] = 1;
                stack.push_back(n);
            }
    }
    for (const MapLand& land : map.lands)
        if (!reached[land.id])
            return LandLabel(map, land.id) + " cannot be reached from " + LandLabel(map, 0) +
                   "; the lands must form one connected map";
    return {};
}

std::string ValidateCapitals(const MapData& map) {
    std::set<int> distinct(map.capitalCandidates.begin(), map.capitalCandidates.end());
    if (distinct.size() != map.capitalCandidates.size()) return "a capital candidate is listed twice";
    // Both limits apply: a map with 1 seat still needs 2 candidates, and one with 4 seats needs 4.
    if (distinct.size() < 2 || distinct.size() < map.seats.size())
        return "the map has " + std::to_string(distinct.size()) + " capital candidates for " +
               std::to_string(map.seats.size()) + " seats; it needs at least 2 and at least one per seat";
    if (map.tutorialPlayerLand == map.tutorialEnemyLand) return "the two tutorial lands are the same land";
    return {};
}

}  // namespace

// ---- geometry -----------------------------------------------------------------------------

float PolygonSignedArea(const std::vector<glm::vec2>& polygon) {
    // Adds the cross product of each edge's ends and halves the sum. The square (0,0), (2,0),
    // (2,2), (0,2) sums to 8 and gives 4; listed the other way round it gives -4. An empty outline
    // gives 0.
    double area = 0.0;
    for (std::size_t i = 0, n = polygon.size(); i < n; ++i) {
        const glm::vec2& a = polygon[i];
        const glm::vec2& b = polygon[(i + 1) % n];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(area * 0.5);
}

// Weights each edge by its cross product, so the result is the centre of the surface and does not
// shift when extra points are put along a side.
glm::vec2 PolygonCentroid(const std::vector<glm::vec2>& polygon) {
    double cx = 0.0, cy = 0.0, area = 0.0;
    for (std::size_t i = 0, n = polygon.size(); i < n; ++i) {
        const glm::vec2& a = polygon[i];
        const glm::vec2& b = polygon[(i + 1) % n];
        const double cross = static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        // Holds twice the signed area, hence the division by 3 below and not by 6. The square from
        // (0,0) to (2,2) has cx = 24 and area = 8, so x = 24 / 24 = 1. The sign cancels, so either
        // direction works.
        area += cross;
        cx += (static_cast<double>(a.x) + b.x) * cross;
        cy += (static_cast<double>(a.y) + b.y) * cross;
    }
    // An outline with practically no surface would divide by zero, so its first point stands in,
    // or the origin if it has no points.
    if (std::abs(area) < 1e-12) return polygon.empty() ? glm::vec2{0.0f, 0.0f} : polygon.front();
    return {static_cast<float>(cx / (3.0 * area)), static_cast<float>(cy / (3.0 * area))};
}

// Counts the edges crossed by a ray going right from the point; an odd count means inside. A point
// on the outline may go either way: for the square from (0,0) to (2,2), (0,1) is inside and (2,1)
// is outside.
bool PointInPolygon(const std::vector<glm::vec2>& polygon, glm::vec2 point) {
    bool inside = false;
    for (std::size_t i = 0, n = polygon.size(), j = n - 1; i < n; j = i++) {
        const glm::vec2& a = polygon[i];
        const glm::vec2& b = polygon[j];
        // One strict and one non-strict side, in effect: a corner at exactly the point's height is
        // not counted twice where the outline passes through it. Level edges never get in, so the
        // division below cannot be by zero.
        if ((a.y > point.y) != (b.y > point.y)) {
            const double x = a.x + (static_cast<double>(point.y) - a.y) * (static_cast<double>(b.x) - a.x) /
                                       (static_cast<double>(b.y) - a.y);
            if (point.x < x) inside = !inside;
        }
    }
    return inside;
}

namespace {

// Twice the signed area of the triangle a, b, c: positive if c lies to the left of the line from a
// to b, negative to the right, 0 on the line. The points (0,0), (2,0), (0,2) give 4.
double Orient(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
           (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
}

// Compares only with the box round a and b, so the answer holds only for a p already known to lie
// on their line, as when Orient gave 0.
bool OnSegment(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// True for any common point, including an end resting on the other segment and overlap along one
// line.
bool SegmentsTouch(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    const double o1 = Orient(a, b, c), o2 = Orient(a, b, d), o3 = Orient(c, d, a), o4 = Orient(c, d, b);
    // A proper crossing: the ends of each segment lie strictly on opposite sides of the other.
    if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))) return true;
    // A zero alone says only that an end lies on the other's endless line; OnSegment then decides
    // whether it lies within the segment.
    return (o1 == 0 && OnSegment(a, b, c)) || (o2 == 0 && OnSegment(a, b, d)) ||
           (o3 == 0 && OnSegment(c, d, a)) || (o4 == 0 && OnSegment(c, d, b));
}

}  // namespace

bool PolygonIsSimple(const std::vector<glm::vec2>& polygon) {
    const std::size_t n = polygon.size();
    if (n < 3) return false;
    for (std::size_t i = 0; i < n; ++i) {
        // Three corners in a row with wrap-around, so the closing edge is tested too. Going
        // straight on is allowed, as in (0,0), (1,0), (2,0); turning back is not, as in (0,0),
        // (2,0), (1,0).
        const glm::vec2 a = polygon[i], b = polygon[(i + 1) % n], c = polygon[(i + 2) % n];
        if (a == b) return false;
        // Adjacent edges may only share their common point: no fold back onto each other.
        if (Orient(a, b, c) == 0 && glm::dot(b - a, c - b) < 0) return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = polygon[i], b = polygon[(i + 1) % n];
        const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
        // Starts two edges on, because neighbouring edges share a corner and SegmentsTouch would
        // report every one of them. Earlier pairs were compared when i was smaller.
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // adjacent through the wrap
            const glm::vec2 c = polygon[j], d = polygon[(j + 1) % n];
            // Strict comparisons, so edges whose boxes merely touch still get the exact test.
            if (std::max(c.x, d.x) < lo.x || std::min(c.x, d.x) > hi.x || std::max(c.y, d.y) < lo.y ||
                std::min(c.y, d.y) > hi.y)
                continue;
            if (SegmentsTouch(a, b, c, d)) return false;
        }
    }
    return true;
}

// ---- MapData ------------------------------------------------------------------------------

std::vector<glm::vec2> MapData::ViewPolygon(int viewId) const {
    // Ids are used as indexes without a check here and in the methods below, so they must come
    // from a map that passed ValidateIds.
    const MapView& view = views[viewId];
    // A copy of the outline, so the shift below leaves the land's own points as they are.
    std::vector<glm::vec2> points = lands[view.land].polygon;
    for (glm::vec2& p : points) p += view.offset;
    return points;
}

glm::vec2 MapData::ViewBadge(int viewId) const {
    const MapView& view = views[viewId];
    return lands[view.land].badge + view.offset;
}

glm::vec2 MapData::ViewCentre(int viewId) const {
    const MapView& view = views[viewId];
    const MapLand& land = lands[view.land];
    const glm::vec2 centroid = PolygonCentroid(land.polygon);
    // The centroid of a bent outline, such as a crescent, can fall outside it; the badge then
    // serves, which ValidateLands requires to be inside. The test uses the unshifted outline, so
    // the offset is added only at the end.
    return (PointInPolygon(land.polygon, centroid) ? centroid : land.badge) + view.offset;
}

// Goes through all views of the land, since a neighbour across the seam may be linked from only
// some of them. Each land appears once, in the order first met. Needs the view lists that
// DeriveLandData fills.
std::vector<int> MapData::NeighbourLands(int landId) const {
    std::vector<int> result;
    for (int viewId : lands[landId].views)
        for (int link : views[viewId].links) {
            const int other = views[link].land;
            if (std::find(result.begin(), result.end(), other) == result.end()) result.push_back(other);
        }
    return result;
}

namespace {

using Lines = std::vector<std::vector<glm::vec2>>;

// The border two placed outlines share, as polylines along the first (see SharedBorder).
Lines BorderOfOutlines(const std::vector<glm::vec2>& a, const std::vector<glm::vec2>& b) {
    // Points are compared on a grid of 1/4096.
    using Key = std::pair<long long, long long>;
    // Placed outlines are float sums, so one corner can come out slightly different in two lands.
    // Whole grid steps make them compare equal: 10 and 10.00001 both become 40960.
    auto keys = [](const std::vector<glm::vec2>& outline) {
        std::vector<Key> out;
        out.reserve(outline.size());
        for (glm::vec2 p : outline) out.emplace_back(std::llround(p.x * 4096.0), std::llround(p.y * 4096.0));
        return out;
    };
    const std::vector<Key> keysOfA = keys(a);
    const std::vector<Key> keysOfB = keys(b);
    // Shared borders run the opposite way round in two counter-clockwise outlines.
    std::vector<std::pair<Key, Key>> edgesOfB;
    edgesOfB.reserve(b.size());
    Key low{0, 0}, high{0, 0};   // the box round b's points; a point of a outside it is not shared
    for (std::size_t i = 0; i < b.size(); ++i) {
        const Key& k = keysOfB[i];
        if (i == 0) low = high = k;
        low = {std::min(low.first, k.first), std::min(low.second, k.second)};
        high = {std::max(high.first, k.first), std::max(high.second, k.second)};
        // Stored turned round, from the next point back to this one. An edge that a runs from P to
        // Q is run by b from Q to P, so it is found here as the pair P, Q.
        edgesOfB.emplace_back(keysOfB[(i + 1) % b.size()], k);
    }
    // The binary search below needs this order.
    std::sort(edgesOfB.begin(), edgesOfB.end());
    auto inBox = [&](const Key& k) {
        return k.first >= low.first && k.first <= high.first && k.second >= low.second && k.second <= high.second;
    };
    const std::size_t n = a.size();
    // Entry i stands for the edge from point i to point i + 1, with the last one closing the
    // outline.
    std::vector<char> shared(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const Key& from = keysOfA[i];
        const Key& to = keysOfA[(i + 1) % n];
        shared[i] = inBox(from) && inBox(to) &&
                    std::binary_search(edgesOfB.begin(), edgesOfB.end(), std::pair<Key, Key>(from, to));
    }

    std::vector<std::vector<glm::vec2>> result;
    // Looks for an edge that is not shared to begin the walk at, so that a border running over the
    // end of the point list is not cut in two.
    std::size_t start = 0;
    while (start < n && shared[start]) ++start;
    if (start == n) {  // the whole outline is shared (a land inside another): one closed line
        std::vector<glm::vec2> loop = a;
        loop.push_back(a.front());
        result.push_back(std::move(loop));
        return result;
    }
    // With flags 1, 1, 0, 0, 1 the start is 2 and the walk visits edges 3, 4, 0, 1, 2. Edges 4, 0
    // and 1 then form one line through points 4, 0, 1, 2.
    for (std::size_t k = 1; k <= n; ++k) {
        const std::size_t i = (start + k) % n;
        if (!shared[i]) continue;
        // A shared edge after one that is not shared opens a new line. Because the walk follows an
        // edge that is not shared, the first shared edge always does so, and result.back() below
        // has a line to extend.
        if (shared[(i + n - 1) % n] == 0) result.push_back({a[i]});
        result.back().push_back(a[(i + 1) % n]);
    }
    return result;
}

}  // namespace

std::vector<std::vector<glm::vec2>> MapData::SharedBorder(int viewA, int viewB) const {
    // Uses the outlines as placed, offsets included, so the answer depends on the views and not
    // just on their lands. The lines run in the direction of viewA's outline; swapping the
    // arguments reverses them.
    return BorderOfOutlines(ViewPolygon(viewA), ViewPolygon(viewB));
}

namespace {

// Compares bits, not values: 0.0 and -0.0 differ, while a NaN equals a NaN with the same bits,
// which == would deny.
bool Same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool Same(glm::vec2 a, glm::vec2 b) { return Same(a.x, b.x) && Same(a.y, b.y); }
bool Same(int a, int b) { return a == b; }
bool Same(const MapColor& a, const MapColor& b) { return Same(a.r, b.r) && Same(a.g, b.g) && Same(a.b, b.b) && Same(a.a, b.a); }
bool Same(const MapBounds& a, const MapBounds& b) { return Same(a.min, b.min) && Same(a.max, b.max); }
bool Same(const MapDecoration& a, const MapDecoration& b) { return Same(a.at, b.at) && a.kind == b.kind; }

// Declared ahead of the template, because ordinary name lookup inside a template sees only what is
// declared before it, and the lists of lands, views and seats are compared through it.
bool Same(const MapLand& a, const MapLand& b);
bool Same(const MapView& a, const MapView& b);
bool Same(const MapSeat& a, const MapSeat& b);

// Order counts: the same elements in another order are a different list.
template <class T>
bool Same(const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!Same(a[i], b[i])) return false;
    return true;
}

// The fields are listed by hand here and in the overloads for views and seats, so a field added to
// one of these types goes unnoticed until it is added to its comparison.
bool Same(const MapLand& a, const MapLand& b) {
    return a.id == b.id && a.name == b.name && Same(a.polygon, b.polygon) && Same(a.badge, b.badge) &&
           Same(a.marchPoints, b.marchPoints) && a.initialOwner == b.initialOwner && a.initialTroops == b.initialTroops &&
           a.isCapitalCandidate == b.isCapitalCandidate && a.tutorialRole == b.tutorialRole && Same(a.views, b.views) &&
           Same(a.decorations, b.decorations);
}

bool Same(const MapView& a, const MapView& b) {
    return a.id == b.id && a.land == b.land && a.isCopy == b.isCopy && Same(a.offset, b.offset) && Same(a.links, b.links);
}

bool Same(const MapSeat& a, const MapSeat& b) {
    return a.id == b.id && a.name == b.name && a.isComputer == b.isComputer && Same(a.color, b.color) &&
           Same(a.colorBordes, b.colorBordes) && Same(a.colorBgIcono, b.colorBgIcono) && Same(a.colorArrow, b.colorArrow) &&
           Same(a.colorAssets, b.colorAssets);
}

}  // namespace

// Derived data counts as well, so a map fresh from ReadMap differs from the same map after
// DeriveLandData has filled its view lists and bounds.
bool SameBits(const MapData& a, const MapData& b) {
    return a.name == b.name && Same(a.worldWidth, b.worldWidth) && Same(a.worldHeight, b.worldHeight) &&
           Same(a.neutralColor, b.neutralColor) && Same(a.capitalColor, b.capitalColor) && Same(a.lands, b.lands) &&
           Same(a.views, b.views) && Same(a.seats, b.seats) && Same(a.capitalCandidates, b.capitalCandidates) &&
           a.tutorialPlayerLand == b.tutorialPlayerLand && a.tutorialEnemyLand == b.tutorialEnemyLand &&
           Same(a.bounds, b.bounds);
}

// Returns the first view in list order that contains the point, or -1 if none does. Main views and
// copies are treated alike, so a point on a wrapped copy gives the copy's id.
int MapData::ViewAt(glm::vec2 worldPoint) const {
    for (const MapView& view : views) {
        if (PointInPolygon(ViewPolygon(view.id), worldPoint)) return view.id;
    }
    return -1;
}

// ---- validation and loading ---------------------------------------------------------------

std::string ValidateMap(const MapData& given) {
    // Returns the first problem found, or an empty string for a sound map. These two checks come
    // first because they look at nothing derived.
    std::string problem = ValidateNumbers(given);
    if (problem.empty()) problem = ValidateIds(given);
    if (!problem.empty()) return problem;
    // The remaining checks walk the lists derived from the ids.
    MapData map = given;
    // Derived on a local copy, as the caller's map is constant. LoadMap therefore has to derive
    // its own map afterwards.
    DeriveLandData(map);
    // The order matters: later checks lean on earlier ones. The seam check needs one main view per
    // land and mutual links, and the reachability check needs mutual links too.
    problem = ValidateLands(map);
    if (problem.empty()) problem = ValidateViews(map);
    if (problem.empty()) problem = ValidateLinks(map);
    if (problem.empty()) problem = ValidateSeam(map);
    if (problem.empty()) problem = ValidateConnected(map);
    if (problem.empty()) problem = ValidateCapitals(map);
    if (problem.empty()) problem = ValidateTouching(map);
    return problem;
}

namespace {

// Returns an empty optional so that callers can log, report and leave in one statement. The error
// pointer may be null; the line is logged either way.
std::optional<MapData> Fail(const std::string& message, std::string* error) {
    const std::string line = "map: " + message;
    eng::LogError(line);
    if (error) *error = line;
    return std::nullopt;
}

}  // namespace

std::optional<MapData> LoadMap(const std::string& jsonText, std::string* error) {
    MapData map;
    try {
        const eng::JsonRead read = eng::ParseJsonStrict(jsonText);
        // Asked before the value is used, so that excessive nesting gets its own message and the
        // text is not handed to the second parse below.
        if (read.tooDeep) return Fail("values nested too deeply", error);
        // Parsing again only to throw the parser's own description of the fault.
        map = ReadMap(read.value.is_discarded() ? json::parse(jsonText) : read.value);
    } catch (const json::parse_error& e) {
        // This handler must stay ahead of the one for json::exception, the base class, which would
        // otherwise take parse errors as well.
        return Fail(std::string("malformed JSON (") + e.what() + ")", error);
    } catch (const MapFormatError& e) {
        return Fail(e.what(), error);
    } catch (const json::exception& e) {
        // Takes whatever else the JSON library throws while fields are being read, so that its
        // exceptions do not reach the caller.
        return Fail(std::string("unreadable map (") + e.what() + ")", error);
    }
    const std::string problem = ValidateMap(map);
    if (!problem.empty()) return Fail(problem, error);
    // Only after validation, because it indexes the lists by the ids from the file.
    DeriveLandData(map);
    // Clears a message left in the string by an earlier call, so an empty string goes with
    // success.
    if (error) error->clear();
    return map;
}

std::optional<MapData> LoadMapFile(const std::string& path, std::string* error) {
    // 64 MiB, or 67108864 bytes, passed to the reader as its size limit.
    constexpr std::size_t kMaxMapFileBytes = 64u * 1024u * 1024u;
    const eng::FileReadResult read = eng::ReadRegularFile(path, kMaxMapFileBytes);
    if (read.status != eng::FileReadStatus::Read) return Fail("cannot open map file " + path + ": it " + eng::Describe(read), error);
    return LoadMap(read.text, error);
}
