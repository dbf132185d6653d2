// Cost of drawing one 800 x 1280 frame of a 300-node screen of turned tiles in the
// software renderer (the headless backend; the window uses the same drawing code).
// Every iteration draws the whole frame: a frame that changed nothing would otherwise
// draw nothing.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

using namespace engine;

static void BM_DrawFrame300Nodes(benchmark::State& state) {
    SdlBackend backend;
    BackendOptions o;
    o.headless = true;
    o.assetsDir = QUIBBO_ASSETS_DIR;
    std::string why;
    if (!backend.Init(o, &why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    Scene scene;
    Node* screen = scene.Root()->AddChild("screen");
    screen->Stretch();
    screen->AddComponent<Image>(Color::Rgb255(240, 240, 245));
    int made = 1;
    // 20 rows of a tile with a letter and a key marker: like tray tiles and slots.
    for (int i = 0; made < 300; ++i) {
        Node* tile = screen->AddChild("tile" + std::to_string(i));
        tile->Place({-360.0f + (i % 10) * 80.0f, 560.0f - (i / 10) * 80.0f}, {70, 70});
        auto* img = tile->AddComponent<Image>(Color::Rgb255(255, 255, 255));
        img->cornerRadius = 12;
        tile->SetRotationZ(static_cast<float>(i % 7));
        ++made;
        if (made < 300) {
            Node* letter = tile->AddChild("letter");
            letter->Stretch();
            letter->AddComponent<Text>(std::string(1, static_cast<char>('A' + i % 26)), 40, Color::Rgb255(40, 40, 60));
            ++made;
        }
        if (made < 300 && i % 2 == 0) {
            Node* mark = tile->AddChild("mark");
            mark->Place({22, 22}, {20, 20});
            mark->AddComponent<Image>(Color::Rgb255(249, 203, 3));
            ++made;
        }
    }
    backend.Draw(scene, true);  // warm the text and texture caches
    for (auto _ : state) backend.Draw(scene, true);
    state.counters["nodes"] = made;
}
BENCHMARK(BM_DrawFrame300Nodes)->Unit(benchmark::kMillisecond);
