// Frame cost of the battle map as the match draws it, against plain geometry of the same frame:
// the shipped map at 1280x720 on the software renderer, every land owned (borders between lands
// of one seat shown, every decoration in its owner's colour), an order arrow from every land,
// 60 unit figures standing on the map, the whole map in view. "MapFrame" gathers the scene's
// draw list, projects, sorts, batches and draws it; "PlainGeometry" only sends the finished
// triangles of that same frame, batch by batch, on the same renderer.
#include "BenchSupport.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/headless/FrameCapture.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/render/Offscreen.h"
#include "engine/scene/SceneCamera.h"
#include "match/map/Ctrl_Map.h"
#include "match/map/Ctrl_MapLand.h"
#include "match/map/Ctrl_PoolSoldados.h"
#include "match/rules/Ctrl_GamePlayLoop.h"
#include "match/rules/LandOstrane.h"
#include "match/rules/MatchPrefs.h"
#include "scenes/MatchScene.h"

#include <benchmark/benchmark.h>

namespace {

struct BusyMap {
    MemoryMatchPrefs prefs;
    eng::HeadlessRunner runner{1280, 720, 60, 3};
    int arrows = 0, figures = 0;

    BusyMap() {
        eng::Log().set_level(spdlog::level::err);
        MatchPrefs::Install(&prefs);
        runner.BuildScene([] { BuildMatchScene({}); }, kMatchSceneName);
        runner.Step(2);
        Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
        Ctrl_Map* map = Ctrl_Map::Instance;
        // Runs of six lands per seat, so that many neighbours share an owner.
        for (std::size_t i = 0; i < loop->allLands.size(); ++i)
            loop->allLands[i]->SetTeam(static_cast<int>((i / 6) % loop->currentPlayers.size()));
        for (Ctrl_MapLand* view : map->lLands)
            if (!view->IS_CLONE && !view->lConexiones.empty()) {
                map->CrearMoveTropas(view, view->lConexiones.front().land, 5 + arrows % 120);
                ++arrows;
            }
        for (int i = 0; i < 60; ++i) {
            Ctrl_MapLand* view = map->lLands[static_cast<std::size_t>(i) % map->lLands.size()];
            const auto type = static_cast<Ctrl_PoolSoldados::eTipo>(i % 3);
            if (eng::GameObject* figure = Ctrl_PoolSoldados::Instance->ObtSoldadoTipo(type, &view->transform())) {
                figure->transform.SetPosition(view->transform().position() +
                                              glm::vec3(0.3f * static_cast<float>(i % 5) - 0.6f, -0.4f, 0.0f));
                ++figures;
            }
        }
        // The whole map in view.
        const glm::vec3 at = map->camera->transform().position();
        map->camera->transform().SetPosition({at.x, at.y, map->minZ});
        runner.Step();
        runner.CaptureFrame();
    }
    ~BusyMap() { MatchPrefs::Install(nullptr); }
};

BusyMap& TheMap() {
    static BusyMap scene;
    return scene;
}

void MapFrame(benchmark::State& state) {
    BusyMap& scene = TheMap();
    eng::FrameCapture* capture = scene.runner.capture();
    for (auto _ : state) capture->Draw();
    const eng::DrawListSubmitter& submitted = capture->drawer().submitter();
    bench::CountGeometry(state, submitted.Batches().size(), submitted.Indices().size());
    state.counters["arrows"] = scene.arrows;
    state.counters["figures"] = scene.figures;
}

void PlainGeometry(benchmark::State& state) {
    BusyMap& scene = TheMap();
    eng::FrameCapture* capture = scene.runner.capture();
    capture->Draw();
    bench::TimePlainGeometry(state, capture->target(), capture->drawer().submitter(), glm::vec4(0.17f, 0.38f, 0.56f, 1.0f));
}

BENCHMARK(MapFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainGeometry)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter("MapFrame", "map frame", bench::RatioReporter::Clock::Cpu, 1.1);
    return bench::RunWithRatio(argc, argv, reporter);
}
