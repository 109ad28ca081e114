// Generates the shipped battle map and writes it as JSON (assets/maps/world.json).
//
// How the world is made, deterministic for a seed:
// 1. A jittered hexagonal lattice of small tiles covers a cylinder (x wraps at the world width);
//    each tile is its Voronoi cell, so neighbouring tiles share exact corner points.
// 2. Hand-placed continent and island shapes, roughened by periodic noise, decide which tiles
//    are land; tiny specks are drowned and enclosed lakes filled.
// 3. Each landmass is cut into lands of similar size (farthest-point seeds, a few k-means
//    rounds, then growth along the tiles so every land is one piece).
// 4. Each land's outline is traced along its tiles; every stretch of border between two lands
//    (or a land and the sea) is simplified and rounded once and used by both sides, so
//    neighbouring outlines share their points exactly. Points are rounded to 1/64 unit, so
//    shifting an outline by the world width keeps them exact.
// 5. Short sea routes join the landmasses; lands near the seam get copies one world width away,
//    and views are linked wherever their drawn outlines meet (or a sea route joins them),
//    copies with copies too.
// The result is checked with the game's own loader before it is written.
#include "engine/Paths.h"
#include "match/rules/MapData.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <queue>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The world is a cylinder: x repeats every 40 units while y does not wrap. The width must stay a
// whole multiple of kQuantum, since outlines are moved by whole widths and have to stay on the
// 1/64 grid (40 is 2560 steps).
constexpr double kWorldWidth = 40.0;
constexpr double kWorldHeight = 24.0;
// BuildTiles rounds width / spacing to a whole number of columns, here 40 / 0.8 = 50, and
// stretches the spacing to fit so that the lattice closes at the seam.
constexpr double kTileSpacing = 0.8;
// This is an aim, not a promise: the lands are shared out per landmass with rounding, and
// BuildWorld rejects a seed that ends up outside 30 to 40.
constexpr int kTargetLands = 36;
constexpr int kCapitalCount = 7;
constexpr double kQuantum = 1.0 / 64.0;
// A land whose outline comes closer than this to x = 0 or x = 40 also gets a copy beyond the
// opposite edge, even if no neighbour asks for one.
constexpr double kSeamMargin = 3.0;

struct Vec {
    double x = 0.0, y = 0.0;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, double s) { return {a.x * s, a.y * s}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double Length(Vec a) { return std::sqrt(Dot(a, a)); }
// A positive shift moves right by whole world widths. Shifts are kept as integers beside positions
// nearly everywhere, so wrapped coordinates can be compared exactly instead of by distance.
Vec Shifted(Vec a, int shift) { return {a.x + shift * kWorldWidth, a.y}; }
// Rounds to the nearest 1/64, for example 0.3 * 64 = 19.2 gives 19 / 64 = 0.296875. A power-of-two
// step is exact in binary, so later shifts by the world width add no rounding error.
double Quantize(double v) { return std::round(v / kQuantum) * kQuantum; }
Vec Quantize(Vec a) { return {Quantize(a.x), Quantize(a.y)}; }
// Exact comparison is intended. It is meant for quantized points, where equal positions have
// identical bits.
bool operator==(Vec a, Vec b) { return a.x == b.x && a.y == b.y; }

// Small deterministic generator (splitmix64).
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The top 53 bits fill a double's mantissa, giving a fraction in [0, 1) that is then stretched
    // to the range from a to b. Each call uses up exactly one Next(), so the order of calls
    // decides the whole world for a seed.
    double Uniform(double a, double b) { return a + (b - a) * (static_cast<double>(Next() >> 11) * 0x1.0p-53); }

private:
    std::uint64_t state_;
};

// Value noise that repeats every world width in x, so coasts match across the seam.
class PeriodicNoise {
public:
    explicit PeriodicNoise(std::uint64_t seed) : seed_(seed) {}
    // Fractal sum of three octaves, roughly in [-1, 1].
    double Fractal(Vec p) const {
        // The amplitudes 0.6, 0.3 and 0.15 add up to 1.05, which the return divides out. The
        // lattices have 10, 20 and 40 cells around the world, so the bumps are 4, 2 and 1 units
        // wide, and each count being whole is what makes the noise close at the seam.
        double sum = 0.0, amplitude = 0.6;
        int cells = 10;
        for (int octave = 0; octave < 3; ++octave) {
            sum += amplitude * Value(p, cells);
            amplitude *= 0.5;
            cells *= 2;
        }
        return sum / 1.05;
    }

private:
    double Lattice(int ix, int iy, int period) const {
        // The double modulo also brings negative columns into range: with period 10, column -1
        // becomes 9 and column 10 becomes 0. Rows are left alone because y does not wrap.
        ix = ((ix % period) + period) % period;
        // The value depends only on the seed, the lattice point and the period, not on earlier
        // calls, so tiles may be tested in any order. Mixing in the period keeps the octaves from
        // repeating each other's pattern.
        std::uint64_t h = seed_ ^ (static_cast<std::uint64_t>(ix) * 0x9E3779B97F4A7C15ull) ^
                          (static_cast<std::uint64_t>(iy + 1000) * 0xC2B2AE3D27D4EB4Full) ^
                          static_cast<std::uint64_t>(period) * 0x165667B19E3779F9ull;
        Rng r(h);
        return r.Uniform(-1.0, 1.0);
    }
    double Value(Vec p, int period) const {
        const double cell = kWorldWidth / period;
        const double fx = p.x / cell, fy = p.y / cell;
        const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
        const double tx = fx - ix, ty = fy - iy;
        // The smoothstep weights have zero slope at 0 and 1, so the blend between the four lattice
        // values shows no creases along the cell edges.
        const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
        const double a = Lattice(ix, iy, period), b = Lattice(ix + 1, iy, period);
        const double c = Lattice(ix, iy + 1, period), d = Lattice(ix + 1, iy + 1, period);
        return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
    }
    std::uint64_t seed_;
};

// ---- the designers' coarse world: continents and islands as groups of ellipses --------------

struct Ellipse {
    // Centre, radii and rotation. Centres may lie outside 0 to 40 in x, because LandValue tries
    // each shape one width to either side as well.
    double cx, cy, rx, ry, degrees;
};

const std::vector<Ellipse>& WorldShapes() {
    static const std::vector<Ellipse> shapes = {
        // The seam continent, centred near x = 0 (drawn on both edges).
        {1.2, 14.0, 5.0, 4.2, 20.0}, {3.6, 8.8, 3.0, 2.8, -10.0}, {-2.2, 17.8, 2.5, 2.2, 0.0},
        {-1.6, 10.0, 2.0, 1.9, 0.0},
        // The northern continent.
        {13.4, 17.0, 4.4, 3.2, 15.0}, {17.4, 20.2, 2.8, 1.9, 0.0}, {11.0, 13.8, 1.9, 1.6, 0.0},
        // The southern continent.
        {14.0, 6.0, 4.0, 3.1, -25.0}, {17.6, 3.4, 2.6, 1.7, 0.0}, {11.0, 3.2, 1.8, 1.5, 0.0},
        // The eastern continent.
        {27.0, 14.2, 5.6, 3.7, -10.0}, {24.4, 18.6, 3.3, 2.3, 10.0}, {30.4, 9.0, 2.8, 3.1, 0.0},
        {31.4, 17.4, 2.0, 1.6, 0.0},
        // Islands.
        {21.2, 9.6, 1.7, 1.4, 0.0}, {24.4, 3.6, 2.4, 1.4, 20.0}, {36.2, 4.0, 1.9, 1.5, 0.0},
        {20.8, 21.8, 1.6, 1.2, 0.0}, {6.6, 20.8, 1.5, 1.1, 30.0},
    };
    return shapes;
}

// Positive on land.
double LandValue(Vec p, const PeriodicNoise& noise) {
    // Each ellipse scores 1 at its centre, 0 on its rim and less outside. Taking the maximum joins
    // overlapping shapes into one. Noise then moves the coast: a value of -0.5 subtracts 0.18, so
    // the land there ends at 82% of the radius.
    double best = -1e9;
    for (const Ellipse& e : WorldShapes()) {
        const double a = e.degrees * 3.14159265358979323846 / 180.0;
        // A point near one edge must also see shapes centred beyond the other. A point at x = 39
        // becomes -1 with shift -1 and so falls inside the ellipse centred at 1.2.
        for (int shift = -1; shift <= 1; ++shift) {
            const Vec d = Shifted(p, shift) - Vec{e.cx, e.cy};
            const double u = (d.x * std::cos(a) + d.y * std::sin(a)) / e.rx;
            const double v = (-d.x * std::sin(a) + d.y * std::cos(a)) / e.ry;
            best = std::max(best, 1.0 - std::sqrt(u * u + v * v));
        }
    }
    return best + 0.36 * noise.Fractal(p);
}

// ---- tiles: Voronoi cells of a jittered lattice on the cylinder ------------------------------

struct Instance {  // a site drawn at site position + shift * world width
    int site;
    int shift;
};
// Orders by site first and then by shift. BuildTiles needs this to sort the three sites of a
// corner into a single canonical key.
bool operator<(Instance a, Instance b) { return std::tie(a.site, a.shift) < std::tie(b.site, b.shift); }

// One corner of a cell together with the edge that leaves it. The vertex position is stored once
// in Tiles::vertices and each cell adds its own shift, so cells on both sides of the seam still
// refer to the same vertex.
struct CellCorner {
    int vertex;      // shared vertex id
    int shift;       // position in the cell's frame = vertex position + shift * world width
    int edgeSite;    // neighbour across the edge from this corner to the next (-1: outer box)
    int edgeShift;
};

// Sites and cells share one index, row * cols + column, and BuildTiles relies on this to find
// neighbours. Site x is kept in [0, 40). Rows 0 and rows - 1 lie beyond the world's height.
struct Tiles {
    int rows = 0, cols = 0;
    std::vector<Vec> sites;
    std::vector<std::vector<CellCorner>> cells;  // counter-clockwise
    std::vector<Vec> vertices;                    // canonical positions
};

struct ClipPoint {
    Vec p;
    int label;  // edge from this point to the next: index into the neighbour list, or -1
};

std::vector<ClipPoint> ClipHalfPlane(const std::vector<ClipPoint>& poly, Vec towards, int label) {
    // Keep points q (relative to the site) with dot(q, towards) <= |towards|^2 / 2.
    const double limit = Dot(towards, towards) * 0.5;
    std::vector<ClipPoint> out;
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        const ClipPoint& a = poly[i];
        const ClipPoint& b = poly[(i + 1) % n];
        const double da = Dot(a.p, towards) - limit, db = Dot(b.p, towards) - limit;
        const bool inA = da <= 0, inB = db <= 0;
        if (inA) out.push_back(a);
        if (inA != inB) {
            const double t = da / (da - db);
            const Vec x = a.p + (b.p - a.p) * t;
            // Where the outline leaves the half plane, the next edge runs along the cut and takes
            // the new neighbour's label. Where it comes back in, the point starts the remainder of
            // edge a-b, so the old label stays. Mixing these up would assign borders to the wrong
            // neighbour.
            out.push_back({x, inA ? label : a.label});
        }
    }
    return out;
}

Tiles BuildTiles(Rng& rng) {
    Tiles t;
    const double sy = kTileSpacing * std::sqrt(3.0) * 0.5;
    t.cols = static_cast<int>(std::lround(kWorldWidth / kTileSpacing));
    const double sx = kWorldWidth / t.cols;
    // With the default sizes the row step is about 0.693, giving 35 + 7 = 42 rows. Starting three
    // rows below y = 0 puts spare rows on both sides, so cells within the world's height are
    // surrounded by real neighbours.
    t.rows = static_cast<int>(std::ceil(kWorldHeight / sy)) + 7;
    for (int r = 0; r < t.rows; ++r)
        for (int c = 0; c < t.cols; ++c) {
            double x = (c + 0.5 * (r & 1) + rng.Uniform(-0.3, 0.3)) * sx;
            const double y = (r - 3 + rng.Uniform(-0.3, 0.3)) * sy;
            // Jitter can push column 0 below zero, for example -0.24, which wraps to 39.76. Adding
            // the width first keeps fmod's argument positive.
            x = std::fmod(x + kWorldWidth, kWorldWidth);
            t.sites.push_back({x, y});
        }

    // Maps the three sites that meet at a corner to its vertex id. Identity comes from the sites
    // and not from coordinates, because the cells around a corner compute slightly different
    // positions for it.
    std::map<std::array<Instance, 3>, int> vertexIds;
    t.cells.resize(t.sites.size());
    for (int r = 0; r < t.rows; ++r) {
        for (int c = 0; c < t.cols; ++c) {
            const int i = r * t.cols + c;
            const Vec si = t.sites[i];
            std::vector<Instance> neighbours;
            // The starting box is counter-clockwise and relative to the site, and clipping keeps
            // that order. Label -1 marks an edge that no neighbour has cut off, which can survive
            // in the outer rows.
            std::vector<ClipPoint> poly = {{{-3, -3}, -1}, {{3, -3}, -1}, {{3, 3}, -1}, {{-3, 3}, -1}};
            for (int rr = std::max(0, r - 2); rr <= std::min(t.rows - 1, r + 2); ++rr)
                for (int cc = c - 3; cc <= c + 3; ++cc) {
                    const int j = rr * t.cols + ((cc % t.cols) + t.cols) % t.cols;
                    if (j == i) continue;
                    // Picks the copy of the neighbour nearest to this site. For a site at 39.6 and
                    // a neighbour at 0.2, 39.4 / 40 rounds to 1, so the neighbour is taken at
                    // 40.2. In the other direction the shift is -1.
                    const int shift = static_cast<int>(std::lround((si.x - t.sites[j].x) / kWorldWidth));
                    neighbours.push_back({j, shift});
                    poly = ClipHalfPlane(poly, Shifted(t.sites[j], shift) - si, static_cast<int>(neighbours.size()) - 1);
                }
            const std::size_t n = poly.size();
            for (std::size_t m = 0; m < n; ++m) {
                // A corner lies between the edge that arrives, labelled on the previous point, and
                // the edge that leaves, labelled on this one. Together with the cell itself these
                // name the three sites meeting there.
                const int before = poly[(m + n - 1) % n].label, after = poly[m].label;
                CellCorner corner{};
                const Vec pos = poly[m].p + si;
                if (before < 0 || after < 0) {  // corner on the outer box: never shared
                    corner.vertex = static_cast<int>(t.vertices.size());
                    corner.shift = 0;
                    t.vertices.push_back(pos);
                } else {
                    std::array<Instance, 3> key = {Instance{i, 0}, neighbours[before], neighbours[after]};
                    // Shifts are made relative to the lowest site so that each cell around the
                    // corner builds the same key. Cell 49 sees site 0 with shift 1, and cell 0
                    // sees site 49 with shift -1; after the subtraction both hold {0, 0} and {49,
                    // -1}.
                    const Instance lowest = *std::min_element(key.begin(), key.end(),
                        [](Instance a, Instance b) { return a.site < b.site; });
                    for (Instance& k : key) k.shift -= lowest.shift;
                    std::sort(key.begin(), key.end());
                    auto [it, inserted] = vertexIds.emplace(key, static_cast<int>(t.vertices.size()));
                    // The first cell to reach a corner fixes its position and later cells reuse
                    // it, which makes shared corners identical to the last bit. The stored
                    // position is moved back by the lowest site's shift, and corner.shift undoes
                    // that for this cell.
                    if (inserted) t.vertices.push_back(Shifted(pos, -lowest.shift));
                    corner.vertex = it->second;
                    corner.shift = lowest.shift;
                }
                corner.edgeSite = after < 0 ? -1 : neighbours[after].site;
                corner.edgeShift = after < 0 ? 0 : neighbours[after].shift;
                t.cells[i].push_back(corner);
            }
        }
    }
    return t;
}

// ---- land and landmasses ---------------------------------------------------------------------

struct Landmass {
    std::vector<int> tiles;
    std::map<int, int> shift;  // tile -> shift in the landmass's unwrapped frame
};

// Changes land in place, since specks become sea and lakes become land, and the caller's array
// must not be used as the raw shape afterwards. Throws when a landmass closes on itself around the
// cylinder, because no consistent set of shifts exists for it.
std::vector<Landmass> FindLandmasses(const Tiles& t, std::vector<char>& land) {
    const int n = static_cast<int>(t.sites.size());
    // Flood fill over cell edges that numbers the connected groups of land (1) or sea (0). Tiles
    // of the other kind keep -1, so a caller must test for that before using the number as an
    // index.
    auto components = [&](char wanted, std::vector<int>& component) {
        component.assign(n, -1);
        int count = 0;
        for (int s = 0; s < n; ++s) {
            if (land[s] != wanted || component[s] >= 0) continue;
            std::vector<int> stack{s};
            component[s] = count;
            while (!stack.empty()) {
                const int i = stack.back();
                stack.pop_back();
                for (const CellCorner& e : t.cells[i])
                    if (e.edgeSite >= 0 && land[e.edgeSite] == wanted && component[e.edgeSite] < 0) {
                        component[e.edgeSite] = count;
                        stack.push_back(e.edgeSite);
                    }
            }
            ++count;
        }
        return count;
    };
    std::vector<int> component;
    // Drown specks.
    const int landCount = components(1, component);
    std::vector<int> size(landCount, 0);
    for (int i = 0; i < n; ++i)
        if (component[i] >= 0) ++size[component[i]];
    // Groups of eight tiles or fewer become sea, and nine is the smallest that stays. This has to
    // come before the lake search so that a speck inside a lake counts as part of the lake and is
    // filled with it.
    for (int i = 0; i < n; ++i)
        if (component[i] >= 0 && size[component[i]] < 9) land[i] = 0;
    // Fill lakes: sea that cannot reach the outer rows.
    const int seaCount = components(0, component);
    std::vector<char> open(seaCount, 0);
    // Indexing by component needs the first and last rows to be sea. BuildWorld ensures this by
    // allowing land only between y = 1.2 and 22.8, while these rows lie below 0 and above 24.
    for (int c = 0; c < t.cols; ++c) {
        open[component[c]] = 1;
        open[component[(t.rows - 1) * t.cols + c]] = 1;
    }
    for (int i = 0; i < n; ++i)
        if (component[i] >= 0 && !open[component[i]]) land[i] = 1;

    std::vector<Landmass> result;
    std::vector<char> seen(n, 0);
    for (int s = 0; s < n; ++s) {
        if (!land[s] || seen[s]) continue;
        Landmass mass;
        std::queue<int> queue;
        queue.push(s);
        seen[s] = 1;
        mass.shift[s] = 0;
        while (!queue.empty()) {
            const int i = queue.front();
            queue.pop();
            mass.tiles.push_back(i);
            for (const CellCorner& e : t.cells[i]) {
                if (e.edgeSite < 0 || !land[e.edgeSite]) continue;
                const int shift = mass.shift[i] + e.edgeShift;
                if (seen[e.edgeSite]) {
                    // Reaching a tile again by another path must give the same shift. A different
                    // one means the path went once around the world, so the landmass could not be
                    // drawn flat. main catches the error and tries the next seed.
                    if (mass.shift.at(e.edgeSite) != shift) throw std::runtime_error("a landmass wraps around the world");
                    continue;
                }
                seen[e.edgeSite] = 1;
                mass.shift[e.edgeSite] = shift;
                queue.push(e.edgeSite);
            }
        }
        std::sort(mass.tiles.begin(), mass.tiles.end());
        result.push_back(std::move(mass));
    }
    return result;
}

// ---- cutting landmasses into lands -------------------------------------------------------------

struct Land {
    int mass = 0;
    std::vector<int> tiles;
    std::map<int, int> shift;  // tile -> shift in the land's main placement
    Vec tileCentre;
    // Filled later.
    std::vector<Vec> outline;
    Vec badge;
    double clearance = 0.0;
    // Offsets around (0, 0) rather than map positions, unlike badge and decorations.
    std::array<Vec, 3> march{};
    std::vector<std::pair<Vec, int>> decorations;   // position, kind
    int owner = -1;
    int troops = 0;
    std::string name;
};

Vec TilePosition(const Tiles& t, int tile, int shift) { return Shifted(t.sites[tile], shift); }

// Returns one land number from 0 to count - 1 for each entry of mass.tiles, in the same order. The
// k-means result only supplies good starting points; the final division comes from the growth
// step, because nearest-seed regions can be torn apart by a bay.
std::vector<int> CutLandmass(const Tiles& t, const Landmass& mass, int count) {
    std::vector<Vec> pos;
    for (int tile : mass.tiles) pos.push_back(TilePosition(t, tile, mass.shift.at(tile)));
    const int n = static_cast<int>(pos.size());
    Vec centre{};
    for (Vec p : pos) centre = centre + p * (1.0 / n);
    // Farthest-point seeds.
    std::vector<Vec> seeds;
    // Distance from each tile to its closest seed so far. The next seed is the tile where this is
    // largest, which spreads the seeds out. The first is the tile farthest from the middle, so
    // seeding begins at a tip of the landmass.
    std::vector<double> nearest(n, std::numeric_limits<double>::max());
    int pick = 0;
    for (int i = 0; i < n; ++i)
        if (Length(pos[i] - centre) > Length(pos[pick] - centre)) pick = i;
    while (static_cast<int>(seeds.size()) < count) {
        seeds.push_back(pos[pick]);
        for (int i = 0; i < n; ++i) nearest[i] = std::min(nearest[i], Length(pos[i] - pos[pick]));
        pick = static_cast<int>(std::max_element(nearest.begin(), nearest.end()) - nearest.begin());
    }
    // A few k-means rounds even out the sizes.
    std::vector<int> owner(n, 0);
    for (int round = 0; round < 15; ++round) {
        for (int i = 0; i < n; ++i) {
            int best = 0;
            for (int s = 1; s < count; ++s)
                if (Length(pos[i] - seeds[s]) < Length(pos[i] - seeds[best])) best = s;
            owner[i] = best;
        }
        std::vector<Vec> sum(count);
        std::vector<int> members(count, 0);
        for (int i = 0; i < n; ++i) {
            sum[owner[i]] = sum[owner[i]] + pos[i];
            ++members[owner[i]];
        }
        // A seed that attracted no tiles stays where it was, which also avoids dividing by zero.
        for (int s = 0; s < count; ++s)
            if (members[s] > 0) seeds[s] = sum[s] * (1.0 / members[s]);
    }
    // Grow the lands along the tiles from the tile nearest each seed, so each is one piece.
    std::map<int, int> index;
    for (int i = 0; i < n; ++i) index[mass.tiles[i]] = i;
    // Dijkstra's algorithm from all seeds at once: the tile with the shortest path from a seed is
    // settled first. A tile is only reached from a neighbour already settled for the same land,
    // and that is what keeps each land connected.
    std::vector<double> dist(n, std::numeric_limits<double>::max());
    std::vector<int> result(n, -1);
    using Item = std::tuple<double, int, int>;  // distance, tile index, land
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
    for (int s = 0; s < count; ++s) {
        int best = 0;
        for (int i = 1; i < n; ++i)
            if (Length(pos[i] - seeds[s]) < Length(pos[best] - seeds[s])) best = i;
        queue.push({0.0, best, s});
        dist[best] = 0.0;
    }
    while (!queue.empty()) {
        auto [d, i, s] = queue.top();
        queue.pop();
        // A tile can be queued several times as shorter paths turn up. The first entry popped is
        // the shortest, and the later ones are dropped here.
        if (result[i] >= 0) continue;
        result[i] = s;
        for (const CellCorner& e : t.cells[mass.tiles[i]]) {
            auto it = index.find(e.edgeSite);
            if (e.edgeSite < 0 || it == index.end() || result[it->second] >= 0) continue;
            const double nd = d + Length(pos[it->second] - pos[i]);
            if (nd < dist[it->second]) {
                dist[it->second] = nd;
                queue.push({nd, it->second, s});
            }
        }
    }
    return result;
}

// ---- outlines ------------------------------------------------------------------------------------

struct VKey {
    int vertex;
    int shift;
    bool operator<(const VKey& o) const { return std::tie(vertex, shift) < std::tie(o.vertex, o.shift); }
    bool operator==(const VKey& o) const { return vertex == o.vertex && shift == o.shift; }
};

struct BoundaryEdge {
    VKey from, to;
    int other;     // land on the other side, -1 sea
    int relative;  // the other land's main placement, in world widths relative to this land's
};

// Simplifies a polyline, keeping its ends (Douglas-Peucker).
std::vector<Vec> Simplify(const std::vector<Vec>& p, double tolerance) {
    // Works with an explicit stack of index ranges. The point farthest from the chord between a
    // range's ends is kept if it lies beyond the tolerance, and the range is split there;
    // otherwise all points in between are dropped.
    if (p.size() < 3) return p;
    std::vector<char> keep(p.size(), 0);
    keep.front() = keep.back() = 1;
    std::vector<std::pair<std::size_t, std::size_t>> stack{{0, p.size() - 1}};
    while (!stack.empty()) {
        auto [a, b] = stack.back();
        stack.pop_back();
        double worst = 0.0;
        std::size_t at = a;
        const Vec ab = p[b] - p[a];
        const double len = Length(ab);
        for (std::size_t i = a + 1; i < b; ++i) {
            // When both ends coincide the chord has no direction, so the distance to the end point
            // is used instead of dividing by zero.
            const double d = len > 1e-12 ? std::abs(Cross(ab, p[i] - p[a])) / len : Length(p[i] - p[a]);
            if (d > worst) {
                worst = d;
                at = i;
            }
        }
        if (worst > tolerance) {
            keep[at] = 1;
            stack.push_back({a, at});
            stack.push_back({at, b});
        }
    }
    std::vector<Vec> out;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (keep[i]) out.push_back(p[i]);
    return out;
}

// Cuts each corner at a quarter and three quarters of its segments but keeps the ends. The points
// (0,0), (4,0), (4,4) become (0,0), (1,0), (3,0), (4,1), (4,3), (4,4). The ends must not move
// because they are junctions shared with other stretches.
std::vector<Vec> ChaikinOpen(const std::vector<Vec>& p) {
    if (p.size() < 3) return p;
    std::vector<Vec> out{p.front()};
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        out.push_back(p[i] * 0.75 + p[i + 1] * 0.25);
        out.push_back(p[i] * 0.25 + p[i + 1] * 0.75);
    }
    out.push_back(p.back());
    return out;
}

// The closed form has no fixed points and doubles the number of points each time, so the two
// passes in ClosedOutline make four points out of each one.
std::vector<Vec> ChaikinClosed(const std::vector<Vec>& p) {
    std::vector<Vec> out;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec a = p[i], b = p[(i + 1) % p.size()];
        out.push_back(a * 0.75 + b * 0.25);
        out.push_back(a * 0.25 + b * 0.75);
    }
    return out;
}

// The inner points of one stretch of border, smoothed and rounded; ends excluded.
std::vector<Vec> SmoothStretch(const std::vector<Vec>& raw, bool coast) {
    // Coasts keep more detail than land borders through the smaller tolerance. After two rounds of
    // corner cutting, the second pass at 0.015 removes points that add almost nothing to the
    // curve.
    std::vector<Vec> p = Simplify(raw, coast ? 0.12 : 0.22);
    p = ChaikinOpen(ChaikinOpen(p));
    p = Simplify(p, 0.015);
    std::vector<Vec> inner;
    const Vec first = Quantize(raw.front()), last = Quantize(raw.back());
    for (std::size_t i = 1; i + 1 < p.size(); ++i) {
        const Vec q = Quantize(p[i]);
        // Rounding can make neighbouring points fall together or land on an end. These are
        // skipped, since repeated points would give the outline edges of zero length. The result
        // may be empty, which means a straight line between the ends.
        if (q == first || q == last || (!inner.empty() && q == inner.back())) continue;
        inner.push_back(q);
    }
    return inner;
}

// Turns tile sets into outlines and remembers each border between two lands in made_, so one
// builder must trace all the lands. It holds references, so the tiles, lands and owner table must
// outlive it, and tiles, shifts and owners must be final before the first Trace.
class OutlineBuilder {
public:
    OutlineBuilder(const Tiles& tiles, const std::vector<Land>& lands, const std::vector<int>& owner)
        : t_(tiles), lands_(lands), owner_(owner) {}

    // Traces land L; also reports its neighbours (land, relative placement).
    std::vector<Vec> Trace(int L, std::set<std::pair<int, int>>& neighbours) {
        const Land& land = lands_[L];
        std::map<VKey, BoundaryEdge> byStart;
        for (int tile : land.tiles) {
            const int fs = land.shift.at(tile);
            const auto& cell = t_.cells[tile];
            for (std::size_t m = 0; m < cell.size(); ++m) {
                const CellCorner& a = cell[m];
                const CellCorner& b = cell[(m + 1) % cell.size()];
                if (a.edgeSite < 0) throw std::runtime_error("a land reaches the outer box");
                // Adding the tile's own shift expresses the neighbour in this land's frame, where
                // it can be compared with the shifts stored for the lands.
                const int j = a.edgeSite, js = a.edgeShift + fs;
                const int other = owner_[j];
                if (other == L && lands_[L].shift.at(j) == js) continue;  // inside the land
                if (other == L) throw std::runtime_error("a land touches itself across the world");
                // The last value says how many widths the other land's main outline must move to
                // lie against this one. If the tile is met at shift 1 but its land holds it at 0,
                // the result is 1, so the neighbour's copy to the right touches here.
                BoundaryEdge e{{a.vertex, a.shift + fs}, {b.vertex, b.shift + fs}, other,
                               other >= 0 ? js - lands_[other].shift.at(j) : 0};
                // Each corner on the outline may have one edge leaving it. A second means the
                // outline passes the same corner twice, and the chain below could not tell which
                // way to go.
                if (!byStart.emplace(e.from, e).second) throw std::runtime_error("a land outline pinches");
                if (other >= 0) neighbours.insert({other, e.relative});
            }
        }
        // Chain the edges into one loop.
        std::vector<BoundaryEdge> loop;
        // Cells are counter-clockwise, so each boundary edge keeps the land on its left and ends
        // where the next begins. Following them from any corner gives a counter-clockwise loop.
        VKey at = byStart.begin()->first;
        do {
            auto it = byStart.find(at);
            if (it == byStart.end()) throw std::runtime_error("a land outline is open");
            loop.push_back(it->second);
            at = it->second.to;
        } while (!(at == byStart.begin()->first));
        // Edges left over belong to another loop, around a hole or a separate piece. A single
        // polygon cannot describe either.
        if (loop.size() != byStart.size()) throw std::runtime_error("land has a hole or two pieces");

        auto sameSide = [](const BoundaryEdge& a, const BoundaryEdge& b) {
            return a.other == b.other && a.relative == b.relative;
        };
        // Looks for an edge whose other side differs from that of the edge before it. Starting the
        // loop there keeps a stretch from being split between the end and the beginning of the
        // list, which would add a false junction and make the borders of the two lands differ.
        std::size_t start = 0;
        while (start < loop.size() && sameSide(loop[start], loop[(start + loop.size() - 1) % loop.size()])) ++start;
        if (start == loop.size()) return ClosedOutline(loop);
        std::rotate(loop.begin(), loop.begin() + static_cast<long>(start), loop.end());

        std::vector<Vec> outline;
        for (std::size_t i = 0; i < loop.size();) {
            std::size_t j = i;
            while (j < loop.size() && sameSide(loop[j], loop[i])) ++j;
            std::vector<BoundaryEdge> stretch(loop.begin() + static_cast<long>(i), loop.begin() + static_cast<long>(j));
            // Each stretch adds its starting junction and its inner points but not its end,
            // because that is the start of the next stretch and would otherwise appear twice.
            outline.push_back(Exact(stretch.front().from));
            for (Vec p : StretchInner(stretch)) outline.push_back(p);
            i = j;
        }
        return outline;
    }

private:
    // Rounds the canonical vertex first and shifts afterwards, so lands meeting at a junction get
    // the same point up to an exact multiple of the world width.
    Vec Exact(VKey k) const { return Shifted(Quantize(t_.vertices[k.vertex]), k.shift); }
    Vec Raw(VKey k) const { return Shifted(t_.vertices[k.vertex], k.shift); }

    // Used when the whole outline faces one side, as with a lone island in the sea. There is no
    // junction to hold still, so the entire ring is smoothed. The last point is compared with the
    // first as well, because the ring closes there.
    std::vector<Vec> ClosedOutline(const std::vector<BoundaryEdge>& loop) const {
        std::vector<Vec> p;
        for (const BoundaryEdge& e : loop) p.push_back(Raw(e.from));
        p = ChaikinClosed(ChaikinClosed(p));
        std::vector<Vec> out;
        for (Vec q : p) {
            q = Quantize(q);
            if (out.empty() || !(q == out.back())) out.push_back(q);
        }
        if (out.size() > 1 && out.front() == out.back()) out.pop_back();
        return out;
    }

    // Inner points of a stretch in this land's placement; each stretch between two lands is
    // made once and handed reversed to the land on the other side.
    std::vector<Vec> StretchInner(const std::vector<BoundaryEdge>& stretch) {
        const BoundaryEdge& first = stretch.front();
        const BoundaryEdge& last = stretch.back();
        if (first.other >= 0) {
            // The other land walks this border backwards, so its first edge is our last edge
            // reversed. Building the key from that edge finds its entry if that land was traced
            // earlier. Only the difference in shifts goes into the key, as the two lands may use
            // different frames.
            const auto key = std::make_tuple(last.to.vertex, last.from.vertex, last.from.shift - last.to.shift);
            auto it = made_.find(key);
            if (it != made_.end()) {  // made from the other side: reverse and move into place
                std::vector<Vec> inner(it->second.rbegin(), it->second.rend());
                // Stored points are relative to the start of the maker's stretch, which is the end
                // of ours, so last.to.shift brings them into this land's frame.
                for (Vec& p : inner) p = Shifted(p, last.to.shift);
                return inner;
            }
        }
        // The raw line is laid out as if its first corner had shift 0, so the stored result does
        // not depend on which copy of the border this land touches. Coasts are not stored, since
        // no other land will ask for them.
        std::vector<Vec> raw{Shifted(t_.vertices[first.from.vertex], 0)};
        for (const BoundaryEdge& e : stretch) raw.push_back(Shifted(t_.vertices[e.to.vertex], e.to.shift - first.from.shift));
        std::vector<Vec> inner = SmoothStretch(raw, first.other < 0);
        if (first.other >= 0)
            made_[std::make_tuple(first.from.vertex, first.to.vertex, first.to.shift - first.from.shift)] = inner;
        for (Vec& p : inner) p = Shifted(p, first.from.shift);
        return inner;
    }

    const Tiles& t_;
    const std::vector<Land>& lands_;
    const std::vector<int>& owner_;
    // Inner points of a stretch relative to its first point's shift, keyed by its first edge.
    std::map<std::tuple<int, int, int>, std::vector<Vec>> made_;
};

// ---- checks and placement helpers --------------------------------------------------------------

std::vector<glm::vec2> ToGlm(const std::vector<Vec>& p) {
    std::vector<glm::vec2> out;
    for (Vec v : p) out.push_back({static_cast<float>(v.x), static_cast<float>(v.y)});
    return out;
}

double DistanceToSegment(Vec p, Vec a, Vec b) {
    const Vec ab = b - a;
    const double len2 = Dot(ab, ab);
    // Clamping limits the foot of the perpendicular to the segment. A segment of zero length is
    // treated as the point a.
    const double t = len2 > 0 ? std::clamp(Dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    return Length(p - (a + ab * t));
}

double DistanceToOutline(Vec p, const std::vector<Vec>& outline) {
    double best = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < outline.size(); ++i)
        best = std::min(best, DistanceToSegment(p, outline[i], outline[(i + 1) % outline.size()]));
    return best;
}

// The shortest gap between two outlines that do not cross always involves a vertex of one of them,
// so measuring vertices against edges in both directions is enough. Crossing is not detected here;
// BuildWorld rules it out with OutlinesCross first.
double OutlineGap(const std::vector<Vec>& a, const std::vector<Vec>& b, int shiftB) {
    double best = std::numeric_limits<double>::max();
    std::vector<Vec> moved;
    for (Vec p : b) moved.push_back(Shifted(p, shiftB));
    for (Vec p : a) best = std::min(best, DistanceToOutline(p, moved));
    for (Vec p : moved) best = std::min(best, DistanceToOutline(p, a));
    return best;
}

// Only a strict crossing counts: a zero orientation, from a shared end point or a touch, returns
// false. Neighbouring lands share whole runs of border points and would otherwise be reported
// every time.
bool ProperCross(Vec a, Vec b, Vec c, Vec d) {
    const double o1 = Cross(b - a, c - a), o2 = Cross(b - a, d - a);
    const double o3 = Cross(d - c, a - c), o4 = Cross(d - c, b - c);
    return ((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0));
}

bool OutlinesCross(const std::vector<Vec>& a, const std::vector<Vec>& b, int shiftB) {
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j)
            if (ProperCross(a[i], a[(i + 1) % a.size()], Shifted(b[j], shiftB), Shifted(b[(j + 1) % b.size()], shiftB)))
                return true;
    return false;
}

// The inside point farthest from the coast and borders, a little drawn to the middle.
void PlaceBadge(Land& land) {
    const auto poly = ToGlm(land.outline);
    const glm::vec2 c = PolygonCentroid(poly);
    Vec lo{1e9, 1e9}, hi{-1e9, -1e9};
    for (Vec p : land.outline) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    double bestScore = -1e9;
    // Scans a grid of 1/16 unit that starts on the 1/64 grid, so the badge position needs no
    // further rounding.
    for (double y = Quantize(lo.y); y <= hi.y; y += 4 * kQuantum)
        for (double x = Quantize(lo.x); x <= hi.x; x += 4 * kQuantum) {
            const Vec p{x, y};
            if (!PointInPolygon(poly, {static_cast<float>(x), static_cast<float>(y)})) continue;
            const double clearance = DistanceToOutline(p, land.outline);
            // Clearance beyond 1.2 earns nothing more, and each unit away from the centroid costs
            // 0.08. A spot with clearance 1.5 at distance 3 scores 0.96 and loses to one with 1.1
            // at distance 0.5, which scores 1.06.
            const double score = std::min(clearance, 1.2) - 0.08 * Length(p - Vec{c.x, c.y});
            if (score > bestScore) {
                bestScore = score;
                land.badge = p;
                land.clearance = clearance;
            }
        }
    // The spread follows the room around the badge within fixed limits: clearance 0.5 gives 0.225,
    // rounded to 14/64, while clearance 1 would give 0.45 and is held at 0.375.
    const double spread = Quantize(std::clamp(land.clearance * 0.45, 0.125, 0.375));
    land.march = {Vec{0.0, spread}, Vec{0.0, 0.0}, Vec{0.0, -spread}};
}

double Area(const std::vector<Vec>& p) { return PolygonSignedArea(ToGlm(p)); }

// A few houses and banners on the land, clear of its coast and borders, of each other and of the
// number badge with what stands above it (the capital mark and the capital choice's portrait).
void PlaceDecorations(Land& land, std::uint64_t seed) {
    const auto poly = ToGlm(land.outline);
    Rng rng(seed);
    std::vector<std::pair<double, Vec>> spots;
    Vec lo{1e9, 1e9}, hi{-1e9, -1e9};
    for (Vec p : land.outline) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    for (double y = Quantize(lo.y); y <= hi.y; y += 8 * kQuantum)
        for (double x = Quantize(lo.x); x <= hi.x; x += 8 * kQuantum) {
            const Vec p{x, y};
            // Drawn before the tests, so each grid point uses one number whether or not it is
            // accepted. Sorting by these numbers later visits the accepted spots in random order.
            const double order = rng.Uniform(0.0, 1.0);
            if (!PointInPolygon(poly, {static_cast<float>(x), static_cast<float>(y)})) continue;
            if (DistanceToOutline(p, land.outline) < 0.45) continue;
            const Vec d = p - land.badge;
            if (Length(d) < 1.0 || (std::abs(d.x) < 0.75 && d.y > -0.2 && d.y < 1.8)) continue;
            spots.push_back({order, p});
        }
    std::sort(spots.begin(), spots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The upper limit grows with area: 3 gives 1, 10 gives 2 and 20 is capped at 3. Fewer are
    // placed when no remaining spot is at least 1 unit from those already chosen.
    const int wanted = std::clamp(static_cast<int>(Area(land.outline) / 4.5), 1, 3);
    for (const auto& [order, p] : spots) {
        if (static_cast<int>(land.decorations.size()) >= wanted) break;
        bool clear = true;
        for (const auto& [q, kind] : land.decorations) clear = clear && Length(p - q) >= 1.0;
        if (clear) land.decorations.push_back({p, static_cast<int>(rng.Next() % 2)});
    }
}

// Names are handed out by land id. BuildWorld reads them with at(), which throws past the end, so
// the list has to cover its limit of 40 lands.
const std::vector<std::string>& LandNames() {
    static const std::vector<std::string> names = {
        "Varnholt", "Esker", "Myrren", "Tolvane", "Ardesh", "Quillon", "Brannoch", "Sevrin",
        "Halcyra", "Dunmere", "Ostryk", "Pellaro", "Caddon", "Virelle", "Thornmark", "Ulmaz",
        "Greyhallow", "Sarnath", "Kelvora", "Rimeholt", "Astrelle", "Dorvak", "Lunmoor", "Ebrica",
        "Fenwild", "Corrask", "Mirova", "Tessaly", "Norgard", "Belcaro", "Yssen", "Harrowin",
        "Zephrine", "Quarnel", "Wendmark", "Ilvaren", "Solbrek", "Marrowfen", "Tiranel", "Gallowmere",
        "Vossen", "Eldruin", "Carrowby", "Skarn",
    };
    return names;
}

// ---- the seats ------------------------------------------------------------------------------------

nlohmann::json Colour(double r, double g, double b, double a = 1.0) { return nlohmann::json::array({r, g, b, a}); }

// Seat 0 is the one not marked as computer. The argument order of the helper matters, as five
// colours of the same type follow each other.
nlohmann::json Seats() {
    using nlohmann::json;
    auto seat = [](int id, const char* name, bool computer, json color, json bordes, json bg, json arrow, json assets) {
        return json{{"id", id}, {"name", name}, {"computer", computer}, {"color", color}, {"colorBordes", bordes},
                    {"colorBgIcono", bg}, {"colorArrow", arrow}, {"colorAssets", assets}};
    };
    return json::array({
        seat(0, "Player", false, Colour(0.2, 0.52, 0.96), Colour(0.08, 0.27, 0.68), Colour(0.58, 0.77, 1.0),
             Colour(0.25, 0.6, 1.0), Colour(0.3, 0.55, 0.94)),
        seat(1, "Rojo", true, Colour(0.9, 0.22, 0.2), Colour(0.6, 0.08, 0.08), Colour(1.0, 0.64, 0.6),
             Colour(0.96, 0.3, 0.25), Colour(0.84, 0.26, 0.22)),
        seat(2, "Verde", true, Colour(0.24, 0.72, 0.3), Colour(0.08, 0.44, 0.14), Colour(0.64, 0.9, 0.64),
             Colour(0.3, 0.8, 0.35), Colour(0.26, 0.64, 0.3)),
        seat(3, "Amarillo", true, Colour(0.96, 0.74, 0.16), Colour(0.68, 0.45, 0.04), Colour(1.0, 0.88, 0.56),
             Colour(1.0, 0.8, 0.26), Colour(0.9, 0.68, 0.18)),
    });
}

nlohmann::json Point(Vec p) { return nlohmann::json::array({p.x, p.y}); }

// ---- the whole world -----------------------------------------------------------------------------

struct World {
    std::vector<Land> lands;
    // Holds both directions: if (a, b, r) is present, so is (b, a, -r). Land borders get this
    // because each side is traced, and sea routes are inserted twice. ToJson relies on it for
    // links that work both ways.
    std::set<std::tuple<int, int, int>> adjacency;  // (land, other land, relative placement)
    std::set<std::tuple<int, int, int>> seaRoutes;
    std::vector<int> capitals;
    int tutorialPlayer = -1, tutorialEnemy = -1;
};

// Breadth-first search that counts steps between lands and ignores the placement. Sea routes count
// as one step, so they must be in adjacency first; otherwise lands on other landmasses would stay
// at -1.
std::vector<int> HopDistances(const World& w, int from) {
    std::vector<int> dist(w.lands.size(), -1);
    std::queue<int> queue;
    queue.push(from);
    dist[from] = 0;
    while (!queue.empty()) {
        const int l = queue.front();
        queue.pop();
        for (auto [a, b, r] : w.adjacency)
            if (a == l && dist[b] < 0) {
                dist[b] = dist[l] + 1;
                queue.push(b);
            }
    }
    return dist;
}

// Builds everything in a fixed order, since each stage reads what the previous ones stored. Tiles,
// noise, decorations and troops use separate generators derived from the seed, so changing the
// draws in one leaves the others alone. An unusable world is reported by an exception.
World BuildWorld(std::uint64_t seed) {
    Rng rng(seed);
    const Tiles tiles = BuildTiles(rng);
    const PeriodicNoise noise(seed * 31 + 7);
    const int tileCount = static_cast<int>(tiles.sites.size());
    std::vector<char> landTile(tileCount, 0);
    for (int i = 0; i < tileCount; ++i) {
        const Vec p = tiles.sites[i];
        landTile[i] = p.y > 1.2 && p.y < kWorldHeight - 1.2 && LandValue(p, noise) > 0.0;
    }
    std::vector<Landmass> masses = FindLandmasses(tiles, landTile);

    // How many lands each landmass gets.
    int total = 0;
    for (const Landmass& m : masses) total += static_cast<int>(m.tiles.size());
    // Average tiles per land. With 900 land tiles this is 25, so a landmass of 60 tiles gets 2
    // lands, and one of 10 would round to 0 but is raised to 1.
    const double perLand = static_cast<double>(total) / kTargetLands;

    // Landmasses west to east by their middle (seam continent first).
    auto massCentre = [&](const Landmass& m) {
        Vec c{};
        for (int tile : m.tiles) c = c + TilePosition(tiles, tile, m.shift.at(tile)) * (1.0 / m.tiles.size());
        return c;
    };
    std::vector<int> massOrder(masses.size());
    std::iota(massOrder.begin(), massOrder.end(), 0);
    std::sort(massOrder.begin(), massOrder.end(), [&](int a, int b) {
        // The unwrapped centre can lie outside the world, so it is brought into 0 to 40 first; the
        // second fmod handles negative values. This order decides the land ids.
        auto key = [&](int m) {
            return std::fmod(std::fmod(massCentre(masses[m]).x, kWorldWidth) + kWorldWidth, kWorldWidth);
        };
        return key(a) < key(b);
    });

    World w;
    std::vector<int> owner(tileCount, -1);
    for (int mi : massOrder) {
        const Landmass& mass = masses[mi];
        const int count = std::max(1, static_cast<int>(std::lround(mass.tiles.size() / perLand)));
        const std::vector<int> cut = CutLandmass(tiles, mass, count);
        std::vector<Land> pieces(count);
        for (std::size_t i = 0; i < mass.tiles.size(); ++i) pieces[cut[i]].tiles.push_back(mass.tiles[i]);
        for (Land& piece : pieces) {
            piece.mass = mi;
            Vec c{};
            for (int tile : piece.tiles) c = c + TilePosition(tiles, tile, mass.shift.at(tile)) * (1.0 / piece.tiles.size());
            // Moves each land by whole widths until its centre lies in [0, 40). A centre at -1.5
            // has floor -1, so the placement is 1 and the land goes to 38.5. Lands of one landmass
            // can therefore get different placements, which is where non-zero relative placements
            // come from.
            const int placement = -static_cast<int>(std::floor(c.x / kWorldWidth));
            piece.tileCentre = Shifted(c, placement);
            for (int tile : piece.tiles) piece.shift[tile] = mass.shift.at(tile) + placement;
        }
        // North to south, then west to east, within a landmass.
        std::sort(pieces.begin(), pieces.end(), [](const Land& a, const Land& b) {
            const int bandA = static_cast<int>(std::floor(a.tileCentre.y / 3.0));
            const int bandB = static_cast<int>(std::floor(b.tileCentre.y / 3.0));
            if (bandA != bandB) return bandA > bandB;
            return a.tileCentre.x < b.tileCentre.x;
        });
        for (Land& piece : pieces) {
            // The size before push_back is the id the land is about to get. It has to be recorded
            // first, because piece is moved from on the next line.
            for (int tile : piece.tiles) owner[tile] = static_cast<int>(w.lands.size());
            w.lands.push_back(std::move(piece));
        }
    }
    if (w.lands.size() < 30 || w.lands.size() > 40) throw std::runtime_error("land count out of 30..40");

    OutlineBuilder outlines(tiles, w.lands, owner);
    for (int L = 0; L < static_cast<int>(w.lands.size()); ++L) {
        std::set<std::pair<int, int>> neighbours;
        w.lands[L].outline = outlines.Trace(L, neighbours);
        for (auto [other, rel] : neighbours) w.adjacency.insert({L, other, rel});
    }
    const int n = static_cast<int>(w.lands.size());
    for (int L = 0; L < n; ++L) {
        Land& land = w.lands[L];
        const auto poly = ToGlm(land.outline);
        // A positive area means counter-clockwise. This check comes before the placements, which
        // depend on a usable polygon, and catches outlines that smoothing or rounding has folded
        // over themselves.
        if (land.outline.size() < 3 || Area(land.outline) <= 0 || !PolygonIsSimple(poly))
            throw std::runtime_error("land outline " + std::to_string(L) + " is not simple and counter-clockwise");
        PlaceBadge(land);
        PlaceDecorations(land, seed * 131 + static_cast<std::uint64_t>(L));
    }
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            for (int s = -1; s <= 1; ++s)
                if (OutlinesCross(w.lands[a].outline, w.lands[b].outline, s))
                    throw std::runtime_error("outlines of lands " + std::to_string(a) + " and " + std::to_string(b) + " cross");

    // Sea routes: join the landmasses along their shortest gaps (a spanning tree), plus every
    // other narrow strait.
    struct Gap {
        double distance;
        int a, b, rel;
    };
    std::map<std::pair<int, int>, Gap> bestGap;
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b) {
            const int ma = w.lands[a].mass, mb = w.lands[b].mass;
            // Takes each pair of landmasses once, with land a on the lower-numbered one. For each
            // pair the closest two lands are kept along with the shift of b at which they are
            // closest.
            if (ma >= mb) continue;
            for (int s = -1; s <= 1; ++s) {
                const double d = OutlineGap(w.lands[a].outline, w.lands[b].outline, s);
                auto it = bestGap.find({ma, mb});
                if (it == bestGap.end() || d < it->second.distance) bestGap[{ma, mb}] = {d, a, b, s};
            }
        }
    std::vector<Gap> gaps;
    for (auto& [key, gap] : bestGap) gaps.push_back(gap);
    std::sort(gaps.begin(), gaps.end(), [](const Gap& x, const Gap& y) { return x.distance < y.distance; });
    std::vector<int> group(masses.size());
    std::iota(group.begin(), group.end(), 0);
    auto find = [&group](int x) {
        while (group[x] != x) x = group[x] = group[group[x]];
        return x;
    };
    // Taking gaps from shortest to longest and joining groups that are still separate gives a
    // minimum spanning tree, so all landmasses become reachable. A gap under 2 units is added even
    // if its ends are already connected.
    for (const Gap& g : gaps) {
        const int ga = find(w.lands[g.a].mass), gb = find(w.lands[g.b].mass);
        if (ga != gb || g.distance < 2.0) {
            group[ga] = gb;
            w.adjacency.insert({g.a, g.b, g.rel});
            w.adjacency.insert({g.b, g.a, -g.rel});
            // Stored with the lower land first so that a route has one form. Swapping the ends
            // reverses the point of view, so the placement changes sign.
            w.seaRoutes.insert({std::min(g.a, g.b), std::max(g.a, g.b), g.a < g.b ? g.rel : -g.rel});
        }
    }

    // Capital candidates: spread over the map by hops, big enough to hold a capital badge.
    std::vector<double> area(n);
    for (int L = 0; L < n; ++L) area[L] = Area(w.lands[L].outline);
    std::vector<double> sortedArea = area;
    std::sort(sortedArea.begin(), sortedArea.end());
    // For an even number of lands this is the upper of the two middle values. It serves as the
    // yardstick for both capital size and starting troops.
    const double median = sortedArea[n / 2];
    int first = 0;
    for (int L = 0; L < n; ++L)
        if (area[L] > area[first]) first = L;
    std::vector<int> nearestHop(n, 1 << 20);
    int pick = first;
    // Picks the land with the most hops to its nearest capital so far, the larger one on a tie,
    // starting from the largest land. Lands under 80% of the median area are passed over, and a
    // hop count of 0 marks those already chosen.
    while (static_cast<int>(w.capitals.size()) < kCapitalCount) {
        w.capitals.push_back(pick);
        const std::vector<int> hops = HopDistances(w, pick);
        for (int L = 0; L < n; ++L) nearestHop[L] = std::min(nearestHop[L], hops[L]);
        pick = -1;
        for (int L = 0; L < n; ++L) {
            if (area[L] < median * 0.8 || nearestHop[L] == 0) continue;
            if (pick < 0 || nearestHop[L] > nearestHop[pick] ||
                (nearestHop[L] == nearestHop[pick] && area[L] > area[pick]))
                pick = L;
        }
        if (pick < 0) throw std::runtime_error("not enough capital candidates");
    }
    std::sort(w.capitals.begin(), w.capitals.end());
    // Tutorial: the two closest candidates, the player on the bigger landmass side.
    int bestHops = 1 << 20;
    for (int a : w.capitals) {
        const std::vector<int> hops = HopDistances(w, a);
        // The strict comparison keeps the first of several equally close pairs, and since the list
        // is sorted the result is repeatable. The lower id becomes the player's land.
        for (int b : w.capitals)
            if (b != a && hops[b] < bestHops) {
                bestHops = hops[b];
                w.tutorialPlayer = std::min(a, b);
                w.tutorialEnemy = std::max(a, b);
            }
    }

    // Starting troops: candidates hold a capital's 10, the rest a few by size.
    Rng troopRng(seed ^ 0xA5A5A5A5ull);
    for (int L = 0; L < n; ++L) {
        Land& land = w.lands[L];
        land.name = LandNames().at(static_cast<std::size_t>(L));
        const bool capital = std::find(w.capitals.begin(), w.capitals.end(), L) != w.capitals.end();
        const int bySize = static_cast<int>(std::lround(3.0 * area[L] / median));
        // Drawn for capitals too, although they do not use it, so that the choice of capitals does
        // not shift the numbers of the lands after them. A land of median area has bySize 3; one
        // half as large again has 5.
        const int jitter = static_cast<int>(troopRng.Uniform(-1.0, 1.999));
        land.troops = capital ? 10 : std::clamp(bySize + jitter, 1, 6);
    }
    return w;
}

nlohmann::json ToJson(const World& w) {
    using nlohmann::json;
    const int n = static_cast<int>(w.lands.size());
    json lands = json::array();
    for (int L = 0; L < n; ++L) {
        const Land& land = w.lands[L];
        json outline = json::array();
        for (Vec p : land.outline) outline.push_back(Point(p));
        json march = json::array();
        for (Vec p : land.march) march.push_back(Point(p));
        json decorations = json::array();
        for (const auto& [p, kind] : land.decorations) decorations.push_back(json::array({p.x, p.y, kind}));
        lands.push_back(json{{"id", L}, {"name", land.name}, {"owner", land.owner}, {"troops", land.troops},
                             {"badge", Point(Quantize(land.badge))}, {"marchPoints", march},
                             {"decorations", decorations}, {"polygon", outline}});
    }

    // Views: main views first (view id = land id), then the copies by land, left before right.
    struct ViewDef {
        int land, shift;
    };
    std::vector<ViewDef> views;
    for (int L = 0; L < n; ++L) views.push_back({L, 0});
    // A set removes requests made for two reasons and sorts by land and then shift, so -1 comes
    // before 1. Since view ids are positions in the list, this order also fixes the ids of the
    // copies.
    std::set<std::pair<int, int>> copies;
    // If land b touches a only when moved by rel widths, a copy of b must exist there for a's main
    // view to have that neighbour drawn beside it.
    for (auto [a, b, rel] : w.adjacency)
        if (rel != 0) copies.insert({b, rel});
    for (int L = 0; L < n; ++L) {
        double lo = 1e9, hi = -1e9;
        for (Vec p : w.lands[L].outline) {
            lo = std::min(lo, p.x);
            hi = std::max(hi, p.x);
        }
        // A land near the left edge is repeated beyond the right edge with shift 1, and one near
        // the right edge beyond the left with shift -1. A land wide enough to come near both gets
        // two copies.
        if (lo < kSeamMargin) copies.insert({L, 1});
        if (hi > kWorldWidth - kSeamMargin) copies.insert({L, -1});
    }
    for (auto [L, shift] : copies) views.push_back({L, shift});

    json viewList = json::array();
    for (std::size_t v = 0; v < views.size(); ++v) {
        const Vec from = Shifted(w.lands[views[v].land].badge, views[v].shift);
        std::vector<std::pair<double, int>> links;
        // Two views are linked when the difference of their shifts equals a stored placement. With
        // placement 1 from a to b, main a links to b's copy at 1, and a's copy at -1 links to main
        // b.
        for (std::size_t u = 0; u < views.size(); ++u) {
            // Every pair of views drawn side by side is linked, two copies included, so that each
            // neighbour drawn beside a land can be given an order.
            if (!w.adjacency.count({views[v].land, views[u].land, views[u].shift - views[v].shift})) continue;
            const Vec d = Shifted(w.lands[views[u].land].badge, views[u].shift) - from;
            // atan2 gives -pi to pi, and negative angles are moved up by a full turn. The links
            // are thus listed counter-clockwise from east: a neighbour straight below, at -pi/2,
            // sorts as 3pi/2 and not first.
            double angle = std::atan2(d.y, d.x);
            if (angle < 0) angle += 2 * 3.14159265358979323846;
            links.push_back({angle, static_cast<int>(u)});
        }
        std::sort(links.begin(), links.end());
        json linkIds = json::array();
        for (auto [angle, id] : links) linkIds.push_back(id);
        viewList.push_back(json{{"id", v}, {"land", views[v].land}, {"copy", views[v].shift != 0},
                                {"offset", Point({views[v].shift * kWorldWidth, 0.0})}, {"links", linkIds}});
    }

    return json{{"format", "ostrane-map"}, {"version", 1}, {"name", "World"},
                {"worldWidth", kWorldWidth}, {"worldHeight", kWorldHeight},
                {"neutralColor", Colour(0.86, 0.82, 0.7)}, {"capitalColor", Colour(1.0, 0.82, 0.1)},
                {"seats", Seats()}, {"lands", lands}, {"capitalCandidates", w.capitals},
                {"tutorial", json{{"playerLand", w.tutorialPlayer}, {"enemyLand", w.tutorialEnemy}}},
                {"views", viewList}};
}

// Compact JSON with one land or view per line, easy to diff.
std::string Format(const nlohmann::json& root) {
    std::string out = "{\n";
    bool firstKey = true;
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (!firstKey) out += ",\n";
        firstKey = false;
        out += "  " + nlohmann::json(it.key()).dump() + ": ";
        if (it->is_array() && !it->empty() && it->front().is_object()) {
            out += "[\n";
            for (std::size_t i = 0; i < it->size(); ++i)
                out += "    " + (*it)[i].dump() + (i + 1 < it->size() ? ",\n" : "\n");
            out += "  ]";
        } else {
            out += it->dump();
        }
    }
    return out + "\n}\n";
}

void PrintSummary(const World& w, const MapData& map) {
    // Each land has one main view, so the views beyond the number of lands are the copies. Most
    // figures come from the loaded map, while clearance, sea routes and outline points are taken
    // from the World that was built.
    std::printf("%zu lands, %zu views (%zu copies), %zu sea routes, capitals:", map.lands.size(), map.views.size(),
                map.views.size() - map.lands.size(), w.seaRoutes.size());
    for (int c : map.capitalCandidates) std::printf(" %d", c);
    std::printf("; tutorial %d vs %d\n", map.tutorialPlayerLand, map.tutorialEnemyLand);
    double minClearance = 1e9;
    std::size_t points = 0;
    for (const Land& l : w.lands) {
        minClearance = std::min(minClearance, l.clearance);
        points += l.outline.size();
    }
    std::printf("outline points %zu, smallest badge clearance %.2f\n", points, minClearance);
    for (const MapLand& land : map.lands) {
        std::printf("  %2d %-11s area %5.1f troops %2d%s%s views", land.id, land.name.c_str(),
                    PolygonSignedArea(land.polygon), land.initialTroops, land.isCapitalCandidate ? " capital" : "",
                    land.tutorialRole != TutorialRole::None ? " tutorial" : "");
        for (int v : land.views) std::printf(" %d", v);
        std::printf(" neighbours");
        for (int nb : map.NeighbourLands(land.id)) std::printf(" %d", nb);
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Generates the shipped battle map"};
    std::string output = std::string(OSTRANE_SOURCE_ASSETS) + "/maps/world.json";
    std::uint64_t seed = 20240611;
    bool quiet = false;
    app.add_option("-o,--output", output, "where to write the map");
    app.add_option("-s,--seed", seed, "first seed to try");
    app.add_flag("-q,--quiet", quiet, "no summary");
    std::string dataDirOption;
    app.add_option("--data-dir", dataDirOption, "Folder for preferences (default: a fresh temporary folder)");
    // This macro returns from main by itself for --help or a wrong option, so nothing below runs
    // in those cases.
    CLI11_PARSE(app, argc, argv);
    const eng::ScopedDataDir dataDir(dataDirOption);

    // Some seeds cut a land badly (a pinch or a hole); try the next until one is sound.
    for (std::uint64_t attempt = 0; attempt < 50; ++attempt) {
        World world;
        try {
            world = BuildWorld(seed + attempt);
        } catch (const std::exception& e) {
            // A rejected seed is reported and skipped. Attempts run through consecutive seeds, so
            // the same first seed leads to the same map, and the seed that worked is printed at
            // the end.
            std::fprintf(stderr, "seed %llu: %s\n", static_cast<unsigned long long>(seed + attempt), e.what());
            continue;
        }
        const std::string text = Format(ToJson(world));
        std::string error;
        // The loader gets the very text that will be written, so formatting is checked along with
        // the content. A map it refuses counts as a failed seed.
        const std::optional<MapData> map = LoadMap(text, &error);
        if (!map) {
            std::fprintf(stderr, "seed %llu: %s\n", static_cast<unsigned long long>(seed + attempt), error.c_str());
            continue;
        }
        // Opened only after the map has passed, since truncating earlier would destroy the
        // existing file when no seed works. Binary mode keeps line ends the same on each platform.
        // A write error ends the run, because another seed would not cure it.
        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", output.c_str());
            return 1;
        }
        std::printf("seed %llu -> %s\n", static_cast<unsigned long long>(seed + attempt), output.c_str());
        if (!quiet) PrintSummary(world, *map);
        return 0;
    }
    std::fprintf(stderr, "no sound map found\n");
    return 1;
}
