// One frame of UI work for 200 widgets: the layout pass of a canvas holding 20 rows
// of 10 buttons (vertical and horizontal groups, a fitter), and hit tests at ten
// points spread over it.
#include "engine/headless/HeadlessRunner.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

#include <benchmark/benchmark.h>

using namespace eng;

namespace {

struct UiScene {
    // Declared first, so the runner is up before the constructor body installs the event system
    // and creates objects, and it outlives the raw `canvas` pointer.
    HeadlessRunner runner{1280, 720, 60};
    GameObject* canvas = nullptr;

    UiScene() {
        EventSystem::Install();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        auto* list = GameObject::Create("list", &canvas->transform);
        list->AddComponent<RectTransform>()->SetSizeDelta({1200, 700});
        auto* v = list->AddComponent<VerticalLayoutGroup>();
        v->spacing = 4;
        v->childControlWidth = v->childControlHeight = true;
        for (int r = 0; r < 20; ++r) {
            auto* row = GameObject::Create("row", &list->transform);
            row->AddComponent<RectTransform>();
            auto* h = row->AddComponent<HorizontalLayoutGroup>();
            h->spacing = 6;
            // Ten cells of 110 and nine gaps of 6 come to 1154, which fits the list's width of
            // 1200.
            row->AddComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
            for (int c = 0; c < 10; ++c) {
                auto* cell = GameObject::Create("cell", &row->transform);
                cell->AddComponent<RectTransform>()->SetSizeDelta({110, 30});
                cell->AddComponent<Image>();
                cell->AddComponent<Button>();
            }
        }
        // Runs one frame before any timing, so first-frame work is not measured.
        runner.Step();
    }
};

// An iteration is one forced layout pass plus ten hit tests. Nothing in the scene changes between
// iterations, so the same tree is laid out again.
void BM_UiLayoutAndHitTest200Widgets(benchmark::State& state) {
    UiScene scene;
    int hits = 0;
    for (auto _ : state) {
        Canvas::ForceUpdateCanvases();
        for (int i = 0; i < 10; ++i) {
            // The points run down a diagonal from (100, 50) to (1090, 590), inside the 1280x720
            // view.
            const RaycastResult r = EventSystem::Get().RaycastUi({100.0f + 110.0f * i, 50.0f + 60.0f * i});
            hits += r.valid() ? 1 : 0;
        }
    }
    // Keeps the compiler from discarding the hit tests as unused work.
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_UiLayoutAndHitTest200Widgets)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
