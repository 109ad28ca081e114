#pragma once
// Small fixture maps built through the same map structs as the shipped map, and a headless
// match scene on them.
#include "engine/Log.h"
#include "engine/headless/HeadlessRunner.h"
#include "match/ai/Ctrl_IAOstrane.h"
#include "match/map/Ctrl_Map.h"
#include "match/map/Ctrl_MapLand.h"
#include "match/rules/Ctrl_GamePlayLoop.h"
#include "match/rules/LandOstrane.h"
#include "match/rules/MatchPrefs.h"
#include "match/ui/Ctrl_UIGame.h"
#include "match/map/Ctrl_PoolSoldados.h"
#include "scenes/MatchScene.h"

#include <memory>
#include <utility>
#include <vector>

struct FixtureLand {
    int owner;
    int troops;
};

// Lands on a line 0-1-2-..., plus extra links; every land drawn once unless `copies` names
// lands that get a copy view linked to the given view of another land.
inline std::shared_ptr<MapData> MakeFixtureMap(const std::vector<FixtureLand>& lands,
                                               const std::vector<std::pair<int, int>>& links, int seats,
                                               const std::vector<int>& candidates) {
    auto map = std::make_shared<MapData>();
    map->name = "fixture";
    for (int s = 0; s < seats; ++s) {
        MapSeat seat;
        seat.id = s;
        seat.name = "Seat" + std::to_string(s);
        seat.isComputer = s != 0;
        map->seats.push_back(seat);
    }
    for (std::size_t i = 0; i < lands.size(); ++i) {
        MapLand l;
        l.id = static_cast<int>(i);
        l.name = "L" + std::to_string(i);
        const float x = static_cast<float>(i) * 4.0f;
        l.polygon = {{x, 0}, {x + 4, 0}, {x + 4, 4}, {x, 4}};
        l.badge = {x + 2, 2};
        l.marchPoints = {{0, -0.3f}, {0, 0}, {0, 0.3f}};
        l.initialOwner = lands[i].owner;
        l.initialTroops = lands[i].troops;
        l.views = {static_cast<int>(i)};
        map->lands.push_back(l);
        MapView v;
        v.id = static_cast<int>(i);
        v.land = static_cast<int>(i);
        map->views.push_back(v);
    }
    for (auto [a, b] : links) {
        map->views[static_cast<std::size_t>(a)].links.push_back(b);
        map->views[static_cast<std::size_t>(b)].links.push_back(a);
    }
    map->capitalCandidates = candidates;
    for (int c : candidates) map->lands[static_cast<std::size_t>(c)].isCapitalCandidate = true;
    return map;
}

// Adds a copy view of `land` linked both ways with view `otherView`; returns the copy's id.
inline int AddCopyView(MapData& map, int land, int otherView) {
    MapView v;
    v.id = static_cast<int>(map.views.size());
    v.land = land;
    v.isCopy = true;
    v.offset = {40.0f, 0.0f};
    v.links = {otherView};
    map.views.push_back(v);
    map.views[static_cast<std::size_t>(otherView)].links.push_back(v.id);
    map.lands[static_cast<std::size_t>(land)].views.push_back(v.id);
    return v.id;
}

// A headless match scene on a map; the seats are fresh records owned by the fixture.
class MatchFixture {
public:
    // `tutorial`: the match starts as the tutorial, as the menu asks for it.
    explicit MatchFixture(std::shared_ptr<const MapData> map, unsigned seed = 7, bool tutorial = false)
        : runner_(1280, 720, 60, seed), map_(std::move(map)) {
        eng::Log().set_level(spdlog::level::warn);
        MatchPrefs::Install(&prefs);
        for (const MapSeat& s : map_->seats) {
            auto p = std::make_unique<Player>();
            p->playerId = s.id;
            p->isIA = s.isComputer;
            p->sName = s.name;
            seats_.push_back(std::move(p));
        }
        MatchSceneOptions options;
        options.map = map_;
        for (auto& p : seats_) options.seats.push_back(p.get());
        options.tutorial = tutorial;
        runner_.BuildScene([&] { BuildMatchScene(options); }, kMatchSceneName);
        runner_.Step();   // every land has started
    }
    ~MatchFixture() { MatchPrefs::Install(nullptr); }

    Ctrl_GamePlayLoop& loop() { return *Ctrl_GamePlayLoop::Instance; }
    LandOstrane* land(int i) { return loop().allLands[static_cast<std::size_t>(i)]; }
    Ctrl_MapLand* view(int i) { return land(i)->mainView(); }
    Player* seat(int i) { return seats_[static_cast<std::size_t>(i)].get(); }
    eng::HeadlessRunner& runner() { return runner_; }
    // Taps the info banner away, as a player would, and lets its exit end.
    bool DismissBanner() {
        Ctrl_UIGame* hud = Ctrl_UIGame::Instance;
        return runner_.RunUntil([hud] {
            if (hud->InfoBannerShown() && hud->TouchZoneOn()) hud->EscondeInfoPlayer();
            return !hud->InfoBannerShown();
        }, 120);
    }

    MemoryMatchPrefs prefs;

private:
    eng::HeadlessRunner runner_;
    std::shared_ptr<const MapData> map_;
    std::vector<std::unique_ptr<Player>> seats_;
};
