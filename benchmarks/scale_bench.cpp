// How the match's costs grow with the map: generated maps of 37, 200 and 1,000 lands (a grid of
// square lands, four neighbours each, the shipped map's seats), played by the scripted human.
//   ComputerSeatTurn/N: one computer seat's recruit placement and order generation in mid-game.
//   BattleStep/N: one frame of the match while the orders resolve (marching figures, combats).
#include "BenchSupport.h"
#include "match/ai/Ctrl_IAOstrane.h"
#include "match/rules/Ctrl_GamePlayLoop.h"
#include "match/rules/LandOstrane.h"
#include "match/rules/MapData.h"
#include "scenes/MatchScene.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <memory>

namespace {

using nlohmann::json;

json Colour(const MapColor& c) { return json::array({c.r, c.g, c.b, c.a}); }

// A grid of `lands` square lands, row by row; a land borders the ones beside it and above and
// below it. Capital candidates are spread over the grid, two per seat.
std::shared_ptr<const MapData> GridMap(int lands) {
    const std::shared_ptr<const MapData> shipped = ShippedMap();
    // The grid is as near square as whole numbers allow, with the last row left short. 37 lands
    // give ceil(6.08) = 7 columns and (37 + 6) / 7 = 6 rows, so the last row holds just lands 35
    // and 36, and worldHeight is 2 * 6 = 12.
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(lands))));
    const float cell = 2.0f;
    json root = {{"format", "ostrane-map"}, {"version", 1}, {"name", "Grid"}, {"worldWidth", 0},
                 {"worldHeight", cell * static_cast<float>((lands + columns - 1) / columns)},
                 {"neutralColor", Colour(shipped->neutralColor)}, {"capitalColor", Colour(shipped->capitalColor)}};
    json seats = json::array();
    for (const MapSeat& s : shipped->seats)
        seats.push_back({{"id", s.id}, {"name", s.name}, {"computer", s.isComputer}, {"color", Colour(s.color)},
                         {"colorBordes", Colour(s.colorBordes)}, {"colorBgIcono", Colour(s.colorBgIcono)},
                         {"colorArrow", Colour(s.colorArrow)}, {"colorAssets", Colour(s.colorAssets)}});
    root["seats"] = seats;
    json landList = json::array(), views = json::array();
    // Inverse of id = y * columns + x, the numbering that the links below rely on. With 7 columns,
    // land 36 sits at column 1, row 5.
    auto at = [&](int id) { return std::pair{id % columns, id / columns}; };
    for (int id = 0; id < lands; ++id) {
        const auto [x, y] = at(id);
        const float x0 = cell * static_cast<float>(x), y0 = cell * static_cast<float>(y);
        json polygon = json::array({json::array({x0, y0}), json::array({x0 + cell, y0}), json::array({x0 + cell, y0 + cell}),
                                    json::array({x0, y0 + cell})});
        landList.push_back({{"id", id}, {"name", "Land " + std::to_string(id)}, {"owner", -1}, {"troops", 3},
                            {"polygon", polygon}, {"badge", json::array({x0 + cell / 2, y0 + cell / 2})},
                            {"marchPoints", json::array({json::array({0.2, 0}), json::array({0, 0.2}), json::array({0, -0.2})})}});
        json links = json::array();
        for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
            const int nx = x + dx, ny = y + dy, other = ny * columns + nx;
            // The column test stops a link from wrapping to the next row: with 7 columns, land 6
            // has no right neighbour although id 7 exists. The test against `lands` cuts off the
            // bottom edge and the gap in a short last row: of 37 lands, land 30 would have 37
            // below it, which is dropped. Links come out two-way, since the four steps are pairs
            // of opposites.
            if (nx >= 0 && nx < columns && ny >= 0 && other < lands && other != id) links.push_back(other);
        }
        views.push_back({{"id", id}, {"land", id}, {"copy", false}, {"offset", json::array({0, 0})}, {"links", links}});
    }
    root["lands"] = landList;
    root["views"] = views;
    json candidates = json::array();
    const int wanted = static_cast<int>(shipped->seats.size()) * 2;
    // Cuts the ids into `wanted` equal stretches and takes about the middle of each. With 12
    // candidates on 37 lands, k = 0 gives 0 + 1 = 1, k = 1 gives 3 + 1 = 4 and k = 11 gives 33 + 1
    // = 34. The ids differ from one another as long as there are at least as many lands as
    // candidates.
    for (int k = 0; k < wanted; ++k) candidates.push_back((k * lands) / wanted + (lands / wanted) / 2);
    root["capitalCandidates"] = candidates;
    root["tutorial"] = {{"playerLand", candidates[0]}, {"enemyLand", candidates[1]}};
    std::string error;
    // The map is written out as text and read back, so it has to satisfy the loader's own checks.
    // A refusal comes back as null and the error text is dropped.
    auto map = LoadMap(root.dump(), &error);
    if (!map) return nullptr;
    return std::make_shared<const MapData>(std::move(*map));
}

std::shared_ptr<const MapData> CachedGridMap(int lands) {
    // The benchmark library may call a benchmark function several times while it settles on an
    // iteration count, so a map is generated once per size and kept until the process ends. A null
    // result is not remembered: the next call tries again.
    static std::map<int, std::shared_ptr<const MapData>> maps;
    auto& map = maps[lands];
    if (!map) map = GridMap(lands);
    return map;
}

void ComputerSeatTurn(benchmark::State& state) {
    bench::MidGame game(CachedGridMap(static_cast<int>(state.range(0))), 3, 200000);
    if (!game.ok) {
        state.SkipWithError("the match did not reach mid-game");
        return;
    }
    // The timed loop runs inside this call, so building the mid-game match above stays out of the
    // figures. When it returns false the counters are left unset.
    if (!bench::TimeComputerSeatTurn(state)) return;
    state.counters["lands"] = static_cast<double>(Ctrl_GamePlayLoop::Instance->allLands.size());
    state.counters["seat_lands"] = static_cast<double>(Ctrl_IAOstrane::Singleton->allyLands.size());
}
BENCHMARK(ComputerSeatTurn)->Arg(37)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BattleStep(benchmark::State& state) {
    const auto map = CachedGridMap(static_cast<int>(state.range(0)));
    // Held by pointer because a match can end while the loop below is still running and must then
    // be replaced.
    auto game = std::make_unique<bench::MidGame>(map, 3, 200000);
    if (!game->ok) {
        state.SkipWithError("the match did not reach mid-game");
        return;
    }
    // Tests the instance first, so having no live game loop counts as "not in battle".
    auto inBattle = [] { return Ctrl_GamePlayLoop::Instance && Ctrl_GamePlayLoop::Instance->turnPhase == TurnPhases::Combat; };
    for (auto _ : state) {
        if (!inBattle()) {
            // Playing on to the next battle, or building a new match, is not part of a battle
            // frame, so the clock stands still until the match is back in the combat phase.
            state.PauseTiming();
            if (!game->runner.RunUntil(inBattle, 20000)) {   // the match ended: a fresh one
                // The old match is destroyed before the new one is built. Assigning directly would
                // construct the second while the first still lived, and both would share the
                // global Ctrl_GamePlayLoop::Instance.
                game.reset();
                game = std::make_unique<bench::MidGame>(map, 3, 200000);
                if (!game->ok || !game->runner.RunUntil(inBattle, 20000)) {
                    state.SkipWithError("no battle in a fresh match");
                    return;
                }
            }
            state.ResumeTiming();
        }
        // The one timed step of an iteration. It may itself end the combat phase, which the test
        // at the top of the next iteration picks up.
        game->runner.Step();
    }
    state.counters["lands"] = static_cast<double>(map->lands.size());
}
BENCHMARK(BattleStep)->Arg(37)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunInTemporaryDataFolder(argc, argv, "scale-bench"); }
